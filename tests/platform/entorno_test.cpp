#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/medidas_ventana.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <limits>
#include <sys/prctl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/carpetas.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class Entorno : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarEntorno();
  }
  void TearDown() override {
    ReiniciarEntorno();
    prueba::EntornoPrueba::TearDown();
  }
};

TEST(EntornoPantalla, AlturaUtilYCentrado) {
  EXPECT_EQ(AlturaUtilTwips(768, 40, false), 10920);
  EXPECT_EQ(AlturaUtilTwips(768, 40, true), 11520);
  // Centred on the width and on the usable height; never off the top left corner.
  EXPECT_EQ(PosicionCentrada(QSize(1024, 768), 10920, QSize(400, 300)), QPoint(312, 214));
  EXPECT_EQ(PosicionCentrada(QSize(1024, 768), 10920, QSize(1200, 900)), QPoint(0, 0));
  EXPECT_EQ(PosicionCentrada(QSize(1024, 768), 10920, QSize(400, 900)), QPoint(312, 0));

  // On this screen the panels take no room: the whole height is usable.
  const QScreen* s = QGuiApplication::primaryScreen();
  ASSERT_NE(s, nullptr);
  bool arriba = true, oculta = false;
  int alto = -1;
  const int estado = LeerBarraTareas(&arriba, &oculta, &alto);
  EXPECT_EQ(alto, s->geometry().height() - s->availableGeometry().height());
  EXPECT_EQ(estado == 1, oculta);
  EXPECT_EQ(CalcularAlturaUtil(), (s->geometry().height() - (oculta ? 0 : alto)) * TwipsPorPixel);

  QWidget w;
  w.resize(200, 100);
  CentrarFormulario(&w);
  // Centred with its title bar and borders.
  const QPoint esperado = s->geometry().topLeft() + PosicionCentrada(s->geometry().size(), CalcularAlturaUtil(),
                                                                      w.size().grownBy(MarcoVentana(w)));
  EXPECT_EQ(w.pos(), esperado);
  CentrarFormulario(nullptr);  // nothing to move
}

// A window of a wished size (the help window's reading size) on the screen sizes users
// have, with the frame estimated before showing and a real desktop's thinner one: with its
// frame it fits the usable area, as large as that allows, centred.
TEST(EntornoPantalla, VentanaCentradaCabeConSuMarco) {
  const QSize deseado(860, 700);
  for (const QRect util : {QRect(0, 0, 1280, 1024), QRect(0, 0, 1024, 768), QRect(0, 24, 1024, 744)}) {
    for (const QMargins marco : {QMargins(4, 36, 4, 4), QMargins(1, 20, 1, 5)}) {
      const QRect r = VentanaCentradaEnArea(util, deseado, marco);
      const QRect conMarco(r.topLeft(), r.size().grownBy(marco));
      EXPECT_TRUE(util.contains(conMarco)) << util.height() << " " << marco.top() << " " << conMarco.bottom();
      EXPECT_EQ(r.size(), deseado.boundedTo(util.size().shrunkBy(marco)));
      EXPECT_LE(std::abs((conMarco.top() - util.top()) - (util.bottom() - conMarco.bottom())), 1);
    }
  }
}

// The help asked from a small dialog (a date, a period, the settings) goes beside it, whole
// on the usable area and clear of the dialog, as large as the room on that side allows; a
// dialog too wide for that where it stands goes to the screen's edge to make the room; only
// where even that leaves no readable window does the help cover part of it.
TEST(EntornoPantalla, VentanaJuntoADejaVerElDialogo) {
  const QSize deseado(860, 700), minimo(480, 360);
  const QMargins marco(4, 36, 4, 4);
  struct Caso {
    const char* nombre;
    QRect util, dialogo;
    bool mueveDialogo, cabe;
  };
  const std::vector<Caso> casos = {
      {"Fecha de Corte centrada a 1024x768", QRect(0, 0, 1024, 768), QRect(392, 300, 240, 170), true, true},
      {"Período de proceso a 1280x1024", QRect(0, 0, 1280, 1024), QRect(500, 400, 280, 220), false, true},
      {"diálogo en una esquina", QRect(0, 0, 1024, 768), QRect(0, 0, 300, 200), false, true},
      {"Configuración General centrada a 1024x768", QRect(0, 24, 1024, 744), QRect(252, 150, 520, 460), true, true},
      {"diálogo que llena la pantalla", QRect(0, 0, 1024, 768), QRect(40, 30, 940, 700), true, false},
      {"Asistente de Inicio centrado a 1024x768", QRect(0, 0, 1024, 768), QRect(130, 80, 760, 600), true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QPoint movido;
    const QRect r = VentanaJuntoA(c.util, deseado, marco, c.dialogo, minimo, &movido);
    const QRect conMarco(r.topLeft(), r.size().grownBy(marco));
    const QRect dialogo(movido, c.dialogo.size());
    EXPECT_TRUE(c.util.contains(conMarco));
    EXPECT_TRUE(c.util.contains(dialogo));
    EXPECT_EQ(movido != c.dialogo.topLeft(), c.mueveDialogo);
    if (c.cabe) {
      EXPECT_FALSE(conMarco.intersects(dialogo));
      EXPECT_GE(r.width(), minimo.width());
      EXPECT_GE(r.height(), minimo.height());
      EXPECT_EQ(r.size(), r.size().boundedTo(deseado));
    } else {
      // It covers the least it can: its least readable width at the screen's left edge,
      // the dialog's right part, with its buttons, in sight.
      EXPECT_EQ(r.width(), minimo.width());
      EXPECT_EQ(conMarco.left(), c.util.left());
      EXPECT_EQ(dialogo.right(), c.util.right());
    }
  }
  // With room to spare the help keeps its reading size and sits right beside the dialog.
  const QRect dialogo(40, 300, 240, 170);
  const QRect r = VentanaJuntoA(QRect(0, 0, 1280, 1024), deseado, marco, dialogo, minimo);
  EXPECT_EQ(r.size(), deseado);
  EXPECT_EQ(r.left(), dialogo.right() + 1);
}

TEST(EntornoSistema, VersionYNombre) {
  EXPECT_EQ(TextoVersionWindows(4, 10), QStringLiteral("4.10"));
  EXPECT_EQ(TextoVersionWindows(5, 1), QStringLiteral("5.01"));
  EXPECT_EQ(NombreWindowsPorVersion(7), QStringLiteral("?"));
  EXPECT_EQ(NombreWindowsPorVersion(3), QStringLiteral("NT 3.51"));
  EXPECT_EQ(NombreWindowsPorVersion(6),
            QStringLiteral("Vista/Server 2008/Server 2008 R2/7/Server 2012/8/Server 2012 R2/8.1"));
  // A release's version in the same layout.
  EXPECT_EQ(VersionDeLanzamiento(QStringLiteral("6.1.0-28-amd64")), QStringLiteral("6.01"));
  EXPECT_EQ(VersionDeLanzamiento(QStringLiteral("6.18.44-fc")), QStringLiteral("6.18"));
  EXPECT_EQ(VersionDeLanzamiento(QStringLiteral("5")), QStringLiteral("5.00"));
  EXPECT_EQ(VersionDeLanzamiento(QStringLiteral("x")), QString());
  // The system the program runs on, as the kernel and the distribution name it.
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  EXPECT_EQ(ObtenerVersionWindows(), VersionDeLanzamiento(QString::fromLocal8Bit(u.release)));
  EXPECT_EQ(ObtenerSiglaSistema(), QString::fromLocal8Bit(u.sysname));
  EXPECT_EQ(ObtenerNombreWindows(), QSysInfo::prettyProductName());
  EXPECT_NE(ObtenerVersionWindows(), QStringLiteral("10.00"));
}

// The separators come from the locale the environment names, not from the process's
// own numeric locale, which stays "C" for the files.
TEST(EntornoSistema, ConfiguracionRegionalDelLocale) {
  const QByteArray antes = qgetenv("LC_ALL");
  qputenv("LC_ALL", "C");
  EXPECT_EQ(LeerConfigRegional(ItemRegional::SeparadorDecimal), QStringLiteral("."));
  EXPECT_EQ(LeerConfigRegional(ItemRegional::SeparadorMiles), QString());
  EXPECT_EQ(LeerConfigRegional(ItemRegional::SimboloMoneda), QString());
  EXPECT_EQ(LeerConfigRegional(99), QString());
  // Where the machine has a Spanish locale, its separators come through.
  if (locale_t es = newlocale(LC_ALL_MASK, "es_ES.UTF-8", locale_t(0))) {
    freelocale(es);
    qputenv("LC_ALL", "es_ES.UTF-8");
    EXPECT_EQ(LeerConfigRegional(ItemRegional::SeparadorDecimal), QStringLiteral(","));
    EXPECT_EQ(LeerConfigRegional(ItemRegional::SeparadorMiles), QStringLiteral("."));
    EXPECT_EQ(LeerConfigRegional(ItemRegional::SimboloMoneda), QStringLiteral("€"));
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  }
  if (antes.isNull())
    qunsetenv("LC_ALL");
  else
    qputenv("LC_ALL", antes);
}

// On the simulated clock: the wait is exactly as long as asked, in short pauses.
TEST(EntornoSistema, EsperaMedida) {
  ASSERT_TRUE(RelojSimulado());
  EsperarSegundos(0.1f);
  EXPECT_GE(NanosegundosPausados(), 100000000);
  EXPECT_LE(NanosegundosPausados(), 100000000 + 2000000);
  EXPECT_EQ(RelojNanosegundos(), NanosegundosPausados());
  UsarRelojSimulado(true);
  EsperarSegundos(-1);
  EsperarSegundos(0);
  EsperarSegundos(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(NanosegundosPausados(), 0);
}

TEST(EntornoSistema, ComputadorYUsuario) {
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(NombreComputador(), QString::fromLocal8Bit(host));
  EXPECT_FALSE(NombreComputador().isEmpty());
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(NombreUsuario(), QString::fromLocal8Bit(pw->pw_name));
}

TEST_F(Entorno, ElegirCarpetaGuionado) {
  GuionUsuario::ResponderTexto(Datos());
  EXPECT_EQ(ElegirCarpeta(nullptr, QStringLiteral("Elija la carpeta"), Programa()), QDir::cleanPath(Datos()));
  GuionUsuario::ResponderTexto(QStringLiteral("/"));
  EXPECT_EQ(ElegirCarpeta(nullptr, QStringLiteral("Elija la carpeta para alojar sus almacenes")), QStringLiteral("/"));
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_EQ(ElegirCarpeta(nullptr, QStringLiteral("Elija la carpeta")), QString());
  GuionUsuario::Estricto(false);  // what a question with no answer gets
  EXPECT_EQ(ElegirCarpeta(nullptr, QStringLiteral("Elija la carpeta")), QString()) << "no answer is a cancel";
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 4u);
  EXPECT_EQ(GuionUsuario::Mostrados()[1].clase, QStringLiteral("ElegirCarpeta"));
  EXPECT_EQ(GuionUsuario::Mostrados()[1].texto, QStringLiteral("Elija la carpeta para alojar sus almacenes"));
}

TEST_F(Entorno, MedidasDeLaBarra) {
  MostrarMedidasBarraTareas();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.startsWith(QStringLiteral("Width:")));
  EXPECT_TRUE(GuionUsuario::Mostrados()[1].texto.startsWith(QStringLiteral(" Height:")));
}

TEST_F(Entorno, CarpetasDelSistema) {
  QString windows, sistema;
  ObtenerCarpetasWindows(&windows, &sistema);
  EXPECT_EQ(sistema, CarpetaSistema());
  EXPECT_EQ(windows, CarpetaSistema());
  EXPECT_TRUE(sistema.endsWith(u'/'));
  EXPECT_EQ(sistema, Sistema());
}

TEST_F(Entorno, AbrirConEscritorioSoloDocumentosYDirecciones) {
  const QString doc = Datos() + QStringLiteral("informe.xlsx");
  ASSERT_TRUE(prueba::EscribirBytes(doc, "x"));
  EXPECT_TRUE(AbrirConEscritorio(doc));
  EXPECT_TRUE(AbrirConEscritorio(Datos()));
  EXPECT_TRUE(AbrirConEscritorio(QStringLiteral("https://example.org/ayuda?a=1")));
  EXPECT_TRUE(AbrirConEscritorio(QStringLiteral("mailto:soporte@example.org")));
  EXPECT_FALSE(AbrirConEscritorio(Datos() + QStringLiteral("no_existe.pdf")));
  EXPECT_FALSE(AbrirConEscritorio(QStringLiteral("informe.xlsx")));  // relative
  EXPECT_FALSE(AbrirConEscritorio(QStringLiteral("javascript:alert(1)")));
  EXPECT_FALSE(AbrirConEscritorio(QStringLiteral("ftp://example.org/x")));
  EXPECT_FALSE(AbrirConEscritorio(QString()));
  // Programs and launchers are never handed to the desktop.
  const QString programa = Datos() + QStringLiteral("informe.sh");
  ASSERT_TRUE(prueba::EscribirBytes(programa, "#!/bin/sh\n"));
  QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(AbrirConEscritorio(programa));
  const QString lanzador = Datos() + QStringLiteral("informe.desktop");
  ASSERT_TRUE(prueba::EscribirBytes(lanzador, "[Desktop Entry]\nExec=true\n"));
  EXPECT_FALSE(AbrirConEscritorio(QUrl::fromLocalFile(lanzador).toString()));
  const QStringList esperado{QUrl::fromLocalFile(doc).toString(), QUrl::fromLocalFile(QDir::cleanPath(Datos())).toString(),
                             QStringLiteral("https://example.org/ayuda?a=1"), QStringLiteral("mailto:soporte@example.org")};
  EXPECT_EQ(PeticionesEscritorio(), esperado);
}

// A stand-in calculator on a private PATH: a script that stops itself once started, so
// that it stays open until the test ends it. This process adopts the detached programs
// it starts (child subreaper), so the test sees each of them as a child at once and
// waits for their end without timing anything.
class Calculadora : public Entorno {
 protected:
  void SetUp() override {
    Entorno::SetUp();
    path_ = qgetenv("PATH");
    bin_ = Raiz() + QStringLiteral("bin/");
    QDir().mkpath(bin_);
    qputenv("PATH", QFile::encodeName(bin_));
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }
  void TearDown() override {
    for (pid_t p : Hijos()) Terminar(p);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    qputenv("PATH", path_);
    Entorno::TearDown();
  }
  // Live children of this process (zombies included: not reaped yet).
  static std::vector<pid_t> Hijos() {
    std::vector<pid_t> r;
    for (const QString& n : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
      bool ok = false;
      const pid_t p = pid_t(n.toInt(&ok));
      if (!ok) continue;
      const std::string stat = prueba::LeerBytes(QStringLiteral("/proc/%1/stat").arg(p));
      const size_t fin = stat.rfind(')');
      if (fin == std::string::npos) continue;
      int padre = 0;
      char c = 0;
      if (std::sscanf(stat.c_str() + fin + 1, " %c %d", &c, &padre) == 2 && padre == ::getpid()) r.push_back(p);
    }
    return r;
  }
  // Its arguments after the script's path.
  static QStringList Argumentos(pid_t p) {
    const QList<QByteArray> partes =
        QByteArray::fromStdString(prueba::LeerBytes(QStringLiteral("/proc/%1/cmdline").arg(p))).split('\0');
    QStringList r;
    for (qsizetype i = 2; i + 1 < partes.size(); ++i) r << QString::fromLocal8Bit(partes[i]);
    return r;
  }
  static void Terminar(pid_t p) {
    ::kill(p, SIGKILL);
    int estado = 0;
    ::waitpid(p, &estado, 0);
  }
  QByteArray path_;
  QString bin_;
};

TEST_F(Calculadora, GuionadoSoloSeAnota) {
  AbrirCalculadora();
  EXPECT_EQ(PeticionesEscritorio(), QStringList{QStringLiteral("CALCULADORA")});
}

TEST_F(Calculadora, SeAbreCuandoHayUnaYNadaCuandoNo) {
  GuionUsuario::Desactivar();
  AbrirCalculadora();  // none installed on this PATH: nothing, no error

  EXPECT_TRUE(Hijos().empty());

  const QString guion = bin_ + QStringLiteral("kcalc");
  ASSERT_TRUE(prueba::EscribirBytes(guion, "#!/bin/sh\nkill -STOP $$\n"));
  QFile::setPermissions(guion, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  AbrirCalculadora();
  // Started once its launch returns (the launcher has gone, so this process adopted it).
  const std::vector<pid_t> primera = Hijos();
  ASSERT_EQ(primera.size(), 1u);
  EXPECT_EQ(Argumentos(primera[0]), QStringList());  // with no arguments
  AbrirCalculadora();  // still open: not started twice
  EXPECT_EQ(Hijos(), primera);
  Terminar(primera[0]);  // the user closes it
  EXPECT_TRUE(Hijos().empty());
  AbrirCalculadora();
  const std::vector<pid_t> segunda = Hijos();
  ASSERT_EQ(segunda.size(), 1u);
  EXPECT_NE(segunda[0], primera[0]);
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// A sheet written where no program of this computer opens it: the user is told where it
// was written, never that something failed.
TEST_F(Entorno, UnaHojaGrabadaSinProgramaQueLaAbraSeDaPorGrabada) {
  struct Espia final : ServicioMensajes {
    QString texto;
    int estilo = 0;
    int Caja(const QString& t, int e, const QString&) override {
      texto = t;
      estilo = e;
      return RespAceptar;
    }
    QString Entrada(const QString&, const QString&, const QString&, bool* aceptado) override {
      if (aceptado) *aceptado = false;
      return {};
    }
  } espia;
  const QString hoja = Datos() + QStringLiteral("PLANILLA.xlsx");
  ASSERT_TRUE(prueba::EscribirBytes(hoja, "x"));
  ServicioMensajes* previo = ServicioMensajesRegistrado();
  RegistrarServicioMensajes(&espia);
  GuionUsuario::Desactivar();
  FijarAbridorEscritorio([](const QUrl&) { return false; });
  const bool abierta = AbrirDocumentoPermitido(hoja, ClaseDocumento::Hoja);
  GuionUsuario::Activar();
  RegistrarServicioMensajes(previo);
  FijarAbridorEscritorio(nullptr);
  EXPECT_FALSE(abierta);
  EXPECT_TRUE(espia.texto.startsWith(QStringLiteral("El archivo está grabado en:\n") + hoja)) << espia.texto.toStdString();
  EXPECT_FALSE(espia.texto.contains(QStringLiteral("No fue posible")));
  EXPECT_EQ(espia.estilo & 0x70, int(Msg::Informacion));
}

}  // namespace
}  // namespace velmara
