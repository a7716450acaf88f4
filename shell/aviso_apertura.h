// The opening's refusals of a store it cannot read, which commands that read another store
// repeat: one of a later version, one that is not there.
#pragma once
#include <QString>

namespace velmara {

// "No se puede abrir el archivo [base] ...": not a store, or one of a later version.
void AvisarArchivoNoValido(const QString& base);
// "No se encontró el almacén <base>": no header at that path (renamed, moved or deleted
// since it was listed).
void AvisarAlmacenNoEncontrado(const QString& base);

}  // namespace velmara
