// The one pattern of every report window: a grid under a strip of picture buttons
// (reporting/franja_informe.h), the same keyboard, find, copy, font, print, help and
// drill-down, modeless over the disabled main window. A report window is this class
// configured by data (DefinicionInforme), and a new report, history or chart window is
// its builder plus the rows of its definition, set in the constructor of its class:
//
//   DefinicionInforme d;
//   d.Nombre = "CantiPendientes";  d.Caption = CaptionInforme(titulo);  d.Etiqueta = "Ordenar por...";
//   d.Tira = "tools6";  d.NumeroListado = 24;  d.AnchoMinimo = 790;  d.ContextoAyuda = 25;
//   d.Botones = {BotonOrden(" Insumo [Ctrl+1] ", 1, 24), BotonOrden(" Ordenes [Ctrl+2] ", 2, 25),
//                BotonBuscarInforme(3), BotonImprimirInforme(4), BotonFuenteInforme(5), BotonAyudaInforme(6)};
//   d.BotonSegundaFila = 3;
//   d.Controles = {CasillaDinero(&OpcionesInformes::DineroPendientes)};  // placed by its row
//   d.Listado = [this] { return ListadoPendientes(Casilla("chkDinero")->isChecked(), def_.NumeroListado); };
//   d.Profundizar = [this] { AbrirEditorFila(AreaInsumos, "INSUMOS", VentanaInsumos, RutasAlmacen().RutaInsumos); };
//   d.TituloImpresion = [] { return titulo + " [" + fecha + "]"; };
//   d.NombreExportacion = "PENDIENT";
//
// opened with MostrarVentanaInforme<V>(carga). The window creates and places the strip's
// controls, loads them from their values, lists again when one changes and saves them
// when it closes; a window derives from VentanaInforme only for what is truly its own.
//
// What other parts of the program provide to every report window (printing with its
// preview and export, the text export, the column-order dialog, the pick window, the
// master editors and the histories) is reached through one table of hooks,
// EnganchesInformes; an unset hook tells the user that the function is not available.
#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include <QPointer>
#include <QWindow>

#include "editor/dialogo_orden.h"
#include "kernel/almacen.h"
#include "kernel/puerta.h"
#include "editor/modelo_ventana.h"
#include "platform/cuadricula.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/franja_informe.h"
#include "reporting/informe.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;

namespace velmara {

class VistaCuadricula;
class Progreso;

// ---- Hooks ----------------------------------------------------------------------------------

// The table of what report windows call of other parts of the program. Each hook, when
// set, takes the call's place (tests set them); unset, the program's own piece runs:
// the text export, frmOrden, the pick window, and the data window registered for the
// code (or the not-available notice while none is).
struct EnganchesInformes {
  // The grid as a text file; the name proposed (program folder + name, no extension).
  std::function<void(Cuadricula& grilla, const QString& nombre)> ExportarTablaTexto;
  // The field-order dialog with its caption.
  std::function<RespuestaOrden(const PeticionOrden& p, const QString& titulo)> frmOrden;
  // The pick window.
  std::function<ResultadoVentana(const ParametrosVentana& p)> MostrarVentana;
  // Opens the data window of the code modally (EditorDesdeInforme is set by the caller).
  std::function<void(int codigoVentana)> AbrirEditor;
  // Shows a history window (kind word) over the report window.
  std::function<void(const QString& palabra)> AbrirHistorial;
};
EnganchesInformes& EnganchesInforme();
void ReiniciarEnganchesInforme();

// The grid print dialog (reporting/imprimir_tabla.h) over the report window: print,
// preview or export of the grid; the file is the one proposed for an export; the listing
// number names the LST file.
void ImprimirCuadriculaInforme(const QString& archivoExportar, Cuadricula& grilla, int numeroListado,
                               QWidget* ventana, int columnasRepetidas = 0);
// The calls through the table.
void ExportarTablaTextoInforme(Cuadricula& grilla, const QString& nombre);
RespuestaOrden PedirOrdenInforme(const PeticionOrden& p, const QString& titulo, QWidget* padre);
// The pick window over the report window (a code picked, not marks: ElegirMarcados).
ResultadoVentana MostrarListaInforme(const ParametrosVentana& p, QWidget* padre);
void AbrirEditorInforme(int codigoVentana);

// ---- The pattern --------------------------------------------------------------------------

struct DefinicionInforme : DefinicionFranja {
  QString Nombre;    // the window's name (object name)
  QString Caption;
  int AnchoMinimo = 600;
  int ContextoAyuda = 0;
  int NumeroListado = 0;       // current listing (the sort mode where buttons choose it)
  bool AutoajusteSinFactor = false;  // the listing window fits columns to their text exactly
  // The autofit paints none of the listing's cell styles (a grid the window fills itself).
  bool SinEstilosListado = false;
  // After each autofit the window's own painted cells (EstilosCeldasVentana) are put on the
  // grid when the settings shade reports.
  bool EstilosVentana = false;
  bool HabilitarPrincipalAlCerrar = true;
  // The listing of the window's current state (its font is the listing number's): listed
  // with the progress window, a failure told in "Error en el informe".
  std::function<DefinicionListado()> Listado;
  // What the window writes into the rows listed (names for codes, marks), also after a
  // failed listing.
  std::function<void()> CompletarListado;
  // A window that fills its grid itself (false: it failed and has told the user).
  std::function<bool()> Listar;
  // Whether a sort mode may be chosen (false: it told the user why, and the mode stays).
  std::function<bool(int modo)> ModoPermitido;
  // Drill-down from a data row (Enter, double-click); empty: the window has none.
  std::function<void()> Profundizar;
  std::function<QString()> TituloImpresion;  // print title line 1
  QString NombreExportacion;                 // "INVENTARIO": program folder + name + ".TXT"
  std::function<void()> AlCerrar;            // after the controls' values are saved
};

class VentanaInforme : public QDialog {
  Q_OBJECT
 public:
  explicit VentanaInforme(DefinicionInforme d, QWidget* padre = nullptr);
  ~VentanaInforme() override;

  // Form_Load: caption, strip, buttons, listing, pressed sort button.
  void Cargar();

  // The listing step: font of the listing's LST file, the window's own fill, autofit,
  // window size, rows shown, centred.
  void Listar();
  // Where the next listings tell their progress (nullptr: nowhere). The window's own fill
  // takes the bar to two thirds (ParteRellenoListado), the column fitting, which measures
  // every cell, the last third.
  void AvanceListado(Progreso* avance) { avanceListado_ = avance; }
  static constexpr int ParteRellenoListado = 2, PartesListado = 3;
  // Button i (1-based) as a click: press look, then its action; the grid gets the focus.
  void PulsarBoton(int i);
  // Sort button of that mode; nothing when it is already active.
  void ElegirModo(int modo);
  void Buscar(bool siguiente);
  // The report's own title lines (title with its date, work, owner) for a print or export.
  virtual void FijarTitulosImpresion();
  void ImprimirInforme();
  // The sheet columns of the last listing that hold codes, back into the print settings
  // before a print or an export of this window.
  void AplicarColumnasTexto();
  void ElegirFuenteInforme();
  void AyudaInforme();
  // Autofit of all columns, or the one wholly selected column.
  void AutoajustarSeleccion();
  // Drill-down to a master editor: rights test on the area, code of column 0 of the
  // current row looked up in the file, the editor's remembered view saved and restored.
  void AbrirEditorFila(int area, const QString& nombreArea, int codigoVentana, const QString& rutaArchivo);
  // The window's drill-down from the current data row (Enter): nothing on a header row.
  // Afterwards the window goes on in front with its grid focused (ContinuarInforme).
  void ProfundizarFila();

  // The strip's controls loaded from their values, change handlers held off meanwhile
  // (Cargar does it unless the window did it first, as it must to read them before).
  void CargarControles();
  // Their values saved (closing does it), but for controls the window hid.
  void GuardarControles();
  // The strip's controls by name (created on first use).
  QCheckBox* Casilla(const QString& nombre);
  QComboBox* Lista(const QString& nombre);
  QRadioButton* Opcion(const QString& nombre, int i);
  QLabel* Rotulo(const QString& nombre);

  Cuadricula& Grilla() { return grilla_; }
  VistaCuadricula* Vista() const { return vista_; }
  QWidget* picBarra() const { return franja_; }
  FranjaInforme* Franja() const { return franja_; }
  QLabel* Label1() const { return franja_->Label1(); }
  QFrame* Line1() const { return franja_->Line1(); }
  QLabel* imgTool(int i) const { return franja_->imgTool(i); }  // 1-based
  int NumeroBotones() const { return franja_->NumeroBotones(); }
  const std::vector<BotonHerramienta>& BotonesHerramienta() const { return franja_->Tabla(); }
  int NumeroListado() const { return def_.NumeroListado; }
  int FilasMostradas() const { return filasMostradas_; }
  // Shorter by whole rows, at least pixeles, its rows scrolling (where the help needs the
  // room below them); false where that would leave no row.
  bool Acortar(int pixeles);
  int VecesListado() const { return vecesListado_; }
  DefinicionInforme& Definicion() { return def_; }
  // The pressed look of button i (1-based): true while it shows its "on" cell.
  bool BotonEncendido(int i) const;

 signals:
  void Cerrada();

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Keys of the window's own (Enter, Ctrl+X...); true when taken.
  virtual bool TeclaPropia(QKeyEvent* e);
  // A click on a data cell of the grid (the listing window sorts from the first row).
  virtual void ClickGrilla() {}
  // Double-click on a data row.
  virtual void DobleClickDatos();
  // Places what the strip's rules do not (after the buttons and controls are laid out).
  virtual void DisponerControles() {}
  // After each listing, once the grid is fitted and shown.
  virtual void TrasListar() {}

  void Encender(int i, bool on) { franja_->Encender(i, on); }
  void Ajustar();
  std::vector<BotonHerramienta>& tabla() { return franja_->Tabla(); }
  // A change of control k by the user.
  void CambioControl(int k);
  // Asked first by the commands that may write beside the store (a new listing, a control
  // changed, the window's own buttons, a drill-down): whether the store is still where it
  // was opened (kernel/almacen.h). When it is not, the user has been told, the store is
  // closed and so is the window.
  bool AlmacenSigue();
  // A strip button's key of the gate's table (kernel/puerta.h): "Informe|<action>" for the
  // buttons every report has, the window's name and the tooltip for its own.
  QString ClaveBoton(const BotonInforme& k) const;
  void GuardarControl(size_t k);
  bool CargandoControles() const { return cargandoControles_; }

  DefinicionInforme def_;
  Cuadricula grilla_;
  VistaCuadricula* vista_ = nullptr;
  FranjaInforme* franja_ = nullptr;
  int filasMostradas_ = 0;
  Progreso* avanceListado_ = nullptr;
  int vecesListado_ = 0;
  ColumnasTextoHoja columnasTexto_{0, 1};
  bool cerrada_ = false;
  bool cargandoControles_ = false;
  bool controlesCargados_ = false;
};

// The caption most report windows use: title, " - ", the work's name, " [" today
// "YYYY/MM/DD" "] ".
QString CaptionInforme(const QString& titulo);
// Report title n (1-based) of the program's table of titles, its default while the
// table leaves it blank.
QString TituloInforme(int n);

// ---- The opener -----------------------------------------------------------------------------

// Throws away a report window loaded but never shown, giving the main window back.
void DescartarVentanaInforme(QWidget* ventana);

// The one open window of kind V (null when none).
template <typename V>
QPointer<V>& VentanaInformeAbierta() {
  static QPointer<V> v;
  return v;
}

// Shows one window of kind V modeless over the disabled main window, which the window
// gives back when it closes: a window of the kind already open is closed first (its
// options are kept) and deleted; the new one is built from `argumentos`, loaded by
// `carga` and deleted when closed. None opens (null) over a store that is no longer where
// it was opened (the user is told and the store closed, kernel/almacen.h), nor for a
// command refused before or while it loaded.
template <typename V, typename Carga, typename... Argumentos>
V* MostrarVentanaInforme(Carga&& carga, Argumentos&&... argumentos) {
  if (!AlmacenEnSuLugar() || !PuedeAbrirVentanaAlmacen()) return nullptr;
  QPointer<V>& abierta = VentanaInformeAbierta<V>();
  if (V* anterior = abierta) anterior->close();
  if (QWidget* principal = VentanaPrincipal()) principal->setEnabled(false);
  auto* v = new V(std::forward<Argumentos>(argumentos)...);
  v->setAttribute(Qt::WA_DeleteOnClose);
  // Transient child of the main window, which never rises above it, and the owner of the
  // boxes asked while it is on top.
  RegistrarVentanaTrabajo(v);
  abierta = v;
  carga(v);
  // A command refused while the window loaded (its rebuild, a file it reads) opens nothing.
  if (!PuedeAbrirVentanaAlmacen()) {
    DescartarVentanaInforme(v);
    return nullptr;
  }
  v->show();
  v->raise();
  v->activateWindow();
  return v;
}

// A window of ours goes on after what it opened over itself has closed (a drill-down's
// editor, a history that disabled it): enabled, in front, active, and the keys with its
// grid (a report window) or with the field that had them. The window manager hands the
// keyboard to the main window behind, which is disabled, when such a window closes.
void ContinuarVentana(QWidget* ventana);

// For the life of the object a report window runs one of its commands (a drill-down, a
// double click): at the end it goes on as ContinuarVentana says, unless the command left
// it disabled (a history shown over it gives it back itself) or another working window
// now stands in front of it.
class ContinuarInforme {
 public:
  explicit ContinuarInforme(VentanaInforme* ventana) : ventana_(ventana) {}
  ~ContinuarInforme();
  ContinuarInforme(const ContinuarInforme&) = delete;
  ContinuarInforme& operator=(const ContinuarInforme&) = delete;

 private:
  QPointer<VentanaInforme> ventana_;
};

// Lists the file into the report window's grid: with the process's progress when
// mostrarAvance, and any failure shown in a box titled "Error en el informe". False when
// it failed.
bool GenerarInforme(const DefinicionListado& l, Cuadricula& grilla, bool mostrarAvance);

}  // namespace velmara
