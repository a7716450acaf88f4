// The workbooks of the document window's "Comandos Varios": the marked documents with
// their lines and totals, the summary of entries, and the two-sheet order workbook.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "reporting/hoja_grilla.h"

namespace velmara {

class Progreso;

class Cuadricula;
class LibroHoja;
class SesionDocumento;

// The marked documents of the window's file, in file order.
std::vector<std::string> DocumentosMarcados(SesionDocumento& s);

// The grid of "Exportar Documentos" for the documents of kind `tipo`: a block of rows
// per document, its grey cells into `grises`. The hidden grid the export hands over.
void LlenarExportacionDocumentos(const std::vector<std::string>& documentos, int tipo, Cuadricula& g,
                                 std::vector<BordeExportacion>& grises);
// The grid of "Resumen de Entradas": headings in row 0, a row per entry.
void LlenarResumenEntradas(const std::vector<std::string>& documentos, Cuadricula& g);
// The sheets "Movto Pedidos comercial" and "Pedidos " of the orders.
// With `avance`, its bar follows the orders written.
void LlenarLibroPedidos(const std::vector<std::string>& ordenes, LibroHoja& libro, Progreso* avance = nullptr);

// The commands: each asks for its file (kind 24), writes the workbook and opens it.
void ExportarDocumentos(SesionDocumento& s);
void ExportarResumenEntradas(SesionDocumento& s);
bool ExportarSiesa(SesionDocumento& s, bool mostrarAvance);

}  // namespace velmara
