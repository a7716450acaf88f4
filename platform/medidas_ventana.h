// Measures that keep a window inside the usable area of its screen, its title bar and
// borders counted.
#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace velmara {

// The property (a QRect in the window's own coordinates) by which a window names the part of
// it the help may cover where the screen leaves no room beside it.
inline constexpr char kAreaParaAyuda[] = "velmaraAreaParaAyuda";

// The frame measured the same way whether the window is shown or not: the estimate that
// MarcoVentana gives before showing, or the real frame where that is larger. For a window
// that sizes itself again while shown, so that its size does not change with its
// visibility.
QMargins MarcoVentanaEstable(const QWidget& ventana);

// A window of the size wished for, no larger than the usable area leaves once its title
// bar and borders (marco) are counted, centred there with them: the position is the
// frame's corner (what move() takes), the size the window's own.
QRect VentanaCentradaEnArea(const QRect& util, const QSize& deseado, const QMargins& marco);

// The same window placed beside another one that must stay in sight (a small dialog the
// user is answering; `visible` its frame): on the side of it that leaves the most room, as
// large as that room allows up to the size wished for, and level with it where it can.
// Where no side leaves at least `minimo` and the caller lets the other window move
// (visibleMovido), that window goes to the screen's left or top edge to make the room and
// *visibleMovido is its new frame corner (else its own). Where even that leaves no room,
// the window covers as little of the other as it can: at `minimo`'s width on the side
// away from it, the other at the right edge where it may move.
QRect VentanaJuntoA(const QRect& util, const QSize& deseado, const QMargins& marco, const QRect& visible,
                    const QSize& minimo, QPoint* visibleMovido = nullptr);

}  // namespace velmara
