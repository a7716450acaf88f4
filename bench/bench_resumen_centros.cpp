// The cost-centre summaries (four files by centre and front) on the generated store of
// the rebuild bench (VELMARA_BENCH_ESCALA=n divides the counts), against one read of the
// exits, both payment files and the centre file in the same run:
//  ratio centre_summary_vs_read   goal 10
// Each figure is the best of five runs, the two taken by turns; the build's phases are
// printed apart (reading and consolidating, then writing the four files and the marks).
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "kernel/cabecera.h"
#include "reports/resumen_centros.h"

using namespace velmara;
using namespace velmara::banco;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const CarpetasBench carpetas("resumen_centros");
  if (!carpetas.Valida() || !carpetas.AbrirAlmacen()) return 1;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  Generar(rng);
  CabeceraAlmacen().FechaCorteResumenCentros = QStringLiteral("29991231");
  const TablaRutasAlmacen& r = RutasAlmacen();

  long long suma = 0;
  int64_t centros = 0;
  double lectura = 1e30, construccion = 1e30;
  for (int i = 0; i < 5; ++i) {
    lectura = std::min(lectura, Mejor(1, [&] {
      suma += LeerEnBloques(r.RutaSalidas, RegDocumento::Largo, 64);
      suma += LeerEnBloques(r.RutaPagosGenerales, RegPago::Largo, 16);
      suma += LeerEnBloques(r.RutaPagosMO, RegPago::Largo, 16);
      suma += LeerEnBloques(r.RutaCentros, RegCentro::Largo, 512);
    }));
    construccion = std::min(construccion, Mejor(1, [&] {
      const ResultadoResumenCentros t = GenerarResumenCentros(nullptr);
      if (!t.Correcto()) std::abort();
      centros = t.registros;
    }));
  }
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f (checksum %lld)\n", std::thread::hardware_concurrency(), carga[0], suma);
  std::printf("phase read_exits_payments_centres %.1f ms\n", lectura * 1e3);
  std::printf("phase centre_summary %.1f ms (%lld centres)\n", construccion * 1e3, static_cast<long long>(centros));
  std::printf("ratio centre_summary_vs_read %.2f\n", construccion / lectura);
  return 0;
}
