/*
 * Gives the store lifecycle a callback that opens the explorer window when invoked.
 */
#include "shell/registro_explorador.h"

#include "shell/ciclo_almacen.h"
#include "shell/ventana_explorador.h"

namespace velmara {

void RegistrarExplorador() { ServiciosAlmacen().MostrarExplorador = [] { MostrarVentanaExplorador(); }; }

}  // namespace velmara
