#include "budget/enlace_presupuesto.h"

#include <optional>

#include "budget/actualizar_presupuesto.h"
#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"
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

}  // namespace

void EjecutarActualizacionPresupuesto(bool forzar, bool mostrarAvance) {
  ResultadoActualizacion r;
  const int pendiente = CabeceraAlmacen().RecalcularPresupuesto;
  {
    // With the progress window up, the user's clicks and keys reach no menu meanwhile.
    std::optional<BloqueoEntradaAvance> bloqueo;
    if (mostrarAvance) bloqueo.emplace();
    r = ActualizarPresupuestoVinculado(forzar, mostrarAvance);
    AvanceProceso().Cerrar();
  }
  // The pending flag lives in the store's header.
  if (CabeceraAlmacen().RecalcularPresupuesto != pendiente && !Almacen().AlmacenActual.isEmpty()) GrabarCabeceraAlmacen();
  if (!r.avisoPrincipal.isEmpty()) MsgBox(r.avisoPrincipal, Msg::Critico);
  if (!r.aviso.isEmpty()) MsgBox(r.aviso, Msg::Informacion);
  if (!r.error.isEmpty()) MsgBox(r.error, Msg::Critico, QStringLiteral("Recalcular Presupuesto"));
}

void ClickRecalcularPresupuesto() {
  EjecutarActualizacionPresupuesto(true, true);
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
  Servicios().ActualizarPresupuestoVinculado = EjecutarActualizacionPresupuesto;
  RegistrarOrdenMenu(QStringLiteral("mnuRecalcularZelto"), ClickRecalcularPresupuesto);
  ServiciosDatosGenerales().CopiarDatosPresupuesto = CopiarDatos;
}

void QuitarEnlacePresupuesto() {
  EnlacePresupuesto() = EnlacePresupuestoIndices{};
  Servicios().ActualizarPresupuestoVinculado = [](bool, bool) {};
  ReiniciarServiciosDatosGenerales();
}

}  // namespace velmara
