#include "budget/enlace_presupuesto.h"

#include <optional>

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
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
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

// Shows why an import step stopped (a refusal of the trash was shown already); the records
// it left out are noted in `omitidos`.
bool Importado(const ResultadoImportacion& r, ResultadoImportacion& omitidos) {
  if (!r.Correcto && !r.Error.isEmpty()) MsgBox(r.Error, Msg::Critico, QStringLiteral("Importar Presupuesto"));
  omitidos += r;
  return r.Correcto;
}

// The chosen budget read and refreshed before it is imported, on the import's progress
// window (the refresh's stages there). With `mensajes` (a new store) its indexes are opened
// first and the gate's messages shown.
void PrepararPresupuesto(const QString& base, bool mensajes, Progreso& avance) {
  Importacion().PresupuestoElegido = base;
  CabeceraAlmacen().RecalcularPresupuesto = -1;
  AsignarArchivosPresupuesto(base);
  if (mensajes) AbrirIndicesPresupuesto(false);
  CabeceraAlmacen().CarpetaPresupuesto = CarpetaDeRuta(base);
  AsignarClasesRecursos();
  const QString aviso = AbrirPresupuesto();
  if (!aviso.isEmpty()) MsgBox(aviso, Msg::Critico);
  AvanceDentro dentro(avance);
  EjecutarActualizacionPresupuesto(true, mensajes, true, &dentro);
}

// "Refrescar" of the general data, once its checks and confirmation passed: the linked
// budget again into the store, adding to and updating what the store holds, under the
// progress window from the answer on.
bool ReimportarPresupuesto(const QString& base) {
  if (!PresupuestoSanoConAviso(base)) return false;
  ResultadoImportacion omitidos;
  const bool bien = EjecutarConAvance(QStringLiteral("Importar Presupuesto Asociado"), TituloEtapa(EtapaImportacion::Presupuesto),
                           [&](Progreso& avance) {
                             PrepararPresupuesto(base, false, avance);
                             Importacion().ModoImportacion = 1;
                             EmpezarEtapa(avance, EtapaImportacion::Recursos);
                             bool hecho = Importado(ImportarRecursosPresupuesto(&avance), omitidos);
                             if (hecho) EmpezarEtapa(avance, EtapaImportacion::Items);
                             hecho = hecho && Importado(ImportarItemsPresupuesto(&avance), omitidos);
                             if (hecho) {
                               EmpezarEtapa(avance, EtapaImportacion::Indirectos);
                               CalcularFactorAIU();
                             }
                             hecho = hecho && Importado(ActualizarCentrosIndirectos(), omitidos);
                             hecho = hecho && Importado(OrdenarCuentasIndirectas(), omitidos);
                             EmpezarEtapa(avance, EtapaImportacion::Indices);
                             CargarIndicesAlmacen(false);
                             EliminarArchivosTrabajo(0);
                             avance.Paso(100);
                             return hecho;
                           });
  if (bien) AvisarOmitidosPresupuesto(omitidos, QStringLiteral("Importar Presupuesto Asociado"));
  return bien;
}

// A new store made from its linked budget: the budget's records replace the store's,
// under the progress window throughout.
void ImportarEnAlmacenNuevo() {
  const QString base = CabeceraAlmacen().PresupuestoAsociado;
  if (!PresupuestoSanoConAviso(base)) return;
  Almacen().AlmacenSinGrabar = -1;
  ResultadoImportacion omitidos;
  const bool bien = EjecutarConAvance(
      QStringLiteral("Importar Presupuesto"), TituloEtapa(EtapaImportacion::Presupuesto), [&](Progreso& avance) {
        PrepararPresupuesto(base, true, avance);
        Importacion().ModoImportacion = 2;
        EmpezarEtapa(avance, EtapaImportacion::Recursos);
        bool hecho = Importado(ImportarRecursosPresupuesto(&avance), omitidos);
        Importacion().ModoImportacion = 2;
        if (hecho) EmpezarEtapa(avance, EtapaImportacion::Items);
        hecho = hecho && Importado(ImportarItemsPresupuesto(&avance), omitidos);
        if (hecho) {
          EmpezarEtapa(avance, EtapaImportacion::Indirectos);
          CalcularFactorAIU();
        }
        hecho = hecho && Importado(CrearCentrosIndirectos(&avance), omitidos);
        EmpezarEtapa(avance, EtapaImportacion::Indices);
        CargarIndicesAlmacen(false);
        avance.Paso(100);
        return hecho;
      });
  if (bien && ServiciosAlmacen().MostrarResumenAlmacen) ServiciosAlmacen().MostrarResumenAlmacen(0);
  if (bien) AvisarOmitidosPresupuesto(omitidos, QStringLiteral("Importar Presupuesto"));
  Almacen().AlmacenSinGrabar = -1;
}

}  // namespace

void AvisarOmitidosPresupuesto(const ResultadoImportacion& r, const QString& titulo) {
  if (r.Omitidos > 0) MsgBox(TextoOmitidosPresupuesto(r).mid(2), Msg::Exclamacion, titulo);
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
    r = ActualizarPresupuestoVinculado(forzar, mostrarAvance, ventanaPropia ? &AvanceProceso() : enTarea);
    // Without its own window it leaves alone the window of whoever called it.
    if (ventanaPropia) AvanceProceso().Cerrar();
  }
  // The pending flag lives in the store's header.
  if (grabarCabecera && CabeceraAlmacen().RecalcularPresupuesto != pendiente && !Almacen().AlmacenActual.isEmpty())
    GrabarCabeceraAlmacen();
  MostrarAviso(r.rechazo);
  if (!r.avisoPrincipal.isEmpty()) MsgBox(r.avisoPrincipal, Msg::Critico);
  if (!r.aviso.isEmpty()) MsgBox(r.aviso, Msg::Informacion);
  if (!r.error.isEmpty())
    MsgBox(r.error, Msg::Critico,
           r.danado ? QString::fromUtf8(TituloPresupuestoDanado) : QStringLiteral("Recalcular Presupuesto"));
  return r;
}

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
  Servicios().ActualizarPresupuestoVinculado = [](bool forzar, bool mostrarAvance) {
    EjecutarActualizacionPresupuesto(forzar, mostrarAvance);
  };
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
  Servicios().ActualizarPresupuestoVinculado = [](bool, bool) {};
  Servicios().ActualizarPresupuestoEnTarea = [](Progreso&) {};
  ReiniciarServiciosDatosGenerales();
  ServiciosPrograma().CargarIndiceRecursosBD = [] {};
  CargarIndiceRecursosBDAlAceptar() = nullptr;
}

}  // namespace velmara
