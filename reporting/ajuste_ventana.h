// Sizing a report window to its grid and the screen.
#pragma once

class QWidget;

namespace velmara {

class VistaCuadricula;

// Sizes and places the grid under the strip and the window around them; the current
// cell becomes the first data cell. Returns the number of data rows shown, which the
// window keeps for its find command. minimo: the window's least width in pixels.
int AjustarVentanaInforme(QWidget& ventana, QWidget* franja, VistaCuadricula& grilla, int minimo);

}  // namespace velmara
