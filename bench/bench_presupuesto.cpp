// Forced refresh of a large generated budget (20,000 items over 10,000 resources and 2,000
// analyses, 20 activities) linked to a store: recalculation, the result listings and the
// store's copy of the resources per item, against one read of the budget's .REC, .APU,
// .ITM and .ACT in the same run, and a refresh that writes against writing and syncing the
// files it wrote (as many, of the same sizes, one fdatasync each). Prints "ratio
// presupuesto_recalculo_vs_read <value>", "..._vs_write <value>" (the first refresh, which
// writes every result file, as "..._primero_vs_write <value>") and where the time goes
// (costing and totals, listings, writing). The budget is generated in a temporary folder
// under /tmp and removed at the end.
//
// VELMARA_BENCH_ITEMS=n sets the number of items (resources n / 2, analyses n / 10).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/carpetas_bench.h"
#include "bench/escritura_referencia.h"
#include "budget/actualizar_presupuesto.h"
#include "budget/aiu.h"
#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "budget/recalculo.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/mensajes.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

using namespace velmara;

namespace {

using banco::Segundos;

// A 64-bit FNV-1a digest of every file of the folder, by name (names and bytes): a faster
// refresh must leave the very same files.
unsigned long long HuellaCarpeta(const QString& carpeta) {
  unsigned long long h = 1469598103934665603ull;
  auto mezclar = [&h](const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  };
  for (const QString& nombre : QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    const QByteArray n = nombre.toUtf8();
    mezclar(n.constData(), size_t(n.size()) + 1);
    std::string bytes;
    LeerArchivoCompleto(carpeta + nombre, &bytes);
    mezclar(bytes.data(), bytes.size());
  }
  return h;
}

// Puts every file of the folder on disk, so that a timed refresh does not pay for the
// generator's pending writes (a sync of the refresh's own files would flush them too).
void AlDisco(const QString& carpeta) {
  for (const QString& nombre : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) {
    const int fd = ::open(QFile::encodeName(carpeta + nombre).constData(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::close(fd);
  }
}

}  // namespace

int main() {
  const velmara::banco::CarpetasBench carpetas("presupuesto");
  if (!carpetas.Valida()) return 1;
  const QString carpeta = carpetas.Datos();
  Config().DecimalesDinero = 2;
  const QString almacen = carpeta + QStringLiteral("OBRA");
  AsignarRutasAlmacen(almacen);
  Almacen().AlmacenActual = almacen;
  const QString base = carpeta + QStringLiteral("PRESUPUESTO");
  int n = qEnvironmentVariableIntValue("VELMARA_BENCH_ITEMS");
  if (n <= 0) n = 20000;
  auto t0 = std::chrono::steady_clock::now();
  if (!prueba::PresupuestoPrueba::Grande(base, n).Escribir()) return 1;
  std::printf("generate %.2f s (%d items)\n", Segundos(t0), n);
  CabeceraAlmacen().PresupuestoAsociado = base;
  AsignarArchivosPresupuesto(base);
  AlDisco(carpeta);

  auto huellas = banco::HuellasCarpeta(carpeta);
  t0 = std::chrono::steady_clock::now();
  const ResultadoActualizacion r = ActualizarPresupuestoVinculado(true, false);
  const double refresco = Segundos(t0);
  if (!r.recalculado) {
    std::printf("refresh failed: %s\n", qPrintable(r.error + r.aviso));
    return 1;
  }
  const std::vector<long long> tamanosPrimero = banco::TamanosEscritos(huellas, banco::HuellasCarpeta(carpeta));
  const unsigned long long huellaPrimero = HuellaCarpeta(carpeta);
  // Once more, the files now as a refresh leaves them: every result is the same, so no
  // file is written again. The faster of the two counts against the read.
  t0 = std::chrono::steady_clock::now();
  const double segundo = ActualizarPresupuestoVinculado(true, false).recalculado ? Segundos(t0) : refresco;
  const double total = std::min(refresco, segundo);
  // A refresh that writes once more: the budget generated afresh, then refreshed. The faster
  // of the two writing refreshes counts against writing the files it wrote.
  if (!prueba::PresupuestoPrueba::Grande(base, n).Escribir()) return 1;
  AlDisco(carpeta);
  huellas = banco::HuellasCarpeta(carpeta);
  t0 = std::chrono::steady_clock::now();
  if (!ActualizarPresupuestoVinculado(true, false).recalculado) return 1;
  const double tercero = Segundos(t0);
  const std::vector<long long> tamanosTercero = banco::TamanosEscritos(huellas, banco::HuellasCarpeta(carpeta));
  const unsigned long long huellaTercero = HuellaCarpeta(carpeta);
  const double escribiendo = std::min(refresco, tercero);
  const std::vector<long long> tamanos = tercero < refresco ? tamanosTercero : tamanosPrimero;

  // One sequential read of the four record files, as the refresh finds them (page cache).
  const RutasPresupuestoVinculado& rutas = RutasPresupuesto();
  const QString* archivos[] = {&rutas.RutaRecursosPresupuesto, &rutas.RutaAPU, &rutas.RutaITM, &rutas.RutaACT};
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

  // The physical floor of a refresh: writing the bytes it wrote, in as many files of the
  // same sizes, each synced, as the refresh syncs each file before its renames. The better
  // of two writes, as the refresh is the better of two: a sync of someone else's files
  // meanwhile would otherwise make the floor look slow.
  auto piso = [&carpeta](const std::vector<long long>& t, long long* escritos) {
    double mejor = -1;
    for (int vez = 0; vez < 2; ++vez) {
      const double s = banco::EscribirPiso(carpeta, t, escritos);
      banco::QuitarPiso(carpeta, t.size());
      if (s < 0) return -1.0;
      mejor = mejor < 0 ? s : std::min(mejor, s);
    }
    return mejor;
  };
  long long escritos = 0;
  const double escritura = piso(tamanos, &escritos);
  if (escritura < 0) return 1;
  const int archivosEscritos = int(tamanos.size());
  long long escritosPrimero = 0;
  const double escrituraPrimero = piso(tamanosPrimero, &escritosPrimero);
  if (escrituraPrimero < 0) return 1;
  ImagenPresupuesto img;
  LeerArchivoCompleto(rutas.RutaRecursosPresupuesto, &img.Rec);
  LeerArchivoCompleto(rutas.RutaAPU, &img.Apu);
  LeerArchivoCompleto(rutas.RutaITM, &img.Itm);
  LeerArchivoCompleto(rutas.RutaACT, &img.Act);

  // Where the time goes: the same stages on the image.
  IndexarPresupuesto(img);
  AbrirPresupuesto();
  CalcularFactorAIU();
  t0 = std::chrono::steady_clock::now();
  CalcularPresupuesto(img, nullptr, true);
  const double calculo = Segundos(t0);
  t0 = std::chrono::steady_clock::now();
  ListadosPresupuesto l;
  GenerarResultadosPresupuesto(img, nullptr, &l);
  const double listados = Segundos(t0);

  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("budget files %.1f MB, cores %u, load average %.2f\n", double(bytes) / 1e6,
              std::thread::hardware_concurrency(), carga[0]);
  std::printf("read %.3f s; writing and syncing the %.1f MB a refresh writes, %d files: %.3f s\n", lectura,
              double(escritos) / 1e6, archivosEscritos, escritura);
  std::printf("refresh %.3f s (first %.3f s): costing and totals %.3f s, listings %.3f s, "
              "reading, indexes and writing the rest\n",
              total, refresco, calculo, listados);
  std::printf("refresh that writes %.3f s (first %.3f s, after generating again %.3f s)\n", escribiendo, refresco,
              tercero);
  // The same budget refreshed twice from the same files: the same files, equal from one
  // build to the next.
  std::printf("budget files digest %016llx (after generating again %016llx)\n", huellaPrimero, huellaTercero);
  if (huellaPrimero != huellaTercero) return 1;
  std::printf("ratio presupuesto_recalculo_vs_read %.2f\n", total / lectura);
  std::printf("first refresh: writing and syncing the %.1f MB it wrote, %zu files: %.3f s\n",
              double(escritosPrimero) / 1e6, tamanosPrimero.size(), escrituraPrimero);
  std::printf("ratio presupuesto_recalculo_vs_write %.2f\n", escribiendo / escritura);
  std::printf("ratio presupuesto_recalculo_primero_vs_write %.2f\n", refresco / escrituraPrimero);
  return 0;
}
