// What a cost centre's budget item consumes, for filling a goods exit or a directed
// requisition with it: the item's resources from the budget's list of resources per item
// (.RIT), each with the store's insumo linked to it, scaled to a quantity of the centre.
#pragma once
#include <string>
#include <vector>

#include "documents/columnas_documento.h"

namespace velmara {

// The centre as its record holds it, trimmed (Windows-1252 texts).
struct CentroCarga {
  bool Encontrado = false;
  std::string Codigo, Vinculo, Nombre, Unidad, Cantidad;
};
CentroCarga LeerCentroCarga(const std::string& codigo);

// One row: the resource, the insumo linked to it (empty when none), its description,
// group and unit (the resource's description and group until an insumo fills them), and
// the quantity for the centre's whole quantity, written as FormatearNumeroVariable does.
struct RecursoCentro {
  std::string Recurso, Insumo, Descripcion, Grupo, Cantidad, Unidad;
};
// The rows of the item `vinculo` in .RIT order. An insumo's factor other than 0 or 1
// turns the resource's units into its own (the quantity divided by it); when several
// insumos are linked to one resource the last in the file fills the row.
std::vector<RecursoCentro> RecursosDeCentro(const std::string& vinculo);

// opcion 1 every row, 2 rows of group "MAT", 3 of group "EQU".
enum OpcionCargaCentro { CargaCancelada = 0, CargaTodos = 1, CargaMateriales = 2, CargaEquipos = 3 };

// Empties insumo, quantity and field 4 of the 29 lines, then fills lines from 1 on with
// the rows taken among the first 29 that name an insumo: the insumo, factor times the
// row's quantity, and the centre. Cells of locked columns stay as they are.
void AplicarRecursosCentro(std::vector<std::string>& celdas, const std::vector<ColumnaDocumento>& cols,
                           const std::vector<RecursoCentro>& filas, double factor, int opcion,
                           const std::string& centro);

}  // namespace velmara
