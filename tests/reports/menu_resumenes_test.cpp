// The main window's summary entries reach their handlers instead of the not-available
// notice: on the untitled store each one says what the store lacks.
#include "app/conexiones.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/protocolo_informes.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {
namespace {

class MenuResumenes : public EntornoPrincipal {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }
};

TEST_F(MenuResumenes, EntradasLleganASusOrdenes) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  const struct {
    const char* entrada;
    AvisoInforme aviso;
  } casos[] = {{"mnuResumenGeneral", AvisoInforme::N5},
               {"mnuResumenPeriodico", AvisoInforme::N5},
               {"mnuResumenInsumos", AvisoInforme::N2}};
  for (const auto& c : casos) {
    GuionUsuario::Limpiar();
    v->EjecutarEntrada(QString::fromUtf8(c.entrada));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << c.entrada;
    EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoAviso(c.aviso)) << c.entrada;
    EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo & 0x70, int(Msg::Informacion));
    EXPECT_FALSE(GuionUsuario::SeMostro(kTextoNoDisponible));
  }
  EXPECT_TRUE(v->isEnabled());
}

}  // namespace
}  // namespace velmara::prueba
