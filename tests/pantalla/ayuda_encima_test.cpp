// The help window over the window it explains, on a real display under a real window
// manager, as the user has them: with the tutor open in the help, a data window, a document,
// a report or a chart opened from the main window's menu, and the help gone where the rule of
// that window's kind puts it; clicks on that window (its lines, its rows, its headings)
// leave the help above it, as the window manager stacks them.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <functional>

#include "app/conexiones.h"
#include "editor/dialogo_fecha.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/ventanas.h"
#include "shell/ventana_ayuda.h"
#include "tests/pantalla/pantalla_x.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {
namespace {

class AyudaEncima : public EntornoAyuda {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != ventana.get() && w->isVisible() && w != VentanaAyudaAbierta()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoAyuda::TearDown();
  }

  // The program with its main window over the whole screen, in a store of one insumo.
  Velmaraf* ArrancarEnPantalla() {
    ConectarPartesPrograma();
    Velmaraf* v = Arrancar();
    if (!v) return nullptr;
    Presentacion().PresentacionTerminada = -1;  // no splash and no assistant at activation
    std::string insumo(size_t(RegInsumo::Largo), ' ');
    FijarCampo(insumo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Codigo), "A1");
    EXPECT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, insumo));
    CargarIndicesAlmacen(false);
    v->setGeometry(v->screen()->availableGeometry());
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
    v->activateWindow();
    return v;
  }

  // Whether the window manager now stacks the help above the window.
  bool AyudaEncimaDe(const QWidget& w) {
    if (!x_.Sincronizar()) return false;
    const std::vector<uint32_t> pila = x_.Pila();
    const auto ventana = std::find(pila.begin(), pila.end(), uint32_t(w.winId()));
    const auto ayuda = std::find(pila.begin(), pila.end(), uint32_t(VentanaAyudaAbierta()->winId()));
    return ventana != pila.end() && ayuda != pila.end() && ayuda > ventana;
  }
  QString Pila() {
    QStringList n;
    for (uint32_t w : x_.Pila()) n << u'"' + x_.Titulo(w) + u'"';
    return n.join(QStringLiteral(", "));
  }

  VistaX x_;
};

TEST_F(AyudaEncima, ClicsEnLaVentanaQueExplica) {
  ASSERT_TRUE(x_.Valida());
  Velmaraf* v = ArrancarEnPantalla();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuTutor")));
  ASSERT_NE(VentanaAyudaAbierta(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(VentanaAyudaAbierta()));
  // The inventory's date of cut, as proposed.
  FijarGuionDialogos([](QDialog& d) {
    if (auto* fecha = dynamic_cast<fechaDlg*>(&d)) fecha->ClickAceptar();
    else d.reject();
  });
  // The menu entries, each with the questions it asks on its way and their answers.
  const struct {
    const char* entrada;
    std::vector<std::pair<int, const char*>> preguntas;
  } casos[] = {
      {"mnuSalidas", {}},
      {"mnuInsumos", {}},
      {"mnuInventario", {{RespSi, "Desea reconstruir el almacén AHORA?"}}},
      {"mnuInformeGrafico(0)",
       {{RespNo, "Desea recalcular el presupuesto?"}, {RespSi, "Desea reconstruir el resumen AHORA?"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    GuionUsuario::Limpiar();
    for (const auto& [respuesta, pregunta] : c.preguntas) GuionUsuario::Responder(respuesta, QString::fromUtf8(pregunta));
    v->activateWindow();
    ASSERT_TRUE(v->EjecutarEntrada(QString::fromLatin1(c.entrada)));
    QPointer<QWidget> w = VentanaTrabajoSuperior();
    ASSERT_TRUE(w);
    ASSERT_NE(w, v);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x_.Sincronizar() && x_.Activa() == uint32_t(w->winId()); }, 5000));
    // Clicks in what the window shows, one after another down its client area.
    QPoint punto = x_.Cliente(uint32_t(w->winId())).center() - QPoint(0, 120);
    for (int clic = 1; clic <= 3; ++clic) {
      SCOPED_TRACE(clic);
      ASSERT_TRUE(x_.PuntoALaVista(uint32_t(w->winId()), &punto, punto)) << qPrintable(Pila());
      ASSERT_TRUE(x_.Clic(punto));
      QApplication::processEvents();
      EXPECT_TRUE(QTest::qWaitFor([&] { return AyudaEncimaDe(*w); }, 2000))
          << "the help went under \"" << qPrintable(w->windowTitle()) << "\": " << qPrintable(Pila());
      punto += QPoint(0, 60);
    }
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace velmara::prueba
