// The one pattern of every report window: a grid under a strip of picture buttons, the
// same keyboard, find, copy, font, print, help and drill-down, modeless over the
// disabled main window. A report window is this class configured by data
// (DefinicionInforme): its caption, strip and buttons, sort modes (listing numbers),
// listing step, drill-down, print title and export name, help context and the options
// it keeps when it closes. Windows with controls of their own (combos, check boxes)
// derive from it and add them to the strip.
//
// What other parts of the program provide to every report window (printing with its
// preview and export, the text export, the column-order dialog, the pick window, the
// master editors and the histories) is reached through one table of hooks,
// EnganchesInformes; an unset hook tells the user that the function is not available.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "editor/dialogo_orden.h"
#include "editor/modelo_ventana.h"
#include "platform/cuadricula.h"
#include "shell/tiras_imagenes.h"

class QFrame;
class QLabel;

namespace velmara {

class VistaCuadricula;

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
                               QWidget* ventana);
// The calls through the table.
void ExportarTablaTextoInforme(Cuadricula& grilla, const QString& nombre);
RespuestaOrden PedirOrdenInforme(const PeticionOrden& p, const QString& titulo, QWidget* padre);
ResultadoVentana MostrarVentanaInforme(const ParametrosVentana& p, QWidget* padre);
void AbrirEditorInforme(int codigoVentana);

// ---- The pattern --------------------------------------------------------------------------

enum class AccionBotonInforme { Orden, Buscar, Imprimir, Fuente, Ayuda, Propia };

struct BotonInforme {
  QString Tooltip;
  int Celda = 0;  // cell of the strips (1-based)
  AccionBotonInforme Accion = AccionBotonInforme::Propia;
  int Modo = 0;   // sort buttons: the listing number they choose
  std::function<void()> Propia;
  bool Visible = true;
};

struct DefinicionInforme {
  QString Nombre;    // the window's name (object name)
  QString Caption;
  QString Etiqueta;  // Label1
  QString Tira;      // base name of the strips: <Tira>f.bmp and <Tira>o.bmp
  std::vector<BotonInforme> Botones;
  int BotonSegundaFila = 0;    // first button (1-based) of the second row; 0: one row
  int IzquierdaFila1 = 140;    // pixels; -1: 10 pixels after Label1
  int IzquierdaFila2 = -1;     // -1: as the first row
  int AltoFranja = 74;
  int AnchoLinea = 0;          // Line1's length; 0: to the last button of the first row
  int AnchoMinimo = 600;
  int ContextoAyuda = 0;
  int NumeroListado = 0;       // current listing (the sort mode where buttons choose it)
  bool AutoajusteSinFactor = false;  // the listing window fits columns to their text exactly
  bool HabilitarPrincipalAlCerrar = true;
  // The listing step's own part: fills the grid (false: it failed and has told the user).
  std::function<bool()> Listar;
  // Drill-down from a data row (Enter, double-click); empty: the window has none.
  std::function<void()> Profundizar;
  std::function<QString()> TituloImpresion;  // print title line 1
  QString NombreExportacion;                 // "INVENTARIO": program folder + name + ".TXT"
  std::function<void()> AlCerrar;            // keeps the window's options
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
  // Button i (1-based) as a click: press look, then its action; the grid gets the focus.
  void PulsarBoton(int i);
  // Sort button of that mode; nothing when it is already active.
  void ElegirModo(int modo);
  void Buscar(bool siguiente);
  // The report's own title lines (title with its date, work, owner) for a print or export.
  virtual void FijarTitulosImpresion();
  void ImprimirInforme();
  void ElegirFuenteInforme();
  void AyudaInforme();
  // Autofit of all columns, or the one wholly selected column.
  void AutoajustarSeleccion();
  // Drill-down to a master editor: rights test on the area, code of column 0 of the
  // current row looked up in the file, the editor's remembered view saved and restored.
  void AbrirEditorFila(int area, const QString& nombreArea, int codigoVentana, const QString& rutaArchivo);

  Cuadricula& Grilla() { return grilla_; }
  VistaCuadricula* Vista() const { return vista_; }
  QWidget* picBarra() const { return barra_; }
  QLabel* Label1() const { return etiqueta_; }
  QFrame* Line1() const { return linea_; }
  QLabel* imgTool(int i) const;  // 1-based
  int NumeroBotones() const { return int(botones_.size()); }
  const std::vector<BotonHerramienta>& BotonesHerramienta() const { return tabla_; }
  int NumeroListado() const { return def_.NumeroListado; }
  int FilasMostradas() const { return filasMostradas_; }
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
  // Places the window's own controls after the buttons are laid out.
  virtual void DisponerControles() {}
  // After each listing, once the grid is fitted and shown.
  virtual void TrasListar() {}

  void Encender(int i, bool on);
  void Ajustar();

  DefinicionInforme def_;
  Cuadricula grilla_;
  VistaCuadricula* vista_ = nullptr;
  QWidget* barra_ = nullptr;
  QLabel* etiqueta_ = nullptr;
  QFrame* linea_ = nullptr;
  std::vector<QLabel*> botones_;
  std::vector<bool> encendidos_;
  std::vector<BotonHerramienta> tabla_;
  picPick off_, on_;
  int filasMostradas_ = 0;
  int vecesListado_ = 0;
  bool cerrada_ = false;
};

// The strip pictures of a window: <skin folder>/<base>f.bmp and o.bmp of the program
// folder, or the built-in ones when those are missing.
QString RutaTiraInforme(const QString& base, bool encendida);

// The caption most report windows use: title, " - ", the work's name, " [" today
// "YYYY/MM/DD" "] ".
QString CaptionInforme(const QString& titulo);

}  // namespace velmara
