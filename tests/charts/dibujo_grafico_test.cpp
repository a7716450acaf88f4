// The drawing: pixels looked up where the engine's geometry says the shapes are.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <numbers>

#include "platform/impresora.h"
#include "tests/charts/graficos_prueba.h"

namespace velmara::prueba {
namespace {

using DibujoGraficos = GraficosPrueba;
constexpr double kPi = std::numbers::pi;
// This is the same packing that Pixel() and Paleta() return, so the three can be compared
// directly.
int Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

TEST_F(DibujoGraficos, BarrasColoreadasPorCategoria) {
  Datos1({100, 200, 300, 150}, 3, EstiloBarras);
  const GraficoCalculado g = Calcular();
  const QImage img = Imagen(g);
  for (int c = 1; c <= 4; ++c) {
    // The sample is taken 4 pixels above the base line, low enough to fall inside even the
    // shortest bar.
    const QPointF frente(g.IzquierdaArea + g.EscalaX * c, g.BaseArea - 4);
    EXPECT_EQ(Pixel(img, frente), Paleta(c)) << c;
  }
}

TEST_F(DibujoGraficos, SinValoresSeDibujaElMarco) {
  Datos1({0, 0, 0}, 3, EstiloBarras);
  const GraficoCalculado g = Calcular();
  ASSERT_FALSE(g.pasos.empty());
  const QImage img = Imagen(g);
  // The back of the plot area is shifted right and up by the depth offset, and y grows downwards,
  // hence the negative sign. The sample is the centre of the area moved by that same offset.
  const QPointF dentro = g.Area.center() + QPointF(g.Desplazamiento, -g.Desplazamiento);
  EXPECT_EQ(Pixel(img, dentro), EstadoGrafico().Opciones.ColorFondoGrafico);
  EXPECT_EQ(Pixel(img, QPointF(2, 2)), Paleta(15));
}

TEST_F(DibujoGraficos, OctavaPorcionDeLaTorta) {
  Datos1({1, 1, 1, 1, 1, 1, 1, 1}, 1, EstiloTorta);
  const GraficoCalculado g = Calcular();
  const DatosGrafico& d = EstadoGrafico().Datos;
  // Datos1 clears the data, so the colours read here were assigned while the chart was calculated.
  // They do not follow the category number: category 8 takes entry 10 and category 1 takes entry
  // 9.
  EXPECT_EQ(d.ColoresCategoriaGrafico[8], Paleta(10));
  EXPECT_EQ(d.ColoresSombraCategoria[8], Paleta(2));
  EXPECT_EQ(d.ColoresCategoriaGrafico[1], Paleta(9));
  const QImage img = Imagen(g);
  const QRectF e = g.Elipse;
  // Eight equal portions take 12.5 % each. The eighth runs from 87.5 to 100, and 93.75 is its
  // middle.
  const QPointF cara = PuntoEnElipse(93.75, e.center().x(), e.center().y(), e.width() / 2, e.height() / 2, g.AnguloInicio);
  EXPECT_EQ(Pixel(img, cara), Paleta(10));
  // Its part of the side band, below the top ellipse's front edge.
  const double t = NormalizarAngulo(PorcentajeAAngulo(93.75) + g.AnguloInicio);
  // With y growing downwards, angles between 0 and pi are the front half of the ellipse, where the
  // side band can be seen. Outside that range the pixel checked below would mean nothing.
  ASSERT_GT(t, 0);
  ASSERT_LT(t, kPi);
  const double x = e.center().x() + 0.9 * e.width() / 2 * std::cos(t);
  // k is the horizontal distance from the centre as a fraction of the half width. The factor 0.9
  // keeps it within ±0.9, so the square root below is real. For k = 0.6 the front edge lies 0.8 of
  // the half height below the centre.
  const double k = (x - e.center().x()) / (e.width() / 2);
  const double borde = e.center().y() + e.height() / 2 * std::sqrt(1 - k * k);
  EXPECT_EQ(Pixel(img, QPointF(x, borde + g.AnchoBanda / 2)), Paleta(2));
}

TEST_F(DibujoGraficos, UnaSolaPorcionOcupaLaTorta) {
  Datos1({5}, 1, EstiloTorta);
  const GraficoCalculado g = Calcular();
  // Category 1 takes entry 10 here, not the 9 it had among eight portions.
  EXPECT_EQ(EstadoGrafico().Datos.ColoresCategoriaGrafico[1], Paleta(10));
  EXPECT_EQ(EstadoGrafico().Datos.ColoresSombraCategoria[1], Paleta(2));
  const QImage img = Imagen(g);
  const QRectF e = g.Elipse;
  // Three positions spread around the pie show that the single portion covers all of it. For the
  // same reason the start angle does not matter and 0 is passed.
  for (double parte : {10.0, 40.0, 70.0})
    EXPECT_EQ(Pixel(img, PuntoEnElipse(parte, e.center().x(), e.center().y(), e.width() / 2, e.height() / 2, 0)),
              Paleta(10))
        << parte;
  EXPECT_EQ(Pixel(img, QPointF(e.center().x(), e.bottom() + g.AnchoBanda / 2)), Paleta(2));
}

TEST_F(DibujoGraficos, MitadDelPresupuestoLlenaElAnilloAbajo) {
  Datos1({1000, 500, 0, 0}, 9, EstiloSectores);
  const GraficoCalculado g = Calcular();
  const QImage img = Imagen(g);
  // Half a band inside the outer radius is the middle of the outermost ring, away from its edges.
  const double r = g.RadioExterior - g.AnchoBanda / 2;
  // 500 of 1000 fills half of the ring. That half covers the bottom, and the top keeps the grey of
  // the empty part.
  EXPECT_EQ(Pixel(img, g.Centro + QPointF(0, r)), Rgb(248, 195, 0));     // 6 o'clock
  EXPECT_EQ(Pixel(img, g.Centro + QPointF(0, -r)), Rgb(182, 182, 182));  // 12 o'clock
}

TEST_F(DibujoGraficos, AvanzadoVerdeORojo) {
  const struct {
    // Progress is compared with the projection, the second value, and not with the budget: 500
    // against 500 is still green, and 499 turns red.
    double avanzado;
    int color;
  } casos[] = {{500, Rgb(36, 172, 0)}, {499, Rgb(248, 9, 0)}};
  for (const auto& c : casos) {
    Datos1({1000, 500, c.avanzado, 100}, 7, EstiloSectores);
    DescripcionDibujo dd;
    // Preparing the rings is enough, since the colours are left in the shared chart data and
    // nothing has to be drawn.
    PrepararGraficoCorona(dd);
    EXPECT_EQ(EstadoGrafico().Datos.ColoresCategoriaGrafico[3], c.color) << c.avanzado;
  }
}

TEST_F(DibujoGraficos, ImpresionEnPdfDeUnaPagina) {
  Datos1({100, 200, 300}, 3, EstiloBarras);
  EstadoGrafico().TituloGrafico = QStringLiteral("OBRA DE PRUEBA");
  const QString pdf = Datos() + QStringLiteral("grafico.pdf");
  FijarSalidaPdf(pdf);
  ASSERT_TRUE(SeleccionarSalidaGrafico(ImpresoraSistema(), 900, 600));
  if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS"))
    QFile::copy(pdf, qEnvironmentVariable("VELMARA_CAPTURAS") + QStringLiteral("/grafico_impreso.pdf"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is missing";
  QProcess p;
  // The "-" makes pdftotext write to standard output, which is read below.
  p.start(pdftotext, {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains(QStringLiteral("OBRA DE PRUEBA"))) << texto.toStdString();
  // pdftotext ends each page with a form feed, so a single one means a single page.
  EXPECT_EQ(texto.count(u'\f'), 1);
  // A portrait page keeps the chart's ratio; a landscape one is filled.
  EXPECT_DOUBLE_EQ(AltoEscalaImpresion(900, 600, 1000, 1400), 1260);
  // The portrait height above is 900 · 1400 / 1000 = 1260, in the units of the 900-wide box. For
  // the landscape page the box's own height of 600 comes back unchanged.
  EXPECT_DOUBLE_EQ(AltoEscalaImpresion(900, 600, 1400, 1000), 600);
  // The PDF output was set on the shared printer, so it is reset here for the tests that follow.
  ReiniciarImpresora();
}

}  // namespace
}  // namespace velmara::prueba
