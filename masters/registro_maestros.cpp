#include "masters/registro_maestros.h"

#include "kernel/ventanas_datos.h"
#include "masters/insumos.h"
#include "masters/servicios_maestros.h"
#include "masters/ventana_maestros.h"
#include "reporting/ventana_listados.h"

namespace velmara {

void RegistrarVentanasMaestros() {
  InstalarServiciosMaestros();
  ServiciosVentanasMaestros().MostrarListados = [](const PeticionListado& p) { MostrarListado(p); };
  RegistrarMiembroMaestro(MiembroInsumos());
  RegistrarVentanaDatos(VentanaInsumos, [](bool modal) { AbrirVentanaMaestro(VentanaInsumos, modal); });
}

}  // namespace velmara
