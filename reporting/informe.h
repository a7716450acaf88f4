// The report engine: lists a fixed-record work file into a grid as a listing says
// (DefinicionListado, a value the caller builds): sorts the file on disk, writes the
// header rows, reads the records one at a time, formats each cell by its field type,
// starts a heading row when a group begins and a subtotal row when it ends, and closes
// with a grand-total row. Coloured cells are recorded as styles (EstilosCeldasInforme)
// in the colours of the settings and painted afterwards when shading is on. A long
// listing is split in runs of records formatted on all cores at once and then joined in
// order (the subtotals, totals, headings and styles as the record-by-record listing gives
// them).
//
// A report is its builder (which writes the work file) plus a DefinicionListado:
//
//   DefinicionListado l;
//   l.Ruta = RutasAlmacen().RutaTrabajo...;  l.LargoRegistro = 400;
//   l.Campos = {{1, 9, {" Código "}}, {11, 90, {" Descripción "}}, {176, 12, {" Saldo "}, "C", 1}};
//   l.Visibles = {1, 2, 3};  l.Totales = {3};  l.Orden = {2};  l.TotalGeneral = true;
//   FuenteListado(l, numeroListado);
//   ListarInforme(l, grilla, &avance);
//
// Fields count from 1 (field f is Campos[f - 1]); visible columns, totals, sort keys and
// groups name fields. Grid column c (from 0) shows field Visibles[c].
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/avance.h"
#include "platform/cuadricula.h"

namespace velmara {

// One field of the listed record.
struct CampoListado {
  CampoListado() = default;
  CampoListado(int inicio, int largo, std::vector<QString> titulos, std::string tipo = {}, int alineacion = 0)
      : Inicio(inicio), Largo(largo), Titulos(std::move(titulos)), Tipo(std::move(tipo)), Alineacion(alineacion) {}
  int Inicio = 0, Largo = 0;     // 1-based start and length in the record
  std::vector<QString> Titulos;  // the texts of its header rows, the top one first
  std::string Tipo;              // "", "C", "V", "F", "H", "-", "%" or a number pattern
  int Alineacion = 0;            // 0 left, 1 right, 2 centred
};

// What a listing shows and how.
struct DefinicionListado {
  QString Ruta;  // the fixed-record file; sorted in place by Orden
  int LargoRegistro = 0;
  std::vector<CampoListado> Campos;
  int FilasTitulo = 1;               // header rows, the grid's fixed rows
  int ColumnasFijas = 0;             // frozen columns at the left
  std::vector<int> Visibles;         // the field of each grid column, left to right
  std::vector<int> Totales;          // fields whose columns are summed into subtotals and totals
  std::vector<int> Orden;            // sort key fields, most significant first; none: file order
  int ClaveNumerica = 0;             // position (from 1) in Orden of the key that holds a number
  std::vector<int> Grupos;           // group fields: a heading row starts when their shown texts change
  bool Subtotales = false;           // a subtotal row closes each group and the listing
  bool TotalGeneral = false;         // a grand-total row closes the listing
  int ColumnasEtiquetaSubtotal = 2;  // leading columns of a heading row in the group colours
  bool OrdenInverso = false;         // the last record first
  int Filtro = 0;                    // a flag byte (from 1): only records not blank there; 0 all
  QString Titulo;                    // caption of the progress window
  QString Fuente = QStringLiteral("Arial");
  double TamanoFuente = 8;
  bool Negrita = false;
};


// The font of listing n's settings (its LST<nnn>.CFG, read now) for the listing.
void FuenteListado(DefinicionListado& l, int numeroListado);

// One coloured cell of the current report.
struct EstiloCeldaInforme {
  int32_t Fila = 0, Columna = 0;
  uint32_t ColorTexto = 0, ColorFondo = 0;
  bool Negrita = false;
  int32_t Alineacion = 0;
};
std::vector<EstiloCeldaInforme>& EstilosCeldasInforme();

struct ResultadoInforme {
  bool Correcto = true;
  bool Capacidad = false;     // the grid could not hold the report
  int NumeroError = 0;
  QString Mensaje;            // the text of the "Error en el informe" box
  int64_t RegistrosListados = 0;
  int CampoGrupo = 0;  // the group field the listing broke on; 0 none
};

// Lists the file into the grid. On failure the rows written so far stay in the grid and
// the result tells what happened (the message box is the caller's).
ResultadoInforme ListarInforme(const DefinicionListado& l, Cuadricula& grilla, Progreso* avance);

// The cell text of field `campo` of the listing by its type (Windows-1252).
std::string FormatearCeldaInforme(const DefinicionListado& l, std::string_view texto, int campo);
// "0830" -> "8:30"; blank stays blank; more than four digits give "".
std::string FormatearHora(std::string_view texto);

void RegistrarEstiloCelda(int fila, int columna, uint32_t colorTexto, uint32_t colorFondo, bool negrita,
                          int alineacion);
// Puts every recorded style on the grid's cells (the view paints them).
void AplicarEstilosCeldas(Cuadricula& grilla);
// The same painter for any list of styles.
void AplicarEstilosCeldas(Cuadricula& grilla, const std::vector<EstiloCeldaInforme>& estilos);

// A window's own painted cells (summaries that colour cells of their own choice), kept
// apart from the listing's: cleared by the window before it fills its grid, painted
// after the autofit. On screen, on paper, in the PDF and in the workbook alike, as every
// cell style.
std::vector<EstiloCeldaInforme>& EstilosCeldasVentana();
void RegistrarEstiloCeldaVentana(int fila, int columna, uint32_t colorTexto, uint32_t colorFondo, bool negrita,
                                 int alineacion);
void AplicarEstilosCeldasVentana(Cuadricula& grilla);
// Gives the grid's current cell its colours, bold and alignment. Font name and size
// are the grid's own.
void PintarCeldaSombreada(Cuadricula& grilla, uint32_t colorTexto, uint32_t colorFondo, bool negrita,
                          int alineacion);

// Sizes columns first..last (0-based) to their widest " text " times 1.2, measured in the
// grid's font; AutoajustarColumnas also paints the styles when the settings shade reports.
void AutoajustarColumnasGrilla(int primera, int ultima, Cuadricula& grilla);
void AutoajustarColumnas(int primera, int ultima, Cuadricula& grilla);

namespace detalle_informe {
// The fast way of FormatearCifra (decimales >= 0) and FormatearNumeroVariable (-1) for
// plain decimal texts; false when the text needs the general way. For tests.
bool FormatearCifraTexto(std::string_view texto, int decimales, bool miles, std::string& salida);
// ValorNumerico of a field, faster for plain decimals.
double ValorCampo(std::string_view texto);
// Listings of `minimo` records or more are split in `rebanadas` runs listed at once (0:
// one per core, up to eight); minimo <= 0 sets the standard. For tests.
void FijarRebanadasInforme(int rebanadas, int64_t minimo);
}  // namespace detalle_informe

}  // namespace velmara
