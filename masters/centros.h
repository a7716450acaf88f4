// The cost-centre window (window code 4): the work items that goods exits and payments
// are charged to (.CEN). Its member row, layout routine and column rules, the unit and
// classification lists fed by its saves, and the budget items list it shares with the
// exit accounts.
#pragma once
#include "kernel/permisos.h"
#include "masters/ventana_maestro.h"

namespace velmara {

// In the cost-centre area the permissions dialog shows the right after "Modificar
// precios, imptos, desctos." as "Ver Presupuesto".
inline constexpr int DerechoVerPresupuestoCentros = DerechoModificarFecha;

MiembroMaestro MiembroCentros();
void ConfigurarEditorCentros(LogicaVentanaEditor& ventana);
// Table: columns 1 to 6 and 9; the amounts follow the operator's price rights; Valor
// Ejecutado is never typed into.
void AjustarColumnasVistaCentros(LogicaVentanaEditor& ventana);

// The linked budget's items (PresupuestoAsociado + ".ITM"), after the budget check; the
// caller sets the column.
ListaColumnaEditor ListaItemsPresupuesto(int numeroVentana);

}  // namespace velmara
