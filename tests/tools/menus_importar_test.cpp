// The main window's import, summary and verification entries reach their commands instead
// of the not-available notice.
#include "app/conexiones.h"
#include "tests/shell/principal_apoyo.h"
#include "tools/importacion_maestros.h"

namespace velmara::prueba {
namespace {

// Runs the main window's import, summary and verification entries by name and checks the first
// message or dialog that each brings up. ConectarPartesPrograma has to come before the entries are
// run, and TearDown disconnects the parts before the base class cleans up. Answers are queued
// ahead of the entry that asks for them.
class MenusImportarVerificar : public EntornoPrincipal {
 protected:
  void TearDown() override {
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }
};

TEST_F(MenusImportarVerificar, EntradasLleganASusOrdenes) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  GuionUsuario::Limpiar();
  v->EjecutarEntrada(QStringLiteral("mnuResumenAlmacen"));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral(" Proveedores/Contratistas \r")));
  // Each import starts with its first question; cancelled, nothing else is shown.
  for (const char* n : {"mnuImportarInsumos", "mnuImportarEmpleados", "mnuImportarProveedores", "mnuImportarCentros",
                        "mnuImportarCuentasSalida"}) {
    SCOPED_TRACE(n);
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(0);
    v->EjecutarEntrada(QString::fromLatin1(n));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].clase, QStringLiteral("ImpoModo"));
    GuionUsuario::Limpiar();
    GuionUsuario::ResponderTexto(QString(), false);
    // The same name with Velmara added is the entry that imports from another store; it asks for a
    // text, and false refuses it.
    v->EjecutarEntrada(QString::fromLatin1(n) + QStringLiteral("Velmara"));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.startsWith(QStringLiteral("Importar desde Almacén")));
  }
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el informe de verificación AHORA?"));
  v->EjecutarEntrada(QStringLiteral("mnuVerificar"));
  // The question is recorded as well, so the check looks at the last text: saying No to the
  // rebuild still ends in the result of the verification.
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El almacén no presenta inconsistencias.\r"));
  EXPECT_FALSE(GuionUsuario::SeMostro(kTextoNoDisponible));
}

}  // namespace
}  // namespace velmara::prueba
