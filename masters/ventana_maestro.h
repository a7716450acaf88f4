// The master-data windows without widgets: one window driven by a member row (its file,
// layout routine, column rules per view, toolbar texts, "Comandos Varios" entries, pick
// lists of its columns, notices and keys that are its own), over the one table editor.
//
// A window is a LogicaMaestro over a MiembroMaestro. Its widgets (masters/
// ventana_maestros.h) show the editor's canvas and the toolbar that Herramientas
// describes, and pass the window's keys, the edit box's keys, the toolbar clicks and the
// pick answers to the operations below; the dialogs the commands ask for come through
// ServiciosMaestros, so tests drive a whole window session headless.
//
// Adding a window: write its member row (a function returning a MiembroMaestro, like
// MiembroInsumos in masters/insumos.h) and register it with RegistrarVentanaMaestro.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/comandos_registro.h"
#include "editor/modelo_editor.h"
#include "editor/modelo_ventana.h"
#include "masters/anfitrion_editor.h"
#include "masters/base_datos.h"
#include "masters/transformaciones.h"
#include "reporting/listado_personalizado.h"

namespace velmara {

class LogicaMaestro;

// ---- The member table ---------------------------------------------------------------

// What a "Comandos Varios" entry runs.
enum class AccionVarios {
  Letra,                // the Ctrl+Shift letter to the edit box
  Volver,               // closes the window (back to the document)
  Transformar,          // Ctrl+Shift+T
  ActualizarContratos,  // saves, then the window's own command (Centros)
  OrdenPredeterminado,  // AplicarOrdenPredeterminado
};

struct ComandoVariosMaestro {
  QString Texto;
  AccionVarios Accion = AccionVarios::Letra;
  int Letra = 0;
  std::array<bool, 3> Oculto{};  // hidden in the table, card and creation views
};

// The entries every window builds its list from, hidden in no view.
ComandoVariosMaestro VariosDuplicar();
ComandoVariosMaestro VariosMover();
ComandoVariosMaestro VariosCopiar();
ComandoVariosMaestro VariosCortar();
ComandoVariosMaestro VariosPegar();
ComandoVariosMaestro VariosMultiplicar();
ComandoVariosMaestro VariosLlenar();
ComandoVariosMaestro VariosVolver();
ComandoVariosMaestro VariosOrden();
ComandoVariosMaestro VariosDeshacer();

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
PosicionesListas& PosicionesListasMaestros();
void ReiniciarPosicionesListas();

// One column of a pick list: start/length of the field, caption, width, alignment (0
// left, 1 right) and format (blanks of the field's length when empty).
struct ColumnaListaMaestro {
  int Inicio = 1, Largo = 1;
  QString Titulo;
  int Ancho = 80;
  int Alineacion = 0;
  QString Formato;
};

// The pick list that Ctrl+Tab opens on a column.
struct ListaColumnaMaestro {
  enum Clase { Valores, Archivo, BaseDatos, Presupuesto, Calendario };
  int Columna = 0;
  Clase Tipo = Archivo;
  std::function<QString()> Ruta;  // the listed file, read when the list opens
  int LargoRegistro = 0;
  int Etiqueta = 1;               // lbl_Ventana(i)
  QString Titulo;
  int DesplazamientoX = 0, DesplazamientoY = 0;
  int NumeroVentana = 0;
  std::vector<ColumnaListaMaestro> Columnas;
  PosicionLista PosicionesListas::*Posicion = nullptr;  // none: the previous list's place
  std::optional<MaestroBaseDatos> Maestro;               // BaseDatos: the kind
  QString ExtensionExplorar, FiltroExplorar;
};

// The row of one window.
struct MiembroMaestro {
  int Codigo = 0;                // window code and lock process
  QString Nombre;                // "Insumos"
  QString PrefijoTitulo;         // "INSUMOS - ", followed by the work's name
  int Area = 0;                  // rights area; 0: every user has every right
  int ContextoAyuda = 0;
  int XNavegacion = 0;           // the navigation buttons' x; 0: none
  int XHerramientas = 120;
  QString TextoMarcar, TextoEliminar;  // tooltips of entries 11 and 12
  std::function<QString()> RutaArchivo;
  int LargoRegistro = 0;
  std::function<void(LogicaMaestro&)> ConfigurarEditor;      // the layout routine
  std::function<void(LogicaMaestro&)> AjustarColumnasVista;  // the column rules of the view
  int InicioOrden = 0, LargoOrden = 0;  // default-order field; 0: none
  QString TipoCambio;            // kind of code change ("I"); empty: none
  QString LineaCambio1, LineaCambio2, LineaCambio5;
  std::vector<ComandoVariosMaestro> Varios;
  int NumeroListado = 0;
  QString TituloListado;
  int ColumnasListado = 0;
  int TipoListaImpresion = 0;    // the list kind "Imprimir la tabla" prints
  std::optional<MaestroBaseDatos> BaseDatos;
  bool EnviarEnCreacion = true;
  bool CtrlF = true;             // Ctrl+F runs "Enviar a Base de Datos"
  std::array<bool, 3> CtrlArriba{};  // views where Ctrl+Up goes back to the document
  // Ctrl+Shift+T after a successful save; empty: none.
  std::function<void(LogicaMaestro&)> Transformar;
  std::function<void(LogicaMaestro&)> ActualizarContratos;
  std::vector<ListaColumnaMaestro> Listas;
  // The window's own part of the notices ("CAMPO", "GRABAR").
  std::function<void(LogicaMaestro&, const QString& palabra)> Aviso;
  // Window keys of its own (Ctrl+Shift+W): true when handled.
  std::function<bool(LogicaMaestro&, int codigo, int shift)> TeclaPropia;
  std::function<void(LogicaMaestro&)> AlDescargar;
  QString ClaseArchivo;          // the kind a copied record remembers
  // A pick answered into lbl_Ventana(etiqueta) outside the database list: true when the
  // window wrote it itself (the quotations fill description and unit); false: the code
  // goes into the current cell.
  std::function<bool(LogicaMaestro&, int etiqueta, const std::string& codigo)> Elegido;
  bool TituloSinObra = false;    // the caption is PrefijoTitulo alone
  bool VistaDelEditor = false;   // the view buttons use the editor's own switch
  bool TeclasAlEditor = false;   // the edit box gives every key but Esc to the editor
  bool ArchivoDelPrograma = false;  // the file belongs to no store: closing flags nothing
  bool SinRetorno = false;       // no line of the documents the user came from
};

// ---- What the window asks of its widgets and dialogs --------------------------------

struct ServiciosMaestros {
  // "Comandos Varios": the entry chosen (1-based), 0 none.
  std::function<int(const QStringList& textos, const std::vector<bool>& ocultos)> PedirComandoVarios;
  // "Orden Predeterminado": 1 Fijar, 2 Aplicar, 0 cancelled.
  std::function<int()> PedirOrdenPredeterminado;
  // The pick window, modal; it answers through p.EtiquetaRetornoVentana.
  std::function<ResultadoVentana(const ParametrosVentana& p)> MostrarLista;
  // The calendar under the edit box: the chosen "YYYYMMDD", empty when none.
  std::function<std::string(const std::string& fecha, int x, int y)> PedirFecha;
  PedirOpcionesTransformacion Transformacion;
  PedirRangoDescripcion Rango;
  // "Imprimir la tabla" of the list kind over the editor's whole table.
  std::function<void(int tipo, ModeloEditor& editor)> ImprimirTabla;
  std::function<void(const PeticionListado& p)> MostrarListados;
  std::function<void(int contexto)> MostrarAyuda;
  // The editor's record commands (find, sort, delete, ...).
  std::function<bool(ComandoEditor comando, int shift, LogicaMaestro& ventana)> EjecutarComando;
  // The main window enabled and given the focus.
  std::function<void()> HabilitarPrincipal;
};
ServiciosMaestros& ServiciosVentanasMaestros();
void ReiniciarServiciosMaestros();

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
  int x = 234, y = 123;
};

class LogicaMaestro : public AnfitrionMaestro {
 public:
  explicit LogicaMaestro(MiembroMaestro miembro);
  ~LogicaMaestro() override;

  const MiembroMaestro& Miembro() const { return m_; }
  ModeloEditor& Editor() const { return EditorTabla(); }

  // The window's left and top on the screen, in pixels (the pick lists open beside it).
  std::function<QPoint()> Posicion;
  // The widgets show what the model holds now.
  std::function<void()> Refrescar;
  // Asks the window to close (it unloads through Descargar).
  std::function<void()> Cerrar;

  // Load: caption, toolbar, layout, the remembered view, rights, column rules, editor,
  // navigation, the stale index, the lock. False (nothing held) when the lock is refused.
  bool Cargar();
  QString Titulo() const { return titulo_; }
  bool Cargada() const { return cargada_; }

  // The current user's right of the window's area (every right without an area).
  bool Derecho(int derecho) const;
  bool PermiteCambio(CambioRegistros cambio) const;

  // ---- Toolbar ----
  std::array<Herramienta, NumHerramientas> Herramientas;
  void UbicarHerramientas();
  // Entry i (0..19) clicked, after its pressed face was shown.
  void ClickHerramienta(int i);
  bool NavegacionVisible() const;

  // ---- Views ----
  bool CambiarVista(int vista);
  LineaRetorno MostrarRetorno() const;

  // ---- Keys ----
  // The window's key-down (seen first); codigo 0 when consumed.
  void TeclaVentana(int& codigo, int shift);
  // The edit box's key-down: the window's own keys, then the editor's.
  void TeclaCaja(int& codigo, int shift);

  // ---- Commands ----
  void MenuVarios();
  void EjecutarVarios(int entrada);
  void AplicarOrdenPredeterminado();
  void AbrirListadoPersonalizado();
  void EnviarBaseDatos();
  void ImprimirTabla();

  // The editor's notices; answers "CANCELAR" to refuse a "CAMBIO".
  QString Aviso(const QString& palabra);

  // ---- Pick lists ----
  void AbrirListaColumna();
  // The answer written into lbl_Ventana(i).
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

  // AnfitrionMaestro.
  QString RutaArchivo() const override;
  int LargoRegistro() const override;
  void CerrarArchivo() override;
  void AbrirArchivo() override;
  IndiceCodigos& IndiceCodigosEditor() override;
  VistaMaestro Vista() const override;
  void CambiarAVistaFicha() override;
  void IrAlUltimoRegistro() override;
  int64_t RegistroActual() const override;
  std::string LeerCelda(int columna) const override;
  void FijarCelda(int columna, const std::string& valor) override;
  bool GrabarPagina(bool mostrarMensajes) override;
  bool GrabarPaginaEn(TransaccionAlmacen& tx, bool mostrarMensajes) override;
  void Redibujar(bool recargar) override;

  // The editor's file as the record commands take it.
  ArchivoComando ArchivoDeComandos();

 private:
  void Sincronizar();
  void ReabrirEditor();
  void ColumnaUsable(int desde);
  void AbrirLista(const ListaColumnaMaestro& l);

  MiembroMaestro m_;
  QString titulo_;
  bool cargada_ = false;
  bool lockTomado_ = false;
};

// The windows of the program: the member row of each window code, shown by
// VerificarAccesoProceso through the registered opener (masters/registro_maestros.h).
void RegistrarMiembroMaestro(MiembroMaestro miembro);
const MiembroMaestro* MiembroDeVentana(int codigo);

}  // namespace velmara
