// How the program's parts are put together. main() and the tests that start the program
// whole call the same functions, so that a test runs the program the user runs.
#pragma once
#include <QString>

namespace velmara {

// Qt's own dialogs speak Spanish like the rest, and shortcut names read "Ctrl+N" in the
// menus as in the tooltips. Needs the application object; installing twice changes nothing.
// Quitting takes back the shortcut names (Qt's Spanish texts stay, as file dialogs want).
void InstalarTraducciones();
void QuitarTraducciones();

// Plugs the store commands, the settings and help dialogs, the explorer, the tools and the
// rebuild into the main window's entries and the start-up's hooks.
void ConectarPartesPrograma();
// Takes those hooks back to their defaults (tests, after ConectarPartesPrograma).
void DesconectarPartesPrograma();

// The start-up with that command line, the main window and the event loop; the exit code.
int EjecutarPrograma(const QString& lineaComandos);

}  // namespace velmara
