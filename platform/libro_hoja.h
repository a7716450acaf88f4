// Spreadsheet workbooks (.xlsx), in place of driving a spreadsheet program.
//
// Writing: a LibroHoja holds its sheets in memory; a HojaLibro takes the operations the
// exports use (cell values, number formats such as "@" for text, alignment, fills,
// borders around ranges, merged ranges, rows inserted at the top, columns fitted to their
// contents), and Grabar writes the finished workbook with libxlsxwriter under a temporary
// name beside the target, which replaces the target only once complete.
//
// Reading: LeerLibroHoja opens an .xlsx (libzip) and reads its parts (pugixml for the
// small ones; the sheets and the shared strings as streams, inflated piece by piece):
// the sheets in order, shared and inline strings, numbers, number formats, fills,
// borders and merged ranges. It reads what this program writes and what LibreOffice Calc
// or another spreadsheet program saves. Each part is read once; the shared strings are
// kept as one block of UTF-8 text and become strings only when a cell names them, so
// memory follows the text the workbook holds, not a node or a string object per item.
//
// Rows and columns count from 1, as in a spreadsheet ("A1" is row 1, column 1). Colours
// are red + 256 green + 65536 blue; -1 is "none".
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmara {

// ---- names of columns and cells

// The largest sheet a workbook holds: rows 1 to 1048576, columns 1 to 16384 ("XFD").
inline constexpr int kFilasHoja = 1048576;
inline constexpr int kColumnasHoja = 16384;

// The column's letters: 1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA"; "" below 1.
QString LetraColumnaHoja(int columna);
// "B3" for row 3, column 2; "" when either is below 1.
QString NombreCeldaHoja(int fila, int columna);
// Reads "B3" (or "$B$3"); false for anything else, and for a cell past "XFD1048576".
bool LeerNombreCeldaHoja(const QString& nombre, int* fila, int* columna);

struct RangoHoja {
  int fila1 = 0, columna1 = 0, fila2 = 0, columna2 = 0;
  QString Nombre() const;  // "A1:C2"
  bool operator==(const RangoHoja&) const = default;
};
// Reads "A1:C2" (corners in any order) or a single cell "B3"; false for anything else.
bool LeerRangoHoja(const QString& texto, RangoHoja* rango);

// ---- numbers and colours

// True when the text (blanks around it ignored) reads as a number in the program's
// format: an optional "-", digits with "," between groups of three ("1,234,567") or
// without separators, and an optional "." with decimals ("12.50", ".5", "-0.25").
// *valor gets the number; *formato (optional) a number format that shows it as written
// ("#,##0.00" for "1,234.50", "0.0" for ".5", "" for plain whole numbers).
bool LeerNumeroHoja(const QString& texto, double* valor, QString* formato = nullptr);

// The colour of an interior colour index of the spreadsheet's standard palette (1 to 56:
// 1 black, 2 white, 15 light grey ...); -1 for any other index.
int64_t ColorIndiceHoja(int indice);

// ---- writing

enum : uint8_t { BordeIzquierdo = 1, BordeDerecho = 2, BordeSuperior = 4, BordeInferior = 8 };

struct EstiloHoja {
  QString Formato;       // number format: "" general, "@" text, "#,##0.00" ...
  int Alineacion = -1;   // -1 general, 0 left, 1 right, 2 centred
  int64_t Fondo = -1;    // solid fill colour
  uint8_t Bordes = 0;    // thin black borders, Borde* bits
  bool Negrita = false;
  bool operator==(const EstiloHoja&) const = default;
};

struct CeldaHoja {
  enum Tipo : uint8_t { Vacia, Texto, Numero };
  Tipo tipo = Vacia;
  QString texto;        // the text; for a number, the text it was written from
  double numero = 0;
  QString formula;      // "=..." for a formula cell (then a number: its value when written)
  uint16_t estilo = 0;  // into the sheet's styles; 0 the plain one
};

class HojaLibro {
 public:
  explicit HojaLibro(QString nombre);
  const QString& Nombre() const { return nombre_; }

  // Values. Valor takes a typed text as the spreadsheet program does: a text that reads as
  // a number (LeerNumeroHoja) becomes that number, shown as written, unless the cell is
  // formatted as text ("@"); every other text stays a text. A text that begins with "="
  // is a formula, one that begins with "'" keeps the rest as text. An empty text empties
  // the cell.
  void Texto(int fila, int columna, const QString& texto);
  // A formula ("=+C8*D8"): the file keeps it with its value worked out when the workbook is
  // written (the four operations, brackets, references to cells of the same sheet and
  // SUM of ranges), since a spreadsheet program shows that value without working
  // it out again. A formula that cannot be worked out here keeps 0 as its value.
  void Formula(int fila, int columna, const QString& formula);
  // The value a formula gives on this sheet as it stands now (0 when it cannot be worked out).
  double ValorFormula(const QString& formula) const;
  void Numero(int fila, int columna, double valor, const QString& mostrado = QString());
  void Valor(int fila, int columna, const QString& texto);

  // Looks of a range (rows and columns from 1; corners in order).
  void FormatoNumero(const RangoHoja& r, const QString& formato);
  void Alinear(const RangoHoja& r, int alineacion);
  void Rellenar(const RangoHoja& r, int64_t color);
  void Negrita(const RangoHoja& r, bool negrita);
  // Thin black lines around the range's outline (inner lines are left alone).
  void BordeAlrededor(const RangoHoja& r);
  // Merges the range; false (and nothing merged) when it overlaps a merged range or is a
  // single cell. The merged area shows the first cell's value.
  bool Combinar(const RangoHoja& r);

  // A new empty row at `fila`; that row and those below move one down, merges and the
  // formulas' references to them with them.
  void InsertarFila(int fila);

  // The column's width from the texts it holds now (merged cells left out), as the
  // spreadsheet program fits a column; a column without texts keeps the standard width.
  void AjustarColumna(int columna);
  void AnchoColumna(int columna, double caracteres);
  // The whole look of one cell at once (a workbook read back keeps its looks so).
  void FijarEstilo(int fila, int columna, const EstiloHoja& estilo);
  double Ancho(int columna) const;  // 0: the standard width

  // Reading back what was written.
  const CeldaHoja* Celda(int fila, int columna) const;  // nullptr: never touched
  const EstiloHoja& EstiloDe(const CeldaHoja& c) const { return estilos_[c.estilo]; }
  int UltimaFila() const { return ultimaFila_; }
  int UltimaColumna() const { return columnas_; }
  // The cells touched, by row and then column (a sheet keeps only those: one far cell
  // costs one cell, not the rectangle up to it).
  const std::map<int, std::map<int, CeldaHoja>>& Celdas() const { return filas_; }
  const std::vector<RangoHoja>& Combinadas() const { return combinadas_; }

  // The cells whose value was written (Texto, Formula, Numero, Valor) since the sheet was
  // loaded or OlvidarCambios was called: what GrabarCambios puts into the user's file.
  const std::set<std::pair<int, int>>& Cambiadas() const { return cambiadas_; }
  void OlvidarCambios() { cambiadas_.clear(); }

 private:
  CeldaHoja& Tomar(int fila, int columna);
  uint16_t Internar(const EstiloHoja& e);
  void CambiarEstilo(const RangoHoja& r, const std::function<void(EstiloHoja&)>& cambio);
  void CambiarEstiloCelda(int fila, int columna, const std::function<void(EstiloHoja&)>& cambio);

  QString nombre_;
  std::map<int, std::map<int, CeldaHoja>> filas_;  // row, then column
  int ultimaFila_ = 0;
  int columnas_ = 0;
  std::vector<EstiloHoja> estilos_{EstiloHoja{}};
  std::vector<RangoHoja> combinadas_;
  std::map<int, double> anchos_;  // column -> width in characters
  std::set<std::pair<int, int>> cambiadas_;  // (row, column)
  bool anotarCambios_ = true;  // off while a workbook is loaded: what it holds is no change
  friend bool CargarLibroHoja(const QString& ruta, class LibroHoja* libro, QString* error);
};

class LibroHoja {
 public:
  // A new sheet at the end ("Hoja1", "Hoja2" ... when unnamed); the reference stays valid.
  HojaLibro& AgregarHoja(const QString& nombre = QString());
  int Hojas() const { return int(hojas_.size()); }
  HojaLibro& Hoja(int i) { return hojas_[size_t(i)]; }  // from 0
  const HojaLibro& Hoja(int i) const { return hojas_[size_t(i)]; }

  // Writes the workbook (.xlsx whatever the name's extension). Until the new file is
  // complete the old one stays whole; on failure *error says why (Spanish) and false.
  bool Grabar(const QString& ruta, QString* error) const;

  // Writes the values of the cells changed since CargarLibroHoja (Cambiadas of each sheet)
  // into the workbook at `ruta`, the one it was loaded from, and nothing else: only those
  // cells of the sheet parts are rewritten (each keeping its own look), every other part
  // of the file (other sheets, styles, charts, page set-up, shared strings) is copied as
  // it is. Texts go in as the cell's own string. Through a temporary file and a rename as
  // Grabar; false with *error (Spanish) when the file can no longer be read or written.
  bool GrabarCambios(const QString& ruta, QString* error) const;

 private:
  std::deque<HojaLibro> hojas_;  // references stay valid as sheets are added
  friend bool CargarLibroHoja(const QString& ruta, LibroHoja* libro, QString* error);
};

// Writes a file through a uniquely named temporary file in the target's folder (hidden,
// CrearTemporalDe), which `escribir` fills (it gets the temporary path) and which then
// replaces the target by one rename. A new file gets the usual permissions (in a store's
// folder, those its header gives), a replaced one keeps its own. On failure the temporary
// file is removed, the target is untouched and *error says why. A target this user may not
// read or write is refused before anything is made (NegativaReemplazo).
bool GrabarConTemporal(const QString& destino, const std::function<bool(const QString&, QString*)>& escribir,
                       QString* error);

// For tests: FallarEnEscritura n > 0 makes the n-th step of GrabarConTemporal fail (each
// call counts two steps: filling the temporary file, then the rename).
struct ControlEscrituraHoja {
  int FallarEnEscritura = 0;
  int Escrituras = 0;
};
ControlEscrituraHoja& ControlPruebasEscrituraHoja();

// ---- reading

struct CeldaLeida {
  bool esNumero = false;
  double numero = 0;
  QString texto;         // a number's text: up to 15 significant digits, "." decimal
  QString formula;       // "=..." when the cell holds a formula (texto/numero: its last value)
  QString formato;       // number format code; "" general
  int64_t fondo = -1;    // solid fill colour
  uint8_t bordes = 0;    // Borde* bits
  int alineacion = -1;   // -1 general, 0 left, 1 right, 2 centred
  bool negrita = false;
};

struct HojaLeida {
  QString nombre;
  std::map<std::pair<int, int>, CeldaLeida> celdas;  // (row, column)
  std::vector<RangoHoja> combinadas;
  int filas = 0;      // last row holding a cell
  int columnas = 0;   // last column holding a cell
  std::map<int, double> anchos;  // column -> width in characters (as AnchoColumna), where set
  const CeldaLeida* Celda(int fila, int columna) const;
  QString Texto(int fila, int columna) const;  // "" for a missing cell
};

// Reads every sheet of the workbook, in order. False, with the reason in *error (a
// Spanish text naming the workbook), when the file is missing or is not a readable .xlsx
// (a workbook of the older .xls kind is refused with a request to save it as .xlsx),
// and when it goes past what a workbook of this program can hold: a cell or a row past
// "XFD1048576", column widths over more than 16384 columns, more than kCeldasLeidas cells
// or kCombinadasLeidas merged ranges, parts that inflate to more than kParteLeida bytes
// each or kLibroLeido all together (members are read in pieces: what a member says of
// its own size is not trusted).
inline constexpr int kCeldasLeidas = 1000000;
inline constexpr int kCombinadasLeidas = 10000;
inline constexpr int64_t kParteLeida = int64_t(32) << 20;
inline constexpr int64_t kLibroLeido = int64_t(64) << 20;
bool LeerLibroHoja(const QString& ruta, std::vector<HojaLeida>* hojas, QString* error);

// Reads the workbook into `libro` (appending its sheets) so that it can be changed and
// written again: values, formulas, number formats, alignment, bold, fills, borders, merges
// and column widths are kept; anything else the file held (charts, pictures, page set-up)
// is not when it is written with Grabar, and is with GrabarCambios. False with *error as
// LeerLibroHoja, and then no sheet is appended.
bool CargarLibroHoja(const QString& ruta, LibroHoja* libro, QString* error);

}  // namespace velmara
