// The three folders of the program on this machine. Each ends in "/".
//   program folder  settings and tables the program writes: $VELMARA_PROGRAMA, else
//                   the XDG data folder ("~/.local/share/velmara/"); seeded from the
//                   built-in resources on first use.
//   system folder   password file, default permissions, login and activity logs:
//                   $VELMARA_SISTEMA, else the XDG config folder ("~/.config/velmara/").
//   data folder     where stores live unless the settings say otherwise:
//                   $VELMARA_DATOS, else "~/VELMARA/".
#pragma once
#include <QString>

namespace velmara {

QString CarpetaPrograma();
QString CarpetaSistema();
QString CarpetaDatosPredeterminada();

// Copies every built-in file of ":/recursos/programa" that the program folder lacks.
// Returns false when the folder cannot be created or a file cannot be written.
bool SembrarCarpetaPrograma();

// The permission bits a file written in place of destino takes. Beside a store (see
// ModoArchivoAlmacen) those the store's header gives, so that a store several users of
// the computer share stays theirs whatever each one's umask; elsewhere the existing
// file's own, else those a new file gets (0666 less the process's umask, as it stands now).
unsigned ModoArchivoNuevo(const QString& destino);

// The header (".CAO", in any case) of the store a file of that path belongs to by its
// name: the header in the same folder whose name, less ".CAO", is the longest leading part
// of the file's name (a leading point aside) that ends before one of its points or before
// a "_" ("OBRA.SDA", "OBRA.~txAbC123", "OBRA.SDA.~reXy12Zw", ".OBRA.017.Ab12Cd" and the
// dated backup "OBRA_20261216.ZIP" are OBRA's). Empty when no store's header is.
QString CabeceraAlmacenDeArchivo(const QString& ruta);

// The read and write bits of a file written into a store's folder: those of the header
// it belongs to (CabeceraAlmacenDeArchivo); any other file there (an export, a backup of
// a store kept elsewhere, a task's work file) takes the bits that every header of the
// folder gives, and its owner's read and write always. -1 when the folder holds no
// store's header.
int ModoArchivoAlmacen(const QString& ruta);

// False only when the file is there and this user may not read it (its permissions).
bool PuedeLeerArchivo(const QString& ruta);
// False only when the file is there and this user may not write it (its permissions).
bool PuedeEscribirArchivo(const QString& ruta);

// What every rewrite of a whole file, every replacement, export and print to a file asks
// first, before it writes anything: empty when the file is not there or this user may read
// and write it; otherwise the refusal for the user, naming the file and the user who owns
// it, as a save into such a file is refused. A new file renamed over the old one needs
// only the folder's write right, so without this a file its owner keeps to himself would
// go (to this user's trash, or for good) and this user's would take its place.
QString NegativaReemplazo(const QString& ruta);

// The name of the computer's user who owns the file; empty when it is this user's or
// cannot be told. A user without a name is given by number.
QString DuenoArchivo(const QString& ruta);

// A file named for a user who may not use it: "<path> (del usuario <owner>)" when another
// user owns it, the path alone otherwise. Every notice about another user's file names
// it so.
QString RutaConDueno(const QString& ruta);

// Forgets the folders worked out so far (tests change the environment between cases).
void ReiniciarCarpetas();

}  // namespace velmara
