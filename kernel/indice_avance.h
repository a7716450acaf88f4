// The one place where the code index, the store's index loading, the value lists and the
// external sort report their progress (the process's, kernel/avance.h). Kept apart so
// that those modules report it the same way.
#pragma once
#include <QString>

namespace velmara::avance_indices {

// The standard set-up: caption, heading, scale 0 to 100, bar at 0, shown.
void Mostrar(const QString& caption, const QString& titulo);
// Keeps caption and heading: centred, scale 0 to final, bar at 0, shown.
void Preparar(double final);
// Moves the bar.
void Fijar(double avance);
// Hides the window (it keeps its state for the next step).
void Ocultar();
// Closes the window.
void Cerrar();

}  // namespace velmara::avance_indices
