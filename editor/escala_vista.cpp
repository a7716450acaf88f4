/*
 * Works out how much wider text grows above the designed size and converts measures and pictures
 * by that factor. FijarFuenteEdicion sets the size and the scale together and TamanoFuenteDibujo
 * relies on the pair, so neither should be changed alone. At a scale of 1 the conversions return
 * their input untouched.
 */
#include "editor/escala_vista.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "editor/estado_editor.h"
#include "platform/medida_texto.h"

namespace velmara {

namespace {
int Redondo(double v) { return int(std::lround(v)); }

double AnchoW(double tamano) {
  QFont f(MapearFuente(QStringLiteral("Arial")));
  f.setPointSizeF(tamano);
  return QFontMetricsF(f).horizontalAdvance(u'W');
}
}  // namespace

double EscalaFuenteEdicion(double tamano) {
  // The negated test also sends a NaN to 1.
  if (!(tamano > kTamanoFuenteDisenado)) return 1;
  const double disenado = AnchoW(kTamanoFuenteDisenado);
  // If the letter has no measurable width, the ratio of the point sizes stands in: 18 gives 2.
  if (disenado <= 0) return tamano / kTamanoFuenteDisenado;
  return std::max(1.0, AnchoW(tamano) / disenado);
}

void FijarFuenteEdicion(EstadoEditor& e, double tamano) {
  e.TamanoFuenteEditor = tamano > 0 ? std::round(tamano) : kTamanoFuenteDisenado;
  e.EscalaVista = EscalaFuenteEdicion(e.TamanoFuenteEditor);
}

double TamanoFuenteDibujo(const EstadoEditor& e) {
  return e.EscalaVista > 1 ? kTamanoFuenteDisenado : e.TamanoFuenteEditor;
}

QRect Ampliar(const QRect& r, double escala) {
  if (escala == 1) return r;
  // By the edges, so that boxes side by side stay side by side.
  const int x0 = Redondo(r.x() * escala), y0 = Redondo(r.y() * escala);
  // At 1.5, boxes 3 wide at 0 and 3 get the edges 0, 5 and 9, so widths of 5 and 4; scaling each
  // width alone would give 5 twice and an overlap.
  const int x1 = Redondo((r.x() + r.width()) * escala), y1 = Redondo((r.y() + r.height()) * escala);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QPoint Ampliar(const QPoint& p, double escala) {
  return escala == 1 ? p : QPoint(Redondo(p.x() * escala), Redondo(p.y() * escala));
}

QSize Ampliar(const QSize& s, double escala) {
  return escala == 1 ? s : QSize(Redondo(s.width() * escala), Redondo(s.height() * escala));
}

QPoint Reducir(const QPoint& p, double escala) {
  // Rounds down so that a pixel belongs to the unit it falls in: at 1.5, pixel 4 gives 2, and
  // pixel -1 gives -1 rather than 0.
  return escala == 1 || escala <= 0 ? p : QPoint(int(std::floor(p.x() / escala)), int(std::floor(p.y() / escala)));
}

QFont Ampliar(const QFont& f, double escala) {
  if (escala == 1) return f;
  QFont g = f;
  // A font set in points reports a pixel size of -1, so the unit it was made with is the one
  // scaled.
  if (f.pixelSize() > 0) g.setPixelSize(std::max(1, Redondo(f.pixelSize() * escala)));
  else g.setPointSizeF(f.pointSizeF() * escala);
  return g;
}

QPixmap Ampliar(const QPixmap& p, double escala) {
  if (escala == 1 || p.isNull()) return p;
  return p.scaled(Ampliar(p.size(), escala), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace velmara
