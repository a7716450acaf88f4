// The pick list without widgets: what a caller asks of the list window (ParametrosVentana)
// and gets back (ResultadoVentana), and the model that lists any fixed-length record file
// one page at a time: paging and cursor, geometry in pixels, the texts of the rows (dates,
// computed columns), search, type-ahead, marks, sort, explore, the record information and
// the detail lines of a template. The dialogs (editor/ventana_lista.h, editor/ventana2.h)
// paint, take keys and mouse and call this; tests call it directly.
//
// Columns count from 1 in every argument; the vectors of the parameters hold column k at
// element k - 1. Colours are red + 256 green + 65536 blue.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/registros.h"

namespace velmara {

// What the caller describes before showing the list. A default value holds what the
// callers of this program use (fonts, colours, one caption row, a raised caption band,
// close on pick); ParametrosVentanaPredeterminados() adds the settings they copy.
struct ParametrosVentana {
  QString RutaVentana;
  int LargoRegistroVentana = 0;
  QString TituloVentana;
  int NumColumnasVentana = 0;
  std::vector<int> InicioColumnaVentana;  // 1-based field start of each column
  std::vector<int> LargoColumnaVentana;
  int ColumnaNumeroVentana = 0;           // 1: a leading column with the record number
  std::vector<int> AnchosVentana;         // pixels; the number column's first when it has one
  std::vector<QString> FormatosVentana;   // blanks, "FFFFFFFF", a pattern, or "pattern@a,b,op"
  std::vector<int> AlineacionVentana;     // like AnchosVentana: 0 left, 1 right, 2 centred
  int FilasTituloVentana = 1;
  std::vector<std::vector<QString>> TitulosVentana;  // [caption row][column], both from 0

  QString FuenteTitulosVentana = QStringLiteral("Arial");
  int TamanoFuenteTitulosVentana = 8;
  int NegrillaTitulosVentana = 0;
  int CursivaTitulosVentana = 0;
  uint32_t ColorTitulosVentana = 0x0000FF;       // red
  uint32_t ColorFondoTitulosVentana = 0xC0C0C0;  // light grey
  uint32_t ColorDivisionesVentana = 0;
  int RelieveVentana = -1;
  QString FuenteVentana = QStringLiteral("Arial");
  int TamanoFuenteVentana = 8;
  int NegrillaVentana = 0;
  uint32_t ColorTextoVentana = 0;
  uint32_t ColorLineasVentana = 0xC0C0C0;
  uint32_t ColorCursorVentana = 0xFFFFFF;

  int IzquierdaVentana = 0, ArribaVentana = 0;   // pixels
  int CentrarVentana = 0;
  int RenglonesVentana = 20;
  int PrimerRegistroVentana = 1;
  int RenglonActualVentana = 1;
  int NumeroVentana = 0;                         // VTINFO<nn>.DAT
  int AccionFlechasVentana = 0;
  int CerrarAlElegir = -1;
  int MarcarEnVentana = 0;
  int PosMarcaVentana = 0;
  int PermitirOrdenar = 0;
  int PermitirExplorar = 0;
  QString ExtensionExplorarVentana;
  QString FiltroExplorarVentana;                 // "Proveedores (*.PRO)|*.PRO"
  int AyudaVentana = 0;                          // 0: the window's own topic 8
  int BusquedaDinamicaActiva = 0;

  int ConCasillaVentana = 0;
  QString TextoCasilla;
  int IzquierdaCasilla = 0, ArribaCasilla = 0;
  uint32_t ColorTextoCasilla = 0;
  uint32_t ColorFondoCasilla = 0xC0C0C0;
  int ValorCasillaVentana = 0;

  // Only the list with a detail grid.
  int VentanaConDetalle = 0;
  int TipoPlantilla = 0;  // 0 insumo templates (document records), 1 work templates (contract records)

  // The caller's return label: called with "" and then the answer (the picked code,
  // "CONTROLTAB" or "CLICKORDENAMIENTO") for every answer, inside the window's event.
  std::function<void(const QString&)> EtiquetaRetornoVentana;
};

// Adds a data column: the field it shows (start and length, as the record layouts give
// them), its caption (the callers pad it with a blank on each side), width in pixels,
// format and alignment; the caption goes to the first caption row.
void AgregarColumnaVentana(ParametrosVentana* p, CampoRegistro campo, const QString& titulo, int ancho,
                           const QString& formato = QString(), int alineacion = 0);

// What the caller reads once the window has closed.
struct ResultadoVentana {
  int PrimerRegistroVentana = 1;
  int RenglonActualVentana = 1;
  QString RutaVentana;
  int MarcasCambiadasVentana = 0;
  int ValorCasillaVentana = 0;
  std::vector<int> AnchosVentana;
  int IzquierdaVentana = 0, ArribaVentana = 0;
};

// A value with the settings the callers copy: rows per page, the arrow action, type-ahead,
// the rows' font size and the cursor colour (white exclusive-or "Fondo Celda").
ParametrosVentana ParametrosVentanaPredeterminados();

// The file the pick window listed when it wrote its last answer (a database list may have
// been pointed at another file with Explorar meanwhile).
QString& RutaRespuestaVentana();

// The help topic of the pick windows.
inline constexpr int TemaAyudaVentana = 8;

// The answers written into the caller's label besides a code.
inline const QString kRespuestaControlTab = QStringLiteral("CONTROLTAB");
inline const QString kRespuestaOrdenamiento = QStringLiteral("CLICKORDENAMIENTO");

// ---- Geometry file VTINFO<nn>.DAT of the program folder ----
QString RutaInfoVentana(int numeroVentana);
// Reads left, top and the widths (entries 1..NumColumnasVentana of AnchosVentana) into the
// parameters as far as the file goes; a missing file changes nothing. False when missing.
bool LeerInfoVentana(ParametrosVentana* p);
// Writes the file whole (through a temporary file that then replaces it). False, after
// telling the user, when it cannot be written.
bool GrabarInfoVentana(const ParametrosVentana& p);

// One computed column "pattern@a,b,op".
struct ColumnaCalculada {
  bool valida = false;
  std::string patron;
  int a = 0, b = 0;
  std::string operacion;
};
ColumnaCalculada LeerColumnaCalculada(std::string_view formato);

// A line of a template's detail; its quantity is a field of this many characters.
constexpr int kLargoCantidadDetalle = 10;
struct RenglonDetalle {
  std::string codigo, descripcion, cantidad;
};
// Windows-1252, as the descriptions read from the store.
inline const std::string kInsumoNoEncontrado = "*** No se encontr\xF3 el insumo";

// What the rows of a page show.
struct RenglonVentana {
  int registro = 0;
  bool negrita = false;
  std::vector<std::string> textos;  // one per data column, not yet cut to the column
};

// The search options of the find dialog.
struct OpcionesBusquedaVentana {
  bool haciaAtras = false;
  bool cualquierOrden = false;
};

class ModeloVentana {
 public:
  explicit ModeloVentana(ParametrosVentana parametros);
  ModeloVentana(const ModeloVentana&) = delete;
  ModeloVentana& operator=(const ModeloVentana&) = delete;

  ParametrosVentana& P() { return p_; }
  const ParametrosVentana& P() const { return p_; }
  ResultadoVentana Resultado() const;

  // ---- The listed file ----
  // Opens RutaVentana (read-only unless marking is allowed) and counts its records;
  // a missing file gives 0 records.
  void AbrirArchivoVentana();
  void CerrarArchivoVentana();
  int NumRegistrosVentana() const { return numRegistros_; }
  bool LeerRegistroVentana(int n, std::string* reg);
  // The caption: title, " [", count, "]"; with explore, title, " [", path, "] - ", count.
  QString TituloCompleto() const;

  // ---- Geometry (pixels of the list canvas) ----
  // Opens the file and lays the list out for rows of altoRenglon pixels, with at most
  // altoDisponible pixels for the canvas (0: no limit): rows per page, first record pulled
  // back so the last page is full, cursor row kept on the page, canvas size.
  void AjustarGeometriaVentana(int altoRenglon, int altoDisponible = 0);
  int RenglonesPaginaVentana() const { return renglones_; }
  int AltoRenglonVentana() const { return alto_; }
  int AnchoListaVentana() const;
  int AltoListaVentana() const;
  int AltoTitulos() const { return p_.FilasTituloVentana * (alto_ + 1) + 1; }
  // Width of column c (1..n; 0 the number column).
  int AnchoColumna(int c) const;
  int AlineacionColumna(int c) const;
  // Left edge of column c (1..n; 0 the number column).
  int XColumna(int c) const;
  // Text top of page row r (1-based).
  int YRenglon(int r) const { return (r + p_.FilasTituloVentana - 1) * (alto_ + 1) + 2; }
  // Page row under y (below the caption band); 0 or less outside the rows.
  int RenglonEnY(int y) const;
  // Data column whose right boundary lies less than 4 pixels from x in the caption band; 0 none.
  int ColumnaEnBorde(int x, int y) const;
  // Widens or narrows a data column by the distance dragged; never below 6 pixels.
  void CambiarAnchoColumna(int c, int distancia);
  // Widens each data column narrower than one of its captions, as `medida` measures a text
  // in the caption font, so that every caption shows whole. For the caller's widths only:
  // the widths read from the geometry file are the user's and stay as they are.
  void DarLugarATitulos(const std::function<int(const QString&)>& medida);
  // Widens each figure column (ColumnaCifraVentana) narrower than the widest figure its
  // field can give, as `ancho` measures n characters of figures in the rows' font, so that
  // the figures show whole in the rows' own letter. For the caller's widths only, as for the
  // captions; a width the user left narrower shows its figures in a smaller letter.
  void DarLugarACifras(const std::function<int(int caracteres)>& ancho);
  // The widths are laid out for the size 9 font, and the geometry file keeps them at that
  // size whatever the font they were left at: at a larger size each column grows in
  // proportion from the wider of its laid-out width (`disenados`, before the geometry file)
  // and the width the user left, so that codes and figures still show whole and a width
  // left at one size never outlives a change of size.
  void AnchosParaLaFuente(const std::vector<int>& disenados);
  // How much the columns grow at the rows' font: its size over 9; 1 up to 9.
  double EscalaAnchos() const;
  // The widths as the geometry file keeps them: at the size 9 font.
  std::vector<int> AnchosAlTamanoDisenado() const;
  // The scroll bar shows only when the records do not fit on one page.
  bool ConBarra() const { return renglones_ < numRegistros_; }
  int MaximoBarra() const { return std::max(1, numRegistros_ - renglones_ + 1); }

  // ---- Rows ----
  // Whether column c shows a figure (an amount, a quantity, a percentage: a number
  // pattern, or a value computed from two columns), drawn whole however narrow the column.
  bool ColumnaCifraVentana(int c) const;
  // Whether column c is computed ("pattern@a,b,op") rather than read from its own field.
  bool ColumnaCalculadaVentana(int c) const;
  // The characters of the longest figure column c can show: its field's length, or for a
  // computed column the longer operand's and two more (a sign and a carried digit).
  int LargoCifraVentana(int c) const;
  // Field of column c of the record as the rows show it: trimmed; a date "YYYY-MM-DD"
  // (empty unless 8 characters); a computed column's value when `calcular`.
  std::string TextoColumnaVentana(std::string_view reg, int c, bool calcular) const;
  // The page: only its records are read.
  std::vector<RenglonVentana> RenglonesPagina(bool calcular);

  // ---- Moving ----
  int RegistroActual() const { return p_.PrimerRegistroVentana + p_.RenglonActualVentana - 1; }
  // Shows the page of n (pages aligned on multiples of L from record 1, the last one full).
  void IrARegistroVentana(int n);
  void PaginaAnterior();     // Page Up
  void PaginaSiguiente();    // Page Down
  void InicioPagina();       // Home
  void FinPagina();          // End
  void RenglonAnterior();    // Up
  void RenglonSiguiente();   // Down
  void SubirDentroPagina();  // up with wrapping inside the page
  void BajarDentroPagina();
  void PrimeraPagina();      // Ctrl+Home
  void UltimaPagina();       // Ctrl+End
  // The scroll bar moved by the user.
  void FijarPrimerRegistro(int n);
  // Makes page row r the cursor row (a click); false when r is not a row.
  bool ElegirRenglon(int r);

  // ---- Picking ----
  // The trimmed key (column 1) of the current record; false when there is none.
  bool CodigoActual(QString* codigo);
  // Writes "" and the answer into the caller's label.
  void Responder(const QString& respuesta);

  // ---- Search ----
  // Two passes from the start record, never the record itself; 0 when nothing found.
  int BuscarTextoVentana(std::string_view texto, int inicio, const OpcionesBusquedaVentana& op);
  // One range (desde > hasta when searching backwards). Plain search: true with *encontrado
  // at the first record found. Any word order: *encontrado at the record whose field holds
  // the most words, and false whatever the result, as the whole range is scanned.
  bool BuscarEnRangoVentana(const std::string& textoMayusculas, int desde, int hasta, int* encontrado,
                            const std::vector<std::string>& palabras, bool haciaAtras);

  // ---- Type-ahead ----
  // One line per record in file order: the trimmed fields of columns 2..n each after a
  // blank, trimmed. Built when first asked for, rebuilt after a sort or an explore.
  void LlenarListaBusqueda();
  bool ListaBusquedaLlena() const { return listaLlena_; }
  const std::vector<std::string>& ListaBusqueda() const { return lista_; }
  // The first line beginning with the text, without regard to case; -1 when none.
  int BuscarEnListaBusqueda(std::string_view texto);

  // ---- Marks ----
  // Toggles the mark of the record on page row r.
  bool AlternarMarcaVentana(int r);
  // Marking commands 0..9. Command 5 takes the criteria (nullptr: the dialog was cancelled).
  void MarcarRegistrosVentana(int comando, const std::vector<QString>* criterios = nullptr);
  int MarcasCambiadasVentana() const { return marcasCambiadas_; }

  // ---- Sort and explore ----
  // Sorts the file in place by the columns in the order given (1-based column numbers), 1
  // ascending or 2 descending, then reopens it. False when the sort failed.
  bool OrdenarArchivoVentana(const std::vector<int>& ordenColumnas, int sentido);
  // Lists another file: the chosen name without its extension, "." and the explore extension.
  // An empty name changes nothing; a folder that does not exist is told and changes nothing.
  bool ExplorarArchivoVentana(const QString& elegido);

  // ---- Record information ----
  // Per column its captions each followed by ": ", the trimmed field; empty without a record.
  // A computed column has no field of its own: its line shows the value the rows show for
  // the record (computed when `calcular`, as the window's rows are).
  QString TextoInfoVentana(bool calcular = true);

  // ---- Template detail ----
  // Lines of the current record with a code, in their order.
  std::vector<RenglonDetalle> LlenarDetalleVentana();

 private:
  void AcotarPagina();
  bool EscribirRegistroVentana(int n, const std::string& reg);

  ParametrosVentana p_;
  ArchivoRegistros archivo_;
  int numRegistros_ = 0;
  int renglones_ = 0;
  int alto_ = 13;
  int marcasCambiadas_ = 0;
  std::vector<std::string> lista_;
  bool listaLlena_ = false;
};

}  // namespace velmara
