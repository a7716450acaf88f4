// What tasks cut short by a crash or a kill left beside a store, put right when the store
// is opened, before anything of it is read.
//
// In this order: the saves whose journal is still there are undone (the store
// transaction, kernel/transaccion.h); a rebuild or a version conversion killed during its
// renames is finished,
// and so is a refresh of the store's linked budget (kernel/reemplazo.h), the budget being
// the one the store's header names; and the work files of killed tasks are removed
// (sorts, lock files being written, work-file groups), never those of a task still at
// work in this or another process.
#pragma once
#include <QString>

namespace velmara {

struct ResultadoPendientes {
  // False: a save or a rebuild could not be put right; the store must not be opened, and
  // `error` tells the user why.
  bool Correcto = true;
  QString error;
  // A budget refresh that could not be finished: the store opens all the same (the next
  // refresh tries again and refuses while it cannot); the user is told.
  QString aviso;
  // A conversion to the current version was cut short after it had written every file,
  // and was finished now: the store is at the current version.
  bool ConversionCompletada = false;
};

// base: the store's folder and name without extension.
ResultadoPendientes CompletarPendientesAlmacen(const QString& base);

// The same clean-up, at the program's start, in a folder of the program's own files (the
// program folder and its temporary folder, the system folder): what writers killed there
// left (the new file of a small file rewritten whole, such as the recent stores, the
// settings or the permissions; the lock of a shared file; a work group; a sort's work
// files), never the work of a writer still at work in this or another running copy, nor
// what belongs to a store kept in that folder (its opening takes care of that).
void BorrarTrabajoAbandonadoCarpeta(const QString& carpeta);

// The linked budget's base path as the store's header file names it (line 6, its "\"
// turned into "/"); empty when the header is missing, of an unknown version or names none.
QString PresupuestoDeCabecera(const QString& rutaCabecera);

}  // namespace velmara
