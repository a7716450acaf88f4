// The entry-accounts window (window code 6, .CE: the accounts suppliers are filed under)
// and the exit-accounts window (window code 7, .CS: the accounts cost centres are filed
// under, each with a budget link and a type D or I). Neither has a rights area.
#pragma once
#include "masters/ventana_maestro.h"

namespace velmara {

MiembroMaestro MiembroCuentasEntrada();
void ConfigurarTablaCuentasEntrada(LogicaVentanaEditor& ventana);

MiembroMaestro MiembroCuentasSalida();
// A new exit account is of type "D".
void ConfigurarTablaCuentasSalida(LogicaVentanaEditor& ventana);
// Every column in every view.
void AjustarColumnasVistaCuentasSalida(LogicaVentanaEditor& ventana);

}  // namespace velmara
