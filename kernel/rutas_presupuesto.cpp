#include "kernel/rutas_presupuesto.h"

namespace velmara {

RutasPresupuestoVinculado& RutasPresupuesto() {
  static RutasPresupuestoVinculado r;
  return r;
}

void ReiniciarRutasPresupuesto() { RutasPresupuesto() = RutasPresupuestoVinculado{}; }

}  // namespace velmara
