// The opening's refusal of a store it cannot read, which commands that read another store
// repeat for one of a later version.
#pragma once
#include <QString>

namespace velmara {

// "No se puede abrir el archivo [base] ...": not a store, or one of a later version.
void AvisarArchivoNoValido(const QString& base);

}  // namespace velmara
