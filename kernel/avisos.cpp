/*
 * Holds one process-wide view pointer, replaced at each registration, and calls it directly for
 * each non-empty notice.
 */
#include "kernel/avisos.h"

namespace velmara {

namespace {
VistaAvisos& Vista() {
  static VistaAvisos v = nullptr;
  return v;
}
}  // namespace

void RegistrarVistaAvisos(VistaAvisos vista) { Vista() = vista; }
VistaAvisos VistaAvisosRegistrada() { return Vista(); }

void Avisar(const Aviso& aviso) {
  if (!aviso.Vacio() && Vista()) Vista()(aviso);
}

}  // namespace velmara
