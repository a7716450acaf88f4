// Resources versus insumos on the large generated store of the rebuild benchmark (20,000
// insumos, 2,000 cost centres, 50,000 documents, 20,000 payments), its insumos linked to
// the resources and its centres to the items of a generated budget of 2,000 items, in
// schedule mode. Prints the builder's time beside one read of the files it reads (the
// exits, both payment files, the insumos and the budget's .RIT) and
// "ratio insumos_vs_recursos_vs_read <value>"; then the equivalent consumption of every
// tenth insumo over the same store, "ratio consumo_equivalente_vs_read <value>".
//
// VELMARA_BENCH_ESCALA=n divides every store count by n; VELMARA_BENCH_ITEMS=n sets the
// budget's items (resources n / 2); VELMARA_BENCH_VECES=n takes the best of n runs of each
// (the builders and the read; 2 when not set), for a loaded machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "bench/almacen_con_presupuesto.h"
#include "bench/carpetas_bench.h"
#include "budget/actualizar_presupuesto.h"
#include "budget/archivos_presupuesto.h"
#include "budget/consumo_equivalente.h"
#include "budget/cronograma.h"
#include "budget/insumos_recursos.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/rutas_presupuesto.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

using namespace velmara;
using namespace velmara::banco;

namespace {

int Veces() {
  const char* v = std::getenv("VELMARA_BENCH_VECES");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 2;
}

// The fastest of Veces() runs, in seconds; exits on a failure.
template <typename F>
double Mejor(const char* nombre, F&& f) {
  double mejor = 1e9;
  for (int i = 0; i < Veces(); ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const QString error = f();
    const double s = Segundos(t0);
    if (!error.isEmpty()) {
      std::printf("%s failed: %s\n", nombre, qPrintable(error));
      std::exit(1);
    }
    mejor = std::min(mejor, s);
  }
  return mejor;
}

}  // namespace

int main() {
  const CarpetasBench carpetas("insumos_recursos");
  if (!carpetas.Valida()) return 1;
  auto t0 = std::chrono::steady_clock::now();
  if (!GenerarAlmacenConPresupuesto(carpetas)) return 1;
  const TablaRutasAlmacen& r = RutasAlmacen();
  CabeceraAlmacen().OpcionAvanceRecursos = 0;
  std::printf("generate %.2f s\n", Segundos(t0));

  const double recursosInsumos = Mejor("resources versus insumos", [] { return GenerarInsumosVsRecursos(); });
  const unsigned long long huellaRvi = HuellaContenido(r.RutaTrabajoRecursosInsumos);

  // One read of the files the builder reads, in large blocks, from the page cache.
  long long suma = 0;
  double lectura = 1e9;
  for (int i = 0; i < std::max(1, Veces() - 1); ++i) {
    t0 = std::chrono::steady_clock::now();
    suma = LeerEnBloques(r.RutaSalidas, RegDocumento::Largo, 256) + LeerEnBloques(r.RutaPagosGenerales, RegPago::Largo, 64) +
           LeerEnBloques(r.RutaPagosMO, RegPago::Largo, 64) + LeerEnBloques(r.RutaInsumos, RegInsumo::Largo, 2048) +
           LeerEnBloques(RutasPresupuesto().RutaRIT, 180, 4096);
    lectura = std::min(lectura, Segundos(t0));
  }

  // Every tenth insumo chosen, the whole generated period.
  Vincular(r.RutaInsumos, RegInsumo::Largo, {RegInsumo::PosMarcaEnUso, 1},
           [](size_t i) { return std::string(i % 10 == 0 ? "M" : " "); });
  CabeceraAlmacen().DesdeConsumoEquivalente = QStringLiteral("19000101");
  CabeceraAlmacen().HastaConsumoEquivalente = QStringLiteral("29991231");
  const double equivalente = Mejor("equivalent consumption", [] {
    const ResultadoConsumoEquivalente res = GenerarConsumoEquivalente();
    return res.error.isEmpty() && !res.generado ? QStringLiteral("nothing generated") : res.error;
  });

  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("insumos %lld, equivalent rows %lld, cores %u, load average %.2f (checksum %lld)\n",
              (long long)ContarRegistros(r.RutaTrabajoRecursosInsumos, RegInsumoVsRecurso::Largo),
              (long long)ContarRegistros(r.RutaConsumoEquivalente, RegConsumoEquivalente::Largo), std::thread::hardware_concurrency(),
              carga[0], suma);
  std::printf("work file digests RVI %016llx CEQ %016llx VCN %016llx\n", huellaRvi, HuellaContenido(r.RutaConsumoEquivalente),
              HuellaContenido(RutaCentrosElegidos()));
  std::printf("read %.3f s\n", lectura);
  std::printf("resources versus insumos %.3f s\n", recursosInsumos);
  std::printf("equivalent consumption %.3f s\n", equivalente);
  std::printf("ratio insumos_vs_recursos_vs_read %.2f\n", recursosInsumos / lectura);
  std::printf("ratio consumo_equivalente_vs_read %.2f\n", equivalente / lectura);
  return 0;
}
