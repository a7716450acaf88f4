// Exporting a report grid to a spreadsheet workbook (.xlsx) or to a tab-separated text
// file, and opening the result with the desktop's program (shell/ayuda.h
// AbrirDocumentoPermitido: only an existing .xlsx, .xls, .txt or .csv file).
//
// Two ways, chosen by the "Exportación Directa (DDE)" option:
//  - the direct way (ExportarGrillaExcel) writes the whole grid cell by cell with its
//    looks: header alignment, grey shading, borders, merged ranges, the caller's
//    coloured cells and the title rows;
//  - the template way (ExportarTablaPlantilla) writes the print block of the grid into a
//    tab-separated data file (<name>.TXT beside the target) and turns that file into
//    the workbook.
// A cell whose text reads as a number ("1,234.50", "-3", ".5") becomes a number cell,
// except in the text columns, which keep their texts (leading zeros of codes) as text.
//
// Nothing the user has is touched before he agrees to replace it, and a failing export
// leaves the old files whole: every file is written under a temporary name beside its
// target and renamed over it once complete.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "platform/cuadricula.h"
#include "reporting/hoja_grilla.h"  // BordeExportacion, ExtraerCarpetaRuta, SuprimirComillas

namespace velmara {

// The export's process-wide values.
struct ValoresExportacion {
  std::vector<BordeExportacion> BordesExportacion;
  QStringList CeldasCombinadas;  // sheet ranges to merge, "A1:C1"
  QString ArchivoExportacion;    // text export: the file's path without ".TXT"
};
ValoresExportacion& Exportacion();
void ReiniciarExportacion();

// Another user's file that this user may not read or write is refused first, naming it
// and its owner (NegativaReemplazo); false then.
bool Reemplazable(const QString& ruta);
// Asks before an existing file is replaced; true when there is none or the user agrees.
// A file that is not Reemplazable is refused before the question.
bool PuedeReemplazar(const QString& ruta);

// Exports GrillaImpresion (config_impresion.h) to the target and opens the result.
// directo: the direct way (the whole grid; the custom cells and merges of Exportacion()
// are emptied first), else the template way (the print block). The workbook is the
// target with the extension ".xlsx" (RutaLibroExportado); an existing one is replaced
// only when the user says Yes.
void ExportarCuadricula(const QString& destino, bool directo);

// Writes the whole grid as a workbook at the target (made .xlsx), with the text columns
// (ColumnasTextoHoja), borders and shading as the print
// settings say, the merges and custom cells of Exportacion(), and the non-blank titles
// (1 to 5) as rows above the table. Asks nothing: replacing is the caller's question. With `avance` the
// progress window follows the steps. True when the workbook was saved; a failure is
// reported to the user and leaves the target as it was.
bool ExportarGrillaExcel(const QString& destino, const Cuadricula& grilla, const ColumnasTextoHoja& columnasTexto,
                         bool bordes, bool sombreado, const std::array<QString, 6>& titulos, bool avance);

// The template way for the target: writes the data file of the print block and turns it
// into the workbook. Returns the workbook's path, or "" when nothing is to be opened
// (the user declined to replace it, or the export failed and was reported).
QString ExportarTablaPlantilla(const QString& destino);

// The text export of a report grid: asks for the file (default name without extension),
// asks before replacing <name>.TXT, exports the print block the template way and
// announces the file written.
void ExportarTablaTexto(Cuadricula& grilla, const QString& nombrePredeterminado);

// ExtraerCarpetaRuta and SuprimirComillas: reporting/hoja_grilla.h.

// Plugs the exports into the grid print dialog's "E&xportar" (the direct way follows the
// "Exportación Directa (DDE)" option) and into the report windows' text export.
void InstalarExportaciones();
void QuitarExportaciones();

}  // namespace velmara
