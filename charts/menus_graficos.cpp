/*
 * Walks a menu choice through its gates: access rights, the store's files, the budget's state, the
 * recalculation question and, for budget charts, the period. What passes leaves its chart kind in
 * the shared EstadoGrafico(), and the window is opened through a replaceable service.
 * PrepararGrafico and RefrescarGrafico later work from that same state, so the kind must be set
 * before either is called. The dates asked for go to the store's header and to the schedule, where
 * the chart code reads them.
 */
#include "charts/menus_graficos.h"

#include <QString>

#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "charts/datos_grafico.h"
#include "charts/preparar_grafico.h"
#include "charts/ventana_graficos.h"
#include "editor/fechas_cronograma.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/estado_proceso.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "reporting/ventana_informe.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

void LlenarServicios();
// The initialiser does the registering when the program starts; nothing reads the variable, hence
// maybe_unused. The lambda needs the declaration above because the definition comes later.
[[maybe_unused]] const bool kRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "servicios_graficos", [] { LlenarServicios(); });

void LlenarServicios() {
  ServiciosGraficos& s = TablaServicios<ServiciosGraficos>(&LlenarServicios);
  // Assigning a fresh table first drops a function that a test may have put in before.
  s = ServiciosGraficos{};
  s.MostrarVentanaGraficos = [] { MostrarVentanaInforme<Graficos>([](Graficos* v) { v->Cargar(); }); };
}

// An empty path counts as a missing file and is never handed to ResolverNombre.
bool Existe(const QString& ruta) { return !ruta.isEmpty() && ExisteArchivo(ResolverNombre(ruta)); }

// The budget charts' period: false when the entry ends.
bool PeriodoPresupuesto() {
  // A reference into the shared header: dates written through it stay there, even when a later
  // check makes this function return false.
  DatosCabecera& c = CabeceraAlmacen();
  AsignarArchivosPresupuesto(c.PresupuestoAsociado);
  const QString act = RutasPresupuesto().RutaACT;
  if (!Existe(act)) {
    MsgBox(QStringLiteral("Debe definir actividades en el cronograma\npara poder generar el gráfico"), Msg::Informacion);
    return false;
  }
  EstadoCronograma& cr = Cronograma();
  // The schedule's own dates are only a fallback: they fill a header date that is blank, so a
  // period chosen earlier is offered again in the dialog.
  if (ContarRegistros(ResolverNombre(act), 1) > 0) {
    LeerCronogramaPresupuesto();
    if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = QString::fromStdString(cr.FechaInicioAvance);
    if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = QString::fromStdString(cr.FechaCorteAvance);
  }
  const ResultadoCronograma r = PedirFechasCronograma({c.FechaInicioComparacion, c.FechaFinComparacion},
                                                      QString::fromStdString(cr.FechaCorteAvance), QString(),
                                                      QString(), VentanaPrincipal());
  // Cancelling leaves the header without the dialog's dates, but the fallback dates filled in
  // above remain.
  if (r.DialogoAceptado == 0) return false;
  c.FechaInicioComparacion = r.Fechas.FechaInicioComparacion;
  c.FechaFinComparacion = r.Fechas.FechaFinComparacion;
  if (c.FechaInicioComparacion.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("No se ha indicado una Fecha de Inicio"), Msg::Informacion);
    return false;
  }
  if (c.FechaFinComparacion.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("No se ha indicado una Fecha de Actualización"), Msg::Informacion);
    return false;
  }
  // The schedule receives its dates only once both are known to be present. DescripcionGrafico
  // later prints this start date in the foot note of kind 11.
  cr.FechaInicioAvance = c.FechaInicioComparacion.trimmed().toStdString();
  cr.FechaCorteAvance = c.FechaFinComparacion.trimmed().toStdString();
  return true;
}

}  // namespace

ServiciosGraficos& ServiciosGrafico() { return TablaServicios<ServiciosGraficos>(&LlenarServicios); }

void mnuInformeGrafico_Click(int indice) {
  // Entries up to 6 belong to the store and the rest to the budget, and each group has its own
  // right: entry 6 asks for AreaInformesAlmacen, entry 8 for AreaInformesPresupuesto.
  const bool almacen = indice <= 6;
  if (!TieneDerecho(almacen ? AreaInformesAlmacen : AreaInformesPresupuesto, DerechoAccesoGeneral)) {
    MsgBox(almacen ? QStringLiteral("Su nivel de acceso no le permite acceder a GRAFICOS DEL ALMACEN")
                   : QStringLiteral("Su nivel de acceso no le permite acceder a GRAFICOS DEL PRESUPUESTO"),
           Msg::Critico);
    return;
  }
  const TablaRutasAlmacen& r = RutasAlmacen();
  // One of the three files is enough to go on. The test also holds for the budget entries.
  if (!Existe(r.RutaSalidas) && !Existe(r.RutaPagosMO) && !Existe(r.RutaPagosGenerales)) {
    MsgBox(TextoAviso(AvisoInforme::N5), Msg::Informacion);
    return;
  }
  // A budget chart of a damaged budget would draw part of it: named before the question
  // (the menu entry's gate names it first; this stays for a call from elsewhere).
  if (indice >= 8 && ValidarPresupuestoAsociado() && !PresupuestoAsociadoSanoConAviso()) return;
  // Cancel ends the entry, No draws with the figures as they stand, and Yes goes on only if the
  // recalculation returns true. Without a recalculation service, Yes behaves like No.
  const int respuesta = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta);
  if (respuesta == RespCancelar) return;
  // Nothing is drawn after a refused or failed recalculation (told already).
  if (respuesta == RespSi && Servicios().ActualizarPresupuestoVinculado &&
      !Servicios().ActualizarPresupuestoVinculado(true, true))
    return;
  EstadoGraficos& g = EstadoGrafico();
  // Zero means nothing to draw. It is set before the checks so that an entry whose requirements
  // fail cannot open the window with the kind of the previous chart.
  g.TipoGrafico = 0;
  switch (indice) {
    case 0:
      if (PreviosComposicionProyecto()) g.TipoGrafico = 1;
      break;
    case 1:
      if (PreviosComposicionProyecto()) g.TipoGrafico = 2;
      break;
    case 3:
      if (Existe(r.RutaSalidas)) g.TipoGrafico = 3;
      break;
    case 4: g.TipoGrafico = 4; break;
    case 5:
      if (Existe(r.RutaSalidas)) g.TipoGrafico = 5;
      break;
    case 6:
      if (Existe(r.RutaPagosMO) || Existe(r.RutaPagosGenerales)) g.TipoGrafico = 6;
      break;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
      if (!PresupuestoAsociadoConAviso()) return;
      // There is no entry 7, so budget entries run one ahead of their kinds: entry 8 gives kind 7
      // and entry 12 gives kind 11.
      if (PeriodoPresupuesto()) g.TipoGrafico = indice - 1;
      break;
    default: break;
  }
  // Calling an empty std::function throws, so the service is tested before use.
  if (g.TipoGrafico > 0 && ServiciosGrafico().MostrarVentanaGraficos) ServiciosGrafico().MostrarVentanaGraficos();
}

void PrepararGrafico(QWidget* /*ventana*/) {
  // The data is complete before a message appears, so the state is already consistent while the
  // user reads it.
  const ResultadoPreparacion r = PrepararDatosGrafico();
  if (!r.presupuestoDanado.isEmpty()) MostrarAviso(AvisoPresupuestoDanado(r.presupuestoDanado));
  if (r.demasiados) MsgBox(QStringLiteral("Hay demasiados datos en el gráfico"), Msg::Aceptar);
}

void RefrescarGrafico() {
  if (Graficos* v = VentanaInformeAbierta<Graficos>()) v->Redibujar();
}

void RestaurarOpciones(QWidget* /*ventana*/) {
  const int tipo = EstadoGrafico().TipoGrafico;
  const QString ruta = RutaOpcionesGrafico(tipo);
  if (ruta.isEmpty() || !ExisteArchivo(ResolverNombre(ruta))) return;
  if (MsgBox(QStringLiteral("Está seguro de restaurar las opciones del gráfico \na los valores por defecto?"),
             Msg::AceptarCancelar, QStringLiteral("Restaurar Opciones")) != RespAceptar)
    return;
  // The file has to go before preparing: PrepararDatosGrafico applies a kind's default style only
  // when it finds no options file.
  BorrarArchivo(ResolverNombre(ruta));
  PrepararGrafico();
  RefrescarGrafico();
}

void RegistrarMenusGraficos() {
  // Numbers 2 and 7 have no entry. The index is captured by value, so each handler keeps its own
  // number after the loop ends.
  for (int i : {0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 12})
    RegistrarOrdenMenu(QStringLiteral("mnuInformeGrafico(%1)").arg(i), [i] { mnuInformeGrafico_Click(i); });
}

}  // namespace velmara
