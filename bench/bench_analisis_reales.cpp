// Real unit analyses on the large generated store of the rebuild benchmark (20,000
// insumos, 2,000 cost centres, 50,000 documents, 20,000 payments), its insumos linked to
// the resources and its centres to the items of a generated budget of 2,000 items, in
// schedule mode. Prints the builder's time beside one sequential read of the files it
// reads most (the exits, both payment files and the budget's .RIT) and
// "ratio apus_reales_vs_read <value>". Everything lives in a temporary folder under /tmp.
//
// VELMARA_BENCH_ESCALA=n divides every store count by n; VELMARA_BENCH_ITEMS=n sets the
// budget's items (resources n / 2); VELMARA_BENCH_REPETIR=n builds n times (at least
// twice), the fastest counting.
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/almacen_con_presupuesto.h"
#include "bench/carpetas_bench.h"
#include "bench/escritura_referencia.h"
#include "budget/actualizar_presupuesto.h"
#include "budget/analisis_reales.h"
#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/rutas_presupuesto.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

using namespace velmara;
using namespace velmara::banco;

int main() {
  const CarpetasBench carpetas("analisis_reales");
  if (!carpetas.Valida()) return 1;
  auto t0 = std::chrono::steady_clock::now();
  if (!GenerarAlmacenConPresupuesto(carpetas)) return 1;
  const TablaRutasAlmacen& r = RutasAlmacen();
  CabeceraAlmacen().OpcionAvanceDesglose = 0;
  std::printf("generate %.2f s\n", Segundos(t0));

  // Twice; the faster counts (the first also sorts .RIT by item).
  double mejor = 1e9;
  const int veces = std::max(2, qEnvironmentVariableIntValue("VELMARA_BENCH_REPETIR"));
  for (int i = 0; i < veces; ++i) {
    t0 = std::chrono::steady_clock::now();
    const QString error = GenerarAnalisisReales();
    const double s = Segundos(t0);
    if (!error.isEmpty()) {
      std::printf("real analyses failed: %s\n", qPrintable(error));
      return 1;
    }
    mejor = std::min(mejor, s);
  }

  // One sequential read of the exits, both payment files and .RIT, from the page cache.
  const QString* archivos[] = {&r.RutaSalidas, &r.RutaPagosGenerales, &r.RutaPagosMO, &RutasPresupuesto().RutaRIT};
  long long bytes = 0;
  std::vector<char> buf(size_t(1) << 20);
  t0 = std::chrono::steady_clock::now();
  for (const QString* ruta : archivos) {
    const int fd = ::open(QFile::encodeName(*ruta).constData(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t leidos;
    while ((leidos = ::read(fd, buf.data(), buf.size())) > 0) bytes += leidos;
    ::close(fd);
  }
  const double lectura = Segundos(t0);
  std::string trabajo;
  LeerArchivoCompleto(r.RutaTrabajoApusReales, &trabajo);

  // The floor of the build: one read of every file it reads, and writing its work file's
  // bytes into a new file left to the system to flush, as the build leaves it.
  const RutasPresupuestoVinculado& rp = RutasPresupuesto();
  const QString* entradas[] = {&r.RutaInsumos, &r.RutaCentros, &rp.RutaRecursosPresupuesto, &rp.RutaAPU, &rp.RutaITM,
                               &rp.RutaACT, &rp.RutaRIT, &r.RutaSalidas, &r.RutaPagosGenerales, &r.RutaPagosMO};
  long long bytesEntradas = 0;
  const double lecturaEntradas = Mejor(3, [&] {
    bytesEntradas = 0;
    for (const QString* ruta : entradas) {
      const int fd = ::open(QFile::encodeName(*ruta).constData(), O_RDONLY);
      if (fd < 0) continue;
      ssize_t leidos;
      while ((leidos = ::read(fd, buf.data(), buf.size())) > 0) bytesEntradas += leidos;
      ::close(fd);
    }
  });
  long long escritos = 0;
  const QString carpetaPiso = carpetas.Datos();
  const double escritura = Mejor(3, [&] {
    QuitarPiso(carpetaPiso, 1);
    if (EscribirPiso(carpetaPiso, {(long long)trabajo.size()}, &escritos, false) < 0) std::abort();
  });
  QuitarPiso(carpetaPiso, 1);

  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("files read %.1f MB, pairs written %zu, cores %u, load average %.2f\n", double(bytes) / 1e6,
              trabajo.size() / RegAnalisisReal::Largo, std::thread::hardware_concurrency(), carga[0]);
  std::printf("work file digest %016llx\n", Huella(trabajo));
  std::printf("read %.3f s\n", lectura);
  std::printf("real analyses %.3f s\n", mejor);
  std::printf("floor: reading the %.1f MB of every file it reads %.3f s, writing its %.1f MB %.3f s\n",
              double(bytesEntradas) / 1e6, lecturaEntradas, double(escritos) / 1e6, escritura);
  std::printf("ratio apus_reales_vs_read %.2f\n", mejor / lectura);
  std::printf("ratio apus_reales_vs_floor %.2f\n", mejor / (lecturaEntradas + escritura));
  return 0;
}
