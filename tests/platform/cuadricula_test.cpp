#include "platform/cuadricula.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

#include "platform/cuadricula_vista.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/textos_dibujados.h"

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

namespace velmara {
namespace {

// A cell's text longer than its column shows its beginning ending in "…" inside the cell
// (a code of a fixed column too), and the tooltip over it tells it whole; a text that fits
// shows whole, with no tooltip. Before, the text was cut at the column's edge with neither.
TEST(CuadriculaTest, UnTextoQueNoCabeTerminaEnPuntosSuspensivosConSuTooltip) {
  Cuadricula g;
  g.Rows(3);
  g.Cols(3);
  g.FixedRows(1);
  g.FixedCols(1);
  const QString largo = QStringLiteral("TUBERIA PVC PRESION RDE 21 TORRE NORTE");
  g.TextMatrix(1, 0, QStringLiteral("000000001-LARGO"));
  g.TextMatrix(1, 1, largo);
  g.TextMatrix(2, 1, QStringLiteral("ARENA"));
  for (int c = 0; c < 3; ++c) g.ColWidth(c, 60 * 15);
  VistaCuadricula vista(g);
  vista.resize(400, 200);
  vista.show();
  QApplication::processEvents();
  prueba::DispositivoGrabador d;
  vista.render(&d);
  bool cortado = false, entero = false, codigo = false;
  for (const prueba::TextoDibujado& t : d.Textos()) {
    if (t.texto.startsWith(QStringLiteral("TUB"))) cortado = t.texto.endsWith(u'…') && largo.startsWith(t.texto.chopped(1));
    if (t.texto.startsWith(QStringLiteral("0000"))) codigo = t.texto.endsWith(u'…');
    if (t.texto == QStringLiteral("ARENA")) entero = true;
  }
  EXPECT_TRUE(cortado);
  EXPECT_TRUE(codigo);
  EXPECT_TRUE(entero);
  auto ayuda = [](QWidget* w, const QPoint& p) {
    QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
    QCoreApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  const ModeloCuadricula& m = *vista.Modelo();
  // (The text that fits first: a tooltip once shown takes a moment to go.)
  EXPECT_EQ(ayuda(vista.viewport(), vista.visualRect(m.index(1, 0)).center()), QString());
  EXPECT_EQ(ayuda(vista.viewport(), vista.visualRect(m.index(0, 0)).center()), largo);
  QHeaderView* filas = vista.verticalHeader();
  EXPECT_EQ(ayuda(filas->viewport(), QPoint(filas->width() / 2, filas->sectionViewportPosition(0) + 3)),
            QStringLiteral("000000001-LARGO"));
}

}  // namespace
}  // namespace velmara
