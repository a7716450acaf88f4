// The general payments' history over all dates on the large generated store
// (bench/almacen_generado.h: 2,000 contracts, 20,000 payments) with every contractor
// marked, against one sequential read of the payment and contract files. Prints
// "ratio historial_pagos_vs_leer <value>" (best of five runs each, from the page cache).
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
#include "histories/historial_pagos.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"

using namespace velmara;
using namespace velmara::banco;

namespace {

// Marks every contractor (byte 499).
bool MarcarContratistas() {
  return MarcarRegistros(RutasAlmacen().RutaProveedores, RegProveedor::Largo, RegProveedor::PosMarcaEnUso,
                         [](int64_t) { return 'M'; });
}

}  // namespace

int main() {
  const CarpetasBench carpetas("historial_pagos");
  if (!carpetas.Valida() || !carpetas.AbrirAlmacen()) return 1;
  Config().DecimalesDinero = 2;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  const auto t0 = std::chrono::steady_clock::now();
  Generar(rng);
  if (!MarcarContratistas()) return 1;
  std::printf("generate %.2f s\n", Segundos(t0));

  const QStringList fuentes = {RutasAlmacen().RutaPagosGenerales, RutasAlmacen().RutaContratos};
  long long bytes = 0;
  LeerArchivos(fuentes, &bytes);  // into the page cache
  const double lectura = Mejor(5, [&] { return LeerArchivos(fuentes, &bytes); });
  bool correcto = true;
  int64_t registros = 0;
  const double historial = Mejor(5, [&] {
    const ResultadoHistorial r = GenerarHistorialPagos(HistorialPagosGenerales, true, nullptr);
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
  std::printf("general payments' history of %lld lines %.3f s\n", static_cast<long long>(registros), historial);
  std::printf("ratio historial_pagos_vs_leer %.2f\n", historial / lectura);
  return 0;
}
