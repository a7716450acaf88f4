#include "kernel/indice_avance.h"

// PROGRESS: the shared progress window has not landed yet; until it does, these calls
// report nothing. Wire them here, and only here.

namespace velmara::avance_indices {

void Mostrar(const QString& caption, const QString& titulo) {
  (void)caption;
  (void)titulo;
}
void Preparar(double final) { (void)final; }
void Fijar(double avance) { (void)avance; }
void Ocultar() {}
void Cerrar() {}

}  // namespace velmara::avance_indices
