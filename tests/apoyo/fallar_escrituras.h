// A save, a command or a tool run again and again with each of its writes failing in turn,
// as a full disk would fail them, to show that a failure at any write leaves every file as
// it was: the one loop of the tests that fail each write.
//
//   const int paso = FallarCadaEscritura({.foto = [this] { return Tomar(); }, .tope = 40},
//                                        [&] { return Grabar(...).Correcto(); },
//                                        [&](int) { EXPECT_TRUE(...the message...); });
//   EXPECT_EQ(paso, 5);  // the run that went through: four writes failed before it
//
// What it runs: first the picture of what must not change (`foto`, or every file of
// `carpetas`); then, for n = 1, 2, 3 ..., run n:
//   - a trace of n on every failure inside the run or its checks;
//   - the scripted answers cleared (GuionUsuario::Limpiar: answers a run queued and the
//     program never asked for fail the test), so that each run scripts its own;
//   - the counter of writes reset and its n-th write set to fail (`contador`: the store
//     transactions' by default; with EscriturasTransaccion(true) the failing write cuts
//     the transaction short as a killed process would, leaving its journal);
//   - `ejecutar`: the run itself, which returns whether it went through (its own result,
//     or what the files or the window show), and may undo a cut run as the next opening
//     of the store would;
//   - the counter reset again, so that the checks and what follows write freely.
// When a run goes through, the loop ends there. After a run that did not:
//   - `comprobar(n)`: the caller's own checks of a failed run (the message, the window,
//     the values in memory), which may also undo what a cut run left;
//   - the picture taken again and compared, file by file, with the one taken before the
//     first run: a difference fails the test, naming each file, the first byte that
//     differs and the bytes around it;
//   - the bound: run `tope` still failing fails the test (the save never went through).
// A difference, the bound, or a fatal failure (an ASSERT) in `ejecutar` or `comprobar`
// ends the loop.
//
// What it returns: the number of the run that went through (one more than the writes that
// failed before it), or 0 when the loop ended on a failure of the test.
#pragma once
#include <QStringList>
#include <functional>

#include "tests/documents/fotos.h"

namespace velmara::prueba {

// A count of writes that a test can make fail: how to put it back to its start, and how
// to make its n-th write fail from then on.
struct ContadorEscrituras {
  std::function<void()> reiniciar;
  std::function<void(int)> fallarEn;
};

// The writes of the store's transactions (kernel/transaccion.h). With `cortar` the
// failing write cuts the transaction short instead, as a killed process would: its journal
// stays for the next opening.
ContadorEscrituras EscriturasTransaccion(bool cortar = false);
// The writes of whole-file replacements (kernel/reemplazo.h): rebuilds, conversions, the
// budget's refresh.
ContadorEscrituras EscriturasReemplazo();

struct FalloEnCadaEscritura {
  ContadorEscrituras contador = EscriturasTransaccion();
  // What must keep its bytes: the caller's picture (a folder without the log its locks
  // write to, a few files) ...
  std::function<Foto()> foto = {};
  // ... or, without one, every file of these folders (hidden ones too).
  QStringList carpetas = {};
  // Run number `tope` still failing fails the test.
  int tope = 20;
};

int FallarCadaEscritura(const FalloEnCadaEscritura& como, const std::function<bool()>& ejecutar,
                        const std::function<void(int)>& comprobar = {});

}  // namespace velmara::prueba
