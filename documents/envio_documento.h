// Documents written into another store, and the goods entry derived from an exit.
//
// A requisition sent to another store is appended to that store's requisitions (marked
// "R" with this store and its code), and the sent one is marked "E" with the other store
// and the copy's code. A transfer's income lives in its destination store: the first save
// appends it, a later save rewrites it in place, the transfer's deletion annuls it. The
// employee and the insumos such a document names join the other store when it lacks them,
// with their identity only (no balances, values or prices).
//
// The other store must be an existing store other than the open one; nothing is ever
// created there: a file it lacks refuses the operation. Its writes go through one
// transaction on its base, so a failure leaves it as it was. Nothing here is posted: the
// other store counts these documents at its next rebuild.
#pragma once
#include <QString>
#include <string>

namespace velmara {

// What is wrong with a destination store named by its path without extension.
enum class EstadoDestino { Valido, Vacio, EnUso, NoEncontrado, OtraVersion };
EstadoDestino RevisarAlmacenDestino(const QString& ruta);

// True when one of the destination's process locks is taken: the insumos' (".001"), the
// given kind's (".010" requisitions, ".012" incomes) or the whole store's (".000").
bool DestinoBloqueado(const QString& ruta, const char* bloqueoTipo);

struct ResultadoOtroAlmacen {
  bool Correcto = false;
  QString Mensaje;     // why not, for the user
  std::string Codigo;  // the code of the document written there
};

// Sends the requisition `registro` (record `numero` of this store's requisitions) to the
// destination (checked, not locked): the copy and the masters it lacks are appended there,
// then the requisition is marked as sent. On success `registro` holds the marked record.
// A failure of the second step takes the appends back.
ResultadoOtroAlmacen EnviarSolicitudAlmacen(std::string& registro, int64_t numero, const QString& destino);

// The income of the saved transfer in its destination: rewritten in place when the
// destination holds one for this transfer, else appended with the next code. Correcto with
// no code when the transfer names no destination.
ResultadoOtroAlmacen GenerarIngresoDestino(const std::string& traslado);

// The transfer left this store: its income in the destination, when there is one, is
// marked annulled.
ResultadoOtroAlmacen AnularIngresoDestino(const std::string& traslado);

// The goods entry equivalent to the exit `salida` for the supplier: a new code of the
// entries' prefix, today's date, the insumos' gross prices and the tax in force, no cost
// centre and no associated document, the totals worked out again. Appended to this
// store's entries (in one transaction) and known to their index. Empty code on failure
// (Mensaje says why).
ResultadoOtroAlmacen GenerarEntradaEquivalente(const std::string& salida, const std::string& proveedor);

}  // namespace velmara
