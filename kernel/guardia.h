// The judge of the program's files (platform/archivos_trabajo.h: JuzgarArchivo), at the
// moment each is touched, for the command at work (kernel/puerta.h):
//  - a store file created, written, replaced, renamed or deleted, or a work file made
//    beside the store ("<store>.<anything>", hidden ones too): the store is still where it
//    was opened (kernel/almacen.h), the command was not refused meanwhile, and this user
//    may read and write the file (for a work file, the file it stands for);
//  - a file of the budget a command reads (its row names the budget), opened to read: this
//    user may read it, and it is sound (kernel/rutas_presupuesto.h: not cut, no control
//    byte in a code, not emptied while other files name its records).
// A file that breaks a rule refuses the whole command (RechazarOrden): the call that
// touched it fails, and nothing of the command touches a store file after it. Other
// files (the program's, another store's, an export) are not the judge's.
#pragma once
#include <QString>

namespace velmara {

// Registers the judge (the gate does, at start-up).
void InstalarJuezArchivos();

// Whether the path names a file of the open store or a work file beside it.
bool ArchivoDelAlmacenAbierto(const QString& ruta);

// The judge's cache of budget files found sound, forgotten (tests).
void OlvidarPresupuestosJuzgados();

}  // namespace velmara
