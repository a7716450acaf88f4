// A pick list or the calendar gives the keyboard back to the window that opened it when it
// closes: that window is the active one again, its edit box has the focus and what is typed
// goes there. With the help window open beside it or not, and whatever box came and went
// inside the list or the calendar meanwhile (the find dialog cancelled, the record box, a
// search that finds nothing, the calendar's print question answered no). The windows and
// boxes are the program's own, shown for real (offscreen).
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/conexiones.h"
#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "editor/ventana_calendario.h"
#include "editor/ventana_editor.h"
#include "editor/ventana_lista.h"
#include "kernel/disenos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/ventanas.h"
#include "shell/ventana_ayuda.h"
#include "tests/apoyo/llenar_maestro.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

// Acts on the modal windows as they come up, one step each and in order, as the user
// answers them; an unexpected window is closed and fails the test.
class PasosModales {
 public:
  struct Paso {
    const char* que;
    std::function<bool(QWidget*)> es;
    std::function<void(QWidget*)> hacer;
  };
  explicit PasosModales(std::vector<Paso> pasos) : pasos_(std::move(pasos)) { Seguir(); }
  ~PasosModales() { *vivo_ = false; }
  bool Hechos() const { return siguiente_ == pasos_.size(); }

 private:
  // A new look each turn of whichever event loop runs: a step's key may open a window that
  // runs its own loop, inside which the next step is taken.
  void Seguir() {
    QTimer::singleShot(0, [this, vivo = vivo_] {
      if (*vivo) Revisar();
    });
  }
  void Revisar() {
    Seguir();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // A few turns first: what the window queued as it came up runs, as while the user reads it.
    if (modal != ultimo_) {
      ultimo_ = modal;
      turnos_ = 0;
    }
    if (++turnos_ < 5) return;
    if (siguiente_ >= pasos_.size() || !pasos_[siguiente_].es(modal)) {
      if (turnos_ < 50) return;
      ADD_FAILURE() << "unexpected window: " << modal->windowTitle().toStdString();
      modal->close();
      return;
    }
    const Paso& p = pasos_[siguiente_++];
    ultimo_ = nullptr;
    p.hacer(modal);
  }

  std::vector<Paso> pasos_;
  size_t siguiente_ = 0;
  QPointer<QWidget> ultimo_;
  int turnos_ = 0;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

bool EsLista(QWidget* w) { return qobject_cast<Ventana*>(w) != nullptr; }
bool EsCalendario(QWidget* w) { return dynamic_cast<frmFecha*>(w) != nullptr; }
std::function<bool(QWidget*)> Titulado(const QString& titulo) {
  return [titulo](QWidget* w) { return w->windowTitle() == titulo; };
}
bool EsCaja(QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }
std::function<void(QWidget*)> Teclas(std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas,
                                     const QString& texto = {}) {
  return [teclas, texto](QWidget* w) {
    // Lists take their keys on the canvas, the other windows where their focus is.
    QWidget* destino = EsLista(w) ? static_cast<QWidget*>(qobject_cast<Ventana*>(w)->Lienzo())
                                  : (w->focusWidget() ? w->focusWidget() : w);
    if (!texto.isEmpty()) QTest::keyClicks(destino, texto);
    for (const auto& [k, m] : teclas) QTest::keyClick(destino, k, m);
  };
}

class TecladoTrasLista : public prueba::EntornoAyuda {
 protected:
  void TearDown() override {
    GuionUsuario::Activar();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != ventana.get() && w->isVisible() && w != VentanaAyudaAbierta()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoAyuda::TearDown();
  }
  static void Activar(QWidget* w) {
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QApplication::processEvents();
  }
  // The main window shown and active, in a store with two exit accounts, a cost centre and
  // an employee.
  Velmaraf* ArrancarActiva() {
    ConectarPartesPrograma();
    Velmaraf* v = Arrancar();
    if (!v) return nullptr;
    Presentacion().PresentacionTerminada = -1;  // no splash and no assistant at activation
    const TablaRutasAlmacen& r = RutasAlmacen();
    TablaIndicesAlmacen& i = IndicesAlmacen();
    prueba::LlenarMaestro(TipoRegistro::CuentaSalida, r.RutaCuentasSalida, &i.IndiceCuentasSalida,
                          {{"S01", "PRELIMINARES", "", "D"}, {"S02", "ESTRUCTURA", "", "D"}});
    prueba::LlenarMaestro(TipoRegistro::Centro, r.RutaCentros, &i.IndiceCentros, {{"C01", "CIMIENTOS", "M3", "10"}});
    prueba::LlenarMaestro(TipoRegistro::Empleado, r.RutaEmpleados, &i.IndiceEmpleados,
                          {{"EMP01", "JUAN", "PEREZ", "OFICIAL"}});
    v->resize(1000, 740);
    v->show();
    Activar(v);
    return v;
  }
  // The master window of the key, shown on its card, on the column.
  QWidget* AbrirMaestro(Velmaraf* v, Qt::Key tecla, int codigo, int columna) {
    EstadoVentanas()[codigo] = {Vista::Ficha, 1, 1, columna, 0};
    QTest::keyClick(v->windowHandle(), tecla, Qt::ControlModifier);
    QApplication::processEvents();
    QWidget* w = VentanaTrabajoSuperior();
    if (!w || w == v) return nullptr;
    Activar(w);
    return w;
  }
};

struct Caso {
  const char* nombre;
  Qt::Key ventana;  // the master window's key in the main window
  int codigo, columna;
  std::vector<PasosModales::Paso> pasos;
};

// The boxes a list or the calendar shows, closed as the user closes them; then the list or
// the calendar itself with Esc.
std::vector<Caso> Casos() {
  const auto Esc = Teclas({{Qt::Key_Escape, Qt::NoModifier}});
  const auto Enter = Teclas({{Qt::Key_Return, Qt::NoModifier}});
  const PasosModales::Paso cerrarLista{"Esc in the list", EsLista, Esc};
  return {
      {"the list closed with nothing inside", Qt::Key_R, VentanaCentros, 7, {cerrarLista}},
      {"Búsqueda (F3) cancelled with Esc",
       Qt::Key_R,
       VentanaCentros,
       7,
       {{"F3 in the list", EsLista, Teclas({{Qt::Key_F3, Qt::NoModifier}})},
        {"Esc in Búsqueda", Titulado(QStringLiteral("Búsqueda")), Esc},
        cerrarLista}},
      {"the record box (F2)",
       Qt::Key_R,
       VentanaCentros,
       7,
       {{"F2 in the list", EsLista, Teclas({{Qt::Key_F2, Qt::NoModifier}})},
        {"Enter in the record box", EsCaja, Enter},
        cerrarLista}},
      {"a search that finds nothing",
       Qt::Key_R,
       VentanaCentros,
       7,
       {{"F3 in the list", EsLista, Teclas({{Qt::Key_F3, Qt::NoModifier}})},
        {"ZZZ in Búsqueda", Titulado(QStringLiteral("Búsqueda")), Teclas({{Qt::Key_Return, Qt::NoModifier}}, "ZZZ")},
        {"Enter in the notice", EsCaja, Enter},
        cerrarLista}},
      {"the calendar closed with nothing inside",
       Qt::Key_L,
       VentanaEmpleados,
       13,
       {{"Esc in the calendar", EsCalendario, Esc}}},
      {"the calendar's Ctrl+P answered no",
       Qt::Key_L,
       VentanaEmpleados,
       13,
       {{"Ctrl+P in the calendar", EsCalendario, Teclas({{Qt::Key_P, Qt::ControlModifier}})},
        {"Cancelar in Imprimir Calendario", Titulado(QStringLiteral("Imprimir Calendario")), Esc},
        {"Esc in the calendar", EsCalendario, Esc}}},
  };
}

TEST_F(TecladoTrasLista, ElTecladoVuelveALaVentanaQueAbrioLaLista) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  for (const bool conAyuda : {true, false}) {
    for (const Caso& c : Casos()) {
      SCOPED_TRACE(testing::Message() << c.nombre << (conAyuda ? ", the help open" : ", no help"));
      QPointer<VentanaEditor> w = dynamic_cast<VentanaEditor*>(AbrirMaestro(v, c.ventana, c.codigo, c.columna));
      ASSERT_NE(w, nullptr);
      if (conAyuda) {
        QTest::keyClick(w->windowHandle(), Qt::Key_F1);
        QApplication::processEvents();
        ASSERT_NE(VentanaAyudaAbierta(), nullptr);
        // The user clicks the window again.
        Activar(w);
      } else {
        CerrarVentanaAyuda();
      }
      CajaEdicion* caja = w->Vista()->Caja();
      ASSERT_EQ(QApplication::activeWindow(), w);
      ASSERT_EQ(QApplication::focusWidget(), caja);
      // The boxes for real from here on; a window no step expects is closed and fails.
      PasosModales pasos(c.pasos);
      GuionUsuario::Desactivar();
      QTest::keyClick(caja, Qt::Key_Tab, Qt::ControlModifier);
      EXPECT_TRUE(pasos.Hechos());
      // What the closing queued runs, as before the user's next key.
      QApplication::processEvents();
      GuionUsuario::Activar();
      EXPECT_EQ(QApplication::activeWindow(), w)
          << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
      EXPECT_EQ(QApplication::focusWidget(), caja);
      // What is typed goes into the window's edit box.
      const QString antes = caja->text();
      if (QWidget* foco = QApplication::focusWidget()) QTest::keyClicks(foco, "1");
      EXPECT_EQ(caja->text(), antes + u'1');
      caja->setText(antes);
      w->Logica().Editor().CambiosPendientes = false;
      w->close();
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_TRUE(!w || !w->isVisible());
      GuionUsuario::Limpiar();
      Activar(v);
    }
  }
  CerrarVentanaAyuda();
}

}  // namespace
}  // namespace velmara
