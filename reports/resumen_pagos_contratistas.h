// Payments by contractor: per contractor and payment class (general or labour) the
// nominal value paid up to the cut-off date, the deductions, the net value, and the
// advances and amortisations of the contractor's contracts (.RPG beside the store). The
// window lists a copy of its own (RESUPAGO_<unique>.TMP in the program folder), so the
// work file keeps its order and two windows never share one copy.
#pragma once
#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;

// The record of .RPG: 150 bytes, line feed at the last.
inline constexpr int LargoResumenPagoContratista = 150;
inline constexpr int ModoPagosPorTipo = 48;
inline constexpr int ModoPagosPorContratista = 49;

// Builds .RPG up to CabeceraAlmacen().FechaCorteResumenContratistas, with the advance
// marks of the contracts (byte 14011: "X" for a contract whose advance was counted), all
// or nothing.
ResultadoTrabajo GenerarResumenPagosContratistas(Progreso* avance);

// The name pattern of the copies, in the program folder.
QString PlantillaCopiaResumenPagos();
// Copies .RPG over the copy (whole; a failure leaves the old copy).
ResultadoTrabajo CopiarResumenPagosContratistas(const QString& copia);

// The listing of the copy by payment class (48) or by contractor (49).
DefinicionListado ListadoPagosContratistas(int modo, const QString& copia);

}  // namespace velmara
