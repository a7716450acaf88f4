/*
 * Lays out text and pictures on pages and chooses the records a print run covers. Texto places
 * each piece on the current line and remembers the tallest font, by which Fin then moves down;
 * Nueva and FijarY restart the line state at another height. No page break happens by itself: the
 * caller has to ask LineasQueCaben and call Nueva.
 */
#include "reporting/paginas_impresas.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace velmara {
namespace {
constexpr double kCmPunto = 2.54 / 72;
}

double AnchoCaracterCm(double puntos) { return 0.6 * puntos * kCmPunto; }
double AltoLineaCm(double puntos) { return 1.133 * puntos * kCmPunto; }

std::vector<QString> AjustarColumnas(const QString& texto, int ancho) {
  std::vector<QString> r;
  ancho = std::max(1, ancho);
  QString linea;
  for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts)) {
    QString p = palabra;
    // With ancho 4, "abcdefghij" yields "abcd" and "efgh"; the rest, "ij", stays open so that the
    // next word can join it.
    while (p.size() > ancho) {
      if (!linea.isEmpty()) r.push_back(linea), linea.clear();
      r.push_back(p.left(ancho));
      p = p.mid(ancho);
    }
    if (linea.isEmpty()) linea = p;
    else if (linea.size() + 1 + p.size() <= ancho) linea += u' ' + p;
    else r.push_back(linea), linea = p;
  }
  if (!linea.isEmpty() || r.empty()) r.push_back(linea);
  return r;
}

CompositorPagina::CompositorPagina(const HojaImpresion& h, std::vector<PaginaImpresa>& paginas, double puntosBase)
    : h_(h), paginas_(paginas), base_(puntosBase), puntos_(puntosBase) {
  Nueva();
}

void CompositorPagina::Texto(int columna, const QString& t) {
  if (columna < columna_) Fin();
  if (!t.isEmpty()) {
    ElementoPagina e;
    e.X = (columna - 1) * AnchoCaracterCm(puntos_);
    e.Y = y_;
    e.Texto = t;
    e.Puntos = puntos_;
    e.Negrita = negrita_;
    paginas_.back().push_back(std::move(e));
  }
  // Three characters at column 5 leave column 8 reached: a next text at 8 stays on the line, one
  // at 7 starts a new line. An empty text also moves the column.
  columna_ = columna + int(t.size());
  alto_ = std::max(alto_, AltoLineaCm(puntos_));
}

void CompositorPagina::Fin() {
  y_ += std::max(alto_, AltoLineaCm(puntos_));
  columna_ = 1;
  alto_ = 0;
}

void CompositorPagina::Vacia() {
  if (columna_ > 1) Fin();
  Fin();
}

void CompositorPagina::Imagen(double x, double y, double ancho, double alto, const QString& archivo) {
  ElementoPagina e;
  e.X = x, e.Y = y, e.Ancho = ancho, e.Alto = alto, e.Imagen = archivo;
  paginas_.back().push_back(std::move(e));
}

int CompositorPagina::LineasQueCaben() const {
  return int(std::floor((h_.AltoCm - y_ - h_.MargenSuperior) / AltoLineaCm(base_)));
}

void CompositorPagina::Nueva() {
  paginas_.emplace_back();
  y_ = h_.MargenSuperior;
  columna_ = 1;
  alto_ = 0;
}

void CompositorPagina::FijarY(double y) {
  y_ = y;
  columna_ = 1;
  alto_ = 0;
}

RegistrosImpresion ElegirRegistrosImpresion(int rango, int vista, int64_t actual, int64_t total,
                                            const std::function<std::string(int64_t)>& registro, int largo,
                                            int posAprobado, bool soloAprobados) {
  RegistrosImpresion r;
  int64_t desde = 1, hasta = total;
  // With total 0 this gives record 0, which the loop's lower bound of 1 leaves out.
  if (vista == 2) desde = hasta = total;
  else if (rango == 1) desde = hasta = actual;
  for (int64_t n = std::max<int64_t>(1, desde); n <= hasta; ++n) {
    const std::string reg = registro(n);
    // Must come before the mark is read at largo - 1; short records are skipped without being
    // counted.
    if (reg.size() < size_t(largo)) continue;
    if (rango == 2 && vista != 2 && reg[size_t(largo - 1)] != 'M') continue;
    if (soloAprobados && reg[size_t(posAprobado - 1)] != 'X') {
      ++r.SinAprobar;
      continue;
    }
    r.Numeros.push_back(n);
  }
  return r;
}

}  // namespace velmara
