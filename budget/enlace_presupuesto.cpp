#include "budget/enlace_presupuesto.h"

#include <functional>
#include <optional>
#include <utility>

#include "budget/actualizar_presupuesto.h"
#include "budget/aiu.h"
#include "budget/archivos_presupuesto.h"
#include "budget/importar_presupuesto.h"
#include "budget/principal.h"
#include "budget/recursos_bd.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/indices_almacen.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "shell/arranque.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"
#include "shell/ventana_bdzelto.h"
#include "shell/ventana_avance.h"

namespace velmara {

namespace {

void Asignar(const QString& base) {
  if (base.trimmed().isEmpty()) ReiniciarRutasPresupuesto();
  else AsignarArchivosPresupuesto(base);
}

// The chosen budget's names into the window's fields (the budget passed the gate).
bool CopiarDatos(const QString& base, CamposGenerales* campos) {
  AsignarArchivosPresupuesto(base);
  AsignarClasesRecursos();
  const QString aviso = AbrirPresupuesto();
  if (!aviso.isEmpty()) MsgBox(aviso, Msg::Critico);
  const ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  campos->Obra = DeCp1252(p.NombreObraPresupuesto);
  campos->Propietario = DeCp1252(p.ContratistaObra);
  campos->Contratista = DeCp1252(p.ContratanteObra);
  campos->Comentarios = DeCp1252(p.DescripcionPresupuesto);
  return true;
}

// The budget's indexes when the store opens, after finishing a replacement of its files
// that was cut short (only the budget's own files and this store's copy are touched).
void AbrirIndicesPresupuesto(bool mostrarAvance) {
  QString error;
  if (!CompletarActualizacionPendiente(&error)) MsgBox(error, Msg::Critico);
  CargarIndicesPresupuesto(mostrarAvance);
}

// The chosen budget's paths, classes and main file for an import that refreshes it first,
// on the import's progress window. With `mensajes` (a new store) its indexes are opened
// first.
void PrepararPresupuesto(const QString& base, bool mensajes) {
  Importacion().PresupuestoElegido = base;
  CabeceraAlmacen().RecalcularPresupuesto = -1;
  AsignarArchivosPresupuesto(base);
  if (mensajes) AbrirIndicesPresupuesto(false);
  CabeceraAlmacen().CarpetaPresupuesto = CarpetaDeRuta(base);
  AsignarClasesRecursos();
  const QString aviso = AbrirPresupuesto();
  if (!aviso.isEmpty()) MsgBox(aviso, Msg::Critico);
}

// "Refrescar" of the general data, once its checks and confirmation passed: the linked
// budget again into the store, adding to and updating what the store holds, under the
// progress window from the answer on; all of it (the budget's refresh, the store's files
// and header) or nothing.
bool ReimportarPresupuesto(const QString& base) {
  if (!PresupuestoSanoConAviso(base)) return false;
  const QString titulo = QStringLiteral("Importar Presupuesto Asociado");
  Importacion().ModoImportacion = 1;
  const ResultadoImportacion r = ImportarPresupuestoConAvance(
      titulo,
      {{PasoImportacion::Recursos, PasoImportacion::Items, PasoImportacion::ActualizarIndirectos,
        PasoImportacion::OrdenarIndirectas},
       true, true},
      [&] { PrepararPresupuesto(base, false); });
  if (r.Correcto) EliminarArchivosTrabajo(0);
  if (!AvisarImportacion(r, QStringLiteral("Importar Presupuesto"), false)) return false;
  AvisarOmitidosPresupuesto(r, titulo);
  return true;
}

// A new store made from its linked budget: the budget's records replace the store's,
// under the progress window throughout, all or none.
void ImportarEnAlmacenNuevo() {
  const QString base = CabeceraAlmacen().PresupuestoAsociado;
  if (!PresupuestoSanoConAviso(base)) return;
  Almacen().AlmacenSinGrabar = -1;
  const QString titulo = QStringLiteral("Importar Presupuesto");
  Importacion().ModoImportacion = 2;
  const ResultadoImportacion r = ImportarPresupuestoConAvance(
      titulo, {{PasoImportacion::Recursos, PasoImportacion::Items, PasoImportacion::CrearIndirectos}, true, true},
      [&] { PrepararPresupuesto(base, true); });
  if (AvisarImportacion(r, titulo, true)) {
    if (ServiciosAlmacen().MostrarResumenAlmacen) ServiciosAlmacen().MostrarResumenAlmacen(0);
    AvisarOmitidosPresupuesto(r, titulo);
  }
  Almacen().AlmacenSinGrabar = -1;
}

}  // namespace

void AvisarOmitidosPresupuesto(const ResultadoImportacion& r, const QString& titulo) {
  if (r.Omitidos > 0) MsgBox(TextoOmitidosPresupuesto(r).mid(2), Msg::Exclamacion, titulo);
}

ResultadoImportacion ImportarPresupuestoConAvance(const QString& titulo, const PedidoImportacion& pedido,
                                                 const std::function<void()>& preparar) {
  ResultadoImportacion r;
  EjecutarConAvance(titulo, TituloEtapa(EtapaImportacion::Presupuesto), [&](Progreso& avance) {
    preparar();
    r = EjecutarImportacionPresupuesto(pedido, &avance);
    EmpezarEtapa(avance, EtapaImportacion::Indices);
    CargarIndicesAlmacen(false);
    avance.Paso(100);
    return r.Correcto;
  });
  return r;
}

void AvisarActualizacion(const ResultadoActualizacion& r, bool rechazo) {
  if (rechazo) MostrarAviso(r.rechazo);
  if (!r.avisoPrincipal.isEmpty()) MsgBox(r.avisoPrincipal, Msg::Critico);
  if (!r.aviso.isEmpty()) MsgBox(r.aviso, Msg::Informacion);
  if (!r.error.isEmpty())
    MsgBox(r.error, Msg::Critico,
           r.danado ? QString::fromUtf8(TituloPresupuestoDanado) : QStringLiteral("Recalcular Presupuesto"));
}

bool AvisarImportacion(const ResultadoImportacion& r, const QString& titulo, bool rechazo) {
  // The main file's read error was told as it was opened.
  ResultadoActualizacion a = r.Actualizacion;
  a.avisoPrincipal.clear();
  AvisarActualizacion(a, rechazo);
  if (!r.Correcto && !r.Error.isEmpty())
    MsgBox(r.Error, Msg::Critico, r.Danado ? QString::fromUtf8(TituloPresupuestoDanado) : titulo);
  return r.Correcto;
}

ResultadoActualizacion EjecutarActualizacionPresupuesto(bool forzar, bool mostrarAvance, bool grabarCabecera,
                                                       Progreso* enTarea) {
  ResultadoActualizacion r;
  const int pendiente = CabeceraAlmacen().RecalcularPresupuesto;
  {
    // With its own progress window up, the user's clicks and keys reach no menu meanwhile.
    const bool ventanaPropia = mostrarAvance && !enTarea;
    std::optional<BloqueoEntradaAvance> bloqueo;
    if (ventanaPropia) bloqueo.emplace();
    ActualizacionPreparada p;
    r = PrepararActualizacion(forzar, mostrarAvance, ventanaPropia ? &AvanceProceso() : enTarea, &p);
    // The pending flag the refresh clears goes into the store's header with the budget's
    // files, in one transaction: a header this user may not write is refused first.
    const bool cabecera = p.Lista && grabarCabecera && pendiente != 0 && !Almacen().AlmacenActual.isEmpty();
    const QString negativa = cabecera ? NegativaReemplazo(ResolverNombre(RutasAlmacen().RutaPrincipal)) : QString();
    if (!negativa.isEmpty()) {
      r.error = negativa;
      p = ActualizacionPreparada{};
      CargarIndicesPresupuesto(false);
    } else if (p.Lista) {
      std::function<bool()> grabarCabeceraConPresupuesto;
      if (cabecera)
        grabarCabeceraConPresupuesto = [&r] {
          DatosCabecera& c = CabeceraAlmacen();
          const int antes = std::exchange(c.RecalcularPresupuesto, 0);
          TransaccionAlmacen tx(BaseTransaccionAlmacen());
          std::function<void()> leida;
          if (!GrabarCabeceraAlmacen(tx, ParteCabecera::Informes, &leida) || !tx.Confirmar()) {
            r.error = tx.Resultado().Mensaje();
            tx.Descartar();
            c.RecalcularPresupuesto = antes;
            return false;
          }
          if (leida) leida();
          return true;
        };
      EscribirActualizacion(p, grabarCabeceraConPresupuesto, &r);
    }
    // Without its own window it leaves alone the window of whoever called it.
    if (ventanaPropia) AvanceProceso().Cerrar();
  }
  // The pending flag lives in the store's header (a refresh that wrote nothing may have set it).
  if (grabarCabecera && !r.recalculado && CabeceraAlmacen().RecalcularPresupuesto != pendiente &&
      !Almacen().AlmacenActual.isEmpty())
    GrabarCabeceraAlmacen();
  AvisarActualizacion(r, true);
  return r;
}

namespace {
// The refresh as a step of another command: false when it was refused or failed (told already).
bool ActualizarSinFallo(bool forzar, bool mostrarAvance) {
  const ResultadoActualizacion r = EjecutarActualizacionPresupuesto(forzar, mostrarAvance);
  return !r.danado && r.error.isEmpty() && r.rechazo.Vacio() && !OrdenRechazada();
}
}  // namespace

bool RecalcularAntesDeUsar() { return ActualizarSinFallo(true, true); }

void ClickRecalcularPresupuesto() {
  // A damaged budget is refused whole: its quantities are not offered either.
  if (EjecutarActualizacionPresupuesto(true, true).danado) return;
  // Asked even when the budget could not be refreshed: without its .RAC nothing changes.
  const int r = MsgBox(QStringLiteral("Desea actualizar las cantidades de obra de los Insumos que tienen "
                                      "Recursos Básicos asociados en el presupuesto?\n"),
                       Msg::SiNo | Msg::Pregunta, QStringLiteral("Actualizar Cantidades de Obra"));
  if (r != RespSi) return;
  const QString error = ActualizarCantidadesObra();
  if (!error.isEmpty()) MsgBox(error, Msg::Critico, QStringLiteral("Actualizar Cantidades de Obra"));
}

void RegistrarEnlacePresupuesto() {
  ServiciosAlmacen().AsignarArchivosPresupuesto = Asignar;
  ServiciosAlmacen().CargarIndicesPresupuesto = [] {
    AbrirIndicesPresupuesto(false);
    return true;
  };
  EnlacePresupuesto().CargarIndicesPresupuesto = AbrirIndicesPresupuesto;
  Servicios().ActualizarPresupuestoVinculado = ActualizarSinFallo;
  Servicios().ActualizarPresupuestoEnTarea = [](Progreso& avance) {
    EjecutarActualizacionPresupuesto(true, false, true, &avance);
  };
  RegistrarOrdenMenu(QStringLiteral("mnuRecalcularZelto"), ClickRecalcularPresupuesto);
  ServiciosDatosGenerales().CopiarDatosPresupuesto = CopiarDatos;
  ServiciosDatosGenerales().ReimportarPresupuesto = ReimportarPresupuesto;
  ServiciosAlmacen().NuevoAlmacen = ImportarEnAlmacenNuevo;
  // The resource database's index at start-up and whenever its setting is accepted.
  ServiciosPrograma().CargarIndiceRecursosBD = [] { CargarIndiceRecursosBD(true); };
  CargarIndiceRecursosBDAlAceptar() = [](int avance) { CargarIndiceRecursosBD(avance != 0); };
}

void QuitarEnlacePresupuesto() {
  EnlacePresupuesto() = EnlacePresupuestoIndices{};
  Servicios().ActualizarPresupuestoVinculado = [](bool, bool) { return true; };
  Servicios().ActualizarPresupuestoEnTarea = [](Progreso&) {};
  ReiniciarServiciosDatosGenerales();
  ServiciosPrograma().CargarIndiceRecursosBD = [] {};
  CargarIndiceRecursosBDAlAceptar() = nullptr;
}

}  // namespace velmara
