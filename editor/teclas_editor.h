// Key codes and shift states as the editors' key dispatchers take them: the codes of the
// keys (letters and digits by their capital character, function and cursor keys by
// their own numbers) and the shift state 1 Shift + 2 Ctrl + 4 Alt. The widgets translate
// Qt's key events here, so that every editor of the program reads one kind of key.
#pragma once

class QKeyEvent;

namespace velmara {

namespace Tecla {
enum : int {
  Retroceso = 8, Tab = 9, Enter = 13, Escape = 27, Espacio = 32,
  RePag = 33, AvPag = 34, Fin = 35, Inicio = 36,
  Izquierda = 37, Arriba = 38, Derecha = 39, Abajo = 40,
  Insertar = 45, Suprimir = 46,
  F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Igual = 187,  // "=" of the main keyboard
};
}  // namespace Tecla

namespace Mayus {
enum : int { Shift = 1, Ctrl = 2, Alt = 4 };
}  // namespace Mayus

// Key code and shift state of a key press; codigo 0 for a key the editors do not know
// (a bare modifier, a dead key).
struct TeclaTraducida {
  int codigo = 0;
  int shift = 0;
};
TeclaTraducida TraducirTecla(const QKeyEvent& e);

}  // namespace velmara
