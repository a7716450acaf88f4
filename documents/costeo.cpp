/*
 * Works out the cost of units leaving stock and adds it to totals per insumo and centre.
 * CostearLineaSalidaEn uses up the opening balance first, then RecorrerFuente walks the documents
 * while TomarDeRenglon takes units line by line; a Recorrido carries the running figures and
 * GrabarCursor stores the stopping point at the end. ImputarDetalle is a separate step that
 * receives the finished cost and adds it either to amounts held in memory or to the record itself.
 * Both routes find records through the key table in the context, which CargarClavesDetalle fills
 * once.
 */
#include "documents/costeo.h"

#include <algorithm>

#include "documents/memoria_imputacion.h"
#include "kernel/numeros.h"
#include "kernel/textos.h"
#include "kernel/estado_proceso.h"

namespace velmara {

// The function-local static is built on the first call, so static initialisers elsewhere can use
// it whatever their order.
EstadoCosteo& Costeo() {
  static EstadoCosteo e;
  return e;
}

void ReiniciarCosteo() { Costeo() = EstadoCosteo{}; }

namespace {

constexpr const DisenoRegistro& kIns = Diseno(TipoRegistro::Insumo);
constexpr const DisenoRegistro& kDoc = Diseno(TipoRegistro::Documento);
constexpr const DisenoRegistro& kImp = Diseno(TipoRegistro::Imputacion);
// The costing cursor kept in the insumo record.
constexpr CampoRegistro kCursorDocumento = kIns.Campo(RegInsumo::EntradaCosteo);
constexpr int kCursorFuente = RegInsumo::PosArchivoEntradaCosteo;
constexpr CampoRegistro kCursorTomado = kIns.Campo(RegInsumo::ConsumidoEntrada);

// A document marked 'X', or one whose subtotal is not above zero, offers no units at all, whatever
// quantities its lines hold.
bool ParticipaEnCosteo(std::string_view doc) {
  return LeerByte(doc, kDoc.Inicio(RegDocumento::Anulado)) != 'X' &&
         LeerNumeroCampo(doc, kDoc.Campo(RegDocumento::Subtotal)) > 0;
}

// Unit cost of a source line: its value after discount and tax, over its quantity.
double UnitarioFuente(double a, double v, std::string_view descuento, std::string_view impuesto) {
  return a > 0 ? ImporteConDescuentoImpuesto(a * v, descuento, impuesto) / a : 0;
}

struct Recorrido {
  double q = 0;   // line quantity
  double r = 0;   // remaining
  double t = 0;   // taken
  double c = 0;   // cost
  double k = 0;   // taken from the cursor document
  // Kept apart from k because the walk resets k on leaving each document, while the cursor needs
  // the count of the document last drawn from.
  double tomado = 0;  // k when the walk last took something
  // The cursor as the walk leaves it, written into the insumo once, at the end.
  int64_t cursorRegistro = 0;
  TablaRegistros* cursorTabla = nullptr;
  // Points into the candidate lists of the context, so it is good only while those lists stand
  // unchanged; GrabarCursor uses it before the costing call returns.
  const Codigo9* cursorCodigo = nullptr;  // the document's code when the walk knows it
  char cursorFuente = 0;
  bool tomadoCambiado = false;
};

// Takes what line (a, u) of document n offers after skipping `skip` units of it.
// True when the line is fully costed.
bool TomarDeRenglon(double a, double u, double& skip, int64_t n, TablaRegistros& tabla, char fuente, Recorrido& w,
                    const Codigo9* codigo = nullptr) {
  // Units already taken may span several lines of one document: with skip 7 and lines of 4 and 6,
  // the first is passed over leaving skip 3, and the second offers 3. A line of quantity 0 also
  // leaves here.
  if (skip >= a) {
    skip -= a;
    return false;
  }
  const double h = a - skip;
  skip = 0;
  if (h > 0) {
    const double t = std::min(h, w.r);
    // Rounding to 4 decimals after each step keeps binary fractions from leaving a tiny remainder
    // that would send the walk on to another document. Example: q 10 with 4 taken, and a line
    // offering 5, gives t 9 and r 1, so the walk goes on.
    w.t = RedondearImputacion(w.t + t, 4);
    w.c += t * u;
    w.r = RedondearImputacion(w.q - w.t, 4);
    w.k += t;
    w.cursorRegistro = n;
    w.cursorTabla = &tabla;
    w.cursorCodigo = codigo;
    w.cursorFuente = fuente;
    w.tomado = w.k;
    w.tomadoCambiado = true;
    if (w.r <= 0) return true;
  }
  return false;
}

// Walks one source from record `inicio` while something remains. skipInicial applies
// to the first document read only. Returns true when the line is fully costed.
bool RecorrerFuente(std::string_view codigo, TablaRegistros& tabla, char fuente, int64_t inicio, double skipInicial,
                    const std::vector<CandidatoCosteo>* candidatos, Recorrido& w) {
  if (candidatos) {
    // Only the documents that hold the insumo can offer anything; the others would
    // only have reset the count. Their lines come parsed.
    auto it = std::lower_bound(candidatos->begin(), candidatos->end(), int32_t(inicio),
                               [](const CandidatoCosteo& c, int32_t n) { return c.registro < n; });
    // When the cursor document has no candidate lines, its count must not be added to what the
    // next document gives.
    if (it == candidatos->end() || it->registro != inicio) w.k = 0;
    while (it != candidatos->end() && w.r > 0) {
      const int32_t n = it->registro;
      double skip = (n == inicio) ? skipInicial : 0;
      for (; it != candidatos->end() && it->registro == n; ++it)
        if (TomarDeRenglon(it->cantidad, it->unitario, skip, n, tabla, fuente, w, &it->documento)) return true;
      w.k = 0;  // the count belongs to the cursor document only
    }
    return w.r <= 0;
  }
  // Without candidate lists each record is read in file order. The first one gets skipInicial even
  // if it turns out not to take part, so the skip cannot spill over into a later document.
  const int64_t total = tabla.NumRegistros();
  std::string doc;
  bool primero = true;
  for (int64_t n = std::max<int64_t>(inicio, 1); n <= total && w.r > 0; ++n) {
    double skip = primero ? skipInicial : 0;
    primero = false;
    // Datos gives the record where it lies in memory; on null it is read into doc, and the view d
    // then holds only until the next read.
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
        if (RecortarEspacios(LeerCampo(d, kDoc.CampoRenglon(i, RegDocumento::RenglonInsumo))) != codigo) continue;
        const double a = LeerNumeroCampo(d, kDoc.CampoRenglon(i, RegDocumento::RenglonCantidad));
        const double u = a > 0 ? UnitarioFuente(a, LeerNumeroCampo(d, kDoc.CampoRenglon(i, RegDocumento::RenglonValorUnitario)),
                                                RecortarEspacios(LeerCampo(d, kDoc.CampoRenglon(i, RegDocumento::RenglonDescuento))),
                                                RecortarEspacios(LeerCampo(d, kDoc.CampoRenglon(i, RegDocumento::RenglonImpuesto))))
                               : 0;
        if (TomarDeRenglon(a, u, skip, n, tabla, fuente, w)) return true;
      }
    }
    w.k = 0;  // the count belongs to the cursor document only
  }
  return w.r <= 0;
}

// Writes the cursor the walk left into the insumo record.
void GrabarCursor(RegistroEditable insumo, const Recorrido& w) {
  // Nothing was taken from any document, so the stored cursor stays as it was, including a count
  // just written for the opening balance.
  if (!w.cursorTabla) return;
  // With the code known from the candidate, the document need not be read again; the path below
  // reads it back to get its code.
  if (w.cursorCodigo) {
    insumo.Fijar(kCursorDocumento, std::string_view(w.cursorCodigo->b.data(), w.cursorCodigo->b.size()));
    insumo.Byte(kCursorFuente, w.cursorFuente);
    insumo.Numero(kCursorTomado, w.tomado, 4);
    return;
  }
  std::string doc;
  const char* datos = w.cursorTabla->Datos(w.cursorRegistro);
  std::string_view d;
  if (datos) {
    d = std::string_view(datos, size_t(w.cursorTabla->Largo()));
  } else {
    w.cursorTabla->Leer(w.cursorRegistro, &doc);
    d = doc;
  }
  insumo.Fijar(kCursorDocumento, RecortarEspacios(LeerCampo(d, kDoc.Campo(RegDocumento::Consecutivo))));
  insumo.Byte(kCursorFuente, w.cursorFuente);
  insumo.Numero(kCursorTomado, w.tomado, 4);
}

}  // namespace

// The view spans the caller's string, so the cursor moves inside it; writing the record to its
// table is left to the caller.
double CostearLineaSalida(std::string& insumo, double q, ContextoImputacion& ctx) {
  return CostearLineaSalidaEn({insumo.data(), insumo.size()}, q, ctx);
}

// Returns the cost unrounded; rounding to money decimals happens when it is added to the detail.
// Units still remaining after the last source add nothing to the cost.
double CostearLineaSalidaEn(RegistroEditable editable, double q, ContextoImputacion& ctx, MemoriaCodigos* codigos) {
  const std::string_view insumo = editable.Vista();
  Recorrido w;
  w.q = q;
  w.r = q;
  const std::string_view codigoCursor = RecortarEspacios(LeerCampo(insumo, kCursorDocumento));
  const std::string cursor(codigoCursor);
  const char fuente = LeerByte(insumo, kCursorFuente);
  w.k = LeerNumeroCampo(insumo, kCursorTomado);
  const std::string codigo(RecortarEspacios(LeerCampo(insumo, kIns.Campo(RegInsumo::Codigo))));

  // An empty document code means the cursor is still on the opening balance, and the taken count
  // then refers to that balance. With a balance of 10, 4 taken and q 8, 6 units come from here,
  // the count becomes 10 and 2 units go on to the documents.
  if (cursor.empty()) {
    const double saldoInicial = LeerNumeroCampo(insumo, kIns.Campo(RegInsumo::SaldoInicial));
    const double valorInicial = LeerNumeroCampo(insumo, kIns.Campo(RegInsumo::ValorInicial));
    const double disponible = saldoInicial - w.k;
    if (disponible > 0) {
      const double t = std::min(disponible, w.r);
      const double unitario = saldoInicial != 0 ? RedondearImputacion(valorInicial / saldoInicial, 2) : 0;
      w.c += t * unitario;
      w.k += t;
      editable.Numero(kCursorTomado, w.k, 4);
      w.t = t;
      w.r = RedondearImputacion(w.r - t, 4);
      if (w.r <= 0) return w.c;
    }
    // The count so far belonged to the opening balance; left in place, it would be used below as
    // units to skip in the first document.
    w.k = 0;
  }

  const IndicesImputacion* ind = ctx.Indices;
  // Any source byte other than 'I', a blank one included, starts the walk in the entries.
  const bool enIngresos = fuente == 'I';
  int64_t inicio = 1;
  if (!cursor.empty() && ind) {
    const IndiceCodigos& indice = enIngresos ? ind->DeIngresos() : ind->DeEntradas();
    const CodigosDeIndice* plano =
        ctx.Memoria ? (enIngresos ? ctx.Memoria->CodigosIngresos : ctx.Memoria->CodigosEntradas) : nullptr;
    // The lookup takes the first means at hand: the flat codes of the memory, then the caller's
    // code memory, then the context. A result not above zero leaves the walk starting at record 1.
    const NumeroRegistro n = plano     ? plano->Buscar(cursor)
                             : codigos ? codigos->Buscar(indice, cursor, -1)
                                       : ctx.Buscar(indice, cursor, -1);
    if (n > 0) inicio = n;
  }
  const double skip = w.k;
  const CandidatosCosteo* todos = CandidatosDe(ctx);
  const Codigo9 clave(codigo);
  // Null means there are no candidate lists and the tables must be read; an empty list means the
  // lists exist but hold nothing for this insumo. Mixing them up would cause a needless walk of
  // the whole file.
  auto candidatos = [&](bool ingresos) -> const std::vector<CandidatoCosteo>* {
    static const std::vector<CandidatoCosteo> vacio;
    if (!todos) return nullptr;
    const std::vector<CandidatoCosteo>* v = (ingresos ? todos->Ingresos : todos->Entradas).De(clave);
    return v ? v : &vacio;
  };
  // Incomes are reached only once the entries run out, from their first record and with nothing
  // skipped. A cursor already in the incomes does not go back to the entries.
  if (!enIngresos) {
    if (!RecorrerFuente(codigo, ctx.Entradas, 'E', inicio, skip, candidatos(false), w)) {
      w.k = 0;
      RecorrerFuente(codigo, ctx.Ingresos, 'I', 1, 0, candidatos(true), w);
    }
  } else {
    RecorrerFuente(codigo, ctx.Ingresos, 'I', inicio, skip, candidatos(true), w);
  }
  GrabarCursor(editable, w);
  return w.c;
}

namespace {
// The keys of the records the detail holds, read from it on the run's first posting.
void CargarClavesDetalle(ContextoImputacion& ctx) {
  // The flag limits the full read to once; after that, whoever adds a record must also put its key
  // in the table, or a second record would be made for the same pair.
  if (ctx.ClavesCargadas) return;
  constexpr CampoRegistro cInsumo = kImp.Campo(RegImputacion::Insumo);
  constexpr CampoRegistro cCentro = kImp.Campo(RegImputacion::Centro);
  TablaRegistros& tabla = ctx.Imputaciones;
  auto& claves = ctx.Claves->tabla;
  claves.Vaciar();
  const int64_t total = tabla.NumRegistros();
  std::string reg;
  for (int64_t n = 1; n <= total; ++n) {
    tabla.Leer(n, &reg);
    // The first record of a key holds it.
    claves.Poner(ClaveImputacion{Codigo9(LeerCampo(reg, cInsumo)), Codigo9(LeerCampo(reg, cCentro))}, n);
  }
  ctx.ClavesCargadas = true;
}
}  // namespace

ImportesEnMemoria* DetalleEnMemoria(ContextoImputacion& ctx) {
  // Both conditions are needed: active amounts in memory and a detail table that is itself in
  // memory. Otherwise callers get null and must work on the records.
  ImportesEnMemoria* e = ctx.Memoria ? ctx.Memoria->Imputados.Activos() : nullptr;
  return e && ctx.Imputaciones.EnMemoria() ? e : nullptr;
}

// Finds the record number of the pair, appending a blank record when there is none. Call it only
// while DetalleEnMemoria gives a non-null result, since the new record is announced through that
// pointer.
int64_t RegistroDetalle(std::string_view insumo, std::string_view centro, ContextoImputacion& ctx) {
  constexpr CampoRegistro cInsumo = kImp.Campo(RegImputacion::Insumo);
  constexpr CampoRegistro cCentro = kImp.Campo(RegImputacion::Centro);
  CargarClavesDetalle(ctx);
  auto& claves = ctx.Claves->tabla;
  const ClaveImputacion clave{Codigo9(insumo), Codigo9(centro)};
  // Record numbers start at 1, so 0 can stand for a key not found.
  if (const int64_t hallado = claves.Buscar(clave)) return hallado;
  TablaRegistros& tabla = ctx.Imputaciones;
  std::string nuevo = RegistroEnBlanco(RegImputacion::Largo);
  FijarCampo(nuevo, cInsumo, insumo);
  FijarCampo(nuevo, cCentro, centro);
  nuevo[RegImputacion::PosFinLinea - 1] = '\n';
  const int64_t n = tabla.NumRegistros() + 1;
  tabla.Escribir(n, nuevo);
  claves.Poner(clave, n);
  DetalleEnMemoria(ctx)->Agregado(n);
  return n;
}

// Slots 0 and 1 hold the requested quantity and value, 2 and 3 the issued ones. With kind 5, s -1,
// q 2 and c 31.5, slot 2 drops by 2 and slot 3 by 31.5, given at least one money decimal.
void SumarDetalle(ImportesEnMemoria& e, int64_t n, int tipo, double s, double q, double c, int dec) {
  auto sumar = [&](int k, int campo, double v, int decimales) {
    const CampoRegistro f = kImp.Campo(campo);
    double& x = e.Valor(n, k);
    // Each sum goes through the decimals and width of its record field, not just the final total.
    x = ValorEscrito(x + v, decimales, f.largo);
  };
  if (tipo == 1) {
    sumar(0, RegImputacion::CantidadSolicitada, RedondearImputacion(s * q, 3), 3);
    sumar(1, RegImputacion::ValorSolicitado, 0, dec);
  } else {
    sumar(2, RegImputacion::CantidadSalidas, RedondearImputacion(s * q, 3), 3);
    sumar(3, RegImputacion::ValorSalidas, RedondearImputacion(s * c, dec), dec);
  }
}

void ImputarDetalle(std::string_view insumo, std::string_view centro, int tipo, double s, double q, double c,
                    ContextoImputacion& ctx) {
  constexpr CampoRegistro cInsumo = kImp.Campo(RegImputacion::Insumo);
  constexpr CampoRegistro cCentro = kImp.Campo(RegImputacion::Centro);
  TablaRegistros& tabla = ctx.Imputaciones;
  const int dec = ctx.DecimalesDinero;
  if (ImportesEnMemoria* e = DetalleEnMemoria(ctx)) {
    // The rebuild keeps the amounts as numbers and writes them once, at the end.
    SumarDetalle(*e, RegistroDetalle(insumo, centro, ctx), tipo, s, q, c, dec);
    return;
  }
  CargarClavesDetalle(ctx);
  auto& claves = ctx.Claves->tabla;
  const ClaveImputacion clave{Codigo9(insumo), Codigo9(centro)};
  // A record already in memory is edited where it lies; otherwise it is read (or made)
  // and written.
  std::string copia;
  // Stays null when the record must be written back from copia; this one pointer decides both the
  // buffer edited and whether Escribir is called.
  char* enMemoria = nullptr;
  int64_t n;
  if (const int64_t hallado = claves.Buscar(clave)) {
    n = hallado;
    enMemoria = tabla.DatosEscribibles(n);
    if (!enMemoria) tabla.Leer(n, &copia);
  } else {
    copia = RegistroEnBlanco(RegImputacion::Largo);
    FijarCampo(copia, cInsumo, insumo);
    FijarCampo(copia, cCentro, centro);
    n = tabla.NumRegistros() + 1;
    claves.Poner(clave, n);
  }
  char* p = enMemoria ? enMemoria : copia.data();
  const size_t largo = enMemoria ? size_t(tabla.Largo()) : copia.size();
  // The view and p share one buffer, so each sum starts from what the record holds at that moment.
  const std::string_view reg(p, largo);
  auto sumar = [&](int campo, double v, int decimales) {
    const CampoRegistro f = kImp.Campo(campo);
    EscribirNumeroEn(p, largo, f, LeerNumeroCampo(reg, f) + v, decimales);
  };
  if (tipo == 1) {
    sumar(RegImputacion::CantidadSolicitada, RedondearImputacion(s * q, 3), 3);
    // Adding 0 leaves the amount alone but still writes the field in its number format.
    sumar(RegImputacion::ValorSolicitado, 0, dec);
  } else {
    sumar(RegImputacion::CantidadSalidas, RedondearImputacion(s * q, 3), 3);
    sumar(RegImputacion::ValorSalidas, RedondearImputacion(s * c, dec), dec);
  }
  if (largo >= size_t(RegImputacion::Largo)) p[RegImputacion::PosFinLinea - 1] = '\n';
  if (!enMemoria) tabla.Escribir(n, copia);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "costeo", &ReiniciarCosteo);
}  // namespace

}  // namespace velmara
