// The suppliers and contractors with their classification and the value that goods
// entries and payments have accumulated for them. The listing sorts a copy of the
// supplier file (RESUPROV.TMP in the program folder), so the store's file keeps its order.
#pragma once
#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

inline constexpr int ModoProveedoresEmpresa = 44;
inline constexpr int ModoProveedoresClasificacion = 45;

// RESUPROV.TMP in the program folder.
QString RutaResumenProveedores();

// Copies the supplier file over RESUPROV.TMP (whole; a failure leaves the old copy).
ResultadoTrabajo CopiarResumenProveedores();

// The listing of the copy in that mode; with movidos only the suppliers whose byte 497
// is set (their accumulated value is positive).
DefinicionListado ListadoResumenProveedores(int modo, bool movidos);

}  // namespace velmara
