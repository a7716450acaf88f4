#include "platform/cuadricula.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

#include "platform/cuadricula_vista.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

TEST(CuadriculaTest, TextosEstilosYTamanos) {
  Cuadricula g;
  g.Rows(3);
  g.Cols(2);
  g.TextMatrix(1, 1, QStringLiteral("Año €"));
  EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Año €"));
  EXPECT_EQ(g.TextoCelda(1, 1), "A\xF1o \x80");  // Windows-1252 inside
  g.FijarTextoCelda(1, 1, "x");  // shorter: rewritten in place
  g.FijarTextoCelda(1, 0, "más largo que antes");
  EXPECT_EQ(g.TextoCelda(1, 1), "x");
  // Columns added and removed keep the other cells.
  g.Cols(4);
  EXPECT_EQ(g.TextoCelda(1, 0), "más largo que antes");
  g.FijarEstilo(2, 3, EstiloCelda{0xFF, 0xFFFF, true, 2});
  g.FijarEstilo(2, 2, EstiloCelda{0xFF, 0xFFFF, true, 2});
  EXPECT_EQ(g.CeldasConEstilo(), 2u);
  g.Cols(3);
  EXPECT_EQ(g.CeldasConEstilo(), 1u);
  ASSERT_NE(g.Estilo(2, 2), nullptr);
  EXPECT_TRUE(g.Estilo(2, 2)->Negrita);
  g.Rows(2);
  EXPECT_EQ(g.Estilo(2, 2), nullptr);
  EXPECT_EQ(g.TextoCelda(5, 0), "");  // outside: nothing
}

TEST(CuadriculaTest, FilaYColumnaActualesColapsanLaSeleccion) {
  Cuadricula g;
  g.Rows(10);
  g.Cols(5);
  g.Seleccionar(4, 3, 2, 1);
  EXPECT_EQ(g.SelStartRow(), 2);
  EXPECT_EQ(g.SelEndCol(), 3);
  g.Row(7);
  EXPECT_EQ(g.SelStartRow(), 7);
  EXPECT_EQ(g.SelEndRow(), 7);
  EXPECT_EQ(g.SelStartCol(), 1);
  g.Rows(5);
  EXPECT_EQ(g.Row(), 4);
}

TEST(CuadriculaTest, CapacidadExcedidaNoCambiaNada) {
  Cuadricula g;
  g.Rows(4);
  g.Cols(2);
  g.FijarTextoCelda(3, 1, "fin");
  Cuadricula::FijarCapacidadCeldas(9);
  EXPECT_THROW(g.Rows(5), ExcepcionCapacidadCuadricula);
  Cuadricula::FijarCapacidadCeldas(0);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextoCelda(3, 1), "fin");
}

TEST(CuadriculaTest, ModeloMuestraLasFilasFijasComoCabeceras) {
  Cuadricula g;
  g.Rows(4);
  g.Cols(3);
  g.FixedRows(1);
  g.FixedCols(1);
  g.TextMatrix(0, 1, QStringLiteral("Valor"));
  g.TextMatrix(2, 0, QStringLiteral("B"));
  g.TextMatrix(2, 1, QStringLiteral("10"));
  g.ColAlignment(1, 1);
  VistaCuadricula vista(g);
  ModeloCuadricula& m = *vista.Modelo();
  QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(m.rowCount(), 3);
  EXPECT_EQ(m.columnCount(), 2);
  EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Valor"));
  EXPECT_EQ(m.headerData(1, Qt::Vertical).toString(), QStringLiteral("B"));
  EXPECT_EQ(m.data(m.index(1, 0)).toString(), QStringLiteral("10"));
  EXPECT_EQ(m.data(m.index(1, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
  // Rows added in a batch reach the view once; the current cell follows the grid.
  g.IniciarLote();
  for (int i = 0; i < 100; ++i) g.Rows(g.Rows() + 1);
  g.TerminarLote();
  EXPECT_EQ(m.rowCount(), 103);
  g.Row(50);
  g.Col(2);
  EXPECT_EQ(vista.currentIndex().row(), 49);
  EXPECT_EQ(vista.currentIndex().column(), 1);
  vista.setCurrentIndex(m.index(5, 0));
  EXPECT_EQ(g.Row(), 6);
  EXPECT_EQ(g.Col(), 1);
  // First visible row both ways: set on the grid, scrolled by the user.
  vista.resize(300, 200);
  vista.show();
  g.TopRow(40);
  EXPECT_EQ(vista.rowAt(0), 39);
  vista.verticalScrollBar()->setValue(10);
  EXPECT_EQ(g.TopRow(), 11);
  g.Row(12);  // a move of the current cell keeps the user's scrolling
  EXPECT_EQ(vista.rowAt(0), 10);
}

}  // namespace
}  // namespace velmara
