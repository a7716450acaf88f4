// The four cost-centre summary windows drawn on one store, each within the screen; with
// VELMARA_CAPTURAS naming a folder (and a real display) the screen is saved there for a
// look at each.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>

#include "kernel/configuracion.h"
#include "reports/resumen_centros.h"
#include "shell/configuracion_ini.h"
#include "reports/resumen_cuentas_salida.h"
#include "reports/resumen_pagos_centros.h"
#include "reports/resumen_pagos_contratistas.h"
#include "reports/ventana_pagos_centros.h"
#include "reports/ventana_pagos_contratistas.h"
#include "reports/ventana_resumen_centros.h"
#include "reports/ventana_resumen_cuentas.h"
#include "tests/reports/centros_costos_prueba.h"

namespace velmara::prueba {
namespace {

// Opens four summary windows over one small store and checks that the frame of each fits the
// usable part of the screen. SetUp writes the master files, contracts and payments and then runs
// the four generators, so the work files exist before a window is shown. The test shows a window,
// hands it to Mirar, and closes it before the next one opens; two windows are looked at twice,
// once per mode, and one again with a question box over it.
class CapturasCentrosCostos : public CentrosCostosPrueba {
 protected:
  void SetUp() override {
    // The base goes first: it prepares the store whose header and routes are filled in below.
    CentrosCostosPrueba::SetUp();
    // The colours and fonts a new installation has.
    ConfiguracionPredeterminada();
    // Set after the defaults are loaded, so that loading them cannot replace it.
    Config().DecimalesDinero = 2;
    const TablaRutasAlmacen& t = RutasAlmacen();
    CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO CENTRAL");
    // January 2024 takes in all three payments below, dated the 10th, 15th and 25th; the
    // contractor cut-off is the last day of the same month.
    CabeceraAlmacen().DesdePagosCentros = QStringLiteral("20240101");
    CabeceraAlmacen().HastaPagosCentros = QStringLiteral("20240131");
    CabeceraAlmacen().FechaCorteResumenContratistas = QStringLiteral("20240131");
    std::string cuentas;
    // Only the first pair names its type; the second is converted to it.
    for (auto [c, tipo] : {std::pair{"K1", "D"}, {"K2", "I"}}) {
      std::string k = RegistroEnBlanco(RegCuentaSalida::Largo);
      FijarCampo(k, Diseno(TipoRegistro::CuentaSalida).Campo(RegCuentaSalida::Codigo), c);
      FijarCampo(k, Diseno(TipoRegistro::CuentaSalida).Campo(RegCuentaSalida::Descripcion), std::string("CUENTA ") + c);
      FijarCampo(k, Diseno(TipoRegistro::CuentaSalida).Campo(RegCuentaSalida::Tipo), tipo);
      cuentas += k;
    }
    // A failed ASSERT in SetUp ends it and the test body does not run, so no window opens on a
    // half-written store.
    ASSERT_TRUE(EscribirBytes(t.RutaCuentasSalida, cuentas));
    // C1 and C2 hang from account K1, C3 and C4 from K2, so each account gathers two centres.
    ASSERT_TRUE(EscribirBytes(t.RutaCentros, Centro("C1", "100", "1500", "K1") + Centro("C2", "40", "820", "K1") +
                                                 Centro("C3", "12", "3000", "K2") + Centro("C4", "5", "900", "K2")));
    ASSERT_TRUE(EscribirBytes(t.RutaProveedores, NuevoProveedor("P1") + NuevoProveedor("P2")));
    ASSERT_TRUE(EscribirBytes(t.RutaContratos, NuevoContrato("K1", "P1", {{"C1", "100", "1500"}}, "20000") +
                                                   NuevoContrato("K2", "P2", {{"C3", "12", "3000"}}, "10%")));
    // Payment 1 adds up to 60 x 1500 + 10 x 800 = 98000 against a net of 90000. Payment 2 pays 14
    // of C3, more than the 12 budgeted and contracted.
    ASSERT_TRUE(EscribirBytes(t.RutaPagosGenerales,
                              Pago("1", "20240110", "K1", {{"C1", "60", "1500"}, {"C2", "10", "800"}}, "90000") +
                                  Pago("2", "20240125", "K2", {{"C3", "14", "3000"}}, "40000")));
    ASSERT_TRUE(EscribirBytes(t.RutaPagosMO, Pago("1", "20240115", "K1", {{"C1", "20", "300"}}, "6000")));
    // The generators come last, once every source file above is on disk.
    ASSERT_TRUE(GenerarResumenCentros(nullptr).Correcto());
    ASSERT_TRUE(GenerarResumenCuentasSalida(nullptr).Correcto());
    ASSERT_TRUE(GenerarResumenPagosCentros(nullptr).Correcto());
    ASSERT_TRUE(GenerarResumenPagosContratistas(nullptr).Correcto());
  }
  // Returns void because ASSERT_NE can only be used in such a function.
  static void Mirar(QWidget* v, const QString& nombre) {
    ASSERT_NE(v, nullptr);
    // Showing a window queues layout and paint events that may queue others; several passes let
    // the geometry settle before it is measured.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QRect pantalla = v->screen()->availableGeometry();
    // The frame includes the title bar and borders, and the available area leaves out panels, so
    // the whole window must be reachable.
    EXPECT_TRUE(pantalla.contains(v->frameGeometry())) << nombre.toStdString();
    const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
    // The geometry has been checked by now, so a run without the folder or off X11 loses only the
    // picture.
    if (carpeta.isEmpty() || QGuiApplication::platformName() != QStringLiteral("xcb")) return;
    // The call waits for the command to end, which keeps the window on screen while the root
    // window is captured.
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 QString::fromLocal8Bit(carpeta) + u'/' + nombre + QStringLiteral(".png")});
  }
};

TEST_F(CapturasCentrosCostos, CuatroVentanas) {
  MostrarVentanaResumenCentros();
  Mirar(VentanaResumenCentrosAbierta(), QStringLiteral("resumen_centros"));
  VentanaResumenCentrosAbierta()->close();
  MostrarVentanaResumenCuentas();
  Mirar(VentanaResumenCuentasAbierta(), QStringLiteral("resumen_cuentas"));
  // The mode changes in the window already open, which is then measured again.
  VentanaResumenCuentasAbierta()->ElegirModo(ModoCuentasPorTipo);
  Mirar(VentanaResumenCuentasAbierta(), QStringLiteral("resumen_cuentas_tipo"));
  VentanaResumenCuentasAbierta()->close();
  MostrarVentanaPagosCentros();
  Mirar(VentanaPagosCentrosAbierta(), QStringLiteral("pagos_centros"));
  {
    // A question over the window, as the program asks it.
    QMessageBox caja(QMessageBox::Question, QStringLiteral("Aplicar Avances"),
                     QStringLiteral("En realidad desea aplicar las cantidades de obra pagadas como Avances en el "
                                    "cronograma del presupuesto asociado?"),
                     QMessageBox::Yes | QMessageBox::No, VentanaPagosCentrosAbierta());
    // With show() the call returns at once; exec() would wait for an answer nobody gives.
    caja.show();
    // The window under the box is the one measured; the box itself appears only in the saved
    // picture.
    Mirar(VentanaPagosCentrosAbierta(), QStringLiteral("pagos_centros_pregunta"));
  }
  // The box lives on the stack with this window as its parent, so its block has to end before the
  // window closes and could delete its children.
  VentanaPagosCentrosAbierta()->close();
  MostrarVentanaPagosContratistas();
  Mirar(VentanaPagosContratistasAbierta(), QStringLiteral("pagos_contratistas"));
  VentanaPagosContratistasAbierta()->ElegirModo(ModoPagosPorContratista);
  Mirar(VentanaPagosContratistasAbierta(), QStringLiteral("pagos_contratistas_contratista"));
  VentanaPagosContratistasAbierta()->close();
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace velmara::prueba
