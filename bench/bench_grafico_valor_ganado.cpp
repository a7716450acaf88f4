// The earned-value chart's data on the large generated store of the rebuild benchmark
// (50,000 exits, 20,000 payments) with a generated schedule of 500 activities over 700
// days in weeks: planned and earned value per period and activity, and the actual cost of
// every exit and payment per period, as the chart window prepares them. Prints the
// preparation's time beside one read of the exit and payment files and
// "ratio grafico_valor_ganado_vs_leer <value>".
//
// VELMARA_BENCH_ESCALA=n divides every store count by n; VELMARA_BENCH_VECES=n takes the
// best of n runs (3 when not set).
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "charts/datos_grafico.h"
#include "charts/preparar_grafico.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

using namespace velmara;
using namespace velmara::banco;

int main() {
  const CarpetasBench carpetas("grafico_valor_ganado");
  if (!carpetas.AbrirAlmacen()) return 1;
  Config().DecimalesDinero = 2;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  auto t0 = std::chrono::steady_clock::now();
  Generar(rng);
  // Two exit accounts, one of direct cost, shared out among the centres.
  {
    std::string cs;
    for (const char* c : {"D", "I"}) {
      std::string reg = RegistroEnBlanco(RegCuentaSalida::Largo);
      FijarCampo(reg, Diseno(TipoRegistro::CuentaSalida).Campo(RegCuentaSalida::Codigo), std::string("CS") + c);
      FijarCampo(reg, Diseno(TipoRegistro::CuentaSalida).Campo(RegCuentaSalida::Tipo), c);
      cs += reg;
    }
    GrabarArchivoCompleto(RutasAlmacen().RutaCuentasSalida, cs);
    Vincular(RutasAlmacen().RutaCentros, RegCentro::Largo, Diseno(TipoRegistro::Centro).Campo(RegCentro::CuentaSalida),
             [](size_t i) { return std::string(i % 4 == 0 ? "CSI" : "CSD"); });
  }
  prueba::PresupuestoPrueba p(carpetas.Datos() + QStringLiteral("PRESUPUESTO"));
  for (int i = 1; i <= 500; ++i) {
    const std::string n = std::to_string(i);
    p.actividades.push_back({"A" + n, "ACTIVIDAD " + n, std::to_string((i * 7) % 600), std::to_string(10 + i % 90),
                             std::to_string(i % 100), "1", std::to_string(100000 + i * 10),
                             "1", std::to_string(90000 + i * 10)});
  }
  p.cronograma = {"700", "", "7", "10", "1.6", "20230101", "1", "2", "3", "4", "5", "6", "7", "20240101"};
  if (!p.Escribir()) {
    std::printf("budget write failed\n");
    return 1;
  }
  CabeceraAlmacen().PresupuestoAsociado = p.Base();
  AsignarArchivosPresupuesto(p.Base());
  Cronograma().FechaInicioAvance = "20230101";
  Cronograma().FechaCorteAvance = "20240101";
  std::printf("generate %.2f s\n", Segundos(t0));

  const int veces = qEnvironmentVariableIntValue("VELMARA_BENCH_VECES") > 0
                        ? qEnvironmentVariableIntValue("VELMARA_BENCH_VECES")
                        : 3;
  EstadoGrafico().TipoGrafico = 11;
  const double grafico = Mejor(veces, [] { PrepararDatosGrafico(); });
  const TablaRutasAlmacen& r = RutasAlmacen();
  long long suma = 0;
  const double lectura = Mejor(veces, [&] {
    suma += LeerEnBloques(r.RutaSalidas, RegDocumento::Largo, 256) +
            LeerEnBloques(r.RutaPagosGenerales, RegPago::Largo, 64) + LeerEnBloques(r.RutaPagosMO, RegPago::Largo, 64);
  });
  const DatosGrafico& d = EstadoGrafico().Datos;
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("periods %d, last planned %.2f, earned %.2f, actual %.2f, cores %u, load average %.2f (checksum %lld)\n",
              d.NumeroCategorias, d.Valor(d.NumeroCategorias, 1), d.Valor(d.NumeroCategorias, 2),
              d.Valor(d.NumeroCategorias, 3), std::thread::hardware_concurrency(), carga[0], suma);
  std::printf("read %.3f s\n", lectura);
  std::printf("earned value chart %.3f s\n", grafico);
  std::printf("ratio grafico_valor_ganado_vs_leer %.2f\n", grafico / lectura);
  return 0;
}
