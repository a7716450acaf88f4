// The whole-store summaries: the general summary (nine money totals of the store, kept
// in <store>.RGR so that it opens without a new scan while nothing changed), the periodic
// summary (orders, entries, exits, contracts and payments month by month, <store>.RPE)
// and the insumo summary (what the goods exits consumed per insumo and cost centre,
// <store>.RIN), with the grids their windows show.
//
// Nothing here shows anything: a refusal or a failure comes back as a result with the
// text the window or the menu is to show. Annulled documents, contracts and payments
// count nowhere. Each work file is written whole beside the store and put in place by one
// rename, so a failure leaves the previous one as it was.
#pragma once
#include <QString>

#include "reporting/informe.h"

namespace velmara {

class Progreso;

// ---- What a summary build came to -----------------------------------------------------------

struct ResultadoResumen {
  enum Estado {
    Hecho,
    Bloqueado,  // another computer or user holds a process of the store: nothing was read
    Fallido,    // a file could not be read or written: Mensaje says which and why
  };
  Estado estado = Hecho;
  QString Mensaje;  // the text to show ("Proceso Bloqueado" box, or the failure)
  explicit operator bool() const { return estado == Hecho; }
};

// The text of the "Proceso Bloqueado" box of the summaries.
QString TextoResumenBloqueado();

// ---- General summary ------------------------------------------------------------------------

// The nine totals, kept until the next computation or reading.
struct ValoresResumenGeneral {
  double ResumenPresupuesto = 0;
  double ResumenEntradas = 0;
  double ResumenSalidas = 0;
  double ResumenContratos = 0;
  double ResumenTotalPagosGenerales = 0;
  double ResumenTotalPagosManoObra = 0;
  double ResumenAnticipos = 0;
  double ResumenAmortizado = 0;
  double ResumenRetegarantias = 0;
};
ValoresResumenGeneral& ResumenGeneral();
void ReiniciarResumenGeneral();

// Refused while another computer or user holds any process of the store; otherwise the
// whole-store lock is held while .EDA, .SDA, .CON, .PGR and .PMO are read. The budget
// total is that of the linked budget's last recalculation in this run of the program.
// Writes .RGR (GrabarResumenGeneral); the totals change only when everything was read.
ResultadoResumen CalcularResumenGeneral();
// The nine totals into .RGR, one plain number a line.
ResultadoResumen GrabarResumenGeneral();
// The totals from .RGR (all 0 when it is missing; a file of eight lines leaves the
// retentions at 0); the budget total 0 without a usable linked budget.
void LeerResumenGeneral();

// The window's listing number (LST076.CFG).
inline constexpr int ListadoResumenGeneral = 76;

// The 19 x 3 grid of the totals with its painted cells (EstilosCeldasVentana, cleared
// first): the labels in column 0, partial figures in column 1 and results in column 2.
// The font is LST076.CFG's, or "Arial" 12 without that file (also set as the listing's
// font, so that printing uses it too).
void LlenarResumenGeneral(Cuadricula& grilla);

// ---- Periodic summary -----------------------------------------------------------------------

inline constexpr int ListadoResumenPeriodico = 79;

// The period's months: n from its two dates "YYYYMMDD" (a reversed period taken in
// order).
int MesesPeriodo(const QString& desde, const QString& hasta);

// Builds .RPE for the store's DesdeResumenPeriodo / HastaResumenPeriodo: month 0 takes
// what is dated before the start (a blank date too), months 1..n the calendar months of
// the period, what is later is left out. Refused as the general summary; the lock is
// released before the file is written.
ResultadoResumen GenerarResumenPeriodico();

// What the periodic grid came to.
struct GrillaResumenPeriodico {
  int Meses = 0;    // month columns shown; 0: the grid is to be hidden
  QString Aviso;    // .RPE missing or shorter than it announces: shown empty, with this
};
// .RPE into the grid: labels in column 0, a column per month headed "MM/YYYY", the
// running balance chained from "Saldo Anterior" to "Nuevo Saldo", the balance and total
// rows painted in the totals colours. Font of LST079.CFG or "Arial" 8.
GrillaResumenPeriodico LlenarGrillaResumenPeriodico(Cuadricula& grilla);

// ---- Insumo summary -------------------------------------------------------------------------

inline constexpr int ModoResumenInsumoCentro = 67;
inline constexpr int ModoResumenCentroInsumo = 68;
inline constexpr int ModoResumenFrenteInsumo = 69;
inline constexpr int LargoResumenInsumo = 300;

// Rebuilds .RIN from the goods exits: every line with an insumo, summed by insumo and
// centre (the first front of each run kept), then the descriptions, units, groups,
// classifications and work quantities of the insumos and the centres' descriptions from
// the code indexes. The lines are kept in memory as the exits are read, then sorted and
// summed there; .RIN is written once, beside the old one, which it replaces whole.
ResultadoResumen GenerarResumenInsumos(Progreso* avance);

// The listing of the mode (67 by insumo, 68 by centre, 69 by front) with the font of its
// LST file.
DefinicionListado DefinicionListadoResumenInsumos(int modo);
// After the listing: the group rows take the code (and, by insumo, the work quantity and
// unit), the quantities of the detail rows their unit (by centre and by front), the
// header "Código", and the grid is cut to its first four columns.
void CompletarResumenInsumos(int modo, Cuadricula& grilla);
// Both, as the window lists.
ResultadoInforme ListarResumenInsumos(int modo, Cuadricula& grilla, Progreso* avance);

}  // namespace velmara
