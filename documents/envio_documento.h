// Documents written into another store, and the goods entry derived from an exit.
//
// A requisition sent to another store is appended to that store's requisitions (marked
// "R" with this store and its code), and the sent one is marked "E" with the other store
// and the copy's code. A transfer's income lives in its destination store: the first save
// appends it, a later save rewrites it in place, the transfer's deletion annuls it. The
// employee and the insumos such a document names join the other store when it lacks them,
// with their identity only (no balances, values or prices).
//
// The other store must be an existing store other than the open one, checked before
// anything is written; nothing is created there but a missing incomes file, which takes
// the income. This store's change and the other store's are confirmed as one
// (kernel/transaccion_enlazada.h): both stand or neither, also across a crash. Nothing
// written there is posted: the other store counts these documents at its next rebuild.
#pragma once
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "kernel/transaccion.h"

namespace velmara {

// The store chosen last to receive a requisition or a template (path without
// extension), where the next choice starts.
QString& RutaAlmacenDestino();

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
// destination (checked, not locked): the copy and the masters it lacks are appended there
// and the requisition is marked as sent, both stores together. On success `registro`
// holds the marked record.
ResultadoOtroAlmacen EnviarSolicitudAlmacen(std::string& registro, int64_t numero, const QString& destino);

// A transfer as it was stored before a command and as the command leaves it; an empty
// text where there is none (a new transfer, or one taken out).
struct TrasladoCambiado {
  std::string Anterior;
  std::string Nuevo;
};

// Why the destinations of those transfers cannot take their incomes now (Correcto when
// they can): the destination of a transfer written must be a valid store, and no
// destination touched may have its insumos' or incomes' process, or the whole store,
// locked. Mensaje and Titulo are what the user is shown.
struct AvisoDestino {
  bool Correcto = true;
  QString Mensaje, Titulo;
};
AvisoDestino RevisarDestinosTraslados(const std::vector<TrasladoCambiado>& traslados);

// The destinations' side of transfers saved, pasted or taken out by one command of this
// store: for each transfer written, its income in its destination (rewritten in place
// when the destination holds one for it, else appended with the next code, with the
// masters it names); for each one taken out, or moved to another destination, its former
// income annulled.
class IngresosTraslados {
 public:
  IngresosTraslados();
  ~IngresosTraslados();
  // Checks (RevisarDestinosTraslados) and buffers every write; nothing reaches a disk.
  AvisoDestino Preparar(const std::vector<TrasladoCambiado>& traslados);
  // No destination is written.
  bool Vacio() const;
  // Confirms `tx`, this store's side, with every destination: all or none. On failure
  // *r names the file and the reason.
  bool Confirmar(TransaccionAlmacen& tx, ResultadoTransaccion* r);

 private:
  struct Destino;
  std::vector<std::unique_ptr<Destino>> destinos_;
};

// The goods entry equivalent to the exit `salida` for the supplier: a new code of the
// entries' prefix, today's date, the insumos' gross prices and the tax in force, no cost
// centre and no associated document, the totals worked out again. Appended to this
// store's entries (in one transaction) and known to their index. Empty code on failure
// (Mensaje says why).
ResultadoOtroAlmacen GenerarEntradaEquivalente(const std::string& salida, const std::string& proveedor);

}  // namespace velmara
