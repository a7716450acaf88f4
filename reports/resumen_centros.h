// The cost-centre and front summaries: what each centre's budget was and what goods
// exits and payments up to the cut-off date have consumed of it, per centre, per front
// and per centre and front (.RCN, .RFR, .RCF, .RFC beside the store).
//
// The four files and the summary marks of the centres (byte 298: "M" for a centre some
// counted line was charged to) are written together: a build that fails leaves the old
// files and marks as they were.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;

// The record of the four files: 200 bytes, line feed at the last.
inline constexpr int LargoResumenCentro = 200;

// What the build did; centroDesconocido when a line was charged to a centre code the
// centre file does not hold (that line counts nowhere).
struct ResultadoResumenCentros : ResultadoTrabajo {
  bool centroDesconocido = false;
};

// Builds the four files up to CabeceraAlmacen().FechaCorteResumenCentros.
ResultadoResumenCentros GenerarResumenCentros(Progreso* avance);

// "Inconsistencias en Imputaciones": the text shown after a build that met an unknown centre.
QString TextoInconsistenciasImputaciones();

// --- Shared by the summary builders ------------------------------------------------

// The spread of a payment's deductions and additions over its lines: Neto / Nominal
// when the nominal total is above zero, else 1.
double FactorPago(std::string_view pago);

// quantity x unit value x factor, rounded as money.
double ValorLinea(double cantidad, double valorUnitario, double factor);

// Valor U x Cantidad of a centre record, rounded as money.
double ValorPresupuestoCentro(std::string_view centro);

// Sorts the records by the key fields (1-based starts and lengths, ascending, stable)
// and gives one record per run that `nuevoGrupo` does not split: the run's first
// record, each sum field holding the run's sum. `cerrar` may finish or drop (false)
// the record of a run.
struct CampoSuma {
  int inicio;
  int largo;
};
std::vector<std::string> ConsolidarResumen(std::vector<std::string> registros,
                                           const std::vector<CampoSuma>& claves,
                                           const std::vector<CampoSuma>& grupo,
                                           const std::vector<CampoSuma>& sumas,
                                           bool (*cerrar)(std::string& registro));

}  // namespace velmara

namespace velmara {

struct DefinicionListado;

inline constexpr int ModoResumenPorCentros = 42;
inline constexpr int ModoResumenPorFrentes = 43;
// The listing flag of a summary record: "M" for the centres chosen by the user.
inline constexpr int PosMarcaListadoResumen = 199;

// The summary file a view lists: by centres or fronts, summarised or detailed.
QString RutaVistaResumenCentros(int modo, bool detallado);

// Byte 199 of every record of the view's file: "M" where the centre carries the user's
// mark (byte 299 of the centre file), blank elsewhere. The file is rewritten whole.
ResultadoTrabajo MarcarElegidosResumenCentros(const QString& ruta);

// The listing of a view; discriminado splits the consumption into its three kinds;
// marcados lists only the records flagged at byte 199.
DefinicionListado ListadoResumenCentros(int modo, bool detallado, bool discriminado, bool marcados);

}  // namespace velmara
