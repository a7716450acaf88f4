// A walk through every window, dialog and chooser the program opens, found as a user finds
// them: each entry of the main window's menus, each command of the windows those entries
// open (their toolbars, picture strips and buttons) and each button of the dialogs on the
// way. Boxes that ask are answered Sí, so that a command goes on to its window; the others
// are closed as Esc closes them. Each window is handed to the test as it shows, explored
// the first time it is met, then closed.
#pragma once
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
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
#include <set>
#include <utility>
#include <vector>

#include "charts/ventana_graficos.h"
#include "editor/lienzo_editor.h"
#include "editor/logica_ventana_editor.h"
#include "editor/modelo_editor.h"
#include "editor/ventana_editor.h"
#include "editor/ventana_lista.h"
#include "kernel/cabecera.h"
#include "kernel/estado_ventanas.h"
#include "kernel/puerta.h"
#include "platform/ventanas.h"
#include "reporting/franja_informe.h"
#include "reporting/ventana_informe.h"
#include "shell/ventana_avance.h"
#include "shell/ventana_ayuda.h"
#include "shell/ventana_explorador.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tests/shell/almacenes_con_salida.h"

namespace velmara::prueba {

inline QString SinMarca(QString t) { return t.remove(u'&').simplified(); }

// The caption a page names a window by, without what the window adds as it works: a count or
// a date in brackets, the work's name after " - ", a closing colon.
inline QString TituloBase(QString t) {
  t = SinMarca(t);
  static const QRegularExpression anadidos(QStringLiteral("\\s*(\\[.*|\\(.*| - .*)$"));
  t.remove(anadidos);
  while (t.endsWith(u':') || t.endsWith(u'.')) t.chop(1);
  return t.trimmed();
}

class Recorrido : public QObject {
 public:
  // How far the walk goes from a menu entry: the window it opens, the windows the commands of
  // that one open, and the dialogs their buttons open.
  static constexpr int kProfundidad = 3;

  Recorrido() { qApp->installEventFilter(this); }
  ~Recorrido() override { qApp->removeEventFilter(this); }

  // Each window the walk looks at, every time it shows (primera: the first time its class and
  // caption are met, when the walk then explores it), before it is explored and closed.
  std::function<void(QWidget* w, bool primera)> AlMirar;
  // In the data windows, besides the toolbar: each view (Ctrl+T, Ctrl+U, Ctrl+N), and in it Ctrl+Tab
  // on every column (a record's first line only: the others repeat its columns).
  bool ListasDeColumnas = false;

  QStringList camino;        // the steps to the window being looked at
  QStringList cajas;         // what the boxes on the way said
  bool limpiando = false;    // at the end: the questions answered No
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
    // A command disabled meanwhile (by the one before it) is not there to run.
    if (auto* a = qobject_cast<const QAction*>(objeto); a && !a->isEnabled()) return;
    if (auto* b = qobject_cast<const QWidget*>(objeto); b && (!b->isEnabled() || !b->isVisible())) return;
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
    MirarLuego(w);
    return false;
  }

  // A window shown while a task still holds the user's input back (a list shown at the end
  // of its task) is looked at once the task gives the input back, as the user reaches it.
  void MirarLuego(QWidget* w) {
    QPointer<QWidget> p(w);
    QTimer::singleShot(0, this, [this, p] {
      if (!p || !p->isVisible()) return;
      if (EntradaBloqueadaPorAvance())
        MirarLuego(p);
      else
        Mirar(p);
    });
  }

 private:
  // The windows opened meanwhile, looked at and closed, before the next step.
  static void Pendientes() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static bool EsDeLaVentana(const QWidget* w) {
    return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::SplashScreen;
  }

  // A dialog is turned down as Esc does, so that a dialog already answered and waiting to
  // return gives its command no answer. A report or chart window is closed as its close
  // button (and its Esc) does: its own closing gives the main window back.
  static void Cerrar(QWidget* w) {
    QPointer<QWidget> p(w);
    if (qobject_cast<VentanaInforme*>(w) || qobject_cast<Graficos*>(w)) {
      w->close();
      return;
    }
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    if (p && p->isVisible()) p->close();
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
    // A progress window comes and goes with its task, as a modeless tool window does (a small
    // dialog may also be a tool window, but waits for its answer).
    if (w == FormularioAvanceC().Ventana() || w == FormularioAvanceW().Ventana() ||
        (w->windowType() == Qt::Tool && !w->isModal()))
      return;
    QPointer<QWidget> p(w);
    enCurso_.insert(w);
    const QString clave = QString::fromLatin1(w->metaObject()->className()) + u'|' + TituloBase(w->windowTitle());
    const bool primera = vistas_.insert(clave).second;
    if (AlMirar) AlMirar(w, primera);
    if (primera && p && profundidad_ < kProfundidad) Explorar(p);
    enCurso_.erase(w);
    if (p) Cerrar(p);
    // Still open: its closing asked to save the changes the walk made, and the save was
    // refused (a record left incomplete). Closed without saving, so that it does not keep
    // the main window's entries from running.
    if (p && p->isVisible()) {
      const bool antes = limpiando;
      limpiando = true;
      Cerrar(p);
      Pendientes();
      limpiando = antes;
    }
  }

  // Each view of the data window (Ctrl+T, Ctrl+U, Ctrl+N), and in it Ctrl+Tab on every column
  // of the record (its first line), the list or box it opens looked at meanwhile.
  void ListasDeCadaColumna(QPointer<VentanaEditor> w) {
    std::set<int> vistas;
    for (const Qt::Key tecla : {Qt::Key_T, Qt::Key_U, Qt::Key_N}) {
      if (!w || !w->isVisible()) return;
      QApplication::setActiveWindow(w);
      if (QWidget* caja = w->Vista()->CajaEnUso()) QTest::keyClick(caja, tecla, Qt::ControlModifier);
      Pendientes();
      if (!w || !w->isVisible()) return;
      const ModeloEditor& e0 = w->Logica().Editor();
      if (!vistas.insert(int(e0.ModoEditor)).second) continue;
      camino << QStringLiteral("vista %1").arg(int(e0.ModoEditor));
      const int ultima = e0.CamposRenglon > 0 ? std::min(e0.NumColumnas(), e0.PrimerCampoComponente - 1 + e0.CamposRenglon)
                                              : e0.NumColumnas();
      for (int c = 1; c <= ultima; ++c) {
        if (!w || !w->isVisible()) break;
        ModeloEditor& e = w->Logica().Editor();
        if (c > e.NumColumnas() || e.Col(c).Oculta) continue;
        camino << QStringLiteral("Ctrl+Tab en la columna %1").arg(c);
        e.ColumnaActual = c;
        e.UbicarCajaEdicion();
        w->Actualizar();
        QApplication::setActiveWindow(w);
        if (QWidget* caja = w->Vista()->CajaEnUso()) QTest::keyClick(caja, Qt::Key_Tab, Qt::ControlModifier);
        Pendientes();
        camino.removeLast();
      }
      camino.removeLast();
    }
  }

  // The window's commands, each as its click gives it.
  void Explorar(QPointer<QWidget> w) {
    ++profundidad_;
    // Each command with the object that carries its key of the gate's table (none for the
    // walk's own steps).
    struct Orden {
      QString paso;
      QPointer<QObject> objeto;
      std::function<void()> correr;
      bool propia = false;
    };
    std::vector<Orden> ordenes;
    if (auto* editor = dynamic_cast<VentanaEditor*>(w.data())) {
      if (ListasDeColumnas)
        ordenes.push_back({QStringLiteral("columnas"), nullptr, [this, editor] { ListasDeCadaColumna(editor); }, true});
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
      if (orden.propia)
        orden.correr();
      else if (orden.objeto)
        Correr(orden.objeto, orden.correr);
      Pendientes();
      camino.removeLast();
    }
    --profundidad_;
  }

  std::set<QString> vistas_;
  std::set<QWidget*> enCurso_;
  int profundidad_ = 0;
};

// The entries of the main window's menus under a top menu, in order, as paths of captions; the
// entries that leave the program (to the desktop's browser, mail or calculator) or end it are
// not run.
inline std::vector<std::pair<QString, QAction*>> EntradasDe(const QMenuBar* barra, const QString& menu) {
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

// Runs each enabled entry under the top menu (its path of captions) as its click does, the
// windows it opens walked meanwhile; the number of entries run.
inline int RecorrerMenu(QWidget* principal, const QMenuBar* barra, Recorrido& recorrido, const QString& menu) {
  int habilitadas = 0;
  for (const auto& [ruta, accion] : EntradasDe(barra, menu)) {
    if (!accion->isEnabled()) continue;
    ++habilitadas;
    QApplication::setActiveWindow(principal);
    recorrido.Disparar(accion, ruta);
  }
  return habilitadas;
}

// The program to walk: started on a store with an insumo, a cost centre, an employee and an
// exit, linked to a small budget, so that the reports, charts and budget windows and their
// lists open on something; its menus enabled and its main window shown. Whatever the walk
// left open is closed at the end.
class ProgramaARecorrer : public VentanaDatosAbierta {
 protected:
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
  Velmaraf* ArrancarParaRecorrer() {
    Velmaraf* v = ArrancarConAlmacenes({QStringLiteral("OBRA")});
    if (!v) return nullptr;
    const QString presupuesto = Datos() + QStringLiteral("PPTO");
    EXPECT_TRUE(PresupuestoPrueba::Pequeno(presupuesto).Escribir());
    CabeceraAlmacen().PresupuestoAsociado = presupuesto;
    Presentacion().PresentacionTerminada = -1;
    v->HabilitarMenus();
    v->show();
    QApplication::setActiveWindow(v);
    QApplication::processEvents();
    return v;
  }
};

}  // namespace velmara::prueba
