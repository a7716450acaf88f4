#include "kernel/almacen.h"
#include "kernel/estado_proceso.h"

namespace velmara {

EstadoAlmacen& Almacen() {
  static EstadoAlmacen e;
  return e;
}

void ReiniciarAlmacen() { Almacen() = EstadoAlmacen{}; }

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "almacen", &ReiniciarAlmacen);
}  // namespace

}  // namespace velmara
