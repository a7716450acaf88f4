/*
 * Paints text onto a white bitmap and checks where the dark pixels land, with tolerances of a few
 * pixels instead of exact glyph shapes. Each test paints in an inner block, so the painter has
 * ended before the image is measured.
 */
#include "platform/dibujo_texto.h"

#include <QImage>
#include <QPainter>

#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// The box of the dark pixels of the picture.
QRect Tinta(const QImage& img) {
  // Starts null, and uniting with a null rectangle yields the other one, so the first dark pixel
  // sets the box. A blank image returns it empty.
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) r = r.united(QRect(x, y, 1, 1));
  return r;
}

QImage Lienzo() {
  QImage img(400, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

TEST(DibujoTextoTest, AnclaOchoCentraEnXYSeApoyaEnY) {
  QImage img = Lienzo();
  {
    QPainter p(&img);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
    ImprimirTextoAlineado(p, QStringLiteral("HHHH"), 200, 100, 8);
  }
  const QRect t = Tinta(img);
  ASSERT_FALSE(t.isEmpty());
  EXPECT_NEAR(t.center().x(), 200, 3);
  EXPECT_LE(t.bottom(), 100);
  EXPECT_GE(t.bottom(), 85);  // the text stands on y (its descent below the letters)
}

TEST(DibujoTextoTest, AnclasIzquierdaYDerecha) {
  for (int ancla : {1, 3, 6}) {
    QImage img = Lienzo();
    {
      QPainter p(&img);
      ImprimirTextoAlineado(p, QStringLiteral("HHHH"), 100, 100, ancla);
    }
    EXPECT_NEAR(Tinta(img).left(), 100, 3) << ancla;
  }
  for (int ancla : {0, 4, 7}) {
    QImage img = Lienzo();
    {
      QPainter p(&img);
      ImprimirTextoAlineado(p, QStringLiteral("HHHH"), 300, 100, ancla);
    }
    EXPECT_NEAR(Tinta(img).right(), 300, 3) << ancla;
  }
}

TEST(DibujoTextoTest, TextoAjustadoEnVariasLineas) {
  QImage img = Lienzo();
  {
    QPainter p(&img);
    const MedidorPintor m(p);
    // Room for "uno dos" but not for a third word, so the text breaks into "uno dos", "tres" and
    // "cuatro".
    const double ancho = m.AnchoTexto(QStringLiteral(" uno dos")) + 1;
    ImprimirTextoAjustado(p, QStringLiteral("uno dos tres cuatro"), 10, 10, 0, ancho, 40);
  }
  // Three lines 40 pixels apart: ink reaches down to the third.
  const QRect t = Tinta(img);
  // Lines start at 10, 50 and 90; a fourth would start at 130.
  EXPECT_GT(t.bottom(), 90);
  EXPECT_LT(t.bottom(), 130);
}

}  // namespace
}  // namespace velmara
