// Costing of the linked budget: the unit price of an analysis or an item from its 22
// component lines, nested analyses costed first; in the marking run, the resources and
// analyses each item carries and the share of each resource class in its price (.IGR).
//
// Costing works on the budget's files held in memory (ImagenPresupuesto): every change
// is made in the image at once, in the order the records are met, so that nested costings
// and later lines see it; the refresh writes the images whole once all went well.
#pragma once
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"

namespace velmara {

// The budget's record files in memory (bytes as on disk).
struct ImagenPresupuesto {
  std::string Rec;  // .REC, 255
  std::string Apu;  // .APU, 2815
  std::string Itm;  // .ITM, 2815
  std::string Act;  // .ACT, 180
  std::string Igr;  // .IGR, 100 (written by the marking run)
};

// One entry of the lists the marking run fills: a resource or analysis line met under an
// item, with the item, its classification (9 characters each, as written) and the
// quantity carried.
struct ClaveResultado {
  std::string Codigo;
  std::string Item;
  std::string Clasificacion;
  double Cantidad = 0;
};

// What the last recalculation left for the listings, process-wide.
struct ResultadosRecalculo {
  std::vector<ClaveResultado> RecursosAcarreados;
  std::vector<ClaveResultado> AnalisisAcarreados;
  // One pair per item that is not a chapter, in file order: its code and the code of the
  // nearest chapter before it (9 characters as stored; empty before the first chapter).
  std::vector<std::pair<std::string, std::string>> CapitulosDeItems;
};
ResultadosRecalculo& Recalculo();
void ReiniciarRecalculo();

// A number that does not fit its field: the refresh stops and writes nothing.
struct ErrorPresupuesto : std::runtime_error {
  explicit ErrorPresupuesto(const QString& texto) : std::runtime_error("presupuesto"), Texto(texto) {}
  QString Texto;
};

// A display text of the value (separators, "---") for a field of `ancho` characters: the
// text when it fits, else the value as plain decimal text with as many decimals as fit;
// false when the whole part alone does not fit.
bool TextoCabeEnCampo(std::string_view texto, double v, int ancho, std::string* salida);


// Prices record n of the items (item) or of the analyses and writes its unit price and
// total. marcar: the marking run (marks, lists, .IGR for items). factor: the quantity of
// this record per unit at the top (1 there). itemCodigo/itemClasificacion: the item the
// marking run is under (taken from the record itself for an item). Returns the item's
// total (quantity x unit price, rounded); 0 for an analysis, a chapter, or an analysis met
// again while its own costing runs. Throws ErrorPresupuesto for a number that does not fit.
double CalcularPrecioUnitario(ImagenPresupuesto& img, int64_t n, bool item, bool marcar, double factor,
                              std::string_view itemCodigo, std::string_view itemClasificacion);

// Within one pass of the recalculation over the analyses or the items, an analysis costed
// once without meeting a cycle is not costed again: its result and what it carried per
// unit are reused. On: a pass starts (nothing kept yet); off: outside a pass (the default).
void ReutilizarCosteos(bool activar);

// The components of record n of the items (item) or analyses: one row of nine texts per
// line whose resource or analysis is found (code, description, quantity, unit, waste,
// line kind, class, unit price, ""). With `recursivo` a nested analysis is broken down to
// its own lines with its quantity as factor instead of giving a row; an analysis already
// on the path being broken down gives nothing (a cycle ends there).
void ExplotarAnalisis(const ImagenPresupuesto& img, int64_t n, bool item, bool recursivo,
                      std::vector<std::vector<std::string>>* tabla, double factor = 1);

}  // namespace velmara
