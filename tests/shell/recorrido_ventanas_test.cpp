// Every window, dialog and chooser the program opens, found as a user finds them: each entry of
// the main window's menus, each command of the windows those entries open (their toolbars) and
// each button of the dialogs on the way, with the real boxes and choosers shown (no scripted
// answers). Each window found is looked at once, then closed: a dialog keeps the shape it was
// given (a fixed one neither grows nor shows a maximise button) and F1 in any of them opens the
// page or section of the manual that describes it, never the contents nor the top of the main
// window's page.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QProcess>
#include <QScreen>
#include <QRegularExpression>
#include <QTest>
#include <map>

#include "platform/documentos_escritorio.h"
#include "platform/ventanas.h"
#include "reporting/franja_informe.h"
#include "shell/ventana_ayuda.h"
#include "shell/ventana_explorador.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/shell/lo_que_se_lee.h"
#include "tests/shell/principal_apoyo.h"
#include "tests/shell/recorrido_ventanas.h"

namespace velmara {
namespace {

using prueba::Recorrido;
using prueba::TituloBase;

// The text of a page's section (from its heading to the next heading of its level or above),
// or of the whole page, as the reader sees it: no tags, no entities, blanks joined.
QString TextoSeccion(const QString& ruta, const QString& seccion) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString html = QString::fromUtf8(f.readAll());
  if (!seccion.isEmpty()) {
    const qsizetype i = html.indexOf(QStringLiteral("id=\"") + seccion + u'"');
    if (i < 0) return {};
    const qsizetype inicio = html.lastIndexOf(u'<', i);
    const QString etiqueta = html.mid(inicio + 1, 2);
    qsizetype fin = html.size();
    if (etiqueta.startsWith(u'h')) {
      static const QRegularExpression siguiente(QStringLiteral("<h([1-6])[ >]"));
      for (auto it = siguiente.globalMatch(html, i); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).toInt() <= etiqueta.mid(1).toInt()) {
          fin = m.capturedStart();
          break;
        }
      }
    }
    html = html.mid(inicio, fin - inicio);
  }
  static const QRegularExpression etiquetas(QStringLiteral("<[^>]*>"));
  html.remove(etiquetas);
  html.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  html.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
  return html.simplified();
}

// What the walk saw of one window.
struct Vista {
  QString clase, titulo, nombre, camino;
  QString forma;            // empty when it keeps its shape, else what is wrong with it
  bool ayuda = false;       // F1 opened the help window
  QString pagina, seccion;  // and on what
  QStringList cubiertas;    // what the help put there covers of what the window is read by
};


// A dialog (a window that waits for its answer) keeps the shape it was given: either a fixed
// one, which neither the window manager nor a grip changes and whose title bar has no
// maximise or minimise button, or one the program makes sizable, which says so with its
// maximise button. The toolkit's choosers and pickers are the desktop's, sizable; the report
// windows size themselves to their table within the screen, and the explorer opens
// maximised: windows, not dialogs.
QString Forma(QWidget* w) {
  auto* d = qobject_cast<QDialog*>(w);
  if (!d || !d->isModal() || qobject_cast<QFileDialog*>(w) || qobject_cast<QColorDialog*>(w) ||
      qobject_cast<QFontDialog*>(w) || w->findChild<FranjaInforme*>() || dynamic_cast<VentanaExplorador*>(w))
    return {};
  const Qt::WindowFlags f = d->windowFlags();
  if (f & Qt::WindowMaximizeButtonHint) return {};
  QStringList mal;
  if (f & Qt::WindowMinimizeButtonHint) mal << QStringLiteral("botón de minimizar");
  if (d->isSizeGripEnabled()) mal << QStringLiteral("agarradera");
  if (d->minimumSize() != d->maximumSize())
    mal << QStringLiteral("tamaño libre %1x%2..%3x%4")
               .arg(d->minimumWidth())
               .arg(d->minimumHeight())
               .arg(d->maximumWidth())
               .arg(d->maximumHeight());
  // Enlarged as the window manager would.
  const QSize tamano = d->size();
  d->resize(tamano + QSize(300, 200));
  if (d->size() != tamano) mal << QStringLiteral("crece");
  d->resize(tamano);
  return mal.join(QStringLiteral(", "));
}

// F1 as the keyboard gives it to the window's field: what the help window shows then.
void F1(QWidget* w, Vista* v) {
  CerrarVentanaAyuda();
  QApplication::setActiveWindow(w);
  QWidget* campo = w->focusWidget() ? w->focusWidget() : w;
  QTest::keyClick(campo, Qt::Key_F1);
  if (VentanaAyuda* a = VentanaAyudaAbierta(); a && a->isVisible()) {
    v->ayuda = true;
    v->pagina = a->PaginaActual();
    v->seccion = a->SeccionActual();
    v->cubiertas = prueba::CubiertasPorAyuda(w, a);
  }
  CerrarVentanaAyuda();
  if (w->isVisible()) QApplication::setActiveWindow(w);
}

class RecorridoVentanas : public prueba::ProgramaARecorrer, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ProgramaARecorrer::SetUp();
    ASSERT_TRUE(SembrarAyuda());
  }
  // Every menu entry under the test's menu, each window found looked at.
  void Recorrer();
};

TEST_P(RecorridoVentanas, CadaVentanaConservaSuFormaYF1AbreLaSeccionQueLaNombra) { Recorrer(); }

// The same walk on the screens the program is mostly used on, each in a program of its own
// (the platform's screen is set when the program starts): the help F1 brings up leaves in
// sight what each window is read by, beside it or over the part its rule gives it.
TEST_P(RecorridoVentanas, EnPantallasDe1024x768Y1280x1024) {
  const QString nombre = QString::fromStdString(
      ::testing::UnitTest::GetInstance()->current_test_info()->name()).section(u'/', 1);
  for (const QSize pantalla : {QSize(1024, 768), QSize(1280, 1024)}) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(pantalla.width()).arg(pantalla.height()).toStdString());
    const QString configuracion = Raiz() + QStringLiteral("pantalla.json");
    ASSERT_TRUE(prueba::EscribirBytes(
        configuracion, QStringLiteral("{\"screens\":[{\"name\":\"Pantalla\",\"x\":0,\"y\":0,\"width\":%1,"
                                      "\"height\":%2,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                           .arg(pantalla.width())
                           .arg(pantalla.height())
                           .toStdString()));
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("GTEST_OUTPUT"));
    entorno.remove(QStringLiteral("XML_OUTPUT_FILE"));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuracion);
    entorno.insert(QStringLiteral("VELMARA_PRUEBA_PANTALLA"),
                   QStringLiteral("%1x%2").arg(pantalla.width()).arg(pantalla.height()));
    programa.setProcessEnvironment(entorno);
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=Menus/RecorridoVentanas.DISABLED_EnSuPantalla/") + nombre});
    ASSERT_TRUE(programa.waitForFinished(-1));
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
  }
}

// Run only by the test above, in a program whose screen it set.
TEST_P(RecorridoVentanas, DISABLED_EnSuPantalla) {
  const QString pantalla = qEnvironmentVariable("VELMARA_PRUEBA_PANTALLA");
  ASSERT_FALSE(pantalla.isEmpty());
  const QRect r = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(QStringLiteral("%1x%2").arg(r.width()).arg(r.height()), pantalla);
  Recorrer();
}

void RecorridoVentanas::Recorrer() {
  Velmaraf* v = ArrancarParaRecorrer();
  ASSERT_NE(v, nullptr);
  // A contract on the centre and a general payment of it, for the payment sheet.
  ASSERT_GT(AgregarRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo,
                            prueba::NuevoContrato("K1", "E1", {{"C1", "10", "1000"}})),
            0);
  ASSERT_GT(AgregarRegistro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo,
                            prueba::NuevoPago("PG1", "20240105", "K1", {{"C1", "4", "1000"}}, {}, "", "")),
            0);
  CargarIndicesAlmacen(false);

  Recorrido recorrido;
  std::map<QString, Vista> vistas;  // by class and caption
  recorrido.AlMirar = [&](QWidget* w, bool primera) {
    if (!primera) return;
    Vista vista;
    vista.clase = QString::fromLatin1(w->metaObject()->className());
    vista.titulo = w->windowTitle();
    vista.nombre = w->objectName();
    vista.camino = recorrido.camino.join(QStringLiteral(" ▸ "));
    vista.forma = Forma(w);
    F1(w, &vista);
    vistas[vista.clase + u'|' + TituloBase(vista.titulo)] = vista;
  };
  // The real boxes and choosers, closed by the walk as they come.
  GuionUsuario::Desactivar();
  const int habilitadas = RecorrerMenu(v, v->menuBar(), recorrido, QString::fromUtf8(GetParam()));
  recorrido.CerrarRestantes(v);
  GuionUsuario::Activar();

  EXPECT_GT(habilitadas, 0);
  EXPECT_FALSE(vistas.empty());
  // Every command reached is a row of the gate's table and, naming files, asked it.
  EXPECT_TRUE(recorrido.sinTabla.isEmpty()) << recorrido.sinTabla.join(u'\n').toStdString();
  for (const auto& [clave, vista] : vistas) {
    SCOPED_TRACE((vista.camino + QStringLiteral(": ") + vista.clase + QStringLiteral(" \"") + vista.titulo +
                  QStringLiteral("\" (") + vista.nombre + u')')
                     .toStdString());
    EXPECT_TRUE(vista.forma.isEmpty()) << vista.forma.toStdString();
    EXPECT_TRUE(vista.cubiertas.isEmpty()) << "la ayuda cubre " << vista.cubiertas.join(QStringLiteral(", ")).toStdString();
    if (!vista.ayuda) {
      ADD_FAILURE() << "F1 no abre la ayuda";
      continue;
    }
    EXPECT_NE(QFileInfo(vista.pagina).fileName(), kPaginaContenido) << "F1 abre el contenido";
    // A window of its own is described by a section of some page, or by a page of its own:
    // never by the top of the main window's page.
    EXPECT_FALSE(QFileInfo(vista.pagina).fileName() == QStringLiteral("principal.html") && vista.seccion.isEmpty())
        << "F1 abre el comienzo de la página de la ventana principal";
    EXPECT_FALSE(TextoSeccion(vista.pagina, vista.seccion).isEmpty())
        << vista.pagina.toStdString() << "#" << vista.seccion.toStdString();
  }
  for (const auto& [clave, vista] : vistas)
    std::printf("  %s\n", qUtf8Printable(vista.camino + QStringLiteral(": ") + vista.clase + QStringLiteral(" \"") +
                                         vista.titulo + QStringLiteral("\" -> ") + QFileInfo(vista.pagina).fileName() +
                                         u'#' + vista.seccion + QStringLiteral(" | ") + vista.forma));
  for (const QString& c : recorrido.cajas) std::printf("  caja: %s\n", qUtf8Printable(c));
}

INSTANTIATE_TEST_SUITE_P(Menus, RecorridoVentanas,
                         ::testing::Values("Archivo", "Almacen", "Documentos", "Informes ▸ Generales",
                                           "Informes ▸ Historiales", "Informes ▸ Planillas", "Informes ▸ Presupuesto",
                                           "Gráficos", "Herramientas", "Ayuda"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           QString n = QString::fromUtf8(i.param);
                           n.replace(QStringLiteral("á"), QStringLiteral("a"));
                           n.replace(QStringLiteral(" ▸ "), QStringLiteral("_")).replace(u' ', u'_');
                           return n.toStdString();
                         });

}  // namespace
}  // namespace velmara
