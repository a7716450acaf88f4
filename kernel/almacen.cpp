#include "kernel/almacen.h"

namespace velmara {

EstadoAlmacen& Almacen() {
  static EstadoAlmacen e;
  return e;
}

void ReiniciarAlmacen() { Almacen() = EstadoAlmacen{}; }

}  // namespace velmara
