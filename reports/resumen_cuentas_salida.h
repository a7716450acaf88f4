// The exit-account summary: per exit account, the budget of the cost centres that carry
// it, what goods exits and payments up to the cut-off date consumed on them, and what
// remains (.RKA beside the store). Centres whose account the exit-account file does not
// hold are gathered under "*** CENTROS SIN CUENTA DE SALIDA ***".
//
// The work file and the summary marks of the centres (byte 298) are written together: a
// build that fails leaves both as they were.
#pragma once
#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;

// The record of .RKA: 200 bytes, line feed at the last.
inline constexpr int LargoResumenCuenta = 200;
inline constexpr int ModoCuentasPorCuenta = 50;
inline constexpr int ModoCuentasPorTipo = 51;

// Builds .RKA up to CabeceraAlmacen().FechaCorteResumenCentros.
ResultadoTrabajo GenerarResumenCuentasSalida(Progreso* avance);

// The listing of .RKA by account (50) or by cost type (51).
DefinicionListado ListadoResumenCuentas(int modo);

// The type as the listing shows it: "DIRECTO" / "INDIRECTO" (por tipo: the group
// headings "COSTO DIRECTO" / "COSTO INDIRECTO"); any other value gives the empty text.
QString TextoTipoCuenta(const QString& tipo, bool encabezado);

}  // namespace velmara
