// The grid of reports, histories and listings, without widgets: a table of text cells
// with fixed (heading) rows and columns, a current cell, a selection, column widths,
// row heights, alignments, a font and colours, and a per-cell style (text colour,
// background, bold, alignment) for the coloured cells of reports.
//
// The table is filled and read by logic that runs without a display (the report engine,
// the find and copy services); a QTableView over ModeloCuadricula (cuadricula_vista.h)
// shows it, painting only the rows on screen, and the printer, the preview and the
// exports render the same table.
//
// Storage is compact for reports of hundreds of thousands of rows: cell texts are
// Windows-1252 bytes in one shared buffer with an 8-byte slot per cell, and styles are
// kept only for the cells that have one, as small indexes into a table of distinct styles.
// Large slot tables and text buffers live in huge pages (MemoriaCeldas).
//
// Rows, columns, widths and heights count from 0, as the old grid component did. Widths
// and heights are in twips (15 to a screen pixel). Alignments: 0 left, 1 right, 2 centred.
// A table beyond the grid's capacity throws ExcepcionCapacidadCuadricula (the old
// component's error 30009) and stays as it was.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmara {

inline constexpr int kErrorCapacidadCuadricula = 30009;

class ExcepcionCapacidadCuadricula : public std::runtime_error {
 public:
  ExcepcionCapacidadCuadricula() : std::runtime_error("capacidad de la grilla excedida") {}
};

// Colours are stored as red + 256 green + 65536 blue.
struct EstiloCelda {
  uint32_t ColorTexto = 0;
  uint32_t ColorFondo = 0xFFFFFF;
  bool Negrita = false;
  int8_t Alineacion = 0;  // 0 left, 1 right, 2 centred
  bool operator==(const EstiloCelda&) const = default;
};

// Raw bytes for the grid's slots and texts. Small tables come from the heap; large ones
// are anonymous memory aligned on 2 MB and advised into huge pages, as a long report
// fills them: on a virtual machine the first touch of each small page costs tens of
// microseconds (the 16 MB of a 100,000-row report took a tenth of a second that way).
// A released large block is kept for the next grid that needs one.
class MemoriaCeldas {
 public:
  MemoriaCeldas() = default;
  ~MemoriaCeldas() { Liberar(); }
  MemoriaCeldas(const MemoriaCeldas&) = delete;
  MemoriaCeldas& operator=(const MemoriaCeldas&) = delete;
  char* data() { return datos_; }
  const char* data() const { return datos_; }
  size_t Capacidad() const { return capacidad_; }
  // Room for at least n bytes in all; the first `conservar` bytes stay. Throws
  // std::bad_alloc when the memory cannot be had.
  void Asegurar(size_t n, size_t conservar);
  void Intercambiar(MemoriaCeldas& otra) noexcept;
  void Liberar() noexcept;

 private:
  char* datos_ = nullptr;
  size_t capacidad_ = 0;
  bool grande_ = false;  // mapped in huge pages, else from the heap
};

class Cuadricula {
 public:
  // Told of every change, so that a view can follow. Between IniciarLote and TerminarLote
  // no event is sent; TerminarLote sends one EstructuraCambiada.
  class Observador {
   public:
    virtual ~Observador() = default;
    virtual void AntesDeCambiarEstructura() = 0;
    virtual void EstructuraCambiada() = 0;
    virtual void CeldasCambiadas(int fila1, int col1, int fila2, int col2) = 0;
    virtual void VistaCambiada() = 0;  // current cell, selection, top row, widths, font
  };

  Cuadricula();
  Cuadricula(const Cuadricula&) = delete;
  Cuadricula& operator=(const Cuadricula&) = delete;

  // --- Size ---
  int Rows() const { return filas_; }
  void Rows(int n);
  int Cols() const { return columnas_; }
  void Cols(int n);
  int FixedRows() const { return filasFijas_; }
  void FixedRows(int n);  // at most Rows() - 1
  int FixedCols() const { return columnasFijas_; }
  void FixedCols(int n);

  // --- Current cell and selection ---
  int Row() const { return fila_; }
  void Row(int r);  // also collapses the selection's rows onto it
  int Col() const { return col_; }
  void Col(int c);
  int SelStartRow() const { return selFila1_; }
  int SelEndRow() const { return selFila2_; }
  int SelStartCol() const { return selCol1_; }
  int SelEndCol() const { return selCol2_; }
  // Selects the block between the two corners (in any order); the current cell stays.
  void Seleccionar(int fila1, int col1, int fila2, int col2);
  // First scrollable row and column shown.
  int TopRow() const { return filaSuperior_; }
  void TopRow(int r);
  int LeftCol() const { return colIzquierda_; }
  void LeftCol(int c);
  // Inner width of the window that shows the grid (twips); 0 while none does.
  int AnchoVisible() const { return anchoVisible_; }
  void AnchoVisible(int twips) { anchoVisible_ = twips; }

  // --- Texts ---
  QString Text() const { return TextMatrix(fila_, col_); }  // the current cell
  void Text(const QString& texto) { TextMatrix(fila_, col_, texto); }
  QString TextMatrix(int fila, int col) const;
  void TextMatrix(int fila, int col, const QString& texto);
  // The same in Windows-1252 bytes, for engines (no conversion).
  std::string_view TextoCelda(int fila, int col) const;
  void FijarTextoCelda(int fila, int col, std::string_view texto);
  // The texts of n cells of a row from column col on, one after another in bytes
  // (largos[i] bytes each): a report writes its rows so. Cells outside the grid are left.
  void FijarTextosFila(int fila, int col, std::string_view bytes, const uint32_t* largos, int n);

  // --- Geometry and looks ---
  int ColWidth(int col) const;
  void ColWidth(int col, int twips);
  int RowHeight(int fila) const;
  void RowHeight(int fila, int twips);  // fila -1: every row
  int ColAlignment(int col) const;
  void ColAlignment(int col, int alineacion);
  int FixedAlignment(int col) const;
  void FixedAlignment(int col, int alineacion);
  QString FontName() const { return fuente_; }
  void FontName(const QString& nombre);
  double FontSize() const { return tamano_; }
  void FontSize(double puntos);
  bool FontBold() const { return negrita_; }
  void FontBold(bool b);
  uint32_t BackColor() const { return fondo_; }
  void BackColor(uint32_t color);
  uint32_t ForeColor() const { return texto_; }
  void ForeColor(uint32_t color);

  // --- Per-cell styles (the coloured cells) ---
  const EstiloCelda* Estilo(int fila, int col) const;  // nullptr: none
  void FijarEstilo(int fila, int col, const EstiloCelda& estilo);
  void QuitarEstilo(int fila, int col);
  void QuitarEstilos();
  size_t CeldasConEstilo() const { return estilos_.size(); }

  // --- Capacity ---
  // Most cells the grid holds (rows x columns); texts together stay below 4 GB.
  static int64_t CapacidadCeldas();
  static void FijarCapacidadCeldas(int64_t celdas);  // <= 0: the standard capacity

  // --- Views ---
  void FijarObservador(Observador* o) { observador_ = o; }
  Observador* ObservadorActual() const { return observador_; }
  void IniciarLote();
  void TerminarLote();

  // Room for this many rows (of the current columns) and bytes of text, so that a
  // report of known size fills the grid without moving it.
  void Reservar(int filas, size_t bytesTextos);

  // Rows listed in place, for an engine that writes a long table row after row: room
  // for `mas` bytes after the `escritos` bytes it has already written past the end of
  // the texts (they move along when the buffer grows). The pointer is to the first of
  // those bytes and holds until the grid next changes.
  char* EspacioTextos(size_t escritos, size_t mas) {
    if (largoTextos_ + escritos + mas > textos_.Capacidad()) CrecerTextos(largoTextos_ + escritos + mas, largoTextos_ + escritos);
    return textos_.data() + largoTextos_;
  }
  // The bytes written there become the texts of the last row's first n cells (largos[i]
  // bytes each) as FijarTextosFila(Rows() - 1, 0, ...) writes them, and an empty row is
  // added after it as Rows(Rows() + 1) adds it.
  void CerrarFilaEscrita(const uint32_t* largos, int n);

  // Many rows written at once, for an engine that fills them on several threads: room
  // after the last row (the empty one a report writes into next) for `filas` rows in all
  // and after the texts for `bytes` bytes. The rows from Rows() - 1 on are written through
  // the returned slots (columns Cols() each, row by row, every slot of them: inicio counts
  // from the start of the texts, where BytesTextos() is the first new byte) and the bytes
  // through *textos, then CerrarFilasEscritas makes them the grid's. Throws
  // ExcepcionCapacidadCuadricula beyond the grid's capacity, as Rows() does.
  struct Ranura {
    uint32_t inicio = 0;
    uint32_t largo = 0;
  };
  Ranura* EspacioFilas(int filas, size_t bytes, char** textos);
  // The `filas` rows and `bytes` bytes written there become the grid's, and an empty row
  // is added after them.
  void CerrarFilasEscritas(int filas, size_t bytes);

  // Bytes held by the texts' buffer (for measures).
  size_t BytesTextos() const { return largoTextos_; }

 private:
  static uint64_t Clave(int fila, int col) { return (uint64_t(uint32_t(fila)) << 32) | uint32_t(col); }
  Ranura* Ranuras() { return reinterpret_cast<Ranura*>(ranuras_.data()); }
  const Ranura* Ranuras() const { return reinterpret_cast<const Ranura*>(ranuras_.data()); }
  size_t NumRanuras() const { return size_t(filas_) * size_t(columnas_); }
  // Slots for n cells in all, the new ones (past the current cells) empty.
  void AmpliarRanuras(size_t n);
  void CrecerTextos(size_t n, size_t conservar);
  void AnadirTextos(std::string_view texto);
  bool Dentro(int fila, int col) const { return fila >= 0 && fila < filas_ && col >= 0 && col < columnas_; }
  void Redimensionar(int filas, int columnas);
  void VerificarCapacidad(int filas, int columnas) const;
  void Compactar();
  void AvisarAntes();
  void AvisarEstructura();
  void AvisarCeldas(int f1, int c1, int f2, int c2);
  void AvisarVista();
  void Acotar();

  int filas_ = 0, columnas_ = 0, filasFijas_ = 0, columnasFijas_ = 0;
  int fila_ = 0, col_ = 0;
  int selFila1_ = 0, selFila2_ = 0, selCol1_ = 0, selCol2_ = 0;
  int filaSuperior_ = 0, colIzquierda_ = 0;
  int anchoVisible_ = 0;
  MemoriaCeldas ranuras_;           // filas_ x columnas_ slots, row by row
  MemoriaCeldas textos_;            // every cell's bytes: the first largoTextos_ in use
  size_t largoTextos_ = 0;
  size_t textosMuertos_ = 0;        // bytes no slot points to any more
  std::vector<int> anchos_;         // per column
  std::vector<int> alineaciones_;   // per column
  std::vector<int> alineacionesFijas_;
  std::vector<int> altos_;          // per row; empty while every row has altoFila_
  int altoFila_ = 240;
  QString fuente_ = QStringLiteral("MS Sans Serif");
  double tamano_ = 8;
  bool negrita_ = false;
  uint32_t fondo_ = 0xFFFFFF, texto_ = 0;
  std::vector<EstiloCelda> paleta_;
  std::unordered_map<uint64_t, uint32_t> estilos_;
  Observador* observador_ = nullptr;
  int lote_ = 0;
};

// How a cell is drawn, decided once for the screen and the printed page alike: header
// cells (fixed rows and fixed columns) are bold; a header cell takes its column's fixed
// alignment and any other cell the column alignment; a cell with a style is shaded (in
// its colours on screen, light grey on paper) and draws bold when its style says so; on
// screen its text takes the style's alignment, as the cell was drawn with it.
struct AspectoCelda {
  bool Cabecera = false;         // fixed row or fixed column
  bool Sombreada = false;        // carries a style
  bool Negrita = false;          // header, or a bold style
  int Alineacion = 0;            // of the column: fixed alignment for a header cell
  int AlineacionPantalla = 0;    // the style's when it has one, else Alineacion
  uint32_t ColorTexto = 0;       // the style's, else the grid's (ignored for unstyled headers)
  uint32_t ColorFondo = 0xFFFFFF;
};
AspectoCelda AspectoDeCelda(const Cuadricula& grilla, int fila, int col);

}  // namespace velmara
