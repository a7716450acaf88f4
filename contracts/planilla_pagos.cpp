/*
 * Builds the payment sheet in memory from the open store's payments, centres and contracts and
 * writes it as two work files. A single object runs the steps in a fixed order: the
 * earlier-payment groups come first because their number sizes the amounts of each centre row,
 * then the rows, the contracted amounts, the payments and the writing. The rows and concepts
 * gathered on the way are its shared state, and the first step that fails ends the run with its
 * message in the result. The functions after it mark one record of the contracts or centres file
 * and keep the list of payment dates up to date.
 */
#include "contracts/planilla_pagos.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "documents/contexto_imputacion.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/estado_proceso.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

// One state for the whole process, built on first use and handed out by reference, so that the
// length Escribir stores is what later callers read.
EstadoPlanilla& ValoresPlanilla() {
  static EstadoPlanilla e;
  return e;
}
void ReiniciarPlanilla() {
  // A fresh value brings back 269, which is 245 + 24 x 1: the record length with one pair of
  // earlier columns.
  ValoresPlanilla() = EstadoPlanilla();
}

std::string TextoCantidadPlanilla(double v) {
  // The tests below drop a zero only when the point follows it at once: "0.5" gives ".5" and
  // "-0.25" gives "-.25", while "10.5" and a lone "0" stay whole.
  std::string t = TextoDeNumero(v);
  // Between -1 and 1 the zero before the point is left out.
  if (t.size() > 1 && t[0] == '0' && t[1] == '.') t.erase(0, 1);
  else if (t.size() > 2 && t[0] == '-' && t[1] == '0' && t[2] == '.') t.erase(1, 1);
  return t;
}

std::string TextoDineroPlanilla(double v, int decimales) {
  // Rounding comes before the test for zero, so an amount such as 0.004 at two decimals gives the
  // dashes and not "0.00".
  const double r = RedondearImputacion(v, decimales);
  if (r == 0) return "---";
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", std::clamp(decimales, 0, 9), r);
  return b;
}

std::string TextoPorcentajePlanilla(double v) {
  char b[64];
  const double r = RedondearImputacion(v, 2);
  // Minus zero also compares equal to 0 and is replaced by plain 0.0; without this a tiny negative
  // percentage could print as "-0.00".
  std::snprintf(b, sizeof b, "%.2f", r == 0 ? 0.0 : r);
  return b;
}

namespace {

constexpr int kLargoPago = RegPago::Largo;

// One row of the sheet, for one centre record. The per-group vectors hold n_ + 1 entries: 0 to n_
// - 1 are the earlier groups and n_ is the acta.
struct FilaCentro {
  std::string codigo, descripcion, unidad;
  bool contratada = false;  // a chosen contract's line names it
  double cantidadContratada = 0, valorContratado = 0;
  // Kept as text: with one contract it is the contract's own text, with all contracts the average
  // that Contratado works out.
  std::string unitario;
  std::vector<double> cantidad, valor;  // per group 1..n+1 (index 0..n)
  // Tells a group that received lines from one that did not, whatever the amounts: lines that add
  // up to zero print "0" and "---", an untouched group stays blank.
  std::vector<char> recibio;
};

// One concept by name, in order of first appearance: those with a contracted amount come first, as
// Contratado runs before Pagos. One found only in payments keeps 0 contracted.
struct FilaConcepto {
  std::string nombre;
  double contratado = 0;
  std::vector<double> grupo;  // per group
};

// An object serves a single run: the steps append to its vectors and add to its totals, and
// nothing empties them.
class Generador {
 public:
  Generador(int tipo, bool todos, std::string_view contrato, std::string_view fecha, bool desglosar)
      : tipo_(tipo),
        contrato_(todos ? std::string() : std::string(RecortarEspacios(contrato))),
        fecha_(RecortarEspacios(fecha)),
        todos_(todos),
        desglosar_(desglosar && !todos_),
        dec_(Config().DecimalesDinero),
        amort_(CabeceraAlmacen().AmortizacionCostoTotal),
        rete_(CabeceraAlmacen().RetegarantiaCostoTotal) {}

  ResultadoPlanilla Ejecutar();

 private:
  // Returns false so that a step can record its message and leave in one statement, which also
  // breaks the chain in Ejecutar.
  bool Fallo(const QString& texto) {
    res_.Correcto = false;
    res_.Mensaje = texto;
    return false;
  }
  bool ListaAnteriores();
  bool LeerCentros();
  bool Contratado();
  bool Pagos();
  FilaConcepto& Concepto(std::string_view nombre);
  void SumarLineas(std::string_view reg, int g);
  bool Escribir();
  bool CampoNumero(std::string& reg, int inicio, int ancho, const std::string& texto, const FilaCentro& f);

  int tipo_;
  std::string contrato_, fecha_;
  bool todos_, desglosar_;
  int dec_, amort_, rete_;
  QString rutaPagos_;
  ResultadoPlanilla res_;

  std::vector<std::pair<std::string, std::string>> anteriores_;  // (date, code) per earlier group
  // Filled only with the breakdown; without it every earlier payment goes to group 0.
  std::unordered_map<std::string, int> grupoDeCodigo_;          // earlier payment code -> group (0-based)
  // The number of earlier column pairs, and at the same time the index of the acta's group. It
  // must not change once LeerCentros has sized the rows.
  int n_ = 1;
  std::vector<FilaCentro> filas_;
  // Several centre records may carry the same code. Each of them receives the full amounts, which
  // are not shared out.
  std::unordered_map<std::string, std::vector<int>> filasDeCodigo_;
  std::vector<FilaConcepto> conceptos_;
  std::unordered_map<std::string, size_t> conceptoDeNombre_;
  // Stays 0 for all contracts, for a blank code and for a code that is not found. In the last two
  // cases nothing is contracted and no payment counts.
  NumeroRegistro registroContrato_ = 0;
  // The two amortised sums keep the sign the concepts give them; Escribir turns it round.
  double anticipo_ = 0, amortizadoAntes_ = 0, amortizadoActa_ = 0;
  std::string fechaActa_, codigoActa_;
};

ResultadoPlanilla Generador::Ejecutar() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  rutaPagos_ = ResolverNombre(tipo_ == TipoPagoManoObra ? r.RutaPagosMO : r.RutaPagosGenerales);
  // A missing file has size 0 and leaves here too, with Correcto still true and Generada false.
  if (QFileInfo(rutaPagos_).size() < kLargoPago) return res_;  // no whole payment: nothing is touched
  // A blank code is no choice: it names no contract, even beside a contract left without a code.
  if (!todos_ && !contrato_.empty())
    registroContrato_ = IndiceBuscarCodigo(IndicesAlmacen().IndiceContratos, contrato_, -1);
  // The order matters: LeerCentros needs n_, and the two steps after it need the rows and their
  // index by code. Escribir touches the disk last, so an earlier failure leaves the work files as
  // they were.
  if (ListaAnteriores() && LeerCentros() && Contratado() && Pagos() && Escribir()) res_.Generada = true;
  return res_;
}

// The earlier-payment column pairs.
bool Generador::ListaAnteriores() {
  if (!desglosar_) {
    // The two titles stand where the date and code of an earlier payment would be, and Escribir
    // writes them the same way.
    anteriores_ = {{"ACTAS", "ANTERIORES"}};
    n_ = 1;
    return true;
  }
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  QString error;
  const bool ok = RecorrerRegistros(rutaPagos_, kLargoPago, &error, [&](std::string_view p) {
    if (LeerByte(p, d.Inicio(RegPago::Anulado)) == 'X') return;
    if (RecortarEspacios(LeerCampo(p, d.Campo(RegPago::Contrato))) != contrato_) return;
    const std::string_view f = RecortarEspacios(LeerCampo(p, d.Campo(RegPago::Fecha)));
    // Dates are compared as text, which for YYYYMMDD is date order. The test is strict: a payment
    // on the cut-off date belongs to the acta. A blank date is below any cut-off that is not blank
    // and counts as earlier.
    if (!(f < std::string_view(fecha_))) return;
    anteriores_.emplace_back(std::string(f), std::string(RecortarEspacios(LeerCampo(p, d.Campo(RegPago::Consecutivo)))));
  });
  if (!ok) return Fallo(error);
  // Selection sort by date: each position takes the first smallest date from it on.
  for (size_t i = 0; i < anteriores_.size(); ++i) {
    // The swap can turn round payments of equal date: p and q of 20240305 followed by r of
    // 20240201 end as r, q, p. A stable sort would give r, p, q and so another order of columns.
    size_t m = i;
    for (size_t j = i + 1; j < anteriores_.size(); ++j)
      if (anteriores_[j].first < anteriores_[m].first) m = j;
    if (m != i) std::swap(anteriores_[i], anteriores_[m]);
  }
  // May be 0 when no payment is earlier. The acta is then group 0 and the record is 245 bytes
  // long.
  n_ = int(anteriores_.size());
  // A payment whose code appears twice goes to the last column of that code.
  for (size_t k = 0; k < anteriores_.size(); ++k) grupoDeCodigo_[anteriores_[k].second] = int(k);
  return true;
}

bool Generador::LeerCentros() {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  QString error;
  const bool ok = RecorrerRegistros(ResolverNombre(RutasAlmacen().RutaCentros), RegCentro::Largo, &error,
                                    [&](std::string_view c) {
                                      FilaCentro f;
                                      f.codigo = RecortarEspacios(LeerCampo(c, d.Campo(RegCentro::Codigo)));
                                      f.descripcion = RecortarEspacios(LeerCampo(c, d.Campo(RegCentro::Descripcion)));
                                      f.unidad = RecortarEspacios(LeerCampo(c, d.Campo(RegCentro::Unidad)));
                                      f.cantidad.assign(size_t(n_ + 1), 0);
                                      f.valor.assign(size_t(n_ + 1), 0);
                                      f.recibio.assign(size_t(n_ + 1), 0);
                                      // The index is noted before the row is moved in: the present
                                      // size is the place the row will take, and its code is still
                                      // needed as the key.
                                      filasDeCodigo_[f.codigo].push_back(int(filas_.size()));
                                      filas_.push_back(std::move(f));
                                    });
  return ok || Fallo(error);
}

FilaConcepto& Generador::Concepto(std::string_view nombre) {
  // The map holds positions in conceptos_, and a new name gets the next one. The reference
  // returned lasts only until the next call, since adding a concept may move the vector.
  auto [it, nuevo] = conceptoDeNombre_.try_emplace(std::string(nombre), conceptos_.size());
  if (nuevo) {
    FilaConcepto c;
    c.nombre.assign(nombre);
    c.grupo.assign(size_t(n_ + 1), 0);
    conceptos_.push_back(std::move(c));
  }
  return conceptos_[it->second];
}

bool Generador::Contratado() {
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  const QString ruta = ResolverNombre(RutasAlmacen().RutaContratos);
  // Adds one contract to the rows, the advance and the concepts, so the same code serves a walk
  // over all contracts and the reading of a single one.
  auto contrato = [&](std::string_view k) {
    const double nominal = ConvertirEnNumero(LeerCampo(k, d.Campo(RegContrato::TotalNominal)));
    const std::string_view anticipo = RecortarEspacios(LeerCampo(k, d.Campo(RegContrato::ValorAnticipo)));
    double a = ConvertirEnNumero(anticipo);
    // A percentage is taken of the Total Nominal.
    if (anticipo.find('%') != std::string_view::npos) a *= nominal;
    anticipo_ += a;
    CodigosRenglones codigos;
    const int cuantos = LeerCodigosRenglones(k, codigos);
    for (int i = 0; i < cuantos; ++i) {
      auto it = filasDeCodigo_.find(std::string(codigos[size_t(i)].codigo));
      // A code without a centre record has no row to go to. The advance and the concepts are taken
      // from the contract record itself and do not depend on this.
      if (it == filasDeCodigo_.end()) continue;
      const int renglon = codigos[size_t(i)].renglon;
      const double cantidad = ConvertirEnNumero(LeerCampo(k, d.CampoRenglon(renglon, RegContrato::RenglonCantidad)));
      const std::string_view unitario =
          RecortarEspacios(LeerCampo(k, d.CampoRenglon(renglon, RegContrato::RenglonValorUnitario)));
      // The value is summed apart from the quantity because the average over all contracts needs
      // both: 10 at 100 and 30 at 200 make 7000 / 40 = 175.
      const double producto = cantidad * ConvertirEnNumero(unitario);
      for (int fi : it->second) {
        FilaCentro& f = filas_[size_t(fi)];
        f.contratada = true;
        f.cantidadContratada += cantidad;
        f.valorContratado += producto;
        // The last line with this code decides the text; with all contracts the average replaces
        // it afterwards.
        f.unitario.assign(unitario);
      }
    }
    ImportesConceptos importes;
    CalcularImportesConceptos(importes, nominal, k, TipoRegistro::Contrato, amort_, rete_, dec_);
    // A contract gives entries 1 to 8 here. Pagos goes on to 10 for a payment, entry 9 being the
    // amortisation.
    for (size_t i = 1; i <= 8; ++i) {
      const double v = importes.Valores[i];
      if (v == 0) continue;
      FilaConcepto& c = Concepto(importes.Nombres[i]);
      // Rounded after each addition, so that binary fractions do not pile up over many contracts.
      c.contratado = RedondearImputacion(c.contratado + v, dec_);
    }
  };
  QString error;
  if (todos_) {
    if (!RecorrerRegistros(ruta, RegContrato::Largo, &error, contrato)) return Fallo(error);
    // With several contracts the unit value is the average of what was contracted.
    for (FilaCentro& f : filas_)
      f.unitario = f.cantidadContratada > 0 ? TextoDineroPlanilla(f.valorContratado / f.cantidadContratada, dec_)
                                            : std::string();
  } else if (registroContrato_ > 0) {
    std::string k;
    if (!LeerRegistro(ruta, RegContrato::Largo, registroContrato_, &k, &error)) return Fallo(error);
    contrato(k);
  }
  return true;
}

// Adds the lines of one payment to group g, which must lie between 0 and n_, in every row that
// carries the line's code.
void Generador::SumarLineas(std::string_view p, int g) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  CodigosRenglones codigos;
  const int cuantos = LeerCodigosRenglones(p, codigos);
  for (int i = 0; i < cuantos; ++i) {
    auto it = filasDeCodigo_.find(std::string(codigos[size_t(i)].codigo));
    if (it == filasDeCodigo_.end()) continue;  // no such centre
    const int renglon = codigos[size_t(i)].renglon;
    const double cantidad = ConvertirEnNumero(LeerCampo(p, d.CampoRenglon(renglon, RegPago::RenglonCantidad)));
    const double unitario = ConvertirEnNumero(LeerCampo(p, d.CampoRenglon(renglon, RegPago::RenglonValorUnitario)));
    for (int fi : it->second) {
      FilaCentro& f = filas_[size_t(fi)];
      f.cantidad[size_t(g)] += cantidad;
      // The running value is rounded at each line, so it always stands at the money decimals
      // before it is printed.
      f.valor[size_t(g)] = RedondearImputacion(f.valor[size_t(g)] + cantidad * unitario, dec_);
      f.recibio[size_t(g)] = 1;
    }
  }
}

bool Generador::Pagos() {
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  // With one contract, its payments count only when the contract exists.
  const bool cuentan = todos_ || registroContrato_ > 0;
  QString error;
  const bool ok = RecorrerRegistros(rutaPagos_, kLargoPago, &error, [&](std::string_view p) {
    // The file is walked even when no payment counts, so a read failure still stops the sheet.
    if (!cuentan) return;
    if (LeerByte(p, d.Inicio(RegPago::Anulado)) == 'X') return;
    if (!todos_ && RecortarEspacios(LeerCampo(p, d.Campo(RegPago::Contrato))) != contrato_) return;
    const std::string_view fecha = RecortarEspacios(LeerCampo(p, d.Campo(RegPago::Fecha)));
    const std::string_view codigo = RecortarEspacios(LeerCampo(p, d.Campo(RegPago::Consecutivo)));
    int g;
    if (fecha == fecha_) {
      // All payments dated on the cut-off date add up in the acta's group. The date and code kept
      // are those of the last one in file order.
      g = n_;
      fechaActa_.assign(fecha);
      codigoActa_.assign(codigo);
    } else if (fecha < std::string_view(fecha_)) {
      if (desglosar_) {
        auto it = grupoDeCodigo_.find(std::string(codigo));
        // The groups come from an earlier pass over the same file. A code that was not there then
        // has no column, and its payment is left out.
        if (it == grupoDeCodigo_.end()) return;
        g = it->second;
      } else {
        g = 0;
      }
    } else {
      return;  // after the cut-off date
    }
    SumarLineas(p, g);
    ImportesConceptos importes;
    CalcularImportesConceptos(importes, ConvertirEnNumero(LeerCampo(p, d.Campo(RegPago::TotalNominal))), p,
                              TipoRegistro::Pago, amort_, rete_, dec_);
    for (size_t i = 1; i <= 10; ++i) {
      const double v = importes.Valores[i];
      if (v == 0) continue;
      FilaConcepto& c = Concepto(importes.Nombres[i]);
      c.grupo[size_t(g)] = RedondearImputacion(c.grupo[size_t(g)] + v, dec_);
    }
    // The amortisation is already among the concepts above. It is summed again here, acta apart
    // from earlier payments, for the advance's own lines in the second file.
    const double amortizacion = importes.Valores[9];
    (g == n_ ? amortizadoActa_ : amortizadoAntes_) += amortizacion;
  });
  return ok || Fallo(error);
}

// A number's text into its field; one that does not fit stops the sheet.
bool Generador::CampoNumero(std::string& reg, int inicio, int ancho, const std::string& texto, const FilaCentro& f) {
  // The limit is counted in characters of the finished text: "1234567890.5" has 12, which fits a
  // column of 12 but not the contracted quantity's 10.
  if (int(texto.size()) > ancho)
    return Fallo(QStringLiteral("No es posible generar la planilla: el valor ") + DeCp1252(texto) +
                 QStringLiteral(" del centro de costos ") + DeCp1252(f.codigo) +
                 QStringLiteral(" no cabe en su columna (") + QString::number(ancho) +
                 QStringLiteral(" caracteres)."));
  FijarCampo(reg, {inicio, ancho}, texto);
  return true;
}

bool Generador::Escribir() {
  const int n = n_;
  // With n = 2 a record has 293 bytes: the fixed fields and three groups of 24 end at 212, the six
  // totals take 213 to 284, eight blanks follow and the mark is byte 293.
  const int largo = 245 + 24 * n;
  std::string planilla;
  planilla.reserve(filas_.size() * size_t(largo));
  std::string reg;
  for (const FilaCentro& f : filas_) {
    reg.assign(size_t(largo), ' ');
    FijarCampo(reg, {1, 9}, f.codigo);
    FijarCampo(reg, {11, 90}, f.descripcion);
    FijarCampo(reg, {101, 6}, f.unidad);
    // A centre that no contract line names keeps these two fields blank instead of showing zeros.
    if (f.contratada) {
      if (!CampoNumero(reg, 107, 10, TextoCantidadPlanilla(f.cantidadContratada), f)) return false;
      if (!CampoNumero(reg, 129, 12, TextoCantidadPlanilla(f.valorContratado), f)) return false;
    }
    if (!CampoNumero(reg, 117, 12, f.unitario, f)) return false;
    double cantidad = 0, valor = 0;
    for (int g = 0; g <= n; ++g) {
      cantidad += f.cantidad[size_t(g)];
      valor += f.valor[size_t(g)];
      if (!f.recibio[size_t(g)]) continue;
      // Groups follow each other every 24 bytes. With n = 1 the earlier pair starts at 141, the
      // acta's at 165 and the totals at 189.
      const int inicio = 141 + 24 * g;
      if (!CampoNumero(reg, inicio, 12, TextoCantidadPlanilla(f.cantidad[size_t(g)]), f) ||
          !CampoNumero(reg, inicio + 12, 12, TextoDineroPlanilla(f.valor[size_t(g)], dec_), f))
        return false;
    }
    // The pending value below is worked out from this text and not from the sum, so that it agrees
    // with the accumulated value as printed.
    const std::string acumulado = TextoDineroPlanilla(valor, dec_);
    const double c = f.cantidadContratada;
    // Goes below zero when more was paid than contracted: 50 against 40 gives -10, with 125.00
    // accumulated and -25.00 pending. Without a contracted quantity both percentages are 0.00,
    // which avoids dividing by zero.
    const double pendiente = c - cantidad;
    const int b = 165 + 24 * n;
    if (!CampoNumero(reg, b, 12, TextoCantidadPlanilla(cantidad), f) ||
        !CampoNumero(reg, b + 12, 12, TextoPorcentajePlanilla(c > 0 ? 100 * cantidad / c : 0), f) ||
        !CampoNumero(reg, b + 24, 12, acumulado, f) ||
        !CampoNumero(reg, b + 36, 12, TextoCantidadPlanilla(pendiente), f) ||
        !CampoNumero(reg, b + 48, 12, TextoPorcentajePlanilla(c > 0 ? 100 * pendiente / c : 0), f) ||
        !CampoNumero(reg, b + 60, 12,
                     TextoDineroPlanilla(f.valorContratado - ConvertirEnNumero(acumulado), dec_), f))
      return false;
    // Being named by a contract is not enough: a line with neither quantity nor value leaves the
    // byte blank.
    if (f.cantidadContratada > 0 || f.valorContratado > 0) reg[size_t(largo - 1)] = 'M';
    planilla += reg;
  }

  std::string desc;
  auto linea = [&](std::string_view t) {
    desc.append(t);
    desc += "\r\n";
  };
  auto numero = [&](double v) { linea(TextoDeNumero(v)); };
  linea(std::to_string(n));
  for (const auto& [fecha, codigo] : anteriores_) {
    linea(fecha);
    linea(codigo);
  }
  // Both lines are written even when they are empty, since whoever reads the file finds its values
  // by counting lines.
  linea(fechaActa_);
  linea(codigoActa_);
  // The payments carry the amortisation as a negative amount. With an advance of 3000, -500 before
  // and -200 in the acta, the five lines are 3000, 500, 200, 700 and 2300.
  const double antes = -amortizadoAntes_, acta = -amortizadoActa_;
  numero(anticipo_);
  numero(antes);
  numero(acta);
  numero(antes + acta);
  numero(anticipo_ - (antes + acta));
  linea(std::to_string(conceptos_.size()));
  // Each block has n + 5 lines: name, contracted, the n + 1 groups, their sum and what is pending.
  // A concept that was never contracted ends with its paid sum negated.
  for (const FilaConcepto& c : conceptos_) {
    linea(c.nombre);
    numero(c.contratado);
    double suma = 0;
    for (double v : c.grupo) {
      numero(v);
      suma += v;
    }
    numero(suma);
    numero(c.contratado - suma);
  }

  // Both work files are replaced in one transaction of the program folder, so that a
  // sheet never pairs with the other's file, also when the program dies half-way.
  const TablaRutasAlmacen& r = RutasAlmacen();
  TransaccionAlmacen tx(BaseTransaccionTrabajo());
  if (!tx.Reemplazar(ResolverNombre(r.RutaTrabajoPlanilla), std::move(planilla)) ||
      !tx.Reemplazar(ResolverNombre(r.RutaTrabajoDescripcionPlanilla), std::move(desc)) || !tx.Confirmar())
    return Fallo(tx.Resultado().Mensaje());
  // Set only after the commit, so the length goes with the file that is really on disk; a failed
  // run leaves the former value.
  ValoresPlanilla().LargoRegistroPlanilla = largo;
  return true;
}

}  // namespace

ResultadoPlanilla GenerarPlanillaPagos(int tipo, bool todos, std::string_view contrato, std::string_view fechaCorte,
                                       bool desglosar) {
  return Generador(tipo, todos, contrato, fechaCorte, desglosar).Ejecutar();
}

namespace {

// The mark byte of one record "M", that of every other record blank: only the bytes that
// change are written, in place, all or none.
ResultadoTransaccion MarcarSoloRegistro(const QString& archivo, int largoRegistro, int posicion, NumeroRegistro registro) {
  const QString ruta = ResolverNombre(archivo);
  TransaccionAlmacen tx(Almacen().AlmacenActual);
  const int64_t largo = tx.Largo(ruta);
  if (largo < 0) return tx.Resultado();
  // Whole division leaves a partial record at the end of the file out of the walk.
  const int64_t total = largo / largoRegistro;
  std::string byte;
  for (int64_t n = 1; n <= total; ++n) {
    // Positions count from 1 and file offsets from 0: byte 14012 of the third contract, at 14014
    // bytes a record, lies at 2 x 14014 + 14012 - 1 = 42039.
    const int64_t pos = (n - 1) * largoRegistro + posicion - 1;
    const char marca = n == registro ? 'M' : ' ';
    if (!tx.Leer(ruta, pos, 1, &byte)) return tx.Resultado();
    // A byte that already holds its value is not written. A record number outside the file matches
    // none, so every mark is cleared.
    if (byte[0] != marca && !tx.Escribir(ruta, pos, std::string(1, marca))) return tx.Resultado();
  }
  // The result is read after this call, so it also tells of a commit that failed.
  tx.Confirmar();
  return tx.Resultado();
}

}  // namespace

ResultadoTransaccion MarcarContratoHistorial(NumeroRegistro registro) {
  return MarcarSoloRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, RegContrato::PosSeleccion, registro);
}

ResultadoTransaccion MarcarCentroHistorial(NumeroRegistro registro) {
  return MarcarSoloRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, RegCentro::PosMarcaEnUso, registro);
}

bool GenerarFechas(const QString& rutaPagosDada, const QString& rutaListaDada, QString* error) {
  const QString rutaPagos = ResolverNombre(rutaPagosDada);
  const QString rutaLista = ResolverNombre(rutaListaDada);
  const QFileInfo pagos(rutaPagos), lista(rutaLista);
  if (!pagos.exists()) return true;
  // Equal times count as up to date. An empty payments file does not stop here, so its list is
  // made again, without dates.
  if (pagos.size() > 0 && lista.exists() && pagos.lastModified() <= lista.lastModified()) return true;
  const CampoRegistro campo = Diseno(TipoRegistro::Pago).Campo(RegPago::Fecha);
  std::unordered_set<std::string> vistas;
  std::string fechas;
  QString e;
  const bool ok = RecorrerRegistros(rutaPagos, kLargoPago, &e, [&](std::string_view p) {
    const std::string_view f = RecortarEspacios(LeerCampo(p, campo));
    // emplace reports whether the date was new, so one lookup both tests for a repeat and
    // remembers it.
    if (f.empty() || !vistas.emplace(f).second) return;
    std::string r(8, ' ');
    // A date shorter than 8 characters keeps blanks behind it and a longer one is cut, so every
    // record is exactly 8 bytes.
    r.replace(0, std::min<size_t>(8, f.size()), f.substr(0, 8));
    fechas += r;
  });
  // A read failure leaves before the replacement is begun, and the former list is not touched.
  if (!ok) {
    if (error) *error = e;
    return false;
  }
  ReemplazoArchivo nueva(rutaLista);
  if (!nueva.Abierto() || !nueva.Escribir(fechas) || !nueva.Confirmar()) {
    if (error) *error = TextoFalloReemplazo(rutaLista, QStringLiteral("No fue posible grabar el archivo ") + rutaLista);
    return false;
  }
  if (!SortFileGeneralConList(rutaLista, 8, {1}, {8}, 0, 1)) {
    if (error) *error = QStringLiteral("No fue posible ordenar el archivo ") + rutaLista;
    return false;
  }
  return true;
}

namespace {
// Nothing reads this constant: initialising it is what registers the reset, as the program starts.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "planilla", &ReiniciarPlanilla);
}  // namespace

}  // namespace velmara
