// The suppliers' window (window code 3, .PRO) and the employees' window (window code 2,
// .EMP): their member rows, layout routines and column rules. The suppliers' card is a
// designed one: every field at x 234, Observaciones on three lines, the entry account's
// description beside its code.
#pragma once
#include "masters/ventana_maestro.h"

namespace velmara {

MiembroMaestro MiembroProveedores();
void ConfigurarEditorProveedores(LogicaVentanaEditor& ventana);
// Table: Código, Empresa, Nombres, Apellidos, Teléfono, Celular and ID; Valor Acumulado
// never typed into, and not shown to an operator who may not see prices of the cost
// centres.
void AjustarColumnasVistaProveedores(LogicaVentanaEditor& ventana);

MiembroMaestro MiembroEmpleados();
void ConfigurarEditorEmpleados(LogicaVentanaEditor& ventana);
// Table: columns 1 to 5 and 8; the card all fourteen.
void AjustarColumnasVistaEmpleados(LogicaVentanaEditor& ventana);

}  // namespace velmara
