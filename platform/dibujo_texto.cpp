/*
 * Draws and measures text through the caller's QPainter, starting from whatever font it holds. The
 * placing functions reduce an anchor or a wrapped line to the top of the text, and one helper
 * turns that into the baseline. The two fitting functions share a loop that shrinks a copy of the
 * font until a given test passes: one leaves the result in the painter, the other draws with it
 * and restores the painter. A separate function frames a widget.
 */
#include "platform/dibujo_texto.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace velmara {

// The font is read from the painter at each call, so a later setFont changes the next measure; the
// painter must outlive this object.
double MedidorPintor::AnchoTexto(const QString& texto) const { return QFontMetricsF(p_.font(), p_.device()).horizontalAdvance(texto); }
double MedidorPintor::AltoTexto() const { return QFontMetricsF(p_.font(), p_.device()).height(); }

namespace {
// drawText places the baseline; the old surfaces placed the top of the text.
void Imprimir(QPainter& p, const QString& texto, QPointF arriba) {
  const QFontMetricsF m(p.font(), p.device());
  p.drawText(QPointF(arriba.x(), arriba.y() + m.ascent()), texto);
}
}  // namespace

void ImprimirTextoAlineado(QPainter& p, const QString& texto, double x, double y, int anclaje, QPointF* actual) {
  const QFontMetricsF m(p.font(), p.device());
  const QTransform t = p.worldTransform();
  // On a mirrored axis the size turns negative, so the same subtractions below still move the text
  // to the proper side of the anchor.
  const double w = m.horizontalAdvance(texto) * (t.m11() < 0 ? -1 : 1);
  const double h = m.height() * (t.m22() < 0 ? -1 : 1);
  double px = 0, py = 0;
  switch (anclaje) {
    case 0: px = x - w; py = y - h / 2; break;
    case 1: px = x; py = y - h / 2; break;
    case 2: px = x - w / 2; py = y - h / 2; break;
    case 3: px = x; py = y; break;
    case 4: px = x - w; py = y; break;
    case 5: px = x - w / 2; py = y; break;
    case 6: px = x; py = y - h; break;
    case 7: px = x - w; py = y - h; break;
    case 8: px = x - w / 2; py = y - h; break;
    default:
      px = actual ? actual->x() : 0;
      py = actual ? actual->y() : 0;
      break;
  }
  p.save();
  p.setBackgroundMode(Qt::TransparentMode);
  Imprimir(p, texto, QPointF(px, py));
  p.restore();
  // The position moves to the corner opposite the start, not along the line: a text 40 by 10 with
  // anchor 8 at (100, 50) starts at (80, 40) and leaves (120, 50).
  if (actual) *actual = QPointF(px + w, py + h);
}

void ImprimirTextoAnclado(QPainter& p, const QString& texto, double x, double y, int anclaje, QPointF* actual) {
  ImprimirTextoAlineado(p, texto, x, y, anclaje, actual);
}

void ImprimirTextoAjustado(QPainter& p, const QString& texto, double x, double y, double sangria, double ancho,
                           double altoLinea) {
  if (texto.isEmpty()) return;
  const QFontMetricsF m(p.font(), p.device());
  const QStringList palabras = texto.split(u' ');
  QStringList lineas(QString{});
  bool primera = true;
  for (const QString& palabra : palabras) {
    const double limite = primera ? ancho - sangria : ancho;
    if (primera) {
      const QString prueba = lineas.back() + u' ' + palabra;
      // The first line starts as an empty string, so its text and its measure include a leading
      // space. If even the first word is too wide, that line stays empty and the word opens the
      // second.
      if (m.horizontalAdvance(prueba) < limite) {
        lineas.back() = prueba;
        continue;
      }
      primera = false;
      lineas << palabra;
      continue;
    }
    const QString prueba = lineas.back() + u' ' + palabra;
    // A word wider than the whole width still gets a line to itself; words are never split.
    if (m.horizontalAdvance(prueba) < limite) lineas.back() = prueba;
    else lineas << palabra;
  }
  for (qsizetype i = 0; i < lineas.size(); ++i)
    Imprimir(p, lineas[i], QPointF(i == 0 ? x + sangria : x, y + altoLinea * double(i)));
}

namespace {

// The painter's letter, a pixel smaller at a time until `cabe` holds or the letter is
// `minimoPixeles` high.
template <typename Cabe>
QFont FuenteQueCabe(const QPainter& p, int minimoPixeles, Cabe cabe) {
  QFont f = p.font();
  // A font set in points reports a pixel size of -1, which would end the loop below before any
  // shrinking.
  if (f.pixelSize() <= 0) f.setPixelSize(QFontInfo(f).pixelSize());
  while (!cabe(f) && f.pixelSize() > minimoPixeles) f.setPixelSize(f.pixelSize() - 1);
  return f;
}

}  // namespace

bool AjustarFuenteAlAncho(QPainter& p, const QString& texto, int ancho, int minimoPixeles) {
  auto cabe = [&](const QFont& f) { return QFontMetrics(f).horizontalAdvance(texto) < ancho; };
  if (cabe(p.font())) return true;
  const QFont f = FuenteQueCabe(p, minimoPixeles, cabe);
  // The smaller font stays in the painter even when the text still does not fit; a caller that
  // needs the old one must save it.
  p.setFont(f);
  return cabe(f);
}

void DibujarTextoEntero(QPainter& p, const QRect& caja, const QString& texto, int alineacion, int minimoPixeles) {
  if (texto.isEmpty() || caja.width() <= 0 || caja.height() <= 0) return;
  p.save();
  // Taken before the font shrinks, so that smaller figures share a baseline with their full-size
  // neighbours.
  const int base = caja.top() + p.fontMetrics().ascent();
  // Measured to the fraction of a pixel, as the letters are laid.
  auto Ancho = [&texto](const QFont& g) { return QFontMetricsF(g).horizontalAdvance(texto); };
  const QFont f = FuenteQueCabe(p, minimoPixeles, [&](const QFont& g) { return Ancho(g) <= caja.width(); });
  p.setFont(f);
  const double ancho = Ancho(f);
  p.setClipRect(caja, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  if (ancho <= caja.width()) {
    // Rounded up so the last fraction of a pixel is not clipped: 60.3 in a box of 100 counts as
    // 61, giving an offset of 39 on the right or 19 centred.
    const int entero = int(std::ceil(ancho));
    int x = caja.left();
    if (alineacion == 1) x = caja.left() + caja.width() - entero;
    else if (alineacion == 2) x = caja.left() + (caja.width() - entero) / 2;
    p.drawText(x, base, texto);
  } else {
    // Still too wide at the smallest letter: the letters are made narrower to the box.
    p.translate(caja.left(), base);
    // A text 80 wide in a box of 50 is scaled by 0.625 across only; it then fills the box, so the
    // alignment no longer matters.
    p.scale(caja.width() / ancho, 1);
    p.drawText(0, 0, texto);
  }
  p.restore();
}

void DibujarMarcoHundido(QPainter& p, const QWidget& e) {
  // geometry() is in the parent's coordinates, so the painter must be working in those, not in the
  // element's own.
  const QRect r = e.geometry();
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(Qt::darkGray);
  p.drawRect(QRect(QPoint(r.left() - 1, r.top() - 1), QPoint(r.left() + r.width(), r.top() + r.height())));
  p.setPen(Qt::white);
  p.drawLine(QPoint(r.left() - 1, r.top() + r.height()), QPoint(r.left() + r.width(), r.top() + r.height()));
  p.drawLine(QPoint(r.left() + r.width(), r.top() - 1), QPoint(r.left() + r.width(), r.top() + r.height()));
  p.restore();
}

}  // namespace velmara
