#include "masters/registro_maestros.h"

#include <QApplication>

#include "kernel/ventanas_datos.h"
#include "masters/insumos.h"
#include "masters/servicios_maestros.h"
#include "masters/ventana_maestros.h"
#include "reporting/exportar_listado.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/ventana_listados.h"

namespace velmara {

void RegistrarVentanasMaestros() {
  InstalarServiciosMaestros();
  // "Imprimir la tabla" of the editors' lists: the grid print dialog over the window.
  if (!EnganchesListado().MostrarDialogoImpresion)
    EnganchesListado().MostrarDialogoImpresion = [] { MostrarDialogoImprimirTabla(QApplication::activeWindow()); };
  ServiciosVentanasMaestros().MostrarListados = [](const PeticionListado& p) { MostrarListado(p); };
  RegistrarMiembroMaestro(MiembroInsumos());
  RegistrarVentanaDatos(VentanaInsumos, [](bool modal) { AbrirVentanaMaestro(VentanaInsumos, modal); });
}

}  // namespace velmara
