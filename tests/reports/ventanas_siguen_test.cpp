// Report windows go on after their own commands: one that rebuilds or lists again under
// the progress window still takes Esc (through the platform, as the keyboard gives it) and
// gives the main window back; a drill-down's editor or a history leaves the report active
// with its grid focused.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/ventanas_datos.h"
#include "platform/cuadricula_vista.h"
#include "reports/contratos_por_vencer.h"
#include "reports/resumen_pagos_centros.h"
#include "reports/ventana_contratos_por_vencer.h"
#include "reports/ventana_inventario.h"
#include "reports/ventana_pagos_centros.h"
#include "shell/ventana_avance.h"
#include "tests/reports/centros_costos_prueba.h"

namespace velmara::prueba {
namespace {

// Counts the times the toolkit shuts a window off from input (a modal window over it).
class VigiaBloqueo final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowBlocked) ++bloqueos;
    return false;
  }
  int bloqueos = 0;
};

class VentanasSiguen : public CentrosCostosPrueba {
 protected:
  void SetUp() override {
    CentrosCostosPrueba::SetUp();
    InstalarVentanaAvance();
    principal_.resize(800, 600);
    principal_.show();
    FijarVentanaPrincipal(&principal_);
    const TablaRutasAlmacen& t = RutasAlmacen();
    Almacen({{"C1", "CEMENTO", "MAT", "10", "4", "6", "1000"}}, true);
    CabeceraAlmacen().DesdeInventario = QStringLiteral("20240101");
    CabeceraAlmacen().HastaInventario = QStringLiteral("20240131");
    CabeceraAlmacen().DesdePagosCentros = QStringLiteral("20240101");
    CabeceraAlmacen().HastaPagosCentros = QStringLiteral("20240131");
    ASSERT_TRUE(EscribirBytes(t.RutaCentros, Centro("ACT1", "100", "10")));
    ASSERT_TRUE(EscribirBytes(t.RutaProveedores, NuevoProveedor("P1")));
    ASSERT_TRUE(EscribirBytes(t.RutaContratos, NuevoContrato("K1", "P1", {{"ACT1", "0", "1"}})));
    ASSERT_TRUE(EscribirBytes(t.RutaPagosGenerales, Pago("1", "20240101", "K1", {{"ACT1", "100", "10"}}, "750")));
    ASSERT_TRUE(GenerarResumenPagosCentros(nullptr).Correcto());
    ASSERT_TRUE(GenerarContratosPorVencer(nullptr).error.isEmpty());
    CargarIndicesAlmacen(false);
  }
  // The grid's row of the code in its first column.
  static int FilaDe(const Cuadricula& g, const QString& codigo) {
    for (int f = g.FixedRows(); f < g.Rows(); ++f)
      if (g.TextMatrix(f, 0).trimmed() == codigo) return f;
    return -1;
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<VentanaInforme*>(w)) v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FijarVentanaPrincipal(nullptr);
    EnganchesInforme().AbrirEditor = nullptr;
    ReiniciarVentanaAvance();
    CentrosCostosPrueba::TearDown();
  }
  // Esc typed into the window as the keyboard gives it; true when that closed it.
  static bool EscLaCierra(QPointer<VentanaInforme> v) {
    if (!v || !v->windowHandle()) return false;
    QTest::keyClick(v->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    return !v || !v->isVisible();
  }
  QWidget principal_;
};

struct Caso {
  const char* nombre;
  std::function<VentanaInforme*()> abrir;
  std::function<void(VentanaInforme*)> orden;  // the window's own command, answers scripted
};

// Every command of these windows that builds its work file again or lists again: the
// window is never shut off meanwhile, Esc closes it afterwards and the main window is
// enabled again.
TEST_F(VentanasSiguen, TrasSusOrdenesEscCierraYDevuelveLaPrincipal) {
  const Caso casos[] = {
      {"movimiento: periodo y reconstruccion",
       [] {
         ValoresInformes().InventarioMovimientoParcial = true;
         return MostrarVentanaInforme<Inventario>([](Inventario* v) { v->CargarInventario(); });
       },
       [](VentanaInforme* v) {
         Periodo(QStringLiteral("20240201"), QStringLiteral("20240229"));
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea Reconstruir el movimiento AHORA?"));
         v->PulsarBoton(9);
       }},
      {"movimiento: orden",
       [] {
         ValoresInformes().InventarioMovimientoParcial = true;
         return MostrarVentanaInforme<Inventario>([](Inventario* v) { v->CargarInventario(); });
       },
       [](VentanaInforme* v) { v->PulsarBoton(2); }},
      {"pagos por centros: periodo",
       [] { return MostrarVentanaInforme<ResuPagosC>([](ResuPagosC* v) { v->CargarResumen(); }); },
       [](VentanaInforme* v) {
         Periodo(QStringLiteral("20231101"), QStringLiteral("20231215"));
         v->PulsarBoton(3);
       }},
      {"pagos por centros: orden",
       [] { return MostrarVentanaInforme<ResuPagosC>([](ResuPagosC* v) { v->CargarResumen(); }); },
       [](VentanaInforme* v) { v->PulsarBoton(2); }},
      {"contratos por vencer: vigencia",
       [] { return MostrarVentanaInforme<KontratosxVencer>([](KontratosxVencer* v) { v->Cargar(); }); },
       [](VentanaInforme* v) {
         GuionUsuario::ResponderTexto(QStringLiteral("30"), true, QStringLiteral("Vigencia Mínima de Contrato"));
         v->PulsarBoton(4);  // "Modificar Vigencia", after the hidden gap
       }},
      {"contratos por vencer: orden",
       [] { return MostrarVentanaInforme<KontratosxVencer>([](KontratosxVencer* v) { v->Cargar(); }); },
       [](VentanaInforme* v) { v->PulsarBoton(2); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QPointer<VentanaInforme> v = c.abrir();
    ASSERT_TRUE(v);
    QApplication::processEvents();
    ASSERT_FALSE(principal_.isEnabled());
    VigiaBloqueo vigia;
    v->windowHandle()->installEventFilter(&vigia);
    const int veces = v->VecesListado();
    c.orden(v);
    QApplication::processEvents();
    ASSERT_TRUE(v);
    EXPECT_GT(v->VecesListado(), veces);
    EXPECT_EQ(vigia.bloqueos, 0);
    EXPECT_FALSE(EntradaBloqueadaPorAvance());
    EXPECT_TRUE(EscLaCierra(v));
    EXPECT_TRUE(principal_.isEnabled());
    if (v) v->windowHandle()->removeEventFilter(&vigia);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GuionUsuario::ComprobarRespuestasUsadas();
  }
}

// The editor a drill-down opens is modal for the report; when it closes the window
// manager hands the keyboard to the main window behind, which is disabled. The report is
// the active window again, its grid focused, after Enter and after a double click; and
// after a history that disabled it gives it back.
TEST_F(VentanasSiguen, TrasProfundizarElInformeSigueActivo) {
  int abiertos = 0;
  EnganchesInforme().AbrirEditor = [&](int) {
    ++abiertos;
    QDialog editor;
    RegistrarVentanaTrabajo(&editor);
    QTimer::singleShot(0, &editor, [&] {
      editor.accept();
      principal_.activateWindow();  // what the window manager does
    });
    editor.exec();
    QApplication::processEvents();
  };
  ValoresInformes().InventarioMovimientoParcial = true;
  QPointer<Inventario> v = MostrarVentanaInforme<Inventario>([](Inventario* w) { w->CargarInventario(); });
  ASSERT_TRUE(v);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), v.data());
  const int fila = FilaDe(v->Grilla(), QStringLiteral("C1"));
  ASSERT_GE(fila, 0);
  v->Grilla().Row(fila);
  QTest::keyClick(v->windowHandle(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(abiertos, 1);
  EXPECT_EQ(QApplication::activeWindow(), v.data());
  EXPECT_EQ(QApplication::focusWidget(), v->Vista());

  v->Grilla().Row(fila);
  emit v->Vista()->doubleClicked(v->Vista()->model()->index(fila, 0));
  QApplication::processEvents();
  EXPECT_EQ(abiertos, 2);
  EXPECT_EQ(QApplication::activeWindow(), v.data());
  EXPECT_EQ(QApplication::focusWidget(), v->Vista());

  // A history shown over it disables it, and gives it back when it closes.
  v->setEnabled(false);
  principal_.activateWindow();
  QApplication::processEvents();
  ContinuarVentana(v);
  QApplication::processEvents();
  EXPECT_TRUE(v->isEnabled());
  EXPECT_EQ(QApplication::activeWindow(), v.data());
  EXPECT_EQ(QApplication::focusWidget(), v->Vista());
}

}  // namespace
}  // namespace velmara::prueba
