/*
 * Installs the dialogs and then registers the master windows, giving each its member row and,
 * under the same window code, an opener and a function that lists the files it reads. The insumos
 * are registered by name and the other seven windows in a loop.
 */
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
  // Each window with the files it reads, which its menu entry's gate checks first.
  auto archivos = [](int codigo) {
    // The row is looked up when the list is asked for, not now, so this may be built before the
    // row is registered. A code without a row gives an empty list.
    return [codigo] {
      const MiembroMaestro* m = MiembroDeVentana(codigo);
      return m ? ArchivosLeidosVentana(*m) : QStringList{};
    };
  };
  RegistrarVentanaDatos(VentanaInsumos, [](bool modal) { AbrirVentanaMaestro(VentanaInsumos, modal); },
                        archivos(VentanaInsumos));

  // Employees, suppliers, cost centres, accounts, quotations and the chart of accounts.
  for (MiembroMaestro (*miembro)() : {&MiembroEmpleados, &MiembroProveedores, &MiembroCentros, &MiembroCuentasEntrada,
                                      &MiembroCuentasSalida, &MiembroCotizaciones, &MiembroPuc}) {
    MiembroMaestro m = miembro();
    // Copied before the row is moved away; the lambdas capture this copy because they outlive m.
    const int codigo = m.Codigo;
    RegistrarMiembroMaestro(std::move(m));
    RegistrarVentanaDatos(codigo, [codigo](bool modal) { AbrirVentanaMaestro(codigo, modal); }, archivos(codigo));
  }
}

}  // namespace velmara
