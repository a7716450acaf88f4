// Per insumo, what is still to be ordered, to come in and to be issued, with the value
// of each at the insumo's net price: the work file .PEN, built from the running totals
// that posting keeps in the insumo records, and its listing in twelve orders with
// optional group and money columns.
#pragma once
#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;

// RegPendiente (240 bytes, no line feed): code 1/9, insumo 11/90, unit 101/6, group
// 107/3, classification 110/8, pending to order 118/12, to enter 130/12, to issue 142/12,
// gross price 154/10, net price 164/10, price date 174/10, their values 184, 196, 208 /12.
inline constexpr int LargoPendiente = 240;

// Listing fields.
enum CampoPendiente : int {
  PenCodigo = 1, PenInsumo, PenUnidad, PenGrupo, PenClasificacion, PenOrdenes, PenEntradas, PenSalidas,
  PenPrecioBruto, PenPrecioNeto, PenFecha, PenValorOrdenes, PenValorEntradas, PenValorSalidas,
};

// Sort modes 24 to 35 (also the listing numbers); 24 when the window opens.
inline constexpr int PrimerModoPendientes = 24;
inline constexpr int UltimoModoPendientes = 35;

// The tooltips of the twelve sort buttons, mode 24 first.
const std::vector<QString>& TextosModosPendientes();

// Rewrites .PEN: one record per insumo with a pending quantity above zero (the others
// may be negative). Quantities rounded to at most three decimals, values to the money
// decimals.
ResultadoTrabajo GenerarCantidadesPendientes(Progreso* avance);

// The listing of the mode; the group columns with grupoClf, the money columns with
// dinero (the caller has already applied the price right).
DefinicionListado ListadoPendientes(int modo, bool grupoClf, bool dinero);

}  // namespace velmara
