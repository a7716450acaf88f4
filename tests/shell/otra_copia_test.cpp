// Two copies of the program of one user on one computer (the second started with "M")
// on one store: what the main window of one lets the user do while the other copy has a
// document window open, and once that copy has crashed.
#include <QApplication>
#include <QDialog>
#include <QFile>

#include "app/conexiones.h"
#include "kernel/bloqueos.h"
#include "kernel/rutas.h"
#include "platform/ventanas.h"
#include "reporting/protocolo_informes.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/kernel/copia_programa.h"
#include "tests/kernel/procesos_hijos.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {
namespace {

class OtraCopia : public EntornoPrincipal {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }
};

// The other copy holds the lock of the goods exits, as its open window does: here
// "Salidas de Almacén" is refused with "Proceso Bloqueado", and neither the rebuild nor a
// new name for the store runs; no file changes. Once the other copy has ended without
// letting go (a crash), the window opens and the rebuild goes on to its questions.
TEST_F(OtraCopia, UnaVentanaAbiertaEnLaOtraCopiaImpideAbrirlaYReconstruir) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar(QStringLiteral("M"));
  ASSERT_NE(v, nullptr);
  Permisos().EquipoForzado = QStringLiteral("PC1");
  Permisos().UsuarioForzado = QStringLiteral("LUIS");
  const QString base = Datos() + QStringLiteral("OBRA");
  Almacen().AlmacenSinGrabar = -1;
  GuionUsuario::ResponderTexto(base);
  ASSERT_TRUE(GrabarAlmacen(0));
  ASSERT_EQ(Almacen().AlmacenActual, base);
  int abiertas = 0;
  RegistrarVentanaDatos(VentanaSalidas, [&](bool) { ++abiertas; });
  int fechas = 0;
  FijarGuionDialogos([&](QDialog& d) {
    ++fechas;
    d.reject();
  });

  ProcesosHijos copia;
  ASSERT_TRUE(copia.Iniciar(QStringLiteral("CopiaEnOtroProceso.DISABLED_Copia"),
                            {{{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), base}}}));
  ASSERT_EQ(copia.Ordenar("TOMAR 14"), std::vector<std::string>{"1"});
  const std::string antes = BytesCarpetas({Datos()});

  GuionUsuario::Limpiar();
  v->EjecutarEntrada(QStringLiteral("mnuSalidas"));
  EXPECT_EQ(abiertas, 0);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Proceso Bloqueado"));
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.startsWith(
      QStringLiteral("El proceso al que trata de acceder está siendo utilizado\nactualmente en el equipo [PC1]\n"
                     "por el usuario [LUIS]\n")));
  EXPECT_TRUE(v->isEnabled());

  GuionUsuario::Limpiar();
  v->EjecutarEntrada(QStringLiteral("mnuReconstruir"));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, kTituloProcesoBloqueado);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            TextoAlmacenBloqueado(QStringLiteral("No es posible reconstruir el almacén porque el almacén ")));
  EXPECT_EQ(fechas, 0);

  // Refused before the new name is asked.
  GuionUsuario::Limpiar();
  ClickRenombrar();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Proceso Bloqueado"));
  EXPECT_EQ(Almacen().AlmacenActual, base);
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OTRO.CAO")));
  EXPECT_EQ(BytesCarpetas({Datos()}), antes);

  ASSERT_TRUE(copia.Terminar());
  ASSERT_TRUE(QFile::exists(ObtenerArchivoBloqueo(ProcesoSalidas)));
  GuionUsuario::Limpiar();
  v->EjecutarEntrada(QStringLiteral("mnuSalidas"));
  EXPECT_EQ(abiertas, 1);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  v->setEnabled(true);
  v->EjecutarEntrada(QStringLiteral("mnuReconstruir"));
  EXPECT_EQ(fechas, 1);  // its cut-off date, cancelled here
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// Run only by the test above, in a separate process.
TEST(CopiaEnOtroProceso, DISABLED_Copia) { AtenderComoOtraCopia(); }

}  // namespace
}  // namespace velmara::prueba
