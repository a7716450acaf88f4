// Services over the grids of reports, histories and listings, and text fitting for
// printed columns: find in a grid, clear it, copy its selection as text, sort its rows,
// find in a list, wrap or cut a text to a width, keep the digits of a text, and the
// labour resources of a cost centre's budget item. No widgets: the find dialog is
// reached through a hook that the window layer installs.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cuadricula.h"
#include "platform/medida_texto.h"

namespace velmara {

// Resets the grid to one cell: no fixed rows or columns, current cell (0, 0), its
// text empty and no style.
void LimpiarCuadricula(Cuadricula& grilla);

// The text of the selected cells: TAB between the cells of a row, a carriage return
// alone between rows. A selection of one row takes every row (fixed rows too), one of
// a single column every column; so one selected cell copies the whole grid.
QString TextoSeleccionCuadricula(const Cuadricula& grilla);

// --- Find ---
struct OpcionesBusqueda {
  QString TextoDialogoBuscar;         // kept between searches for "find again"
  bool BuscarEnCualquierOrden = false;  // the words may appear in any order
  bool BuscarHaciaAtras = false;
};
OpcionesBusqueda& OpcionesBuscar();
void ReiniciarOpcionesBuscar();

// The find dialog: shows itself with the current options and writes them back; an
// empty TextoDialogoBuscar means cancelled. Without one installed nothing is asked.
using DialogoBuscar = std::function<void(OpcionesBusqueda&)>;
void FijarDialogoBuscar(DialogoBuscar dialogo);

// Finds the search text in the grid from the cell after (or before) the current one,
// wrapping around; a hit becomes the current cell, alone in the selection, scrolled into
// view by pages of filasPagina rows. repetir 0 always asks for the text; 1 asks only
// when none was searched yet. Returns true on a hit; nothing changes otherwise.
bool BuscarEnCuadricula(int repetir, Cuadricula& grilla, int filasPagina);

// The list form: searches the items after the selected one (before it, backwards), then
// wraps around. Returns the index found, -1 when none or when no item is selected.
int BuscarEnLista(const QString& texto, const QStringList& lista, int seleccionado);

// Sorts the data rows by the key column, then the other cells in column order, without
// regard to case; the cells of the number column compare as numbers (ten digits with
// leading zeros) and are written back as numbers. columnaNumero -1: none.
void OrdenarCuadricula(Cuadricula& grilla, int columnaClave, int columnaNumero);

// --- Text fitting ---
// Words of the text (split at single blanks) in lines: a word joins the line while the
// line, a blank and the word stay strictly narrower than the width; a wider word stands
// alone. An empty text gives one empty line.
std::vector<QString> AjustarTextoAncho(const QString& texto, double ancho, const MedidorTexto& medidor);

// The longest beginning of the text strictly narrower than the width ("" at worst).
QString RecortarTextoAncho(const QString& texto, double ancho, const MedidorTexto& medidor);

// The characters "0" to "9" of the text, in order.
std::string ExtraerDigitos(std::string_view texto);

// Adds up the labour resources ("M.O") of the budget item linked to the cost centre,
// read from the budget's resources-per-item file (180-byte records: resource 1/9, group
// 107/3, quantity 142/12, item 165/9). Codes not in the lists are appended with their
// quantity. Nothing when the centre is not in the store's index or the file is missing.
void AcumularManoObraItemCentro(std::string_view codigoCentro, const QString& rutaRecursosItems,
                                std::vector<std::string>& codigos, std::vector<double>& cantidades);

}  // namespace velmara
