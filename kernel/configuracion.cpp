#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"

namespace velmara {

Configuracion& Config() {
  static Configuracion c;
  return c;
}

void ReiniciarConfiguracion() { Config() = Configuracion{}; }

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "configuracion", &ReiniciarConfiguracion);
}  // namespace

}  // namespace velmara
