// Where the data windows put their furniture. In every window with the two navigation
// buttons, in its table view and its "1 x 1" view, the buttons stand on empty ground:
// nothing of the page is drawn under them (no caption, box, frame or text) and no other
// widget of the window lies over them. The captions of the master and document tables show
// whole. The mark of a document, contract or payment in its "1 x 1" view is a box with its
// caption, clear of every other widget.
#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "documents/columnas_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/lienzo_editor.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "masters/registro_maestros.h"
#include "platform/carpetas.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

class LugaresVentanas : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    AgregarRegistrosVentanas(1, 1);
  }
};

// The data windows opened from the menu, with what their views show.
struct VentanaMenu {
  int codigo;
  const char* nombre;
  bool marca;    // the "1 x 1" view shows the mark's box
  bool titulos;  // the table's captions are the columns' own (contracts and payments
                 // draw theirs on two rows of their own)
};
constexpr VentanaMenu kVentanasMenu[] = {
    {VentanaInsumos, "Insumos", false, true},          {VentanaEmpleados, "Empleados", false, true},
    {VentanaProveedores, "Proveedores", false, true},  {VentanaCentros, "Centros", false, true},
    {VentanaCuentasEntrada, "Cuentas E", false, true}, {VentanaCuentasSalida, "Cuentas S", false, true},
    {VentanaSolicitudes, "Solicitudes", true, true},   {VentanaOrdenes, "Ordenes", true, true},
    {VentanaIngresos, "Ingresos", true, true},         {VentanaEntradas, "Entradas", true, true},
    {VentanaSalidas, "Salidas", true, true},           {VentanaTraslados, "Traslados", true, true},
    {VentanaContratos, "Contratos", true, false},      {VentanaPagosGenerales, "Pagos Generales", true, false},
    {VentanaPagosManoObra, "Pagos M.O.", true, false},
};

// A widget's rectangle on the screen.
QRect EnPantalla(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The visible widgets of the window's page other than the canvas itself and `fuera`
// whose rectangles meet `zona` (on the screen).
QStringList WidgetsEn(VentanaEditor* v, const QRect& zona, const QList<QWidget*>& fuera) {
  QStringList encima;
  QWidget* lienzo = v->Vista()->Lienzo();
  for (QWidget* c : v->Vista()->findChildren<QWidget*>()) {
    if (c == lienzo || fuera.contains(c) || !c->isVisibleTo(v) || c->isAncestorOf(lienzo)) continue;
    if (EnPantalla(c).intersects(zona)) encima << c->objectName() + u'/' + QString::fromLatin1(c->metaObject()->className());
  }
  return encima;
}

// The pixels of the page's picture in the rectangle (canvas coordinates) that stand out
// from the first one of their row: a text, a line or a box's edge does; the ground of a
// picture, shaded from top to bottom and with a stray speck of its palette, does not.
int PuntosDistintos(const QImage& imagen, const QRect& r) {
  int distintos = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const QColor fondo = imagen.pixelColor(r.left(), y);
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = imagen.pixelColor(x, y);
      const int diferencia = std::max({std::abs(c.red() - fondo.red()), std::abs(c.green() - fondo.green()),
                                       std::abs(c.blue() - fondo.blue())});
      distintos += diferencia > 48 ? 1 : 0;
    }
  }
  return distintos;
}

TEST_F(LugaresVentanas, NavegacionSobreFondoVacioTitulosEnterosYMarcaConSuRotulo) {
  for (const VentanaMenu& c : kVentanasMenu) {
    for (const int vista : {Vista::Tabla, Vista::Ficha}) {
      SCOPED_TRACE(std::string(c.nombre) + (vista == Vista::Tabla ? " tabla" : " 1 x 1"));
      VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(c.codigo, vista);
      ASSERT_NE(v, nullptr);
      ASSERT_EQ(v->Logica().Editor().ModoEditor, vista);
      QWidget* lienzo = v->Vista()->Lienzo();
      QLabel* nav[2] = {lienzo->findChild<QLabel*>(QStringLiteral("imgNav0")),
                        lienzo->findChild<QLabel*>(QStringLiteral("imgNav1"))};
      ASSERT_TRUE(nav[0] && nav[1]);
      ASSERT_TRUE(nav[0]->isVisibleTo(v) && nav[1]->isVisibleTo(v));
      for (QLabel* b : nav) {
        EXPECT_EQ(WidgetsEn(v, EnPantalla(b), {nav[0], nav[1]}), QStringList()) << b->objectName().toStdString();
        EXPECT_TRUE(lienzo->rect().contains(b->geometry()));
      }
      // Every caption of the table shows whole in its column (its closing blank aside).
      const ModeloEditor& e = v->Logica().Editor();
      if (vista == Vista::Tabla && c.titulos)
        for (const ColumnaEditor& col : e.Columnas) {
          if (col.Oculta) continue;
          for (int fila = 1; fila <= e.FilasTitulo; ++fila) {
            QString titulo = col.Titulo(fila);
            while (titulo.endsWith(u' ')) titulo.chop(1);
            EXPECT_EQ(e.RecortarTextoLienzo(titulo, col.Ancho, true), titulo) << titulo.toStdString() << " " << col.Ancho;
          }
        }
      // The page as it is drawn without the buttons: plain ground where they stand.
      for (QLabel* b : nav) b->hide();
      const QImage pagina = lienzo->grab().toImage();
      if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS"))
        pagina.save(qEnvironmentVariable("VELMARA_CAPTURAS") + QStringLiteral("/lugares_%1_%2.png").arg(c.codigo).arg(vista));
      for (QLabel* b : nav) {
        b->show();
        EXPECT_EQ(PuntosDistintos(pagina, b->geometry()), 0) << b->objectName().toStdString();
      }
      if (c.marca && vista == Vista::Ficha) {
        ASSERT_TRUE(e.MostrarMarcaFicha);
        const QRect caja(e.PosXMarcaFicha + 2, e.PosYMarcaFicha + 10, 14, 14);
        // The caption's place: the strip left of the box where a check box's text stands.
        const QRect rotulo(caja.left() - 64, caja.top(), 60, caja.height());
        EXPECT_EQ(e.TextoMarcaFicha, QStringLiteral("Marcado"));
        EXPECT_GT(PuntosDistintos(pagina, rotulo), 0);  // the caption is drawn there
        const QRect todo(lienzo->mapToGlobal(rotulo.topLeft()), lienzo->mapToGlobal(caja.bottomRight()));
        EXPECT_EQ(WidgetsEn(v, todo, {}), QStringList());
      }
      v->close();
      QApplication::processEvents();
      BorrarVentanas<VentanaEditor>();
    }
  }
}

// The other store of an income or a transfer, a path, shows whole in the "1 x 1" view, in
// a field clear of the card's other fields.
TEST_F(LugaresVentanas, ElAlmacenDeUnTrasladoSeVeEntero) {
  const std::string ruta = "/home/usuario/VELMARA/OBRA NORTE ETAPA DOS";
  for (const int tipo : {DocIngresos, DocTraslados}) {
    SCOPED_TRACE(tipo);
    std::string reg = NuevoDocumento("D1", "20240105", {{"A1", "1", "", "", ""}}, "", "E1");
    FijarCampo(reg, RegDocumento::CampoAlmacenTraslado, ruta);
    ASSERT_TRUE(EscribirBytes(RutaDocumentosTipo(tipo), reg));
    CargarIndicesAlmacen(false);
    VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(VentanaSolicitudes + tipo - 1, Vista::Ficha);
    ASSERT_NE(v, nullptr);
    const ModeloEditor& e = v->Logica().Editor();
    const ColumnaEditor& almacen = e.Col(6);
    ASSERT_FALSE(almacen.Oculta);
    EXPECT_EQ(almacen.Titulo(), QStringLiteral("Almacén"));
    EXPECT_EQ(e.RecortarTextoLienzo(QString::fromStdString(ruta), almacen.Ancho), QString::fromStdString(ruta));
    const QRect campo(almacen.XFicha, almacen.YFicha, almacen.Ancho, e.AltoRenglon);
    for (int c = 1; c < PrimeraColumnaRenglon; ++c) {
      const ColumnaEditor& otra = e.Col(c);
      if (c == 6 || otra.Oculta || otra.XFicha <= 0) continue;
      EXPECT_FALSE(campo.intersects(QRect(otra.XFicha, otra.YFicha, otra.Ancho, e.AltoRenglon))) << c;
    }
    EXPECT_TRUE(QRect(QPoint(0, 0), v->Vista()->Lienzo()->size()).contains(campo));
    v->close();
    QApplication::processEvents();
    BorrarVentanas<VentanaEditor>();
  }
}

// The text a column has to show whole at the window's font: a code (nine digits) in a
// column of nine characters, a date, a figure of the column's format with seven whole
// digits at most, the tax's or discount's percentage in a narrow column that takes one
// (the wider ones hold amounts); empty for other texts.
QString MuestraColumna(const ColumnaEditor& col) {
  const std::string& f = col.Formato;
  if (f == std::string(9, ' ')) return QStringLiteral("000000000");
  if (f == "FFFFFFFF") return QStringLiteral("20261231");
  const size_t punto = f.find('.');
  if (punto == std::string::npos || f.find_first_of("#0") == std::string::npos) return {};
  const bool porcentaje = f.back() == '%';
  if (porcentaje && col.Ancho <= 60) return QStringLiteral("100.00%");
  const qsizetype enteros = qsizetype(std::count_if(f.begin(), f.begin() + qsizetype(punto), [](char k) { return k == '#' || k == '0'; }));
  const qsizetype decimales = qsizetype(std::count_if(f.begin() + qsizetype(punto), f.end(), [](char k) { return k == '#' || k == '0'; }));
  return QString(std::min<qsizetype>(enteros, 7), u'9') + u'.' + QString(decimales, u'9');
}

// At every size "Fuente de Edición" offers, every data window shows its codes, figures and
// dates whole, in the table and in the "1 x 1" view, and its captions a row apart (a row is
// never lower than the captions' font: the card's captions and the table's caption band
// do not run into the values). Each size is a test of its own.
class LugaresVentanasTamano : public LugaresVentanas, public ::testing::WithParamInterface<int> {};

TEST_P(LugaresVentanasTamano, MuestraEnterosCodigosCifrasYFechas) {
  const double antes = Config().FuenteTamanoEdicion;
  const int tamano = GetParam();
  Config().FuenteTamanoEdicion = tamano;
  for (const VentanaMenu& c : kVentanasMenu) {
    for (const int vista : {Vista::Tabla, Vista::Ficha}) {
      SCOPED_TRACE(std::string(c.nombre) + (vista == Vista::Tabla ? " tabla " : " 1 x 1 ") + std::to_string(tamano));
      VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(c.codigo, vista);
      ASSERT_NE(v, nullptr);
      const ModeloEditor& e = v->Logica().Editor();
      const QFontMetrics celdas(e.FuenteCeldas());
      ASSERT_EQ(e.FuenteCeldas().pixelSize(), int(std::lround(tamano * 96.0 / 72.0)));
      EXPECT_GE(e.AltoRenglon, QFontMetrics(e.FuenteTitulos()).height());
      for (int k = 1; k <= e.NumColumnas(); ++k) {
        const ColumnaEditor& col = e.Col(k);
        const QString muestra = MuestraColumna(col);
        if (col.Oculta || muestra.isEmpty() || (vista != Vista::Tabla && e.LugarEnFicha(k) == 0)) continue;
        // The width the view gives the field: the plain card's header fields share its width.
        const int ancho = vista != Vista::Tabla && !e.FichaPersonalizada && k < e.PrimerCampoComponente ? e.AnchoFicha() : col.Ancho;
        EXPECT_EQ(e.RecortarTextoLienzo(muestra, ancho), muestra)
            << k << " " << col.Titulo().toStdString() << " " << ancho << " < " << celdas.horizontalAdvance(muestra);
      }
      v->close();
      QApplication::processEvents();
      BorrarVentanas<VentanaEditor>();
    }
  }
  Config().FuenteTamanoEdicion = antes;
}

INSTANTIATE_TEST_SUITE_P(LugaresVentanas, LugaresVentanasTamano,
                         ::testing::Range(kFuenteEdicionMinima, kFuenteEdicionMaxima + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "Tamano" + std::to_string(i.param); });

}  // namespace
}  // namespace velmara::prueba
