/*
 * Centres a window, first fitting a hidden one to its layout; null is ignored.
 */
#include "shell/centrar_dialogo.h"

#include <QWidget>

#include "platform/entorno.h"

namespace velmara {

void CentrarDialogo(QWidget* ventana) {
  if (!ventana) return;
  if (!ventana->isVisible()) ventana->adjustSize();
  CentrarFormulario(ventana);
}

}  // namespace velmara
