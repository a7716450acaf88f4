// Payment posting: AplicarPagoContrato carries one general (7) or labour (8) payment
// into the cost centres named on its lines, the contract it pays (executed quantities,
// "Cumplido", amortised advance, retained guarantee, executed value) and that
// contract's contractor (accumulated value and movement mark), or takes it back.
//
// CalcularConceptosPago evaluates the payment's eight concepts, its amortisation and its
// guarantee retention into money amounts; posting, the printed payment and the payment
// sheet all use it, so they show the same amounts.
//
// Posting is a pure sum: applying and then taking back a payment leaves every field as
// it was. It does not look at the payment's "Anulado" flag; callers skip annulled ones.
#pragma once
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "documents/contexto_imputacion.h"

namespace velmara {

inline constexpr int TipoPagoGeneral = 7;
inline constexpr int TipoPagoManoObra = 8;

// Entries 1..10 (element 0 unused): names 1..8 the concepts, 9 "AMORTIZACION",
// 10 "RETEGARANTIAS"; values the money texts of the amounts, 9 and 10 negative.
using ConceptosPago = std::array<std::string, 11>;
void CalcularConceptosPago(ConceptosPago& nombres, ConceptosPago& valores, double nominal, std::string_view pago,
                           int amortizacionCostoTotal, int retegarantiaCostoTotal, int decimales);
// The amounts as numbers, each rounded as its money text shows it; names 1..8 are views
// into the record (trimmed), 9 and 10 the fixed names. What the text form is made of.
struct ImportesConceptos {
  std::array<std::string_view, 11> Nombres;
  std::array<double, 11> Valores{};
};
void CalcularImportesConceptos(ImportesConceptos& importes, double nominal, std::string_view registro, TipoRegistro tipo,
                               int amortizacionCostoTotal, int retegarantiaCostoTotal, int decimales);
// The same read through another record's layout: a contract (TipoRegistro::Contrato)
// holds its eight concepts where a payment does, and only entries 1..8 mean anything
// for it (it has no amortisation or retention of its own there).
void CalcularConceptosPago(ConceptosPago& nombres, ConceptosPago& valores, double nominal, std::string_view registro,
                           TipoRegistro tipo, int amortizacionCostoTotal, int retegarantiaCostoTotal, int decimales);
// With the store header's flags and the money decimals in force.
void CalcularConceptosPago(ConceptosPago& nombres, ConceptosPago& valores, double nominal, std::string_view pago);

// Posts the 14014-byte payment (reverso 0 apply, non-zero take back) through the
// context (its Centros, Contratos and Proveedores tables and indexes). Rewrites the
// payment's "Total Neto" in the caller's copy. False on a file failure (ctx.Error).
bool AplicarPagoContrato(std::string& pago, int reverso, int tipoPago, ContextoImputacion& ctx);

// What a payment adds to a cost centre's executed value ('C') or to its contractor's
// accumulated value ('P'): record number in the context's table, and the signed amount.
struct CargoPago {
  char tabla = 'C';
  NumeroRegistro registro = 0;
  double importe = 0;
};
using CargosPago = std::vector<CargoPago>;

// The rebuild's form: applies a payment read where it lies in the store's image, and
// leaves in *totalNeto the text its "Total Neto" field takes (the field's full width).
// With `diferidos`, the centres and the contractor are not touched: what they receive
// is appended there, in order, for AplicarCargosPago to post later (the contract is
// posted at once). The rebuild thereby works out the payments beside the documents,
// which post onto the same centres and suppliers first.
bool AplicarPagoEnImagen(std::string_view pago, int tipoPago, ContextoImputacion& ctx, std::string* totalNeto,
                         CargosPago* diferidos = nullptr);
// Posts cargos[desde .. hasta) onto the context's centres and suppliers, exactly as the
// payment would have posted them itself.
void AplicarCargosPago(const CargosPago& cargos, size_t desde, size_t hasta, ContextoImputacion& ctx);

// The same on the current store's files (RutasAlmacen), with the settings in force.
bool AplicarPagoContrato(std::string& pago, int reverso, int tipoPago, const IndicesImputacion& indices,
                         QString* error = nullptr);

// The posting of a payment save: the stored version (null for a new payment) is taken
// back and the new one applied, except that an annulled version is never posted: an
// annulled stored version is not taken back (it was taken back when it was annulled)
// and an annulled new version is not applied. Rewrites the new version's "Total Neto".
bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, const IndicesImputacion& indices,
                   QString* error = nullptr);
// The same through the context (a save's transaction): false on a file failure (ctx.Error).
bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, ContextoImputacion& ctx);

// The same two with the open store's loaded indexes (kernel/indices_almacen.h): what the
// payment window's save, paste and delete call.
bool AplicarPagoContrato(std::string& pago, int reverso, int tipoPago, QString* error = nullptr);
bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, QString* error = nullptr);

// True when the payment's "Anulado" flag is set.
bool PagoAnulado(std::string_view pago);

}  // namespace velmara
