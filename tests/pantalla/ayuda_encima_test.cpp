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
#include "contracts/grabar_pago.h"
#include "editor/dialogo_fecha.h"
#include "kernel/disenos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/ventanas.h"
#include "shell/ventana_ayuda.h"
#include "tests/pantalla/pantalla_x.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/shell/lo_que_se_lee.h"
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
    CapturarPantalla(QStringLiteral("ayuda_encima_") + QString::fromLatin1(c.entrada));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

// Over a contract's and a payment's card, where the screen leaves no room beside it, F1 puts
// the help over the lower left of its lines, clear of the figures of its foot (the advance,
// the amortisation, the retentions and their sum) and of the rest it is read by.
TEST_F(AyudaEncima, SobreContratosYPagosDejaSusCifrasALaVista) {
  ASSERT_TRUE(x_.Valida());
  Velmaraf* v = ArrancarEnPantalla();
  ASSERT_NE(v, nullptr);
  // A contract with an advance and a payment of it with amortisation and retentions.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, NuevoProveedor("P1")));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, NuevoCentro("C1")));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaContratos, NuevoContrato("K1", "P1", {{"C1", "2", "500000"}}, "400000")));
  ASSERT_TRUE(EscribirBytes(RutaPagosTipo(7), NuevoPago("PG0000001", "20240105", "K1", {{"C1", "1", "500000"}}, {},
                                                         "100000", "50000")));
  CargarIndicesAlmacen(false);
  for (const auto& [entrada, codigo] : {std::pair{"mnuContratos", int(VentanaContratos)},
                                        std::pair{"mnuPagosGenerales", int(VentanaPagosGenerales)}}) {
    SCOPED_TRACE(entrada);
    EstadoVentanas()[codigo] = {};
    EstadoVentanas()[codigo].Modo = Vista::Ficha;
    EstadoVentanas()[codigo].PrimerRegistro = EstadoVentanas()[codigo].RegistroActual = 1;
    v->activateWindow();
    // The contracts offer to bring the budget up to date first.
    if (codigo == VentanaContratos) GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
    ASSERT_TRUE(v->EjecutarEntrada(QString::fromLatin1(entrada)));
    QPointer<QWidget> w = VentanaTrabajoSuperior();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x_.Sincronizar() && x_.Activa() == uint32_t(w->winId()); }, 5000));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.data(), Qt::Key_F1);
    VentanaAyuda* a = VentanaAyudaAbierta();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a));
    ASSERT_TRUE(x_.Sincronizar());
    QApplication::processEvents();
    EXPECT_EQ(CubiertasPorAyuda(w, a).join(QStringLiteral(", ")).toStdString(), "");
    CapturarPantalla(QStringLiteral("ayuda_sobre_") + QString::fromLatin1(entrada));
    CerrarVentanaAyuda();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace velmara::prueba
