#include "contracts/pagos.h"

#include <array>
#include <cmath>

#include "contracts/registros_contrato.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/rutas.h"

namespace velmara {

namespace {

// Amount as the money display rounds it ("---" and zero read 0).
double DineroDeTexto(const std::string& texto) { return ConvertirEnNumero(texto); }

// Executed quantities carry at most six decimals, so repeated sums do not drift.
constexpr int kDecimalesEjecutado = 6;

}  // namespace

void CalcularConceptosPago(ConceptosPago& nombres, ConceptosPago& valores, double n, std::string_view pago,
                           int amortizacionCostoTotal, int retegarantiaCostoTotal, int dec) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  auto texto = [&](int k) { return std::string(RecortarEspacios(LeerCampo(pago, d.Campo(k)))); };
  auto importe = [&](const std::string& t, double base) {
    double v = ConvertirEnNumero(t);
    if (t.find('%') != std::string::npos) v *= base;
    return v;
  };
  int k = RegPago::ConceptoDescuento1;
  double suma = 0;
  for (int i = 1; i <= 10; ++i) {
    std::string valor;
    if (i <= 8) {
      nombres[size_t(i)] = texto(k);
      valor = texto(k + 1);
    } else if (i == 9) {
      nombres[9] = "AMORTIZACION";
      valor = amortizacionCostoTotal == 1 ? "0" : texto(k);
    } else {
      nombres[10] = "RETEGARANTIAS";
      valor = retegarantiaCostoTotal == 1 ? "0" : texto(k);
    }
    double a = importe(valor, n);
    if (i >= 9) a = -a;
    valores[size_t(i)] = FormatearCifra(a, dec);
    suma += DineroDeTexto(valores[size_t(i)]);
    k += (i == 9) ? 1 : 2;
  }
  const double base = n + suma;
  const std::string amort = texto(RegPago::ValorAmortizacion);
  double a = ConvertirEnNumero(amort);
  if (amort.find('%') != std::string::npos) a *= (amortizacionCostoTotal == 1 ? base : n);
  valores[9] = FormatearCifra(-a, dec);
  const std::string rete = texto(RegPago::Retegarantias);
  double r = ConvertirEnNumero(rete);
  if (rete.find('%') != std::string::npos) r *= (retegarantiaCostoTotal == 1 ? base : n);
  valores[10] = FormatearCifra(-r, dec);
}

void CalcularConceptosPago(ConceptosPago& nombres, ConceptosPago& valores, double nominal, std::string_view pago) {
  CalcularConceptosPago(nombres, valores, nominal, pago, CabeceraAlmacen().AmortizacionCostoTotal,
                        CabeceraAlmacen().RetegarantiaCostoTotal, Config().DecimalesDinero);
}

namespace {

void AplicarInterno(std::string& pago, int reverso, ContextoImputacion& ctx) {
  if (pago.size() != size_t(RegPago::Largo)) pago.resize(size_t(RegPago::Largo), ' ');
  const DisenoRegistro& dp = Diseno(TipoRegistro::Pago);
  const DisenoRegistro& dk = Diseno(TipoRegistro::Contrato);
  const double s = reverso != 0 ? -1.0 : 1.0;
  const int dec = ctx.DecimalesDinero;
  auto dinero = [dec](double x) { return RedondearImputacion(x, dec); };

  const double n = LeerNumeroCampo(pago, dp.Campo(RegPago::TotalNominal));
  ConceptosPago nombres, valores;
  CalcularConceptosPago(nombres, valores, n, pago, ctx.AmortizacionCostoTotal, ctx.RetegarantiaCostoTotal, dec);
  double indirectos = 0;
  for (int i = 1; i <= 8; ++i) indirectos += ConvertirEnNumero(valores[size_t(i)]);
  const double t = n + indirectos;
  const double factor = n > 0 ? 1 + indirectos / n : 1;
  EscribirNumeroCampo(pago, dp.Campo(RegPago::TotalNeto), dinero(t), dec);

  // Cost centres: each line's share of the total.
  static const IndiceCodigos kVacio;
  const IndicesImputacion* ind = ctx.Indices;
  std::string cen;
  const CampoRegistro ve = Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorEjecutado);
  for (int k = 1; k <= RegPago::Renglones; ++k) {
    const std::string_view centro = RecortarEspacios(LeerCampo(pago, dp.CampoRenglon(k, 1)));
    if (centro.empty()) continue;
    const NumeroRegistro nc = ctx.Buscar(ind ? ind->DeCentros() : kVacio, centro, 0);
    if (nc <= 0 || nc > ctx.Centros.NumRegistros()) continue;
    const double a = factor * (LeerNumeroCampo(pago, dp.CampoRenglon(k, 3)) * LeerNumeroCampo(pago, dp.CampoRenglon(k, 4)));
    ctx.Centros.Leer(nc, &cen);
    EscribirNumeroCampo(cen, ve, dinero(LeerNumeroCampo(cen, ve) + s * a), dec);
    ctx.Centros.Escribir(nc, cen);
  }

  const double amortizado = dinero(-ConvertirEnNumero(valores[9]));
  const double retenido = dinero(-ConvertirEnNumero(valores[10]));

  const std::string_view codigoContrato = RecortarEspacios(LeerCampo(pago, dp.Campo(RegPago::Contrato)));
  if (codigoContrato.empty()) return;
  const NumeroRegistro nk = ctx.Buscar(ind ? ind->DeContratos() : kVacio, codigoContrato, -1);
  if (nk <= 0 || nk > ctx.Contratos.NumRegistros()) return;
  // In memory the contract is edited where it lies; from a file it is read and written back.
  std::string copia;
  char* escribible = ctx.Contratos.DatosEscribibles(nk);
  const bool enArchivo = escribible == nullptr;
  if (enArchivo) {
    ctx.Contratos.Leer(nk, &copia);
    escribible = copia.data();
  }
  const std::string_view kon(escribible, enArchivo ? copia.size() : size_t(ctx.Contratos.Largo()));

  // The contract's lines that hold a code, in order, read once (their codes stay).
  std::array<int, RegContrato::Renglones> lineas;
  std::array<std::string_view, RegContrato::Renglones> codigos;
  int nLineas = 0;
  for (int j = 1; j <= RegContrato::Renglones; ++j) {
    const std::string_view c = RecortarEspacios(LeerCampo(kon, dk.CampoRenglon(j, 1)));
    if (c.empty()) continue;
    lineas[size_t(nLineas)] = j;
    codigos[size_t(nLineas)] = c;
    ++nLineas;
  }

  for (int k = 1; k <= RegPago::Renglones; ++k) {
    const std::string_view c = RecortarEspacios(LeerCampo(pago, dp.CampoRenglon(k, 1)));
    if (c.empty()) continue;
    const double cantidad = LeerNumeroCampo(pago, dp.CampoRenglon(k, 3));
    for (int x = 0; x < nLineas; ++x) {
      const int j = lineas[size_t(x)];
      if (codigos[size_t(x)] != c) continue;
      const CampoRegistro ej = dk.CampoRenglon(j, 5);
      EscribirNumeroEn(escribible, kon.size(), ej,
                       RedondearImputacion(LeerNumeroCampo(kon, ej) + s * cantidad, kDecimalesEjecutado),
                       kDecimalesEjecutado);
    }
  }
  bool cumplido = true;
  for (int x = 0; x < nLineas && cumplido; ++x) {
    const int j = lineas[size_t(x)];
    const double ejecutada = RedondearImputacion(LeerNumeroCampo(kon, dk.CampoRenglon(j, 5)), kDecimalesEjecutado);
    const double contratada = RedondearImputacion(LeerNumeroCampo(kon, dk.CampoRenglon(j, 3)), kDecimalesEjecutado);
    if (ejecutada < contratada) cumplido = false;
  }
  const int posCumplido = dk.Inicio(RegContrato::Cumplido);
  if (posCumplido >= 1 && size_t(posCumplido) <= kon.size()) escribible[posCumplido - 1] = cumplido ? 'X' : ' ';
  auto sumar = [&](int campo, double v) {
    const CampoRegistro f = dk.Campo(campo);
    EscribirNumeroEn(escribible, kon.size(), f, dinero(LeerNumeroCampo(kon, f) + s * v), dec);
  };
  sumar(RegContrato::ValorAmortizado, amortizado);
  sumar(RegContrato::Retegarantias, retenido);
  sumar(RegContrato::ValorEjecutado, t);
  if (enArchivo) ctx.Contratos.Escribir(nk, copia);

  const std::string_view contratista = RecortarEspacios(LeerCampo(kon, dk.Campo(RegContrato::Contratista)));
  const NumeroRegistro np = ctx.Buscar(ind ? ind->DeProveedores() : kVacio, contratista, -1);
  if (np <= 0 || np > ctx.Proveedores.NumRegistros()) return;
  std::string pr;
  ctx.Proveedores.Leer(np, &pr);
  const CampoRegistro va = Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::ValorAcumulado);
  const double nuevo = LeerNumeroCampo(pr, va) + s * t;
  EscribirNumeroCampo(pr, va, dinero(nuevo), dec);
  FijarByte(pr, RegProveedor::PosMarcaMovimiento, nuevo > 0 ? 'X' : ' ');
  ctx.Proveedores.Escribir(np, pr);
}

}  // namespace

bool AplicarPagoContrato(std::string& pago, int reverso, int /*tipoPago*/, ContextoImputacion& ctx) {
  try {
    AplicarInterno(pago, reverso, ctx);
    return true;
  } catch (const ErrorArchivoImputacion& e) {
    ctx.Error = e.mensaje.isEmpty() ? QStringLiteral("Error de lectura/escritura") : e.mensaje;
    return false;
  }
}

bool AplicarPagoContrato(std::string& pago, int reverso, int tipoPago, const IndicesImputacion& indices,
                         QString* error) {
  ContextoImputacion ctx;
  ctx.Indices = &indices;
  ctx.PrepararArchivos(RutasAlmacen());
  ctx.TomarConfiguracion();
  const bool r = AplicarPagoContrato(pago, reverso, tipoPago, ctx);
  if (error) *error = ctx.Error;
  return r;
}

bool AplicarPagoContrato(std::string& pago, int reverso, int tipoPago, QString* error) {
  IndicesImputacion indices;
  indices.UsarIndicesAlmacen();
  return AplicarPagoContrato(pago, reverso, tipoPago, indices, error);
}

bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, QString* error) {
  IndicesImputacion indices;
  indices.UsarIndicesAlmacen();
  return ReimputarPago(anterior, nuevo, tipoPago, indices, error);
}

bool PagoAnulado(std::string_view pago) { return LeerByte(pago, InicioCamposPago(RegPago::Anulado)) == 'X'; }

bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, ContextoImputacion& ctx) {
  bool ok = true;
  if (anterior && !PagoAnulado(*anterior)) {
    std::string viejo = *anterior;
    ok = AplicarPagoContrato(viejo, -1, tipoPago, ctx);
  }
  if (ok && !PagoAnulado(nuevo)) ok = AplicarPagoContrato(nuevo, 0, tipoPago, ctx);
  return ok;
}

bool ReimputarPago(const std::string* anterior, std::string& nuevo, int tipoPago, const IndicesImputacion& indices,
                   QString* error) {
  ContextoImputacion ctx;
  ctx.Indices = &indices;
  ctx.PrepararArchivos(RutasAlmacen());
  ctx.TomarConfiguracion();
  const bool ok = ReimputarPago(anterior, nuevo, tipoPago, ctx);
  if (error) *error = ctx.Error;
  return ok;
}

}  // namespace velmara
