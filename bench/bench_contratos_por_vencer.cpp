// The contracts about to expire, which the program builds at every opening of a store
// when the setting asks for it, on the generated store of the rebuild bench (2,000
// contracts, VELMARA_BENCH_ESCALA=n divides the counts), their end dates spread around
// today. Against one read of the contract and supplier files in the same run:
//  ratio contracts_expiring_vs_read   goal 2
// Each figure is the best of five runs, the two taken by turns.
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "reports/contratos_por_vencer.h"

using namespace velmara;
using namespace velmara::banco;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const CarpetasBench carpetas("contratos_vencer");
  if (!carpetas.Valida() || !carpetas.AbrirAlmacen()) return 1;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  Generar(rng);
  // End dates from two months ago to ten months ahead; some lines fulfilled.
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string con;
  if (!LeerArchivoCompleto(r.RutaContratos, &con)) return 1;
  const std::string hoy = FechaHoy();
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  for (size_t i = 0; i + RegContrato::Largo <= con.size(); i += RegContrato::Largo) {
    std::string reg = con.substr(i, RegContrato::Largo);
    FijarCampo(reg, d.Campo(RegContrato::FechaFin), SumarAFecha(hoy, 0, 0, int(rng() % 360) - 60));
    if (rng() % 3 == 0)
      FijarCampo(reg, d.CampoRenglon(5, RegContrato::RenglonCantidadEjecutada),
                 std::string(LeerCampoRecortado(reg, d.CampoRenglon(5, RegContrato::RenglonCantidad))));
    con.replace(i, RegContrato::Largo, reg);
  }
  if (!GrabarArchivoCompleto(r.RutaContratos, con)) return 1;
  Config().VigenciaMinContratos = 30;

  long long suma = 0;
  int64_t listados = 0;
  double lectura = 1e30, construccion = 1e30;
  for (int i = 0; i < 5; ++i) {
    lectura = std::min(lectura, Mejor(1, [&] {
      suma += LeerEnBloques(r.RutaContratos, RegContrato::Largo, 64);
      suma += LeerEnBloques(r.RutaProveedores, RegProveedor::Largo, 512);
    }));
    construccion = std::min(construccion, Mejor(1, [&] {
      const ResultadoTrabajo t = GenerarContratosPorVencer(nullptr);
      if (!t.Correcto()) std::abort();
      listados = t.registros;
    }));
  }
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f (checksum %lld)\n", std::thread::hardware_concurrency(), carga[0], suma);
  std::printf("phase read_contracts_suppliers %.1f ms\n", lectura * 1e3);
  std::printf("phase contracts_expiring %.1f ms (%lld of %d listed)\n", construccion * 1e3,
              static_cast<long long>(listados), kContratos);
  std::printf("ratio contracts_expiring_vs_read %.2f\n", construccion / lectura);
  return 0;
}
