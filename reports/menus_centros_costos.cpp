/*
 * Runs four cost-centre menu commands, from the checks on the store's files to the report window.
 * A handler first tests that the data it needs exists, then asks for a cut-off date or a period,
 * has the summary file rebuilt when the steps call for it, and opens its window last. A refused
 * question or a failed build ends the handler before the window. The dates live in the store
 * header, shared by the handlers and the builders, so they have to be in place there before a
 * builder runs.
 */
#include "reports/menus_centros_costos.h"

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "reporting/menus_informes.h"
#include "reports/resumen_centros.h"
#include "reports/resumen_cuentas_salida.h"
#include "reports/resumen_pagos_centros.h"
#include "reports/resumen_pagos_contratistas.h"
#include "reports/ventana_resumen_centros.h"
#include "reports/ventana_pagos_centros.h"
#include "reports/ventana_pagos_contratistas.h"
#include "reports/ventana_resumen_cuentas.h"
#include "shell/velmaraf.h"

namespace velmara {

// The work lambda can hand back only the error text, so the unknown-centre flag leaves it through
// a captured variable. The message waits until the build has ended well, and the result is still
// true: the files exist, without the charges to unknown centres.
bool ConstruirResumenCentros() {
  bool desconocido = false;
  const bool hecho = GenerarArchivoTrabajo([&] {
    const ResultadoResumenCentros r = GenerarResumenCentros(&AvanceProceso());
    desconocido = r.centroDesconocido;
    return r.error;
  });
  if (!hecho) return false;
  if (desconocido)
    MsgBox(TextoInconsistenciasImputaciones(), Msg::Critico, QStringLiteral("Inconsistencias en Imputaciones"));
  return true;
}

namespace {

// The stored path goes through ResolverNombre first, as the existence test needs the real file
// name.
bool Existe(const QString& ruta) { return ExisteArchivo(ResolverNombre(ruta)); }

// Exits or payments: something charged to the cost centres.
bool HayImputaciones() {
  // One of the three files is enough; its contents are not looked at, so an empty file counts too.
  const TablaRutasAlmacen& r = RutasAlmacen();
  return Existe(r.RutaSalidas) || Existe(r.RutaPagosMO) || Existe(r.RutaPagosGenerales);
}

// Fills the wording that changes between summaries; the other lines of the question keep their
// defaults.
LineasPregunta PreguntaReconstruir(const QString& titulo) {
  LineasPregunta l;
  l.W = QStringLiteral("Resumen");
  l.V = QStringLiteral("imputaciones grabadas");
  l.titulo = titulo;
  return l;
}

}  // namespace

void ClickResumenCentros() {
  // Without imputations the summary is still offered (a chart stops there).
  if (!HayImputaciones()) MsgBox(TextoAviso(AvisoInforme::N5), Msg::Informacion);
  // Then the steps of a composition chart: cut-off date, rebuild, summary files.
  if (!PasosResumenCentros()) return;
  MostrarVentanaResumenCentros();
}

void ClickResumenCuentas() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1), Msg::Informacion);
    return;
  }
  if (!HayImputaciones()) {
    MsgBox(TextoAviso(AvisoInforme::N5), Msg::Informacion);
    return;
  }
  // This report uses the same cut-off field as the summary by centre, so the two have no separate
  // dates.
  DatosCabecera& c = CabeceraAlmacen();
  QString fecha;
  if (!PasoFechaCorte(c.FechaCorteResumenCentros, &fecha)) return;
  // The listed sources decide the age of the summary: exits, both payment files and the exit
  // accounts. A new source read by the builder has to be added here, or its changes would not make
  // the summary stale.
  const bool seguir = PasosTrasFechaCorte(
      fecha, c.FechaCorteResumenCentros, true, r.RutaResumenCuentas,
      {r.RutaSalidas, r.RutaPagosGenerales, r.RutaPagosMO, r.RutaCuentasSalida},
      PreguntaReconstruir(QStringLiteral("Reconstruir Resumen de Cuentas")), [] {
        return GenerarArchivoTrabajo([] { return GenerarResumenCuentasSalida(&AvanceProceso()).error; });
      });
  if (!seguir) return;
  MostrarVentanaResumenCuentas();
}

void ClickPagosCentros() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  if (!HayContratistas()) {
    MsgBox(TextoAviso(AvisoInforme::N4), Msg::Informacion);
    return;
  }
  // Stops only when both payment files are missing; one of them is enough to build from.
  if (!Existe(r.RutaPagosMO) && !Existe(r.RutaPagosGenerales)) {
    MsgBox(TextoAviso(AvisoInforme::N6));
    return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  // Working copies, so leaving the period question leaves the header as it was.
  QString desde = c.DesdePagosCentros, hasta = c.HastaPagosCentros;
  bool cambio = false;
  if (!PasoPeriodo(desde, hasta, &cambio)) return;
  if (cambio || ArchivoTrabajoVencido(r.RutaResumenPagosCentros, {r.RutaPagosGenerales, r.RutaPagosMO})) {
    // The period is kept only with the summary built for it.
    if (!PreguntarInforme(PreguntaInforme::H)) return;
    // The builder gets no period as an argument, so the new one goes into the header before the
    // build. If the build fails, the old period returns, matching the summary still on disk.
    const QString desdeAntes = c.DesdePagosCentros, hastaAntes = c.HastaPagosCentros;
    c.DesdePagosCentros = desde;
    c.HastaPagosCentros = hasta;
    if (!GenerarArchivoTrabajo([] { return GenerarResumenPagosCentros(&AvanceProceso()).error; })) {
      c.DesdePagosCentros = desdeAntes;
      c.HastaPagosCentros = hastaAntes;
      return;
    }
  }
  // Reached with a fresh summary or after a good build, never with a period whose build failed.
  GrabarCabeceraAlmacen();
  MostrarVentanaPagosCentros();
}

void ClickPagosContratistas() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  if (!HayContratistas()) {
    MsgBox(TextoAviso(AvisoInforme::N4), Msg::Informacion);
    return;
  }
  if (!Existe(r.RutaPagosMO) && !Existe(r.RutaPagosGenerales)) {
    MsgBox(TextoAviso(AvisoInforme::N6), Msg::Informacion);
    return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  QString fecha;
  if (!PasoFechaCorte(c.FechaCorteResumenContratistas, &fecha)) return;
  // Here the cut-off field is the contractors' own and only the payment files count, since exits
  // play no part in this summary.
  const bool seguir = PasosTrasFechaCorte(
      fecha, c.FechaCorteResumenContratistas, false, r.RutaResumenPagos, {r.RutaPagosGenerales, r.RutaPagosMO},
      PreguntaReconstruir(QStringLiteral("Reconstruir Resumen de Pagos")), [] {
        return GenerarArchivoTrabajo([] { return GenerarResumenPagosContratistas(&AvanceProceso()).error; });
      });
  if (!seguir) return;
  MostrarVentanaPagosContratistas();
}

void RegistrarMenusCentrosCostos() {
  ServiciosMenusInformes().GenerarResumenCentros = [] { return ConstruirResumenCentros(); };
  RegistrarOrdenMenu(QStringLiteral("mnuResumenCentros"), [] { ClickResumenCentros(); });
  RegistrarOrdenMenu(QStringLiteral("mnuResumenCuentas"), [] { ClickResumenCuentas(); });
  RegistrarOrdenMenu(QStringLiteral("mnuResumePagosCentros"), [] { ClickPagosCentros(); });
  RegistrarOrdenMenu(QStringLiteral("mnuResumePagosContratistas"), [] { ClickPagosContratistas(); });
}

}  // namespace velmara
