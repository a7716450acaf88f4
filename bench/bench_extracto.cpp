// Movement extract on the large generated store (50,000 documents of the six kinds with
// 500,000 lines): GenerarExtractoMovimiento over every date against one read of the six
// document files in the same run; prints "ratio extract_vs_read <value>" and where the
// time goes (reading and ordering the files in memory, then formatting and writing .EXT).
// VELMARA_BENCH_ESCALA=n divides every count by n.
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "reports/extracto_movimiento.h"

using namespace velmara;
using namespace velmara::banco;

namespace {

// One sequential read of the six document files.
double LeerDocumentos(long long* bytes) {
  std::vector<char> buf(1 << 20);
  const auto t0 = std::chrono::steady_clock::now();
  *bytes = 0;
  for (const FuenteFusion& f : FuentesExtracto()) {
    const int fd = ::open(QFile::encodeName(ResolverNombre(f.Ruta)).constData(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0) *bytes += r;
    ::close(fd);
  }
  return Segundos(t0);
}

}  // namespace

int main() {
  const CarpetasBench carpetas("extracto");
  if (!carpetas.Valida()) return 1;
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  Config().DecimalesDinero = 2;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  auto t0 = std::chrono::steady_clock::now();
  Generar(rng);
  std::printf("generate %.2f s\n", Segundos(t0));
  CargarIndicesAlmacen(false);
  CabeceraAlmacen().DesdeExtracto = QStringLiteral("00000000");
  CabeceraAlmacen().HastaExtracto = QStringLiteral("99999999");

  long long bytes = 0;
  LeerDocumentos(&bytes);  // warm the page cache, as the extract finds it
  const double lectura = Mejor(3, [&] { LeerDocumentos(&bytes); });
  const double fusion = Mejor(3, [] {
    FusionDocumentos f;
    QString e;
    if (!FusionarPorFecha(FuentesExtracto(), &f, nullptr, &e)) std::abort();
  });
  const double extracto = Mejor(3, [] {
    QString e;
    if (!GenerarExtractoMovimiento(nullptr, &e)) std::abort();
  });
  const long long salida = QFileInfo(ResolverNombre(RutasAlmacen().RutaExtracto)).size();
  // The merge is timed in runs of its own: a whole of its own, not a phase of the extract's.
  std::printf("read %.3f s (%lld MB), extract %.3f s (%lld MB written); the date merge alone %.3f s\n", lectura,
              bytes >> 20, extracto, salida >> 20, fusion);
  std::printf("ratio extract_vs_read %.2f\n", extracto / lectura);
  return 0;
}
