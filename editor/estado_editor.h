// The table editor's values: what a host window fills before it opens the editor (the
// file, its columns, the look of the grid, where to open) and what the editor keeps while
// it runs (the rows on screen, the cursor, the change flags, the geometry it worked out).
//
// Each editor window owns its editor and so its values (editor/logica_ventana_editor.h):
// a window opened over another leaves the other's values alone. Positions are 1-based character
// positions in the record; sizes and positions on the canvas are pixels. Record counts
// are 32-bit: the editor opens files of any length this program can hold.
#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "platform/aspecto.h"  // ColorDesdeValor: the colours below as Qt draws them
#include "kernel/registros.h"

namespace velmara {

// Colours are kept as stored: red + 256 green + 65536 blue.
using ColorEditor = uint32_t;
// Entry n (0..15) of the 16 basic colours.
ColorEditor QBColor(int n);

// The three views (values of ModoEditor).
namespace Vista {
enum : int { Tabla = 0, Ficha = 1, Creacion = 2 };
}  // namespace Vista

// One column (field) of the editor.
struct ColumnaEditor {
  int InicioCampo = 0;              // start of the field in the record
  int LargoCampo = 0;               // its length
  std::vector<QString> Titulos;     // caption of each caption row (usually " Código ")
  int Ancho = 0;                    // pixels
  int Alineacion = 0;               // 0 left, 1 right, 2 centred
  std::string Formato;              // display and entry format (editor/tipos_campo.h)
  bool Oculta = false;
  bool Bloqueada = false;
  bool Obligatoria = false;
  std::string ValorPredeterminado;  // text of a new record's field ("" none)
  int LineasCampo = 0;              // card view: text lines (0 = one)
  int XFicha = 0, YFicha = 0;       // designed card: where the field stands
  int SangriaBlancos = 0;           // table view: blanks its text and the edit box stand in
  // The caption the user sees for the field where the window's picture carries it (a
  // card's lines, totals and boxes), when that differs from the title: what messages name.
  QString Rotulo;
  QString Titulo(int fila = 1) const {
    return fila >= 1 && size_t(fila) <= Titulos.size() ? Titulos[size_t(fila - 1)] : QString();
  }
  // The caption's rows as one name, for messages: "Total Nominal".
  QString TituloCompleto() const {
    QStringList partes;
    for (const QString& t : Titulos)
      if (!t.trimmed().isEmpty()) partes << t.trimmed();
    return partes.join(u' ');
  }
};

// A column from a field of a typed record layout: start, length and caption (with a
// blank on each side) from the layout, the format from the field's kind (blanks of the
// field's width for text and codes, "FFFFFFFF" for dates, "#########0.00" for numbers).
ColumnaEditor ColumnaDesdeDiseno(const DisenoRegistro& diseno, int campo, int ancho, int alineacion = -1);

// The scroll bar as the editor wants it; the widget follows and ignores the change
// events of values it was given.
struct EstadoBarra {
  bool Visible = false;
  int Minimo = 1, Maximo = 1, Valor = 1;
  int CambioPequeno = 1, CambioGrande = 1;
  QRect Rect;  // in the window's client area
};

// The edit box over the current cell.
struct EstadoCaja {
  bool Visible = false;
  QRect Rect;                 // on the canvas
  QString Texto;
  int Cursor = 0;             // characters before the caret
  bool SeleccionarTodo = false;
  int LargoMaximo = 0;        // 0: no limit
  QString Ayuda;              // tooltip
  ColorEditor ColorFondo = 0xFFFFFF;
  ColorEditor ColorTexto = 0;
  bool Multilinea = false;
};

struct EstadoEditor {
  // ---- The edited file ----
  QString RutaArchivoActual;
  int LargoRegistroActual = 0;
  // The layout of its records: what the field under each column holds (a number field
  // shown as free text is still a number). Null: the columns' formats alone tell.
  const DisenoRegistro* DisenoEditado = nullptr;
  int PosicionMarca = 0;             // mark byte: "M" marked, blank not
  bool ConIndiceCodigos = false;
  int InicioCodigo = 1, LargoCodigo = 9;
  // The file's code index: the host copies the store's index of the file here before
  // opening (IndiceCopiar) and back after closing when ArchivoModificado.
  IndiceCodigos IndiceCodigosEditor;
  bool VerificarUsoRegistros = false;
  int PosicionUso = 0;
  int ColumnaSinCopia = 0;           // blanked in a pasted or duplicated record
  int ColumnaFactor = 0;             // scaled by Multiplicar; 0 none
  std::vector<int> ColumnasAvisoCambio;  // a change here sends "CAMPO" (first 200)
  int ColumnaLista = 0;
  std::vector<std::string> ValoresLista;
  int ColumnaReferencia = 0;         // holds a code of another file; 0 none
  const IndiceCodigos* IndiceReferencia = nullptr;
  // Where the card view finds and draws the description of that code.
  QString RutaVinculo;
  int LargoRegistroVinculo = 0;
  int InicioDescripcionVinculo = 0, LargoDescripcionVinculo = 0;
  int AnchoDescripcionVinculo = 0, IzquierdaDescripcionVinculo = 0, ArribaDescripcionVinculo = 0;
  bool PermiteEliminar = true;
  // A record read holding a carriage return is cleaned (control characters to blanks) and
  // written back at once.
  bool RepararRetornos = false;
  bool MostrarUltimoCodigo = false;
  bool MostrarPosicion = false;
  bool PosicionConBlancos = false;   // each number of the position box after one blank

  // ---- Columns ----
  std::vector<ColumnaEditor> Columnas;  // column c (1..NumColumnas) is Columnas[c - 1]
  int FilasTitulo = 1;
  int ColumnasFijas = 0;                // leading record-number column: 0 or 1
  int AnchoColumnaFija = 0;             // its width in pixels
  int AlineacionColumnaFija = 0;
  QString TituloColumnaFija;
  int NumeroCamposCriterio = 0;

  // ---- Look and layout ----
  int RenglonesPagina = 37;             // rows per table page asked for
  QString FuenteEditor = QStringLiteral("Arial");
  double TamanoFuenteEditor = 9;
  // How much larger than laid out the views show (editor/escala_vista.h): every measure
  // here stays the view's own, the widgets multiply them by this.
  double EscalaVista = 1;
  bool NegrillaEditor = false;
  QString FuenteTitulosEditor = QStringLiteral("Arial");
  double TamanoFuenteTitulosEditor = 9;
  bool NegrillaTitulosEditor = false, CursivaTitulosEditor = false;
  ColorEditor ColorTitulosEditor = 0x0000FF;       // QBColor 12
  ColorEditor ColorFondoTitulosEditor = 0xC0C0C0;  // QBColor 7
  ColorEditor ColorDivisionesEditor = 0;
  ColorEditor ColorTextoEditor = 0;
  ColorEditor ColorLineasEditor = 0xC0C0C0;
  ColorEditor ColorFondoEditor = 0xFFFFFF;         // canvas; the edit box while editing
  ColorEditor ColorTextoCaja = 0;
  ColorEditor ColorFondoCaja = 0xFFFFC0;           // the edit box in navigation
  ColorEditor ColorFondoInfo = 0xE0E0E0;
  ColorEditor ColorColumnaAlterna = 0xFFFFFF;
  bool RelieveEditor = true;
  QString ImagenTabla, ImagenFicha, ImagenCreacion;  // picture files ("" none)
  int IzquierdaImagenTabla = 0, ArribaImagenTabla = 0;
  int IzquierdaImagenFicha = 0, ArribaImagenFicha = 0;
  // Where the card and creation pictures draw their frame's right border (the card's header
  // line ends before it); 0: no frame, the canvas's right edge.
  int DerechaMarcoFicha = 0;
  bool TitulosSobreImagen = false;
  bool FichaPersonalizada = false;
  QRect BarraFichaDisenada;  // designed card: left, top and height of its scroll bar (null: beside the card)
  int SeparacionFicha = 0;
  int RenglonesMatriz = 0, CamposRenglon = 0;
  int IzquierdaVentanaEditor = 30, ArribaVentanaEditor = 20;
  bool CentrarVentanaEditor = true;
  int IzquierdaLienzo = 0, ArribaLienzo = 0, MargenDerechoLienzo = 0, MargenInferiorLienzo = 0;
  bool MostrarMarcaFicha = false;
  bool SinEcoFicha = false;  // a card whose values need no echo beside them
  int PosXMarcaFicha = 750, PosYMarcaFicha = 8;
  // The caption of the mark's box, painted left of it as the windows' check boxes have theirs.
  QString TextoMarcaFicha = QStringLiteral("Marcado");
  // Line pages of a designed card: RenglonesPorPagina of its RenglonesMatriz lines at a
  // time, placed where the card puts its first lines (0: every line at once).
  int RenglonesPorPagina = 0;
  int PrimerRenglon = 1;                              // first line shown
  int PrimerCampoVisible = 0, UltimoCampoVisible = 0;  // fields of the lines shown
  int AccionEnterEditor = 0;    // 0 next row; 1 next column; 2 next row, then next column
  int AccionFlechasEditor = 0;  // 0 turn the page at its ends; 1 wrap inside the page
  // Cards of documents, contracts and payments: a new record read starts on its first
  // field neither hidden nor locked, wherever the cursor stood; Ctrl+End takes the last
  // record's first field instead of its last.
  bool NuevoEnPrimerCampo = false;
  bool FinEnPrimerCampo = false;
  // Ctrl+Shift+Tab opens the marking dialog from a card too (documents, contracts and
  // payments); the masters' cards have no such key.
  bool MarcarEnFicha = false;
  // Ctrl+Shift+M on a file without marked records says so; documents, contracts and
  // payments move nothing without a word.
  bool AvisoSinMarcados = true;

  // ---- View and position (set to open at; kept while running) ----
  int ModoEditor = Vista::Tabla;  // Vista::Tabla, Vista::Ficha, Vista::Creacion
  int PrimerRegistroVisible = 1;
  int RegistroActual = 1;       // table: row of the page; card views: record number
  int ColumnaActual = 1;

  // ---- Kept by the editor ----
  int32_t NumRegistros = 0;
  int RenglonesVisibles = 0;
  // [row 0..RenglonesVisibles-1][column 0..NumColumnas]: trimmed texts of the rows on
  // screen, Windows-1252; the last entry is the mark byte.
  std::vector<std::vector<std::string>> CeldasEditor;
  std::vector<std::pair<std::string, std::string>> CambiosCodigo;  // (as read, as saved)
  bool CambiosPendientes = false;
  bool ArchivoModificado = false;
  bool ModoNavegacion = true;
  bool DesplazamientoActivo = true;
  bool EditorActivado = false;
  int AltoRenglon = 15;
  int MargenIzquierdoEditor = 0, MargenSuperiorEditor = 0;
  int SeparadorDecimalEditor = '.';
  std::string UltimoCodigo, UltimaDescripcion;
  int PrimerCampoComponente = 1;
  QString RutaListado;
  std::vector<int> OrdenColumnasListado;
  std::vector<bool> VisibleColumnaListado;
  // The unsaved-changes question at closing or leaving creation.
  QString PreguntaCierre = QStringLiteral("Ha realizado cambios. Desea grabarlos?");
  bool EditorDesdeInforme = false;
  std::string CodigoPropuesto;
  int BotonRatonEditor = 0, MayusRatonEditor = 0, XRatonEditor = 0, YRatonEditor = 0;
  std::string RegistroAnteriorEditor, RegistroNuevoEditor;

  // ---- Geometry worked out at opening ----
  int AnchoLienzo = 0, AltoLienzo = 0;
  int ColumnaAnchoFicha = 0;    // index (fixed columns first) of the widest card column
  int AnchoVentana = 0, AltoVentana = 0;  // client size of the host window
  int IzquierdaVentana = 0, ArribaVentana = 0;
  QRect RectLienzo;             // in the window's client area
  EstadoBarra Barra;
  EstadoCaja Caja;
  QImage Marco;                 // the view's frame over its picture: what clearing restores
  QImage Lienzo;                // what the canvas shows now
  QSize Pantalla = QSize(1280, 1024);  // screen size the window is fitted into

  int NumColumnas() const { return int(Columnas.size()); }
  ColumnaEditor& Col(int c) { return Columnas[size_t(c - 1)]; }
  const ColumnaEditor& Col(int c) const { return Columnas[size_t(c - 1)]; }
  // Width in pixels of entry k of the widths, the fixed columns first (1..ColumnasFijas
  // + NumColumnas).
  int AnchoColumna(int k) const;
  int AlineacionColumna(int k) const;
};

}  // namespace velmara
