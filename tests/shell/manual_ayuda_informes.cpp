// F1 in the history, report and tool windows opens their own section of the manual: each
// window is built as the program builds it and asks for its help by its own number and
// name, so a renamed window or a mistyped line of the table shows up here.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <memory>

#include "app/conexiones.h"
#include "histories/ventana_historial.h"
#include "histories/ventana_historial_cadenas.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "reports/ventana_cantidades_pendientes.h"
#include "reports/ventana_contratos_por_vencer.h"
#include "reports/ventana_documentos_pendientes.h"
#include "reports/ventana_extracto.h"
#include "reports/ventana_facturas_por_pagar.h"
#include "reports/ventana_insumos_criticos.h"
#include "reports/ventana_pagos_centros.h"
#include "reports/ventana_pagos_contratistas.h"
#include "reports/ventana_resumen_cuentas.h"
#include "reports/ventana_resumen_proveedores.h"
#include "reports/ventana_salidas_equipos.h"
#include "reports/ventanas_resumenes.h"
#include "shell/ventana_ayuda.h"
#include "shell/ventana_bdzelto.h"
#include "shell/ventana_configura.h"
#include "shell/ventana_firmas.h"
#include "shell/ventana_fuente_edicion.h"
#include "shell/ventana_login.h"
#include "shell/ventana_skins.h"
#include "shell/ventana_sombreados.h"
#include "tests/apoyo/apoyo.h"
#include "tests/shell/principal_apoyo.h"
#include "tools/ventana_log_uso.h"

namespace velmara {
namespace {

// Empty on purpose of its body: the setup comes from the shared help fixture, and the tests get
// their own suite name.
class ManualAyudaInformes : public prueba::EntornoAyuda {};

// Checks three ways of asking for help, one after another: report windows through AyudaInforme,
// settings dialogs through a real F1 key, and two bare numbers through MostrarAyuda. Page and
// section are compared separately, so a failure tells a wrong page from a wrong place in the right
// page.
TEST_F(ManualAyudaInformes, F1AbreLaSeccionDeCadaInformeHistorialYHerramienta) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // The factory returns a VentanaInforme, so AyudaInforme can be called without a cast and an
  // entry of another type does not compile.
  struct Caso {
    QString pagina, seccion;
    std::function<VentanaInforme*()> crear;
  };
  const QString h = QStringLiteral("historiales.html"), g = QStringLiteral("informes_generales.html"),
                t = QStringLiteral("herramientas.html");
  // A section name is not enough to tell windows apart: "proveedores" and "centros" appear under
  // both the histories and the general reports, so the page has to match too. KontratosxVencer and
  // FxPagar are meant to share "vencer".
  const std::vector<Caso> casos = {
      {h, QStringLiteral("insumos"), [v] { return new Hinsumos(v); }},
      {h, QStringLiteral("empleados"), [v] { return new Hempleados(v); }},
      {h, QStringLiteral("proveedores"), [v] { return new Hproveedores(v); }},
      {h, QStringLiteral("traslados"), [v] { return new Htraslados(v); }},
      {h, QStringLiteral("centros"), [v] { return new Hcentros(v); }},
      {h, QStringLiteral("pagos"), [v] { return new Hpagos(v); }},
      {h, QStringLiteral("precios"), [v] { return new Hprecios(v); }},
      {h, QStringLiteral("contratos"), [v] { return new Hcontras(v); }},
      {h, QStringLiteral("cadenas"), [v] { return new Hasociados(v); }},
      {h, QStringLiteral("resumen"), [v] { return new Hdocus(v); }},
      {g, QStringLiteral("extracto"), [v] { return new Extracto(v); }},
      {g, QStringLiteral("especial"), [v] { return new Especial(v); }},
      {g, QStringLiteral("pendientes"), [v] { return new DocsPendientes(v); }},
      {g, QStringLiteral("cantidades"), [v] { return new CantiPendientes(v); }},
      {g, QStringLiteral("resumen_insumos"), [v] { return new ResuInsu(v); }},
      {g, QStringLiteral("proveedores"), [v] { return new ResuProv(v); }},
      {g, QStringLiteral("cuentas"), [v] { return new ResuCuentas(v); }},
      {g, QStringLiteral("contratistas"), [v] { return new ResuPagosK(v); }},
      {g, QStringLiteral("centros"), [v] { return new ResuPagosC(v); }},
      {g, QStringLiteral("criticos"), [v] { return new Criticos(v); }},
      {g, QStringLiteral("vencer"), [v] { return new KontratosxVencer(v); }},
      {g, QStringLiteral("vencer"), [v] { return new FxPagar(v); }},
      {g, QStringLiteral("equipos"), [v] { return new SdaEqus(v); }},
      {t, QStringLiteral("historial_archivos"), [v] { return new Huso(0, v); }},
  };
  for (const Caso& c : casos) {
    std::unique_ptr<VentanaInforme> w(c.crear());
    SCOPED_TRACE(w->objectName().toStdString());
    // Without closing the help first, a window that failed to open it could pass on what the
    // previous one left, as FxPagar could after KontratosxVencer.
    CerrarVentanaAyuda();
    GuionUsuario::Limpiar();
    w->AyudaInforme();
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    VentanaAyuda* a = VentanaAyudaAbierta();
    // Stops the test here, since the pointer is used on the next lines and is null when no help
    // window is open.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(QFileInfo(a->PaginaActual()).fileName(), c.pagina);
    EXPECT_EQ(a->SeccionActual(), c.seccion);
    prueba::CapturarPantalla(QStringLiteral("ayuda_") + w->objectName());
  }
  // The settings dialogs and the signatures answer F1 over themselves.
  struct Dialogo {
    // No page is kept, because these dialogs are all expected on configuracion.html; two of them,
    // VentanaConfigura and VentanaBDZelto, share its "general" section.
    QString seccion;
    std::function<QDialog*()> crear;
  };
  const std::vector<Dialogo> dialogos = {
      {QStringLiteral("general"), [v] { return new VentanaConfigura(v); }},
      {QStringLiteral("general"), [v] { return new VentanaBDZelto(v); }},
      {QStringLiteral("colores"), [v] { return new VentanaSkins(v); }},
      {QStringLiteral("sombreado"), [v] { return new VentanaSombreados(v); }},
      {QStringLiteral("fuente"), [v] { return new VentanaFuenteEdicion(v); }},
      {QStringLiteral("permisos"), [v] { return new VentanaPermisos(v); }},
      {QStringLiteral("firmas"), [v] { return new VentanaFirmas(v); }},
  };
  for (const Dialogo& d : dialogos) {
    std::unique_ptr<QDialog> w(d.crear());
    SCOPED_TRACE(w->objectName().toStdString());
    // The key goes to the dialog itself, not to a help method, so this also covers the way F1
    // reaches the help from a dialog.
    F1EnSuSeccion(w.get(), QStringLiteral("configuracion.html"), d.seccion);
    CerrarVentanaAyuda();
    w->hide();
  }
  // The code replacement and import dialogs pass only their number.
  for (const auto& [numero, seccion] :
       std::vector<std::pair<int, QString>>{{48, QStringLiteral("codigos")}, {43, QStringLiteral("pravonel")}}) {
    SCOPED_TRACE(numero);
    CerrarVentanaAyuda();
    // With no window name to go by, the number alone must find the row: 48 has to give "codigos"
    // and 43 "pravonel", both on herramientas.html. Another window's row taking over one of these
    // numbers would show up here.
    EXPECT_TRUE(MostrarAyuda(numero));
    ASSERT_NE(VentanaAyudaAbierta(), nullptr);
    EXPECT_EQ(QFileInfo(VentanaAyudaAbierta()->PaginaActual()).fileName(), t);
    EXPECT_EQ(VentanaAyudaAbierta()->SeccionActual(), seccion);
  }
  // Balances the connection made at the start; by now the loops have destroyed the windows they
  // built.
  DesconectarPartesPrograma();
}

}  // namespace
}  // namespace velmara
