// The full store rebuild and the movement summary.
//
// ReconstruirAlmacen recomputes every balance from scratch: it resets the running
// fields of insumos, cost centres, contracts and suppliers, empties the imputation
// detail, sorts each document file by date and number, replays every document that is
// not annulled in one date order (equal dates: requisitions, orders, incomes, entries,
// exits, transfers) through the posting engine, then the general and the labour
// payments through the payment posting. Beside it fills a copy of the insumo file with
// the opening balances plus the movement of the documents up to the cut-off date
// (.INV, mode 0) or within the chosen period (.MOV, "Generar Resumen del Movimiento").
// Both forms rebuild the store's own balances in full, payments included.
//
// All or nothing: everything is computed in memory and written beside the store; the
// store's files are replaced only once every new file is complete (see
// documents/reconstruccion.h). The whole-store lock is held for the run.
//
// It lives with the contracts because it needs both the documents' and the payments'
// posting.
#pragma once

namespace velmara {

// modo 0 rebuild (range "00000000" to the header's FechaCorteInventario, none = all),
// any other value movement summary (DesdeInventario to HastaInventario). aviso non-zero:
// tell the user when exits found no stock ("Inconsistencias en Salidas"). Returns true
// when the store was rebuilt; false when the lock was refused or a file failed (the user
// has been told, and the store is as it was).
bool ReconstruirAlmacen(int modo, int aviso);

}  // namespace velmara
