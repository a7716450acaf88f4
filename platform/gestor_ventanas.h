// What the window manager is told of a window beyond what the toolkit tells it (under X11;
// elsewhere, and on the offscreen platform, nothing).
#pragma once
#include <cstdint>

class QWidget;
class QWindow;
struct xcb_connection_t;

namespace velmara {

// A window just shown that must stay above every window of the program, and only of the
// program, whatever the user clicks meanwhile, until it closes: the window manager is told
// that it is a transient of the program's whole window group (each window of the program, the
// ones shown later too, counts as its owner) and modal, as it keeps a modal dialog in front
// of its owner, and that it has no place in the task bar. The toolkit keeps it modeless: it
// blocks no window of the program. The window must be a dialog to the window manager: a tool
// window is stacked below the other transients of a window the user raises.
void EncimaDelPrograma(QWidget* ventana);

// The window, shown, belongs now to `duena` for the window manager: its transient, which the
// window manager keeps above that window whatever the user clicks in it (the toolkit tells
// the window manager a window's owner only as it shows the window).
void TransitoriaEnGestor(QWidget* ventana, QWindow* duena);

// The X atom of that name on the connection (0 when the server gives none).
uint32_t AtomoX(xcb_connection_t* conexion, const char* nombre);

}  // namespace velmara
