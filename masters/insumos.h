// The insumo window (window code 1): materials, labour, equipment and other resources of
// the store (.ISU). Its member row, its layout routine and column rules, the unit and
// classification lists fed by its saves, the watched initial balances and the purge of
// repeated insumos.
#pragma once
#include "masters/ventana_maestro.h"

namespace velmara {

MiembroMaestro MiembroInsumos();

// The layout routine: the editor's values for .ISU.
void ConfigurarEditorInsumos(LogicaVentanaEditor& ventana);
// The column rules of the current view and of the operator's price rights.
void AjustarColumnasVistaInsumos(LogicaVentanaEditor& ventana);

// Ctrl+Shift+W: neighbouring insumos with the same description and unit (trimmed) are
// repeated; the document lines of each go to the last of its run and the others are
// marked for deletion. Only for a user who may delete insumos, and only while no other
// user holds a part of the store. Returns how many were marked (-1 refused).
int EliminarInsumosRepetidos(LogicaVentanaEditor& ventana);

}  // namespace velmara
