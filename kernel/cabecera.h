// The store header (RutaPrincipal, ".CAO"): 60 text lines ended by CR LF, the first
// the version tag, the others the store's identity, the linked budget, the periods and
// cut-off dates last chosen in reports and histories, and a few store parameters.
// Values are process-wide (CabeceraAlmacen()); texts are kept as QString and written
// in Windows-1252. Integers and the percentage are written with a blank in place of
// the plus sign; dates are "YYYYMMDD".
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace velmara {

struct DatosCabecera {
  QString NombreObra;                     //  2
  QString PropietarioObra;                //  3
  QString NombreContratista;              //  4
  QString Comentarios;                    //  5
  QString PresupuestoAsociado;            //  6 base path of the linked budget
  QString PeriodoInsumosDesde, PeriodoInsumosHasta;              //  7,  8
  QString PeriodoEmpleadosDesde, PeriodoEmpleadosHasta;          //  9, 10
  QString PeriodoProveedoresDesde, PeriodoProveedoresHasta;      // 11, 12
  QString PeriodoCentrosDesde, PeriodoCentrosHasta;              // 13, 14
  QString PeriodoPagosDesde, PeriodoPagosHasta;                  // 15, 16
  QString FechaInicioComparacion, FechaFinComparacion;           // 17, 18
  QString FechaFinComparacionGuardada;                           // 19
  // line 20 is Almacen().AlmacenModificado itself (kernel/almacen.h)
  int RecalcularPresupuesto = 0;          // 21
  QString FechaCorteInventario;           // 22
  QString DesdeInventario, HastaInventario;                      // 23, 24
  QString DesdeExtracto, HastaExtracto;                          // 25, 26
  QString FechaCorteResumenCentros;       // 27
  QString FechaCorteResumenContratistas;  // 28
  QString PeriodoOrdenesDesde, PeriodoOrdenesHasta;              // 29, 30
  QString PeriodoContratosDesde, PeriodoContratosHasta;          // 31, 32
  int OpcionAvanceRecursos = 0;           // 33
  int OpcionAvanceItems = 0;              // 34
  int OpcionAvanceDesglose = 0;           // 35
  QString PeriodoTrasladosDesde, PeriodoTrasladosHasta;          // 36, 37
  QString PeriodoSolicitudesDesde, PeriodoSolicitudesHasta;      // 38, 39
  int AmortizacionCostoTotal = 0;         // 40
  int RetegarantiaCostoTotal = 0;         // 41
  QString DesdeFormatoManoObra, HastaFormatoManoObra;            // 42, 43
  int AnticipoCostoTotal = 0;             // 44
  double PorcentajeRetegarantia = 0;      // 45
  QString DesdePagosCentros, HastaPagosCentros;                  // 46, 47
  QString PeriodoPreciosDesde, PeriodoPreciosHasta;              // 48, 49
  QString SimboloMoneda;                  // 50
  QString PeriodoDocumentosDesde, PeriodoDocumentosHasta;        // 51, 52
  QString PeriodoEntradasDesde, PeriodoEntradasHasta;            // 53, 54
  int OpcionDineroItems = 0;              // 55
  int OpcionPorcentajeItems = 0;          // 56
  QString DesdeResumenPeriodo, HastaResumenPeriodo;              // 57, 58
  QString DesdeConsumoEquivalente, HastaConsumoEquivalente;      // 59, 60

  // Set by the reader.
  QString VersionCabecera;                // first line of the header last read
  QString CarpetaPresupuesto;             // folder of the linked budget
  // Lines 1 to 60 of the header file as this copy last read or wrote it, each written as
  // the values read from it are written (empty: none read yet). A value that differs from
  // its line here is one this copy changed since; the others may be taken from the file
  // again, where another copy of the program may have saved newer ones.
  std::vector<std::string> LineasLeidas;

  // The currency symbol of the machine's regional settings; a header without line 50
  // takes it (set by the store lifecycle at start-up).
  QString SimboloMonedaRegional;
};

DatosCabecera& CabeceraAlmacen();
void ReiniciarCabeceraAlmacen();

// The tag every header is written with.
inline constexpr const char* VersionActualCabecera = "VELMARA 1.83";
// Tags the reader accepts.
const QStringList& VersionesCabeceraConocidas();
inline constexpr int LineasCabecera = 60;

// Which lines of the stored header a write may change.
enum class ParteCabecera {
  // Every line but the general data ("Datos Generales": work, owner, contractor, comments,
  // linked budget, payment bases, retention percentage, currency symbol), which the user
  // saves with the store: the periods and cut-off dates of reports, histories and charts,
  // their options, the rebuild mark, the pending budget recalculation.
  Informes,
  // The same and the linked budget: a link made by a command at once.
  Vinculo,
  // Every line: the store's save, and a header made anew.
  Todo,
};

// Writes the header, in the file itself through the store's journal (kernel/transaccion.h),
// so that the header stays the file the store was opened with (kernel/almacen.h). Another
// copy of the program may have the store open and save its own values: in the one step
// that writes (the store's posting lock held), the header is read as it stands and only
// the lines of `parte` whose values this copy changed since it last read the file are
// written; every other line keeps its bytes, and its value is taken into memory. A header
// that is not there yet, or cannot be read as one, is written whole; except the untitled
// store's, not yet written, which only its save (`Todo`) writes: values of other commands
// wait in memory until then, and unsaved general data stay unsaved. Returns false, and
// leaves the old header whole, when it cannot be written, and writes nothing for a store
// that is no longer at its path (the user is told and the store closed: AlmacenEnSuLugar).
bool GrabarCabeceraAlmacen(ParteCabecera parte = ParteCabecera::Informes);
class TransaccionAlmacen;
// The same write as one of the files of a larger save: the lines are buffered in `tx`, and
// *confirmada (empty when nothing is to be taken into memory) is run once tx is confirmed.
// The caller has checked that the store is where it was opened. False when the header
// cannot be read (tx says why).
bool GrabarCabeceraAlmacen(TransaccionAlmacen& tx, ParteCabecera parte, std::function<void()>* confirmada);
// Before values of the header are shown or used: when the file differs from what this
// copy last read or wrote, the values this copy has not changed since are read from it
// again (under the store's posting lock, so that no write is seen half done). True when a
// value in memory changed.
bool RefrescarCabeceraAlmacen();
// The whole header from the values in memory, for a task that makes it anew together
// with other files (the store conversion, a store imported).
std::string TextoCabeceraAlmacen();

// The rebuild mark (line 20) of the open store's stored header set to `modificado`
// (-1 due, 0 done) through the save `tx` that makes it due, and nothing else of the file:
// general data typed but not saved stay unsaved. Nothing is written on an untitled
// store, when the header lacks the line, or when it already holds that value. False
// when the header cannot be read or written (tx says why).
bool GrabarMarcaReconstruccion(TransaccionAlmacen& tx, int modificado);
// The same in a transaction of its own; on failure *error (when given) says which file and why.
bool GrabarMarcaReconstruccion(int modificado, QString* error = nullptr);
// A command left balances that only a rebuild puts right: the mark is set in memory and
// in the stored header at once, so it outlives closing the store. False when the header
// could not be written (it is then left as it was).
bool MarcarAlmacenModificado();

enum class ResultadoCabecera {
  Leida,            // values loaded
  VersionDesconocida,  // only VersionCabecera changed
  NoExiste,         // nothing changed
  Danada,           // ended before line 21 or unreadable: nothing changed but VersionCabecera
};

// Reads RutaPrincipal into CabeceraAlmacen(). Lines 2 to 21 are required; lines 22 to
// 60 are read while present (a missing one keeps its value). Also sets
// Almacen().AlmacenModificado (line 20) and Config().SignoMonedaInformes. A header that
// fails to read changes nothing but VersionCabecera.
ResultadoCabecera LeerCabeceraAlmacen();
// The same from a given header file (the recovery and combine windows read others).
ResultadoCabecera LeerCabeceraAlmacen(const QString& ruta);

// Spanish text for a failed read, for a message box.
QString TextoResultadoCabecera(ResultadoCabecera r, const QString& ruta);

}  // namespace velmara
