#include "reporting/ajuste_ventana.h"

#include <QWidget>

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
  // A short grid shows all its rows.
  g.Rows(4);
  EXPECT_EQ(AjustarVentanaInforme(ventana, &franja, vista, 200), 4);
}

}  // namespace
}  // namespace velmara
