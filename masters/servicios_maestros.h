// The dialogs and windows the editor windows ask for (ServiciosVentanaEditor and the
// masters' ServiciosMaestros), wired to the program's own: "Comandos Varios", "Orden
// Predeterminado", the pick windows, the transformation and range dialogs, "Imprimir la
// tabla", help, and the editor's record commands with their dialogs.
#pragma once
#include "masters/ventana_maestro.h"

namespace velmara {

// Fills ServiciosVentanasEditor() and ServiciosVentanasMaestros() with the program's dialogs.
void InstalarServiciosMaestros();

}  // namespace velmara
