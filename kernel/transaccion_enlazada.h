// A change of the open store that carries changes of other stores with it (a transfer
// and its income in the destination store): all of them stand or none does, also when
// the process dies half-way.
//
//   TransaccionAlmacen propia(base);          // this store's writes, as for any save
//   CambioOtroAlmacen otra(baseDestino);       // the other store's, through the same calls
//   ...
//   ResultadoTransaccion r;
//   if (!ConfirmarEnlazadas(propia, {&otra}, &r)) MsgBox(r.Mensaje());
//
// Each store keeps its own journal (kernel/transaccion.h). What joins them are notes,
// written and flushed before any store changes, under one six-character name S:
//   "<this base>.~tp" S: the other stores' bases;
//   "<other base>.~tp" S: this store's base and, for every file of that store the change
//   touches, whether it existed, its former length and the former bytes of every range it
//   overwrites.
// The other stores are written first; then this store, together with a mark
// "<this base>.T" S, a file of the store's own transaction: the mark is the decision.
// Notes and mark go once everything stands. A failure puts the other stores back at once.
// After a crash, the next undoing of either store's pending saves (its opening, or any
// save on it) settles the whole change: with the mark every other store keeps its part;
// without it each is put back from its note. While the change runs its notes carry a
// write lock (an open-file lock), so a change still running in another process is left
// alone.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/transaccion.h"

namespace velmara {

// The writes into another store: a transaction on it that also keeps which ranges are
// written, for the note that can take them back.
class CambioOtroAlmacen {
 public:
  explicit CambioOtroAlmacen(const QString& base);
  CambioOtroAlmacen(const CambioOtroAlmacen&) = delete;
  CambioOtroAlmacen& operator=(const CambioOtroAlmacen&) = delete;

  const QString& Base() const { return tx_.Base(); }
  // As TransaccionAlmacen's: reads see the buffered writes.
  int64_t Largo(const QString& ruta) { return tx_.Largo(ruta); }
  bool Leer(const QString& ruta, int64_t desde, size_t cuantos, std::string* datos) {
    return tx_.Leer(ruta, desde, cuantos, datos);
  }
  bool Escribir(const QString& ruta, int64_t desde, std::string_view datos);
  bool Anexar(const QString& ruta, std::string_view datos);
  // Nothing written yet.
  bool Vacio() const { return tramos_.empty(); }
  const ResultadoTransaccion& Resultado() const { return tx_.Resultado(); }

 private:
  friend bool ConfirmarEnlazadas(TransaccionAlmacen&, const std::vector<CambioOtroAlmacen*>&, ResultadoTransaccion*);
  TransaccionAlmacen tx_;
  // Per file (its path on disk), the ranges written: offset and length.
  std::map<QString, std::vector<std::pair<int64_t, int64_t>>> tramos_;
};

// Confirms `propia` and every other store's change as one (see above). Without any other
// change written it is propia.Confirmar(). False, with the store's file and reason in *r,
// when anything failed: then no store changed.
bool ConfirmarEnlazadas(TransaccionAlmacen& propia, const std::vector<CambioOtroAlmacen*>& otras,
                        ResultadoTransaccion* r);

// Settles the changes with other stores that a dead process left among the files of the
// store `base` (`nombres`: the file names of its folder). Called by
// DeshacerTransaccionesPendientes once the store's own journals are undone. True when
// nothing was pending or all of it is settled; a change still running elsewhere is left.
bool ResolverCambiosEnlazados(const QString& base, const QStringList& nombres, QString* error);

}  // namespace velmara
