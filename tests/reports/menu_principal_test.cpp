// The main window's entries reach the report handlers instead of the not-available notice.
#include <QApplication>

#include "app/conexiones.h"
#include "editor/dialogo_fecha.h"
#include "platform/ventanas.h"
#include "shell/barra_herramientas.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {
namespace {

class MenuPrincipalInformes : public EntornoPrincipal {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }
};

TEST_F(MenuPrincipalInformes, EntradasYBotonLleganASusOrdenes) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  GuionUsuario::Limpiar();
  // The untitled store has no insumos: both inventory entries say so.
  v->EjecutarEntrada(QStringLiteral("mnuInventario"));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún insumo en el almacén.\r"));
  GuionUsuario::Limpiar();
  v->EjecutarEntrada(QStringLiteral("mnuResumenMovimiento"));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, int(Msg::Informacion));
  GuionUsuario::Limpiar();
  v->Panel()->ElegirOpcion(4);  // the side panel's "Inventario"
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún insumo en el almacén.\r"));
  // The rebuild asks its cut-off date first; cancelled, it stops.
  GuionUsuario::Limpiar();
  int fechas = 0;
  FijarGuionDialogos([&](QDialog& d) {
    ++fechas;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Fecha de Corte"));
    d.reject();
  });
  v->EjecutarEntrada(QStringLiteral("mnuReconstruir"));
  EXPECT_EQ(fechas, 1);
  EXPECT_FALSE(GuionUsuario::SeMostro(kTextoNoDisponible));
  EXPECT_TRUE(v->isEnabled());
}

// The general stock reports: each entry reaches its handler, which checks the store first.
TEST_F(MenuPrincipalInformes, InformesGeneralesLleganASusOrdenes) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  for (const char* entrada : {"mnuSalidasEquipos", "mnuFacturasPagar"}) {
    GuionUsuario::Limpiar();
    v->EjecutarEntrada(QString::fromUtf8(entrada));
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún insumo en el almacén.\r")) << entrada;
  }
  EXPECT_FALSE(GuionUsuario::SeMostro(kTextoNoDisponible));
  EXPECT_TRUE(v->isEnabled());
}

// "P&lanillas": each entry checks its payments file first.
TEST_F(MenuPrincipalInformes, PlanillasDicenQueNoHayPagos) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  const struct {
    const char* entrada;
    const char* texto;
  } casos[] = {{"mnuPlanillasGenerales", "No se han registrado Pagos por Contratos Generales"},
               {"mnuPlanillasMO", "No se han registrado Pagos por Contratos de Mano de Obra"}};
  for (const auto& c : casos) {
    GuionUsuario::Limpiar();
    v->EjecutarEntrada(QString::fromUtf8(c.entrada));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << c.entrada;
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QString::fromUtf8(c.texto));
    EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, int(Msg::Informacion));
  }
  EXPECT_TRUE(v->isEnabled());
}

}  // namespace
}  // namespace velmara::prueba
