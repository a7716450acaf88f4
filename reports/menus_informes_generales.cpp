/*
 * Runs six general report commands and connects them to the menus. The handlers share one path:
 * check or rebuild the store, bring the report's work file up to date, write the store header
 * where the step may have changed it, and show the window. They differ in when the work file is
 * rebuilt: by its age against a source file, on every click, or not at all here. A refusal or
 * failure returns before the window opens. One builder also serves the opening of a store, where
 * its record count is used instead of a window.
 */
#include "reports/menus_informes_generales.h"

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/rutas.h"
#include <QWidget>

#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "reports/cantidades_pendientes.h"
#include "reports/contratos_por_vencer.h"
#include "reports/facturas_por_pagar.h"
#include "reports/insumos_criticos.h"
#include "reports/salidas_equipos.h"
#include "reports/ventana_cantidades_pendientes.h"
#include "reports/ventana_contratos_por_vencer.h"
#include "reports/ventana_facturas_por_pagar.h"
#include "reports/ventana_insumos_criticos.h"
#include "reports/ventana_resumen_proveedores.h"
#include "reports/ventana_salidas_equipos.h"
#include "shell/ciclo_almacen.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

// A work file built from the insumo file alone, without asking, when it is older.
bool ActualizarDesdeInsumos(const QString& trabajo, const std::function<ResultadoTrabajo(Progreso*)>& generar) {
  // A work file that is still current counts as success, so the caller goes on to its window;
  // false comes only from a failed build.
  if (!ArchivoTrabajoVencido(trabajo, {RutasAlmacen().RutaInsumos})) return true;
  return GenerarArchivoTrabajo([&] { return generar(&AvanceProceso()).error; });
}

}  // namespace

// Works in two stages: first the store is brought up to today, then the equipment file is built
// from it. The order matters because the second stage depends on the insumo file that the first
// may change.
void ClickSalidasEquipos() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1), Msg::Informacion);
    return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  const QString hoy = QString::fromStdString(FechaHoy());
  ValoresInformes().FechaElegida = hoy;
  LineasPregunta l;
  l.a5 = QStringLiteral("para generar el informe de salidas de equipos, pero puede");
  bool reconstruir = false;
  // With yesterday's date in the header, question B is asked; with today's date and a modified
  // store, question A; with today's date and an unmodified store, neither, and the rebuild is
  // skipped.
  if (hoy != c.FechaCorteInventario) {
    l.b1 = QStringLiteral("La fecha actual hace necesario reconstruir el almacén");
    l.b2 = QStringLiteral("para que el informe de salidas de equipos sea preciso.");
    if (!PreguntarInforme(PreguntaInforme::B, l)) return;
    // Kept even when the lock then refuses: the next report asks again.
    c.FechaCorteInventario = hoy;
    // Any nonzero value will do for the test below. Once the date is today's, the first branch no
    // longer fires, so this mark is what brings up question A on the next click if the rebuild did
    // not happen.
    Almacen().AlmacenModificado = -1;
    reconstruir = true;
  } else if (Almacen().AlmacenModificado != 0) {
    l.a3 = QStringLiteral("almacén para que el informe de Salidas de Equipos sea preciso.");
    if (!PreguntarInforme(PreguntaInforme::A, l)) return;
    reconstruir = true;
  }
  if (reconstruir) {
    // On refusal the handler leaves before writing the header, so the new date and mark stay in
    // memory only.
    if (!ReconstruirBajoBloqueo(0)) return;
    GrabarCabeceraAlmacen();
  }
  LineasPregunta cc;
  cc.W = QStringLiteral("Informe");
  cc.V = QStringLiteral("imputaciones grabadas");
  cc.titulo = QStringLiteral("Reconstruir Informe de Salida de Equipos");
  // One builder for two places: the step below runs it when the file is stale, and the last check
  // runs it when the file was fresh. Either way it runs once per click.
  auto generar = [] { return GenerarSalidasEquipos(&AvanceProceso()).error; };
  const EstadoArchivoTrabajo e =
      PasoArchivoVencido(RutasAlmacen().RutaSalidasEquipos, {RutasAlmacen().RutaInsumos}, cc, generar);
  if (e == EstadoArchivoTrabajo::Rechazado || e == EstadoArchivoTrabajo::Fallido) return;
  GrabarCabeceraAlmacen();
  // Built whether the question was asked or not: the exits follow today's balances.
  if (e == EstadoArchivoTrabajo::Fresco && !GenerarArchivoTrabajo(generar)) return;
  MostrarVentanaSalidasEquipos();
}

void ClickInsumosCriticos() {
  if (!ConfirmarReconstruccion()) return;
  // The age test comes after the store step, so an insumo file renewed by a rebuild is noticed in
  // this same click.
  if (!ActualizarDesdeInsumos(RutasAlmacen().RutaInsumosCriticos, &GenerarInsumosCriticos)) return;
  GrabarCabeceraAlmacen();
  MostrarVentanaInsumosCriticos();
}

void ClickCantidadesPendientes() {
  if (!ConfirmarReconstruccion()) return;
  if (!ActualizarDesdeInsumos(RutasAlmacen().RutaPendientes, &GenerarCantidadesPendientes)) return;
  GrabarCabeceraAlmacen();
  MostrarVentanaCantidadesPendientes();
}

// No work file is built here; once the store question is passed, the header is written and the
// window opens.
void ClickResumenProveedores() {
  if (!ConfirmarReconstruccion()) return;
  GrabarCabeceraAlmacen();
  MostrarVentanaResumenProveedores();
}

void ClickContratosPorVencer() {
  // The main window is disabled before the build, so a failure has to enable it again: no report
  // window will open to do it on closing.
  DeshabilitarPrincipal();
  if (!GenerarArchivoTrabajo([] { return GenerarContratosPorVencer(&AvanceProceso()).error; })) {
    HabilitarVentanaPrincipal(false);
    return;
  }
  MostrarVentanaContratosPorVencer();
}

void ClickFacturasPorPagar() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1), Msg::Informacion);
    return;
  }
  if (!ExisteArchivo(ResolverNombre(RutasAlmacen().RutaEntradas))) {
    MsgBox(TextoAviso(AvisoInforme::N9), Msg::Informacion);
    return;
  }
  LineasPregunta c;
  c.W = QStringLiteral("Informe");
  c.V = QStringLiteral("documentos grabados");
  c.titulo = QStringLiteral("Reconstruir Informe");
  c.c4 = QStringLiteral("La reconstrucción es indispensable");
  // A fresh file goes straight to the window, unlike the equipment report, which builds in that
  // case too.
  const EstadoArchivoTrabajo e =
      PasoArchivoVencido(RutasAlmacen().RutaFacturasPagar, {RutasAlmacen().RutaEntradas}, c,
                         [] { return GenerarFacturasPorPagar(&AvanceProceso()).error; });
  if (e == EstadoArchivoTrabajo::Rechazado || e == EstadoArchivoTrabajo::Fallido) return;
  MostrarVentanaFacturasPorPagar();
}

void RegistrarMenusInformesGenerales() {
  RegistrarOrdenMenu(QStringLiteral("mnuSalidasEquipos"), [] { ClickSalidasEquipos(); });
  RegistrarOrdenMenu(QStringLiteral("mnuInsumosCriticos"), [] { ClickInsumosCriticos(); });
  RegistrarOrdenMenu(QStringLiteral("mnuCantiPendientes"), [] { ClickCantidadesPendientes(); });
  RegistrarOrdenMenu(QStringLiteral("mnuResumenProveedores"), [] { ClickResumenProveedores(); });
  RegistrarOrdenMenu(QStringLiteral("mnuContratosxVencer"), [] { ClickContratosPorVencer(); });
  RegistrarOrdenMenu(QStringLiteral("mnuFacturasPagar"), [] { ClickFacturasPorPagar(); });
  // Opening a store with the setting on warns of what this report would list.
  ServiciosAlmacen().GenerarContratosPorVencer = [] {
    // A failed build gives 0, the same as no contracts, so opening the store shows no count from a
    // broken result.
    const ResultadoTrabajo r = GenerarContratosPorVencer();
    return r.Correcto() ? int(r.registros) : 0;
  };
}

}  // namespace velmara
