// The refresh of the linked budget: when its files are newer than the store's balances,
// when a recalculation is pending or when asked, the budget is read again, recalculated,
// its result listings written and the store's copy of the resources of every item (.CDI)
// made anew. Everything is computed in memory; the budget's files and the .CDI are then
// written beside the old ones and renamed in once all are complete, through a journal
// kept in the budget's folder (an interrupted replacement is finished the next time the
// budget is opened or refreshed). A failure leaves every file as it was.
#pragma once
#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "kernel/bytes_archivo.h"
#include "kernel/reemplazo.h"
#include "platform/mensajes.h"

namespace velmara {

class Progreso;

struct ResultadoActualizacion {
  bool recalculado = false;  // the budget was recalculated and its files replaced
  QString aviso;             // an information text to show ("no resource carried")
  QString avisoPrincipal;    // the main file's read error, to show (the refresh went on)
  QString error;             // why nothing was written (file and reason, a number too long)
  bool danado = false;       // error names damaged budget files: the budget was refused whole
  Aviso rechazo;             // with progress: why the linked budget cannot be used, to show
};

// The refresh. forzar: even when nothing is newer; mostrarAvance: progress window and the
// gate's refusal (in rechazo). Needs the budget's paths assigned.
ResultadoActualizacion ActualizarPresupuestoVinculado(bool forzar, bool mostrarAvance);
// The same with its steps told to `avance` (null: nowhere) and the gate's refusal in
// rechazo only with `aviso`: a long task that starts with the refresh shows it on its own
// progress window, without the gate's messages.
ResultadoActualizacion ActualizarPresupuestoVinculado(bool forzar, bool aviso, Progreso* avance);

// A refresh worked out in memory and not yet written: the new contents of the budget's
// files, of its listings and of the store's copy (.CDI), for a command that writes them
// together with its own changes of the store.
struct ActualizacionPreparada {
  bool Lista = false;  // there is a refresh to write
  std::deque<BytesArchivo> Bytes;
  std::vector<SalidaReemplazo> Salidas;
  // The new content of one of those files; null when the refresh leaves it alone.
  const BytesArchivo* Contenido(const QString& ruta) const;
  // The refusal of the first of its files that this user may not replace (another user's:
  // NegativaReemplazo), empty when he may replace them all.
  QString Negativa() const;
};
// The refresh up to its writing (*p, Lista when there is something to write); r tells what
// stopped it, as ActualizarPresupuestoVinculado's result does. Nothing is written.
ResultadoActualizacion PrepararActualizacion(bool forzar, bool aviso, Progreso* avance, ActualizacionPreparada* p);
// Writes what was prepared, all of it or none, through the budget's journal; `confirmar`
// (may be empty) is the store's save that must stand or fall with it, run once the new files
// are on disk and before they replace the old ones. False when nothing was written: r->error
// says why, unless it was `confirmar` that failed. *p is emptied either way.
bool EscribirActualizacion(ActualizacionPreparada& p, const std::function<bool()>& confirmar,
                           ResultadoActualizacion* r);

// The journal of a replacement of the budget's files: beside the budget, apart from the
// store rebuild's (a store and its budget may share folder and name).
QString RutaDiarioPresupuesto();

// Finishes (or, without journal, clears up after) an interrupted replacement of the linked
// budget's files. True when nothing was pending or it was finished; else *error says why.
bool CompletarActualizacionPendiente(QString* error = nullptr);

// The .CDI bytes from .RIT's: records of 180 sorted by code (1, 9), then item (165, 9).
std::string CopiaRecursosItems(std::string_view rit);
// Copies the budget's .RIT into the store's .CDI, sorted; nothing when there is no .RIT.
// Empty when done, else the text of the failure.
QString CopiarRecursosItems();

// Writes into the "Cantidad de Obra" of every insumo linked to a resource of the budget's
// .RAC that resource's whole quantity, all insumos in one transaction; nothing without
// .RAC. Empty when done, else the text of the failure.
QString ActualizarCantidadesObra();

}  // namespace velmara
