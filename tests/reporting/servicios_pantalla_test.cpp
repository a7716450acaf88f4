#include "reporting/servicios_pantalla.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "editor/dialogo_busca.h"
#include "kernel/servicios_cuadricula.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class PantallaTest : public prueba::EntornoPrueba {
 protected:
  void TearDown() override {
    FijarDialogoBuscar(nullptr);
    ReiniciarOpcionesBuscar();
    EntornoPrueba::TearDown();
  }
};

TEST_F(PantallaTest, CopiaLaSeleccionAlPortapapeles) {
  Cuadricula g;
  g.Rows(3);
  g.Cols(2);
  g.TextMatrix(0, 0, QStringLiteral("Código"));
  g.TextMatrix(2, 1, QStringLiteral("fin"));
  g.Row(1);
  g.Col(1);
  CopiarSeleccionPortapapeles(g);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Código\t\r\t\r\tfin"));
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
}

TEST_F(PantallaTest, DialogoDeBusquedaGuionado) {
  InstalarDialogoBuscar();
  Cuadricula g;
  g.Rows(3);
  g.Cols(1);
  g.FixedRows(1);
  g.TextMatrix(2, 0, QStringLiteral("ARENA"));
  GuionUsuario::ResponderTexto(QStringLiteral("arena"));
  EXPECT_TRUE(BuscarEnCuadricula(0, g, 10));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(GuionUsuario::Mostrados().back().clase, QStringLiteral("Buscar"));
  // Cancelled: the text searched before stays.
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_FALSE(BuscarEnCuadricula(0, g, 10));
  EXPECT_EQ(OpcionesBuscar().TextoDialogoBuscar, QStringLiteral("arena"));
}

// A report's find is the editors' "Búsqueda" with the text last looked for anywhere: it
// proposes the editor's last search, and what it finds becomes the editors' last search.
TEST_F(PantallaTest, BuscarEnUnInformeEsLaBusquedaDelEditor) {
  InstalarDialogoBuscar();
  Cuadricula g;
  g.Rows(4);
  g.Cols(1);
  g.FixedRows(1);
  g.TextMatrix(2, 0, QStringLiteral("ARENA"));
  g.TextMatrix(3, 0, QStringLiteral("CEMENTO"));
  UltimaBusqueda().TextoDialogoBuscar = QStringLiteral("cemento");
  UltimaBusqueda().BuscarHaciaAtras = false;
  GuionUsuario::ResponderTexto(QStringLiteral("cemento"), true, QStringLiteral("cemento"));
  EXPECT_TRUE(BuscarEnCuadricula(0, g, 10));
  EXPECT_EQ(g.Row(), 3);
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto, QStringLiteral("cemento"));  // proposed
  GuionUsuario::ResponderTexto(QStringLiteral(" arena "));
  EXPECT_TRUE(BuscarEnCuadricula(0, g, 10));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(UltimaBusqueda().TextoDialogoBuscar, QStringLiteral("arena"));
  // The window itself: the editors' dialog, its title and the text proposed.
  ValoresBusqueda v = UltimaBusqueda();
  frmBusca d(v);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Búsqueda"));
  EXPECT_EQ(d.Caja()->text(), QStringLiteral("arena"));
}

}  // namespace
}  // namespace velmara
