// The store's catalogue of insumo templates (.PLI): documents kept under a name so that
// their lines can fill a new document again, every quantity scaled by a factor.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/columnas_documento.h"
#include "kernel/transaccion.h"

namespace velmara {

// True when any line cell of the document holds text.
bool DocumentoConInsumos(const std::vector<std::string>& celdas);

// The template whose name (the observations field `nombre`) equals the name given,
// trimmed and without regard to case (Windows-1252 upper-casing): its record number (0
// when none) and trimmed code. `base`: the store whose catalogue is searched (its path
// without extension); empty: the open store's.
int64_t BuscarPlantillaInsumos(const QString& nombre, CampoRegistro campoNombre, std::string* codigo,
                               const QString& base = QString());

// Record n of the catalogue becomes `imagen` with the code and the name, in one store
// transaction; the open store's catalogue index takes the code once it is written.
// Without a record n (n = count + 1) the record is added; the file is created when
// missing. `base`: another store whose catalogue is written (its index is not kept here).
ResultadoTransaccion GrabarPlantillaInsumosEn(int64_t n, const std::string& codigo, const QString& nombre,
                                              CampoRegistro campoNombre, std::string imagen,
                                              const QString& base = QString());

// The next free code of the catalogue, for a template added.
std::string SiguienteCodigoPlantillaInsumos();

// The template's lines over the document's line cells (header cells stay): every
// quantity cell takes the template's quantity times the factor written "#######0.00"
// when that is above 0 and otherwise keeps its text; every other line cell takes the
// template's trimmed field, blanks included.
void CargarLineasPlantillaInsumos(std::vector<std::string>& celdas, const std::vector<ColumnaDocumento>& cols,
                                  const std::string& plantilla, double factor);

}  // namespace velmara
