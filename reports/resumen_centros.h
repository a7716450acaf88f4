// The cost-centre and front summaries: what each centre's budget was and what goods
// exits and payments up to the cut-off date have consumed of it, per centre, per front
// and per centre and front (.RCN, .RFR, .RCF, .RFC beside the store).
//
// The four files and the summary marks of the centres (byte 298: "M" for a centre some
// counted line was charged to) are written together: a build that fails leaves the old
// files and marks as they were.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;
class TransaccionAlmacen;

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

// The centre file as a summary build reads it (inside its transaction): the records, an
// index by trimmed code (the first record of a code wins) and the summary mark (byte 298)
// each centre gets: blank until a counted line is charged to it.
struct CentrosResumen {
  std::string bytes;
  std::unordered_map<std::string_view, size_t> indice;
  std::vector<char> marca;
  size_t Cantidad() const { return marca.size(); }
  std::string_view Centro(size_t i) const;
  // The centre of the trimmed code; -1 when the file does not hold it.
  long Buscar(std::string_view codigo) const;
};
bool CargarCentrosResumen(TransaccionAlmacen& tx, CentrosResumen* c, QString* error);
// The summary marks that change, each byte alone and in place.
bool EscribirMarcasResumen(TransaccionAlmacen& tx, const CentrosResumen& c, QString* error);

// The records replace the work file's content within the transaction.
bool GrabarResumenEnTransaccion(TransaccionAlmacen& tx, const QString& ruta, const std::vector<std::string>& registros,
                                QString* error);

// The sources of consumption, in the order the builders walk them.
enum class FuenteConsumo { Salidas, PagosGenerales, PagosManoObra };

// One counted line: its centre code not blank, its quantity and unit value not zero (an
// exit's line also names an insumo). Texts trimmed; valor is the line value.
struct LineaConsumo {
  FuenteConsumo fuente;
  std::string_view registro;  // the exit or payment
  std::string_view frente;
  std::string_view centro;
  std::string_view cantidad;  // as stored
  double valor = 0;
};

// Walks the sources asked for that exist, skipping annulled records and those dated
// before desde or after hasta (text comparison; an empty bound does not limit), under the
// progress caption with "Recorriendo <source>...". False, with *error, when one could
// not be read.
bool RecorrerConsumos(const std::vector<FuenteConsumo>& fuentes, const std::string& desde, const std::string& hasta,
                      const QString& caption, Progreso* avance, QString* error,
                      const std::function<void(const LineaConsumo&)>& linea);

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
// The same for any summary file whose records (largo bytes) carry the centre code at
// 11 (9 characters): byte `posicion` of each.
ResultadoTrabajo MarcarElegidosTrabajo(const QString& ruta, int largo, int posicion);

// The listing of a view; discriminado splits the consumption into its three kinds;
// marcados lists only the records flagged at byte 199.
DefinicionListado ListadoResumenCentros(int modo, bool detallado, bool discriminado, bool marcados);

}  // namespace velmara
