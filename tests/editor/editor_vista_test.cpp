// The editor's widgets headless: keys typed into the edit box reach the model through the
// type filter and the key dispatch, the canvas takes clicks, the scroll bar pages, and
// the page reaches the file.
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QPlainTextEdit>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "editor/barra_editor.h"
#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "editor/modelo_editor.h"
#include "tests/apoyo/editor_tabla.h"
#include "kernel/registros.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Record length in bytes; the fields used below end at position 41, so the rest of each record
// stays blank.
constexpr int kLargo = 60;

// Shared ground for the tests: Escribir fills the data file, Abrir builds a four-column table over
// it and shows the panel, and each test then sends keys or clicks and reads back the model, the
// canvas or the file. Escribir, or another write to ruta_, comes before Abrir in each test.
class PanelEditorPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ruta_ = Datos() + QStringLiteral("LISTA.DAT");
  }
  // Writes n records end to end with no separator, so record i starts at byte (i - 1) * kLargo.
  // Code, name and quantity all derive from i, which lets a test tell from the text alone which
  // record it is on: record 19 reads "Nombre 19".
  void Escribir(int n) {
    std::string todo;
    for (int i = 1; i <= n; ++i) {
      std::string r = RegistroEnBlanco(kLargo);
      char c[16];
      // Nine digits fill the code field exactly, so record 1 reads "000000001".
      std::snprintf(c, sizeof c, "%09d", i);
      FijarCampo(r, {1, 9}, c);
      FijarCampo(r, {11, 20}, "Nombre " + std::to_string(i));
      FijarCampo(r, {31, 10}, std::to_string(i));
      FijarCampo(r, {41, 1}, "A");
      todo += r;
    }
    // A fatal assertion returns from this helper only, which is why the helper is void; the
    // calling test goes on after a failed write.
    ASSERT_TRUE(prueba::EscribirBytes(ruta_, todo));
  }
  // The caller owns the panel, while the model is held by reference and configured before the
  // panel is built on it. The settings passed in ajustar run after the defaults and before the
  // first drawing, so they can override any of them and already show on the first page.
  std::unique_ptr<PanelEditor> Abrir(const std::function<void(ModeloEditor&)>& ajustar = {}) {
    ModeloEditor& e = EditorTabla();
    e.RutaArchivoActual = ruta_;
    e.LargoRegistroActual = kLargo;
    e.PosicionMarca = kLargo;
    e.ConIndiceCodigos = true;
    // The vector is filled before Col is used, and Col counts from 1, so these four entries are
    // Col(1) to Col(4).
    e.Columnas = {ColumnaEditor{}, ColumnaEditor{}, ColumnaEditor{}, ColumnaEditor{}};
    auto poner = [](ColumnaEditor& c, int i, int l, const char* t, int a, std::string f) {
      c.InicioCampo = i;
      c.LargoCampo = l;
      c.Titulos = {QString::fromUtf8(t)};
      c.Ancho = a;
      c.Formato = std::move(f);
    };
    // Start and length must match the fields Escribir writes: 1 to 9, 11 to 30, 31 to 40 and 41.
    // The last argument is the format that governs typing: the number format takes digits and a
    // point, and "A" turns letters into capitals.
    poner(e.Col(1), 1, 9, " Código ", 80, std::string(9, ' '));
    poner(e.Col(2), 11, 20, " Nombre ", 160, std::string(20, ' '));
    poner(e.Col(3), 31, 10, " Cantidad ", 80, "######0.00");
    poner(e.Col(4), 41, 1, " Letra ", 40, "A");
    e.Col(3).Alineacion = 1;
    e.RenglonesPagina = 10;
    e.MostrarPosicion = true;
    if (ajustar) ajustar(e);
    auto v = std::make_unique<PanelEditor>(e);
    v->Abrir();
    // Without show the child widgets would report isVisible as false, and the visibility checks in
    // the tests would fail.
    v->show();
    return v;
  }
  QString ruta_;
};

// One long session on a single panel, where each step starts from the cell and page the previous
// one left, so steps can't be reordered without recalculating the expected records.
TEST_F(PanelEditorPrueba, TeclearFiltrarYGrabar) {
  Escribir(25);
  auto v = Abrir();
  ModeloEditor& e = v->Modelo();
  CajaEdicion* caja = v->Caja();
  ASSERT_TRUE(caja->isVisible());
  EXPECT_EQ(caja->text(), QStringLiteral("000000001"));
  EXPECT_EQ(caja->geometry(), e.Caja.Rect);
  EXPECT_TRUE(v->Barra()->isVisible());
  // With 25 records and 10 rows the last full page starts at 25 - 10 + 1 = 16.
  EXPECT_EQ(v->Barra()->maximum(), 16);

  // Tab moves between cells, never the focus.
  QTest::keyClick(caja, Qt::Key_Tab);
  EXPECT_EQ(e.ColumnaActual, 2);
  EXPECT_EQ(caja->text(), QStringLiteral("Nombre 1"));
  // Selecting first makes the typing replace the old text instead of adding to it.
  caja->selectAll();
  QTest::keyClicks(caja, QStringLiteral("Cemento"));
  QTest::keyClick(caja, Qt::Key_Tab);
  // Letters are refused in the quantity; digits and one point pass.
  caja->selectAll();
  // The x is dropped, and so is the second point, while the 0 after it still passes: 1, 2, point,
  // 5, 0.
  QTest::keyClicks(caja, QStringLiteral("1x2.5.0"));
  EXPECT_EQ(caja->text(), QStringLiteral("12.50"));
  QTest::keyClick(caja, Qt::Key_Tab);
  // The letters column makes capitals.
  caja->selectAll();
  QTest::keyClicks(caja, QStringLiteral("b"));
  EXPECT_EQ(caja->text(), QStringLiteral("B"));
  QTest::keyClick(caja, Qt::Key_PageDown);
  // A page is 10 rows, so the first visible record goes from 1 to 11 and the bar follows.
  EXPECT_EQ(e.PrimerRegistroVisible, 11);
  EXPECT_EQ(v->Barra()->value(), 11);

  std::string r;
  // Read from the file and not from the model: paging has already stored the three edited cells of
  // record 1, with no question asked.
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 1, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {11, 20}), "Cemento");
  EXPECT_EQ(LeerCampoRecortado(r, {31, 10}), "12.50");
  EXPECT_EQ(LeerCampoRecortado(r, {41, 1}), "B");

  // The user's scroll bar move saves what was typed and pages; the program's own
  // settings never reach the model.
  caja->selectAll();
  QTest::keyClicks(caja, QStringLiteral("c"));
  v->Barra()->setValue(16);
  EXPECT_EQ(e.PrimerRegistroVisible, 16);
  // After the page down the cursor was on record 11, still in column 4, so that is where the typed
  // letter has to land, not on a record of the new page.
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 11, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {41, 1}), "C");
  // Sincronizar carries the model's value to the widget. If that change were taken for a user's
  // move, the page would jump to record 3.
  e.Barra.Valor = 3;
  v->Sincronizar();
  EXPECT_EQ(e.PrimerRegistroVisible, 16);

  // A click on a cell of row 4, column 2.
  const QPoint punto(e.XColumna(2) + 10, e.YRenglon(4) + e.AltoRenglon / 2);
  QTest::mouseClick(v->Lienzo(), Qt::LeftButton, {}, punto);
  // RegistroActual is the row on the page, not the record in the file: with 16 on top, row 4 holds
  // record 16 + 4 - 1 = 19.
  EXPECT_EQ(e.RegistroActual, 4);
  EXPECT_EQ(e.ColumnaActual, 2);
  EXPECT_EQ(caja->text(), QStringLiteral("Nombre 19"));

  // A text typed and left in the box is asked about at closing; Cancel keeps it.
  caja->selectAll();
  QTest::keyClicks(caja, QStringLiteral("Arena"));
  // The answer is set before the call that asks, together with the text of the question expected.
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Ha realizado cambios. Desea grabarlos?"));
  EXPECT_FALSE(v->ConfirmarCierre());
  EXPECT_EQ(caja->text(), QStringLiteral("Arena"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Ha realizado cambios. Desea grabarlos?"));
  EXPECT_TRUE(v->ConfirmarCierre());
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 19, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {11, 20}), "Arena");
}

// F2 switches the arrows from moving between cells to moving the caret, and Down leaves that mode
// again.
TEST_F(PanelEditorPrueba, F2EditaDentroDeLaCajaYLaRuedaNoMueve) {
  Escribir(25);
  auto v = Abrir();
  ModeloEditor& e = v->Modelo();
  CajaEdicion* caja = v->Caja();
  QTest::keyClick(caja, Qt::Key_Tab);
  QTest::keyClick(caja, Qt::Key_F2);
  EXPECT_FALSE(e.ModoNavegacion);
  EXPECT_EQ(caja->palette().color(QPalette::Base), ColorDesdeValor(e.ColorFondoEditor));
  // The caret starts at 0 so that Right has room to move it; at the end of the text the key would
  // have nothing to show.
  caja->setCursorPosition(0);
  QTest::keyClick(caja, Qt::Key_Right);  // moves the caret, not the cell
  EXPECT_EQ(e.ColumnaActual, 2);
  EXPECT_EQ(caja->cursorPosition(), 1);
  QTest::keyClick(caja, Qt::Key_Down);  // back to navigation, one row down
  EXPECT_TRUE(e.ModoNavegacion);
  EXPECT_EQ(e.RegistroActual, 2);
  // An angle of -120 is one notch down. There are 15 more records below the page, so the first
  // record staying at 1 proves that the wheel is ignored, not that the end was reached.
  QWheelEvent rueda(QPointF(20, 40), v->Lienzo()->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(v->Lienzo(), &rueda);
  EXPECT_EQ(e.PrimerRegistroVisible, 1);
  EXPECT_TRUE(v->ConfirmarCierre());
  // Nothing was typed, so closing must not ask anything.
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// In the card view a column with several lines swaps the one-line box for a multi-line one, and
// only one of the two is visible at a time.
TEST_F(PanelEditorPrueba, FichaDisenadaConCampoDeVariasLineas) {
  Escribir(3);
  auto v = Abrir([](ModeloEditor& e) {
    e.ModoEditor = Vista::Ficha;
    e.FichaPersonalizada = true;
    // The array counts from 0 and the columns from 1, hence y[c - 1]; column 2 gets 40, the top
    // expected for the box further down.
    const int y[] = {10, 40, 100, 130};
    for (int c = 1; c <= 4; ++c) {
      e.Col(c).XFicha = 120;
      e.Col(c).YFicha = y[c - 1];
    }
    e.Col(2).LineasCampo = 3;
    e.Col(2).Ancho = 60;
    e.RegistroActual = 2;
  });
  ModeloEditor& e = v->Modelo();
  CajaEdicion* una = v->Caja();
  QPlainTextEdit* varias = v->CajaVariasLineas();
  EXPECT_TRUE(una->isVisible());
  EXPECT_FALSE(varias->isVisible());
  QTest::keyClick(una, Qt::Key_Tab);
  ASSERT_EQ(e.ColumnaActual, 2);
  EXPECT_TRUE(e.Caja.Multilinea);
  EXPECT_FALSE(una->isVisible());
  ASSERT_TRUE(varias->isVisible());
  EXPECT_EQ(varias->geometry(), QRect(120, 40, 60, 3 * e.AltoRenglon));
  EXPECT_EQ(varias->toPlainText(), QStringLiteral("Nombre 2"));
  varias->selectAll();
  // Twenty characters at most, as the field.
  QTest::keyClicks(varias, QStringLiteral("Una descripcion larga que no cabe"));
  EXPECT_EQ(varias->toPlainText().size(), 20);
  QTest::keyClick(varias, Qt::Key_Tab);
  EXPECT_EQ(e.ColumnaActual, 3);
  EXPECT_TRUE(una->isVisible());
  // The card holds a single record, so its cells are in row 0, and column 2 is index 1. Tab has
  // moved the text to the model; the file gets it only after the answer at closing.
  EXPECT_EQ(DeCp1252(e.CeldasEditor[0][1]), QStringLiteral("Una descripcion larg"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Ha realizado cambios. Desea grabarlos?"));
  EXPECT_TRUE(v->ConfirmarCierre());
  std::string r;
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 2, &r));
  // The untrimmed read serves here because the text fills all 20 positions.
  EXPECT_EQ(DeCp1252(LeerCampo(r, {11, 20})), QStringLiteral("Una descripcion larg"));
}

// Arriving on a filled number cell selects its text: typing replaces it, where the caret
// at the end of "49.00" would refuse every digit.
TEST_F(PanelEditorPrueba, TeclearSobreUnNumeroLlenoLoReemplaza) {
  std::string r = RegistroEnBlanco(kLargo);
  FijarCampo(r, {1, 9}, "000000001");
  FijarCampo(r, {31, 10}, "49.00");
  ASSERT_TRUE(prueba::EscribirBytes(ruta_, r));
  auto v = Abrir([](ModeloEditor& e) { e.Col(3).Formato = "#0.00"; });
  ModeloEditor& e = v->Modelo();
  CajaEdicion* caja = v->Caja();
  QTest::keyClick(caja, Qt::Key_Tab);
  QTest::keyClick(caja, Qt::Key_Tab);
  ASSERT_EQ(e.ColumnaActual, 3);
  EXPECT_EQ(caja->text(), QStringLiteral("49.00"));
  EXPECT_EQ(caja->selectedText(), QStringLiteral("49.00"));
  QTest::keyClicks(caja, QStringLiteral("7.5"));
  EXPECT_EQ(caja->text(), QStringLiteral("7.5"));
  QTest::keyClick(caja, Qt::Key_Tab);
  GuionUsuario::Responder(RespSi, QStringLiteral("Ha realizado cambios. Desea grabarlos?"));
  EXPECT_TRUE(v->ConfirmarCierre());
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 1, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {31, 10}), "7.5");
}

// A cell the cursor leaves is cleared back to the view's picture, as the page drawing
// shows it, odd and even columns alike.
TEST_F(PanelEditorPrueba, CeldaQueElCursorDejaRecuperaElFondoDeLaImagen) {
  Escribir(3);
  const QString imagen = Datos() + QStringLiteral("fondo.png");
  QImage fondo(1400, 1000, QImage::Format_RGB32);
  fondo.fill(QColor(0x33, 0x66, 0x99));
  ASSERT_TRUE(fondo.save(imagen));
  auto v = Abrir([&](ModeloEditor& e) {
    e.ImagenTabla = imagen;
    // White differs from the picture's colour, so a cell cleared with the alternate column colour
    // would fail the comparison below.
    e.ColorColumnaAlterna = 0xFFFFFF;
  });
  ModeloEditor& e = v->Modelo();
  CajaEdicion* caja = v->Caja();
  // A point three pixels in from the cell's right and bottom edges.
  auto Esquina = [&](int renglon, int columna) {
    return QPoint(e.XColumna(columna) + e.Col(columna).Ancho - 3, e.YRenglon(renglon) + e.AltoRenglon - 3);
  };
  // Marco holds the clean picture and Lienzo the drawn page, so the first gives the colour that
  // the second must recover.
  const QRgb esperado = e.Marco.pixel(Esquina(1, 1));
  EXPECT_EQ(QColor(esperado), QColor(0x33, 0x66, 0x99));
  QTest::keyClick(caja, Qt::Key_Tab);  // leaves column 1
  QTest::keyClick(caja, Qt::Key_Tab);  // leaves column 2
  QTest::keyClick(caja, Qt::Key_Down);  // leaves column 3
  for (int c : {1, 2, 3}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(e.Lienzo.pixel(Esquina(1, c)), e.Marco.pixel(Esquina(1, c)));
  }
  EXPECT_TRUE(v->ConfirmarCierre());
}

TEST_F(PanelEditorPrueba, TextoALaIzquierdaALaDerechaOCentrado) {
  // The ink of a row's "Nombre" cell against the cell's sides, for each alignment.
  Escribir(3);
  for (int alineacion : {0, 1, 2}) {
    SCOPED_TRACE(alineacion);
    auto v = Abrir([&](ModeloEditor& e) { e.Col(2).Alineacion = alineacion; });
    ModeloEditor& e = v->Modelo();
    // Row 2 is measured because the cursor opens on row 1, where the current cell could be drawn
    // differently.
    const int x0 = e.XColumna(2), ancho = e.Col(2).Ancho, y0 = e.YRenglon(2);
    // The background is taken to be the cell's most frequent colour, so the test doesn't depend on
    // any particular palette. The last pixel row is left out, so nothing drawn along it counts as
    // ink.
    std::map<QRgb, int> veces;
    for (int x = x0; x < x0 + ancho; ++x)
      for (int y = y0; y < y0 + e.AltoRenglon - 1; ++y) ++veces[e.Lienzo.pixel(x, y)];
    const QRgb fondo = std::max_element(veces.begin(), veces.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int primera = -1, ultima = -1;
    // Going column by column, the first differing pixel gives the leftmost ink and the last one
    // the rightmost.
    for (int x = x0; x < x0 + ancho; ++x)
      for (int y = y0; y < y0 + e.AltoRenglon - 1; ++y)
        if (e.Lienzo.pixel(x, y) != fondo) {
          if (primera < 0) primera = x;
          ultima = x;
        }
    // With no ink both limits would stay at -1 and the margins would mean nothing.
    ASSERT_GE(primera, 0);
    const int izquierda = primera - x0, derecha = x0 + ancho - 1 - ultima;
    switch (alineacion) {
      case 0: EXPECT_LE(izquierda, 3); break;
      case 1: EXPECT_LE(derecha, 3); break;
      default:
        // Equal margins alone would also fit a text that fills the cell, so a wide left margin is
        // required too.
        EXPECT_GT(izquierda, 20);
        EXPECT_NEAR(izquierda, derecha, 3);
    }
    EXPECT_TRUE(v->ConfirmarCierre());
  }
}

// The view's picture is kept between openings: a second window starts from the same
// clean picture (the first one's drawing never reaches it), and a picture file written
// again is read again.
TEST_F(PanelEditorPrueba, LaImagenGuardadaSeReleeCuandoCambiaSuArchivo) {
  Escribir(3);
  const QString imagen = Datos() + QStringLiteral("fondo.png");
  struct Caso {
    QSize tamano;
    QColor color;
  };
  // The first case writes the picture, the second reuses the file untouched, and the third
  // overwrites the same path with another size and colour, so a stale copy would fail on both.
  const Caso casos[] = {{{1400, 1000}, QColor(0x33, 0x66, 0x99)},
                        {{1400, 1000}, QColor(0x33, 0x66, 0x99)},
                        {{1300, 900}, QColor(0x99, 0x33, 0x33)}};
  for (size_t k = 0; k < std::size(casos); ++k) {
    SCOPED_TRACE(k);
    const Caso& c = casos[k];
    if (k != 1) {
      QImage fondo(c.tamano, QImage::Format_RGB32);
      fondo.fill(c.color);
      ASSERT_TRUE(fondo.save(imagen));
    }
    auto v = Abrir([&](ModeloEditor& e) {
      e.ImagenTabla = imagen;
      e.Ganchos.Dibujar = [](QPainter& p, int, int) { p.fillRect(QRect(0, 0, 4, 4), Qt::red); };
    });
    ModeloEditor& e = v->Modelo();
    EXPECT_EQ(e.Marco.size(), c.tamano);
    EXPECT_EQ(QColor(e.Lienzo.pixel(1, 1)), QColor(Qt::red));
    // The near corner lies under the red square painted on the canvas, so it would show any
    // drawing that leaked into the kept picture; the far one confirms the fill reaches the edge.
    for (const QPoint& q : {QPoint(1, 1), QPoint(c.tamano.width() - 1, c.tamano.height() - 1)})
      EXPECT_EQ(QColor(e.Marco.pixel(q)), c.color);
    EXPECT_TRUE(v->ConfirmarCierre());
  }
}

TEST_F(PanelEditorPrueba, LaFamiliaDibujaSobreLaPaginaYSobreLaCeldaRedibujada) {
  // What a window draws over the page (totals, stamps) must survive a page drawing and
  // a single cell's redraw alike, in both views.
  Escribir(3);
  // The hook keeps a reference to this list, so the list has to exist for as long as the hook can
  // be called.
  std::vector<std::pair<int, int>> llamadas;
  auto v = Abrir([&](ModeloEditor& e) {
    e.Ganchos.Dibujar = [&](QPainter& p, int renglon, int columna) {
      llamadas.emplace_back(renglon, columna);
      p.fillRect(QRect(0, 0, 4, 4), Qt::red);
    };
  });
  ModeloEditor& e = v->Modelo();
  ASSERT_FALSE(llamadas.empty());
  // Row 0, column 0 stands for a whole page. Only the last call is checked, because opening may
  // draw more than once.
  EXPECT_EQ(llamadas.back(), std::make_pair(0, 0));
  EXPECT_EQ(QColor(e.Lienzo.pixel(1, 1)), QColor(Qt::red));
  llamadas.clear();
  e.DibujarCelda(2, 3);
  ASSERT_EQ(llamadas.size(), 1u);
  EXPECT_EQ(llamadas[0], std::make_pair(2, 3));
  e.CambiarVistaEditor(Vista::Ficha);
  // Cleared after the change of view, so that calls made by the change itself are not counted with
  // those of DibujarFicha.
  llamadas.clear();
  e.DibujarFicha();
  ASSERT_EQ(llamadas.size(), 1u);
  EXPECT_EQ(llamadas[0], std::make_pair(0, 0));
  EXPECT_EQ(QColor(e.Lienzo.pixel(1, 1)), QColor(Qt::red));
  EXPECT_TRUE(v->ConfirmarCierre());
}

}  // namespace
}  // namespace velmara
