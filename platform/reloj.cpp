/*
 * Serves time and pauses from one shared state that selects the real timer or a simulated counter.
 */
#include "platform/reloj.h"

#include <QElapsedTimer>
#include <QThread>

namespace velmara {
namespace {

struct EstadoReloj {
  bool simulado = false;
  qint64 ahora = 0;     // simulated time
  qint64 pausado = 0;   // simulated pauses
};

EstadoReloj& Reloj() {
  static EstadoReloj r;
  return r;
}

const QElapsedTimer& Real() {
  // Starts at the first real reading, not at program start.
  static const QElapsedTimer t = [] {
    QElapsedTimer x;
    x.start();
    return x;
  }();
  return t;
}

}  // namespace

qint64 RelojNanosegundos() { return Reloj().simulado ? Reloj().ahora : Real().nsecsElapsed(); }
qint64 RelojMilisegundos() { return RelojNanosegundos() / 1000000; }

void PausarNanosegundos(qint64 nanosegundos) {
  if (nanosegundos <= 0) return;
  EstadoReloj& r = Reloj();
  if (r.simulado) {
    r.ahora += nanosegundos;
    r.pausado += nanosegundos;
    return;
  }
  // Whole microseconds, at least 1: 1999 ns and 500 ns both ask for 1.
  QThread::usleep(quint64(std::max<qint64>(1, nanosegundos / 1000)));
}

// Replaces the whole state: switching off also clears time and pauses.
void UsarRelojSimulado(bool simulado) { Reloj() = EstadoReloj{simulado, 0, 0}; }
bool RelojSimulado() { return Reloj().simulado; }
qint64 NanosegundosPausados() { return Reloj().pausado; }

}  // namespace velmara
