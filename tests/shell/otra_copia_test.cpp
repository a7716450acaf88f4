// Two copies of the program of one user on one computer (the second started with "M")
// on one store: what the main window of one lets the user do while the other copy has a
// document window open, and once that copy has crashed.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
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

// Two real users of the computer share a store in a folder of their group. The first one's
// copy holds the whole-store lock and the insumos' lock, and is killed: its locks stay
// behind, naming him and a process that is gone. For the second one nobody is editing: the
// insumos open, "Reconstruir el Almacén" goes on to its cut-off date, and a whole-store task
// takes the lock over, the store's log noting whose it was. While his copy ran, she was
// told that it was busy.
TEST_F(OtraCopia, LosBloqueosDeUnaCopiaMuertaDeOtroUsuarioSeRetoman) {
  QString motivo;
  ASSERT_TRUE(UsuariosDelEquipo(&motivo)) << motivo.toStdString();
  const group* obra = ::getgrnam(kGrupoObra);
  ASSERT_NE(obra, nullptr);
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar(QStringLiteral("M"));
  ASSERT_NE(v, nullptr);
  const QString base = Datos() + QStringLiteral("OBRA");
  Almacen().AlmacenSinGrabar = -1;
  GuionUsuario::ResponderTexto(base);
  ASSERT_TRUE(GrabarAlmacen(0));
  ASSERT_EQ(Almacen().AlmacenActual, base);
  // The group's folder (setgid), its files the group may write, the first user's.
  const passwd* uno = ::getpwnam(kUsuarioUno);
  ASSERT_NE(uno, nullptr);
  ASSERT_EQ(::chown(QFile::encodeName(Datos()).constData(), 0, obra->gr_gid), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(Datos()).constData(), 02775), 0);
  for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden)) {
    const QByteArray r = QFile::encodeName(Datos() + n);
    ASSERT_EQ(::chown(r.constData(), uno->pw_uid, obra->gr_gid), 0);
    ASSERT_EQ(::chmod(r.constData(), 0664), 0);
  }
  int abiertas = 0;
  RegistrarVentanaDatos(VentanaInsumos, [&](bool) { ++abiertas; });
  int fechas = 0;
  FijarGuionDialogos([&](QDialog& d) {
    ++fechas;
    d.reject();
  });

  ProcesosHijos copia;
  ASSERT_TRUE(copia.Iniciar(QStringLiteral("CopiaEnOtroProceso.DISABLED_Copia"),
                            {{{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), base},
                              {QStringLiteral("VELMARA_PRUEBA_COMO"), QString::fromLatin1(kUsuarioUno)},
                              {QStringLiteral("VELMARA_PRUEBA_RAIZ"), Raiz()}}}));
  ASSERT_EQ(copia.Ordenar("TOMAR 0"), std::vector<std::string>{"1"});
  ASSERT_EQ(copia.Ordenar("TOMAR 1"), std::vector<std::string>{"1"});
  const std::string bloqueoTotal = LeerBytes(ObtenerArchivoBloqueo(ProcesoTotal));
  ASSERT_EQ(bloqueoTotal.find(std::string("\r\n") + kUsuarioUno + "\r\n") != std::string::npos, true) << bloqueoTotal;
  const QString equipo = ObtenerNombreEquipo();
  {
    SinPrivilegios usuario(Raiz(), {Datos()}, kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    ASSERT_EQ(ObtenerNombreUsuario(), QString::fromLatin1(kUsuarioDos));
    // His copy is running: busy, and nothing runs.
    GuionUsuario::Limpiar();
    v->EjecutarEntrada(QStringLiteral("mnuReconstruir"));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
              TextoAlmacenBloqueado(QStringLiteral("No es posible reconstruir el almacén porque el almacén ")));
    EXPECT_EQ(fechas, 0);
    v->setEnabled(true);
  }

  copia.Matar();
  ASSERT_EQ(LeerBytes(ObtenerArchivoBloqueo(ProcesoTotal)), bloqueoTotal);
  ASSERT_TRUE(QFile::exists(ObtenerArchivoBloqueo(ProcesoInsumos)));
  const size_t antesLog = LeerBytes(base + QStringLiteral(".LOG")).size();
  {
    SinPrivilegios usuario(Raiz(), {Datos()}, kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    GuionUsuario::Limpiar();
    v->EjecutarEntrada(QStringLiteral("mnuInsumos"));
    EXPECT_EQ(abiertas, 1);
    v->setEnabled(true);
    v->EjecutarEntrada(QStringLiteral("mnuReconstruir"));
    EXPECT_EQ(fechas, 1);  // its cut-off date, cancelled here
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    v->setEnabled(true);
    {
      BloqueoAlmacenCompleto total;
      ASSERT_TRUE(total.Tomar());
      EXPECT_NE(LeerBytes(ObtenerArchivoBloqueo(ProcesoTotal)).find(std::string("\r\n") + kUsuarioDos + "\r\n"),
                std::string::npos);
    }
    EXPECT_FALSE(QFile::exists(ObtenerArchivoBloqueo(ProcesoTotal)));
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  }
  const QString log = QString::fromLatin1(LeerBytes(base + QStringLiteral(".LOG")).substr(antesLog));
  EXPECT_TRUE(log.contains(QStringLiteral("\t") + equipo + u'\t' + QLatin1String(kUsuarioUno) + QStringLiteral("\r\n[ACCESO TOT] ")))
      << log.toStdString();
  EXPECT_TRUE(log.startsWith(QStringLiteral("[RETOMA TOT] "))) << log.toStdString();
}

// Run only by the tests above, in a separate process.
TEST(CopiaEnOtroProceso, DISABLED_Copia) { AtenderComoOtraCopia(); }

}  // namespace
}  // namespace velmara::prueba
