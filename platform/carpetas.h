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

// The permission bits a file written in place of destino takes: the existing file's own,
// else those a new file gets (0666 less the process's umask, as it stands now).
unsigned ModoArchivoNuevo(const QString& destino);

// Forgets the folders worked out so far (tests change the environment between cases).
void ReiniciarCarpetas();

}  // namespace velmara
