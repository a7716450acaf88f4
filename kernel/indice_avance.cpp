#include "kernel/indice_avance.h"

#include <QCoreApplication>

#include "kernel/avance.h"

namespace velmara::avance_indices {

void Mostrar(const QString& caption, const QString& titulo) { MostrarAvance(caption, titulo); }

void Preparar(double final) {
  ProtocoloAvance& v = VentanaAvance();
  v.Center(-1);
  v.Final(final);
  v.Avance(0);
  v.Mostrar();
}

void Fijar(double avance) {
  VentanaAvance().Avance(avance);
  // Callers write only when the bar moves; let the screen keep up, but take no input
  // while a file is half done.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Ocultar() { VentanaAvance().Ocultar(); }
void Cerrar() { VentanaAvance().Cerrar(); }

}  // namespace velmara::avance_indices
