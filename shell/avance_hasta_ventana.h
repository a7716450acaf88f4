// A task whose result is a window (a list of what it found): its progress window stays up
// from the task's first stage until that window is on the screen, the stages of the tasks
// it runs and the listing of the window included, with the user's input held back.
#pragma once
#include <memory>
#include <optional>

#include "kernel/avance.h"
#include "shell/ventana_avance.h"

class QWidget;

namespace velmara {

// For the life of the object the process's progress window stays up across the tasks run
// meanwhile: each set-up shows the task's caption and heading on the window already up, and
// the tasks' closes and hides leave it up. It closes at Cerrar or HastaEnPantalla, or when
// the object ends; the view registered before comes back.
class AvanceHastaVentana {
 public:
  AvanceHastaVentana();
  ~AvanceHastaVentana();
  AvanceHastaVentana(const AvanceHastaVentana&) = delete;
  AvanceHastaVentana& operator=(const AvanceHastaVentana&) = delete;

  // Closed now, the user's input given back: what follows (a box) speaks without it.
  void Cerrar();
  // The result shown: closed once that window is on the screen, painted; that window then
  // takes the keyboard.
  void HastaEnPantalla(QWidget* ventana);

 private:
  class Vista;
  std::unique_ptr<Vista> vista_;
  Progreso* anterior_ = nullptr;
  std::optional<BloqueoEntradaAvance> bloqueo_;
  bool cerrado_ = false;
};

// Returns once the window just shown is on the screen, painted (the window system maps a
// new window a moment after it is shown, long on a busy machine). Bounded, for a window
// system that never shows it; the user's input is not taken meanwhile.
void EsperarEnPantalla(QWidget* ventana);

}  // namespace velmara
