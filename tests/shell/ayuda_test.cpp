// The help menu as the user meets it: the tips window, the product window, the quick-start
// assistant, the web, mail and help entries, and the direct-export option on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <sys/utsname.h>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "editor/ventana_lista.h"
#include "kernel/rutas.h"
#include "masters/servicios_maestros.h"
#include "platform/carpetas.h"
#include "platform/documentos_escritorio.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "shell/arranque.h"
#include "shell/ayuda.h"
#include "shell/configuracion_ini.h"
#include "shell/registro_dialogos.h"
#include "shell/velmaraf.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

// Drives the help commands and windows, then checks what they leave behind: bytes on disk,
// addresses queued for the desktop, messages recorded by GuionUsuario, and flags in state reached
// through functions such as Config(), Presentacion() and RutasAlmacen(). That state outlives a
// single test, so the fixture resets it on both sides of each one. Tests that need the main window
// register the dialogs first and then call Arrancar(). Dialogs opened by the program itself are
// answered by the function given to FijarGuionDialogos(), while other tests build the window and
// call its methods directly. Yes/no settings hold -1 for on and 0 for off.
class Ayuda : public prueba::EntornoPrincipal {
 protected:
  // The base set-up runs first and the base tear-down last, so all the resets in between happen
  // while the base environment still stands.
  void SetUp() override {
    prueba::EntornoPrincipal::SetUp();
    ReiniciarArchivos();
    // Settings go to a file under the test's own program folder; the tests later read its raw
    // bytes through this same path.
    Config().RutaConfiguracion = Programa() + QStringLiteral("VELMARA.INI");
    ConfiguracionPredeterminada();
    ReiniciarEntorno();
    ReiniciarAyuda();
    ReiniciarRutasAlmacen();
    FijarGuionDialogos(nullptr);
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    // Scripts set by the tests capture locals by reference. Those locals are gone once the test
    // body ends, so the script is dropped before anything else is reset.
    FijarGuionDialogos(nullptr);
    ReiniciarAyuda();
    ReiniciarEntorno();
    ReiniciarRutasAlmacen();
    ReiniciarArchivos();
    prueba::EntornoPrincipal::TearDown();
  }
  // Writes the tips file and loads it again. A failed write leaves only this helper, before
  // CargarPistas(), and the calling test goes on. Within the fixture this name hides the window
  // class, hence the ::velmara::Pistas in the tests.
  void Pistas(const std::string& bytes) {
    ASSERT_TRUE(prueba::EscribirBytes(RutaPistas(), bytes));
    CargarPistas();
  }
};

// ---- Tips ----------------------------------------------------------------------------------

TEST_F(Ayuda, PistasRecorreElArchivoSinRepetirLaAnterior) {
  // The file alternates a title line with a text line, and a bar inside the text becomes a line
  // break in the window. The byte ED is the accented i of "línea" in the single-byte Windows code
  // page, not UTF-8.
  Pistas("Primera\r\nTexto uno|segunda l\xEDnea\r\nSegunda\r\nTexto dos\r\n");
  ::velmara::Pistas v;
  std::vector<int> vistas{v.PistaMostrada()};
  // Twelve clicks plus the opening tip give thirteen entries and twelve comparisons. If each pick
  // were an even draw between the two tips, repeats allowed, the check would pass by luck only
  // once in 4096 runs.
  for (int i = 0; i < 12; ++i) {
    v.Siguiente()->click();
    vistas.push_back(v.PistaMostrada());
  }
  for (size_t i = 1; i < vistas.size(); ++i) EXPECT_NE(vistas[i], vistas[i - 1]);  // strictly alternating
  // The opening tip is not fixed, so the expected title and text follow from the tip now showing.
  // Tips are numbered from 1: number 1 is "Primera".
  const int n = v.PistaMostrada();
  EXPECT_EQ(v.Titulo(), n == 1 ? QStringLiteral("Primera") : QStringLiteral("Segunda"));
  EXPECT_EQ(v.Texto(), n == 1 ? QStringLiteral("Texto uno\nsegunda línea") : QStringLiteral("Texto dos"));
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Pista del Día"));
  if (qEnvironmentVariableIsSet("VELMARA_CAPTURAS")) v.grab().save(QStringLiteral("/tmp/dialogo_Pistas.png"));

  // The file changes while the window stays open, and the next click must work from the new list.
  // With a single tip the rule against repeating has to give way: every click lands on tip 1
  // again.
  Pistas("Sola\r\nUnica\r\n");
  v.Siguiente()->click();
  v.Siguiente()->click();
  EXPECT_EQ(v.PistaMostrada(), 1);
  EXPECT_EQ(v.Titulo(), QStringLiteral("Sola"));
}

TEST_F(Ayuda, PistasSinArchivoSeDisculpaYLaCasillaGrabaFueraDeLaCarga) {
  Config().MostrarPistas = -1;
  // Snapshot taken before the window exists, so that a write caused by setting the box during
  // construction would show as a difference.
  const std::string antes = prueba::LeerBytes(Config().RutaConfiguracion);
  ::velmara::Pistas v;
  EXPECT_TRUE(v.Casilla()->isChecked());
  EXPECT_EQ(prueba::LeerBytes(Config().RutaConfiguracion), antes);  // ticking at load writes nothing
  const QString disculpa = QStringLiteral(
      "Lo sentimos mucho, pero no es posible mostrar las pistas porque no se encuentra el archivo "
      "correspondiente. Para corregir esta situación, por favor reinstale el programa, y si el error "
      "persiste póngase en contacto con su distribuidor.");
  EXPECT_EQ(v.Titulo(), QStringLiteral("No hay archivo de Pistas"));
  EXPECT_EQ(v.Texto(), disculpa);
  v.Siguiente()->click();
  EXPECT_EQ(v.Texto(), disculpa);
  // Once the window is built, a change of the box goes both to the settings file and to Config()
  // at once, without closing the window.
  v.Casilla()->setChecked(false);
  EXPECT_NE(prueba::LeerBytes(Config().RutaConfiguracion).find("Mostrar Pistas = 0\r\n"), std::string::npos);
  EXPECT_EQ(Config().MostrarPistas, 0);
}

// ---- About ---------------------------------------------------------------------------------

TEST_F(Ayuda, AcercaDeMuestraVersionFechaYCarpeta) {
  const QStringList t = TextosAcercaDe();
  // Stops the test on a wrong count, since t[0] and t[1] are read below.
  ASSERT_EQ(t.size(), 2);
  // The system it runs on, as the kernel names it, with its version as major.minor in two
  // digits ("Linux 6.01" for release 6.1.0).
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  const QRegularExpressionMatch lanzamiento =
      QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)")).match(QString::fromLocal8Bit(u.release));
  ASSERT_TRUE(lanzamiento.hasMatch()) << u.release;
  // Only the minor number is padded, and two digits is a minimum width: 6.1 gives 6.01, while 5.15
  // stays 5.15. Whatever follows the minor number in the release is ignored.
  const QString version =
      QStringLiteral("%1.%2").arg(lanzamiento.captured(1).toInt()).arg(lanzamiento.captured(2).toInt(), 2, 10, QChar(u'0'));
  const QString sistema = QString::fromLocal8Bit(u.sysname) + u' ' + version;
  // The system name is escaped because the dot in its version would otherwise match any character.
  // The date is checked for its shape alone, four, two and two digits.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(sistema) +
                                 QStringLiteral(" \\[EXE: \\d{4}/\\d{2}/\\d{2}\\]$"))
                  .match(t[0])
                  .hasMatch())
      << t[0].toStdString() << " / " << sistema.toStdString();
  EXPECT_FALSE(t[0].startsWith(QStringLiteral("Win ")));
  EXPECT_EQ(t[1], CarpetaPrograma());

  Presentacion().PresentacionTerminada = 0;
  {
    About splash(true);
    // The window is not shown yet, so isVisible() would be false for any child. isVisibleTo()
    // tells whether the button would appear once its window does.
    EXPECT_FALSE(splash.Cerrar()->isVisibleTo(&splash));
    splash.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent() delivers the key before it returns and needs no keyboard focus, so the closing
    // and the flag can be checked on the next lines.
    QApplication::sendEvent(&splash, &esc);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(Presentacion().PresentacionTerminada, -1);
  }
  About menu(false);
  EXPECT_TRUE(menu.Cerrar()->isVisibleTo(&menu));
  EXPECT_EQ(menu.size(), QSize(600, 290));
  const QPixmap p = menu.grab();
  EXPECT_FALSE(p.isNull());
  if (qEnvironmentVariableIsSet("VELMARA_CAPTURAS")) p.save(QStringLiteral("/tmp/dialogo_About.png"));
}

// The program folder is printed on the picture from its left third to its edge, clear of
// "&Cerrar": whole where it fits, else shortened in the middle with the whole folder in the
// window's tooltip, never cut at the edge.
TEST_F(Ayuda, AcercaDeMuestraLaCarpetaEnteraOAbreviada) {
  const QByteArray antes = qgetenv("VELMARA_PROGRAMA");
  // The destructor puts the variable back on every way out, including a failed ASSERT, which
  // returns from the middle of the loops.
  struct Volver {
    QByteArray valor;
    ~Volver() {
      qputenv("VELMARA_PROGRAMA", valor);
      ReiniciarCarpetas();
    }
  } volver{antes};
  const QString larga = Raiz() + QStringLiteral("Instalaciones del programa/Administración de obras 2026/velmara/");
  // The first folder must fit whole, which holds only while Raiz() itself is short. The second
  // adds two long folder names to force the shortening.
  for (const QString& carpeta : {Raiz() + QStringLiteral("p/"), larga}) {
    SCOPED_TRACE(carpeta.toStdString());
    ASSERT_TRUE(QDir().mkpath(carpeta));
    qputenv("VELMARA_PROGRAMA", carpeta.toUtf8());
    // Changing the variable goes together with this reset; the assertion below confirms that the
    // new folder is in force before any window is built.
    ReiniciarCarpetas();
    ASSERT_EQ(CarpetaPrograma(), carpeta);
    for (const bool splash : {true, false}) {
      Presentacion().PresentacionTerminada = splash ? 0 : -1;  // "&Cerrar" shows once the start-up is over
      About v(splash);
      const QRect lugar = v.LugarCarpeta();
      // QRect::right() is the last column inside the rectangle, so in a window 600 wide the
      // largest value allowed is 599.
      EXPECT_LE(lugar.right(), v.width() - 1);
      if (!splash) {
        EXPECT_FALSE(lugar.intersects(v.Cerrar()->geometry()));
      }
      // The text is measured in the window's font at 8 points. The bound means something only
      // while the picture prints the folder in that same font, so a change of size there must be
      // made here too.
      QFont f = v.font();
      f.setPointSize(8);
      const QString mostrada = v.CarpetaMostrada();
      EXPECT_LE(QFontMetrics(f).horizontalAdvance(mostrada), lugar.width());
      if (carpeta == larga) {
        EXPECT_NE(mostrada, carpeta);
        // Together these checks place the ellipsis, U+2026, in the middle: the start of the root
        // and the last folder both survive.
        EXPECT_TRUE(mostrada.startsWith(Raiz().left(4))) << mostrada.toStdString();
        EXPECT_TRUE(mostrada.endsWith(QStringLiteral("velmara/"))) << mostrada.toStdString();
        EXPECT_TRUE(mostrada.contains(QChar(0x2026)));
        EXPECT_EQ(v.toolTip(), carpeta);
      } else {
        EXPECT_EQ(mostrada, carpeta);
        EXPECT_TRUE(v.toolTip().isEmpty());
      }
    }
  }
}

TEST_F(Ayuda, ArranqueSinLineaDeComandosMuestraAboutComoPresentacion) {
  RegistrarDialogosConfiguracion();
  Velmaraf* v = Arrancar(QString());
  ASSERT_TRUE(v);
  ASSERT_TRUE(Presentacion().Ventana);
  EXPECT_TRUE(dynamic_cast<About*>(Presentacion().Ventana.data()));
  EXPECT_EQ(Presentacion().PresentacionTerminada, 0);
  // Activation is called by hand here and moves the flag from 0 to -1.
  // PrimeraActivacionOfreceElAsistenteUnaVez reaches it through real window events.
  v->Activar();
  EXPECT_EQ(Presentacion().PresentacionTerminada, -1);
}

// ---- Web, mail and help files ---------------------------------------------------------------

TEST_F(Ayuda, WebSoloDireccionesHttpConServidor) {
  struct Caso {
    QString pagina;
    QString abierta;  // empty: refused
  };
  // A bare host gets the http scheme in front, and a blank setting falls back to the built-in
  // page. Another scheme, a local path and a name with a space are refused.
  const std::vector<Caso> casos = {
      {QStringLiteral("www.obras.com.co"), QStringLiteral("http://www.obras.com.co")},
      {QString(), QStringLiteral("http://") + kPaginaWebFabricante},
      {QStringLiteral("javascript:alert(1)"), QString()},
      {QStringLiteral("/etc/passwd"), QString()},
      {QStringLiteral("obra com"), QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pagina.toStdString());
    // Requests and messages are emptied for each case, so that one left by an earlier case cannot
    // satisfy the checks of the next.
    ReiniciarEntorno();
    GuionUsuario::Limpiar();
    RutasAlmacen().PaginaWeb = c.pagina;
    EXPECT_EQ(ClickWeb(), !c.abierta.isEmpty());
    if (c.abierta.isEmpty()) {
      EXPECT_TRUE(PeticionesEscritorio().isEmpty());
      EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible abrir la página web")));
    } else {
      EXPECT_EQ(PeticionesEscritorio(), QStringList{c.abierta});
    }
  }
}

// The page the help menu opens by default is the one the reports print in their credit line.
TEST_F(Ayuda, LaPaginaDelMenuEsLaDeLosCreditosImpresos) {
  // The page is spelled out here and below instead of being taken from kPaginaWebFabricante, so
  // changing the constant makes this test fail until both places are looked at.
  EXPECT_EQ(CreditosVelmara(), QStringLiteral("VELMARA 1.8, www.velmara.example"));
  RutasAlmacen().PaginaWeb.clear();
  ASSERT_TRUE(ClickWeb());
  EXPECT_EQ(PeticionesEscritorio(), QStringList{QStringLiteral("http://www.velmara.example")});
}

TEST_F(Ayuda, CorreoSoloUnaDireccionSimpleConPartesCodificadas) {
  // The subject names the running executable, which here is the test binary, so the expected name
  // is worked out at run time.
  const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  RutasAlmacen().CorreoSoporte = QStringLiteral("ayuda@obras.com.co");
  ASSERT_TRUE(ClickMail());
  ASSERT_EQ(PeticionesEscritorio().size(), 1);
  EXPECT_EQ(PeticionesEscritorio()[0].toStdString(),
            (QStringLiteral("mailto:ayuda@obras.com.co?subject=Usuario ") + programa +
             QStringLiteral("&body=Texto del mensaje"))
                .toStdString());
  // The first three would slip an extra header, a second recipient or a body into the link; the
  // last has no at sign. Each must be refused with nothing sent to the desktop.
  for (const QString& malo : {QStringLiteral("a@b.com?cc=otro@c.com"), QStringLiteral("a@b.com, c@d.com"),
                              QStringLiteral("a@b.com&body=x"), QStringLiteral("sin-arroba")}) {
    SCOPED_TRACE(malo.toStdString());
    ReiniciarEntorno();
    RutasAlmacen().CorreoSoporte = malo;
    EXPECT_FALSE(ClickMail());
    EXPECT_TRUE(PeticionesEscritorio().isEmpty());
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La dirección de correo de soporte no es válida")));
  }
  // A subject that carries a delimiter keeps it inside its own part.
  const QUrl enlace = EnlaceCorreo(QStringLiteral("a@b.co"), QStringLiteral("obra&body=x"));
  // The ampersand and equals sign of the subject come out as %26 and %3D, so the link still has
  // exactly one body part, the fixed text. The fully encoded form is compared because the readable
  // one may hide such escapes.
  EXPECT_EQ(enlace.toString(QUrl::FullyEncoded),
            QStringLiteral("mailto:a@b.co?subject=Usuario%20obra%26body%3Dx&body=Texto%20del%20mensaje"));
  ReiniciarEntorno();
  // A blank support address is not an error: the built-in one takes its place. Only the start is
  // compared, as the subject and body follow it.
  RutasAlmacen().CorreoSoporte.clear();
  EXPECT_TRUE(ClickMail());
  EXPECT_TRUE(PeticionesEscritorio()[0].startsWith(QStringLiteral("mailto:") + kCorreoFabricante));
}

TEST_F(Ayuda, AyudaTutorYGuiaVanAlEscritorioSinVentanaDeAyuda) {
  // Without the program's help window the pages go to the desktop, from the program folder.
  EXPECT_TRUE(ClickAyudaContenido());
  EXPECT_TRUE(ClickTutor());
  EXPECT_TRUE(ClickGuia());
  // Requests are kept in the order of the clicks, which the three indexes below depend on.
  ASSERT_EQ(PeticionesEscritorio().size(), 3);
  EXPECT_EQ(PeticionesEscritorio()[0], QUrl::fromLocalFile(Programa() + QStringLiteral("ayuda/contenido.html")).toString());
  EXPECT_EQ(PeticionesEscritorio()[1], QUrl::fromLocalFile(Programa() + QStringLiteral("ayuda/tutor.html")).toString());
  EXPECT_EQ(PeticionesEscritorio()[2], QUrl::fromLocalFile(Programa() + QStringLiteral("guia/guiavelmara.html")).toString());
  // Where the guide cannot be put, the user is told so, without a file's name.
  QDir(Programa() + QStringLiteral("guia")).removeRecursively();
  // A plain file takes the folder's name. Unlike removed permissions, this stops the folder from
  // being created even when the tests run as root.
  ASSERT_TRUE(prueba::EscribirBytes(Programa() + QStringLiteral("guia"), "x"));  // no folder can be made there
  EXPECT_FALSE(ClickGuia());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La guía rápida no está instalada en este equipo.")));
  for (const auto& m : GuionUsuario::Mostrados()) EXPECT_FALSE(m.texto.contains(u'/')) << m.texto.toStdString();
}

// F1 and the help buttons of the main window, the master windows and the pick lists all
// reach the one help service with their help context and window name.
TEST_F(Ayuda, TodasLasVentanasLleganAlMismoServicio) {
  RegistrarDialogosConfiguracion();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  InstalarServiciosMaestros();
  std::vector<QString> vistas;
  // The viewer records the page and answers true, meaning it has shown it. It holds a reference to
  // the local list, so it is taken out again at the end of the test.
  FijarVisorAyuda([&vistas](const QString& ruta, const QString&) {
    vistas.push_back(ruta);
    return true;
  });
  // The four routes enter at different points: the shortcut action, the menu entry by name, and
  // the two service tables used by the editor windows and the pick lists.
  const std::vector<std::pair<const char*, std::function<void()>>> caminos = {
      {"F1 de la ventana principal", [v] { v->Entrada(QStringLiteral("atajoAyuda"))->trigger(); }},
      {"Ayuda > Contenido", [v] { v->EjecutarEntrada(QStringLiteral("mnuAyudaContenido")); }},
      {"F1 de Insumos", [] { ServiciosVentanasEditor().MostrarAyuda(7, QStringLiteral("Insumos")); }},
      {"F1 de una lista", [] { ServiciosVentanas().MostrarAyuda(8); }},
  };
  for (const auto& [nombre, accion] : caminos) {
    vistas.clear();
    GuionUsuario::Limpiar();
    ASSERT_TRUE(accion) << nombre;
    accion();
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << nombre;
    ASSERT_EQ(vistas.size(), 1u) << nombre;
    // Only the help folder is compared; which page each context opens is not checked here.
    EXPECT_TRUE(vistas[0].startsWith(Programa() + QStringLiteral("ayuda/"))) << nombre;
  }
  FijarVisorAyuda(nullptr);
  ReiniciarServiciosMaestros();
  ReiniciarServiciosVentanasEditor();
}

// ---- Direct export ------------------------------------------------------------------------

TEST_F(Ayuda, ExportacionDirectaAlternaYGrabaElArchivo) {
  RegistrarDialogosConfiguracion();
  Velmaraf* v = Arrancar();
  ASSERT_TRUE(v);
  QAction* a = v->Entrada(QStringLiteral("mnuExportarDDE"));
  EXPECT_TRUE(a->isChecked());
  v->EjecutarEntrada(QStringLiteral("mnuExportarDDE"));
  // The file holds one number with a column kept for the sign, so zero is written with a leading
  // space and -1 fills both places.
  EXPECT_EQ(prueba::LeerBytes(RutaExportacionDirecta()), " 0\r\n");
  EXPECT_FALSE(a->isChecked());
  // The qualified name is needed: plain Programa() is the fixture's folder path, while this one is
  // the program's state.
  EXPECT_EQ(::velmara::Programa().ExportacionDirecta, 0);
  v->EjecutarEntrada(QStringLiteral("mnuExportarDDE"));
  EXPECT_EQ(prueba::LeerBytes(RutaExportacionDirecta()), "-1\r\n");
  EXPECT_TRUE(a->isChecked());
  EXPECT_FALSE(GuionUsuario::SeMostro(kTextoNoDisponible));
}

// ---- Quick start -------------------------------------------------------------------------

TEST_F(Ayuda, AsistenteMuestraRecientesYOpciones) {
  // The second entry is blank on purpose. It gets no label, yet the others keep their numbers, so
  // two labels read 1 and 3.
  Config().ListaRecientes = {Datos() + QStringLiteral("OBRA1"), QString(), Datos() + QStringLiteral("OBRA3")};
  Config().CantidadRecientes = 3;
  IniciarQuikStart();
  EXPECT_EQ(Asistente().TituloAsistente, QStringLiteral("VELMARA: Administración y Gerencia de Costos de Obra"));
  SembrarCarpetaPrograma();
  QuickStart q;
  EXPECT_EQ(q.size(), QSize(760, 580));
  ASSERT_EQ(q.CantidadEtiquetasRecientes(), 2);
  EXPECT_TRUE(q.LblReciente(0)->text().startsWith(QStringLiteral("1. ")));
  EXPECT_TRUE(q.LblReciente(1)->text().startsWith(QStringLiteral("3. ")));
  EXPECT_EQ(q.LblReciente(1)->toolTip(), Datos() + QStringLiteral("OBRA3"));
  // One row of 16 pixels separates them, so the blank entry leaves no gap on screen.
  EXPECT_EQ(q.LblReciente(1)->y() - q.LblReciente(0)->y(), 16);
  EXPECT_EQ(q.LblOpcion(2)->text(), QStringLiteral("Crear un Almacén a Partir de Otro"));
  EXPECT_EQ(q.ImgTool(1)->y() - q.ImgTool(0)->y(), 77);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());  // the pictures were found
  if (qEnvironmentVariableIsSet("VELMARA_CAPTURAS")) q.grab().save(QStringLiteral("/tmp/dialogo_QuickStart.png"));

  // The first argument picks the group, 1 being the option captions, and the second the item
  // within it. Highlighting another item must return the previous one to blue, and -1, -1 clears
  // whatever is lit.
  q.Resaltar(1, 3);
  EXPECT_EQ(q.LblOpcion(3)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  q.Resaltar(1, 4);
  EXPECT_EQ(q.LblOpcion(3)->palette().color(QPalette::WindowText), QColor(0, 97, 183));
  q.Resaltar(-1, -1);
  EXPECT_EQ(q.LblOpcion(4)->palette().color(QPalette::WindowText), QColor(0, 97, 183));

  q.Tecla(Qt::Key_4, QStringLiteral("4"));  // beyond the recent list: nothing
  EXPECT_EQ(Asistente().RecienteAsistente, 0);
  q.Tecla(Qt::Key_2, QStringLiteral("2"));  // the blank entry still counts
  EXPECT_EQ(Asistente().RecienteAsistente, 2);
  EXPECT_EQ(Asistente().OpcionAsistente, 0);
  // Labels count from 0 but the stored choice counts from 1, with 0 for none: option label 2 is
  // stored as 3. Choosing an option also clears the recent entry picked before.
  q.ClickOpcion(2);
  EXPECT_EQ(Asistente().OpcionAsistente, 3);
  EXPECT_EQ(Asistente().RecienteAsistente, 0);
  // The second label stands for the third entry, so 3 is stored and not 2. The number comes from
  // the position in the list, blanks included.
  q.ClickReciente(1);
  EXPECT_EQ(Asistente().RecienteAsistente, 3);
  q.Tecla(Qt::Key_Escape, QString());
  EXPECT_EQ(Asistente().OpcionAsistente, 0);
  EXPECT_EQ(Asistente().RecienteAsistente, 0);
}

// The grey line under each band title runs whole, also where the first option's icon sits
// just below it.
TEST_F(Ayuda, LaLineaBajoLasBandasDelAsistenteNoTieneHuecos) {
  IniciarQuikStart();
  SembrarCarpetaPrograma();
  QuickStart q;
  const QImage imagen = q.grab().toImage();
  const QRect icono = q.ImgTool(0)->geometry();
  // Keeps the row computed next, one above the icon, inside the image.
  ASSERT_GT(icono.top(), 0);
  const int y = icono.top() - 1;           // the bands' last row
  const int desde = icono.left() - 11;     // the "Acceso Rápido" box's left edge
  const int hasta = q.width() - 16;        // and its right edge
  ASSERT_LT(desde, icono.left());
  const QColor gris(192, 192, 192);
  int huecos = 0;
  // Both ends are included, and each pixel that is not exactly this grey adds one. A single
  // covered pixel is enough to fail.
  for (int x = desde; x <= hasta; ++x) huecos += imagen.pixelColor(x, y) != gris;
  EXPECT_EQ(huecos, 0) << "on row " << y << " from " << desde << " to " << hasta;
  // The box's side lines meet it.
  EXPECT_EQ(imagen.pixelColor(desde, y + 1), gris);
  EXPECT_EQ(imagen.pixelColor(hasta, y + 1), gris);
}

// The mouse over the assistant as the window system delivers it: an icon, a caption or a
// recent store stays highlighted while the mouse moves over it, and loses it when the
// mouse leaves it for the background.
TEST_F(Ayuda, ElAsistenteResaltaLoQueEstaBajoElRaton) {
  Config().ListaRecientes = {Datos() + QStringLiteral("OBRA1")};
  Config().CantidadRecientes = 1;
  IniciarQuikStart();
  SembrarCarpetaPrograma();
  QuickStart q;
  q.show();
  // A widget has no window handle until its native window exists, so show() must come first.
  QWindow* w = q.windowHandle();
  ASSERT_NE(w, nullptr);
  // Moves are sent to the top-level window, so a point inside a label is first translated to the
  // assistant's coordinates.
  auto sobre = [&](QWidget* x, QPoint en) { QTest::mouseMove(w, x->mapTo(&q, en)); };
  const QColor rojo(255, 0, 0);
  const struct {
    int clase;
    QLabel* etiqueta;
  } casos[] = {{0, q.ImgTool(2)}, {1, q.LblOpcion(3)}, {2, q.LblReciente(0)}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.clase);
    sobre(c.etiqueta, QPoint(3, 3));
    // The second move stays within the same label. It catches a highlight that is set on entering
    // and lost on the next movement.
    sobre(c.etiqueta, QPoint(5, 4));
    EXPECT_GE(q.Resaltado(c.clase), 0) << "moving over it keeps it highlighted";
    // Group 0 holds the icons, for which only the recorded index is checked; captions and recent
    // stores also turn red.
    if (c.clase > 0) {
      EXPECT_EQ(c.etiqueta->palette().color(QPalette::WindowText), rojo);
    }
    QTest::mouseMove(w, QPoint(q.width() / 2, q.height() - 40));  // the background
    EXPECT_EQ(q.Resaltado(c.clase), -1);
    if (c.clase > 0) {
      EXPECT_NE(c.etiqueta->palette().color(QPalette::WindowText), rojo);
    }
  }
  // Leaving a caption for the icon beside it.
  sobre(q.LblOpcion(1), QPoint(3, 3));
  // The mouse goes straight from one label to the other with no background between. Each group
  // keeps its own index, so the caption must drop to -1 while the icon becomes 1.
  sobre(q.ImgTool(1), QPoint(5, 5));
  EXPECT_EQ(q.Resaltado(1), -1);
  EXPECT_EQ(q.Resaltado(0), 1);
  q.close();
}

TEST_F(Ayuda, AsistenteEjecutaLoElegidoDesdeElMenuAunqueEsteApagado) {
  SembrarCarpetaPrograma();
  RegistrarDialogosConfiguracion();
  Velmaraf* v = Arrancar();
  ASSERT_TRUE(v);
  Config().MostrarAsistenteInicio = 0;
  QStringList corridas;
  // The assistant's orders are replaced by recorders that hold references to this list; the last
  // line of the test puts back empty orders before the list goes away.
  OrdenesDelAsistente().Nuevo = [&] { corridas << QStringLiteral("nuevo"); };
  OrdenesDelAsistente().Tutor = [&] { corridas << QStringLiteral("tutor"); };
  OrdenesDelAsistente().Reciente = [&](int i) { corridas << QStringLiteral("reciente %1").arg(i); };
  int accion = 0;
  // The script runs at each opening and reads the current value of accion: 0 picks the tutor, 1
  // presses Escape and 2 picks a new store. The cast relies on the assistant being the only dialog
  // opened here.
  FijarGuionDialogos([&](QDialog& d) {
    auto& q = static_cast<QuickStart&>(d);
    EXPECT_FALSE(q.Check1()->isChecked());
    if (accion == 0) q.ClickOpcion(4);
    else if (accion == 1) q.Tecla(Qt::Key_Escape, QString());
    else q.ClickOpcion(0);
  });
  Presentacion().PresentacionTerminada = 0;
  v->EjecutarEntrada(QStringLiteral("mnuAyudaAsistente"));
  EXPECT_EQ(Presentacion().PresentacionTerminada, -1);
  accion = 1;
  v->EjecutarEntrada(QStringLiteral("mnuAyudaAsistente"));
  accion = 2;
  v->EjecutarEntrada(QStringLiteral("mnuAyudaAsistente"));
  // Three openings leave two orders, because Escape closes the assistant without running one.
  EXPECT_EQ(corridas, (QStringList{QStringLiteral("tutor"), QStringLiteral("nuevo")}));

  // The recent store chosen by its digit is opened through its entry.
  Config().ListaRecientes = {Datos() + QStringLiteral("A"), Datos() + QStringLiteral("B")};
  Config().CantidadRecientes = 2;
  FijarGuionDialogos([](QDialog& d) { static_cast<QuickStart&>(d).Tecla(Qt::Key_2, QStringLiteral("2")); });
  AsistenteInicio();
  // The order receives the entry's number counted from 1, the same as the digit pressed.
  EXPECT_EQ(corridas.last(), QStringLiteral("reciente 2"));

  // Its check box writes the setting at once.
  FijarGuionDialogos([](QDialog& d) { static_cast<QuickStart&>(d).Check1()->setChecked(true); });
  AsistenteInicio();
  EXPECT_NE(prueba::LeerBytes(Config().RutaConfiguracion).find("Mostrar Asistente de Inicio = -1\r\n"),
            std::string::npos);
  OrdenesDelAsistente() = OrdenesAsistente{};
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

TEST_F(Ayuda, PrimeraActivacionOfreceElAsistenteUnaVez) {
  SembrarCarpetaPrograma();
  RegistrarDialogosConfiguracion();
  Velmaraf* v = Arrancar();
  ASSERT_TRUE(v);
  Config().MostrarAsistenteInicio = -1;
  int mostrado = 0;
  // Dialogs are counted by object name, so another one opening during start-up would not be taken
  // for the assistant.
  FijarGuionDialogos([&](QDialog& d) { mostrado += d.objectName() == QLatin1String("QuickStart"); });
  v->show();
  v->activateWindow();
  // Activation arrives through the event loop, so up to 20 rounds of at most about 20 ms each are
  // allowed, ending as soon as the assistant appears.
  for (int i = 0; i < 20 && mostrado == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(v->isActiveWindow()) << "the window was never activated";
  EXPECT_EQ(mostrado, 1);
  EXPECT_EQ(Presentacion().PresentacionTerminada, -1);
  // A second activation change is sent by hand and the queue is run a few more times, so that an
  // offer put off until later would be counted too.
  QEvent cambio(QEvent::ActivationChange);
  QApplication::sendEvent(v, &cambio);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(mostrado, 1);
}

}  // namespace
}  // namespace velmara
