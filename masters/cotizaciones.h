// The price-quotation window (window code 8, .COT): for each quotation the insumo, its
// unit, the supplier or contractor that offered it and the price. No rights area, no
// navigation buttons, no default order; changed codes are carried nowhere.
#pragma once
#include "masters/ventana_maestro.h"

namespace velmara {

MiembroMaestro MiembroCotizaciones();
void ConfigurarTablaCotizaciones(LogicaVentanaEditor& ventana);
// Table: the supplier column hidden, the price right-aligned.
void AjustarColumnasVistaCotizaciones(LogicaVentanaEditor& ventana);
// A pick of the insumo list (label 1) writes the insumo's description and unit, one of
// the suppliers' list (label 2) the supplier's company; then the next column.
bool ElegidoCotizaciones(LogicaVentanaEditor& ventana, int etiqueta, const std::string& codigo);

}  // namespace velmara
