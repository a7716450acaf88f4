/*
 * Works out what a payment is worth and carries it into the cost centres, the contract and its
 * contractor. CalcularImportesConceptos turns the record's concept texts into rounded amounts;
 * AplicarInterno takes them as money texts, charges the centres, edits the contract and then
 * charges the contractor, either at once through Cargar or by appending the charges for
 * AplicarCargosPago. The posting overloads differ in where the context and its indexes come from
 * and end in that same routine. ReimputarPago takes the stored version back before it applies the
 * new one, so both go through the same sums with opposite signs.
 */
#include "contracts/pagos.h"

#include <array>
#include <cmath>

#include "contracts/registros_contrato.h"
#include "documents/memoria_imputacion.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/rutas.h"

namespace velmara {

namespace {

// Executed quantities carry at most six decimals, so repeated sums do not drift.
constexpr int kDecimalesEjecutado = 6;

}  // namespace

void CalcularConceptosPago(ConceptosPago& nombres, ConceptosPago& valores, double n, std::string_view pago,
                           int amortizacionCostoTotal, int retegarantiaCostoTotal, int dec) {
  CalcularConceptosPago(nombres, valores, n, pago, TipoRegistro::Pago, amortizacionCostoTotal, retegarantiaCostoTotal,
                        dec);
}

// Works in two passes: the loop reads the ten amounts against the nominal n, then entries 9 and 10
// are worked out again once the sum is known, because a flag of 1 makes their percentage apply to
// the total cost. The concept names are views into pago, so the record must outlive r.
void CalcularImportesConceptos(ImportesConceptos& r, double n, std::string_view pago, TipoRegistro tipo,
                               int amortizacionCostoTotal, int retegarantiaCostoTotal, int dec) {
  // The loop counts with the payment's field numbers even when d is the contract's layout, so the
  // two numberings must agree over the eight concepts.
  static_assert(int(RegContrato::ConceptoDescuento1) == int(RegPago::ConceptoDescuento1) &&
                int(RegContrato::ValorDescuento8) == int(RegPago::ValorDescuento8));
  const DisenoRegistro& d = Diseno(tipo);
  auto texto = [&](int k) { return RecortarEspacios(LeerCampo(pago, d.Campo(k))); };
  // A percent sign makes the text a share of base; without one it is a plain amount. The loop
  // passes n as base, so a concept's percentage does not depend on the concepts before it.
  auto importe = [&](std::string_view t, double base) {
    double v = ConvertirEnNumero(t);
    if (t.find('%') != std::string_view::npos) v *= base;
    return v;
  };
  // Each amount as its money text rounds it, so that sums add what is shown.
  auto dinero = [&](double a) { return RedondearImputacion(a, dec); };
  int k = RegPago::ConceptoDescuento1;
  double suma = 0;
  for (int i = 1; i <= 10; ++i) {
    std::string_view valor;
    if (i <= 8) {
      r.Nombres[size_t(i)] = texto(k);
      valor = texto(k + 1);
    } else if (i == 9) {
      r.Nombres[9] = "AMORTIZACION";
      // With the flag at 1 the amortisation counts as 0 in this pass, so that it does not enter
      // the total from which it is itself calculated below.
      valor = amortizacionCostoTotal == 1 ? "0" : texto(k);
    } else {
      r.Nombres[10] = "RETEGARANTIAS";
      valor = retegarantiaCostoTotal == 1 ? "0" : texto(k);
    }
    double a = valor.empty() ? 0 : importe(valor, n);
    if (i >= 9) a = -a;
    r.Valores[size_t(i)] = dinero(a);
    suma += r.Valores[size_t(i)];
    // Name and value fields alternate for the eight concepts, hence the step of 2. Entry 9 has a
    // value field but no name field, so a single step leads on to entry 10.
    k += (i == 9) ? 1 : 2;
  }
  // A deduction taken on the nominal is already inside this base. With n 1000, concepts of 50, a
  // retention of 100 whose flag is 0 and an amortisation whose flag is 1, the amortisation
  // percentage applies to 1000 + 50 - 100 = 950.
  const double base = n + suma;
  const std::string_view amort = texto(RegPago::ValorAmortizacion);
  double a = ConvertirEnNumero(amort);
  if (amort.find('%') != std::string_view::npos) a *= (amortizacionCostoTotal == 1 ? base : n);
  r.Valores[9] = dinero(-a);
  const std::string_view rete = texto(RegPago::Retegarantias);
  double t = ConvertirEnNumero(rete);
  if (rete.find('%') != std::string_view::npos) t *= (retegarantiaCostoTotal == 1 ? base : n);
  r.Valores[10] = dinero(-t);
}

void CalcularConceptosPago(ConceptosPago& nombres, ConceptosPago& valores, double n, std::string_view pago,
                           TipoRegistro tipo, int amortizacionCostoTotal, int retegarantiaCostoTotal, int dec) {
  ImportesConceptos r;
  CalcularImportesConceptos(r, n, pago, tipo, amortizacionCostoTotal, retegarantiaCostoTotal, dec);
  for (size_t i = 1; i <= 10; ++i) {
    // Copies the view into a string, so the text form no longer depends on the record's memory.
    nombres[i].assign(r.Nombres[i]);
    valores[i] = FormatearCifra(r.Valores[i], dec);
  }
}

void CalcularConceptosPago(ConceptosPago& nombres, ConceptosPago& valores, double nominal, std::string_view pago) {
  CalcularConceptosPago(nombres, valores, nominal, pago, CabeceraAlmacen().AmortizacionCostoTotal,
                        CabeceraAlmacen().RetegarantiaCostoTotal, Config().DecimalesDinero);
}

namespace {

constexpr const DisenoRegistro& dp = Diseno(TipoRegistro::Pago);
constexpr const DisenoRegistro& dk = Diseno(TipoRegistro::Contrato);

// A cost centre's executed value, or a supplier's accumulated value and movement mark,
// receives an amount (record n of the table, already checked > 0).
void Cargar(const CargoPago& c, ContextoImputacion& ctx) {
  const int dec = ctx.DecimalesDinero;
  std::string r;
  if (c.tabla == 'C') {
    // A number past the end of the table is passed over without an error. Otherwise the record is
    // read afresh for each charge, so two lines that name the same centre add up.
    if (c.registro > ctx.Centros.NumRegistros()) return;
    const CampoRegistro ve = Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorEjecutado);
    ctx.Centros.Leer(c.registro, &r);
    EscribirNumeroCampo(r, ve, RedondearImputacion(LeerNumeroCampo(r, ve) + c.importe, dec), dec);
    ctx.Centros.Escribir(c.registro, r);
    return;
  }
  if (c.registro > ctx.Proveedores.NumRegistros()) return;
  const CampoRegistro va = Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::ValorAcumulado);
  ctx.Proveedores.Leer(c.registro, &r);
  const double nuevo = LeerNumeroCampo(r, va) + c.importe;
  EscribirNumeroCampo(r, va, RedondearImputacion(nuevo, dec), dec);
  // The mark follows the new sum, so taking back a contractor's last payment clears it as well.
  FijarByte(r, RegProveedor::PosMarcaMovimiento, nuevo > 0 ? 'X' : ' ');
  ctx.Proveedores.Escribir(c.registro, r);
}

// Posts the payment and returns its net total (what "Total Neto" receives). With
// `diferidos`, what centres and contractor receive is kept there instead.
double AplicarInterno(std::string_view pago, int reverso, ContextoImputacion& ctx, CargosPago* diferidos = nullptr) {
  // The sign is applied to what is posted and not to the returned total, which is therefore the
  // same for applying and for taking back.
  const double s = reverso != 0 ? -1.0 : 1.0;
  const int dec = ctx.DecimalesDinero;
  auto dinero = [dec](double x) { return RedondearImputacion(x, dec); };

  const double n = LeerNumeroCampo(pago, dp.Campo(RegPago::TotalNominal));
  ConceptosPago nombres, valores;
  // The amounts pass through their money texts and are read back as numbers below, so what is
  // posted is what those texts show.
  CalcularConceptosPago(nombres, valores, n, pago, ctx.AmortizacionCostoTotal, ctx.RetegarantiaCostoTotal, dec);
  double indirectos = 0;
  // The same text (mostly that of a blank concept) is read once.
  const std::string* ultimo = nullptr;
  double valorUltimo = 0;
  for (int i = 1; i <= 8; ++i) {
    if (!ultimo || valores[size_t(i)] != *ultimo) {
      ultimo = &valores[size_t(i)];
      valorUltimo = ConvertirEnNumero(*ultimo);
    }
    indirectos += valorUltimo;
  }
  const double t = n + indirectos;
  // Spreads the concepts over the lines in proportion to their value: with n 1000 and concepts of
  // 50 the factor is 1.05, and a line of 200 charges its centre 210. A nominal of zero or less
  // gives 1, which avoids the division.
  const double factor = n > 0 ? 1 + indirectos / n : 1;

  // Cost centres: each line's share of the total.
  static const IndiceCodigos kVacio;
  const IndicesImputacion* ind = ctx.Indices;
  // The payment's lines that hold a centre, read once.
  CodigosRenglones renglones;
  const int nRenglones = LeerCodigosRenglones(pago, renglones);
  for (int x = 0; x < nRenglones; ++x) {
    const int k = renglones[size_t(x)].renglon;
    const std::string_view centro = renglones[size_t(x)].codigo;
    const NumeroRegistro nc = ctx.Buscar(ind ? ind->DeCentros() : kVacio, centro, 0);
    // A line whose centre is not found charges nobody, but it still takes part in the contract's
    // quantities below.
    if (nc <= 0) continue;
    const double a = factor * (LeerNumeroCampo(pago, dp.CampoRenglon(k, RegPago::RenglonCantidad)) * LeerNumeroCampo(pago, dp.CampoRenglon(k, RegPago::RenglonValorUnitario)));
    const CargoPago cargo{'C', nc, s * a};
    if (diferidos) diferidos->push_back(cargo);
    else Cargar(cargo, ctx);
  }

  // Entries 9 and 10 hold negative amounts; they are turned positive here because the contract
  // keeps its amortised and retained sums as positive figures.
  const double amortizado = dinero(-ConvertirEnNumero(valores[9]));
  const double retenido = dinero(-ConvertirEnNumero(valores[10]));

  const std::string_view codigoContrato = RecortarEspacios(LeerCampo(pago, dp.Campo(RegPago::Contrato)));
  // By now the centres have been charged or their charges appended, so a payment without a
  // contract, or with one that is not found, still counts for them.
  if (codigoContrato.empty()) return t;
  const NumeroRegistro nk = ctx.Buscar(ind ? ind->DeContratos() : kVacio, codigoContrato, -1);
  if (nk <= 0 || nk > ctx.Contratos.NumRegistros()) return t;
  // In memory the contract is edited where it lies; from a file it is read and written back.
  std::string copia;
  char* escribible = ctx.Contratos.DatosEscribibles(nk);
  const bool enArchivo = escribible == nullptr;
  if (enArchivo) {
    ctx.Contratos.Leer(nk, &copia);
    escribible = copia.data();
  }
  // This view covers the same bytes that escribible writes to, so later reads see the new
  // quantities and sums. The edits must keep the record's length, since a resized copy would leave
  // both pointing at old memory.
  const std::string_view kon(escribible, enArchivo ? copia.size() : size_t(ctx.Contratos.Largo()));

  // The contract's lines that hold a code, in order, read once (their codes stay).
  CodigosRenglones leidos;
  const CodigoRenglon* delContrato = leidos.data();
  int nLineas;
  // The kept list of codes serves only a contract held in memory; a copy read from a file has its
  // lines scanned again. Posting changes quantities and not codes, so the list stays valid through
  // the loops below.
  if (ctx.Memoria && !enArchivo) {
    const std::vector<CodigoRenglon>& c = ctx.Memoria->Contratos.De(nk, kon);
    delContrato = c.data();
    nLineas = int(c.size());
  } else {
    nLineas = LeerCodigosRenglones(kon, leidos);
  }

  // Matches by code, not by line position. Two payment lines of 3 and 4 with the same code leave 7
  // more executed on the contract line.
  for (int y = 0; y < nRenglones; ++y) {
    const int k = renglones[size_t(y)].renglon;
    const std::string_view c = renglones[size_t(y)].codigo;
    const double cantidad = LeerNumeroCampo(pago, dp.CampoRenglon(k, RegPago::RenglonCantidad));
    for (int x = 0; x < nLineas; ++x) {
      const int j = delContrato[size_t(x)].renglon;
      if (delContrato[size_t(x)].codigo != c) continue;
      const CampoRegistro ej = dk.CampoRenglon(j, RegContrato::RenglonCantidadEjecutada);
      EscribirNumeroEn(escribible, kon.size(), ej,
                       RedondearImputacion(LeerNumeroCampo(kon, ej) + s * cantidad, kDecimalesEjecutado),
                       kDecimalesEjecutado);
    }
  }
  // Worked out again from the quantities at each posting, so taking a payment back can also clear
  // the mark. One line short of its contracted quantity is enough; a contract without coded lines
  // counts as fulfilled.
  bool cumplido = true;
  for (int x = 0; x < nLineas && cumplido; ++x) {
    const int j = delContrato[size_t(x)].renglon;
    // Both sides are rounded to six decimals before comparing, so a binary remainder such as 0.1 +
    // 0.2 against 0.3 does not decide the result.
    const double ejecutada = RedondearImputacion(LeerNumeroCampo(kon, dk.CampoRenglon(j, RegContrato::RenglonCantidadEjecutada)), kDecimalesEjecutado);
    const double contratada = RedondearImputacion(LeerNumeroCampo(kon, dk.CampoRenglon(j, RegContrato::RenglonCantidad)), kDecimalesEjecutado);
    if (ejecutada < contratada) cumplido = false;
  }
  const int posCumplido = dk.Inicio(RegContrato::Cumplido);
  // Field positions count from 1, hence the - 1 for the byte's index.
  if (posCumplido >= 1 && size_t(posCumplido) <= kon.size()) escribible[posCumplido - 1] = cumplido ? 'X' : ' ';
  auto sumar = [&](int campo, double v) {
    const CampoRegistro f = dk.Campo(campo);
    EscribirNumeroEn(escribible, kon.size(), f, dinero(LeerNumeroCampo(kon, f) + s * v), dec);
  };
  sumar(RegContrato::ValorAmortizado, amortizado);
  sumar(RegContrato::Retegarantias, retenido);
  sumar(RegContrato::ValorEjecutado, t);
  // The contract is written before the contractor is looked up, so it keeps its posting even when
  // no contractor is found.
  if (enArchivo) ctx.Contratos.Escribir(nk, copia);

  const std::string_view contratista = RecortarEspacios(LeerCampo(kon, dk.Campo(RegContrato::Contratista)));
  const NumeroRegistro np = ctx.Buscar(ind ? ind->DeProveedores() : kVacio, contratista, -1);
  if (np <= 0) return t;
  const CargoPago cargo{'P', np, s * t};
  if (diferidos) diferidos->push_back(cargo);
  else Cargar(cargo, ctx);
  return t;
}

}  // namespace

bool AplicarPagoContrato(std::string& pago, int reverso, int /*tipoPago*/, ContextoImputacion& ctx) {
  try {
    if (pago.size() != size_t(RegPago::Largo)) pago.resize(size_t(RegPago::Largo), ' ');
    // Total Neto is rewritten only after the posting has gone through; a file failure jumps to the
    // catch, which notes it in ctx and returns false.
    const double t = AplicarInterno(pago, reverso, ctx);
    EscribirNumeroCampo(pago, dp.Campo(RegPago::TotalNeto), RedondearImputacion(t, ctx.DecimalesDinero), ctx.DecimalesDinero);
    return true;
  } catch (const ErrorArchivoImputacion& e) {
    ctx.AnotarError(e);
    return false;
  }
}

bool AplicarPagoEnImagen(std::string_view pago, int /*tipoPago*/, ContextoImputacion& ctx, std::string* totalNeto,
                         CargosPago* diferidos) {
  try {
    const double t = AplicarInterno(pago, 0, ctx, diferidos);
    const CampoRegistro campo = dp.Campo(RegPago::TotalNeto);
    totalNeto->assign(size_t(campo.largo), ' ');
    // The string holds just this one field, so the field starts at position 1 here and not at its
    // place in the record.
    EscribirNumeroCampo(*totalNeto, {1, campo.largo}, RedondearImputacion(t, ctx.DecimalesDinero), ctx.DecimalesDinero);
    return true;
  } catch (const ErrorArchivoImputacion& e) {
    ctx.AnotarError(e);
    return false;
  }
}

void AplicarCargosPago(const CargosPago& cargos, size_t desde, size_t hasta, ContextoImputacion& ctx) {
  // The range excludes hasta and stops at the end of the list: 2 and 5 post charges 2, 3 and 4.
  for (size_t i = desde; i < hasta && i < cargos.size(); ++i) Cargar(cargos[i], ctx);
}

bool AplicarPagoContrato(std::string& pago, int reverso, int tipoPago, const IndicesImputacion& indices,
                         QString* error) {
  return ImputarConContexto(&indices, error,
                            [&](ContextoImputacion& ctx) { return AplicarPagoContrato(pago, reverso, tipoPago, ctx); });
}

bool AplicarPagoContrato(std::string& pago, int reverso, int tipoPago, QString* error) {
  return ImputarConContexto(nullptr, error,
                            [&](ContextoImputacion& ctx) { return AplicarPagoContrato(pago, reverso, tipoPago, ctx); });
}

bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, QString* error) {
  return ImputarConContexto(nullptr, error,
                            [&](ContextoImputacion& ctx) { return ReimputarPago(anterior, nuevo, tipoPago, ctx); });
}

bool PagoAnulado(std::string_view pago) { return LeerByte(pago, InicioCamposPago(RegPago::Anulado)) == 'X'; }

// If taking back fails, the new version is not applied. Changing a quantity from 10 to 12 posts
// -10 and then +12. When the new version is annulled, only the taking back happens and its Total
// Neto is left alone.
bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, ContextoImputacion& ctx) {
  bool ok = true;
  if (anterior && !PagoAnulado(*anterior)) {
    // Works on a copy because posting rewrites Total Neto in the record it is given, and the
    // stored version must stay as it is.
    std::string viejo = *anterior;
    ok = AplicarPagoContrato(viejo, -1, tipoPago, ctx);
  }
  if (ok && !PagoAnulado(nuevo)) ok = AplicarPagoContrato(nuevo, 0, tipoPago, ctx);
  return ok;
}

bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, const IndicesImputacion& indices,
                   QString* error) {
  return ImputarConContexto(&indices, error,
                            [&](ContextoImputacion& ctx) { return ReimputarPago(anterior, nuevo, tipoPago, ctx); });
}

}  // namespace velmara
