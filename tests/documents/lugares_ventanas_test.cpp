// Where the data windows put their furniture. In every window with the two navigation
// buttons, in its table view and its "1 x 1" view, the buttons stand on empty ground:
// nothing of the page is drawn under them (no caption, box, frame or text) and no other
// widget of the window lies over them. The captions of the master and document tables show
// whole. The mark of a document, contract or payment in its "1 x 1" view is a box with its
// caption, clear of every other widget.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>

#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "documents/columnas_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/lienzo_editor.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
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
  const struct {
    int codigo;
    const char* nombre;
    bool marca;     // the "1 x 1" view shows the mark's box
    bool titulos;   // the table's captions are the columns' own (contracts and payments
                    // draw theirs on two rows of their own)
  } ventanas[] = {
      {VentanaInsumos, "Insumos", false, true},          {VentanaEmpleados, "Empleados", false, true},
      {VentanaProveedores, "Proveedores", false, true},  {VentanaCentros, "Centros", false, true},
      {VentanaCuentasEntrada, "Cuentas E", false, true}, {VentanaCuentasSalida, "Cuentas S", false, true},
      {VentanaSolicitudes, "Solicitudes", true, true},   {VentanaOrdenes, "Ordenes", true, true},
      {VentanaIngresos, "Ingresos", true, true},         {VentanaEntradas, "Entradas", true, true},
      {VentanaSalidas, "Salidas", true, true},           {VentanaTraslados, "Traslados", true, true},
      {VentanaContratos, "Contratos", true, false},      {VentanaPagosGenerales, "Pagos Generales", true, false},
      {VentanaPagosManoObra, "Pagos M.O.", true, false},
  };
  for (const auto& c : ventanas) {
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

}  // namespace
}  // namespace velmara::prueba
