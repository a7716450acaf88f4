/*
 * Thin forwarders to the process's single progress object, so the modules that report through here
 * share one window; Fijar goes to its Paso.
 */
#include "kernel/indice_avance.h"

#include "kernel/avance.h"

namespace velmara::avance_indices {

void Mostrar(const QString& caption, const QString& titulo) { AvanceProceso().Mostrar(caption, titulo); }
void Preparar(double final) { AvanceProceso().Preparar(final); }
void Fijar(double avance) { AvanceProceso().Paso(avance); }
void Ocultar() { AvanceProceso().Ocultar(); }
void Cerrar() { AvanceProceso().Cerrar(); }

}  // namespace velmara::avance_indices
