// Payments by cost centre: per centre its budget (quantity, unit, unit value, value)
// beside what general and labour payments of a period paid on it, in value and in
// quantity, with the average unit value paid (.RPC beside the store); and the paid share
// of each centre written as progress into the linked budget's schedule.
#pragma once
#include <string>
#include <vector>

#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;

// The record of .RPC: 300 bytes, line feed at the last; byte 299 the user's choice.
inline constexpr int LargoResumenPagoCentro = 300;
inline constexpr int PosMarcaPagosCentros = 299;
inline constexpr int ModoPagosCentrosCodigo = 75;  // the button "Código": by name
inline constexpr int ModoPagosCentrosCentro = 76;  // the button "Centro": by code

// Builds .RPC for the payments dated from DesdePagosCentros to HastaPagosCentros (both
// included), with the summary marks of the centres (byte 298), all or nothing.
ResultadoTrabajo GenerarResumenPagosCentros(Progreso* avance);

// The listing: the budget columns, then those of each payment kind shown; marcados lists
// only the centres chosen (byte 299, refreshed from the centre file first by the window).
DefinicionListado ListadoPagosCentros(int modo, bool generales, bool manoObra, bool marcados);

// One row of the listing as progress: the centre's code, its budget quantity and the
// quantity paid on it.
struct AvanceCentro {
  std::string codigo;
  double presupuesto = 0;
  double pagado = 0;
};

struct ResultadoAvances {
  int aplicados = 0;       // activities whose progress was written
  bool bloqueado = false;  // the activity file may not be written (access refused, read-only)
  bool danado = false;     // error names damaged budget files (shown under TituloPresupuestoDanado)
  QString error;           // why nothing was written (empty: done)
  QString ninguno;         // why no activity took a progress (nothing written either)
  bool Correcto() const { return error.isEmpty(); }
};

// 100 x paid / budget, "##0.00" right-aligned in 12, into the progress of the linked
// budget's activity of the same code, for every row with a budget above 0; the activity
// file replaced whole through the budget's journal. Nothing is written on failure, nor
// when no row reaches an activity, nor when any record file of the budget is damaged
// (DanoPresupuesto).
ResultadoAvances AplicarAvancesCronograma(const std::vector<AvanceCentro>& filas);

// The progress text of that share.
std::string TextoAvance(double pagado, double presupuesto);

}  // namespace velmara
