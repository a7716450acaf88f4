// RECIENTE.DAT in the program folder: the stores used last, one base path a line
// (CR LF, Windows-1252), most recent first; exactly Config().CantidadRecientes lines.
// The list itself (Config().ListaRecientes) is kept by the store lifecycle, which also
// enforces its limit of four entries.
#pragma once
#include <QString>

namespace velmara {

QString RutaRecientes();

// Rewrites the file whole with entries 1 to CantidadRecientes. False (and a message)
// when it cannot be written; the old file then stays whole.
bool GrabarRecientes();

// Loads the file into the list: every line one entry, empty lines included, with no
// limit on their number. Without the file the list keeps what it holds.
void LeerRecientes();

}  // namespace velmara
