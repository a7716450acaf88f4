// The report engine: lists a fixed-record work file into a grid by the report
// configuration that a report window sets (ConfigInforme): sorts the file on disk, writes
// the header rows, reads the records one at a time, formats each cell by its field type,
// starts a heading row when a group begins and a subtotal row when it ends, and closes
// with a grand-total row. Coloured cells are recorded as styles (EstilosCeldasInforme)
// and painted afterwards by AutoajustarColumnas when shading is on. A long listing is
// split in runs of records formatted on all cores at once and then joined in order (the
// subtotals, totals, headings and styles as the record-by-record listing gives them).
//
// Arrays indexed by field or column are 1-based as the report windows fill them:
// element 0 is unused except in ListadoColumnasVisibles, where the engine writes the
// first group field. Grid column c (1..n) is the grid's column c - 1.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/avance.h"
#include "platform/cuadricula.h"

namespace velmara {

struct ConfigInforme {
  QString RutaArchivoActual;
  int LargoRegistroActual = 0;
  std::vector<int> InicioCamposActual;             // [f]
  std::vector<int> LargoCamposActual;              // [f]
  std::vector<std::vector<QString>> ListadoTitulos;  // [f][r], r = 1..FilasTitulo
  std::vector<int> AlineacionColumnas;             // [f] 0 left, 1 right, 2 centred
  std::vector<std::string> ListadoTipoCampo;       // [f] "", "C", "V", "F", "H", "-", "%" or a pattern
  int FilasTitulo = 1;
  int ColumnasFijas = 0;
  int NumeroColumnasVisibles = 0;
  std::vector<int> ListadoColumnasVisibles;        // [0..n]
  std::vector<int> ColumnasConTotal;               // [c], c = 1..n
  std::vector<int> CamposOrdenInforme;             // [1..k]; size 1 or less: file order
  int ListadoClaveNumerica = 0;
  std::vector<int> CamposCorteGrupo;               // [1..g]
  bool MostrarSubtotales = false;
  bool MostrarTotalGeneral = false;
  int ColumnasEtiquetaSubtotal = 0;
  int ListadoOrdenInverso = 0;
  bool ListadoFiltroActivo = false;
  int ListadoFiltroPosicion = 0;
  QString ListadoTitulo;
  QString ListadoFuente = QStringLiteral("Arial");
  double ListadoTamanoFuente = 8;
  bool ListadoNegrita = false;
  uint32_t ColorTituloTexto = 0, ColorTituloFondo = 0xC0C0C0;
  uint32_t ColorSubtotalTexto = 0, ColorSubtotalFondo = 0xE0E0E0;
  uint32_t ColorTotalTexto = 0, ColorTotalFondo = 0xC0C0C0;
  bool ListadoSombreado = false;
  Cuadricula* ListadoGrilla = nullptr;
};

ConfigInforme& ConfiguracionInforme();
void ReiniciarConfigInforme();
// The report's colours from the settings: column headings, group headings and subtotals
// (the title colours), totals.
void TomarColoresInforme(ConfigInforme& c);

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
};

// Lists RutaArchivoActual into ListadoGrilla. On failure the rows written so far stay in
// the grid and the result tells what happened (the message box is the caller's).
ResultadoInforme ListarInforme(Progreso* avance);

// As the report windows call it: with the process's progress when mostrarAvance, and any
// failure shown in a box titled "Error en el informe".
void GenerarInforme(bool mostrarAvance);

// The cell text of a field by its type (Windows-1252).
std::string FormatearCeldaInforme(std::string_view texto, int campo);
// "0830" -> "8:30"; blank stays blank; more than four digits give "".
std::string FormatearHora(std::string_view texto);

void RegistrarEstiloCelda(int fila, int columna, uint32_t colorTexto, uint32_t colorFondo, bool negrita,
                          int alineacion);
// Puts every recorded style on the grid's cells (the view paints them).
void AplicarEstilosCeldas(Cuadricula& grilla);
// Gives the grid's current cell its colours, bold and alignment. Font name and size
// are the grid's own.
void PintarCeldaSombreada(Cuadricula& grilla, uint32_t colorTexto, uint32_t colorFondo, bool negrita,
                          int alineacion);

// Sizes columns first..last (0-based) to their widest " text " times 1.2, measured in the
// grid's font; AutoajustarColumnas also paints the styles when ListadoSombreado is on.
void AutoajustarColumnasGrilla(int primera, int ultima, Cuadricula& grilla);
void AutoajustarColumnas(int primera, int ultima);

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
