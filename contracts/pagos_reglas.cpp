/*
 * Prepares and checks a payment against the contract it pays. DatosContrato unpacks a contract
 * record into a context, RevisarAsociacion decides from it whether a payment may be tied to that
 * contract, and CopiarContratoEnPago fills the payment from it. CalcularTotalesPago then totals
 * the payment's lines and concepts with the same routine that posting uses, and
 * RevisarPendienteContrato sets those totals against what the contract has left. These functions
 * write to no file; they change at most the payment text passed in.
 */
#include "contracts/pagos_reglas.h"

#include "contracts/celdas_registro.h"
#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "documents/contexto_imputacion.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"

namespace velmara {

const RenglonContratoPago* ContextoContratoPago::Renglon(std::string_view codigo) const {
  // The first line with the code wins. The pointer leads into Renglones, so it holds only while
  // that list is unchanged.
  for (const RenglonContratoPago& r : Renglones)
    if (r.Codigo == codigo) return &r;
  return nullptr;
}

ContextoContratoPago DatosContrato(std::string_view k, NumeroRegistro n) {
  ContextoContratoPago c;
  // A record number of zero or less, or a record that is too short, gives the context back with
  // its defaults; Registro is set only past this point.
  if (n <= 0 || k.size() < size_t(RegContrato::Largo)) return c;
  c.Registro = n;
  auto Marca = [&](int campo) { return CampoContrato(k, campo) == "X"; };
  c.ManoObra = Marca(RegContrato::ManoObra);
  c.AmortizarAuto = Marca(RegContrato::AmortizacionAutomatica);
  c.Aprobado = Marca(RegContrato::Aprobado);
  c.Cumplido = Marca(RegContrato::Cumplido);
  c.Anulado = Marca(RegContrato::Anulado);
  c.Cerrado = Marca(RegContrato::Cerrado);
  const std::string anticipo = CampoContrato(k, RegContrato::ValorAnticipo);
  // Only an advance written as a percentage is kept, since it can be applied to each payment's own
  // value. A fixed sum leaves Anticipo at its default.
  if (anticipo.find('%') != std::string::npos) c.Anticipo = anticipo;
  for (int i = 1; i <= RegContrato::Renglones; ++i) {
    const LineaDocumentoPago l = LeerLineaPago(k, i);
    if (l.Codigo.empty()) continue;
    c.Renglones.push_back({l.Codigo, l.Descripcion, ValorCelda(l.Cantidad), ValorCelda(l.ValorUnitario), ValorCelda(l.Quinto)});
  }
  for (int j = 0; j < 8; ++j)
    c.Conceptos[size_t(j)] = {CampoContrato(k, RegContrato::ConceptoDescuento1 + 2 * j),
                              CampoContrato(k, RegContrato::ValorDescuento1 + 2 * j)};
  return c;
}

ContextoContratoPago LeerDatosContrato(NumeroRegistro n) {
  std::string k;
  if (n <= 0 || !LeerRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, n, &k)) return {};
  return DatosContrato(k, n);
}

// The order of the tests decides which reason is reported: a contract both annulled and fulfilled
// gives Anulado. sinAprobacion lifts the approval test and no other.
RechazoAsociacion RevisarAsociacion(const ContextoContratoPago& c, int tipoPago, bool sinAprobacion) {
  using R = RechazoAsociacion;
  if (c.Vacio()) return R::NoEncontrado;
  if (c.Anulado) return R::Anulado;
  if (!sinAprobacion && !c.Aprobado) return R::NoAprobado;
  if (c.Cumplido) return R::Cumplido;
  if (tipoPago == TipoPagoManoObra && !c.ManoObra) return R::NoManoObra;
  if (tipoPago == TipoPagoGeneral && c.ManoObra) return R::NoGeneral;
  if (c.Cerrado) return R::Cerrado;
  return R::Ninguno;
}

QString TextoRechazoAsociacion(RechazoAsociacion r, std::string_view codigo, bool* advertencia) {
  using R = RechazoAsociacion;
  // Ninguno sets this to true as well, so look at the reason or the empty text before using it.
  if (advertencia) *advertencia = r != R::Anulado && r != R::NoAprobado;
  switch (r) {
    case R::NoEncontrado: return QStringLiteral("No se encontró el Contrato [") + DeCp1252(codigo) + QStringLiteral("] ");
    case R::Anulado: return QStringLiteral("El contrato indicado está Anulado");
    case R::NoAprobado: return QStringLiteral("El contrato indicado no ha sido Aprobado");
    case R::Cumplido: return QStringLiteral("El contrato elegido ya se descargó en su totalidad");
    case R::NoManoObra: return QStringLiteral("El contrato elegido no es de Mano de Obra");
    case R::NoGeneral: return QStringLiteral("El contrato elegido no es General");
    case R::Cerrado: return QStringLiteral("El contrato indicado está Cerrado");
    case R::Ninguno: break;
  }
  return {};
}

// The percent sign matters: it makes CalcularImportesConceptos treat the text as a share and not
// as a sum of money.
std::string TextoPorcentaje(double porcentaje) { return TextoDeNumero(porcentaje) + "%"; }

void CopiarContratoEnPago(std::string& pago, const ContextoContratoPago& c, std::string_view codigo,
                          double porcentajeRetegarantia) {
  pago.resize(size_t(RegPago::Largo), ' ');
  FijarCampoPago(pago, RegPago::Contrato, codigo);
  FijarCampoPago(pago, RegPago::Retegarantias, TextoPorcentaje(porcentajeRetegarantia));
  // Without automatic amortisation the field keeps whatever the payment already had.
  if (c.AmortizarAuto) FijarCampoPago(pago, RegPago::ValorAmortizacion, c.Anticipo);
  for (size_t k = 0; k < c.Renglones.size() && k < size_t(RegPago::Renglones); ++k) {
    const RenglonContratoPago& r = c.Renglones[k];
    // The line is read before it is changed so that its columns not set here keep their content.
    // Payment lines beyond the contract's are not touched.
    LineaDocumentoPago l = LeerLineaPago(pago, int(k) + 1);
    l.Codigo = r.Codigo;
    l.Descripcion = r.Descripcion;
    l.ValorUnitario = TextoDeNumero(r.ValorUnitario);
    // Proposes what is still to be executed: 10 contracted with 4 executed gives 6.
    l.Cantidad = FormatearPatron(r.Cantidad - r.Ejecutada, "######0.00");
    // Its two decimals go first where the field is short of room (never a digit).
    const int ancho = Diseno(TipoRegistro::Pago).AnchosRenglon[RegPago::RenglonCantidad - 1];
    if (int(l.Cantidad.size()) > ancho) l.Cantidad = TextoNumeroAjustado(ConvertirEnNumero(l.Cantidad), ancho, true);
    FijarLineaPago(pago, int(k) + 1, l);
  }
  for (int j = 0; j < 8; ++j) {
    FijarCampoPago(pago, RegPago::ConceptoDescuento1 + 2 * j, c.Conceptos[size_t(j)].first);
    FijarCampoPago(pago, RegPago::ValorDescuento1 + 2 * j, c.Conceptos[size_t(j)].second);
  }
}

// Entry 1 is the nominal, 2 to 9 the concepts, 10 and 11 the negative deductions and 12 the
// nominal plus concepts. The deductions stay out of 12: a nominal of 1000 with concepts of 50 and
// an amortisation of 200 gives 1050 there and -200 in entry 10.
TotalesPago CalcularTotalesPago(std::string_view pago, int amortizacionCostoTotal, int retegarantiaCostoTotal,
                                int decimales) {
  TotalesPago t;
  double n = 0;
  for (int i = 1; i <= RegPago::Renglones; ++i) {
    const LineaDocumentoPago l = LeerLineaPago(pago, i);
    // The description decides whether a line counts, so one without a centre code still adds to
    // the nominal.
    if (l.Descripcion.empty()) continue;
    // Each line is rounded before it is added, so the nominal equals the sum of the rounded line
    // amounts.
    n += RedondearImputacion(ValorCelda(l.Cantidad) * ValorCelda(l.ValorUnitario), decimales);
  }
  n = RedondearImputacion(n, decimales);
  ImportesConceptos imp;
  CalcularImportesConceptos(imp, n, pago, TipoRegistro::Pago, amortizacionCostoTotal, retegarantiaCostoTotal, decimales);
  double suma = 0;
  for (size_t j = 1; j <= 8; ++j) {
    t.Totales[j + 1] = imp.Valores[j];
    suma += imp.Valores[j];
  }
  t.Totales[10] = imp.Valores[9];
  t.Totales[11] = imp.Valores[10];
  t.Totales[1] = n;
  t.Totales[12] = RedondearImputacion(n + suma, decimales);
  return t;
}

TotalesPago CalcularTotalesPago(std::string_view pago) {
  return CalcularTotalesPago(pago, CabeceraAlmacen().AmortizacionCostoTotal, CabeceraAlmacen().RetegarantiaCostoTotal,
                             Config().DecimalesDinero);
}

double CantidadGrabadaCentro(std::string_view pago, std::string_view codigo) {
  double s = 0;
  const std::string_view c = RecortarEspacios(codigo);
  for (int i = 1; i <= RegPago::Renglones; ++i) {
    const LineaDocumentoPago l = LeerLineaPago(pago, i);
    // Repeated lines of the same centre add up, and a blank code gives 0 because lines without a
    // code are skipped.
    if (!l.Codigo.empty() && l.Codigo == c) s += ValorCelda(l.Cantidad);
  }
  return s;
}

PendienteContrato RevisarPendienteContrato(std::string_view k, std::string_view pago, const TotalesPago& t,
                                           const std::string* almacenado, int anticipoCostoTotal, int decimales) {
  PendienteContrato p;
  const double nc = ValorCelda(CampoContrato(k, RegContrato::TotalNominal));
  const double tc = ValorCelda(CampoContrato(k, RegContrato::TotalNeto));
  double ec = ValorCelda(CampoContrato(k, RegContrato::ValorEjecutado));
  double mc = ValorCelda(CampoContrato(k, RegContrato::ValorAmortizado));
  const std::string anticipo = CampoContrato(k, RegContrato::ValorAnticipo);
  double ac = ValorCelda(anticipo);
  // A percentage advance is taken from the contract's net or nominal total, as the flag says; a
  // fixed one is used as it stands.
  if (anticipo.find('%') != std::string::npos) ac = (anticipoCostoTotal != 0 ? tc : nc) * ValorCelda(anticipo);
  // The stored version is already in the contract's sums: what this save replaces.
  if (almacenado && !PagoAnulado(*almacenado) &&
      CampoPago(*almacenado, RegPago::Contrato) == CampoPago(pago, RegPago::Contrato)) {
    const double nominal = ConvertirEnNumero(CampoPago(*almacenado, RegPago::TotalNominal));
    ImportesConceptos imp;
    CalcularImportesConceptos(imp, nominal, *almacenado, TipoRegistro::Pago, CabeceraAlmacen().AmortizacionCostoTotal,
                              CabeceraAlmacen().RetegarantiaCostoTotal, decimales);
    double conceptos = 0;
    for (size_t j = 1; j <= 8; ++j) conceptos += imp.Valores[j];
    ec -= RedondearImputacion(nominal + conceptos, decimales);
    // Entry 9 is negative, so this takes the stored amortisation out: 500 amortised with -200 in
    // the entry leaves 300.
    mc -= -imp.Valores[9];
  }
  const double x = -t.Totales[10];
  p.Nominal = nc;
  p.Anticipo = ac;
  p.Amortizado = mc;
  p.Amortizacion = x;
  // The part of the advance not yet amortised is held back from the balance. A total of 1000 with
  // 400 executed, an advance of 300, 120 amortised and 60 in this payment leaves 1000 - 400 - 300
  // + 120 + 60 = 480.
  p.Pendiente = tc - ec - ac + mc + x;
  // The small margin keeps floating-point remainders from raising an excess when the figures are
  // equal.
  p.AmortizacionExcede = x > 0 && mc + x > ac + 1e-9;
  // A contract whose nominal is not above zero sets no limit on the payment's total.
  p.TotalExcede = nc > 0 && t.Neto() > p.Pendiente + 1e-9;
  return p;
}

std::string TextoCifraMensaje(double v) {
  // Figures of zero or more get a leading space where negative ones carry their sign.
  const std::string t = TextoDeNumero(v);
  return v >= 0 ? " " + t : t;
}

}  // namespace velmara
