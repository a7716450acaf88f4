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
#include <vector>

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

// Several payments of kind 7 or 8 (a page of the window), in order, inside the caller's
// transaction `tx`: each is written, its centres marked, its stored version taken back
// and the new one posted, as above. Nothing reaches the disk before the caller confirms
// `tx`; on false `res` names the failure and the caller discards `tx`. The fronts are the
// caller's after its commit (AgregarFrentesPagos).
struct PagoGrabar {
  int64_t Numero = 0;    // 1 .. count + 1 (past the count: a new payment)
  std::string Registro;  // the payment; receives the posting's "Total Neto"
  std::string Anterior;  // filled: the record as stored before (blanks for a new one)
  bool Nuevo = false;    // filled
};
bool GrabarPagosEnTransaccion(TransaccionAlmacen& tx, int tipoPago, std::vector<PagoGrabar>& pagos,
                              const IndicesImputacion& indices, ResultadoGrabacion& res);
// After the commit: a front that changed joins the store's list.
void AgregarFrentesPagos(const std::vector<PagoGrabar>& pagos);

// Whether a payment of the file's bytes is in use by another window ("M" at byte 14013):
// registro 0 looks at the marked payments (mark "M" at byte 14014), -1 at every one,
// another number at that payment alone.
bool HayPagosEnUso(std::string_view archivo, int64_t registro);

// Removes payment `registro` of kind 7 or 8 (0: every marked payment) from its file and
// takes back the posting of each removed one that is not annulled, in file order, in one
// transaction: the kept payments close up in their order, and the file is replaced
// whole at the commit with the centres, contracts and contractors, or nothing changes.
// *eliminados receives how many were removed.
ResultadoGrabacion CompactarArchivoPagos(int tipoPago, int64_t registro, const IndicesImputacion& indices,
                                         int64_t* eliminados = nullptr);

// The payments of kind 7 or 8 that a record command has just written at the numbers
// given (a paste, a duplicate), read through the caller's transaction and applied there,
// in order; an annulled one is not posted. False on a failure, named in `res`; the
// caller discards `tx`.
bool AplicarPagosEnTransaccion(TransaccionAlmacen& tx, int tipoPago, const std::vector<int64_t>& numeros,
                               const IndicesImputacion& indices, ResultadoGrabacion& res);

}  // namespace velmara
