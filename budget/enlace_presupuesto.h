// The budget link plugged into the rest of the program: the paths and indexes the store
// lifecycle asks for, and the copy of the budget's general data into the store's window.
#pragma once

namespace velmara {

// Fills the budget hooks of the kernel and the shell (called by ConectarPartesPrograma).
void RegistrarEnlacePresupuesto();
// Takes them back to their defaults.
void QuitarEnlacePresupuesto();

}  // namespace velmara
