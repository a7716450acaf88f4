/*
 * Exercises the two buttons that jump to the first and last record, the conversion from lines per
 * page to page count, and the vertical page bar with its sliding label. Navigation and bar state
 * are global objects reached through Navegacion() and Desplazador(), so the base fixture resets
 * both on either side of a test. The derived fixture adds a frame with three labels and hands
 * their pointers to the bar's state. A bar test sets the page count first, then prepares the bar,
 * and after that steps through pages.
 */
#include "shell/navegacion.h"

#include <QFileInfo>
#include <QLabel>
#include <QWidget>

#include "platform/carpetas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class NavegacionPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarNavegacion();
    ReiniciarDesplazador();
  }
  // The derived fixture's window is a member, destroyed after TearDown, so both resets run while
  // its widgets still exist.
  void TearDown() override {
    ReiniciarNavegacion();
    ReiniciarDesplazador();
    EntornoPrueba::TearDown();
  }
};

TEST_F(NavegacionPrueba, LosBotonesVanAlPrimeroYAlUltimoRegistro) {
  QWidget ventana;
  ElementosNavegacion v;
  v.imgNav[0] = new QLabel(&ventana);
  // Only the first label is made by hand; loading creates the second one under the same parent.
  CargarBotonesNavegacion(v);
  ASSERT_TRUE(v.imgNav[1]);
  EXPECT_EQ(v.imgNav[1]->parentWidget(), &ventana);
  EXPECT_TRUE(QFileInfo::exists(CarpetaPrograma() + QStringLiteral("toolsnf.bmp")));
  EXPECT_EQ(Navegacion().NumeroBotonesNavegacion, 2);

  UbicarBotonesNavegacion(912, 62, 25, 2, v, 1);
  EXPECT_EQ(v.imgNav[0]->pos(), QPoint(912, 62));
  // The second button starts one button width and one gap further right: 912 + 25 + 2 = 939.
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
  // Keys without exactly Ctrl are ignored, so a changed registro proves that the click sent Ctrl
  // with Home or End.
  auto teclas = [&](int tecla, int shift) {
    if (shift != Qt::ControlModifier) return;
    if (tecla == Qt::Key_Home) registro = 1;
    if (tecla == Qt::Key_End) registro = 5;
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
  // Pages are 96 divided by the lines, rounded to the nearest and at least 1: 40 gives 2.4 and so
  // 2, 64 gives 1.5 and so 2, 7 gives 13.7 and so 14. Zero lines also yields 1.
  const std::pair<int, int> casos[] = {{12, 8}, {96, 1}, {24, 4}, {40, 2}, {64, 2}, {7, 14}, {192, 1}, {0, 1}};
  for (auto [lineas, paginas] : casos) EXPECT_EQ(PaginasDeLineas(lineas), paginas) << lineas;
}

class DesplazadorPrueba : public NavegacionPrueba {
 protected:
  void SetUp() override {
    NavegacionPrueba::SetUp();
    SembrarImagenesNavegacion();
    marco = new QWidget(&ventana);
    marco->setGeometry(8, 150, 30, 410);
    EstadoDesplazador& e = Desplazador();
    e.MarcoDesplazador = marco;
    e.ImagenScroll = new QLabel(marco);
    e.ImagenDesplazador = new QLabel(marco);
    e.EtiquetaDesplazador = new QLabel(marco);
  }
  // Owns the frame and, through it, the labels, so nothing is deleted by hand.
  QWidget ventana;
  QWidget* marco = nullptr;
};

TEST_F(DesplazadorPrueba, DocePorPaginaSonOchoPaginasYLaEtiquetaSeDesliza) {
  EstadoDesplazador& e = Desplazador();
  e.TotalPaginasLineas = PaginasDeLineas(12);
  e.PaginaLineas = 9;  // out of range: back to 1
  PrepararBarraPaginas();
  EXPECT_EQ(e.PaginaLineas, 1);
  EXPECT_EQ(e.ImagenScroll->geometry(), QRect(0, 0, 30, 30));
  // The lower arrow sits at the frame's bottom: 410 - 30 = 380.
  EXPECT_EQ(e.ImagenDesplazador->geometry(), QRect(0, 380, 30, 30));
  EXPECT_FALSE(e.ImagenScroll->pixmap().isNull());
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 30);
  EXPECT_EQ(e.EtiquetaDesplazador->text(), QStringLiteral(" 1/ 8"));
  EXPECT_EQ(e.EtiquetaDesplazador->width(), 30);

  PaginaSiguiente();
  EXPECT_EQ(e.EtiquetaDesplazador->text(), QStringLiteral(" 2/ 8"));
  for (int i = 0; i < 6; ++i) PaginaSiguiente();
  EXPECT_EQ(e.PaginaLineas, 8);
  EXPECT_EQ(e.Pitidos, 0);
  const int l = e.EtiquetaDesplazador->height();
  // On the last page the label's lower edge touches the lower arrow.
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 410 - 30 - l);
  // Past the last page: stays there and beeps.
  PaginaSiguiente();
  EXPECT_EQ(e.PaginaLineas, 8);
  EXPECT_EQ(e.Pitidos, 1);

  for (int i = 0; i < 7; ++i) PaginaAnterior();
  EXPECT_EQ(e.PaginaLineas, 1);
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 30);
  PaginaAnterior();
  EXPECT_EQ(e.PaginaLineas, 1);
  // The count accumulates: one beep past the end and one before the start.
  EXPECT_EQ(e.Pitidos, 2);
}

TEST_F(DesplazadorPrueba, UnaSolaPaginaDejaLaEtiquetaBajoLaFlecha) {
  EstadoDesplazador& e = Desplazador();
  e.TotalPaginasLineas = PaginasDeLineas(96);
  PrepararBarraPaginas();
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 30);
  EXPECT_EQ(e.EtiquetaDesplazador->text(), QStringLiteral(" 1/ 1"));
  PaginaSiguiente();
  EXPECT_EQ(e.PaginaLineas, 1);
  EXPECT_EQ(e.EtiquetaDesplazador->y(), 30);
}

}  // namespace
}  // namespace velmara
