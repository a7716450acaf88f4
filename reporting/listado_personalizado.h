// The listing of an editor's file ("Listado de ..."): the request an editor hands over,
// the per-list column order and visibility kept in COLDAT<n>.DAT, the listing grid built
// from a private copy of the file (raw field texts, marked records only, an optional
// period on a date field), and the sort of that copy. No widgets: the window is
// reporting/ventana_listados.h.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/cuadricula.h"
#include "reporting/informe.h"

namespace velmara {

// The custom-listing request (set by the editor just before it opens the window).
struct PeticionListado {
  int NumeroListadoPersonalizado = 0;  // 1..15; the column and LST files use number + 50
  QString TituloListado;
  int SoloMarcadosListado = -1;
  int FiltrarPeriodoListado = 0;
  int CampoFechaListado = 0;
  int NumColumnas = 0;  // F
  QString RutaArchivoActual;
  // The record as the editor shows it: its length, its fields (start, length, header
  // rows, alignment), header rows and frozen columns.
  DefinicionListado Listado;
  int PosicionMarca = 0;
  QString RutaListado;  // the file's path without extension + ".LST"
};

// The column state: field at each position and whether it is shown (-1) or hidden (0).
struct ColumnasListado {
  std::vector<int> OrdenColumnasListado;   // [1..F]
  std::vector<int> VisibleColumnaListado;  // [1..F]
};

// The column order of the list in use, shared by the editor that opens the listing and
// the listing window (which puts the editor's order back when it closes).
std::vector<int>& OrdenColumnasListado();
std::vector<int>& VisibleColumnaListado();

// COLDAT<n>.DAT of the program folder.
QString RutaColumnasListado(int n);
// Reads the F pairs. Missing file: natural order, all shown, and the file written. A
// file that ends early is deleted; the positions not read stay hidden (field 0).
ColumnasListado LeerColumnasListado(int n, int F);
// Writes the pairs through a temporary file; false when it cannot be written.
bool GrabarColumnasListado(int n, const ColumnasListado& c);

// "TODO" gives 19900101 .. 20501231; otherwise the first and last 8 characters.
void LimitesPeriodoListado(const QString& periodo, QString* desde, QString* hasta);

// Copies the edited file to RutaListado (whole, through a temporary file). A missing
// file gives an empty copy. False when the copy cannot be written.
bool CopiarArchivoListado(const PeticionListado& p);

// Fills the grid from the copy: header rows, shown columns in order, one row per listed
// record. ColumnasTexto of the print settings lists the grid columns of the code fields
// shown (field 1's column when the file's layout is not known). The
// number of records listed (with none the grid keeps one empty row under its header).
int ConstruirListadoGrilla(const PeticionListado& p, const ColumnasListado& c, const QString& periodo,
                            Cuadricula& grilla);

// The hierarchy the sort proposes: the current column order, or, starting with the
// current column, the fields 1..F with field (column + 1) swapped into first place.
std::vector<int> JerarquiaPropuesta(const ColumnasListado& c, int F, bool empezarConColumnaActual, int columnaActual);

// Fits columns first..last (0-based) to their widest " text " in the grid's font,
// header rows included, with no extra room. Every cell is measured: on a long list that
// takes seconds, told to `avance` (when given) as cells measured out of the cells to measure.
void AutoajustarColumnasListado(int primera, int ultima, Cuadricula& grilla,
                                const std::function<void(int64_t hecho, int64_t total)>& avance = {});

// Sorts the copy by all F fields in the hierarchy (sentido 1 ascending, 2 descending).
bool OrdenarArchivoListado(const PeticionListado& p, const std::vector<int>& jerarquia, int sentido);

}  // namespace velmara
