#include "documents/costeo.h"

#include <algorithm>

#include "kernel/numeros.h"
#include "kernel/textos.h"
#include "kernel/estado_proceso.h"

namespace velmara {

EstadoCosteo& Costeo() {
  static EstadoCosteo e;
  return e;
}

void ReiniciarCosteo() { Costeo() = EstadoCosteo{}; }

namespace {

constexpr CampoRegistro kCursorDocumento{328, 9};
constexpr int kCursorFuente = 337;
constexpr CampoRegistro kCursorTomado{338, 12};

bool ParticipaEnCosteo(std::string_view doc) {
  return LeerByte(doc, InicioCamposDocumento(RegDocumento::Anulado)) != 'X' &&
         LeerNumeroCampo(doc, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Subtotal)) > 0;
}

struct Recorrido {
  double q = 0;   // line quantity
  double r = 0;   // remaining
  double t = 0;   // taken
  double c = 0;   // cost
  double k = 0;   // taken from the cursor document
};

// Walks one source from record `inicio` while something remains. skipInicial applies
// to the first document read only. Returns true when the line is fully costed.
bool RecorrerFuente(std::string& insumo, std::string_view codigo, TablaRegistros& tabla, char fuente,
                    int64_t inicio, double skipInicial, const std::vector<CandidatoCosteo>* candidatos, Recorrido& w) {
  const int64_t total = tabla.NumRegistros();
  std::string doc;
  bool primero = true;
  // renglones: the lines that may hold the code (bit i - 1 for line i).
  auto tratar = [&](int64_t n, double skip, uint32_t renglones) -> bool {
    const char* datos = tabla.Datos(n);
    std::string_view d;
    if (datos) {
      d = std::string_view(datos, size_t(tabla.Largo()));
    } else {
      tabla.Leer(n, &doc);
      d = doc;
    }
    if (ParticipaEnCosteo(d)) {
      for (int i = 1; i <= RegDocumento::Renglones; ++i) {
        if (!((renglones >> (i - 1)) & 1)) continue;
        const int b = InicioRenglonesDocumento + LargoRenglonDocumento * (i - 1);
        if (RecortarEspacios(LeerCampo(d, {b, 9})) != codigo) continue;
        const double a = LeerNumeroCampo(d, {b + 10, 10});
        double u = 0;
        if (a > 0) {
          const double v = LeerNumeroCampo(d, {b + 20, 12});
          u = AplicarDescuentoImpuesto(a * v, RecortarEspacios(LeerCampo(d, {b + 32, 12})), RecortarEspacios(LeerCampo(d, {b + 44, 12}))) / a;
        }
        double h;
        if (skip >= a) {
          skip -= a;
          continue;
        }
        h = a - skip;
        skip = 0;
        if (h > 0) {
          const double t = std::min(h, w.r);
          w.t = RedondearImputacion(w.t + t, 4);
          w.c += t * u;
          w.r = RedondearImputacion(w.q - w.t, 4);
          w.k += t;
          FijarCampo(insumo, kCursorDocumento, RecortarEspacios(LeerCampo(d, {1, 9})));
          FijarByte(insumo, kCursorFuente, fuente);
          EscribirNumeroCampo(insumo, kCursorTomado, w.k, 4);
          if (w.r <= 0) return true;
        }
      }
    }
    w.k = 0;  // the count belongs to the cursor document only
    return false;
  };
  if (candidatos) {
    // Only the documents that hold the insumo can offer anything; the others would
    // only have reset the count.
    auto it = std::lower_bound(candidatos->begin(), candidatos->end(), int32_t(inicio),
                               [](const CandidatoCosteo& c, int32_t n) { return c.registro < n; });
    if (it == candidatos->end() || it->registro != inicio) w.k = 0;
    for (; it != candidatos->end() && w.r > 0; ++it) {
      const double skip = (it->registro == inicio) ? skipInicial : 0;
      if (tratar(it->registro, skip, it->renglones)) return true;
    }
    return w.r <= 0;
  }
  for (int64_t n = std::max<int64_t>(inicio, 1); n <= total && w.r > 0; ++n) {
    const double skip = primero ? skipInicial : 0;
    primero = false;
    if (tratar(n, skip, ~uint32_t(0))) return true;
  }
  return w.r <= 0;
}

}  // namespace

double CostearLineaSalida(std::string& insumo, double q, ContextoImputacion& ctx) {
  Recorrido w;
  w.q = q;
  w.r = q;
  const std::string_view codigoCursor = RecortarEspacios(LeerCampo(insumo, kCursorDocumento));
  const std::string cursor(codigoCursor);
  const char fuente = LeerByte(insumo, kCursorFuente);
  w.k = LeerNumeroCampo(insumo, kCursorTomado);
  const std::string codigo(RecortarEspacios(LeerCampo(insumo, {1, 9})));

  if (cursor.empty()) {
    const double saldoInicial = LeerNumeroCampo(insumo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::SaldoInicial));
    const double valorInicial = LeerNumeroCampo(insumo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::ValorInicial));
    const double disponible = saldoInicial - w.k;
    if (disponible > 0) {
      const double t = std::min(disponible, w.r);
      const double unitario = saldoInicial != 0 ? RedondearImputacion(valorInicial / saldoInicial, 2) : 0;
      w.c += t * unitario;
      w.k += t;
      EscribirNumeroCampo(insumo, kCursorTomado, w.k, 4);
      w.t = t;
      w.r = RedondearImputacion(w.r - t, 4);
      if (w.r <= 0) return w.c;
    }
    w.k = 0;
  }

  const IndicesImputacion* ind = ctx.Indices;
  const bool enIngresos = fuente == 'I';
  int64_t inicio = 1;
  if (!cursor.empty() && ind) {
    const NumeroRegistro n = ctx.Buscar(enIngresos ? ind->DeIngresos() : ind->DeEntradas(), cursor, -1);
    if (n > 0) inicio = n;
  }
  const double skip = w.k;
  auto candidatos = [&](bool ingresos) -> const std::vector<CandidatoCosteo>* {
    static const std::vector<CandidatoCosteo> vacio;
    if (!ctx.Candidatos) return nullptr;
    const auto& mapa = ingresos ? ctx.Candidatos->Ingresos : ctx.Candidatos->Entradas;
    auto it = mapa.find(Codigo9(codigo));
    return it == mapa.end() ? &vacio : &it->second;
  };
  if (!enIngresos) {
    if (RecorrerFuente(insumo, codigo, ctx.Entradas, 'E', inicio, skip, candidatos(false), w)) return w.c;
    w.k = 0;
    RecorrerFuente(insumo, codigo, ctx.Ingresos, 'I', 1, 0, candidatos(true), w);
  } else {
    RecorrerFuente(insumo, codigo, ctx.Ingresos, 'I', inicio, skip, candidatos(true), w);
  }
  return w.c;
}

void ImputarDetalle(std::string_view insumo, std::string_view centro, int tipo, double s, double q, double c,
                    ContextoImputacion& ctx) {
  TablaRegistros& tabla = ctx.Imputaciones;
  const ContextoImputacion::ClaveImputacion clave{Codigo9(insumo), Codigo9(centro)};
  if (!ctx.ClavesCargadas) {
    ctx.ClavesImputacion.Vaciar();
    const int64_t total = tabla.NumRegistros();
    std::string reg;
    for (int64_t n = 1; n <= total; ++n) {
      tabla.Leer(n, &reg);
      // The first record of a key holds it.
      ctx.ClavesImputacion.Poner(ContextoImputacion::ClaveImputacion{Codigo9(std::string_view(reg).substr(0, 9)),
                                                                     Codigo9(std::string_view(reg).substr(9, 9))},
                                 n);
    }
    ctx.ClavesCargadas = true;
  }
  // A record already in memory is edited where it lies; otherwise it is read (or made)
  // and written.
  std::string copia;
  char* enMemoria = nullptr;
  int64_t n;
  if (const int64_t* hallado = ctx.ClavesImputacion.Buscar(clave)) {
    n = *hallado;
    enMemoria = tabla.DatosEscribibles(n);
    if (!enMemoria) tabla.Leer(n, &copia);
  } else {
    copia = RegistroEnBlanco(LargoRegistroImputacion);
    FijarCampo(copia, {1, 9}, insumo);
    FijarCampo(copia, {10, 9}, centro);
    n = tabla.NumRegistros() + 1;
    ctx.ClavesImputacion.Poner(clave, n);
  }
  char* p = enMemoria ? enMemoria : copia.data();
  const size_t largo = enMemoria ? size_t(tabla.Largo()) : copia.size();
  const std::string_view reg(p, largo);
  const int dec = ctx.DecimalesDinero;
  if (tipo == 1) {
    EscribirNumeroEn(p, largo, ImpCantidadSolicitada, LeerNumeroCampo(reg, ImpCantidadSolicitada) + s * q, 3);
    EscribirNumeroEn(p, largo, ImpValorSolicitado, LeerNumeroCampo(reg, ImpValorSolicitado), dec);
  } else {
    EscribirNumeroEn(p, largo, ImpCantidadSalidas, LeerNumeroCampo(reg, ImpCantidadSalidas) + s * q, 3);
    EscribirNumeroEn(p, largo, ImpValorSalidas, LeerNumeroCampo(reg, ImpValorSalidas) + RedondearImputacion(s * c, dec),
                     dec);
  }
  if (largo >= size_t(LargoRegistroImputacion)) p[LargoRegistroImputacion - 1] = '\n';
  if (!enMemoria) tabla.Escribir(n, copia);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "costeo", &ReiniciarCosteo);
}  // namespace

}  // namespace velmara
