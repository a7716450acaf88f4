// The pending documents: the work file .CUM of the requisitions, purchase orders,
// contracts and payments that wait for their approval or their fulfilment, the list flag
// the window keeps in it, its listing with names for codes, and the selection bytes that
// hand one requisition, order or contract to its history.
//
// Nothing here shows anything: the window (reports/ventana_documentos_pendientes.h)
// asks and shows.
#pragma once
#include <QString>
#include <string>

#include "kernel/transaccion.h"
#include "reporting/informe.h"

namespace velmara {

class Progreso;

inline constexpr int LargoRegDocumentoPendiente = 200;
inline constexpr int PosListaPendiente = 199;  // "X": listed now
inline constexpr int PosAprobadoPendiente = 52;
inline constexpr int PosCumplidoPendiente = 53;

// Kind codes of the work file, in the order of the window's kind list.
inline constexpr int ClasesPendientes[5] = {1, 2, 9, 7, 8};

// Rebuilds .CUM from .SOL .ODC .CON .PGR .PMO: every record neither annulled nor closed
// that lacks its approval or its fulfilment (payments count as fulfilled and take the
// contractor of their contract). A missing source reads as empty and is not created.
// False with the reason; a failed build leaves the old work file.
bool GenerarDocumentosPendientes(Progreso* avance, QString* error = nullptr);

// Rewrites .CUM with the order lines still to be received (orders that received
// goods entries, with what each line still waits for). Nothing calls it.
bool GenerarOrdenesPorCumplir(Progreso* avance, QString* error = nullptr);

// The list flag of every .CUM record: "X" for the kind (1, 2, 9, 7, 8) whose approval
// (porAprobar) or fulfilment flag is blank, a blank otherwise; only changed records are
// written. False with the reason.
bool MarcacionRegistros(int clase, bool porAprobar, QString* error = nullptr);

// Sort modes 51 (date, number) and 52 (number, date).
inline constexpr int PrimerModoPendientes = 51;
DefinicionListado DefinicionListadoDocumentosPendientes(int modo);
// Names for the party column (employees for requisitions, suppliers otherwise); for
// requisitions and contracts the last column (" Asociado ") leaves the grid.
void NombresDocumentosPendientes(int clase, Cuadricula& grilla);

// Hands document `registro` (from 1) of a requisition or order file to the associated-
// documents history: its selection byte becomes "M" and that of every other record of
// the file blank, only that byte written, all or none.
ResultadoTransaccion MarcarDocumentoHistorial(const QString& ruta, int64_t registro);

}  // namespace velmara
