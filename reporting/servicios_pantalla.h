// The parts of the grid services that meet the desktop: the clipboard and the find
// dialog.
#pragma once
#include "platform/cuadricula.h"

namespace velmara {

// Puts the selected cells on the clipboard (TAB between cells, CR between rows; one
// selected cell copies the whole grid). The current cell and selection stay.
void CopiarSeleccionPortapapeles(Cuadricula& grilla);

// Installs the find dialog that BuscarEnCuadricula shows. In a scripted run the dialog
// takes the next scripted text (question kind "Buscar"); a refused answer cancels.
void InstalarDialogoBuscar();

}  // namespace velmara
