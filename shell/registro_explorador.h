// Plugs the store explorer into the store lifecycle's "Administrador de Proyectos".
#pragma once

namespace velmara {

// Sets ServiciosAlmacen().MostrarExplorador to the explorer window.
void RegistrarExplorador();

}  // namespace velmara
