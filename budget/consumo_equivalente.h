// The equivalent consumption: for the insumos chosen in the store (byte 399 of their record
// not blank) and linked to a budget resource, how much of each the payments of a period
// should have consumed by the budget: every item that carries the resource (the .RIT
// listing) goes to the cost centre linked to it, and the item's quantity of the resource is
// scaled by the share of the centre's quantity that general and labour payments paid in
// DesdeConsumoEquivalente..HastaConsumoEquivalente. One record per row in <store>.CEQ;
// the centres that occur, once each, in <store>.VCN for the equivalent documents.
#pragma once
#include <QString>

#include "kernel/disenos.h"

namespace velmara {

struct RegConsumoEquivalente {
  static constexpr int Largo = 100;
  static constexpr CampoRegistro Insumo{1, 9};
  static constexpr CampoRegistro Centro{11, 9};
  static constexpr CampoRegistro Equivalente{21, 12};
  static constexpr CampoRegistro Presupuestado{33, 12};
  static constexpr int PosRetorno = 45;  // a carriage return
};

// The chosen centres: copies of their RegCentro records, the choice at byte 298.
struct RegCentroElegido {
  static constexpr int Largo = 300;
  static constexpr int PosEleccion = 298;
};

// <store>.VCN beside RutaConsumoEquivalente.
QString RutaCentrosElegidos();

struct ResultadoConsumoEquivalente {
  QString error;          // the text to show; the work files are then as they were
  bool generado = false;  // false: nothing chosen, nothing in the budget or no centre; files untouched
};

// Rewrites .CEQ and .VCN whole (the budget's .RIT is left sorted by resource and item). A
// missing payment file reads as empty; annulled payments count nowhere; a row without a
// centre or whose centre quantity is 0 gets an equivalent of 0.
ResultadoConsumoEquivalente GenerarConsumoEquivalente();

}  // namespace velmara
