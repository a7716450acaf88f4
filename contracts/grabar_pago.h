// Writing a payment with its posting, all or nothing.
//
// GrabarPagoTransaccion is what the payment window's save does for one record once its
// checks have passed: it writes the payment, marks the cost centres of its lines as used,
// takes back the stored version's posting and posts the new one (ReimputarPago), inside
// one store transaction (kernel/transaccion.h): the payment file, the centres, the
// contract and its contractor are all written, or none is. It shows nothing.
#pragma once
#include <cstdint>
#include <string>

#include "documents/grabar_documento.h"

namespace velmara {

// The payment file of kind 7 (general) or 8 (labour) in the current store.
QString RutaPagosTipo(int tipoPago);

// Writes the 14014-byte payment of kind 7 or 8 as record `numero` (1 .. count + 1; above
// the count it is a new payment) of the current store, in one transaction. The record is
// written as given: the "Total Neto" the posting computes is left in `pago` only.
// A front that changed is added to the store's list of fronts after the save.
ResultadoGrabacion GrabarPagoTransaccion(int tipoPago, int64_t numero, std::string& pago,
                                         const IndicesImputacion& indices);
// The same with the open store's loaded indexes.
ResultadoGrabacion GrabarPagoTransaccion(int tipoPago, int64_t numero, std::string& pago);

}  // namespace velmara
