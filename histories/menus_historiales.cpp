/*
 * Handles the menu entries for the histories and the calls that report windows make for one. A
 * history's menu entry usually checks that the store has the data, notes the kind and path in the
 * shared state of Historiales(), asks to rebuild a work file that is out of date and then opens
 * the window. A rebuild from the menu keeps to the period set; a call from a report window
 * rebuilds without asking, for all dates, and disables the calling window.
 * RegistrarMenusHistoriales ties both ways in to the shell and the reports.
 */
#include "histories/menus_historiales.h"

#include <QApplication>
#include <algorithm>
#include <QPointer>

#include "histories/historial_cadenas.h"
#include "histories/historial_documentos.h"
#include "histories/historial_maestro.h"
#include "histories/historial_pagos.h"
#include "histories/historial_precios.h"
#include "histories/ventana_historial.h"
#include "histories/ventana_historial_cadenas.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "histories/estado_historiales.h"
#include "kernel/almacen.h"
#include "platform/mensajes.h"
#include "reporting/protocolo_informes.h"
#include "reporting/ventana_informe.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

// The payment kinds share the entry path of the master histories; this test picks their own data
// check, path and builder.
bool EsHistorialPagos(int tipo) { return tipo == HistorialPagosGenerales || tipo == HistorialPagosManoObra; }

// A history's work file built under the wait cursor, the user told when it failed.
template <typename F>
bool GenerarConEspera(F&& generar) {
  ResultadoHistorial r;
  {
    // The block ends the wait cursor before the message box below can open.
    PunteroEspera espera;
    r = generar(&AvanceProceso());
  }
  if (!r.Correcto) MsgBox(r.Mensaje, Msg::Exclamacion);
  return r.Correcto;
}

// The question before a stale history is built again; v names what changed.
bool PreguntarReconstruirHistorial(const QString& v) {
  LineasPregunta l;
  l.W = QStringLiteral("Historial");
  l.V = v;
  l.titulo = QStringLiteral("Reconstruir Historial");
  return MsgBox(TextoPregunta(PreguntaInforme::C, l), Msg::SiNo | Msg::Pregunta,
                TituloPregunta(PreguntaInforme::C, l)) == RespSi;
}

bool GenerarMostrando(int tipo, bool todasFechas) {
  return GenerarConEspera([&](Progreso* avance) {
    return EsHistorialPagos(tipo) ? GenerarHistorialPagos(tipo, todasFechas, avance)
                                  : GenerarHistorialMaestro(tipo, todasFechas, avance);
  });
}

// The steps of a master-history entry: the checks in order, the kind and its work file,
// the rebuild question when the file is stale; false when the window must not open.
bool PrepararHistorialMaestro(int tipo) {
  // The payment histories need cost centres, the others insumos.
  if (EsHistorialPagos(tipo) ? !HayCentros() : !HayInsumos()) {
    MsgBox(TextoAviso(EsHistorialPagos(tipo) ? AvisoInforme::N3 : AvisoInforme::N2), Msg::Informacion);
    return false;
  }
  // The transfers' history reads receipts and transfers only; the others every movement.
  const TablaRutasAlmacen& r = RutasAlmacen();
  const bool traslados = tipo == HistorialTraslados;
  const QStringList fuentes =
      traslados ? QStringList{r.RutaIngresos, r.RutaTraslados} : FuentesHistorialMaestro();
  bool hay = false;
  for (const QString& f : fuentes) hay = hay || ExisteArchivo(ResolverNombre(f));
  if (!hay) {
    MsgBox(traslados ? QStringLiteral("No hay registrado ningún Trasalado o Ingreso\ren el almacén.\r")
                     : TextoAviso(AvisoInforme::N7),
           Msg::Informacion);
    return false;
  }
  EstadoHistoriales& e = Historiales();
  // Kind and path are set before the question, so they stay changed even when the user declines or
  // the build fails.
  e.TipoHistorial = tipo;
  e.RutaHistorialActual = EsHistorialPagos(tipo) ? RutaHistorialPagos(tipo) : RutaHistorialMaestro(tipo);
  QStringList resueltas;
  for (const QString& f : fuentes) resueltas << ResolverNombre(f);
  // A current file goes straight to the window. A stale one needs both a yes and a successful
  // build, which false limits to the period; && skips the build after a no.
  if (ArchivoTrabajoVencido(ResolverNombre(e.RutaHistorialActual), resueltas))
    return PreguntarReconstruirHistorial(QStringLiteral("documentos grabados")) && GenerarMostrando(tipo, false);
  return true;
}

}  // namespace

void ClickHistorialInsumos() {
  if (!PrepararHistorialMaestro(HistorialInsumos)) return;
  MostrarHinsumos();
}

void ClickHistorialCentros() {
  if (!PrepararHistorialMaestro(HistorialCentros)) return;
  // Clears the word that AbrirHistorialDesdeInforme may have left: opened from the menu, the
  // window has no caller, as the null origin also says.
  Historiales().VentanaOrigenHistorial.clear();
  MostrarHcentros(nullptr);
}

void ClickHistorialEmpleados() {
  if (!PrepararHistorialMaestro(HistorialEmpleados)) return;
  MostrarHempleados();
}

void ClickHistorialProveedores() {
  if (!PrepararHistorialMaestro(HistorialProveedores)) return;
  MostrarHproveedores();
}

void ClickHistorialTraslados() {
  if (!PrepararHistorialMaestro(HistorialTraslados)) return;
  MostrarHtraslados();
}

// Takes 7 or 8 from the menu and translates it to the kinds 4 and 5 of TipoHistorialPagos; a value
// other than 8 counts as general.
void ClickHistorialPagos(int tipoPago) {
  if (!PrepararHistorialMaestro(tipoPago == 8 ? HistorialPagosManoObra : HistorialPagosGenerales)) return;
  // Stored after the checks, so a refused entry leaves the previous value in place. It keeps the
  // menu's 7 or 8, not the kind.
  VentanasDatos().TipoPago = tipoPago;
  MostrarHpagos();
}

void ClickHistorialPrecios() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N2), Msg::Informacion);
    return;
  }
  const QString ordenes = ResolverNombre(RutasAlmacen().RutaOrdenes);
  if (!ExisteArchivo(ordenes)) {
    MsgBox(QStringLiteral("No hay registrada ninguna Orden\rde Compra en el almacén.\r"), Msg::Informacion);
    return;
  }
  EstadoHistoriales& e = Historiales();
  e.RutaHistorialActual = RutasAlmacen().RutaHistorialPrecios;
  const QString trabajo = ResolverNombre(e.RutaHistorialActual);
  if (ArchivoTrabajoVencido(trabajo, {ordenes})) {
    if (!PreguntarReconstruirHistorial(QStringLiteral("Documentos grabados"))) return;
    // False keeps to the prices' period; after a failed build, already told to the user, the
    // window stays closed.
    if (!GenerarConEspera([](Progreso* avance) { return GenerarHistorialPrecios(false, avance); })) return;
  } else if (e.InsumoHistorialPrecios.trimmed().isEmpty()) {
    // No insumo chosen yet: the window starts empty.
    BorrarArchivo(trabajo);
  }
  MostrarHprecios();
}

namespace {

// The chain histories' work file built with the user told of a failure.
bool GenerarCadenaMostrando(int tipo, bool todasFechas) {
  // Contracts have a builder of their own; the other three chain kinds share one that takes the
  // kind.
  return GenerarConEspera([&](Progreso* avance) {
    return tipo == HistorialContratos ? GenerarHistorialContratos(todasFechas, avance)
                                      : GenerarHistorialAsociados(tipo, todasFechas, avance);
  });
}

// A file the history needs, the user told when the store has none.
bool HayArchivo(const QString& ruta, const char* mensaje) {
  if (ExisteArchivo(ResolverNombre(ruta))) return true;
  MsgBox(QString::fromUtf8(mensaje), Msg::Informacion);
  return false;
}

// Shared by the entries that need the same document: the requisitions' and the orders' histories
// both call for purchase orders.
constexpr const char* kSinOrdenes = "No hay registrada ninguna Orden\rde Compra en el almacén.\r";
constexpr const char* kSinEntradas = "No hay registrada ninguna Entrada\ren el almacén.\r";

// The chain's work file rebuilt, asked first, when it is missing or older than its sources.
bool PrepararCadena(int tipo, const QStringList& fuentes, const QString& v) {
  // Follows the end of PrepararHistorialMaestro, but takes the sources and the question's wording
  // from the caller, which has already checked that the files it needs exist.
  EstadoHistoriales& e = Historiales();
  e.TipoHistorial = tipo;
  e.RutaHistorialActual = RutaHistorialCadena(tipo);
  QStringList resueltas;
  for (const QString& f : fuentes) resueltas << ResolverNombre(f);
  if (!ArchivoTrabajoVencido(ResolverNombre(e.RutaHistorialActual), resueltas)) return true;
  return PreguntarReconstruirHistorial(v) && GenerarCadenaMostrando(tipo, false);
}

}  // namespace

// Needs cost centres, contracts and at least one of the two payment files, checked in that order
// with a return at the first one lacking, so the user gets a single message.
void ClickHistorialContratos() {
  if (!HayCentros()) {
    MsgBox(TextoAviso(AvisoInforme::N3), Msg::Informacion);
    return;
  }
  const TablaRutasAlmacen& r = RutasAlmacen();
  if (!HayArchivo(r.RutaContratos, "No hay registrado ningún Contrato\ren el almacén.\r")) return;
  if (!ExisteArchivo(ResolverNombre(r.RutaPagosGenerales)) && !ExisteArchivo(ResolverNombre(r.RutaPagosMO))) {
    MsgBox(QStringLiteral("No hay registrado ningún Pago\ren el almacén.\r"), Msg::Informacion);
    return;
  }
  if (!PrepararCadena(HistorialContratos, {r.RutaContratos, r.RutaPagosGenerales, r.RutaPagosMO},
                      QStringLiteral("Pagos grabados")))
    return;
  Historiales().VentanaOrigenHistorial.clear();
  MostrarHcontras(nullptr);
}

// Each kind pairs a document with the one that follows it: requisitions with orders, orders with
// entries, entries with exits. Both files of the pair must exist, and they become the sources that
// decide whether the work file is stale.
void ClickHistorialAsociados(int tipo) {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N2), Msg::Informacion);
    return;
  }
  const TablaRutasAlmacen& r = RutasAlmacen();
  QStringList fuentes;
  switch (tipo) {
    case HistorialSolicitudes:
      // The || stops at the first missing file, so two absent files give a single message.
      if (!HayArchivo(r.RutaSolicitudes, "No hay registrada ninguna Solicitud\ren el almacén.\r") ||
          !HayArchivo(r.RutaOrdenes, kSinOrdenes))
        return;
      fuentes = {r.RutaSolicitudes, r.RutaOrdenes};
      break;
    case HistorialOrdenes:
      if (!HayArchivo(r.RutaOrdenes, kSinOrdenes) || !HayArchivo(r.RutaEntradas, kSinEntradas)) return;
      fuentes = {r.RutaOrdenes, r.RutaEntradas};
      break;
    default:
      // An unexpected value is turned into HistorialEntradas here, so that PrepararCadena gets a
      // kind that matches the sources below.
      tipo = HistorialEntradas;
      if (!HayArchivo(r.RutaEntradas, kSinEntradas) ||
          !HayArchivo(r.RutaSalidas, "No hay registrada ninguna Salida\rde Almacén.\r"))
        return;
      fuentes = {r.RutaEntradas, r.RutaSalidas};
      break;
  }
  if (!PrepararCadena(tipo, fuentes, QStringLiteral("Documentos grabados"))) return;
  MostrarHasociados(nullptr);
}

// Needs insumos, cost centres and at least one of the four document files; the four paths go into
// the staleness test whether or not they exist.
void ClickResumenDocumentos() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N2), Msg::Informacion);
    return;
  }
  if (!HayCentros()) {
    MsgBox(TextoAviso(AvisoInforme::N3), Msg::Informacion);
    return;
  }
  const TablaRutasAlmacen& r = RutasAlmacen();
  QStringList fuentes;
  bool hay = false;
  for (const QString& f : {r.RutaSolicitudes, r.RutaOrdenes, r.RutaEntradas, r.RutaSalidas}) {
    fuentes << ResolverNombre(f);
    hay = hay || ExisteArchivo(fuentes.back());
  }
  if (!hay) {
    MsgBox(QStringLiteral("No hay registrado ningún documento\ren el almacén.\r"), Msg::Informacion);
    return;
  }
  // Stale also when the file on disk was built for another kind.
  if (ArchivoTrabajoVencido(ResolverNombre(r.RutaHistorialDocumentos), fuentes) ||
      Historiales().ClaseResumenDocumentos != OpcionesVentanasInforme().ClaseResumenDocumentosAnterior) {
    if (!PreguntarReconstruirHistorial(QStringLiteral("documentos grabados"))) return;
    if (!GenerarConEspera([](Progreso* avance) { return GenerarHistorialDocumentos(false, avance); })) return;
  }
  MostrarHdocus();
}

void ClickPurgarInformes() {
  const QString texto = QStringLiteral(
      "La purga elimina todos los informes generados\r"
      "con anterioridad para corregir eventuales\r"
      "errores causados por fallas eléctricas, datos\r"
      "inconsistentes o circunstacias no previstas.\r"
      "\r"
      "Desea ejecutar la purga de informes?\r");
  // Only a yes goes on to the deletion; the wait cursor starts after the question has closed.
  if (MsgBox(texto, Msg::SiNo | Msg::Pregunta, QStringLiteral("Purgar informes")) != RespSi) return;
  PunteroEspera espera;
  EliminarArchivosTrabajo(1);
}

// Chooses the history by the word the report window sends: PAGOS, PLANILLA and PENDIENTES give
// contracts, SOLICITUD and ORDEN their chain kinds, IVSC, RESUCENTROS and RESUPAGOSC the cost
// centres, and other words a notice. The work file is built each time, with no staleness test or
// question, since a file left by the menu may cover just the period.
void AbrirHistorialDesdeInforme(const QString& palabra) {
  // A history is built from the whole store, also when a payment window asks for one; its
  // files are written beside the store before its window opens.
  if (!AlmacenEnSuLugar()) return;
  if (!ArchivosLegibles(ArchivosDelAlmacen())) return;
  // The report windows that open the cost-centre history of their row.
  static const QString kCentros[] = {QStringLiteral("IVSC"), QStringLiteral("RESUCENTROS"),
                                     QStringLiteral("RESUPAGOSC")};
  // The windows that open the contract history of their contract, and the pending
  // documents' requisitions and orders.
  static const QString kContratos[] = {QStringLiteral("PAGOS"), QStringLiteral("PLANILLA"),
                                       QStringLiteral("PENDIENTES")};
  const bool contrato = std::find(std::begin(kContratos), std::end(kContratos), palabra) != std::end(kContratos);
  // 0 means that the word names neither kind, so the two enumerators must not be zero.
  const int cadena = palabra == QLatin1String("SOLICITUD") ? HistorialSolicitudes
                     : palabra == QLatin1String("ORDEN")   ? HistorialOrdenes
                                                           : 0;
  // The window that called: the one active now.
  const QPointer<QWidget> origen = QApplication::activeWindow();
  // origen is taken before the build shows its progress, while the caller is still the active
  // window.
  if (contrato || cadena) {
    EstadoHistoriales& e = Historiales();
    const int tipo = contrato ? int(HistorialContratos) : cadena;
    e.TipoHistorial = tipo;
    e.RutaHistorialActual = RutaHistorialCadena(tipo);
    // True ignores the period, unlike the rebuild from the menu; on failure the caller stays
    // enabled and no origin is noted.
    if (!GenerarCadenaMostrando(tipo, true)) return;
    // The payment window gives only its word; the sheet and the pending documents also
    // the flag that their history clears on closing.
    if (palabra != QLatin1String("PAGOS")) VentanasDatos().AbiertoDesdeInforme = true;
    e.VentanaOrigenHistorial = palabra;
    // Disabled only after a successful build. QPointer turns null if the window was destroyed
    // meanwhile, hence the test.
    if (origen) origen->setEnabled(false);
    if (contrato)
      MostrarHcontras(origen);
    else
      MostrarHasociados(origen);
    return;
  }
  // Reached by words outside the chain histories; those that are not in kCentros either stop here
  // before the state is touched.
  if (std::find(std::begin(kCentros), std::end(kCentros), palabra) == std::end(kCentros)) {
    AvisarNoDisponible();
    return;
  }
  EstadoHistoriales& e = Historiales();
  e.TipoHistorial = HistorialCentros;
  e.RutaHistorialActual = RutaHistorialMaestro(HistorialCentros);
  if (!GenerarMostrando(HistorialCentros, true)) return;
  VentanasDatos().AbiertoDesdeInforme = true;
  e.VentanaOrigenHistorial = palabra;
  if (origen) origen->setEnabled(false);
  MostrarHcentros(origen);
}

// Has to run before the menu or a report can open a history. The numbers in mnuHistorial(n) are
// not the history kinds.
void RegistrarMenusHistoriales() {
  EnganchesInforme().AbrirHistorial = [](const QString& palabra) { AbrirHistorialDesdeInforme(palabra); };
  RegistrarOrdenMenu(QStringLiteral("mnuHistorial(0)"), [] { ClickHistorialInsumos(); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorial(1)"), [] { ClickHistorialEmpleados(); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorial(2)"), [] { ClickHistorialProveedores(); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorial(3)"), [] { ClickHistorialCentros(); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorial(4)"), [] { ClickHistorialPagos(7); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorial(5)"), [] { ClickHistorialPagos(8); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorialPrecios"), [] { ClickHistorialPrecios(); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorialTraslados"), [] { ClickHistorialTraslados(); });
  RegistrarOrdenMenu(QStringLiteral("mnuPurgarInformes"), [] { ClickPurgarInformes(); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorialContratos"), [] { ClickHistorialContratos(); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorialSolicitudes"), [] { ClickHistorialAsociados(HistorialSolicitudes); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorialOrdenes"), [] { ClickHistorialAsociados(HistorialOrdenes); });
  RegistrarOrdenMenu(QStringLiteral("mnuHistorialEntradas"), [] { ClickHistorialAsociados(HistorialEntradas); });
  RegistrarOrdenMenu(QStringLiteral("mnuResumenDocumentos"), [] { ClickResumenDocumentos(); });
}

}  // namespace velmara
