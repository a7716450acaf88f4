// The inventory and the partial movement: the insumo work files that the store rebuild
// writes (.INV up to the cut-off date, .MOV for a period), the three flag bytes this
// report keeps in them, and their listing through the report engine in seven sort
// modes, filtered by movement and group, with optional columns.
//
// Nothing here shows anything: the window (reports/ventana_inventario.h) asks, shows
// and sizes; these functions read and write the work file and fill the grid.
#pragma once
#include <QString>
#include <vector>

#include "reporting/informe.h"

namespace velmara {

class Progreso;

// Flag bytes of a work-file record (inside RegInsumo field 29, unused there).
inline constexpr int PosEnExistencia = 396;  // "M": positive balance in the chosen group
inline constexpr int PosMovido = 397;        // "M": moved (or any, with "Todos") in the chosen group
inline constexpr int PosElegido = 398;       // "M": chosen by the user in the pick window

// Combo1 entries and Combo2's last entry.
enum FiltroInventario : int { FiltroTodos = 0, FiltroMovidos = 1, FiltroExistencia = 2, FiltroMarcados = 3 };
inline constexpr int GrupoTodos = 4;  // after "MAT", "M.O", "EQU", "OTR"

// Sort modes (also the listing numbers of LST015.CFG .. LST021.CFG).
inline constexpr int PrimerModoInventario = 15;
inline constexpr int UltimoModoInventario = 21;
inline constexpr int ModoInicialInventario = 19;

// Number of listing fields; field 22 is the budget price (RegInsumo field 28).
inline constexpr int CamposListadoInventario = 22;
enum CampoInventario : int {
  InvCodigo = 1, InvDescripcion, InvUnidad, InvGrupo, InvClasificacion, InvVinculo, InvFactor, InvCantidadObra,
  InvSaldoInicial, InvValorInicial, InvSolicitudes, InvOrdenes, InvEntradas, InvSalidas, InvSaldo,
  InvPrecioBruto, InvPrecioNeto, InvFechaPrecio, InvValorEntradas, InvValorSalidas, InvValorSaldo,
  InvPrecioPpto,
};

struct OpcionesInventario {
  bool Parcial = false;       // the partial movement (.MOV) instead of the inventory
  int Filtro = FiltroMovidos;
  int Grupo = 0;              // 0..3 a group, GrupoTodos none
  bool Dinero = false;        // chkDinero
  bool GrupoClf = false;      // chkGrupoClf
  bool SaldoInicial = false;  // chkSaldoIni
  bool PrecioPpto = false;    // chkPrecioPpto
  int Modo = ModoInicialInventario;
};

// Tooltips of the seven sort buttons, mode 15 first.
const std::vector<QString>& TextosModosInventario();

// The window's work file: .MOV in partial mode, .INV otherwise.
QString RutaArchivoInventario(bool parcial);

// Inventory mode: when .INV is missing or the insumo file is newer, the insumo file is
// copied over it (whole, through a temporary file). False with the reason when it
// cannot be written; a store without insumo file leaves .INV as it is.
bool PrepararArchivoInventario(QString* error = nullptr);

// Recomputes bytes 396 and 397 of every record of the work file in place (398 stays).
// grupo: 0..3 or GrupoTodos. False with the reason on a read or write error.
bool MarcarInsumos(const QString& ruta, int filtro, int grupo, QString* error = nullptr);

// Listing fields shown, in column order.
std::vector<int> CamposVisiblesInventario(const OpcionesInventario& o, bool verPrecios);

// The listing of the options: title, file, fields, filter, sort, breaks, visible columns,
// totals (the four value columns) and the font of LST0nn.CFG.
DefinicionListado DefinicionListadoInventario(const OpcionesInventario& o, bool verPrecios);

// Lists the work file into the grid (the engine sorts the file in place; the flags travel
// with their records); print text column 1.
ResultadoInforme ListarInventario(const OpcionesInventario& o, Cuadricula& grilla, Progreso* avance);

}  // namespace velmara
