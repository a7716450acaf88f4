#include "kernel/rutas_presupuesto.h"
#include "kernel/estado_proceso.h"

namespace velmara {

RutasPresupuestoVinculado& RutasPresupuesto() {
  static RutasPresupuestoVinculado r;
  return r;
}

void ReiniciarRutasPresupuesto() { RutasPresupuesto() = RutasPresupuestoVinculado{}; }

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "rutas_presupuesto", &ReiniciarRutasPresupuesto);
}  // namespace

}  // namespace velmara
