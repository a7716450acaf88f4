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
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "documents/columnas_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/caja_edicion.h"
#include "editor/escala_vista.h"
#include "editor/lienzo_editor.h"
#include "editor/ventana_lista.h"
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
#include "shell/tiras_imagenes.h"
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

// The boxes a card view puts its values and captions in, in the view's own measures: each
// field on its own place (a line field on the page shown), and each caption the editor
// writes beside a designed card's field.
std::vector<std::pair<QString, QRect>> CajasFicha(const ModeloEditor& e) {
  std::vector<std::pair<QString, QRect>> cajas;
  const QFontMetrics titulos(e.FuenteTitulos());
  for (int k = 1; k <= e.NumColumnas(); ++k) {
    const ColumnaEditor& col = e.Col(k);
    if (col.Oculta || e.LugarEnFicha(k) != k) continue;
    const QString nombre = QString::number(k) + u' ' + col.Titulo().trimmed();
    if (!e.FichaPersonalizada) {
      const int ancho = k < e.PrimerCampoComponente ? e.AnchoFicha() : col.Ancho;
      cajas.emplace_back(nombre, QRect(e.AnchoFicha() + e.MargenIzquierdoEditor + 3, e.YCampoFicha(k), ancho, e.AltoRenglon));
      continue;
    }
    const int alto = col.LineasCampo > 0 ? col.LineasCampo * e.AltoRenglon : e.AltoRenglon;
    cajas.emplace_back(nombre, QRect(col.XFicha, col.YFicha, col.Ancho, alto));
    const QString titulo = col.Titulo();
    if (!titulo.isEmpty() && e.TitulosSobreImagen) {
      const int ancho = titulos.horizontalAdvance(titulo);
      cajas.emplace_back(nombre + QStringLiteral(" (título)"),
                         QRect(col.XFicha - 3 - ancho, col.YFicha - 1, ancho, titulos.height()));
    }
  }
  return cajas;
}

class LugaresVentanasTamano : public LugaresVentanas, public testing::WithParamInterface<int> {};

// At every size "Fuente de Edición" offers, every data window, in its table, its "1 x 1"
// view and a document's creation view: shows its data font at that size; holds each code, figure and date whole in
// its column or field, on the canvas and in the edit box on it; keeps the fields and captions
// of its card apart; and shows its page (picture, canvas, edit box, toolbar) grown as one,
// in a window inside the screen that scrolls where the page outgrows it.
TEST_P(LugaresVentanasTamano, CodigosCifrasYFechasEnterosYNadaSeMonta) {
  const int tamano = GetParam();
  Config().FuenteTamanoEdicion = tamano;
  const int pixeles = int(std::lround(tamano * 96.0 / 72.0));
  for (const VentanaMenu& c : kVentanasMenu) {
    for (const int vista : {Vista::Tabla, Vista::Ficha, Vista::Creacion}) {
      // The documents have a creation view too.
      if (vista == Vista::Creacion && !(c.marca && c.titulos)) continue;
      SCOPED_TRACE(std::string(c.nombre) + (vista == Vista::Tabla ? " tabla " : vista == Vista::Ficha ? " 1 x 1 " : " creación ") +
                   std::to_string(tamano));
      VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(c.codigo, vista);
      ASSERT_NE(v, nullptr);
      const ModeloEditor& e = v->Logica().Editor();
      ASSERT_EQ(e.ModoEditor, vista);
      const double escala = e.EscalaVista;
      // Up to 9 the font as chosen on the view as laid out; above it the view grows with
      // the text, by the text's own growth.
      if (tamano <= 9) {
        EXPECT_EQ(escala, 1);
        EXPECT_EQ(e.FuenteCeldas().pixelSize(), pixeles);
      } else {
        EXPECT_NEAR(escala, tamano / 9.0, 0.05);
        EXPECT_EQ(e.FuenteCeldas().pixelSize(), 12);
      }
      EXPECT_NEAR(e.FuenteCajaEdicion().pixelSize(), pixeles, 1);
      EXPECT_GE(e.AltoRenglon, QFontMetrics(e.FuenteTitulos()).height());
      const QFontMetrics caja(e.FuenteCajaEdicion());
      for (int k = 1; k <= e.NumColumnas(); ++k) {
        const ColumnaEditor& col = e.Col(k);
        const QString muestra = MuestraColumna(col);
        if (col.Oculta || muestra.isEmpty() || (vista != Vista::Tabla && e.LugarEnFicha(k) == 0)) continue;
        // The width the view gives the field: the plain card's header fields share its width.
        const int ancho = vista != Vista::Tabla && !e.FichaPersonalizada && k < e.PrimerCampoComponente ? e.AnchoFicha() : col.Ancho;
        EXPECT_EQ(e.RecortarTextoLienzo(muestra, ancho), muestra) << k << " " << col.Titulo().toStdString() << " " << ancho;
        EXPECT_LT(caja.horizontalAdvance(muestra), Ampliar(QRect(0, 0, ancho, 1), escala).width())
            << k << " " << col.Titulo().toStdString();
      }
      if (vista != Vista::Tabla) {
        const auto cajas = CajasFicha(e);
        for (size_t i = 0; i < cajas.size(); ++i)
          for (size_t j = i + 1; j < cajas.size(); ++j)
            EXPECT_FALSE(cajas[i].second.intersects(cajas[j].second))
                << cajas[i].first.toStdString() << " / " << cajas[j].first.toStdString();
      }
      // The page as one: canvas, edit box and toolbar grown by the same measure.
      PanelEditor* pagina = v->Vista();
      QWidget* lienzo = pagina->Lienzo();
      EXPECT_EQ(pagina->size(), Ampliar(QSize(e.AnchoVentana, e.AltoVentana), escala));
      EXPECT_EQ(lienzo->geometry(), Ampliar(e.RectLienzo, escala));
      EXPECT_EQ(e.Lienzo.size(), lienzo->size());
      EXPECT_EQ(pagina->CajaEnUso()->geometry(), Ampliar(e.Caja.Rect, escala));
      for (int i = 0; i < NumHerramientas; ++i) {
        QWidget* boton = v->Imagen(i);
        if (!boton->isVisibleTo(v)) continue;
        EXPECT_TRUE(lienzo->rect().contains(boton->geometry())) << i;
        EXPECT_EQ(boton->pos(), Ampliar(QPoint(v->Logica().Herramientas[size_t(i)].x, v->Logica().Herramientas[size_t(i)].y), escala)) << i;
      }
      // The window stays inside the screen; what it cannot show scrolls.
      const QSize util = EspacioUtilVentana(*v);
      EXPECT_LE(v->width(), util.width());
      EXPECT_LE(v->height(), util.height());
      auto* area = v->findChild<QScrollArea*>();
      ASSERT_NE(area, nullptr);
      if (pagina->width() > area->viewport()->width()) {
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
      }
      if (pagina->height() > area->viewport()->height()) {
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
      }
      if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS"))
        lienzo->grab().save(qEnvironmentVariable("VELMARA_CAPTURAS") +
                            QStringLiteral("/tamano_%1_%2_%3.png").arg(tamano).arg(c.codigo).arg(vista));
      v->close();
      QApplication::processEvents();
      BorrarVentanas<VentanaEditor>();
    }
  }
}

// Where the edit box is on the page and what of the page the window shows.
struct CajaEnArea {
  QRect caja;     // the box with its margin, as far as the page reaches (page coordinates)
  QRect visible;  // the part of the page in view
};
CajaEnArea MedirCaja(VentanaEditor* v) {
  auto* area = v->findChild<QScrollArea*>();
  QWidget* pagina = area->widget();
  QWidget* caja = v->Vista()->CajaEnUso();
  const int m = kMargenCajaVisible;
  return {QRect(caja->mapTo(pagina, QPoint(0, 0)), caja->size()).adjusted(-m, -m, m, m).intersected(pagina->rect()),
          QRect(-pagina->pos(), area->viewport()->size())};
}
// The box shows whole with its margin; a box larger than the view shows its start.
::testing::AssertionResult CajaEntera(VentanaEditor* v) {
  const CajaEnArea c = MedirCaja(v);
  if (!v->Vista()->CajaEnUso()->isVisibleTo(v)) return ::testing::AssertionFailure() << "the edit box is hidden";
  const bool ancho = c.caja.width() > c.visible.width() ? c.visible.left() == c.caja.left()
                                                        : c.caja.left() >= c.visible.left() && c.caja.right() <= c.visible.right();
  const bool alto = c.caja.height() > c.visible.height() ? c.visible.top() == c.caja.top()
                                                         : c.caja.top() >= c.visible.top() && c.caja.bottom() <= c.visible.bottom();
  if (ancho && alto) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "field " << v->Logica().Editor().ColumnaActual << ": box " << c.caja.x() << ","
                                       << c.caja.y() << " " << c.caja.width() << "x" << c.caja.height() << ", view "
                                       << c.visible.x() << "," << c.visible.y() << " " << c.visible.width() << "x"
                                       << c.visible.height();
}

// At every size of "Fuente de Edición", in the card and creation views of every data window
// (documents, contracts, payments, masters), on a screen smaller than their page: after a
// question answered, after each move by keys (Ctrl+Home, Enter through the header into
// the lines, Tab, Shift+Tab, Home, End, the arrows) and after a pick list's choice, the
// window shows the whole edit box with a margin round it, on both axes.
TEST_P(LugaresVentanasTamano, LaCajaSeVeEnteraTrasCadaMovimiento) {
  const int tamano = GetParam();
  Config().FuenteTamanoEdicion = tamano;
  // A pick list chooses the fixture's record of its kind.
  QString elegido;
  ServiciosVentanasEditor().MostrarLista = [&elegido](const ParametrosVentana& p) {
    if (p.EtiquetaRetornoVentana && !elegido.isEmpty()) p.EtiquetaRetornoVentana(elegido);
    return ResultadoVentana{};
  };
  for (const VentanaMenu& c : kVentanasMenu) {
    for (const int vista : {Vista::Ficha, Vista::Creacion}) {
      SCOPED_TRACE(std::string(c.nombre) + (vista == Vista::Ficha ? " 1 x 1 " : " creación ") + std::to_string(tamano));
      VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(c.codigo, vista);
      ASSERT_NE(v, nullptr);
      ModeloEditor& e = v->Logica().Editor();
      ASSERT_EQ(e.ModoEditor, vista);
      auto* area = v->findChild<QScrollArea*>();
      ASSERT_NE(area, nullptr);
      ASSERT_GT(v->Vista()->width(), area->viewport()->width());  // the page outgrows the screen
      EXPECT_TRUE(CajaEntera(v)) << "opened";
      auto Tecla = [&](Qt::Key k, Qt::KeyboardModifiers m, const char* nombre) {
        QTest::keyClick(v->Vista()->CajaEnUso(), k, m);
        EXPECT_TRUE(CajaEntera(v)) << nombre;
      };
      // A question answered No (the duplicate of the record), the page scrolled away first.
      area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
      GuionUsuario::Responder(RespNo, QStringLiteral("duplicar"));
      Tecla(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "question");
      GuionUsuario::ComprobarRespuestasUsadas();
      if (vista == Vista::Ficha) Tecla(Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home");
      for (int i = 0; i < 14; ++i) Tecla(Qt::Key_Return, Qt::NoModifier, "Enter");
      for (int i = 0; i < 3; ++i) Tecla(Qt::Key_Tab, Qt::NoModifier, "Tab");
      Tecla(Qt::Key_Tab, Qt::ShiftModifier, "Shift+Tab");
      for (const Qt::Key k : {Qt::Key_End, Qt::Key_End, Qt::Key_Home, Qt::Key_Home, Qt::Key_End})
        Tecla(k, Qt::NoModifier, k == Qt::Key_End ? "End" : "Home");
      Tecla(Qt::Key_Down, Qt::NoModifier, "Down");
      Tecla(Qt::Key_Up, Qt::NoModifier, "Up");
      if (vista == Vista::Ficha) {
        Tecla(Qt::Key_End, Qt::ControlModifier, "Ctrl+End");
        Tecla(Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home");
      }
      // A pick: an insumo on a document's line (the next line follows), a contract's
      // contractor, a payment's account; the box placed by hand on the field first, where
      // a click would put it, and the page scrolled back to its corner.
      int campo = 0;
      if (c.codigo >= VentanaSolicitudes && c.codigo <= VentanaTraslados) campo = ColumnaRenglon(2, 1), elegido = "A1";
      else if (c.codigo == VentanaContratos) campo = 3, elegido = "P1";
      else if (c.codigo == VentanaPagosGenerales || c.codigo == VentanaPagosManoObra) campo = 5, elegido = "1105";
      if (campo > 0) {
        e.ColumnaActual = campo;
        e.UbicarCajaEdicion();
        v->Actualizar();
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
        Tecla(Qt::Key_Tab, Qt::ControlModifier, "pick");
        elegido.clear();
      }
      e.CambiosPendientes = false;
      v->close();
      QApplication::processEvents();
      BorrarVentanas<VentanaEditor>();
    }
  }
  ServiciosVentanasEditor().MostrarLista = nullptr;
}

// The pick lists of the data windows, as the windows hand them over (Ctrl+Tab on a field),
// stay inside the screen at every size of the auxiliary windows' font, a first opening with
// no geometry file too: where their columns are wider than the screen the list takes the
// screen's width and scrolls sideways as far as its last column. A width a list was left at
// one size does not outlive a change back: after 13 and then 9 it opens as it did at 9.
TEST_F(LugaresVentanas, LasListasQuedanDentroDeLaPantalla) {
  struct Lista {
    const char* nombre;
    int ventana;
    int columna;
  };
  const int codigo = ColumnaRenglon(1, 1), centro = ColumnaRenglon(1, 4), tercero = RegDocumento::ProveedorEmpleado;
  const Lista listas[] = {
      {"insumos de Salidas", VentanaSalidas, codigo},         {"insumos de Entradas", VentanaEntradas, codigo},
      {"insumos de Solicitudes", VentanaSolicitudes, codigo}, {"insumos de Ordenes", VentanaOrdenes, codigo},
      {"insumos de Traslados", VentanaTraslados, codigo},     {"contratos de Pagos Generales", VentanaPagosGenerales, 2},
      {"proveedores de Ordenes", VentanaOrdenes, tercero},    {"empleados de Salidas", VentanaSalidas, tercero},
      {"centros de Salidas", VentanaSalidas, centro},
  };
  ASSERT_TRUE(SembrarImagenesPrograma(QStringLiteral("Skin01")));  // the lists' buttons
  for (const Lista& l : listas) {
    SCOPED_TRACE(l.nombre);
    std::optional<ParametrosVentana> pedida;
    VentanaEditor* w = AbrirDesdeMenu<VentanaEditor>(l.ventana, Vista::Ficha);
    ASSERT_NE(w, nullptr);
    ServiciosVentanasEditor().MostrarLista = [&pedida](const ParametrosVentana& p) {
      pedida = p;
      return ResultadoVentana{};
    };
    ModeloEditor& e = w->Logica().Editor();
    e.ColumnaActual = l.columna;
    e.UbicarCajaEdicion();
    w->Actualizar();
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab, Qt::ControlModifier);
    ServiciosVentanasEditor().MostrarLista = nullptr;
    w->close();
    QApplication::processEvents();
    BorrarVentanas<VentanaEditor>();
    ASSERT_TRUE(pedida.has_value());
    QFile::remove(RutaInfoVentana(pedida->NumeroVentana));
    std::vector<int> anchosA9;
    for (const int tamano : {6, 7, 8, 9, 10, 11, 12, 13, 14, 9}) {
      SCOPED_TRACE(tamano);
      ParametrosVentana p = *pedida;
      p.TamanoFuenteVentana = tamano;
      Ventana v(p);
      v.show();
      QApplication::processEvents();
      const QRect util = v.screen()->availableGeometry();
      const QRect ventana = v.frameGeometry();
      EXPECT_GE(ventana.left(), util.left());
      EXPECT_LE(ventana.right(), util.right());
      EXPECT_GE(ventana.top(), util.top());
      EXPECT_LE(ventana.bottom(), util.bottom());
      // Every column within reach.
      auto* area = v.findChild<QScrollArea*>(QStringLiteral("areaLista"));
      ASSERT_NE(area, nullptr);
      EXPECT_EQ(v.Lienzo()->width(), v.Modelo().AnchoListaVentana());
      EXPECT_EQ(area->horizontalScrollBar()->maximum(), std::max(0, v.Lienzo()->width() - area->viewport()->width()));
      EXPECT_LE(v.Lienzo()->width() - area->horizontalScrollBar()->maximum(), area->viewport()->width());
      if (tamano == 9 && anchosA9.empty()) {
        anchosA9 = v.Modelo().P().AnchosVentana;
      } else if (tamano == 9) {
        EXPECT_EQ(v.Modelo().P().AnchosVentana, anchosA9);
      }
      v.close();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LugaresVentanas, LugaresVentanasTamano,
                         ::testing::Range(kFuenteEdicionMinima, kFuenteEdicionMaxima + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "Tamano" + std::to_string(i.param); });

}  // namespace
}  // namespace velmara::prueba
