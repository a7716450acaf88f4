// Centring a window the program is about to show.
#pragma once

class QWidget;

namespace velmara {

// A window not shown yet still has Qt's provisional size; it takes the size its layout
// asks for first, so that it is centred whole and its buttons stay on the screen.
void CentrarDialogo(QWidget* ventana);

}  // namespace velmara
