// The dialogs and windows the master-data windows ask for (ServiciosMaestros), wired to
// the program's own: "Comandos Varios", "Orden Predeterminado", the pick windows, the
// transformation and range dialogs, "Imprimir la tabla", the custom listings, help, and
// the editor's record commands with their dialogs.
#pragma once
#include "masters/ventana_maestro.h"

namespace velmara {

// Fills ServiciosVentanasMaestros() with the program's dialogs.
void InstalarServiciosMaestros();

// The editor's record command as the keys start it (find, replace, locate, sort, insert,
// delete, marking, recode, multiply, case, copy, cut, paste, move, duplicate), run by the
// editor's own dispatcher (editor/comandos_editor.h) on the window's file with the
// window's kind and rights; afterwards the editor is reopened on the file and redrawn,
// in the window's creation view when no record is left.
bool EjecutarComandoMaestro(ComandoEditor comando, int shift, LogicaMaestro& ventana);

}  // namespace velmara
