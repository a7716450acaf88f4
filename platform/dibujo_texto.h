// Text on a drawing surface (the printer, a picture, a window) through a QPainter:
// measures in the painter's font and logical units, texts placed by an anchor point or
// wrapped into a width, and a sunken frame around an element of a window.
#pragma once
#include <QPointF>
#include <QRect>
#include <QString>
#include <memory>

#include "platform/medida_texto.h"

class QPainter;
class QWidget;

namespace velmara {

// Measures in the painter's current font and units.
class MedidorPintor : public MedidorTexto {
 public:
  explicit MedidorPintor(const QPainter& p) : p_(p) {}
  double AnchoTexto(const QString& texto) const override;
  double AltoTexto() const override;

 private:
  const QPainter& p_;
};

// Prints the text with (x, y) as its anchor: 0 right end, 1 left end, 2 centre, all
// centred on y; 3 to 5 the same hanging from y (3 left, 4 right, 5 centre); 6 to 8
// standing on y (6 left, 7 right, 8 centre). Widths and heights take the sign of the
// surface's scale. Any other anchor prints at the current position (*actual).
void ImprimirTextoAlineado(QPainter& p, const QString& texto, double x, double y, int anclaje,
                           QPointF* actual = nullptr);
// The same anchors (the older form that only the printer used).
void ImprimirTextoAnclado(QPainter& p, const QString& texto, double x, double y, int anclaje,
                          QPointF* actual = nullptr);

// Prints the text in lines: the first line starts after the indent and takes words while
// they stay narrower than width - indent, the others start at x and take the full width.
void ImprimirTextoAjustado(QPainter& p, const QString& texto, double x, double y, double sangria, double ancho,
                           double altoLinea);

// Makes the painter's font smaller, a pixel at a time, until the text is narrower than
// `ancho`, but not below `minimoPixeles`: for a text that must show whole in a fixed box
// (a date in words) at a large cell font. True when the text fits.
bool AjustarFuenteAlAncho(QPainter& p, const QString& texto, int ancho, int minimoPixeles = 9);

// Writes a text that must show whole (a figure) inside `caja`, whose top is the text's
// top: in the painter's font when it fits the box's width, else in a smaller one, a pixel
// at a time down to `minimoPixeles`, and with narrower letters when even that is too wide.
// alineacion: 0 left, 1 right (ending at the box's right edge), 2 centred. The text keeps
// the baseline of the painter's font, and nothing is drawn outside the box. The
// painter's font is left as it was.
void DibujarTextoEntero(QPainter& p, const QRect& caja, const QString& texto, int alineacion, int minimoPixeles = 7);

// A dark grey rectangle one pixel around the element, its bottom and right edges white.
void DibujarMarcoHundido(QPainter& p, const QWidget& elemento);

}  // namespace velmara
