/*
 * Takes the user through the steps before a report opens: choosing a date or period, finding out
 * whether stored results are out of date, asking, rebuilding, and handing over to a window or
 * builder. Dialog answers pass through ValoresInformes, the stored dates live in the store header,
 * and AlmacenModificado tells that the store needs a rebuild. A step that returns false stops the
 * chain, so the window is not shown. The windows and builders are reached through callbacks in
 * ServiciosMenusInformes, which have to be set beforehand or the user gets a "not available"
 * notice.
 */
#include "reporting/menus_informes.h"

#include <QWidget>

#include "contracts/reconstruccion_almacen.h"
#include "documents/costeo.h"
#include "kernel/puerta.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/restos.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"
#include "platform/ventanas.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "reporting/protocolo_informes.h"
#include "shell/menus_logica.h"
#include "shell/ventana_avance.h"
#include "reporting/reconstruir.h"

namespace velmara {

namespace {

bool Preguntar(PreguntaInforme id, const LineasPregunta& l = {}) {
  return MsgBox(TextoPregunta(id, l), Msg::SiNo | Msg::Pregunta, TituloPregunta(id, l)) == RespSi;
}

void AvisarBloqueado(const QString& primera = QString()) {
  MsgBox(TextoAlmacenBloqueado(primera), Msg::Informacion, kTituloProcesoBloqueado);
}

QString Hoy() { return QString::fromStdString(FechaHoy()); }

QString FechaOHoy(const QString& f) { return ValidarFecha(f.trimmed().toStdString()) ? f.trimmed() : Hoy(); }

void MostrarVentanaInventario(bool parcial) {
  // Stored before the window is asked for: the callback takes no argument, so the choice between
  // whole inventory and movements travels in this flag.
  ValoresInformes().InventarioMovimientoParcial = parcial;
  DeshabilitarPrincipal();
  if (ServiciosMenusInformes().MostrarVentanaInventario) {
    ServiciosMenusInformes().MostrarVentanaInventario();
  } else {
    HabilitarVentanaPrincipal(false);
    AvisarNoDisponible();
  }
}

}  // namespace

ValoresMenusInformes& ValoresInformes() {
  static ValoresMenusInformes v;
  return v;
}

ServiciosInformes& ServiciosMenusInformes() {
  static ServiciosInformes s;
  return s;
}

// The callbacks go back to empty as well, so they must be set again before a handler can reach its
// window or builder.
void ReiniciarValoresInformes() {
  ValoresInformes() = ValoresMenusInformes{};
  ServiciosMenusInformes() = ServiciosInformes{};
}

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "menus_informes", &ReiniciarValoresInformes);
}  // namespace

bool PreguntarInforme(PreguntaInforme id, const LineasPregunta& l) { return Preguntar(id, l); }

bool GenerarArchivoTrabajo(const std::function<QString()>& generar) {
  QString error;
  {
    // The inner scope ends the hold on input before the message box below, which needs the user's
    // answer. The progress window is closed after a reported failure as after a success.
    BloqueoEntradaAvance bloqueo;
    error = generar();
    AvanceProceso().Cerrar();
  }
  if (error.isEmpty()) return true;
  MsgBox(error, Msg::Critico, QStringLiteral("Error en el informe"));
  return false;
}

EstadoArchivoTrabajo PasoArchivoVencido(const QString& trabajo, const QStringList& fuentes, const LineasPregunta& c,
                                        const std::function<QString()>& generar, bool cambio) {
  // With cambio set the file's age is not even looked at: a fresh file for another period is of no
  // use.
  if (!cambio && !ArchivoTrabajoVencido(trabajo, fuentes)) return EstadoArchivoTrabajo::Fresco;
  if (!Preguntar(PreguntaInforme::C, c)) return EstadoArchivoTrabajo::Rechazado;
  return GenerarArchivoTrabajo(generar) ? EstadoArchivoTrabajo::Generado : EstadoArchivoTrabajo::Fallido;
}

// Does nothing while there is no main window.
void DeshabilitarPrincipal() {
  if (QWidget* p = VentanaPrincipal()) p->setEnabled(false);
}

bool ReconstruirBajoBloqueo(int modo, int aviso) {
  // The rebuild a report asks for is a command of its own: it writes the whole store.
  bool hecha = false;
  EjecutarOrden(QStringLiteral("Informe|Reconstruir"), [&] {
    if (!VerificarProcesosLibres(false)) {
      AvisarBloqueado();
      return;
    }
    // Lives to the end of the lambda, so the lock spans the whole rebuild.
    BloqueoAlmacenCompleto bloqueo;
    if (!bloqueo.Tomar()) return;  // the lock has told the user
    hecha = EjecutarReconstruccion(modo, aviso);
  });
  // Both conditions are needed: a rebuild that reports success inside a rejected order does not
  // count.
  return hecha && !OrdenRechazada();
}

bool ConfirmarReconstruccion() {
  // An unchanged store passes without a question. Otherwise a No or a failed rebuild returns
  // false, and the header is written after a successful one.
  if (Almacen().AlmacenModificado == 0) return true;
  LineasPregunta l;
  l.a3 = QStringLiteral("almacén para que su información sea precisa.");
  l.a5 = QStringLiteral("para generar el Resumen General, pero puede");
  if (!Preguntar(PreguntaInforme::A, l)) return false;
  if (!ReconstruirBajoBloqueo(0)) return false;
  GrabarCabeceraAlmacen();
  return true;
}

bool PasoPeriodo(QString& desde, QString& hasta, bool* cambio) {
  ValoresMenusInformes& v = ValoresInformes();
  const QString guardado = v.PeriodoElegido;
  // PeriodoElegido doubles as the dialog's proposal, such as "20240101-20240331", so its earlier
  // value is kept aside and put back on cancel.
  v.PeriodoElegido = desde + u'-' + hasta;
  const ResultadoPeriodo r = PedirPeriodo(v.PeriodoElegido, false, VentanaPrincipal());
  if (r.DialogoAceptado == 0) {
    v.PeriodoElegido = guardado;
    return false;
  }
  v.PeriodoElegido = r.PeriodoElegido;
  const QString nd = v.PeriodoElegido.left(8), nh = v.PeriodoElegido.right(8);
  // Has to be compared before the two assignments below, which overwrite the old period.
  if (cambio) *cambio = nd != desde || nh != hasta;
  desde = nd;
  hasta = nh;
  return true;
}

// The stored date serves as the proposal and is not changed here: each caller decides when the new
// one replaces it, usually after a further question.
bool PasoFechaCorte(const QString& guardada, QString* elegida) {
  ValoresMenusInformes& v = ValoresInformes();
  const QString anterior = v.FechaElegida;
  const QString fecha = PedirFechaProceso(FechaOHoy(guardada), QStringLiteral("Fecha de Corte"), VentanaPrincipal());
  if (fecha.isEmpty()) {
    v.FechaElegida = anterior;
    return false;
  }
  v.FechaElegida = fecha;
  if (elegida) *elegida = fecha;
  return true;
}

void MostrarInventario() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1));
    return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  // Worked out before the date is asked, but used when the date stays the same: a new date needs
  // the rebuild in any case.
  const bool necesaria = Almacen().AlmacenModificado != 0 ||
                         ArchivoTrabajoVencido(RutasAlmacen().RutaInventario, FuentesInventario());
  QString fecha;
  if (!PasoFechaCorte(c.FechaCorteInventario, &fecha)) return;
  bool reconstruir = false;
  LineasPregunta l;
  l.a5 = QStringLiteral("para generar el informe de inventario, pero puede");
  // One question at most is put. With 20240131 stored, choosing 20240229 asks B; keeping 20240131
  // asks A if something is stale, and otherwise goes straight to the window.
  if (fecha != c.FechaCorteInventario) {
    l.b1 = QStringLiteral("La fecha de corte indicada hace necesario reconstruir ");
    l.b2 = QStringLiteral("el almacén para que su información sea precisa.");
    if (!Preguntar(PreguntaInforme::B, l)) return;
    // Kept even when the lock then refuses: the next report asks again.
    c.FechaCorteInventario = fecha;
    Almacen().AlmacenModificado = -1;
    reconstruir = true;
  } else if (necesaria) {
    l.a3 = QStringLiteral("almacén para que su información sea precisa.");
    if (!Preguntar(PreguntaInforme::A, l)) return;
    reconstruir = true;
  }
  if (reconstruir && !ReconstruirBajoBloqueo(0)) return;
  GrabarCabeceraAlmacen();
  MostrarVentanaInventario(false);
}

void ClickResumenMovimiento() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1), Msg::Informacion);
    return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  const QString desdeAntes = c.DesdeInventario, hastaAntes = c.HastaInventario;
  // Working copies, because PasoPeriodo overwrites what it is given; desdeAntes and hastaAntes
  // stay available for putting the period back.
  QString desde = desdeAntes, hasta = hastaAntes;
  bool cambio = false;
  if (!PasoPeriodo(desde, hasta, &cambio)) return;
  // The new period goes into the header before the rebuild, since mode -1 summarises the movement
  // of the chosen period. The header is written to disk further down, once nothing was refused.
  c.DesdeInventario = desde;
  c.HastaInventario = hasta;
  if (cambio || ArchivoTrabajoVencido(RutasAlmacen().RutaMovimiento, FuentesInventario())) {
    // A refused rebuild puts the period back, so that the window never shows the movement
    // of one period under the dates of another.
    if (!Preguntar(PreguntaInforme::E) || !ReconstruirBajoBloqueo(-1)) {
      c.DesdeInventario = desdeAntes;
      c.HastaInventario = hastaAntes;
      return;
    }
  }
  GrabarCabeceraAlmacen();
  MostrarVentanaInventario(true);
}

void ClickReconstruir() {
  if (!VerificarProcesosLibres(false)) {
    AvisarBloqueado(QStringLiteral("No es posible reconstruir el almacén porque el almacén "));
    return;
  }
  // The rebuild would be refused for a damaged budget resource file: named before any question.
  if (const QString dano = DanoPreciosPresupuesto(); !dano.isEmpty()) {
    MsgBox(dano, Msg::Critico, QString::fromUtf8(TituloPresupuestoDanado));
    return;
  }
  QString fecha;
  if (!PasoFechaCorte(CabeceraAlmacen().FechaCorteInventario, &fecha)) return;
  const QString pregunta = QStringLiteral(
      "La reconstrucción del almacén es indispensable\r"
      "para generar informes confiables, pero puede\r"
      "tomar un tiempo significativo dependiendo del\r"
      "volumen de documentos grabados en el sistema.\r"
      "\r"
      "Desea reconstruir el almacén AHORA?\r"
      "\r");
  if (MsgBox(pregunta, Msg::SiNo | Msg::Pregunta, QStringLiteral("Reconstruir Almacén")) != RespSi) return;
  // Checked a second time because another process may have started while the dialogs were open.
  if (!VerificarProcesosLibres(false)) {
    AvisarBloqueado();
    return;
  }
  // The clock starts after the last question, so the time told at the end leaves out the user's
  // thinking.
  const qint64 inicio = RelojNanosegundos();
  BloqueoAlmacenCompleto bloqueo;
  if (!bloqueo.Tomar()) return;
  std::vector<QString> restos;
  bool hecha = false;
  {
    // From the answer on the progress window tells what is done, the refresh of the linked
    // budget first, on the rebuild's window.
    BloqueoEntradaAvance entrada;
    AvanceProceso().Mostrar(CaptionReconstruccion(), TituloReinicioReconstruccion());
    if (Servicios().ActualizarPresupuestoEnTarea) {
      AvanceDentro dentro(AvanceProceso());
      Servicios().ActualizarPresupuestoEnTarea(dentro);
    }
    // The new date is stored once the user has agreed and the lock is held, and before the rebuild
    // runs.
    CabeceraAlmacen().FechaCorteInventario = fecha;
    hecha = EjecutarReconstruccion(0, -1, &restos);
  }
  // Released before the messages below, so that other users do not wait for someone to close a
  // box. A failed rebuild releases it here too.
  bloqueo.Soltar();
  if (!hecha) return;
  GrabarCabeceraAlmacen();
  Almacen().CambiosSinRespaldo = -1;
  const QString hecho = TextoReconstruccionExitosa(double(RelojNanosegundos() - inicio) / 1e9);
  // Partial records kept aside are never told as a plain success.
  if (!restos.empty())
    MsgBox(hecho + QStringLiteral(", pero algunos archivos terminaban en un registro incompleto.\n\n") +
               TextoRestosGuardados(restos),
           Msg::Exclamacion, QStringLiteral("Reconstruir Almacén"));
  // Uncovered exits have been reported by the rebuild instead.
  else if (Costeo().SalidasNoImputadas.empty())
    MsgBox(hecho, Msg::Informacion, QStringLiteral("Reconstruir Almacén"));
}

bool PasosTrasFechaCorte(const QString& fecha, QString& guardada, bool conAlmacen, const QString& trabajo,
                         const QStringList& fuentes, const LineasPregunta& c, const std::function<bool()>& construir) {
  bool construirAhora = false;
  // A changed store comes before a new date: its rebuild question replaces question D, so the user
  // does not answer both.
  if (conAlmacen && Almacen().AlmacenModificado != 0) {
    if (!ConfirmarReconstruccion()) return false;
    construirAhora = true;
  } else if (fecha != guardada) {
    if (!Preguntar(PreguntaInforme::D)) return false;
    construirAhora = true;
  }
  // guardada may refer straight to a header field, as in PasosResumenCentros, so assigning it
  // changes what the next call writes. It comes after the questions, so a No there keeps the old
  // date.
  guardada = fecha;
  GrabarCabeceraAlmacen();
  // Reached without a build asked for only when the date is the stored one. Once a build is due,
  // the file's age no longer matters and question C is left out.
  if (!construirAhora && ArchivoTrabajoVencido(trabajo, fuentes)) {
    if (!Preguntar(PreguntaInforme::C, c)) return false;
    construirAhora = true;
  }
  if (construirAhora) {
    // Calling an empty std::function would throw, so a missing builder ends with the notice.
    if (!construir) {
      AvisarNoDisponible();
      return false;
    }
    if (!construir()) return false;
  }
  GrabarCabeceraAlmacen();
  return true;
}

bool PreviosComposicionProyecto() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  auto existe = [](const QString& ruta) { return ExisteArchivo(ResolverNombre(ruta)); };
  // One of the three files is enough to go on; the notice appears when none exists.
  if (!existe(r.RutaSalidas) && !existe(r.RutaPagosMO) && !existe(r.RutaPagosGenerales)) {
    MsgBox(TextoAviso(AvisoInforme::N5));
    return false;
  }
  return PasosResumenCentros();
}

bool PasosResumenCentros() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  DatosCabecera& c = CabeceraAlmacen();
  QString fecha;
  if (!PasoFechaCorte(c.FechaCorteResumenCentros, &fecha)) return false;
  LineasPregunta l;
  l.W = QStringLiteral("Resumen");
  l.V = QStringLiteral("imputaciones grabadas");
  l.titulo = QStringLiteral("Reconstruir Resumen de Centros y Frentes");
  // The header's own date field is passed by reference, so PasosTrasFechaCorte updates it in
  // place. The three source files are those PreviosComposicionProyecto looks for.
  return PasosTrasFechaCorte(fecha, c.FechaCorteResumenCentros, true, r.RutaResumenFrentes,
                             {r.RutaSalidas, r.RutaPagosGenerales, r.RutaPagosMO}, l,
                             ServiciosMenusInformes().GenerarResumenCentros);
}

}  // namespace velmara
