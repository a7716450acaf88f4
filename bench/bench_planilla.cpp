// The payment sheet of all contracts of general payments on the large generated store
// (bench/almacen_generado.h: 2,000 contracts, 20,000 payments), against one sequential
// read of the files it reads: the general payments, the contracts and the cost centres.
// Prints "ratio planilla_vs_leer <value>" (best of five runs each, from the page cache)
// and, for reference, the sheet of one contract with its earlier payments broken down.
// VELMARA_BENCH_ESCALA=n divides every count by n; VELMARA_BENCH_REPETIR=n runs each
// sheet n times instead of five (for a profile).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "contracts/pagos.h"
#include "contracts/planilla_pagos.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"

using namespace velmara;
using namespace velmara::banco;

namespace {

using banco::Segundos;

}  // namespace

int main() {
  const velmara::banco::CarpetasBench carpetas("planilla");
  if (!carpetas.Valida()) return 1;
  const QString carpeta = carpetas.Datos();
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  Config().DecimalesDinero = 2;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  auto t0 = std::chrono::steady_clock::now();
  Generar(rng);
  CargarIndicesAlmacen(false);
  std::printf("generate %.2f s\n", Segundos(t0));

  const TablaRutasAlmacen& r = RutasAlmacen();
  long long bytes = 0;
  LeerArchivos({r.RutaPagosGenerales, r.RutaContratos, r.RutaCentros}, &bytes);  // into the page cache
  const double lectura =
      Mejor(5, [&] { return LeerArchivos({r.RutaPagosGenerales, r.RutaContratos, r.RutaCentros}, &bytes); });
  const std::string corte = Fecha(400);
  const int veces = std::max(1, qEnvironmentVariableIntValue("VELMARA_BENCH_REPETIR"));
  bool correcta = true;
  const double planilla = Mejor(qEnvironmentVariableIsSet("VELMARA_BENCH_REPETIR") ? veces : 5, [&] {
    const auto t = std::chrono::steady_clock::now();
    const ResultadoPlanilla p = GenerarPlanillaPagos(TipoPagoGeneral, true, "", corte, false);
    correcta = correcta && p.Generada && p.Correcto;
    return Segundos(t);
  });
  const double uno = Mejor(5, [&] {
    const auto t = std::chrono::steady_clock::now();
    const ResultadoPlanilla p = GenerarPlanillaPagos(TipoPagoGeneral, false, Codigo("K", 1), corte, true);
    correcta = correcta && p.Generada && p.Correcto;
    return Segundos(t);
  });
  if (!correcta) {
    std::printf("payment sheet failed\n");
    return 1;
  }
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("files read %.1f MB in %.3f s\n", double(bytes) / 1e6, lectura);
  std::printf("cores %u, load average %.2f\n", std::thread::hardware_concurrency(), carga[0]);
  std::printf("sheet of all contracts %.3f s, of one contract with its breakdown %.3f s\n", planilla, uno);
  std::printf("ratio planilla_uno_vs_leer %.2f\n", uno / lectura);
  std::printf("ratio planilla_vs_leer %.2f\n", planilla / lectura);
  return 0;
}
