// The store's master data taken from a budget: its resources (and analyses) become
// insumos, its items cost centres, its chapters output accounts and its indirect-cost
// elements centres of the account "COSTOS INDIRECTOS". Every record written keeps the
// code of the budget record it came from (Vínculo). An import, whole budget or one file of
// it, is one transaction: every file it will write is checked first (another user's that
// this one may not replace is refused, naming him), every step is worked out in memory, and
// only then are the replaced files sent to the trash and the new ones written, with the
// refreshed budget's files and listings and the store's header when the import takes them;
// on any failure every file is as it was and the trash gives back what it took. A number
// never loses a digit of its whole part: a budget record holding one that does not fit its
// store field is left out and counted, and an indirect-cost value that does not fit stops
// the operation. Nothing here shows anything but the trash's own notice; each returns the
// text the user is to be shown, empty when all went well.
#pragma once
#include <QString>
#include <string_view>
#include <vector>

#include "budget/actualizar_presupuesto.h"

namespace velmara {

class Progreso;

struct EstadoImportacion {
  // Base path of the budget chosen in the last budget file dialog (its case kept).
  QString PresupuestoElegido;
  // 1 adds to the store's records, 2 replaces them (the files go to the trash first),
  // 0 the mode dialog was cancelled.
  int ModoImportacion = 1;
};
EstadoImportacion& Importacion();
void ReiniciarImportacion();

// The stages of an import of a budget into the store on the progress window of the command
// that runs it, each shown with its heading and the bar at 0; the stage then moves the bar.
enum class EtapaImportacion { Presupuesto, Recursos, Items, Indirectos, Indices };
QString TituloEtapa(EtapaImportacion etapa);
void EmpezarEtapa(Progreso& avance, EtapaImportacion etapa);

// What an import tells its caller: done, or why not. A refusal of the trash was already
// shown to the user (error empty then).
struct ResultadoImportacion {
  bool Correcto = true;
  QString Error;
  // Budget records left out because a number of theirs does not fit the store's field
  // (decimals are dropped to fit, never a digit of the whole part), and the first of them.
  int Omitidos = 0;
  QString PrimerOmitido;  // "[R12] de Recursos Básicos"
  // Error names damaged budget files (shown under TituloPresupuestoDanado).
  bool Danado = false;
  // What the budget's refresh has to tell, when the import ran it (its error, if any, is Error).
  ResultadoActualizacion Actualizacion;
  explicit operator bool() const { return Correcto; }
  void Omitir(std::string_view codigo, const QString& archivo);
};
// What a closing message adds about the records left out: "" when none was.
QString TextoOmitidosPresupuesto(const ResultadoImportacion& r);
// The records left out of both results, for one closing message.
ResultadoImportacion& operator+=(ResultadoImportacion& a, const ResultadoImportacion& b);

// The steps of an import, run in the order given over the store's files in memory.
enum class PasoImportacion {
  Recursos,              // <PresupuestoElegido>.REC into the insumos
  Analisis,              // <PresupuestoElegido>.APU into the insumos
  Items,                 // <PresupuestoElegido>.ITM into output accounts and cost centres
  CrearIndirectos,       // "COSTOS INDIRECTOS" and its centres (CrearCentrosIndirectos)
  ActualizarIndirectos,  // their quantities (ActualizarCentrosIndirectos)
  OrdenarIndirectas,     // indirect accounts and centres last (OrdenarCuentasIndirectas)
};
struct PedidoImportacion {
  std::vector<PasoImportacion> Pasos;
  // The chosen budget (its paths assigned) refreshed first: the steps read its records as
  // the refresh leaves them, and its files, listings and the store's copy are written with
  // the store's files; the AIU values are computed before the indirect centres.
  bool Actualizar = false;
  // The store's header (the pending recalculation the refresh clears) written with them.
  bool GrabarCabecera = false;
};
// One import, all or none (see above); `avance` (may be null) shows each stage's heading
// and is told the share of the records gone through, then of the store's changes written.
// ModoImportacion 2 replaces the files of the import steps (insumos; centres and accounts).
ResultadoImportacion EjecutarImportacionPresupuesto(const PedidoImportacion& pedido, Progreso* avance = nullptr);

// One step alone, as EjecutarImportacionPresupuesto runs it:
// <PresupuestoElegido>.REC into the insumos. `avance` (may be null) is told the share of
// the budget's records gone through, then of the store's changes written.
ResultadoImportacion ImportarRecursosPresupuesto(Progreso* avance = nullptr);
// <PresupuestoElegido>.ITM: chapters into output accounts, items into cost centres; told
// to `avance` as the resources are.
ResultadoImportacion ImportarItemsPresupuesto(Progreso* avance = nullptr);
// <PresupuestoElegido>.APU into the insumos; told to `avance` as the resources are.
ResultadoImportacion ImportarAnalisisPresupuesto(Progreso* avance = nullptr);

// The output account "COSTOS INDIRECTOS" (Tipo "I") and one centre per element of the open
// budget's AIU table; an account of that name and Tipo and its centres of the elements'
// names are reused and updated, never doubled. Nothing without AIU elements. `avance` (may
// be null) is told the share of the store's changes written.
ResultadoImportacion CrearCentrosIndirectos(Progreso* avance = nullptr);
// The quantities of the centres of indirect accounts from the AIU elements of their names.
ResultadoImportacion ActualizarCentrosIndirectos();
// Indirect accounts behind the direct ones in .CS; in .CEN the centres of direct accounts
// that follow the first indirect one move in front of it. The work marks (158 of .CS,
// 298 of .CEN) stay.
ResultadoImportacion OrdenarCuentasIndirectas();

}  // namespace velmara
