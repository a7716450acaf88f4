// The frame of every editor window, without widgets: load and unload, caption,
// remembered view, rights, column rules, the stale index, the lock, the 20-button
// toolbar, "Comandos Varios", the pick lists of the columns and the line of the documents
// the user came from, over the window's own table editor.
//
// A window is a LogicaVentanaEditor configured by a DescripcionVentanaEditor (its row:
// file, layout routine, column rules per view, toolbar texts, "Comandos Varios" entries,
// pick lists, notices and keys of its own). A family with more than that (the master
// windows' database exchange and code cascade) derives from it and overrides the few
// virtual steps below. Its widgets (editor/ventana_editor.h) show the editor's canvas and
// the toolbar that Herramientas describes, and pass keys, toolbar clicks and pick answers
// to the operations below; the dialogs come through ServiciosVentanasEditor(), so tests
// drive a whole window session headless.
//
// Each window owns its editor (Editor()), so two windows edit side by side: a window
// opened over another keeps its own file, page and cursor, and so does the one below.
#pragma once
#include <QRect>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/anfitrion_editor.h"
#include "editor/comandos_renglones.h"
#include "editor/comandos_registro.h"
#include "editor/modelo_editor.h"
#include "editor/modelo_ventana.h"
#include "kernel/puerta.h"
#include "platform/mensajes.h"

namespace velmara {

class LogicaVentanaEditor;
struct PeticionListado;

// ---- The window's row --------------------------------------------------------------

// What a "Comandos Varios" entry runs.
enum class AccionVarios {
  Letra,                // the Ctrl+Shift letter to the edit box
  Volver,               // closes the window (back to the document)
  Transformar,          // Ctrl+Shift+T
  ActualizarContratos,  // saves, then the window's own command (Centros)
  OrdenPredeterminado,  // AplicarOrdenPredeterminado
};

struct ComandoVarios {
  QString Texto;
  AccionVarios Accion = AccionVarios::Letra;
  int Letra = 0;
  std::array<bool, 3> Oculto{};  // hidden in the table, card and creation views
};

// The entries every window builds its list from, hidden in no view.
ComandoVarios VariosDuplicar();
ComandoVarios VariosMover();
ComandoVarios VariosCopiar();
ComandoVarios VariosCortar();
ComandoVarios VariosPegar();
ComandoVarios VariosMultiplicar();
ComandoVarios VariosLlenar();
ComandoVarios VariosVolver();
ComandoVarios VariosOrden();
ComandoVarios VariosDeshacer();

// A remembered place of a pick list (first record shown, cursor row), kept while the
// program runs; several lists share one.
struct PosicionLista {
  int Primero = 1;
  int Renglon = 1;
};
struct PosicionesListas {
  PosicionLista Unidades, ClasesUsuario, Grupos, CuentasSalida, CuentasEntrada, VentanaProveedores,
      VentanaInsumos, VentanaEmpleados, VentanaCentros, Cotizaciones, Recursos, Items;
};
PosicionesListas& PosicionesListasVentanas();
void ReiniciarPosicionesListas();

// One column of a pick list: start/length of the field, caption, width, alignment (0
// left, 1 right) and format (blanks of the field's length when empty).
struct ColumnaListaEditor {
  int Inicio = 1, Largo = 1;
  QString Titulo;
  int Ancho = 80;
  int Alineacion = 0;
  QString Formato;
};

// The pick list that Ctrl+Tab opens on a column.
struct ListaColumnaEditor {
  enum Clase { Valores, Archivo, BaseDatos, Presupuesto, Calendario };
  int Columna = 0;
  Clase Tipo = Archivo;
  std::function<QString()> Ruta;  // the listed file, read when the list opens
  int LargoRegistro = 0;
  int Etiqueta = 1;               // lbl_Ventana(i)
  QString Titulo;
  int DesplazamientoX = 0, DesplazamientoY = 0;
  int NumeroVentana = 0;
  std::vector<ColumnaListaEditor> Columnas;
  PosicionLista PosicionesListas::*Posicion = nullptr;  // none: the previous list's place
  QString ExtensionExplorar, FiltroExplorar;
  int PosicionMarca = 0;  // a list that marks records: the mark byte; 0 none
};

struct DescripcionVentanaEditor {
  int Codigo = 0;                // window code and lock process
  QString Nombre;                // "Insumos"
  QString PrefijoTitulo;         // "INSUMOS - ", followed by the work's name
  int Area = 0;                  // rights area; 0: every user has every right
  int ContextoAyuda = 0;
  // The part of the window the help may cover where the screen leaves it no room beside the
  // window, clear of what the user works with: beside a master's fields (the right half), or
  // in a document, contract or payment, below its header and first lines on the left, clear
  // of its totals.
  enum class ParteAyuda { MitadDerecha, AbajoIzquierda };
  ParteAyuda LugarAyuda = ParteAyuda::MitadDerecha;
  // The figures of a card's foot the window is read by beside its totals (a contract's
  // advance, a payment's amortisation and retentions), each named, with its caption, in the
  // card's measures for the editor's row height: the lower left the help may cover ends
  // above them. None: it reaches the window's foot.
  struct CifraPie {
    QString Nombre;
    QRect Lugar;
  };
  std::function<std::vector<CifraPie>(const ModeloEditor& editor)> CifrasPieFicha;
  int XNavegacion = 0;           // the navigation buttons' x; 0: none
  int YNavegacion = 62;          // and their top
  int XHerramientas = 120;
  QString TiraHerramientas = QStringLiteral("tools1");  // the strips <name>f.bmp and <name>o.bmp
  QString TextoMarcar, TextoEliminar;  // tooltips of entries 11 and 12
  std::function<QString()> RutaArchivo;
  int LargoRegistro = 0;
  std::function<void(LogicaVentanaEditor&)> ConfigurarEditor;      // the layout routine
  std::function<void(LogicaVentanaEditor&)> AjustarColumnasVista;  // the column rules of the view
  int InicioOrden = 0, LargoOrden = 0;  // default-order field; 0: none
  std::vector<ComandoVarios> Varios;
  int NumeroListado = 0;
  QString TituloListado;
  int ColumnasListado = 0;
  int TipoListaImpresion = 0;    // the list kind "Imprimir la tabla" prints
  bool CtrlF = true;             // Ctrl+F runs entry 14
  bool CtrlInsertar = true;      // Ctrl+Insert inserts blank records; false: taken, nothing done
  std::array<bool, 3> CtrlArriba{};  // views where Ctrl+Up goes back to the document
  std::vector<ListaColumnaEditor> Listas;
  // The window's own part of the notices ("CAMPO", "GRABAR").
  std::function<void(LogicaVentanaEditor&, const QString& palabra)> Aviso;
  // Window keys of its own (Ctrl+Shift+W): true when handled.
  std::function<bool(LogicaVentanaEditor&, int codigo, int shift)> TeclaPropia;
  std::function<void(LogicaVentanaEditor&)> AlDescargar;
  QString ClaseArchivo;          // the kind a copied record remembers
  // The window copies and pastes records through a buffer of its own, empty when it loads
  // and dropped when it unloads, instead of the one the master windows share.
  bool RegistroCopiadoPropio = false;
  // A pick answered into lbl_Ventana(etiqueta) outside the database list: true when the
  // window wrote it itself (the quotations fill description and unit); false: the code
  // goes into the current cell.
  std::function<bool(LogicaVentanaEditor&, int etiqueta, const std::string& codigo)> Elegido;
  // Other files the window shows from (the masters that name its codes, the documents
  // its own are based on): the window does not open while one of them cannot be read.
  std::function<QStringList()> ArchivosMostrados;
  bool TituloSinObra = false;    // the caption is PrefijoTitulo alone
  bool VistaDelEditor = false;   // the view buttons use the editor's own switch
  bool TeclasAlEditor = false;   // the edit box gives every key but Esc to the editor
  bool ArchivoDelPrograma = false;  // the file belongs to no store: closing flags nothing
  bool SinRetorno = false;       // no line of the documents the user came from
};

// The store files a window of that description reads as it loads: its own and those it
// shows names from. The window refuses to open while this user may not read one of them.
QStringList ArchivosLeidosVentana(const DescripcionVentanaEditor& d);

// ---- What the window asks of its widgets and dialogs --------------------------------

struct ServiciosVentanaEditor {
  // "Comandos Varios": the entry chosen (1-based), 0 none.
  std::function<int(const QStringList& textos, const std::vector<bool>& ocultos)> PedirComandoVarios;
  // "Orden Predeterminado": 1 Fijar, 2 Aplicar, 0 cancelled.
  std::function<int()> PedirOrdenPredeterminado;
  // The pick window, modal; it answers through p.EtiquetaRetornoVentana.
  std::function<ResultadoVentana(const ParametrosVentana& p)> MostrarLista;
  // The calendar under the edit box: the chosen "YYYYMMDD", empty when none.
  std::function<std::string(const std::string& fecha, int x, int y)> PedirFecha;
  // The character table (Alt+K): the chosen character's code, 0 none.
  std::function<int()> PedirCaracter;
  // "Imprimir la tabla" of the list kind over the window's editor.
  std::function<void(int tipo, ModeloEditor& editor)> ImprimirTabla;
  std::function<void(const PeticionListado& p)> MostrarListados;
  std::function<void(int contexto, const QString& ventana)> MostrarAyuda;
  // The editor's record commands (find, sort, delete, ...) on the window's editor.
  std::function<bool(ComandoEditor comando, int shift, LogicaVentanaEditor& ventana)> EjecutarComando;
  // The main window enabled and given the focus.
  std::function<void()> HabilitarPrincipal;
};
ServiciosVentanaEditor& ServiciosVentanasEditor();
void ReiniciarServiciosVentanasEditor();

// The pick list of a field of a document, contract or payment window: at (320, 170) from
// the window's corner `ventana`, Arial 8 with red captions on grey, closed by a pick, not
// sorted, nothing marked.
ParametrosVentana ParametrosListaCampo(QPoint ventana, const QString& titulo, const QString& ruta, int largo, int numero);
// Shows the list from its remembered place (when given) and keeps where it was left; each
// pick goes to retorno.
void MostrarListaCampo(ParametrosVentana& p, std::function<void(const QString&)> retorno, PosicionLista* posicion);

// ---- The window ---------------------------------------------------------------------

// One toolbar entry (1..20): where it stands on the canvas, its tooltip, and how it shows.
struct Herramienta {
  int x = 0, y = 0;
  QString Tooltip;
  bool Visible = true;
  bool Habilitada = true;
  bool Pulsada = false;  // the pressed face (the current view)
};
inline constexpr int NumHerramientas = 20;

// The line naming the documents the user came from.
struct LineaRetorno {
  bool Visible = false;
  QString Texto;
  bool Negro = true;  // black on a light info colour, else white
  // Printed on a box of the info colour, so that it reads on the card's ground too.
  ColorEditor FondoInfo = 0;
  int x = 234, y = 123;
};

// How the window was opened: as itself, or by a report to create one record (the record
// saved goes back to the caller, who reads its code in Editor().CodigoPropuesto, and the
// window closes), with the code proposed for it (empty: the next free one).
struct AperturaVentana {
  bool DesdeInforme = false;
  std::string CodigoPropuesto;
};

class LogicaVentanaEditor : public AnfitrionEditor {
 public:
  explicit LogicaVentanaEditor(DescripcionVentanaEditor descripcion, AperturaVentana apertura = {});
  ~LogicaVentanaEditor() override;

  const DescripcionVentanaEditor& Descripcion() const { return d_; }
  // The window's own editor.
  ModeloEditor& Editor() const { return *editor_; }

  // The window's left and top on the screen, in pixels (the pick lists open beside it).
  std::function<QPoint()> Posicion;
  // The widgets show what the model holds now.
  std::function<void()> Refrescar;
  // Asks the window to close (it unloads through Descargar).
  std::function<void()> Cerrar;

  // Load: caption, toolbar, layout, the remembered view, rights, column rules, editor,
  // navigation, the stale index, the lock. False (nothing held) when the lock is refused,
  // when this user may not read the window's files (the user told which, and whose), or
  // when the store is no longer where it was opened (nothing created, the store closed).
  bool Cargar();
  // The store files the window reads: its own and those it shows names from.
  QStringList ArchivosLeidos() const;
  QString Titulo() const { return titulo_; }
  bool Cargada() const { return cargada_; }

  // The current user's right of the window's area (every right without an area).
  bool Derecho(int derecho) const;
  // Asked before every command of the window that writes: whether the window still holds
  // its lock. "Resetear acceso almacén" may have removed it meanwhile: gone, it is taken
  // again and the command goes on; taken by another copy, user or computer, the command is
  // refused (the user told that the access was reset and the window must be closed).
  // The page save, the record commands and the marks ask it through the editor's hook;
  // a family command that writes by another road asks it first.
  // Before the lock it asks whether the store the window was loaded with is still the open
  // one: after another store was opened, or this one closed, the window writes nothing
  // (its lock, its pages and its numbers belong to the other store) and the user is told.
  // Then the gate of every write of the window ("Editor|Escribir", kernel/puerta.h): the
  // store still where it was opened (renamed or deleted elsewhere, the user is told, the
  // store is closed and so is the window, without its question), and the files it writes
  // this user's to write.
  bool BloqueoVigente() const;
  bool AlmacenVigente() const;
  // Whether the user may create or change records of the window (a page save, a record
  // command); the refusal is told in the family's words when mostrar.
  virtual bool PermiteCambio(CambioRegistros cambio, bool mostrar = true) const;

  // ---- Toolbar ----
  std::array<Herramienta, NumHerramientas> Herramientas;
  // A family with a toolbar of its own places and dispatches it itself.
  virtual void UbicarHerramientas();
  // Entry i (0..19) clicked (or its key pressed), after its pressed face was shown: the
  // gate first (kernel/puerta.h, "Editor|Herramienta i"), then the entry's command.
  void ClickHerramienta(int i);
  // The entry's command, the family's own where it has one.
  virtual void EjecutarHerramienta(int i);
  // Entries 0..2: the view asked for (true when the window changed to it), with what the
  // family redraws after it.
  virtual bool CambiarVistaHerramienta(int vista);
  bool NavegacionVisible() const;

  // ---- Views ----
  bool CambiarVista(int vista);
  LineaRetorno MostrarRetorno() const;

  // ---- Keys ----
  // The window's key-down (seen first); codigo 0 when consumed.
  virtual void TeclaVentana(int& codigo, int shift);
  // The edit box's key-down: the window's own keys, then the editor's.
  virtual void TeclaCaja(int& codigo, int shift);
  // F1 and Ctrl+T, U, N, L (help, the three views, the listing), as every editor window
  // takes them: true when the key was one of them (codigo 0).
  // Ctrl+T/U/N are ignored in a window opened from a report unless aunDesdeInforme: the
  // contract and payment windows keep their views there, as their toolbar does.
  bool TeclaVistas(int& codigo, int shift, bool aunDesdeInforme = false);
  // A key sent to the edit box as if typed (a toolbar entry).
  void EnviarCaja(int codigo, int shift);
  // Whether the edit box keeps the key for the window (not passed to the editor).
  virtual bool TeclaDeVentana(int codigo, int shift) const;

  // ---- The gate ----
  // The window's files as the gate's table names them: its own file, the files it shows
  // names from, and the other files its saves write (ArchivosEscritos).
  // `presupuesto` false leaves out the budget files its saves check (PresupuestoLeido), for
  // a command whose row does not name them.
  ContextoOrden ContextoVentana(bool presupuesto = true) const;
  // The family's other files that its saves and record commands write (the postings of a
  // document, a contract or a payment); none for a window that writes only its own.
  virtual QStringList ArchivosEscritos() const { return {}; }
  // The linked budget's files its saves check against ("@presupuesto": extensions
  // separated by blanks); none for a window whose saves do not read the budget.
  virtual QString PresupuestoLeido() const { return {}; }
  // A command of the window behind the gate, at work for as long as the object lives
  // (kernel/puerta.h); false when it was refused (the user told). A store that is no
  // longer where it was opened has been closed then, and the window closes with it
  // without its question.
  OrdenEnCurso OrdenVentana(const QString& clave) const;
  OrdenEnCurso OrdenVentana(const QString& clave, const ContextoOrden& contexto) const;
  // A record command's gate: windows that handle some commands themselves (documents,
  // contracts, payments) pass it before their own handling, as the editor's hook does.
  OrdenEnCurso OrdenComando(ComandoEditor c) const;
  // The gate alone, for a check within a command at work (the lock before a write).
  bool PasarPuertaVentana(const QString& clave) const;
  // After a refusal: a window whose store was lost goes with it.
  void TrasRechazo() const;

  // ---- Commands ----
  virtual void MenuVarios();
  void EjecutarVarios(int entrada);
  void AplicarOrdenPredeterminado();
  void AbrirListadoPersonalizado();
  void ImprimirTabla();
  // Toolbar entry 13; the frame has none.
  virtual void EnviarBaseDatos() {}
  // Whether the current view offers "Enviar a Base de Datos" (a window without a database does not).
  virtual bool OfreceEnviarBaseDatos() const { return false; }

  // A page save that failed: one critical box titled "Grabar " and the window's name,
  // naming the file and the reason. Nothing when the save already explained its refusal
  // (no reason given).
  void AvisarFalloGrabacion(const ResultadoTransaccion& r) const;
  // The window's box for what its engine checks tell or ask (a notice or a Yes/No
  // question): the button pressed.
  std::function<int(const velmara::Aviso& aviso)> AvisosMotor() const;

  // The editor's notices; answers "CANCELAR" to refuse a "CAMBIO".
  virtual QString Aviso(const QString& palabra);

  // ---- Pick lists ----
  void AbrirListaColumna();
  // The answer written into lbl_Ventana(i): a blank or "CONTROLTAB" leaves the cell as
  // it is, a re-sort of the list reloads the index of the file it shows, a code goes on
  // to CodigoElegido. CodigoTraido keeps the answer as it came.
  void EtiquetaVentana(int i, const QString& texto);
  bool ModoTraerBD = false;
  QString CodigoTraido;

  // ---- Unload ----
  // False: the window stays (the user cancelled or the save failed).
  bool Descargar();

  // Set by "CAMPO" (a watched column changed).
  int CambioCampoVigilado = 0;
  // Rights read at load.
  bool PermiteEliminar = true;

  // AnfitrionEditor.
  QString RutaArchivo() const override;
  int LargoRegistro() const override;
  void CerrarArchivo() override;
  void AbrirArchivo() override;
  IndiceCodigos& IndiceCodigosEditor() override;
  VistaAnfitrion Vista() const override;
  void CambiarAVistaFicha() override;
  void IrAlUltimoRegistro() override;
  int64_t RegistroActual() const override;
  std::string LeerCelda(int columna) const override;
  void FijarCelda(int columna, const std::string& valor) override;
  bool GrabarPagina(bool mostrarMensajes) override;
  bool GrabarPaginaEn(TransaccionAlmacen& tx, bool mostrarMensajes) override;
  void PaginaConfirmada() override;
  void Redibujar(bool recargar) override;

  // The editor's file as the record commands take it.
  virtual ArchivoComando ArchivoDeComandos();

  // No card on screen (the table view, or no page loaded): a card's lines cannot move.
  bool SinFicha() const;

 protected:
  // The family's steps: its hooks on the editor once the layout routine ran, the
  // keys of the edit box it keeps (true when handled), the "Comandos Varios" actions
  // the frame does not know, and the database pick list (closed on that path; a code
  // answered from it).
  virtual void InstalarGanchos() {}
  virtual bool TeclaCajaPropia(int& codigo, int shift);
  virtual void EjecutarVariosPropio(const ComandoVarios&) {}
  virtual void ListaBaseDatosCerrada(const QString&) {}
  virtual void TraerDeBaseDatos(const std::string&) {}
  // A code picked through lbl_Ventana(i). The frame's: from the database list, the
  // window row's own handler, else into the current cell; a family with words of its
  // own puts the code where its label says.
  virtual void CodigoElegido(int i, const std::string& codigo);
  void Sincronizar();
  // The line commands' hooks every window with lines shares (the guard, the redraw, the
  // changed mark); the window adds its lines, its totals and its words.
  GanchosRenglones GanchosLineas();
  // Stores the edit box into the current cell.
  void GuardarCaja();

 private:
  void ReabrirEditor();
  void ColumnaUsable(int desde);
  void AbrirLista(const ListaColumnaEditor& l);

  DescripcionVentanaEditor d_;
  std::unique_ptr<ModeloEditor> editor_;
  QString titulo_;
  bool cargada_ = false;
  bool lockTomado_ = false;
  // Its store was renamed or deleted elsewhere (found by a command): the window closes
  // without its question.
  mutable bool almacenPerdido_ = false;
  // Lets go of the window's lock in the store it was loaded with.
  void SoltarBloqueo();
  // The store the window was loaded with: its base, its header file and its opening.
  QString baseCargada_, almacenCargado_;
  int aperturaCargada_ = 0;
};

}  // namespace velmara
