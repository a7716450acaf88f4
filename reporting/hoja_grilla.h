// What the exports make of a report grid, without asking anything: the workbook of the
// direct way, the tab-separated data file of the template way and the workbook made from
// that file. The entry points that ask and open (reporting/exportar_hoja.h) use these.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cuadricula.h"
#include "platform/libro_hoja.h"
#include "reporting/config_impresion.h"

namespace velmara {

class Progreso;

// A cell with looks of its own in the direct export (documents fill these).
struct BordeExportacion {
  int32_t Fila = 0;          // grid row, from 0
  int32_t Columna = 0;       // grid column, from 0
  int32_t ColorIndice = -1;  // interior colour index of the spreadsheet's palette; -1 none
  int32_t Borde = 0;         // non-zero: a border around the cell
};

// The progress titles of the direct export.
namespace TituloExportacion {
inline const QString Caption = QStringLiteral(" Exportación a Excel");
inline const QString Iniciando = QStringLiteral("Iniciando la hoja...");
inline const QString Datos = QStringLiteral("Exportando datos...");
inline const QString Combinando = QStringLiteral("Combinando celdas...");
inline const QString Estilos = QStringLiteral("Aplicando estilos...");
inline const QString Bordes = QStringLiteral("Aplicando bordes personalizados...");
inline const QString Titulos = QStringLiteral("Agregando títulos...");
inline const QString Cerrando = QStringLiteral("Cerrando Excel...");
}  // namespace TituloExportacion

struct OpcionesHojaGrilla {
  ColumnasTextoHoja ColumnasTexto{};
  bool Bordes = false;
  bool Sombreado = false;
  std::array<QString, 6> Titulos{};    // 1 to 5; blank ones are left out
  std::vector<BordeExportacion> BordesExportacion;
  QStringList CeldasCombinadas;        // "A1:C1", in the grid's sheet rows (before titles)
};

// The whole grid as the first sheet of `libro`: every cell (numbers as numbers, the text
// columns as text), the merged ranges, the header and column looks, the custom cells,
// and the titles as rows above. With a progress, its titles and steps follow the work
// (the caller shows and closes it). False with *error when a merged range is not a range.
bool ConstruirLibroGrilla(const Cuadricula& grilla, const OpcionesHojaGrilla& opciones, LibroHoja* libro,
                          Progreso* avance, QString* error);

// The data file of the template way for the print block of `config` (Windows-1252, CR LF
// lines, each value followed by a tab). `destino` is the workbook named in line 1. A
// cell that reads as a number is written plain, any other cell in double quotes without
// its own; the cells of the text columns (sheet columns counted from the block's first)
// are always quoted, so that codes keep their leading zeros. Tabs and line breaks inside
// a cell become blanks.
std::string DatosPlantilla(const Cuadricula& grilla, const ConfigImpresion& config, const QString& destino);

// Turns a data file written by DatosPlantilla into the first sheet of `libro`: the titles
// in column A above the table, quoted values as texts, the others as numbers, the header
// rows aligned, shaded and bordered as the file says. False with *error for a file that
// is not such a data file.
bool LibroDesdeDatosPlantilla(const std::string& datos, LibroHoja* libro, QString* error);

// The text up to and including the last "/" (or "\") of the path; "" when none.
QString ExtraerCarpetaRuta(const QString& ruta);
// The text without its double-quote characters.
QString SuprimirComillas(const QString& texto);

// The path of the workbook an export writes for the chosen target: the target with its
// extension replaced by ".xlsx" (the workbook is an .xlsx whatever the name said); a
// target already ending in ".xlsx" (any case) stays as it is.
QString RutaLibroExportado(const QString& destino);

}  // namespace velmara
