// The store's master data taken from a budget: its resources (and analyses) become
// insumos, its items cost centres, its chapters output accounts and its indirect-cost
// elements centres of the account "COSTOS INDIRECTOS". Every record written keeps the
// code of the budget record it came from (Vínculo). Each operation writes its store files
// in one transaction: all or none. A number never loses a digit of its whole part: a budget
// record holding one that does not fit its store field is left out and counted, and an
// indirect-cost value that does not fit stops the operation. Nothing here shows anything
// but the trash's own notice; each returns the text the user is to be shown, empty when
// all went well.
#pragma once
#include <QString>
#include <string_view>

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
  explicit operator bool() const { return Correcto; }
  void Omitir(std::string_view codigo, const QString& archivo);
};
// What a closing message adds about the records left out: "" when none was.
QString TextoOmitidosPresupuesto(const ResultadoImportacion& r);
// The records left out of both results, for one closing message.
ResultadoImportacion& operator+=(ResultadoImportacion& a, const ResultadoImportacion& b);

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
