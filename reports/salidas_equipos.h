// Where the store's equipment is: every insumo of the group "EQU" whose last goods exit
// is still recorded in its record (a later entry clears it), with the cost centre it
// went to and the date, written into the work file .SDE and listed in three orders.
#pragma once
#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;

// RegSalidaEquipo: code 1/9, equipment 11/90, centre 101/90, date 191/10; no mark byte.
inline constexpr int LargoSalidaEquipo = 300;

// Sort modes (also the listing numbers): by equipment, grouped by centre, by date.
inline constexpr int ModoSalidasEquipo = 63;
inline constexpr int ModoSalidasCentro = 64;
inline constexpr int ModoSalidasFecha = 65;

// Rewrites .SDE from the insumo and cost-centre files, in the insumo file's order; the
// centre's description stands for its code when the centre exists.
ResultadoTrabajo GenerarSalidasEquipos(Progreso* avance);

// The listing of .SDE in that mode.
DefinicionListado ListadoSalidasEquipos(int modo);

}  // namespace velmara
