// Every window, dialog and chooser the program opens, found as a user finds them: each entry of
// the main window's menus, each command of the windows those entries open (their toolbars) and
// each button of the dialogs on the way, with the real boxes and choosers shown (no scripted
// answers). Each window found is looked at once, then closed: a dialog keeps the shape it was
// given (a fixed one neither grows nor shows a maximise button) and F1 in any of them opens the
// page or section of the manual that describes it, never the contents nor the top of the main
// window's page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>

#include "app/conexiones.h"
#include "editor/ventana_editor.h"
#include "editor/ventana_lista.h"
#include "kernel/cabecera.h"
#include "kernel/indices_almacen.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "platform/documentos_escritorio.h"
#include "platform/ventanas.h"
#include "reporting/franja_informe.h"
#include "shell/ventana_ayuda.h"
#include "shell/ventana_explorador.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tests/shell/almacenes_con_salida.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

// How far the walk goes from a menu entry: the window it opens, the windows the commands of
// that one open, and the dialogs their buttons open.
constexpr int kProfundidad = 3;

QString SinMarca(QString t) { return t.remove(u'&').simplified(); }

// The caption a page names a window by, without what the window adds as it works: a count or
// a date in brackets, the work's name after " - ", a closing colon.
QString TituloBase(QString t) {
  t = SinMarca(t);
  static const QRegularExpression anadidos(QStringLiteral("\\s*(\\[.*|\\(.*| - .*)$"));
  t.remove(anadidos);
  while (t.endsWith(u':') || t.endsWith(u'.')) t.chop(1);
  return t.trimmed();
}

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
};

class Recorrido : public QObject {
 public:
  Recorrido() { qApp->installEventFilter(this); }
  ~Recorrido() override { qApp->removeEventFilter(this); }

  std::map<QString, Vista> vistas;  // by class and caption
  QStringList camino;               // the steps to the window being looked at
  QStringList cajas;                // what the boxes on the way said
  bool limpiando = false;           // at the end: the questions answered No
  // The commands reached that no table of the gate holds, or that ran without asking it
  // although their row names files.
  QStringList sinTabla;

  // The windows still open at the end (one that would not close on a question answered Sí),
  // closed with their questions answered No.
  void CerrarRestantes(QWidget* principal) {
    limpiando = true;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != principal && w->isVisible() && w != VentanaAyudaAbierta()) {
        Cerrar(w);
        Pendientes();
      }
  }

  // Runs an action as its click does, the windows it opens looked at meanwhile.
  void Disparar(QAction* a, const QString& paso) {
    camino << paso;
    Correr(a, [a] { a->trigger(); });
    Pendientes();
    camino.removeLast();
  }

  // Runs a command reached through `objeto` (a menu entry, a button, a toolbar image), which
  // must carry its key of the gate's table; a row that names files must have been asked.
  void Correr(const QObject* objeto, const std::function<void()>& orden) {
    const QString clave = objeto ? objeto->property(kPropiedadOrden).toString() : QString();
    const OrdenPuerta* fila = clave.isEmpty() ? nullptr : BuscarOrden(clave);
    const qint64 antes = VecesPreguntada(clave);
    orden();
    const QString donde = camino.join(QStringLiteral(" ▸ "));
    if (!fila)
      sinTabla << donde + QStringLiteral(": sin fila en la tabla (") + clave + u')';
    else if ((UsaAlmacen(*fila) || *fila->Presupuesto) && VecesPreguntada(clave) == antes)
      sinTabla << donde + QStringLiteral(": no pasó por la puerta (") + clave + u')';
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow()) return false;
    // Looked at once the window is up: a modal one from inside its own loop.
    QPointer<QWidget> p(w);
    QTimer::singleShot(0, this, [this, p] {
      if (p && p->isVisible()) Mirar(p);
    });
    return false;
  }

 private:
  // The windows opened meanwhile, looked at and closed, before the next step.
  void Pendientes() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static bool EsDeLaVentana(const QWidget* w) {
    return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::SplashScreen;
  }

  static void Cerrar(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    if (w->isVisible()) w->close();
  }

  void Mirar(QWidget* w) {
    if (EsDeLaVentana(w) || w == VentanaPrincipal() || w == VentanaAyudaAbierta() || enCurso_.count(w)) return;
    // The boxes say or ask something: a question is answered Sí, so that the command goes on
    // to its window (a rebuild or a recalculation first), anything else as Esc answers it.
    if (qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w)) {
      if (auto* caja = qobject_cast<QMessageBox*>(w)) {
        cajas << camino.join(QStringLiteral(" ▸ ")) + QStringLiteral(": ") + caja->text().simplified();
        if (QAbstractButton* si = caja->button(limpiando ? QMessageBox::No : QMessageBox::Yes)) {
          si->click();
          return;
        }
      }
      QTest::keyClick(w, Qt::Key_Escape);
      if (w->isVisible()) Cerrar(w);
      return;
    }
    // A progress window comes and goes with its task (a small dialog may also be a tool
    // window, but waits for its answer).
    if (w->windowType() == Qt::Tool && !w->isModal()) return;
    QPointer<QWidget> p(w);
    enCurso_.insert(w);
    const QString clave = QString::fromLatin1(w->metaObject()->className()) + u'|' + TituloBase(w->windowTitle());
    if (!vistas.count(clave)) {
      Vista v;
      v.clase = QString::fromLatin1(w->metaObject()->className());
      v.titulo = w->windowTitle();
      v.nombre = w->objectName();
      v.camino = camino.join(QStringLiteral(" ▸ "));
      v.forma = Forma(w);
      F1(w, &v);
      vistas[clave] = v;
      if (p && profundidad_ < kProfundidad) Explorar(p);
    }
    enCurso_.erase(w);
    if (p) Cerrar(p);
  }

  // A dialog (a window that waits for its answer) keeps the shape it was given: either a fixed
  // one, which neither the window manager nor a grip changes and whose title bar has no
  // maximise or minimise button, or one the program makes sizable, which says so with its
  // maximise button. The toolkit's choosers and pickers are the desktop's, sizable; the report
  // windows size themselves to their table within the screen, and the explorer opens
  // maximised: windows, not dialogs.
  static QString Forma(QWidget* w) {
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
  static void F1(QWidget* w, Vista* v) {
    CerrarVentanaAyuda();
    QApplication::setActiveWindow(w);
    QWidget* campo = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(campo, Qt::Key_F1);
    if (VentanaAyuda* a = VentanaAyudaAbierta(); a && a->isVisible()) {
      v->ayuda = true;
      v->pagina = a->PaginaActual();
      v->seccion = a->SeccionActual();
    }
    CerrarVentanaAyuda();
    if (w->isVisible()) QApplication::setActiveWindow(w);
  }

  // The window's commands, each as its click gives it.
  void Explorar(QPointer<QWidget> w) {
    ++profundidad_;
    // Each command with the object that carries its key of the gate's table.
    struct Orden {
      QString paso;
      QPointer<QObject> objeto;
      std::function<void()> correr;
    };
    std::vector<Orden> ordenes;
    if (auto* editor = dynamic_cast<VentanaEditor*>(w.data())) {
      for (int i = 0; i < NumHerramientas; ++i)
        if (QAction* a = editor->AccionHerramienta(i); a && a->isEnabled() && a->isVisible())
          ordenes.push_back({SinMarca(a->toolTip()), a, [a] { a->trigger(); }});
    } else if (auto* lista = dynamic_cast<Ventana*>(w.data())) {
      for (int i = 0; i < 5; ++i)
        ordenes.push_back({TextoBotonVentana(i).trimmed(), lista->Boton(i), [lista, i] { lista->ClickBoton(i); }});
    } else if (auto* explorador = dynamic_cast<VentanaExplorador*>(w.data())) {
      for (int i = 0; i < 10; ++i)
        ordenes.push_back(
            {QStringLiteral("botón %1").arg(i), explorador->Boton(i), [explorador, i] { explorador->ClickBoton(i); }});
    } else if (qobject_cast<QFileDialog*>(w.data()) || qobject_cast<QColorDialog*>(w.data()) ||
               qobject_cast<QFontDialog*>(w.data())) {
      // The toolkit's own choosers and pickers: nothing of the program's behind their buttons.
    } else {
      // The picture strips of the report, history and chart windows, then the buttons.
      for (FranjaInforme* franja : w->findChildren<FranjaInforme*>())
        for (int i = 1; i <= franja->NumeroBotones(); ++i)
          if (QLabel* b = franja->imgTool(i); b && b->isVisible()) {
            QPointer<QLabel> boton(b);
            ordenes.push_back({SinMarca(b->toolTip()), b, [boton] {
                                 if (boton) QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
                               }});
          }
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
        if (b->isCheckable() || !b->isVisible() || !b->isEnabled() || b->window() != w) continue;
        QPointer<QAbstractButton> boton(b);
        ordenes.push_back({SinMarca(b->text().isEmpty() ? b->toolTip() : b->text()), b, [boton] {
                             if (boton && boton->isVisible() && boton->isEnabled()) boton->click();
                           }});
      }
      for (QAction* a : w->findChildren<QAction*>())
        if (!a->menu() && !a->isSeparator() && a->isEnabled() && !a->text().isEmpty())
          ordenes.push_back({SinMarca(a->text()), a, [a] { a->trigger(); }});
    }
    for (const Orden& orden : ordenes) {
      if (!w || !w->isVisible()) break;
      camino << orden.paso;
      QApplication::setActiveWindow(w);
      if (orden.objeto) Correr(orden.objeto, orden.correr);
      Pendientes();
      camino.removeLast();
    }
    --profundidad_;
  }

  std::set<QWidget*> enCurso_;
  int profundidad_ = 0;
};

// The entries of the main window's menus under a top menu, in order, as paths of captions; the
// entries that leave the program (to the desktop's browser, mail or calculator) or end it are
// not run.
std::vector<std::pair<QString, QAction*>> EntradasDe(const QMenuBar* barra, const QString& menu) {
  static const std::set<QString> fuera = {QStringLiteral("mnuSalir"), QStringLiteral("mnuWeb"),
                                          QStringLiteral("mnuMail"), QStringLiteral("mnuCalculadora")};
  std::vector<std::pair<QString, QAction*>> r;
  std::function<void(const QList<QAction*>&, const QString&)> recorrer = [&](const QList<QAction*>& acciones,
                                                                          const QString& camino) {
    for (QAction* a : acciones) {
      if (!a->isVisible() || a->isSeparator() || a->objectName().startsWith(QLatin1String("mnuListArchivos")) ||
          fuera.count(a->objectName()))
        continue;
      const QString ruta = camino.isEmpty() ? SinMarca(a->text()) : camino + QStringLiteral(" ▸ ") + SinMarca(a->text());
      if (a->menu()) recorrer(a->menu()->actions(), ruta);
      else r.emplace_back(ruta, a);
    }
  };
  for (QAction* a : barra->actions())
    if (a->menu()) recorrer(a->menu()->actions(), SinMarca(a->text()));
  std::erase_if(r, [&menu](const auto& e) { return e.first != menu && !e.first.startsWith(menu + QStringLiteral(" ▸ ")); });
  return r;
}

class RecorridoVentanas : public prueba::VentanaDatosAbierta, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    VentanaDatosAbierta::SetUp();
    ASSERT_TRUE(SembrarAyuda());
  }
  void TearDown() override {
    GuionUsuario::Activar();
    FijarGuionDialogos(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != ventana.get() && w->isVisible() && w != VentanaAyudaAbierta()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CerrarVentanaAyuda();
    FijarVisorAyuda(nullptr);
    VentanaDatosAbierta::TearDown();
  }
};

TEST_P(RecorridoVentanas, CadaVentanaConservaSuFormaYF1AbreLaSeccionQueLaNombra) {
  // A store with an insumo, a cost centre, an employee and an exit, linked to a small budget,
  // so that the reports, charts and budget windows open on something.
  Velmaraf* v = ArrancarConAlmacenes({QStringLiteral("OBRA")});
  ASSERT_NE(v, nullptr);
  const QString presupuesto = Datos() + QStringLiteral("PPTO");
  ASSERT_TRUE(prueba::PresupuestoPrueba::Pequeno(presupuesto).Escribir());
  CabeceraAlmacen().PresupuestoAsociado = presupuesto;
  Presentacion().PresentacionTerminada = -1;
  v->HabilitarMenus();
  v->show();
  QApplication::setActiveWindow(v);
  QApplication::processEvents();

  Recorrido recorrido;
  // The real boxes and choosers, closed by the walk as they come.
  GuionUsuario::Desactivar();
  const auto entradas = EntradasDe(v->menuBar(), QString::fromUtf8(GetParam()));
  ASSERT_FALSE(entradas.empty());
  int habilitadas = 0;
  for (const auto& [ruta, accion] : entradas) {
    if (!accion->isEnabled()) continue;
    ++habilitadas;
    QApplication::setActiveWindow(v);
    recorrido.Disparar(accion, ruta);
  }
  recorrido.CerrarRestantes(v);
  GuionUsuario::Activar();

  EXPECT_GT(habilitadas, 0);
  EXPECT_FALSE(recorrido.vistas.empty());
  // Every command reached is a row of the gate's table and, naming files, asked it.
  EXPECT_TRUE(recorrido.sinTabla.isEmpty()) << recorrido.sinTabla.join(u'\n').toStdString();
  for (const auto& [clave, vista] : recorrido.vistas) {
    SCOPED_TRACE((vista.camino + QStringLiteral(": ") + vista.clase + QStringLiteral(" \"") + vista.titulo +
                  QStringLiteral("\" (") + vista.nombre + u')')
                     .toStdString());
    EXPECT_TRUE(vista.forma.isEmpty()) << vista.forma.toStdString();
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
  for (const auto& [clave, vista] : recorrido.vistas)
    std::printf("  %s\n", qUtf8Printable(vista.camino + QStringLiteral(": ") + vista.clase + QStringLiteral(" \"") +
                                         vista.titulo + QStringLiteral("\" -> ") + QFileInfo(vista.pagina).fileName() +
                                         u'#' + vista.seccion + QStringLiteral(" | ") + vista.forma));
  for (const QString& c : recorrido.cajas) std::printf("  caja: %s\n", qUtf8Printable(c));
}

INSTANTIATE_TEST_SUITE_P(Menus, RecorridoVentanas,
                         ::testing::Values("Archivo", "Almacen", "Documentos", "Informes ▸ Generales",
                                           "Informes ▸ Historiales", "Informes ▸ Presupuesto",
                                           "Gráficos", "Herramientas", "Ayuda"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           QString n = QString::fromUtf8(i.param);
                           n.replace(QStringLiteral("á"), QStringLiteral("a"));
                           n.replace(QStringLiteral(" ▸ "), QStringLiteral("_")).replace(u' ', u'_');
                           return n.toStdString();
                         });

}  // namespace
}  // namespace velmara
