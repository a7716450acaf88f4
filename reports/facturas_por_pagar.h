// The goods entries that carry a supplier's invoice number and are neither annulled nor
// paid: the work file .FXP and its listing by date or by supplier, with the supplier's
// company in place of the code.
#pragma once
#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

class Cuadricula;
class Progreso;

// RegFacturaPorPagar (100 bytes, no mark byte): entry 1/9, reference 11/9, supplier
// 21/9, invoice 31/10, date 41/10, total 51/12, purchase order 63/9.
inline constexpr int LargoFacturaPorPagar = 100;

inline constexpr int ModoFacturasFecha = 77;
inline constexpr int ModoFacturasProveedor = 78;

// Rewrites .FXP from the goods-entry file, in its order.
ResultadoTrabajo GenerarFacturasPorPagar(Progreso* avance);

DefinicionListado ListadoFacturasPorPagar(int modo);

// The supplier column (the third) of the listed rows: each known code replaced by the
// supplier's company. False with the text when the supplier file cannot be read.
bool NombresProveedoresFacturas(Cuadricula& grilla, QString* error);

}  // namespace velmara
