// What the main window's menus do, apart from the widgets: which entries a user level
// may use, the caption and status text, the rights test before a data window opens,
// the deferred-opening words, and the remembered report-window options.
#pragma once
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace velmara {

class Progreso;

// The rights test of an area, on the level and matrix of whoever is logged in: the
// administrator always passes; an operator needs right (area, 1) "Acceso general".
bool PasaPruebaDerechos(int area);

// "Su nivel de acceso no le permite acceder a " and the name.
QString TextoRechazo(const QString& nombre);

// The rights test of a master area with the refusal its window's menu entry gives
// ("... acceder a INSUMOS"): for the commands that reach the area's file without its window.
bool AccesoAreaConAviso(int area);

// Shown by every entry whose window is not part of this version yet.
extern const QString kTextoNoDisponible;
void AvisarNoDisponible();

// ---- Menu states ---------------------------------------------------------------------
// Enabled state of every entry that depends on the level, the rights (area, right) and
// the linked budget. Entries not in the map keep their state.
std::map<QString, bool> CalcularHabilitacion(int nivel, const std::function<int(int, int)>& derecho,
                                             bool presupuestoValido);
// Entries hidden for good at start-up; mnuEspecial follows EdicionEspecial.
const std::vector<QString>& EntradasOcultasSiempre();

// ---- Caption and status ----------------------------------------------------------------
QString TituloPrincipal(const QString& nombreObra);

struct DatosEstado {
  QString AlmacenActual;
  QString AlmacenTemporal;
  int AlmacenSinGrabar = 0;
  int AlmacenModificado = 0;
  int NivelAcceso = 0;
  QString Hoy;                   // "YYYYMMDD"
  QString FechaCorteInventario;  // "YYYYMMDD" or empty
};
QString TextoEstado(const DatosEstado& d);

// ---- Opening data windows --------------------------------------------------------------
// What an entry opens: its rights area (0: none), window code (0: not a data window),
// the refusal name, and what it sets before opening.
struct DestinoMenu {
  int area = 0;
  int codigo = 0;
  QString rechazo;
  int tipoDocumento = 0;  // sets TipoDocumentoActual when not 0
  int tipoPago = 0;       // sets TipoPago when not 0
};
// The eight main options (0..7) of the documents menu and the side panel.
DestinoMenu DestinoOpcion(int opcion);
// The master-data entries and the two document entries without option number;
// nothing for other names.
std::optional<DestinoMenu> DestinoEntrada(const QString& nombre);
// A deferred-opening word; nothing for a blank or unknown word.
std::optional<DestinoMenu> DestinoPalabra(const QString& palabra);

// The services a menu command needs from the rest of the program. Each hook has a
// default that says the function is not available yet.
struct ServiciosMenus {
  // Shows data window 1..17 after its lock test; -1 when it was shown.
  std::function<int(int codigo)> AbrirVentanaDatos;
  std::function<void()> MostrarInventario;
  // The refresh of the linked budget: forced or only when its files are newer; with the
  // progress window and the gate's messages, or silently.
  std::function<bool(bool forzar, bool mostrarAvance)> ActualizarPresupuestoVinculado;
  // The same forced and without the gate's messages, inside a long task whose progress
  // window is up (the rebuild starts with it): its steps go to that window.
  std::function<void(Progreso& avance)> ActualizarPresupuestoEnTarea;
};
ServiciosMenus& Servicios();
void ReiniciarServiciosMenus();

// Runs the rights test and opens the destination; `habilitar` enables or disables the
// main window around the opening. Returns true when a window was shown.
// `silencioso`: a refused test shows nothing (deferred opening).
bool AbrirDestino(const DestinoMenu& d, const std::function<void(bool)>& habilitar, bool silencioso = false);

// The main option 0..7 with its rights test, the contracts question and the inventory.
void AbrirOpcionMenu(int opcion, const std::function<void(bool)>& habilitar);

// Runs a menu command; an unexpected error is reported in a box titled
// "Error inesperado", the answer is false and the program goes on.
bool EjecutarProtegido(const std::function<void()>& orden);

// ---- Remembered report-window options ---------------------------------------------------
struct OpcionesInformes {
  int FiltroInventario = 1;
  int GrupoInventario = 0;
  int OpcionDineroInventario = 0;
  int OpcionGrupoInventario = 0;
  int SaldoInicialInventario = 0;
  int PrecioPresupuestoInventario = 0;  // not reset per store
  int DineroPendientes = 0;
  int GrupoPendientes = 0;
  int CodigosExtracto = 0;
  int CuentasExtracto = 0;
  int PlanillaTodosCentros = -1;
  int OpcionDetalladoCentros = 0;
  int OpcionCodigosDiscriminado = 0;
  int MarcadosResumen = 0;
  int FrentesCentros = 0;
  int FrentesEmpleados = 0;
  int DineroDesglosado = 0;
  int OpcionSinUso = 0;
  int OpcionPorCumplir = -1;
  int OpcionMovidosProveedores = 0;
  int ResumenPagosGenerales = -1;
  int ResumenPagosManoObra = -1;
  int TodosContratistasPlanilla = -1;
  int DesglosarAnterioresPlanilla = 0;
  QString PlanillaContratista;
  int ClaseResumenDocumentosAnterior = -1;
};
OpcionesInformes& OpcionesVentanasInforme();
// Back to the start values, except the budget-price check box.
void IniciarOpcionesInformes();

}  // namespace velmara
