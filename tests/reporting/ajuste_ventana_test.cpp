#include "reporting/ajuste_ventana.h"

#include <QScreen>
#include <QWidget>

#include "platform/entorno_ventanas.h"

#include "platform/cuadricula_vista.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

TEST(AjusteVentanaTest, RejillaBajoLaFranjaYPrimeraCeldaDeDatos) {
  Cuadricula g;
  g.Rows(5000);
  g.Cols(3);
  g.FixedRows(1);
  g.FixedCols(1);
  for (int c = 0; c < 3; ++c) g.ColWidth(c, 1500);
  QWidget ventana;
  QWidget franja(&ventana);
  franja.setFixedHeight(30);
  VistaCuadricula vista(g, &ventana);
  g.Row(300);
  const int filas = AjustarVentanaInforme(ventana, &franja, vista, 200);
  // More rows than the screen holds: the rows that fit, and room for the scroll bar.
  EXPECT_GT(filas, 0);
  EXPECT_LT(filas, 5000);
  EXPECT_EQ(vista.y(), 29);
  EXPECT_GT(vista.width(), 2 + 3 * 101);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.SelEndRow(), 1);
  EXPECT_GE(ventana.width(), 200);
  // With its title bar and borders the window fits the usable screen, and centring it
  // keeps it there.
  const QRect util = ventana.screen()->availableGeometry();
  const QMargins marco = MarcoVentana(ventana);
  EXPECT_GE(marco.top(), 24);
  EXPECT_LE(ventana.height() + marco.top() + marco.bottom(), util.height());
  CentrarFormulario(&ventana);
  EXPECT_TRUE(util.contains(QRect(ventana.pos(), ventana.size().grownBy(marco))))
      << ventana.x() << "," << ventana.y() << " " << ventana.width() << "x" << ventana.height();
  // Columns wider than the screen: the window is as wide as the screen, no wider.
  for (int c = 0; c < 3; ++c) g.ColWidth(c, 30000);
  AjustarVentanaInforme(ventana, &franja, vista, 200);
  EXPECT_LE(ventana.width() + marco.left() + marco.right(), util.width());
  // A short grid shows all its rows.
  g.Rows(4);
  EXPECT_EQ(AjustarVentanaInforme(ventana, &franja, vista, 200), 4);
}

// The measures at the screen sizes users have, with the frame estimated before showing
// and with a real desktop's thinner one: the window with its frame fits the usable area
// and one row more would not.
TEST(AjusteVentanaTest, MedidasDentroDeLaPantallaParaCadaTamanoYMarco) {
  for (const QRect util : {QRect(0, 0, 1280, 1024), QRect(0, 0, 1024, 768), QRect(0, 24, 1024, 744)}) {
    for (const QMargins marco : {QMargins(4, 36, 4, 4), QMargins(1, 20, 1, 5)}) {
      EntradaMedidasInforme e;
      e.util = util;
      e.marco = marco;
      e.altoFranja = 74;
      e.anchoGrilla = 900;
      e.filas = 5000;
      e.altoFila = 16;
      e.anchoBarra = 15;
      e.minimo = 630;
      const MedidasInforme m = CalcularMedidasInforme(e);
      const QSize conMarco = m.ventana.grownBy(marco);
      EXPECT_LE(conMarco.height(), util.height()) << util.height() << " " << marco.top();
      EXPECT_GT(conMarco.height() + e.altoFila, util.height()) << util.height() << " " << marco.top();
      EXPECT_LE(conMarco.width(), util.width());
      EXPECT_EQ(m.grilla.height(), 2 + m.mostradas * e.altoFila);
      EXPECT_EQ(m.grilla.top(), 73);
      EXPECT_EQ(m.grilla.width(), 915);
      // A short report shows all its rows in a window no wider than needed, nor narrower than
      // its least width.
      e.filas = 12;
      e.anchoGrilla = 300;
      const MedidasInforme corto = CalcularMedidasInforme(e);
      EXPECT_EQ(corto.mostradas, 12);
      EXPECT_EQ(corto.ventana.width(), 630);
      EXPECT_EQ(corto.grilla.width(), 300);
    }
  }
}

}  // namespace
}  // namespace velmara
