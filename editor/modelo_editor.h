// The table editor without widgets: one generic editor over a file of fixed-length
// records, shown as a grid of cells in three views (table, card "1 x 1", creation of a
// new record after the last one).
//
// A host window does not subclass it: it owns one (LogicaVentanaEditor::Editor(), so
// that windows open at once edit side by side). Its layout routine fills the values of
// EstadoEditor (editor/estado_editor.h) in it, sets the hooks of
// GanchosEditor, then calls IniciarEditor() and ActivarEditor(); its widgets
// (LienzoEditor, CajaEdicion, BarraEditor) pass keys, clicks and scroll-bar changes to
// the operations below and show what the model drew (Lienzo), where the edit box goes
// (Caja) and how the bar stands (Barra). Its close handler calls
// ConfirmarCierreEditor(false). Everything here runs headless: tests drive a host's
// whole session through these calls.
//
// A view reads only the rows it shows: opening or scrolling a file of any size costs one
// page of reads. The code index comes from the store's index of the file while that
// still describes the file, and is rebuilt only when it is stale.
//
// The notices "CAMPO", "CAMBIO", "GRABAR" and "RECODIFICA" reach the host through
// GanchosEditor::Aviso, once per notice, repeated words too; the host answers "CANCELAR"
// to refuse a "CAMBIO".
#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/comandos_registro.h"
#include "kernel/puerta.h"
#include "editor/estado_editor.h"
#include "editor/navegacion.h"
#include "kernel/transaccion.h"

class QPainter;

namespace velmara {

class Cuadricula;

// The records a page save writes: (record number, the record as it will be stored), in
// page order; a number past the end of the file appends.
using RegistrosPagina = std::vector<std::pair<int32_t, std::string>>;

// The record commands that keys start and that live beside the editor (find, replace,
// sort, insert, delete, marking, recode, multiply, case, cut, paste, move, duplicate).
// The key dispatch has already stored the edit box, and saved the page when the
// command needs it, before it asks the host to run one; after the command it refreshes
// and places the edit box.
enum class ComandoEditor {
  Buscar,             // F3 (shift: repeat the last text)
  Reemplazar,         // F4
  Localizar,          // F5 (shift: the last code again)
  Ordenar,            // F7: the order chosen last time offered again
  OrdenarPorColumna,  // a click on a caption: that column first
  InsertarRegistros,  // Ctrl+Insert
  EliminarRegistros,  // Ctrl+Shift+Delete, when PermiteEliminar
  DialogoMarcar,      // Ctrl+Shift+Tab
  MarcarHastaActual,  // Ctrl+Shift+Up
  MarcarDesdeActual,  // Ctrl+Shift+Down
  Recodificar,        // Ctrl+Shift+R
  Multiplicar,        // Ctrl+Shift+F, when ColumnaFactor
  CambiarMayusculas,  // Ctrl+Shift+A
  CopiarRegistro,     // Ctrl+Shift+C (the host's file kind goes with the copy)
  CortarRegistro,     // Ctrl+Shift+X
  PegarRegistro,      // Ctrl+Shift+V, when the copied record is one record long
  MoverMarcados,      // Ctrl+Shift+M
  DuplicarRegistros,  // Ctrl+Shift+D in the table view
};

// What the host window hands the editor.
struct GanchosEditor {
  // The notice label: called with each word; the answer "CANCELAR" refuses a "CAMBIO".
  std::function<QString(const QString& palabra)> Aviso;
  // Runs a record command; false when the host has none for it (the key is then left
  // alone).
  std::function<bool(ComandoEditor comando, int shift)> Comando;
  // The special-character table (Alt+K): the character code chosen, 0 none.
  std::function<int()> ElegirCaracter;
  // A beep.
  std::function<void()> Pitido;
  // Whether the user may save a new record (Crear) or change a stored one (Modificar);
  // the host shows its refusal when mostrarMensajes. Empty: everything allowed.
  std::function<bool(CambioRegistros cambio, bool mostrarMensajes)> Permitir;
  // The window's own checks and questions on a record of the page about to be saved
  // (record number n; NumRegistros + 1 for a new one), after the column checks and the
  // rights: false refuses the save, the window having told the user when mostrarMensajes;
  // the cells stay as typed. Empty: nothing more to check.
  std::function<bool(const std::string& registro, int32_t n, bool mostrarMensajes)> Validar;
  // A family whose records hold more than the page's cells and whose checks read the
  // whole page in its own words (documents, contracts, payments): its checks and
  // questions, the code-change question included, in place of the column checks, of
  // Validar and of the editor's code-change question; run after the rights. False
  // refuses the save (the family having told the user when mostrarMensajes); the cells
  // stay as typed. The family keeps what it checked for its Grabar hook.
  std::function<bool(bool mostrarMensajes)> ValidarPagina;
  // Writes the page inside one store transaction of the window's own, with whatever else
  // its save carries (the masters' code cascade, a document's postings), and returns the
  // transaction's result; a failure leaves every file as it was. The hook tells the user
  // nothing of a failed write: the editor does, and the cells stay as typed. A refusal
  // the hook already explained (a lock held by another user) comes back failed with no
  // Motivo. EscribirPagina buffers the page into the hook's transaction. Empty: the page
  // alone in one transaction (GrabarPaginaTransaccion).
  std::function<ResultadoTransaccion(const RegistrosPagina& registros, bool mostrarMensajes)> Grabar;
  // Tells the user of a failed save (the file and the reason), as the window tells every
  // failed save. Empty: a plain critical box.
  std::function<void(const ResultadoTransaccion& resultado)> FalloGrabacion;
  // Before anything is written to the file (a page save, a record command, a mark): whether
  // the window still holds its lock, taken again when it is gone; false refuses the write,
  // the user having been told. Empty: nothing to look at.
  std::function<bool()> VerificarBloqueo;
  bool BloqueoVigente() const { return !VerificarBloqueo || VerificarBloqueo(); }
  // Before a page save checks or asks anything: the gate of the window's save (its files
  // and the budget files its checks read); false refuses the save, the user told. Empty:
  // nothing to look at.
  std::function<OrdenEnCurso()> PuertaGrabar;
  // After the page was written, in place of the editor's own follow-up (record count,
  // code index, last code, the word "GRABAR"): the family's, with what follows its save
  // (the printing question). CambiosPendientes is already cleared. Empty: the editor's.
  std::function<void(bool mostrarMensajes)> Grabado;
  // After a cell of the current row took a text (the edit box left it): the family's
  // check of that column, which may fill or empty cells of the row. Empty: none.
  std::function<void(int renglon, int columna)> CeldaGuardada;
  // After the rows on screen were loaded (before the change flag is cleared): what the
  // family keeps beside the cells of the page (a document's base, its totals). Empty: none.
  std::function<void()> PaginaCargada;
  // A new record's defaults, over the blank record with the editor's own (next code,
  // today's date). Empty: the editor's alone.
  std::function<void(std::string& registro)> RegistroNuevo;
  // Cell rules of a family whose formats read otherwise than the editor's field types:
  // the text a cell shows (*error: a stored value that cannot be read), whether a typed
  // text changes the value, and the edit box's key filter. Empty: editor/tipos_campo.h.
  std::function<std::string(std::string_view texto, const std::string& formato, bool* error)> TextoCelda;
  std::function<bool(std::string_view anterior, std::string_view nuevo, const std::string& formato)> CambiaCelda;
  std::function<void(const QString& texto, int cursor, int& codigo, const std::string& formato)> FiltrarTecla;
  // The window's check of one cell before a line page turns: false keeps the page and the
  // field (the window having told the user when mostrarMensajes). Empty: accepted.
  std::function<bool(int columna, bool mostrarMensajes)> ValidarCelda;
  // The description box of a coded field, redrawn with the totals when conTotales.
  // Empty: none.
  std::function<void(int columna, bool conTotales)> DescripcionCampo;
  // The columns a view shows and locks, applied by the view switch once the current
  // column was placed by the flags of the view being left. Empty: the same in every view.
  std::function<void(int vista)> ColumnasVista;
  // Card views: the field that Enter, Up, Down, Tab, Shift+Tab, Right, Left, Home or End
  // (tecla with its shift state) leads to from `campo` by the window's field order; 0
  // leaves the key to the editor (Home and End then move the caret in the box). Empty:
  // column order.
  std::function<int(int tecla, int shift, int campo)> OrdenCampos;
  // What the family draws over the editor's own, on Lienzo: after a whole page or card
  // (renglon 0) and after one cell was redrawn (its row and column). Empty: nothing.
  std::function<void(QPainter& p, int renglon, int columna)> Dibujar;
  // Card views: a key of the family's own card order, before the editor's (Alt+Down and
  // Alt+Up still turn the line page first); true when the family took it. Empty: none.
  std::function<bool(int& codigo, int shift)> TeclaFicha;
};

class ModeloEditor : public EstadoEditor {
 public:
  ModeloEditor() = default;
  ModeloEditor(const ModeloEditor&) = delete;
  ModeloEditor& operator=(const ModeloEditor&) = delete;

  GanchosEditor Ganchos;

  // Closes the file and puts every value back to its start state.
  void Reiniciar();

  // ---- Protocol, opening, the rows on screen ----

  // Opens the file (created empty when missing) and lays out the view.
  void IniciarEditor();
  // Opens the file again after the host worked on it closed, and recounts it.
  bool AbrirArchivoEditor();
  void CerrarArchivoEditor();
  bool ArchivoAbierto() const { return archivo_.Abierto(); }
  // Record n; "" when n is outside 1..NumRegistros or cannot be read.
  std::string LeerRegistroEditor(int32_t n);
  // Record n as the page's read brought it, only while the page-loaded hook runs (the
  // page was read in one go a moment before); empty when n is not among them.
  std::string_view RegistroDeLaPagina(int32_t n) const;
  // Writes record n (1..NumRegistros+1); a failure shows its Spanish message.
  bool EscribirRegistroEditor(int32_t n, std::string_view registro);
  // Loads the rows on screen from record primero on.
  void CargarRenglones(int32_t primero);
  // Display text of a cell (row of the page, column 1..NumColumnas), Windows-1252.
  std::string TextoCelda(int renglon, int columna);
  // What a column's cells take, for the rules of typed numbers: a number (a number format,
  // or free text over a field the record's layout holds a number in), and of those a
  // percentage (a field the layout marks as a rate), whose text written with "%" lies
  // within 0% and 100%. Every number cell of every editor is found here, from the layout
  // and the columns, and GuardarCelda judges it.
  enum class ClaseCelda { Texto, Numero, Porcentaje };
  ClaseCelda ClaseDeCelda(int columna) const;
  // Commits a text into a cell (the edit box when the user leaves it). A number its field
  // cannot hold is refused with a message giving the field's largest value, a percentage
  // outside 0% to 100% with one naming the field and the range, and the cell (and the
  // edit box over it) keeps what it had; one too long for its field only by its decimals
  // is stored with as many as fit. False when the cell refused the text.
  bool GuardarCelda(const std::string& texto, int renglon, int columna);
  // The number cells of a row of cells (1-based, as CeldasEditor) as the save will write
  // them: a text too long only by its decimals loses them; false, told when mostrar,
  // naming the record and the field, when a whole part does not fit its field. The save
  // runs it on every row after the window's checks; a window runs it itself once its
  // totals are computed, before its questions.
  bool AjustarCeldasACampos(int fila, bool mostrarMensajes);
  // Column c's name in messages: the caption the user sees (its Rotulo where the window's
  // picture carries it, else its title; a line's with its line number), or the field's
  // name in the record's layout where neither is known.
  QString NombreColumna(int c) const;
  // Reads (escribir false) or writes a cell of the current row.
  void CeldaEditor(std::string& valor, int renglon, int columna, bool escribir);
  // Writes the rows on screen; false when a check or the host refused.
  bool GrabarEditor(bool mostrarMensajes) { return GrabarPaginaEditor(mostrarMensajes); }
  bool GrabarPaginaEditor(bool mostrarMensajes);
  // Buffers the page's records into tx (a record that would leave a gap after the end of
  // the file is skipped); false when tx refused one.
  bool EscribirPagina(TransaccionAlmacen& tx, const RegistrosPagina& registros) const;
  // The save of a window without a Grabar hook: the page alone, in one transaction over
  // the file's own folder and name.
  ResultadoTransaccion GrabarPaginaTransaccion(const RegistrosPagina& registros) const;
  // As GrabarPaginaEditor (checks, rights, questions), but the records are buffered into
  // the caller's transaction, which writes them with its other changes or none.
  bool GrabarPaginaEnTransaccion(TransaccionAlmacen& tx, bool mostrarMensajes);
  // Once the caller's transaction is confirmed: what follows a save (the "GRABAR" notice,
  // which adds a new unit or class to its list) happens only for a page that reached the file.
  void PaginaConfirmadaEditor();
  // The unsaved-changes question at closing or leaving creation; true = go on.
  bool ConfirmarCierreEditor(bool mantenerAbierto);

  // Record number of a row of the page (the current record in the card views).
  int32_t RegistroDeRenglon(int renglon) const;
  int32_t RegistroEnCursor() const { return RegistroDeRenglon(RegistroActual); }
  // The row of the cells that the card views and the current cell use.
  int RenglonCeldas(int renglon) const { return ModoEditor == Vista::Tabla ? renglon : 1; }

  // ---- Geometry and drawing (on Lienzo; the frame is kept in Marco) ----

  void AjustarGeometriaTabla();
  void AjustarGeometriaFicha();
  void DibujarMarcoTabla();
  void DibujarMarcoFicha();
  void DibujarTabla();
  void DibujarFicha();
  // What DibujarTabla and DibujarFicha write over the frame, on the caller's painter (the
  // canvas's, or a test's that records the texts): every cell's text whole, or its
  // beginning ending in "…" with the whole as the canvas's tooltip over its box.
  void DibujarTextosTabla(QPainter& p);
  void DibujarTextosFicha(QPainter& p);
  // The card's header line above its first field: the record's place and, where the window
  // shows it, the last record's code and description; inside the picture's frame
  // (DerechaMarcoFicha), ending in "…" with the whole line as the tooltip when it is longer.
  void DibujarCabeceraFicha(QPainter& p);
  QString TextoCabeceraFicha();
  QRect CajaCabeceraFicha() const;
  void DibujarCelda(int renglon, int columna);
  // Card views: field c over its place cleared back to the frame, with the caller's
  // painter on Lienzo (a family's drawing hook redraws cells its own values changed).
  void DibujarCampoFicha(QPainter& p, int columna);
  // A field of several lines (Observaciones) wrapped into `lineas` rows of `ancho` pixels
  // from (x, y); a text longer than that ends in "…" on its last row, told whole by the
  // tooltip over the box.
  void DibujarLineasCampo(QPainter& p, int x, int y, int ancho, int lineas, const QString& texto);
  // The position box's text: "[ 5 / 120 ]", or with PosicionConBlancos "[  5 /  120 ]".
  QString TextoPosicion() const;
  // The family's check of a cell (Ganchos.ValidarCelda), the cells of the row it filled
  // or emptied redrawn on the card: true when it accepts (or there is none).
  bool ValidarCeldaRedibujando(int columna, bool mostrarMensajes);
  // Runs a check of the family; on the card, the cells it filled or emptied are redrawn.
  void RedibujandoLoQueCambie(const std::function<void()>& revision);
  // Card views: the information area right of the values (empty when no shown column is a
  // date or an amount), and the echo of column c whose value ends at x, on row y.
  QRect AreaEcoFicha() const;
  void DibujarEcoFicha(QPainter& p, int columna, int x, int y);
  void ActivarEditor();
  // 0: redraw and place the edit box; -1: reload, redraw, leave the box; other: reload,
  // redraw and place.
  void RefrescarEditor(int recargar);
  void UbicarCajaEdicion();
  void AjustarBarraEditor();
  // The user moved the scroll bar to valor.
  void CambioBarraEditor(int valor);
  void IrARegistro(int32_t n, int columna);
  void ClicEditor(int boton, int shift, int x, int y);
  void MarcarConDobleClic();
  bool CambiarVistaEditor(int vista);
  // The cell font (the edit box takes it too).
  const QFont& FuenteCeldas() const {
    Metricas(1);
    return fuentes_[0];
  }
  // The edit box's font: the cell font as the view shows magnified.
  QFont FuenteCajaEdicion() const;
  // Clears the rectangle of the view back to its frame (picture and all), as a cell or a
  // box is cleared before it is drawn again.
  void RestaurarMarco(QPainter& p, const QRect& r) const;
  // A text in a box of the card (an information box beside a coded field), in the
  // painter's font and pen: whole when it fits, else its beginning ending in "…", and the
  // canvas's tooltip over the box then tells it whole (TextoEnteroEn). alineacion: 0 left,
  // 1 right.
  void TextoEnCaja(QPainter& p, const QRect& caja, const QString& texto, int alineacion = 0);
  // The whole text of a box whose text shows cut, at a point of the view; empty elsewhere.
  QString TextoEnteroEn(const QPoint& punto) const;
  // What a cell's box of `caja` shows of a text in these metrics: the text when it fits,
  // else its beginning ending in "…", the whole then kept for the tooltip over the box.
  QString TextoCortadoEnCaja(const QRect& caja, const QString& texto, const QFontMetrics& fm);
  // The captions' font (table captions, the plain card's captions).
  const QFont& FuenteTitulos() const {
    Metricas(2);
    return fuentes_[2];
  }
  // The height of a row (AltoRenglon from the opening on): the cell font's, never lower
  // than a caption's, since the card's captions stand a row apart and the table's caption
  // band is rows of that height.
  int AltoRenglonFuentes() const;
  QString RecortarTextoLienzo(const QString& texto, int ancho, bool titulos = false) const;
  QString RecortarTextoColumna(const QString& texto, int columna) const;
  // Where a figure of a cell at (x, y) of `ancho` pixels is written: the cell as it is
  // cleared before a redraw. A figure is never cut: it shows whole in that box, in a
  // smaller letter where the cell's does not fit (DibujarTextoEntero).
  QRect CajaCifra(int x, int y, int ancho) const;

  // Where things are (pixels on the canvas).
  int YRenglon(int renglon) const;        // table: text of row r
  int XColumna(int columna) const;        // table: left of column c's text
  int YCampoFicha(int columna) const;     // card: top of field c's value
  int AnchoFicha() const;                 // card: W
  QRect RectPosicion() const;             // table: the position box

  // ---- Line pages of a designed card (RenglonesPorPagina above 0) ----

  // Whether the card shows its lines a page at a time (never in the table view).
  bool PaginaRenglonesActiva() const;
  // At opening: the page of ColumnaActual, its first line and the scroller prepared.
  void PrepararPaginasRenglones();
  // PrimerCampoVisible and UltimoCampoVisible from PrimerRenglon.
  void RangoRenglonesVisibles();
  bool CampoEnPaginaVisible(int campo);
  // The column whose card place shows `columna` (a line field of the page stands where
  // the same field of the page's first lines stands); 0 when it is not on the page.
  int LugarEnFicha(int columna) const;
  // An arrow of the scroller clicked (0 previous page, 1 next): the cell is stored and
  // checked, then the page turns and the edit box keeps its field of the same screen
  // line. False when the page did not turn.
  bool CambiarPaginaRenglones(int indice);
  // The window's page scroller of the lines.
  EstadoDesplazador DesplazadorRenglones;

  // ---- Keys ----

  // The key-down of the edit box (codigo changed in place: 0 consumes the key).
  void TeclaEditor(int& codigo, int shift);
  void TeclaEditorTabla(int& codigo, int shift);
  void TeclaEditorFicha(int& codigo, int shift);
  // The key-press of the edit box: drops Enter and Tab, filters the rest by the format.
  void FiltrarTeclaEditor(int& codigo);
  // Ctrl+Shift+L: fill the blank fields of the current column with the edit box's text.
  void LlenarColumna();
  // Ctrl+Shift+D in the card views.
  void DuplicarEnFicha();
  // Card views, what a key that leaves a field does first: the edit box stored into its
  // cell and the cell redrawn, the family's check of it without messages (its answer does
  // not stop the key) and its description drawn with the totals.
  void ConfirmarCeldaFicha();
  // Mark commands that the editor runs itself: 1 toggles the current record's mark.
  void MarcarRegistros(int operacion);
  // Ctrl+Shift+C: the current record as stored into the copy buffer (RegistroCopiadoEditor),
  // with its file's kind: the host's command when it has one, else the editor's own file.
  void CopiarRegistro();
  // The copy buffer of this editor's window when the window keeps one of its own (filled
  // only by its own copy and cut, emptied when it loads and unloads); empty: the windows
  // share RegistroCopiado().
  std::optional<CopiaRegistro> RegistroCopiadoPropio;
  CopiaRegistro& RegistroCopiadoEditor() { return RegistroCopiadoPropio ? *RegistroCopiadoPropio : RegistroCopiado(); }

  // ---- Grid copy (print and export of the list) ----
  void CopiarTablaEnGrilla(Cuadricula& grilla);

 private:
  // The command pattern's steps.
  void Almacenar();          // the edit box into the current cell
  void RedibujarActual();    // the current cell
  bool Grabar();             // the page, with messages
  void FijarBarra(int valor);
  void EnviarAviso(const QString& palabra, QString* respuesta = nullptr);
  bool Ejecutar(ComandoEditor comando, int shift);
  void ColumnaEditable();    // moves ColumnaActual forward to one neither hidden nor locked
  int SiguienteEditable(int desde, int paso) const;
  int PrimeraEditable() const;
  int UltimaEditable() const;
  void CargarImagenVista();
  void PrepararFuente(QPainter& p, int cual) const;
  void PrepararFuentes();
  const QFontMetrics& Metricas(int cual) const;
  void AvisoLectura();
  void CrearLienzo();
  void DibujarTextoCelda(QPainter& p, int renglon, int columna, int x, int y, bool negrita);
  void DibujarPosicion(QPainter& p);

  ArchivoRegistros archivo_;
  // The page's records as read, kept between pages so that a page turn writes into memory
  // already in use.
  std::string lotePagina_;
  int32_t primeroLotePagina_ = 0;  // record of the page's first row, while its hook runs
  TransaccionAlmacen* transaccionPagina_ = nullptr;  // while GrabarPaginaEnTransaccion runs
  bool avisoGrabarPendiente_ = false;                // a page saved into a caller's transaction
  QImage imagenVista_;       // the view's background picture, empty when none
  QImage imagenPantalla_;    // the same as the view shows it (magnified)
  // The boxes drawn since the page or card was drawn whole whose text shows cut, with the
  // whole text.
  std::vector<std::pair<QRect, QString>> textosCortados_;
  // Cell font (plain and bold) and caption font, made once per opening.
  QFont fuentes_[3];
  std::optional<QFontMetrics> metricas_[3];
  bool avisoLecturaDado_ = false;
  // The line pages as the host laid them out (the table view clears RenglonesMatriz).
  bool paginasPreparadas_ = false;
  int renglonesPaginados_ = 0, camposPorRenglon_ = 0, inicioRenglones_ = 0;
};

}  // namespace velmara
