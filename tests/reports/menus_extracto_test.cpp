// The main window's entries of the extract, the special report and the pending documents
// reach their handlers instead of the not-available notice.
#include "app/conexiones.h"
#include "editor/dialogo_fecha.h"
#include "platform/ventanas.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {
namespace {

class MenusExtracto : public EntornoPrincipal {
 protected:
  void TearDown() override {
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }
};

TEST_F(MenusExtracto, EntradasLleganASusOrdenes) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // "Informe Especial" shows in the special edition only.
  EXPECT_FALSE(v->Entrada(QStringLiteral("mnuEspecial"))->isVisible());
  v->OcultarEntradasFijas(true);
  // The untitled store has no insumos: each entry says so.
  for (const char* e : {"mnuExtractoMovimiento", "mnuEspecial", "mnuDocsPendientes"}) {
    SCOPED_TRACE(e);
    GuionUsuario::Limpiar();
    v->EjecutarEntrada(QString::fromLatin1(e));
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún insumo en el almacén.\r"));
    EXPECT_FALSE(GuionUsuario::SeMostro(kTextoNoDisponible));
    EXPECT_TRUE(v->isEnabled());
  }
}

}  // namespace
}  // namespace velmara::prueba
