// What the payment window works out from a payment and its contract, without showing
// anything: the copy of the contract a payment keeps while it is shown, the refusals
// and the copy of the link to a contract, the payment's amounts, and what the save's
// checks compare against the contract (its pending value and its advance).
//
// The amounts take the concepts, the amortisation and the retention from
// CalcularConceptosPago, the same evaluation that posting and the printed payment use.
#pragma once
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/indice.h"

namespace velmara {

// A line of the contract that holds a centre code.
struct RenglonContratoPago {
  std::string Codigo, Descripcion;
  double Cantidad = 0, ValorUnitario = 0, Ejecutada = 0;
};

// The payment's contract as the window keeps it (empty when there is none).
struct ContextoContratoPago {
  NumeroRegistro Registro = 0;
  bool ManoObra = false, AmortizarAuto = false, Aprobado = false, Cumplido = false, Anulado = false, Cerrado = false;
  std::string Anticipo;  // "Valor Anticipo" when it is a percentage, else empty
  std::vector<RenglonContratoPago> Renglones;
  std::array<std::pair<std::string, std::string>, 8> Conceptos;  // name, value text
  bool Vacio() const { return Registro <= 0; }
  // The first line with exactly this centre code; null when none.
  const RenglonContratoPago* Renglon(std::string_view codigo) const;
};

// The context of a contract record (14014 bytes) that is record n of its file.
ContextoContratoPago DatosContrato(std::string_view contrato, NumeroRegistro n);
// Record n of the current store's contracts; empty when n <= 0 or it cannot be read.
ContextoContratoPago LeerDatosContrato(NumeroRegistro n);

// Why a contract cannot be linked to a payment of kind 7 or 8, in the order checked.
enum class RechazoAsociacion { Ninguno, NoEncontrado, Anulado, NoAprobado, Cumplido, NoManoObra, NoGeneral, Cerrado };
// sinAprobacion: the user may link contracts that are not approved.
RechazoAsociacion RevisarAsociacion(const ContextoContratoPago& c, int tipoPago, bool sinAprobacion);
// The refusal's message, and whether it is a warning (else information).
QString TextoRechazoAsociacion(RechazoAsociacion r, std::string_view codigo, bool* advertencia = nullptr);

// The link's copy into the payment: the contract code, the retention percentage, the
// advance for an automatic amortisation, the pending quantity of each contract line with
// its code, description and unit value, and the eight concepts.
void CopiarContratoEnPago(std::string& pago, const ContextoContratoPago& c, std::string_view codigo,
                          double porcentajeRetegarantia);

// "5%" for 5: a percentage as the payment's retention field holds it.
std::string TextoPorcentaje(double porcentaje);

// The payment's amounts: Totales[1] the Total Nominal (the lines with a description,
// each quantity x unit value rounded to money), [2..9] the eight concepts, [10] the
// amortisation and [11] the retention (both negative), [12] the Total Neto (nominal and
// concepts). Entry 0 unused.
struct TotalesPago {
  std::array<double, 13> Totales{};
  double Nominal() const { return Totales[1]; }
  double Neto() const { return Totales[12]; }
  double SumaConceptos() const { return Totales[12] - Totales[1]; }
};
TotalesPago CalcularTotalesPago(std::string_view pago, int amortizacionCostoTotal, int retegarantiaCostoTotal,
                                int decimales);
// With the store's flags and money decimals.
TotalesPago CalcularTotalesPago(std::string_view pago);

// The sum of the quantities of the lines that carry exactly this (trimmed) centre code.
double CantidadGrabadaCentro(std::string_view pago, std::string_view codigo);

// What the save compares against the payment's contract (record `contrato`): its advance
// A (a percentage of its Total Neto, or of its nominal when AnticipoCostoTotal is 0), the
// amortisation x of the payment, and the contract's pending value V. A stored version of
// the payment that was posted on this contract (`almacenado`, null for a new payment) is
// taken out of the contract's executed value and amortisation first.
struct PendienteContrato {
  double Nominal = 0, Anticipo = 0, Amortizado = 0, Amortizacion = 0, Pendiente = 0;
  bool AmortizacionExcede = false;  // x > 0 and amortised + x > advance
  bool TotalExcede = false;         // nominal > 0 and the payment's Total Neto > V
};
PendienteContrato RevisarPendienteContrato(std::string_view contrato, std::string_view pago, const TotalesPago& t,
                                           const std::string* almacenado, int anticipoCostoTotal, int decimales);

// A number as the messages show it: plain, with a blank in front when not negative.
std::string TextoCifraMensaje(double v);

}  // namespace velmara
