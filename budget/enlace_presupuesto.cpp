#include "budget/enlace_presupuesto.h"

#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "kernel/clases_recursos.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"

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

}  // namespace

void RegistrarEnlacePresupuesto() {
  ServiciosAlmacen().AsignarArchivosPresupuesto = Asignar;
  ServiciosAlmacen().CargarIndicesPresupuesto = [] {
    CargarIndicesPresupuesto(false);
    return true;
  };
  EnlacePresupuesto().CargarIndicesPresupuesto = CargarIndicesPresupuesto;
  ServiciosDatosGenerales().CopiarDatosPresupuesto = CopiarDatos;
}

void QuitarEnlacePresupuesto() {
  EnlacePresupuesto() = EnlacePresupuestoIndices{};
  ReiniciarServiciosDatosGenerales();
}

}  // namespace velmara
