// The main window's report menus: before a report opens they check that the store holds
// what it needs, ask the cut-off date or the period, decide whether the work file is
// stale, ask before any long rebuild, run it under the whole-store lock, and then show
// the report window modeless over the disabled main window. Also the store rebuild of
// the tools menu and the store-rebuild precondition of the summaries.
#pragma once
#include <QString>
#include <functional>

#include "editor/listas_estandar.h"
#include "reporting/protocolo_informes.h"

namespace velmara {

// Values the handlers exchange with the dialogs and the inventory window.
struct ValoresMenusInformes {
  QString PeriodoElegido;  // "TODO" or "YYYYMMDD-YYYYMMDD"
  QString FechaElegida;    // "" when the date dialog was cancelled
  bool InventarioMovimientoParcial = false;
  // Where the insumo pick list was left (first record shown, cursor row), shared by the
  // report windows that pick insumos.
  PosicionLista VentanaInsumos;
  // Where the centre, supplier and employee pick lists of the equivalent documents were left.
  PosicionLista VentanaCentros, VentanaProveedores, VentanaEmpleados;
  // Where the histories' pick lists of contracts and of base documents were left.
  PosicionLista VentanaContratos, VentanaDocumentos;
};
ValoresMenusInformes& ValoresInformes();

// What the handlers call of the report windows and builders above them.
struct ServiciosInformes {
  // Shows the inventory window modeless (the main window is already disabled).
  std::function<void()> MostrarVentanaInventario;
  // The cost-centre summary builder (up to FechaCorteResumenCentros); false when it failed.
  std::function<bool()> GenerarResumenCentros;
};
ServiciosInformes& ServiciosMenusInformes();
void ReiniciarValoresInformes();

// The store rebuild under lock: refused with "Proceso Bloqueado" while another computer
// or user holds any process of the store; otherwise the whole-store lock is held while
// the rebuild runs (modo 0 rebuild, -1 movement summary of the chosen period). aviso 0
// leaves out the notice of exits that found no balance (the caller lists them itself).
// True when the store was rebuilt.
bool ReconstruirBajoBloqueo(int modo, int aviso = -1);

// True when the report may go on: nothing to rebuild, or rebuilt after the user agreed.
bool ConfirmarReconstruccion();

// "In&ventario de Almacén" (Ctrl+V and the main toolbar).
void MostrarInventario();
// "&Resumen de Movimientos".
void ClickResumenMovimiento();
// "Reconstruir el &Almacén" of the tools menu.
void ClickReconstruir();
// The cost-centre summary before a composition chart; true when the chart may be drawn.
// Without exits or payments there is nothing to draw: N5 in a plain box, false.
bool PreviosComposicionProyecto();
// The steps both the chart and "Res&umen de Centros" take after that check: the cut-off
// date, then the summaries built when needed. True when they are current.
bool PasosResumenCentros();
// What the summaries with a cut-off date do once the date was chosen: with conAlmacen and
// the store changed, the store rebuilt first (ConfirmarReconstruccion) and a build asked
// for; otherwise question D on a new date; the date stored (`guardada`, header written);
// question C (words c) when no build was asked for and the work file is stale against
// its sources; then the build when asked for. False when the user or the build stopped it.
bool PasosTrasFechaCorte(const QString& fecha, QString& guardada, bool conAlmacen, const QString& trabajo,
                         const QStringList& fuentes, const LineasPregunta& c, const std::function<bool()>& construir);

// Period dialog steps: the stored period is offered (without "&Todo"); false when the
// dialog was cancelled (PeriodoElegido then as before). *cambio: the period changed.
bool PasoPeriodo(QString& desde, QString& hasta, bool* cambio);
// Cut-off date steps: the stored date (today when empty or invalid) is offered in the
// "Fecha de Corte" dialog; false when cancelled (FechaElegida then as before).
bool PasoFechaCorte(const QString& guardada, QString* elegida);

// A report question with Yes and No; true on Yes.
bool PreguntarInforme(PreguntaInforme id, const LineasPregunta& l = {});

// A report's work file against its sources: fresh, built, declined by the user, or the
// build failed (its failure has been shown).
enum class EstadoArchivoTrabajo { Fresco, Generado, Rechazado, Fallido };

// Runs a builder (which returns the text of its failure, empty when it wrote the work
// file) under the progress window, with the user's input held off meanwhile; a failure
// is shown. True when it succeeded.
bool GenerarArchivoTrabajo(const std::function<QString()>& generar);

// The step every report menu repeats: when the work file is missing or older than one
// of its sources (or cambio: its period changed), question C with the words given (W, V, title and any own lines); Yes
// runs the builder as GenerarArchivoTrabajo does. A handler opens its window only on
// Fresco or Generado, unless its report shows the previous file after a No.
EstadoArchivoTrabajo PasoArchivoVencido(const QString& trabajo, const QStringList& fuentes, const LineasPregunta& c,
                                        const std::function<QString()>& generar, bool cambio = false);

// Disables the main window (a report window is about to show).
void DeshabilitarPrincipal();

}  // namespace velmara
