/*
 * Keeps the values a history window is opened with in one process-wide object, built on first use
 * and registered for reset.
 */
#include "histories/estado_historiales.h"

#include "kernel/estado_proceso.h"

namespace velmara {

EstadoHistoriales& Historiales() {
  static EstadoHistoriales e;
  return e;
}

void ReiniciarHistoriales() { Historiales() = EstadoHistoriales{}; }

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "historiales", &ReiniciarHistoriales);
}  // namespace

}  // namespace velmara
