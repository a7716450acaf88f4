// The chart of accounts window (window code 9): PUC.DAT of the user's program folder,
// one file for every store, whose accounts documents and payments refer to. It uses the
// editor's own view switch and keys; no rights area, no column rules, no database, and
// changed codes are carried nowhere.
#pragma once
#include <QString>

#include "kernel/rutas.h"
#include "masters/ventana_maestro.h"

namespace velmara {

MiembroMaestro MiembroPuc();
void ConfigurarTablaPuc(LogicaVentanaEditor& ventana);

}  // namespace velmara
