// Measures that keep a window inside the usable area of its screen, its title bar and
// borders counted.
#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace velmara {

// The frame measured the same way whether the window is shown or not: the estimate that
// MarcoVentana gives before showing, or the real frame where that is larger. For a window
// that sizes itself again while shown, so that its size does not change with its
// visibility.
QMargins MarcoVentanaEstable(const QWidget& ventana);

// A window of the size wished for, no larger than the usable area leaves once its title
// bar and borders (marco) are counted, centred there with them: the position is the
// frame's corner (what move() takes), the size the window's own.
QRect VentanaCentradaEnArea(const QRect& util, const QSize& deseado, const QMargins& marco);

}  // namespace velmara
