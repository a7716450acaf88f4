/*
 * Runs an action over and over with a later write failing each time, and compares the files with a
 * picture taken before the first run. The two makers wrap the global test controls of transactions
 * and of replacements in the same pair of functions, so the loop works with either. Those controls
 * are shared state, which is why the counter is reset after every run.
 */
#include "tests/apoyo/fallar_escrituras.h"

#include <gtest/gtest.h>

#include "kernel/reemplazo.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"

namespace velmara::prueba {

ContadorEscrituras EscriturasTransaccion(bool cortar) {
  return {[] { ReiniciarControlTransaccion(); },
          [cortar](int n) {
            ControlPruebasTransaccion().FallarEnEscritura = n;
            ControlPruebasTransaccion().Cortar = cortar;
          }};
}

ContadorEscrituras EscriturasReemplazo() {
  return {[] { ReiniciarControlReemplazo(); }, [](int n) { ControlPruebasReemplazo().FallarEnEscritura = n; }};
}

int FallarCadaEscritura(const FalloEnCadaEscritura& como, const std::function<bool()>& ejecutar,
                        const std::function<void(int)>& comprobar) {
  const auto tomar = [&como] {
    if (como.foto) return como.foto();
    // Several folders: each file by its folder and name.
    Foto f;
    // With several folders the folder is part of the key; otherwise files of the same name in two
    // of them would overwrite each other in the picture.
    for (const QString& c : como.carpetas)
      for (auto& [nombre, bytes] : TomarFoto(c)) f[como.carpetas.size() == 1 ? nombre : c + nombre] = std::move(bytes);
    return f;
  };
  const Foto antes = tomar();
  // An ASSERT that failed inside the run or its checks ends the loop, as it would end the test.
  const bool yaFallaba = ::testing::Test::HasFatalFailure();
  // A fatal failure older than this call must not end the loop at its first run, so only one that
  // appears during the loop counts.
  const auto fallo = [yaFallaba] { return !yaFallaba && ::testing::Test::HasFatalFailure(); };
  for (int n = 1;; ++n) {
    SCOPED_TRACE(::testing::Message() << "write " << n << " failed");
    GuionUsuario::Limpiar();
    como.contador.reiniciar();
    como.contador.fallarEn(n);
    const bool hecho = ejecutar();
    como.contador.reiniciar();
    if (fallo()) return 0;
    if (hecho) return n;
    if (comprobar) comprobar(n);
    if (fallo()) return 0;
    const std::string diferencias = Diferencias(tomar(), antes);
    if (!diferencias.empty()) {
      ADD_FAILURE() << "the failed run changed files (now vs before):\n" << diferencias;
      return 0;
    }
    // Success was tested earlier: with a bound of 20, a run 20 that goes through returns 20, and
    // one that fails ends here.
    if (n >= como.tope) {
      ADD_FAILURE() << "the run still fails at write " << n << ": it never went through";
      return 0;
    }
  }
}

}  // namespace velmara::prueba
