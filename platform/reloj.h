// The program's monotonic clock and its short pauses (a button's flash, a retry). Tests
// put a simulated clock in their place: time then moves only by the program's own
// pauses, so that no test waits for real and every wait can be checked exactly.
#pragma once
#include <QtGlobal>

namespace velmara {

// Nanoseconds since an arbitrary start; never goes back.
qint64 RelojNanosegundos();
qint64 RelojMilisegundos();

// Sleeps that long (without running the event loop); on the simulated clock, moves it.
void PausarNanosegundos(qint64 nanosegundos);

// ---- for tests

// Switches the simulated clock on or off; switching it on starts it at 0 with nothing
// paused.
void UsarRelojSimulado(bool simulado);
bool RelojSimulado();
// Total of the pauses made since the simulated clock was switched on.
qint64 NanosegundosPausados();

}  // namespace velmara
