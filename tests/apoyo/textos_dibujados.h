// What a drawing writes, for the tests that check a text is drawn whole where it belongs: a
// paint device whose engine keeps every text drawn on it (and draws nothing), and what of a
// view's picture lies under a place.
//
//   DispositivoGrabador d;
//   { QPainter p(&d); lienzo->DibujarRenglonesVentana(p); }
//   for (const TextoDibujado& t : d.Textos()) ...
#pragma once
#include <QFont>
#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace velmara::prueba {

// A text a drawing wrote, in the drawing's own measures: where its letters run (from the
// start of its baseline, as wide as its advance, squeezed letters counted), the box it was
// clipped to (empty when it was not) and the letter it was written in.
struct TextoDibujado {
  QString texto;
  QRectF lugar;
  QRectF recorte;
  QFont fuente;
};

// A paint engine that keeps the texts drawn on it and draws nothing.
class MotorGrabador final : public QPaintEngine {
 public:
  MotorGrabador() : QPaintEngine(QPaintEngine::AllFeatures) {}
  std::vector<TextoDibujado> textos;
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& t) override {
    const QTransform m = painter()->combinedTransform();
    const QFontMetricsF fm(t.font());
    const QRectF letras(QPointF(p.x(), p.y() - fm.ascent()), QPointF(p.x() + fm.horizontalAdvance(t.text()), p.y()));
    textos.push_back({t.text(), m.mapRect(letras),
                      painter()->hasClipping() ? m.mapRect(painter()->clipBoundingRect()) : QRectF(), t.font()});
  }
  Type type() const override { return QPaintEngine::User; }
};

class DispositivoGrabador final : public QPaintDevice {
 public:
  std::vector<TextoDibujado>& Textos() { return motor_.textos; }
  QPaintEngine* paintEngine() const override { return &motor_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
      case PdmHeight: return 4000;
      case PdmWidthMM:
      case PdmHeightMM: return 1000;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  mutable MotorGrabador motor_;
};

// The pixels of a view's frame (its picture) in the rectangle that stand out from the
// first one of their row: a caption or a line does, plain ground does not.
inline int PuntosDelMarco(const QImage& marco, const QRect& r) {
  int distintos = 0;
  const QRect dentro = r.intersected(marco.rect());
  for (int y = dentro.top(); y <= dentro.bottom(); ++y) {
    const QColor fondo = marco.pixelColor(dentro.left(), y);
    for (int x = dentro.left(); x <= dentro.right(); ++x) {
      const QColor c = marco.pixelColor(x, y);
      distintos += std::max({std::abs(c.red() - fondo.red()), std::abs(c.green() - fondo.green()),
                             std::abs(c.blue() - fondo.blue())}) > 48;
    }
  }
  return distintos;
}

}  // namespace velmara::prueba
