// Import of a large generated budget (20,000 items over 10,000 resources) in add mode into
// a store that already holds it: every resource and item is looked up and nothing is
// written, against one read of the budget's .REC and .ITM in the same run. Prints
// "ratio importar_presupuesto_vs_read <value>".
//
// VELMARA_BENCH_ITEMS=n sets the number of items (resources n / 2).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/carpetas_bench.h"
#include "budget/importar_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/rutas.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

using namespace velmara;

namespace {

using banco::Segundos;

}  // namespace

int main() {
  const velmara::banco::CarpetasBench carpetas("importar");
  if (!carpetas.Valida()) return 1;
  const QString carpeta = carpetas.Datos();
  const QString almacen = carpeta + QStringLiteral("OBRA");
  AsignarRutasAlmacen(almacen);
  Almacen().AlmacenActual = almacen;
  const QString base = carpeta + QStringLiteral("PRESUPUESTO");
  int n = qEnvironmentVariableIntValue("VELMARA_BENCH_ITEMS");
  if (n <= 0) n = 20000;
  if (!prueba::PresupuestoPrueba::Grande(base, n).Escribir()) return 1;
  Importacion().PresupuestoElegido = base;
  Importacion().ModoImportacion = 1;
  if (!ImportarRecursosPresupuesto() || !ImportarItemsPresupuesto()) return 1;

  auto t0 = std::chrono::steady_clock::now();
  std::string rec, itm;
  LeerArchivoCompleto(base + QStringLiteral(".REC"), &rec);
  LeerArchivoCompleto(base + QStringLiteral(".ITM"), &itm);
  const double lectura = Segundos(t0);

  t0 = std::chrono::steady_clock::now();
  const bool bien = ImportarRecursosPresupuesto() && ImportarItemsPresupuesto();
  const double importacion = Segundos(t0);
  if (!bien) return 1;

  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("budget .REC and .ITM %.1f MB, cores %u, load average %.2f\n", double(rec.size() + itm.size()) / 1e6,
              std::thread::hardware_concurrency(), carga[0]);
  std::printf("read %.3f s, import with nothing to write %.3f s\n", lectura, importacion);
  std::printf("ratio importar_presupuesto_vs_read %.2f\n", importacion / lectura);
  return 0;
}
