/*
 * Checks the first and last record buttons and the page scroller that editor windows carry. The
 * button test passes two labels in an ElementosNavegacion through loading, placing and clicking,
 * where a click reaches the window's own key handler as a Ctrl key. The scroller tests turn lines
 * per page into a page count, set it, call PrepararBarraPaginas and then step, reading back page,
 * label and beeps. The button data behind Navegacion() is shared and reset around each test, while
 * scroller state belongs to one window.
 */
#include "editor/navegacion.h"

#include <QFileInfo>
#include <QLabel>
#include <QWidget>

#include "editor/teclas_editor.h"
#include "platform/carpetas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class NavegacionPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarNavegacion();
  }
  // Clears the shared data on the way out too, so a later test with another fixture cannot inherit
  // this one's button count and positions.
  void TearDown() override {
    ReiniciarNavegacion();
    EntornoPrueba::TearDown();
  }
};

TEST_F(NavegacionPrueba, LosBotonesVanAlPrimeroYAlUltimoRegistro) {
  QWidget ventana;
  ElementosNavegacion v;
  // Just the first label is made here; loading must create the second on the same parent.
  v.imgNav[0] = new QLabel(&ventana);
  CargarBotonesNavegacion(v);
  ASSERT_TRUE(v.imgNav[1]);
  EXPECT_EQ(v.imgNav[1]->parentWidget(), &ventana);
  EXPECT_TRUE(QFileInfo::exists(CarpetaPrograma() + QStringLiteral("toolsnf.bmp")));
  EXPECT_EQ(Navegacion().NumeroBotonesNavegacion, 2);

  // The second button starts at 912 + 25 + 2 = 939: left edge, button size, gap.
  UbicarBotonesNavegacion(912, 62, 25, 2, v, 1);
  EXPECT_EQ(v.imgNav[0]->pos(), QPoint(912, 62));
  EXPECT_EQ(v.imgNav[1]->pos(), QPoint(939, 62));
  EXPECT_EQ(Navegacion().BotonesNavegacion[1].left, 939);
  EXPECT_EQ(v.imgNav[0]->size(), QSize(25, 25));
  EXPECT_FALSE(v.imgNav[0]->isHidden());
  MostrarAyudaNavegacion(0, v);
  MostrarAyudaNavegacion(1, v);
  EXPECT_EQ(v.imgNav[0]->toolTip(), QStringLiteral(" Ir al inicio [Ctrl+Inicio] "));
  EXPECT_EQ(v.imgNav[1]->toolTip(), QStringLiteral(" Ir al final [Ctrl+Fin] "));

  // The window's key handler moves through five records.
  int registro = 3;
  auto teclas = [&](int tecla, int shift) {
    if (shift != Mayus::Ctrl) return;
    if (tecla == Tecla::Inicio) registro = 1;
    if (tecla == Tecla::Fin) registro = 5;
  };
  ClickBotonNavegacion(1, v, teclas);
  EXPECT_EQ(registro, 5);
  ClickBotonNavegacion(0, v, teclas);
  EXPECT_EQ(registro, 1);

  // In creation mode both buttons are hidden.
  UbicarBotonesNavegacion(690, 62, 25, 2, v, 2);
  EXPECT_TRUE(v.imgNav[0]->isHidden());
  EXPECT_TRUE(v.imgNav[1]->isHidden());
}

TEST_F(NavegacionPrueba, PaginasDeLasNoventaYSeisLineas) {
  // The count is 96 over the lines per page, rounded to the nearest: 96/40 = 2.4 gives 2, yet 96/7
  // = 13.7 gives 14, so neither truncating nor rounding up would pass. Zero lines must not divide,
  // and the result is at least one page.
  const std::pair<int, int> casos[] = {{12, 8}, {96, 1}, {24, 4}, {40, 2}, {64, 2}, {7, 14}, {192, 1}, {0, 1}};
  for (auto [lineas, paginas] : casos) EXPECT_EQ(PaginasDeLineas(lineas), paginas) << lineas;
}

class DesplazadorPrueba : public NavegacionPrueba {
 protected:
  void SetUp() override {
    NavegacionPrueba::SetUp();
    // Seeded before d is replaced: the member was constructed with the fixture, before this test's
    // images were in place.
    SembrarImagenesNavegacion();
    d = EstadoDesplazador{};  // the arrows of this test's program folder
    marco = Poner(ventana, d);
  }
  // The scroller's frame and labels on a window.
  static QWidget* Poner(QWidget& ventana, EstadoDesplazador& e) {
    auto* m = new QWidget(&ventana);
    // A height of 410 leaves a 30 pixel arrow at each end, so the label travels from y = 30 to 380
    // minus its own height.
    m->setGeometry(8, 150, 30, 410);
    e.MarcoDesplazador = m;
    e.ImagenScroll = new QLabel(m);
    e.ImagenDesplazador = new QLabel(m);
    e.EtiquetaDesplazador = new QLabel(m);
    return m;
  }
  QWidget ventana;
  EstadoDesplazador d;
  QWidget* marco = nullptr;
};

TEST_F(DesplazadorPrueba, DocePorPaginaSonOchoPaginasYLaEtiquetaSeDesliza) {
  EstadoDesplazador& e = d;
  e.TotalPaginasLineas = PaginasDeLineas(12);
  e.PaginaLineas = 9;  // out of range: back to 1
  e.PrepararBarraPaginas();
  EXPECT_EQ(e.PaginaLineas, 1);
  EXPECT_EQ(e.ImagenScroll->geometry(), QRect(0, 0, 30, 30));
  EXPECT_EQ(e.ImagenDesplazador->geometry(), QRect(0, 380, 30, 30));
  EXPECT_FALSE(e.ImagenScroll->pixmap().isNull());
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 30);
  EXPECT_EQ(e.EtiquetaDesplazador->text(), QStringLiteral(" 1/ 8"));
  EXPECT_EQ(e.EtiquetaDesplazador->width(), 30);

  e.PaginaSiguiente();
  EXPECT_EQ(e.EtiquetaDesplazador->text(), QStringLiteral(" 2/ 8"));
  for (int i = 0; i < 6; ++i) e.PaginaSiguiente();
  EXPECT_EQ(e.PaginaLineas, 8);
  EXPECT_EQ(e.Pitidos, 0);
  const int l = e.EtiquetaDesplazador->height();
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 410 - 30 - l);
  // Past the last page: stays there and beeps.
  e.PaginaSiguiente();
  EXPECT_EQ(e.PaginaLineas, 8);
  EXPECT_EQ(e.Pitidos, 1);

  for (int i = 0; i < 7; ++i) e.PaginaAnterior();
  EXPECT_EQ(e.PaginaLineas, 1);
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 30);
  e.PaginaAnterior();
  EXPECT_EQ(e.PaginaLineas, 1);
  EXPECT_EQ(e.Pitidos, 2);
}

// With one page there is no distance between first and last; a position computed by dividing by
// pages minus one would divide by zero.
TEST_F(DesplazadorPrueba, UnaSolaPaginaDejaLaEtiquetaBajoLaFlecha) {
  EstadoDesplazador& e = d;
  e.TotalPaginasLineas = PaginasDeLineas(96);
  e.PrepararBarraPaginas();
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 30);
  EXPECT_EQ(e.EtiquetaDesplazador->text(), QStringLiteral(" 1/ 1"));
  e.PaginaSiguiente();
  EXPECT_EQ(e.PaginaLineas, 1);
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 30);
}

// Two windows that page their lines keep their own page and their own label.
TEST_F(DesplazadorPrueba, CadaVentanaTieneSuDesplazador) {
  QWidget otra;
  EstadoDesplazador o;
  Poner(otra, o);
  d.TotalPaginasLineas = PaginasDeLineas(12);
  o.TotalPaginasLineas = PaginasDeLineas(24);
  d.PrepararBarraPaginas();
  o.PrepararBarraPaginas();
  d.PaginaSiguiente();
  d.PaginaSiguiente();
  // Stepping back from page 1 beeps in o alone; d must still count none.
  o.PaginaAnterior();
  EXPECT_EQ(d.PaginaLineas, 3);
  EXPECT_EQ(d.EtiquetaDesplazador->text(), QStringLiteral(" 3/ 8"));
  EXPECT_EQ(d.Pitidos, 0);
  EXPECT_EQ(o.PaginaLineas, 1);
  EXPECT_EQ(o.EtiquetaDesplazador->text(), QStringLiteral(" 1/ 4"));
  EXPECT_EQ(o.Pitidos, 1);
}

}  // namespace
}  // namespace velmara
