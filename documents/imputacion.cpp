#include "documents/imputacion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "documents/costeo.h"
#include "documents/memoria_imputacion.h"
#include "documents/registros_documento.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/rutas.h"

namespace velmara {

namespace {

constexpr const DisenoRegistro& kIns = Diseno(TipoRegistro::Insumo);
constexpr const DisenoRegistro& kDoc = Diseno(TipoRegistro::Documento);
constexpr const DisenoRegistro& kCentro = Diseno(TipoRegistro::Centro);
constexpr CampoRegistro kEquipoSalida = kIns.Campo(RegInsumo::UltimaSalidaEquipo);
constexpr CampoRegistro kEquipoCentro = kIns.Campo(RegInsumo::CentroSalidaEquipo);
constexpr CampoRegistro kEquipoFecha = kIns.Campo(RegInsumo::FechaSalidaEquipo);
constexpr CampoRegistro kGrupoDocumento{RegDocumento::PosGrupo, kIns.LargoCampo(RegInsumo::Grupo)};

// Balances of one insumo record that a line changes (the record itself or its copy in
// the inventory or movement file).
struct Saldos {
  double solicitudes, ordenes, entradas, salidas, saldo, precioBruto, precioNeto, valorEntradas, valorSalidas,
      valorSaldo;
  FechaCorta fechaPrecio;
};

Saldos LeerSaldos(std::string_view r) {
  constexpr const DisenoRegistro& d = kIns;
  Saldos s;
  s.solicitudes = LeerNumeroCampo(r, d.Campo(RegInsumo::Solicitudes));
  s.ordenes = LeerNumeroCampo(r, d.Campo(RegInsumo::Ordenes));
  s.entradas = LeerNumeroCampo(r, d.Campo(RegInsumo::Entradas));
  s.salidas = LeerNumeroCampo(r, d.Campo(RegInsumo::Salidas));
  s.saldo = LeerNumeroCampo(r, d.Campo(RegInsumo::Saldo));
  s.precioBruto = LeerNumeroCampo(r, d.Campo(RegInsumo::PrecioBruto));
  s.precioNeto = LeerNumeroCampo(r, d.Campo(RegInsumo::PrecioNeto));
  s.valorEntradas = LeerNumeroCampo(r, d.Campo(RegInsumo::ValorEntradas));
  s.valorSalidas = LeerNumeroCampo(r, d.Campo(RegInsumo::ValorSalidas));
  s.valorSaldo = LeerNumeroCampo(r, d.Campo(RegInsumo::ValorSaldo));
  s.fechaPrecio.Asignar(RecortarEspacios(LeerCampo(r, d.Campo(RegInsumo::FechaPrecio))));
  return s;
}

void EscribirSaldos(std::string& r, const Saldos& s, int dec) {
  constexpr const DisenoRegistro& d = kIns;
  EscribirNumeroCampo(r, d.Campo(RegInsumo::Solicitudes), s.solicitudes, 3);
  EscribirNumeroCampo(r, d.Campo(RegInsumo::Ordenes), s.ordenes, 3);
  EscribirNumeroCampo(r, d.Campo(RegInsumo::Entradas), s.entradas, 3);
  EscribirNumeroCampo(r, d.Campo(RegInsumo::Salidas), s.salidas, 3);
  EscribirNumeroCampo(r, d.Campo(RegInsumo::Saldo), s.saldo, 3);
  EscribirNumeroCampo(r, d.Campo(RegInsumo::PrecioBruto), s.precioBruto, dec);
  EscribirNumeroCampo(r, d.Campo(RegInsumo::PrecioNeto), s.precioNeto, dec);
  FijarCampo(r, d.Campo(RegInsumo::FechaPrecio), s.fechaPrecio.Vista());
  EscribirNumeroCampo(r, d.Campo(RegInsumo::ValorEntradas), s.valorEntradas, dec);
  EscribirNumeroCampo(r, d.Campo(RegInsumo::ValorSalidas), s.valorSalidas, dec);
  EscribirNumeroCampo(r, d.Campo(RegInsumo::ValorSaldo), s.valorSaldo, dec);
}

// The value a field holds once x is written into it with those decimals: rounded, and
// with the decimals (or, past that, the text) cut to the width as the writer cuts them.
// True when the rounded value v is written with all its decimals (then it reads back as v).
bool CabeEntero(double v, int dec, int ancho) {
  static const double limites[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  const int enteros = ancho - 1 - (dec > 0 ? dec + 1 : 0);
  return enteros >= 1 && enteros <= 12 && std::fabs(v) < limites[enteros];
}

double ValorGuardado(double x, int dec, int ancho) { return ValorEscrito(x, dec, ancho); }

constexpr int kCamposSaldo[10] = {RegInsumo::Solicitudes, RegInsumo::Ordenes,       RegInsumo::Entradas,
                                  RegInsumo::Salidas,     RegInsumo::Saldo,         RegInsumo::PrecioBruto,
                                  RegInsumo::PrecioNeto,  RegInsumo::ValorEntradas, RegInsumo::ValorSalidas,
                                  RegInsumo::ValorSaldo};

Saldos DeCache(const CacheSaldos::Entrada& e) {
  Saldos s;
  s.solicitudes = e.v[0];
  s.ordenes = e.v[1];
  s.entradas = e.v[2];
  s.salidas = e.v[3];
  s.saldo = e.v[4];
  s.precioBruto = e.v[5];
  s.precioNeto = e.v[6];
  s.valorEntradas = e.v[7];
  s.valorSalidas = e.v[8];
  s.valorSaldo = e.v[9];
  s.fechaPrecio = e.fecha;
  return s;
}

// The cache entry of record n, read from its text the first time.
CacheSaldos::Entrada& EntradaDe(CacheSaldos& cache, int64_t n, std::string_view texto) {
  if (cache.registros.size() < size_t(n)) cache.registros.resize(size_t(n));
  CacheSaldos::Entrada& e = cache.registros[size_t(n - 1)];
  if (e.estado == 0) {
    const Saldos s = LeerSaldos(texto);
    e.v = {s.solicitudes, s.ordenes, s.entradas, s.salidas, s.saldo, s.precioBruto, s.precioNeto,
           s.valorEntradas, s.valorSalidas, s.valorSaldo};
    e.fecha = s.fechaPrecio;
    e.equipo = RecortarEspacios(LeerCampo(texto, kIns.Campo(RegInsumo::Grupo))) == "EQU";
    e.valorInicial = LeerNumeroCampo(texto, kIns.Campo(RegInsumo::ValorInicial));
    e.estado = 1;
  }
  return e;
}

// The balances of record n, from the cache when it holds them.
Saldos SaldosDe(CacheSaldos* cache, int64_t n, std::string_view texto) {
  if (!cache || n < 1) return LeerSaldos(texto);
  return DeCache(EntradaDe(*cache, n, texto));
}

// Keeps the balances of record n in the cache as their texts would hold them.
void GuardarSaldos(CacheSaldos& cache, int64_t n, const Saldos& s, int dec) {
  constexpr const DisenoRegistro& d = kIns;
  CacheSaldos::Entrada& e = cache.registros[size_t(n - 1)];
  const double v[10] = {s.solicitudes, s.ordenes, s.entradas, s.salidas, s.saldo, s.precioBruto, s.precioNeto,
                        s.valorEntradas, s.valorSalidas, s.valorSaldo};
  // Once kept, a value holds at most its decimals and fits its field; one the movement
  // left unchanged would come out of ValorGuardado as it went in, so it is not redone.
  const bool guardados = e.estado == 2;
  for (int i = 0; i < 10; ++i) {
    const int decimales = i < 5 ? 3 : dec;
    const int ancho = d.LargoCampo(kCamposSaldo[i]);
    if (guardados && v[i] == e.v[size_t(i)] && CabeEntero(e.v[size_t(i)], decimales, ancho)) continue;
    e.v[size_t(i)] = ValorGuardado(v[i], decimales, ancho);
  }
  static_assert(d.LargoCampo(RegInsumo::FechaPrecio) == sizeof(FechaCorta::b));
  e.fecha = s.fechaPrecio;
  e.estado = 2;
}

struct Movimiento {
  int tipo = 0;
  int modo = 0;
  double s = 1, q = 0, l = 0, n = 0, p = 0, c = 0;
  std::string_view fecha;
  // What the line adds to the balances: s × q, s × l and s × c, each rounded as its
  // field is written. A movement is rounded before it is added, never the sum after, so
  // that taking a line back subtracts exactly what applying it added (a half-peso line
  // would otherwise round up on the way in and up again on the way out).
  double sq = 0, sl = 0, sc = 0;
  void Redondear(int dec) {
    sq = RedondearImputacion(s * q, 3);
    sl = RedondearImputacion(s * l, dec);
    sc = RedondearImputacion(s * c, dec);
  }
};

// The changes of one posted line by kind; valorInicial is the insumo's opening value.
void AplicarMovimiento(Saldos& x, const Movimiento& m, double valorInicial) {
  switch (m.tipo) {
    case DocSolicitudes:
      x.solicitudes += m.sq;
      break;
    case DocOrdenes:
      x.ordenes += m.sq;
      break;
    case DocIngresos:
    case DocEntradas:
      x.entradas += m.sq;
      x.saldo += m.sq;
      x.valorEntradas += m.sl;
      x.valorSaldo += m.sl;
      // A later document sets the last price; an equal date or a reversal never does.
      if (m.modo == ModoAplicar && m.fecha > x.fechaPrecio.Vista()) {
        x.precioBruto = m.p;
        x.precioNeto = m.n;
        x.fechaPrecio.Asignar(m.fecha);
      }
      break;
    case DocSalidas:
    case DocTraslados:
      x.salidas += m.sq;
      x.saldo -= m.sq;
      if (RedondearImputacion(x.saldo, 3) != 0) {
        x.valorSalidas += m.sc;
        x.valorSaldo -= m.sc;
      } else {
        x.valorSalidas = valorInicial + x.valorEntradas;
        x.valorSaldo = 0;
      }
      break;
    default:
      break;
  }
}

// Covers (or gives back) the lines of the document this one derives from.
void CubrirAsociado(std::string_view reg, const RenglonImputable* renglones, int nRenglones, int tipo, double s,
                    ContextoImputacion& ctx) {
  const std::string_view asociado = RecortarEspacios(LeerCampo(reg, kDoc.Campo(RegDocumento::DocAsociado)));
  if (asociado.empty() || !ctx.Indices) return;
  const IndiceCodigos* indice = nullptr;
  TablaRegistros* tabla = nullptr;
  switch (tipo) {
    case DocOrdenes: indice = &ctx.Indices->DeSolicitudes(); tabla = &ctx.Solicitudes; break;
    case DocEntradas: indice = &ctx.Indices->DeOrdenes(); tabla = &ctx.Ordenes; break;
    case DocSalidas: indice = &ctx.Indices->DeEntradas(); tabla = &ctx.Entradas; break;
    default: return;
  }
  const NumeroRegistro nb = ctx.Buscar(*indice, asociado, -1);
  if (nb <= 0 || nb > tabla->NumRegistros()) return;
  // In memory the base is read where it lies and only the bytes that change are
  // written; from a file it is read and written whole.
  std::string copia;
  const char* enMemoria = tabla->Datos(nb);
  if (!enMemoria) tabla->Leer(nb, &copia);
  const std::string_view base = enMemoria ? std::string_view(enMemoria, size_t(tabla->Largo())) : std::string_view(copia);
  // The rebuild clears a base's coverage when it is first covered: until then it counts
  // as blank.
  const bool sinCobertura = enMemoria && ctx.Memoria && ctx.Memoria->TomarCoberturaPendiente(tabla, nb);
  const bool dirigida = tipo == DocOrdenes && ctx.DireccionarSolicitudes != 0;
  // The base's lines read once: their quantities and what is covered of them, kept as
  // numbers and written back once, at the end.
  struct LineaBase {
    std::string_view codigo;
    Codigo9 clave;  // the code as a fixed key: lines are matched by it (codes are 9 wide)
    double cantidad = 0, cubierta = 0;
    bool cambiada = false;
  };
  std::array<LineaBase, RegDocumento::Renglones> lineas;
  for (int j = 1; j <= RegDocumento::Renglones; ++j) {
    LineaBase& l = lineas[size_t(j - 1)];
    l.codigo = RecortarEspacios(LeerCampo(base, kDoc.CampoRenglon(j, RegDocumento::RenglonInsumo)));
    if (l.codigo.empty()) continue;
    l.clave = Codigo9(l.codigo);
    l.cantidad = LeerNumeroCampo(base, kDoc.CampoRenglon(j, RegDocumento::RenglonCantidad));
    l.cubierta = sinCobertura ? 0 : LeerNumeroCampo(base, RegDocumento::CampoCubierta(j));
  }
  // A written coverage reads back as its text holds it (3 decimals, cut to the width).
  std::string texto(size_t(RegDocumento::LargoCantidadCubierta), ' ');
  const CampoRegistro enTexto{1, RegDocumento::LargoCantidadCubierta};
  for (int x = 0; x < nRenglones; ++x) {
    const RenglonImputable& r = renglones[size_t(x)];
    // Coverage is kept to 3 decimals: what a line covers is counted so too, both ways.
    double q = RedondearImputacion(r.cantidad, 3);
    if (q <= 0) continue;
    const Codigo9 clave(r.codigo);
    // A directed reversal empties the lines in the opposite order to the one in which
    // the application filled them, so it gives back exactly what it took.
    const bool alReves = dirigida && s < 0;
    for (int jj = 1; jj <= RegDocumento::Renglones; ++jj) {
      const int j = alReves ? RegDocumento::Renglones + 1 - jj : jj;
      LineaBase& l = lineas[size_t(j - 1)];
      if (l.codigo.empty() || l.clave != clave) continue;
      // Applying covers what the line still lacks; reversing gives back what it holds.
      double t = s > 0 ? std::min(q, l.cantidad - l.cubierta) : std::min(q, l.cubierta);
      if (t < 0) t = 0;
      EscribirNumeroCampo(texto, enTexto, l.cubierta + s * t, 3);
      l.cubierta = LeerNumeroCampo(texto, enTexto);
      l.cambiada = true;
      if (!dirigida) break;
      q -= t;  // a directed requisition holds the insumo once per cost centre
    }
  }
  bool cumplido = true;
  const CampoRegistro cCumplido{kDoc.Inicio(RegDocumento::Cumplido), 1};
  for (int j = 1; j <= RegDocumento::Renglones; ++j) {
    const LineaBase& l = lineas[size_t(j - 1)];
    const CampoRegistro c = RegDocumento::CampoCubierta(j);
    if (l.cambiada) {
      EscribirNumeroCampo(texto, enTexto, l.cubierta, 3);
      if (enMemoria) tabla->EscribirCampo(nb, c, texto);
      else FijarCampo(copia, c, RecortarEspacios(texto));
    } else if (sinCobertura) {
      tabla->EscribirCampo(nb, c, std::string(size_t(c.largo), ' '));
    }
    if (l.codigo.empty()) continue;
    if (RedondearImputacion(l.cubierta, 3) < RedondearImputacion(l.cantidad, 3)) cumplido = false;
  }
  if (enMemoria) {
    tabla->EscribirCampo(nb, cCumplido, cumplido ? "X" : " ");
  } else {
    FijarByte(copia, cCumplido.inicio, cumplido ? 'X' : ' ');
    tabla->Escribir(nb, copia);
  }
}

// The document being posted, as each of its lines needs it (views into its record or
// into the caller's copies).
struct DocumentoEnCurso {
  int tipo = 0;
  int modo = ModoAplicar;
  double s = 1;
  std::string_view codigo, fecha, grupo;
};

// What one line's posting carries from the insumo's movement to the rest of it.
struct LineaEnCurso {
  NumeroRegistro nr = 0;
  Movimiento m;
  double valorInicial = 0;
  bool detalleComoInsumo = false;
  bool bajoCero = false;  // a rebuild's exit or transfer left the stock below zero
};

bool EsSalida(int tipo) { return tipo == DocSalidas || tipo == DocTraslados; }

// The unit cost of an exit or transfer line, written into its document.
void EscribirUnitario(std::string& documento, int renglon, double c, double q) {
  EscribirNumeroCampo(documento, kDoc.CampoRenglon(renglon, RegDocumento::RenglonValorUnitario),
                      RedondearImputacion(c / q, 2), 2);
}

void AnotarBajoCero(int tipo, std::string_view documento, std::string_view insumo) {
  Costeo().SalidasNoImputadas.push_back(
      {tipo == DocSalidas ? "SDA" : "TRA", std::string(documento), std::string(insumo)});
}

// Moves insumo l.nr by the line: an exit's or transfer's cost (its cursor in the insumo
// record; the unit value into *salida when given), the balances, the equipment fields.
// `detalle` is the copy that takes the movement too (null when the document lies
// outside its period). With `nucleo` one core of the rebuild moves its own insumos: it
// edits their records where they lie, looks codes up in a memory of its own and only
// notes that it wrote.
void MoverInsumo(const DocumentoEnCurso& doc, const RenglonImputable& renglon, TablaRegistros* detalle,
                 std::string* salida, ContextoImputacion& ctx, NucleoInsumos* nucleo, LineaEnCurso& l) {
  constexpr const DisenoRegistro& di = kIns;
  const int tipo = doc.tipo;
  const double q = renglon.cantidad;
  const NumeroRegistro nr = l.nr;
  Movimiento& m = l.m;
  m.tipo = tipo;
  m.modo = doc.modo;
  m.s = doc.s;
  m.q = q;
  m.p = renglon.valorUnitario;
  m.fecha = doc.fecha;
  if (tipo == DocIngresos || tipo == DocEntradas) {
    m.l = ImporteConDescuentoImpuesto(q * m.p, renglon.cuarto, renglon.quinto);
    m.n = m.l / q;
  }
  CacheSaldos* const saldosInsumos = SaldosInsumosDe(ctx);
  CacheSaldos* const saldosDetalle = SaldosDetalleDe(ctx);
  // With the balances cached in memory, only costing and equipment write to the
  // insumo record, and they write it where it lies; no line copies it. The insumo's
  // group and opening value come with its cached balances.
  const char* enImagen = saldosInsumos ? ctx.Insumos.Datos(nr) : nullptr;
  bool equipo = false;
  double valorInicial = 0;
  if (enImagen) {
    const CacheSaldos::Entrada& e = EntradaDe(*saldosInsumos, nr, std::string_view(enImagen, size_t(RegInsumo::Largo)));
    equipo = e.equipo;
    valorInicial = e.valorInicial;
  }
  const bool copia = !enImagen;
  const bool escribe = EsSalida(tipo) || (tipo == DocEntradas && equipo);
  std::string r;
  if (copia) ctx.Insumos.Leer(nr, &r);
  RegistroEditable ed;
  if (copia) {
    ed = {r.data(), r.size()};
  } else if (escribe && nucleo) {
    // The image's bytes are the table's own (not const): the core that owns the insumo
    // is the only one to touch them, and the table learns of the writes afterwards.
    ed = {const_cast<char*>(enImagen), size_t(RegInsumo::Largo)};
    nucleo->escribio = true;
  } else if (escribe) {
    ed = {ctx.Insumos.DatosEscribibles(nr), size_t(RegInsumo::Largo)};
  }
  const std::string_view rv = copia ? std::string_view(r) : std::string_view(enImagen, size_t(RegInsumo::Largo));
  if (EsSalida(tipo)) {
    m.c = CostearLineaSalidaEn(ed, q, ctx, nucleo ? &nucleo->codigos : nullptr);
    if (salida) EscribirUnitario(*salida, renglon.renglon, m.c, q);
  }
  m.Redondear(ctx.DecimalesDinero);
  if (!enImagen) {
    valorInicial = LeerNumeroCampo(rv, di.Campo(RegInsumo::ValorInicial));
    equipo = RecortarEspacios(LeerCampo(rv, di.Campo(RegInsumo::Grupo))) == "EQU";
  }
  l.valorInicial = valorInicial;
  Saldos x = SaldosDe(saldosInsumos, nr, rv);
  // The detail copy takes the same movement as the insumo while its document lies in
  // the detail's period. Their balances start equal and stay equal until a document
  // outside the period moves the insumo alone: only then does the detail get balances
  // of its own, taken from the insumo's as they were before that movement.
  TablaRegistros* const detalleCompleto = ctx.Memoria ? ctx.Memoria->DetalleCompleto : nullptr;
  const bool detalleEnCache = saldosInsumos && saldosDetalle && detalleCompleto && detalleCompleto->Datos(nr);
  l.detalleComoInsumo = false;
  if (detalleEnCache) {
    CacheSaldos::Entrada& ei = saldosInsumos->registros[size_t(nr - 1)];
    if (ei.detalleIgual && !detalle) {
      saldosDetalle->registros[size_t(nr - 1)] = ei;
      ei.detalleIgual = false;
    }
    l.detalleComoInsumo = ei.detalleIgual;
  }
  AplicarMovimiento(x, m, valorInicial);
  if (saldosInsumos) GuardarSaldos(*saldosInsumos, nr, x, ctx.DecimalesDinero);
  else EscribirSaldos(r, x, ctx.DecimalesDinero);

  // Equipment follows its latest exit; an entry brings it back.
  if (equipo && (tipo == DocSalidas || tipo == DocEntradas)) {
    const std::string_view ubicada = RecortarEspacios(LeerCampo(ed.Vista(), kEquipoSalida));
    if (ubicada.empty() || doc.fecha > RecortarEspacios(LeerCampo(ed.Vista(), kEquipoFecha))) {
      if (tipo == DocSalidas) {
        ed.Fijar(kEquipoSalida, doc.codigo);
        ed.Fijar(kEquipoCentro, renglon.centro);
        ed.Fijar(kEquipoFecha, doc.fecha);
      } else {
        ed.Fijar(kEquipoSalida, "");
        ed.Fijar(kEquipoCentro, "");
        ed.Fijar(kEquipoFecha, "");
      }
    }
  }

  // Exits that left the stock below zero during a rebuild are listed for the user.
  l.bajoCero = EsSalida(tipo) && Costeo().ReconstruccionEnCurso && RedondearImputacion(x.saldo, 3) < 0 &&
               doc.grupo != "EQU";

  if (copia) ctx.Insumos.Escribir(nr, r);
}

// The detail copy's balances take the line's movement (`detalle` as for MoverInsumo).
void MoverDetalle(const LineaEnCurso& l, TablaRegistros* detalle, ContextoImputacion& ctx) {
  const NumeroRegistro nr = l.nr;
  if (!detalle || nr > detalle->NumRegistros()) return;
  if (l.detalleComoInsumo) return;  // the detail's balances are the insumo's (written at the end)
  const int dec = ctx.DecimalesDinero;
  CacheSaldos* const saldosDetalle = SaldosDetalleDe(ctx);
  if (saldosDetalle && detalle->Datos(nr)) {
    Saldos y = SaldosDe(saldosDetalle, nr, std::string_view(detalle->Datos(nr), RegInsumo::Largo));
    AplicarMovimiento(y, l.m, l.valorInicial);
    GuardarSaldos(*saldosDetalle, nr, y, dec);
  } else {
    std::string det;
    detalle->Leer(nr, &det);
    Saldos y = LeerSaldos(det);
    AplicarMovimiento(y, l.m, l.valorInicial);
    EscribirSaldos(det, y, dec);
    detalle->Escribir(nr, det);
  }
}

// Charges the line's cost c: the imputation detail (exits, and directed requisitions
// with their requested quantity) and the exit's cost centre. `centro` (may be null):
// the centre's record number, found ahead.
void ImputarCostoLinea(const DocumentoEnCurso& doc, const RenglonImputable& renglon, const NumeroRegistro* centro,
                       double c, ContextoImputacion& ctx) {
  const int tipo = doc.tipo;
  const double s = doc.s;
  if (tipo == DocSalidas || (tipo == DocSolicitudes && ctx.DireccionarSolicitudes != 0)) {
    // Exits name the centre by its code; directed requisitions by the whole field.
    ImputarDetalle(renglon.codigo, tipo == DocSalidas ? renglon.centro : renglon.cuarto, tipo, s, renglon.cantidad, c,
                   ctx);
  }
  if (tipo == DocSalidas && ctx.Indices) {
    const NumeroRegistro nc = centro ? *centro : ctx.Buscar(ctx.Indices->DeCentros(), renglon.centro, -1);
    if (nc > 0 && nc <= ctx.Centros.NumRegistros()) {
      const int dec = ctx.DecimalesDinero;
      const CampoRegistro ve = kCentro.Campo(RegCentro::ValorEjecutado);
      const double importe = RedondearImputacion(s * c, dec);
      if (ImportesEnMemoria* e = ctx.Memoria ? ctx.Memoria->Ejecutados.Activos() : nullptr) {
        // The rebuild keeps the executed values as numbers and writes them once.
        double& v = e->Valor(nc, 0);
        v = ValorGuardado(v + importe, dec, ve.largo);
      } else {
        std::string cen;
        ctx.Centros.Leer(nc, &cen);
        EscribirNumeroCampo(cen, ve, LeerNumeroCampo(cen, ve) + importe, dec);
        ctx.Centros.Escribir(nc, cen);
      }
    }
  }
}

// What the document posts as a whole, after its lines: the coverage of the document it
// derives from, and a goods entry's total on its supplier.
void ImputarCabecera(std::string_view reg, const RenglonImputable* renglones, int nRenglones, int tipo, double s,
                     ContextoImputacion& ctx) {
  constexpr const DisenoRegistro& dd = kDoc;
  const int dec = ctx.DecimalesDinero;
  CubrirAsociado(reg, renglones, nRenglones, tipo, s, ctx);

  if (tipo == DocEntradas && ctx.Indices) {
    const std::string_view prov = RecortarEspacios(LeerCampo(reg, dd.Campo(RegDocumento::ProveedorEmpleado)));
    const NumeroRegistro np = ctx.Buscar(ctx.Indices->DeProveedores(), prov, -1);
    if (np > 0 && np <= ctx.Proveedores.NumRegistros()) {
      std::string pr;
      ctx.Proveedores.Leer(np, &pr);
      const CampoRegistro va = Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::ValorAcumulado);
      const double nuevo = RedondearImputacion(
          LeerNumeroCampo(pr, va) + RedondearImputacion(s * LeerNumeroCampo(reg, dd.Campo(RegDocumento::Total)), dec), dec);
      EscribirNumeroCampo(pr, va, nuevo, dec);
      FijarByte(pr, RegProveedor::PosMarcaMovimiento, nuevo > 0 ? 'X' : ' ');
      ctx.Proveedores.Escribir(np, pr);
    }
  }
}

// The document's own fields that its lines' posting uses, as views into reg.
DocumentoEnCurso DocumentoDe(std::string_view reg, int tipo, int modo) {
  DocumentoEnCurso doc;
  doc.tipo = tipo;
  doc.modo = modo;
  doc.s = modo == ModoAplicar ? 1.0 : -1.0;
  doc.codigo = RecortarEspacios(LeerCampo(reg, kDoc.Campo(RegDocumento::Consecutivo)));
  doc.fecha = RecortarEspacios(LeerCampo(reg, kDoc.Campo(RegDocumento::Fecha)));
  doc.grupo = LeerCampo(reg, kGrupoDocumento);
  return doc;
}

// Posts the document `reg` (a whole record). What posting writes into the document (the
// exits' unit costs and total) goes to *salida, a copy of reg that may be null for the
// kinds that write nothing back (requisitions, orders, incomes, goods entries).
bool ImputarInterno(std::string_view reg, std::string* salida, int modo, int tipo, ContextoImputacion& ctx,
                    const LineasLeidas* leidas = nullptr) {
  constexpr const DisenoRegistro& dd = kDoc;
  if (LeerByte(reg, dd.Inicio(RegDocumento::Anulado)) == 'X') return false;
  if (tipo < DocSolicitudes || tipo > DocTraslados) return false;
  const int dec = ctx.DecimalesDinero;
  // The document's fields are kept apart from the record, which *salida may be.
  const DocumentoEnCurso enRegistro = DocumentoDe(reg, tipo, modo);
  const std::string codigoDoc(enRegistro.codigo), fecha(enRegistro.fecha), grupoDoc(enRegistro.grupo);
  DocumentoEnCurso doc = enRegistro;
  doc.codigo = codigoDoc;
  doc.fecha = fecha;
  doc.grupo = grupoDoc;
  const double s = doc.s;
  static const IndiceCodigos kVacio;
  const IndiceCodigos& indiceInsumos = ctx.Indices ? ctx.Indices->DeInsumos() : kVacio;

  // The lines parsed once (or by the caller, ahead); the views stay valid, as writes
  // keep the record's size.
  RenglonesImputables propios;
  const RenglonImputable* renglones = leidas ? leidas->renglones : propios.data();
  const int nRenglones = leidas ? leidas->cuantos : LeerRenglonesImputables(reg, propios);

  bool resultado = false;
  double totalSalida = 0;
  for (int linea = 0; linea < nRenglones; ++linea) {
    const RenglonImputable& renglon = renglones[size_t(linea)];
    if (renglon.cantidad <= 0) continue;
    LineaEnCurso l;
    l.nr = leidas && leidas->insumos ? leidas->insumos[linea] : ctx.Buscar(indiceInsumos, renglon.codigo, 0);
    if (l.nr <= 0) continue;
    MoverInsumo(doc, renglon, ctx.Detalle, salida, ctx, nullptr, l);
    if (EsSalida(tipo)) resultado = true;
    if (l.bajoCero) AnotarBajoCero(tipo, codigoDoc, renglon.codigo);
    ImputarCostoLinea(doc, renglon, leidas && leidas->centros ? leidas->centros + linea : nullptr, l.m.c, ctx);
    MoverDetalle(l, ctx.Detalle, ctx);
    if (EsSalida(tipo)) totalSalida += RedondearImputacion(s * l.m.c, dec);
  }

  if (EsSalida(tipo)) EscribirNumeroCampo(*salida, dd.Campo(RegDocumento::Total), totalSalida, dec);

  ImputarCabecera(reg, renglones, nRenglones, tipo, s, ctx);
  return resultado;
}

}  // namespace

void IgualarDetalle(const CacheSaldos& insumos, CacheSaldos& detalle) {
  for (size_t i = 0; i < insumos.registros.size() && i < detalle.registros.size(); ++i) {
    const CacheSaldos::Entrada& e = insumos.registros[i];
    if (e.estado == 2 && e.detalleIgual) detalle.registros[i] = e;
  }
}

void VolcarSaldos(CacheSaldos& cache, TablaRegistros& tabla, int dec) {
  std::string r;
  const int64_t total = tabla.NumRegistros();
  for (size_t i = 0; i < cache.registros.size() && int64_t(i) < total; ++i) {
    CacheSaldos::Entrada& e = cache.registros[i];
    if (e.estado != 2) continue;
    tabla.Leer(int64_t(i) + 1, &r);
    EscribirSaldos(r, DeCache(e), dec);
    tabla.Escribir(int64_t(i) + 1, r);
    e.estado = 1;
  }
}

int NucleoDeInsumo(NumeroRegistro nr, int nucleos) {
  // Runs of neighbouring records stay on one core: their balances and records share
  // cache lines.
  return int((nr - 1) / 64 % nucleos);
}

uint32_t MoverInsumosEnImagen(std::string_view registro, int tipo, const LineasLeidas& leidas, TablaRegistros* detalle,
                              ContextoImputacion& ctx, NucleoInsumos& nucleo, double* costos) {
  uint32_t bajoCero = 0;
  bool leido = false;
  DocumentoEnCurso doc;
  try {
    for (int x = 0; x < leidas.cuantos; ++x) {
      // Every core walks every line: the lines of other cores' insumos are passed over on
      // their record numbers alone, without reading the lines themselves.
      const NumeroRegistro nr = leidas.insumos[x];
      if (nr <= 0 || NucleoDeInsumo(nr, nucleo.nucleos) != nucleo.numero) continue;
      const RenglonImputable& renglon = leidas.renglones[size_t(x)];
      if (renglon.cantidad <= 0) continue;
      LineaEnCurso l;
      l.nr = nr;
      if (!leido) {
        doc = DocumentoDe(registro, tipo, ModoAplicar);
        leido = true;
      }
      MoverInsumo(doc, renglon, detalle, nullptr, ctx, &nucleo, l);
      costos[x] = l.m.c;
      if (l.bajoCero) bajoCero |= uint32_t(1) << x;
      MoverDetalle(l, detalle, ctx);
    }
  } catch (const ErrorArchivoImputacion& e) {
    throw ErrorArchivoImputacion{e.mensaje.isEmpty() ? QStringLiteral("Error de lectura/escritura") : e.mensaje, e.Valor};
  }
  return bajoCero;
}

void AnotarSalidasBajoCero(std::string_view registro, int tipo, const LineasLeidas& leidas, uint32_t lineas) {
  const std::string_view codigo = RecortarEspacios(LeerCampo(registro, kDoc.Campo(RegDocumento::Consecutivo)));
  for (int x = 0; x < leidas.cuantos; ++x)
    if (lineas & (uint32_t(1) << x)) AnotarBajoCero(tipo, codigo, leidas.renglones[size_t(x)].codigo);
}

void EscribirCostosSalida(std::string& salida, int tipo, const LineasLeidas& leidas, const double* costos) {
  if (!EsSalida(tipo)) return;
  for (int x = 0; x < leidas.cuantos; ++x) {
    const RenglonImputable& renglon = leidas.renglones[size_t(x)];
    if (renglon.cantidad > 0 && leidas.insumos[x] > 0) EscribirUnitario(salida, renglon.renglon, costos[x], renglon.cantidad);
  }
}

bool ImputarCostosEnImagen(std::string_view registro, int tipo, const LineasLeidas& leidas, const double* costos,
                           ContextoImputacion& ctx) {
  try {
    const DocumentoEnCurso doc = DocumentoDe(registro, tipo, ModoAplicar);
    for (int x = 0; x < leidas.cuantos; ++x) {
      const RenglonImputable& renglon = leidas.renglones[size_t(x)];
      if (renglon.cantidad <= 0 || leidas.insumos[x] <= 0) continue;
      ImputarCostoLinea(doc, renglon, leidas.centros ? leidas.centros + x : nullptr, costos[x], ctx);
    }
    return true;
  } catch (const ErrorArchivoImputacion& e) {
    ctx.AnotarError(e);
    return false;
  }
}

bool NumerarCargosEnImagen([[maybe_unused]] std::string_view registro, int tipo, const LineasLeidas& leidas,
                           const double* costos, ContextoImputacion& ctx, CargosLinea* cargos) {
  const bool conDetalle = tipo == DocSalidas || (tipo == DocSolicitudes && ctx.DireccionarSolicitudes != 0);
  const bool conCentro = tipo == DocSalidas && ctx.Indices;
  if (!conDetalle && !conCentro) return true;
  try {
    // The sign of a document applied (DocumentoDe): the record itself is not read here.
    const double s = 1.0;
    const int64_t centros = conCentro ? ctx.Centros.NumRegistros() : 0;
    // The key slots of all the lines are sent for at once: they lie far apart.
    if (conDetalle && ctx.ClavesCargadas)
      for (int x = 0; x < leidas.cuantos; ++x) {
        const RenglonImputable& renglon = leidas.renglones[size_t(x)];
        if (renglon.cantidad > 0 && leidas.insumos[x] > 0)
          ctx.Claves->tabla.Anticipar(
              {Codigo9(renglon.codigo), Codigo9(tipo == DocSalidas ? renglon.centro : renglon.cuarto)});
      }
    for (int x = 0; x < leidas.cuantos; ++x) {
      const RenglonImputable& renglon = leidas.renglones[size_t(x)];
      if (renglon.cantidad <= 0 || leidas.insumos[x] <= 0) continue;
      CargoLinea cargo;
      cargo.tipo = tipo;
      cargo.s = s;
      cargo.q = renglon.cantidad;
      cargo.c = costos[x];
      // Exits name the centre by its code; directed requisitions by the whole field.
      if (conDetalle)
        cargo.detalle = RegistroDetalle(renglon.codigo, tipo == DocSalidas ? renglon.centro : renglon.cuarto, ctx);
      if (conCentro) {
        const NumeroRegistro nc = leidas.centros ? leidas.centros[x] : ctx.Buscar(ctx.Indices->DeCentros(), renglon.centro, -1);
        if (nc > 0 && nc <= centros) cargo.centro = nc;
      }
      cargos->push_back(cargo);
    }
    return true;
  } catch (const ErrorArchivoImputacion& e) {
    ctx.AnotarError(e);
    return false;
  }
}

void PrepararCargos(ContextoImputacion& ctx) {
  if (ImportesEnMemoria* e = DetalleEnMemoria(ctx)) e->Dimensionar(ctx.Imputaciones.NumRegistros());
  if (ImportesEnMemoria* e = ctx.Memoria ? ctx.Memoria->Ejecutados.Activos() : nullptr)
    e->Dimensionar(ctx.Centros.NumRegistros());
}

void SumarCargos(const CargosLinea& cargos, size_t parte, size_t partes, ContextoImputacion& ctx) {
  ImportesEnMemoria* const detalle = DetalleEnMemoria(ctx);
  ImportesEnMemoria* const ejecutados = ctx.Memoria ? ctx.Memoria->Ejecutados.Activos() : nullptr;
  const int dec = ctx.DecimalesDinero;
  const int ancho = kCentro.LargoCampo(RegCentro::ValorEjecutado);
  // Runs of neighbouring records fall to one part: their amounts share cache lines.
  auto mio = [&](int64_t n) { return size_t((n - 1) / 16) % partes == parte; };
  for (const CargoLinea& g : cargos) {
    if (g.detalle > 0 && detalle && mio(g.detalle)) SumarDetalle(*detalle, g.detalle, g.tipo, g.s, g.q, g.c, dec);
    if (g.centro > 0 && ejecutados && mio(g.centro)) {
      double& v = ejecutados->Valor(g.centro, 0);
      v = ValorGuardado(v + RedondearImputacion(g.s * g.c, dec), dec, ancho);
    }
  }
}

void ImputarCabeceraEnImagen(std::string_view registro, int tipo, const LineasLeidas& leidas,
                             ContextoImputacion& ctx) {
  try {
    ImputarCabecera(registro, leidas.renglones, leidas.cuantos, tipo, DocumentoDe(registro, tipo, ModoAplicar).s, ctx);
  } catch (const ErrorArchivoImputacion& e) {
    throw ErrorArchivoImputacion{e.mensaje.isEmpty() ? QStringLiteral("Error de lectura/escritura") : e.mensaje, e.Valor};
  }
}

bool ImputarDocumento(std::string& registro, int modo, int tipo, ContextoImputacion& ctx) {
  try {
    if (registro.size() != size_t(RegDocumento::Largo)) registro.resize(size_t(RegDocumento::Largo), ' ');
    // The lines are read from a copy, as the exits' costs are written into the record.
    const std::string leido = (tipo == DocSalidas || tipo == DocTraslados) ? registro : std::string();
    return ImputarInterno(leido.empty() ? std::string_view(registro) : std::string_view(leido), &registro, modo, tipo, ctx);
  } catch (const ErrorArchivoImputacion& e) {
    ctx.AnotarError(e);
    return false;
  }
}

bool ImputarDocumentoEnImagen(std::string_view registro, int tipo, ContextoImputacion& ctx, const LineasLeidas* leidas) {
  if (tipo == DocSalidas || tipo == DocTraslados || registro.size() != size_t(RegDocumento::Largo)) return false;
  try {
    return ImputarInterno(registro, nullptr, ModoAplicar, tipo, ctx, leidas);
  } catch (const ErrorArchivoImputacion& e) {
    ctx.AnotarError(e);
    return false;
  }
}

bool ImputarSalidaEnImagen(std::string_view registro, std::string* salida, int tipo, ContextoImputacion& ctx,
                           const LineasLeidas* leidas) {
  if ((tipo != DocSalidas && tipo != DocTraslados) || registro.size() != size_t(RegDocumento::Largo) ||
      salida->size() != registro.size())
    return false;
  try {
    return ImputarInterno(registro, salida, ModoAplicar, tipo, ctx, leidas);
  } catch (const ErrorArchivoImputacion& e) {
    ctx.AnotarError(e);
    return false;
  }
}

bool ImputarDocumento(std::string& registro, int modo, int tipo, const IndicesImputacion& indices, QString* error) {
  return ImputarConContexto(&indices, error,
                            [&](ContextoImputacion& ctx) { return ImputarDocumento(registro, modo, tipo, ctx); });
}

bool ImputarDocumento(std::string& registro, int modo, int tipo, QString* error) {
  return ImputarConContexto(nullptr, error,
                            [&](ContextoImputacion& ctx) { return ImputarDocumento(registro, modo, tipo, ctx); });
}

}  // namespace velmara
