// The general and the insumo summaries on the rebuild benchmark's large store (50,000
// documents with 500,000 lines, 2,000 contracts, 20,000 payments), each against one read
// of the files it reads in the same run:
//   ratio general_summary_vs_read: CalcularResumenGeneral against one read of .EDA, .SDA,
//     .CON, .PGR and .PMO;
//   ratio insumo_summary_vs_read: GenerarResumenInsumos against one read of .SDA, .ISU and
//     .CEN.
// Both read from the page cache, as a user's second look finds them. The store is
// generated in a temporary folder under /tmp and removed at the end;
// VELMARA_BENCH_ESCALA=n divides every count by n.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "reports/resumenes.h"

using namespace velmara;
using namespace velmara::banco;

int main() {
  const CarpetasBench carpetas("resumenes");
  if (!carpetas.Valida()) return 1;
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  Config().DecimalesDinero = 2;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  Generar(rng);
  CargarIndicesAlmacen(false);
  const TablaRutasAlmacen& r = RutasAlmacen();

  long long marca = 0;
  const double lecturaGeneral = Mejor(3, [&] {
    marca += LeerEnBloques(r.RutaEntradas, RegDocumento::Largo, 256);
    marca += LeerEnBloques(r.RutaSalidas, RegDocumento::Largo, 256);
    marca += LeerEnBloques(r.RutaContratos, RegContrato::Largo, 64);
    marca += LeerEnBloques(r.RutaPagosGenerales, RegPago::Largo, 64);
    marca += LeerEnBloques(r.RutaPagosMO, RegPago::Largo, 64);
  });
  bool ok = true;
  const double general = Mejor(3, [&] { ok = ok && bool(CalcularResumenGeneral()); });
  const double lecturaInsumos = Mejor(3, [&] {
    marca += LeerEnBloques(r.RutaSalidas, RegDocumento::Largo, 256);
    marca += LeerEnBloques(r.RutaInsumos, RegInsumo::Largo, 2048);
    marca += LeerEnBloques(r.RutaCentros, RegCentro::Largo, 2048);
  });
  // Where the insumo summary's time goes: its one pass, consolidated in memory.
  const double insumos = Mejor(3, [&] { ok = ok && bool(GenerarResumenInsumos(&AvanceProceso())); });
  if (!ok) {
    std::printf("summary failed\n");
    return 1;
  }
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f (%lld)\n", std::thread::hardware_concurrency(), carga[0], marca % 7);
  std::printf("general summary %.3f s, read of its files %.3f s\n", general, lecturaGeneral);
  std::printf("insumo summary %.3f s, read of its files %.3f s\n", insumos, lecturaInsumos);
  std::printf("ratio general_summary_vs_read %.2f\n", general / lecturaGeneral);
  std::printf("ratio insumo_summary_vs_read %.2f\n", insumos / lecturaInsumos);
  return 0;
}
