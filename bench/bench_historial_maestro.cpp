// The insumo history over all dates on the large generated store (bench/almacen_generado.h:
// 50,000 documents of the six kinds, 20,000 payments) with one insumo in ten marked,
// against one sequential read of the document and payment files. Prints
// "ratio historial_maestro_vs_leer <value>" (best of five runs each, from the page cache).
// VELMARA_BENCH_ESCALA=n divides every count by n.
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "histories/historial_maestro.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"

using namespace velmara;
using namespace velmara::banco;

namespace {

// Marks one insumo in ten (byte 400), the others blank.
bool MarcarInsumos() {
  return MarcarRegistros(RutasAlmacen().RutaInsumos, RegInsumo::Largo, RegInsumo::PosMarca,
                         [](int64_t n) { return n % 10 == 1 ? 'M' : ' '; });
}

}  // namespace

int main() {
  const CarpetasBench carpetas("historial");
  if (!carpetas.Valida() || !carpetas.AbrirAlmacen()) return 1;
  Config().DecimalesDinero = 2;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  const auto t0 = std::chrono::steady_clock::now();
  Generar(rng);
  if (!MarcarInsumos()) return 1;
  std::printf("generate %.2f s\n", Segundos(t0));

  const QStringList fuentes = FuentesHistorialMaestro();
  long long bytes = 0;
  LeerArchivos(fuentes, &bytes);  // into the page cache
  const double lectura = Mejor(5, [&] { return LeerArchivos(fuentes, &bytes); });
  bool correcto = true;
  int64_t registros = 0;
  const double historial = Mejor(5, [&] {
    const ResultadoHistorial r = GenerarHistorialMaestro(HistorialInsumos, true, nullptr);
    correcto = correcto && r.Correcto;
    registros = r.Registros;
  });
  if (!correcto) {
    std::printf("history failed\n");
    return 1;
  }
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("files read %.1f MB in %.3f s\n", double(bytes) / 1e6, lectura);
  std::printf("cores %u, load average %.2f\n", std::thread::hardware_concurrency(), carga[0]);
  std::printf("insumo history of %lld lines %.3f s\n", static_cast<long long>(registros), historial);
  std::printf("ratio historial_maestro_vs_leer %.2f\n", historial / lectura);
  return 0;
}
