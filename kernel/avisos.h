// What a task deep inside the engine has to tell the user when it cannot hand the notice
// back to the window that started it (a sort run by a list refresh, the codes run out
// while a document is numbered, a lock refused while a window opens, a folder that cannot
// be made). The engine hands the notice here and shows nothing; the program registers at
// start-up who shows it (the windows: the box, with the notice's text, icon and title,
// over the window in use). Without a view nothing is shown.
#pragma once
#include "platform/mensajes.h"

namespace velmara {

using VistaAvisos = void (*)(const Aviso& aviso);
void RegistrarVistaAvisos(VistaAvisos vista);
VistaAvisos VistaAvisosRegistrada();

// Passes a notice (nothing when it is empty) to the registered view.
void Avisar(const Aviso& aviso);

}  // namespace velmara
