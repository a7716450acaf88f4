// The master-data imports of "&Archivo" > "&Importar" ("&Texto Delimitado" and "&Velmara",
// five kinds each), the store summary and "Verificar el Almacén" of "&Herramientas".
#pragma once
#include <functional>

#include "tools/verifica.h"

namespace velmara {

class Importar;

// The text import of kind 1 to 5 (insumos, employees, suppliers, centres, exit accounts):
// mode, file, preview, run under the kind's window lock, the kind's index reloaded, the
// count told. Returns the records written.
int ClickImportarTexto(int tipo);
// Scripted runs do not show the preview: it is built, handed to this hook (a test acts on
// it) and then takes the answer to the question of class "Importar" (RespAceptar clicks
// "&Aceptar"; anything else cancels).
std::function<void(Importar&)>& AlPrepararImportar();

// The import of kind 1 to 5 from another store.
void ClickImportarVelmara(int tipo);

// Tells why the store at `almacen`, whose header's first line is `version` (not this
// program's), cannot be used as it is: one of a later version gets the opening's words for
// it; any other was written by an earlier version and must be opened and converted first
// ("Versión anterior").
void AvisarVersionAlmacen(const QString& almacen, const QString& version);

// The store summary: full (1) or after an import (0).
void MostrarResumenAlmacen(int completo);

// "Verificar el Almacén": the question, the rebuild under lock and the verification, or
// the last work file; the window when there are findings. nullptr when none was shown.
Verifica* ClickVerificar();
DefinicionVerifica DefinicionVerificacion();

// Routes the menu entries to the above and sets the summary into the store's services.
void RegistrarMenusImportarVerificar();

}  // namespace velmara
