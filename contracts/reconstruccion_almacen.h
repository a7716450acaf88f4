// The full store rebuild and the movement summary.
//
// ReconstruirAlmacen recomputes every balance from scratch: it resets the running
// fields of insumos, cost centres, contracts and suppliers, empties the imputation
// detail, sorts each document file by date and number, replays every document that is
// not annulled in one date order (equal dates: requisitions, orders, incomes, entries,
// exits, transfers) through the posting engine, then the general and the labour
// payments through the payment posting. Beside it fills a copy of the insumo file with
// the opening balances plus the movement of the documents up to the cut-off date
// (.INV, mode 0) or within the chosen period (.MOV, "Generar Resumen del Movimiento").
// Both forms rebuild the store's own balances in full, payments included.
//
// All or nothing: everything is computed in memory and written beside the store; the
// store's files are replaced only once every new file is complete (see
// documents/reconstruccion.h). The whole-store lock is held for the run.
//
// It shows nothing and writes no settings: it reports to the progress it is given and
// returns what happened; the command that runs it (reporting/reconstruir.h) shows the
// progress window and the messages and saves the settings.
//
// It lives with the contracts because it needs both the documents' and the payments'
// posting.
#pragma once
#include <QString>
#include <vector>

namespace velmara {

class Progreso;

struct ResultadoReconstruccion {
  enum Estado {
    Hecha,      // the store was rebuilt
    Rechazada,  // nothing was done: texto says why (empty when the lock has told the user)
    Cancelada,  // the user stopped it before anything was written
    Fallida,    // a file failed: archivo and motivo; the store is as it was
    Detenida,   // no file failed, something else stopped it (a value too wide for its
                // field, too little memory): texto says what; the store is as it was
  };
  Estado estado = Hecha;
  QString texto;
  QString archivo;
  QString motivo;
  // Exits that found no stock to cover them (the rebuild went on without them).
  int salidasNoImputadas = 0;
  // Files that ended in a partial record were rebuilt from their whole records; the
  // partial ones were kept in these files first (kernel/restos.h).
  std::vector<QString> restos;
  bool Correcta() const { return estado == Hecha; }
};

// modo 0 rebuild (range "00000000" to the header's FechaCorteInventario, none = all),
// any other value movement summary (DesdeInventario to HastaInventario). Takes the
// whole-store lock for the run; the lock's refusal is told by the lock itself.
ResultadoReconstruccion ReconstruirAlmacen(int modo, Progreso& avance);

// The caption of its progress window (mode 0, or the movement summary) and its first
// heading, which a command that starts with other work shows from the first moment.
QString CaptionReconstruccion(bool resumen = false);
QString TituloReinicioReconstruccion();
// Its last heading, while its results are written into the store.
QString TituloGrabacionReconstruccion();

// The refusal when no store is in use.
QString TextoSinAlmacen();

// Why a rebuild would be refused for the linked budget: its resource file, whose prices
// the rebuild gives the insumos, is damaged (the text names it). Empty otherwise.
QString DanoPreciosPresupuesto();

}  // namespace velmara
