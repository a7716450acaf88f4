// A small report on screen: the grid view draws the colours and weights the report
// engine gives its cells, in the header rows and the fixed column as in the body.
#include <QHeaderView>
#include <QImage>

#include "kernel/configuracion.h"
#include "platform/cuadricula_vista.h"
#include "reporting/informe.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

constexpr int L = 30;  // code 1/5, name 6/12, group 18/3, amount 21/10

std::string Registro(const std::string& codigo, const std::string& nombre, const std::string& grupo,
                     const std::string& valor) {
  std::string s(L, ' ');
  s.replace(0, codigo.size(), codigo);
  s.replace(5, nombre.size(), nombre);
  s.replace(17, grupo.size(), grupo);
  s.replace(20, valor.size(), valor);
  return s;
}

// Colours as the grid keeps them (red + 256 green + 65536 blue) and on screen.
constexpr uint32_t kTituloFondo = 0x00C0FF, kSubtotalFondo = 0xFFC000, kTotalFondo = 0x00FFFF, kTotalTexto = 0x0000FF;
QColor Pantalla(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

class InformeVistaTest : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DecimalesDinero = 2;
    Config().SeparadorMilesInformes = -1;
    Config().SignoMonedaInformes = QStringLiteral("$");
    const QString ruta = Datos() + QStringLiteral("OBRA.INV");
    ASSERT_TRUE(prueba::EscribirBytes(ruta, Registro("C1", "CEMENTO", "MAT", "1500") + Registro("A1", "ARENA", "MAT", "700") +
                                                Registro("V1", "VIBRADOR", "EQU", "2500")));
    c.Ruta = ruta;
    c.LargoRegistro = L;
    c.Campos = {{1, 5, {QStringLiteral(" CÓDIGO ")}},
                {6, 12, {QStringLiteral(" NOMBRE ")}},
                {18, 3, {QStringLiteral(" GRUPO ")}},
                {21, 10, {QStringLiteral(" VALOR ")}, "V", 1}};
    c.ColumnasFijas = 1;
    c.Visibles = {1, 2, 3, 4};
    c.Totales = {4};
    c.Grupos = {3};
    c.Subtotales = c.TotalGeneral = true;
    c.ColumnasEtiquetaSubtotal = 2;
    Configuracion& k = Config();
    k.PrimerPlanoColumnas = k.PrimerPlanoTitulos = 0;
    k.SegundoPlanoColumnas = kTituloFondo;
    k.SegundoPlanoTitulos = kSubtotalFondo;
    k.SegundoPlanoTotales = kTotalFondo;
    k.PrimerPlanoTotales = kTotalTexto;
    k.SombrasInformes = -1;
  }
  // The rectangle of grid cell (fila, col) in the view's picture.
  QRect Celda(const VistaCuadricula& v, int fila, int col) const {
    const int FR = grilla.FixedRows(), FC = grilla.FixedCols();
    const QPoint origen = v.viewport()->mapTo(&v, QPoint(0, 0));
    if (fila < FR && col < FC)  // the corner
      return QRect(v.verticalHeader()->mapTo(&v, QPoint(0, 0)).x(), v.horizontalHeader()->mapTo(&v, QPoint(0, 0)).y(),
                   v.verticalHeader()->width(), v.horizontalHeader()->height());
    if (fila < FR) {
      const int x = v.columnViewportPosition(col - FC) + origen.x();
      return QRect(x, v.horizontalHeader()->mapTo(&v, QPoint(0, 0)).y(), v.columnWidth(col - FC),
                   v.horizontalHeader()->height());
    }
    const QRect r = v.visualRect(v.Modelo()->index(fila - FR, std::max(0, col - FC)));
    if (col >= FC) return r.translated(origen);
    return QRect(v.verticalHeader()->mapTo(&v, QPoint(0, 0)).x(), r.top() + origen.y(), v.verticalHeader()->width(),
                 r.height());
  }
  // Pixels of the cell in the given colour, and those darker than mid grey (the text's ink).
  static int Pixeles(const QImage& im, const QRect& r, const QColor& color) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += QColor(im.pixel(x, y)) == color;
    return n;
  }
  static int Tinta(const QImage& im, const QRect& r, bool rojo) {
    int n = 0;
    for (int y = r.top() + 1; y < r.bottom(); ++y)
      for (int x = r.left() + 1; x < r.right(); ++x) {
        const QColor c(im.pixel(x, y));
        n += rojo ? (c.red() > 128 && c.green() < 100 && c.blue() < 100) : (c.lightness() < 100);
      }
    return n;
  }
  DefinicionListado c;
  Cuadricula grilla;
};

// Rows: 0 titles; 1 heading MAT, 2-3 data, 4 subtotal; 5 heading EQU, 6 data, 7 subtotal; 8 total.
TEST_F(InformeVistaTest, LaVistaPintaLosEstilosDelInforme) {
  ASSERT_TRUE(ListarInforme(c, grilla, nullptr).Correcto);
  AutoajustarColumnas(0, grilla.Cols() - 1, grilla);
  ASSERT_EQ(grilla.TextoCelda(8, 3), "$4,700.00");
  // A body cell with the same text as a title, to compare weights.
  grilla.TextMatrix(3, 1, QStringLiteral(" CÓDIGO "));
  VistaCuadricula v(grilla);
  v.resize(600, 260);
  v.show();
  v.Sincronizar();
  const QImage im = v.grab().toImage();
  ASSERT_FALSE(im.isNull());
  auto mayoria = [&](int fila, int col, uint32_t color) {
    const QRect r = Celda(v, fila, col);
    return Pixeles(im, r, Pantalla(color)) * 2 > r.width() * r.height();
  };
  // Title cells (the fixed row, the corner included) in the title colour; the total row's
  // amount in the totals' background with red text; subtotal and heading cells in theirs.
  EXPECT_TRUE(mayoria(0, 0, kTituloFondo));
  EXPECT_TRUE(mayoria(0, 3, kTituloFondo));
  EXPECT_TRUE(mayoria(8, 3, kTotalFondo));
  EXPECT_GT(Tinta(im, Celda(v, 8, 3), true), 10);
  EXPECT_TRUE(mayoria(4, 3, kSubtotalFondo));
  EXPECT_TRUE(mayoria(1, 0, kSubtotalFondo));  // the heading's first cell, in the fixed column
  EXPECT_TRUE(mayoria(1, 1, kSubtotalFondo));
  EXPECT_FALSE(mayoria(2, 1, kSubtotalFondo));  // a data cell stays white
  EXPECT_TRUE(mayoria(2, 1, 0xFFFFFF));
  // Header cells are bold: the title " CÓDIGO " has more ink than the same text in a body cell.
  const int negrita = Tinta(im, Celda(v, 0, 0), false), normal = Tinta(im, Celda(v, 3, 1), false);
  EXPECT_GT(normal, 10);
  EXPECT_GT(negrita, normal * 11 / 10) << negrita << " " << normal;
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    im.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/informe_estilos.png"));
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// Two group fields, the second a quantity shown formatted: a new group starts whenever
// the formatted quantity changes within the same first field.
TEST_F(InformeVistaTest, DosCamposDeGrupoConUnaCantidad) {
  const QString ruta = c.Ruta;
  // The name field carries the quantity here: 1, 1.000 (shown as 1), 2.
  ASSERT_TRUE(prueba::EscribirBytes(ruta, Registro("A", "1", "G1", "10") + Registro("B", "1.000", "G1", "5") +
                                              Registro("C", "2", "G1", "7")));
  c.Campos[1].Tipo = "C";
  c.ColumnasFijas = 0;
  c.Grupos = {3, 2};
  c.ColumnasEtiquetaSubtotal = 0;
  c.Visibles = {1, 2, 4};
  c.Totales = {4};
  ASSERT_TRUE(ListarInforme(c, grilla, nullptr).Correcto);
  std::vector<std::string> filas;
  for (int f = 0; f < grilla.Rows(); ++f) {
    std::string s;
    for (int k = 0; k < grilla.Cols(); ++k) s += (k ? "|" : "") + std::string(grilla.TextoCelda(f, k));
    filas.push_back(s);
  }
  EXPECT_EQ(filas, (std::vector<std::string>{" C\xD3" "DIGO | NOMBRE | VALOR ", "G1||", "A|1|$10.00", "B|1|$5.00",
                                             "||$15.00", "G1||", "C|2|$7.00", "||$7.00", "||$22.00"}));
}

}  // namespace
}  // namespace velmara
