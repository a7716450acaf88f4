// The data of the five budget charts: the budget, projected, advanced and consumed totals
// of the project or of one centre (kinds 7 to 10), and per schedule period the planned
// value, the earned value and the actual cost (kind 11). The schedule and the activities
// come from the linked budget, the period (day 0 and cut-off) from Cronograma(), whose
// dates the chart's menu entry set; reading the schedule here keeps those dates.
#pragma once

namespace velmara {

// Kinds 7 to 10: four categories "Presupuesto", "Proyectado", "Avanzado", "Consumido" in
// EstadoGrafico().Serie. Whole project (each activity reached by a centre counted once,
// the consumption of every centre), or the centre of EstadoGrafico().CentroElegido. The amount
// of an activity is its total cost with "Costo Total " on, else its direct cost; the
// investment flag changes nothing in the amounts.
void DatosAvance(bool todoProyecto, bool inversion);
// Planned (avance off) or earned (on) value of each activity in each period, into
// EstadoGrafico().InversionPeriodos; labels of the periods in EtiquetasPeriodo.
void DatosInversionPeriodos(bool avance);
// Actual cost per period, cumulative, into EstadoGrafico().ValoresSerie3 (1..periods).
void DatosConsumoPeriodos();

}  // namespace velmara
