// The price history of one insumo (RegHistorialPrecios, <store>.HPR): one 200-byte record
// per purchase-order line of the insumo, with the gross and net unit prices, the
// insumo's budget price and the quantity; and its listing in the price history window.
#pragma once
#include <QString>
#include <string>

#include "histories/historial_maestro.h"
#include "kernel/disenos.h"

namespace velmara {

class Progreso;

// A plain number without a leading zero before the point (".5", "-.25").
std::string TextoSinCero(double v);

struct RegHistorialPrecios {
  static constexpr int Largo = 200;
  enum Campo : int { Fecha = 1, Orden, Proveedor, PrecioBruto, PrecioNeto, PrecioPresupuesto, Cantidad };
  static constexpr CampoRegistro Campos[8] = {{0, 0},   {1, 10},  {11, 9},  {21, 9},
                                              {31, 12}, {43, 12}, {55, 12}, {67, 10}};
  static constexpr CampoRegistro Posicion(int campo) { return campo >= 1 && campo <= 7 ? Campos[campo] : Campos[0]; }
  static constexpr int PosFinLinea = 200;
};

// Writes .HPR for Historiales().InsumoHistorialPrecios: the file is deleted first, and no
// file is written when that insumo is not in the store or was never ordered (its ordered
// quantity 0 or less). Annulled orders and, unless todasFechas, orders outside the
// prices' period write nothing.
ResultadoHistorial GenerarHistorialPrecios(bool todasFechas, Progreso* avance);

inline constexpr int PrimerModoHprecios = 72;  // 72 by date, 73 supplier, 74 net price

// Without the price right the prices are left empty and the quantity shown.
DefinicionListado ListadoHprecios(const QString& ruta, int modo, bool verPrecios);
// The suppliers' companies for their codes.
void NombrarHprecios(Cuadricula& grilla, int modo);
// "[code] - description [unit]", "No se encontró el Insumo" or "Elija un Insumo".
QString TextoInsumoHprecios();

}  // namespace velmara
