#include "masters/registro_maestros.h"

#include "kernel/ventanas_datos.h"
#include "masters/centros.h"
#include "masters/cotizaciones.h"
#include "masters/cuentas.h"
#include "masters/insumos.h"
#include "masters/proveedores.h"
#include "masters/puc.h"
#include "masters/servicios_maestros.h"
#include "masters/ventana_maestros.h"
#include "reporting/ventana_listados.h"

namespace velmara {

void RegistrarVentanasMaestros() {
  InstalarServiciosMaestros();
  ServiciosVentanasEditor().MostrarListados = [](const PeticionListado& p) { MostrarListado(p); };
  RegistrarMiembroMaestro(MiembroInsumos());
  RegistrarVentanaDatos(VentanaInsumos, [](bool modal) { AbrirVentanaMaestro(VentanaInsumos, modal); });

  // Employees, suppliers, cost centres, accounts, quotations and the chart of accounts.
  for (MiembroMaestro (*miembro)() : {&MiembroEmpleados, &MiembroProveedores, &MiembroCentros, &MiembroCuentasEntrada,
                                      &MiembroCuentasSalida, &MiembroCotizaciones, &MiembroPuc}) {
    MiembroMaestro m = miembro();
    const int codigo = m.Codigo;
    RegistrarMiembroMaestro(std::move(m));
    RegistrarVentanaDatos(codigo, [codigo](bool modal) { AbrirVentanaMaestro(codigo, modal); });
  }
}

}  // namespace velmara
