#include "kernel/configuracion.h"

namespace velmara {

Configuracion& Config() {
  static Configuracion c;
  return c;
}

void ReiniciarConfiguracion() { Config() = Configuracion{}; }

}  // namespace velmara
