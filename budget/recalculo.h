// The recalculation of the linked budget on its files in memory: prices of every analysis
// and item, the budget's direct and indirect cost, chapter totals, the amounts of the
// schedule activities and each item's chapter; then the result listings.
#pragma once
#include <QString>
#include <string>

#include "budget/costeo.h"

namespace velmara {

class Progreso;

// The whole recalculation (needs the budget's indexes over the image, its main-file values
// and the AIU factor). borrarMarcas: clear the marks of the last marking run first.
// `avance` may be null. Throws ErrorPresupuesto when a number does not fit its field.
void CalcularPresupuesto(ImagenPresupuesto& img, Progreso* avance, bool borrarMarcas);

// The result listings, each file's whole new content.
struct ListadosPresupuesto {
  std::string Rit, Rcl, Rcp, Det, Bit, Bcl, Bcp;  // 180
  std::string Rac, Bac;                           // 170
  std::string Ccp, Pcl;                           // 300
  std::string Cdi;  // the store's copy of .RIT (180), sorted by resource, then item
};

// Writes the listings from the lists the recalculation left (and field 8 of the resources,
// in the image). Empty text when done; when the budget carries no resource, nothing is
// made and the text to show is returned.
QString GenerarResultadosPresupuesto(ImagenPresupuesto& img, Progreso* avance, ListadosPresupuesto* listados);

// Sorts fixed-length records ascending by the byte ranges (start, length), in byte order,
// equal keys keeping their order; a partial tail is dropped.
std::string OrdenarRegistros(std::string_view datos, int largo, std::initializer_list<std::pair<int, int>> claves);

// Builds the budget's code indexes (resources, analyses, items, activities) from the image.
void IndexarPresupuesto(const ImagenPresupuesto& img);

}  // namespace velmara
