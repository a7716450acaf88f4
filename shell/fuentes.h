// Font services of the report windows and of the start-up.
#pragma once
#include <QString>

class QWidget;

namespace velmara {

// Shows the font dialog titled "Elección de la Fuente", preset with the name and size.
// When the user accepts, the name takes the chosen family (when not empty) and the size
// the chosen size rounded to a whole number (halves to even) when above 0; cancelling
// leaves both unchanged.
// Scripted runs (GuionUsuario::Activo()) take the answer from the queue as the text
// "family|size" (for instance "Liberation Mono|10.5") under the question kind "Fuente".
void ElegirFuente(QString& nombre, int& tamano, QWidget* padre = nullptr);

// 15 divided by the width in pixels of "W" in Arial 12 as the window's screen draws it:
// 1 when the system draws text at the size the windows are laid out for, below 1 with
// larger system fonts. The window's own font is not changed.
double MedirEscalaFuente(QWidget* ventana);

}  // namespace velmara
