// The benchmark's generated store rebuilt twice from the same files: sorting straight into
// the new files gives every file byte for byte as sorting in memory and writing after, on
// the first rebuild (everything reordered) and on the next (the store in step), and the
// same list of exits without stock.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "bench/almacen_generado.h"
#include "contracts/reconstruccion_almacen.h"
#include "documents/costeo.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "kernel/reemplazo.h"
#include "kernel/rutas.h"
#include "tests/apoyo/apoyo.h"
#include "tests/documents/fotos.h"

namespace velmara {
namespace {

class ReconstruccionDirecta : public prueba::EntornoPrueba {};

TEST_F(ReconstruccionDirecta, AlmacenGeneradoIgualQueEnMemoria) {
  const QString c = Datos();
  const QString base = c + QStringLiteral("OBRA");
  AsignarRutasAlmacen(base);
  Almacen().AlmacenActual = base;
  ASSERT_TRUE(GrabarArchivoCompleto(RutasAlmacen().RutaPrincipal, "VELMARA 1.83\r\n"));
  Config().DecimalesDinero = 2;
  // The benchmark's counts divided by 500 (set here: another test may have scaled them).
  banco::kInsumos = 40;
  banco::kCentros = 4;
  banco::kProveedores = 1;
  banco::kDocumentos = 100;
  banco::kLineas = 1000;
  banco::kContratos = 4;
  banco::kPagos = 40;
  std::mt19937 rng(20240601);
  banco::Generar(rng);
  const prueba::Foto generado = prueba::TomarFoto(c);

  struct Resultado {
    prueba::Foto primera, segunda;
    std::vector<std::array<std::string, 3>> sinSaldo;
    int pasosDirectos = 0;
  };
  auto reconstruir = [&](bool enMemoria) {
    Resultado r;
    prueba::ReponerFoto(c, generado);
    ReiniciarIndicesAlmacen();
    ReiniciarControlReemplazo();
    ControlPruebasReemplazo().SinArchivosDirectos = enMemoria;
    EXPECT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    r.pasosDirectos = PasosArchivosDirectos();
    r.sinSaldo = Costeo().SalidasNoImputadas;
    r.primera = prueba::TomarFoto(c);
    EXPECT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    r.segunda = prueba::TomarFoto(c);
    for (prueba::Foto* f : {&r.primera, &r.segunda}) f->erase(QStringLiteral("OBRA.LOG"));  // it notes the time
    return r;
  };
  const Resultado directo = reconstruir(false);
  const Resultado enMemoria = reconstruir(true);
  EXPECT_GT(directo.pasosDirectos, 0);
  EXPECT_EQ(enMemoria.pasosDirectos, 0);
  EXPECT_EQ(prueba::Diferencias(directo.primera, enMemoria.primera), "");
  EXPECT_EQ(prueba::Diferencias(directo.segunda, enMemoria.segunda), "");
  EXPECT_EQ(directo.sinSaldo, enMemoria.sinSaldo);
  EXPECT_NE(prueba::Diferencias(directo.primera, generado), "");
}

}  // namespace
}  // namespace velmara
