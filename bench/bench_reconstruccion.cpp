// Store rebuild on a large generated store: 20,000 insumos, 2,000 cost centres, 300
// suppliers, 50,000 documents of the six kinds with 500,000 lines, 2,000 contracts with
// 20,000 payments. Prints the rebuild time beside the time of one sequential read of
// all the store's files, and "ratio rebuild_vs_read <value>". The store is generated in
// a temporary folder under /tmp and removed at the end.
//
// The first rebuild is also set against its physical floor: writing and syncing as many
// bytes, in as many files of the same sizes, as it wrote ("ratio first_rebuild_vs_disk_write").
//
// VELMARA_BENCH_ESCALA=n divides every count by n (a small store for a quick run), and
// VELMARA_BENCH_COPIA=<folder> copies the store's files after each rebuild into
// <folder>/primera and <folder>/segunda, so that two builds can be compared byte by byte.
// VELMARA_BENCH_REPETIR=n runs the second rebuild n times and reports the fastest.
// VELMARA_BENCH_CORTE=YYYYMMDD sets the inventory cut-off date (documents after it move
// the store's balances but not the inventory copy).
// It also prints the read speed and the machine's load average: the rebuild uses idle
// cores for work on separate files, so a busy machine slows it more than the read.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/carpetas_bench.h"
#include "bench/escritura_referencia.h"
#include "contracts/reconstruccion_almacen.h"
#include "contracts/registros_contrato.h"
#include "documents/contexto_imputacion.h"
#include "documents/costeo.h"
#include "documents/registros_documento.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "bench/almacen_generado.h"

using namespace velmara;
using namespace velmara::banco;

namespace {

// Copies every file of the store folder into destino (created, emptied first).
void Copiar(const QString& carpeta, const QString& destino) {
  QDir(destino).removeRecursively();
  QDir().mkpath(destino);
  for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden))
    QFile::copy(carpeta + n, destino + QStringLiteral("/") + n);
}

using banco::Segundos;

// A digest of the exits left below zero, in the order the rebuild listed them (to
// stderr, so two builds' lists can be compared).
void ImprimirSalidasNoImputadas(const char* cual) {
  uint64_t h = 1469598103934665603ull;
  for (const auto& e : Costeo().SalidasNoImputadas)
    for (const std::string& t : e)
      for (const char c : t + '|') h = (h ^ uint8_t(c)) * 1099511628211ull;
  std::fprintf(stderr, "%s rebuild: uncovered exit list %zu, digest %016llx\n", cual,
               Costeo().SalidasNoImputadas.size(), static_cast<unsigned long long>(h));
}

// Drops the store's files from the page cache, so the next read comes from the disk.
void VaciarCache(const QString& carpeta) {
  for (const QString& n : QDir(carpeta).entryList(QDir::Files)) {
    const int fd = ::open(QFile::encodeName(carpeta + n).constData(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// One sequential read of every file of the store folder.
double LeerTodo(const QString& carpeta, long long* bytes) {
  std::vector<char> buf(1 << 20);
  const auto t0 = std::chrono::steady_clock::now();
  *bytes = 0;
  for (const QString& n : QDir(carpeta).entryList(QDir::Files)) {
    const int fd = ::open(QFile::encodeName(carpeta + n).constData(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0) *bytes += r;
    ::close(fd);
  }
  return Segundos(t0);
}

}  // namespace

int main() {
  const velmara::banco::CarpetasBench carpetas("reconstruccion");
  if (!carpetas.Valida()) return 1;
  const QString carpeta = carpetas.Datos();
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  Config().DecimalesDinero = 2;

  CabeceraAlmacen().FechaCorteInventario = qEnvironmentVariable("VELMARA_BENCH_CORTE");
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  const QString copia = qEnvironmentVariable("VELMARA_BENCH_COPIA");
  std::mt19937 rng(20240601);
  auto t0 = std::chrono::steady_clock::now();
  Generar(rng);
  std::printf("generate %.2f s\n", Segundos(t0));

  // First rebuild: files in the order they were typed, balances never posted.
  const auto huellasAntes = HuellasCarpeta(carpeta);
  t0 = std::chrono::steady_clock::now();
  if (!ReconstruirAlmacen(0, AvanceProceso()).Correcta()) {
    std::printf("rebuild failed\n");
    return 1;
  }
  const double primera = Segundos(t0);
  const std::vector<long long> tamanosPrimera = TamanosEscritos(huellasAntes, HuellasCarpeta(carpeta));
  ImprimirSalidasNoImputadas("first");
  if (!copia.isEmpty()) Copiar(carpeta, copia + QStringLiteral("/primera"));

  // Its floor: the bytes it wrote, written and synced file by file.
  long long escritosPrimera = 0;
  const double escrituraPrimera = EscribirPiso(carpeta, tamanosPrimera, &escritosPrimera);
  QuitarPiso(carpeta, tamanosPrimera.size());
  if (escrituraPrimera < 0) {
    std::printf("writing the first rebuild's bytes failed\n");
    return 1;
  }

  long long bytes = 0;
  VaciarCache(carpeta);
  const double lecturaDisco = LeerTodo(carpeta, &bytes);  // from the disk, for reference
  const double lectura = LeerTodo(carpeta, &bytes);       // from the page cache, as the rebuild finds it

  // The store as a user keeps it: posted at every save, balances current. A rebuild
  // recomputes everything and rewrites only the files whose bytes differ.
  double reconstruccion = 0;
  const int repetir = std::max(1, qEnvironmentVariableIntValue("VELMARA_BENCH_REPETIR"));
  for (int i = 0; i < repetir; ++i) {
    t0 = std::chrono::steady_clock::now();
    const bool ok = ReconstruirAlmacen(0, AvanceProceso()).Correcta();
    const double s = Segundos(t0);
    if (!ok) {
      std::printf("rebuild failed\n");
      return 1;
    }
    if (repetir > 1) std::printf("rebuild %d: %.3f s\n", i + 1, s);
    if (i == 0 || s < reconstruccion) reconstruccion = s;
  }
  if (!copia.isEmpty()) Copiar(carpeta, copia + QStringLiteral("/segunda"));
  ImprimirSalidasNoImputadas("steady");
  std::printf("store %.1f MB, uncovered exit lines %zu\n", double(bytes) / 1e6, Costeo().SalidasNoImputadas.size());
  std::printf("sequential read %.3f s (from disk, cache dropped: %.3f s)\n", lectura, lecturaDisco);
  // How fast this machine reads, and how busy it was: the ratios below depend on both.
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f\n", std::thread::hardware_concurrency(), carga[0]);
  std::printf("rate sequential_read %.0f MB/s\n", double(bytes) / 1e6 / lectura);
  std::printf("first rebuild (unsorted, never posted) %.3f s\n", primera);
  std::printf("writing and syncing the %.1f MB the first rebuild wrote, %zu files: %.3f s\n",
              double(escritosPrimera) / 1e6, tamanosPrimera.size(), escrituraPrimera);
  std::printf("rebuild %.3f s\n", reconstruccion);
  std::printf("ratio first_rebuild_vs_read %.2f\n", primera / lectura);
  std::printf("ratio first_rebuild_vs_rebuild %.2f\n", primera / reconstruccion);
  std::printf("ratio first_rebuild_vs_disk_write %.2f\n", primera / escrituraPrimera);
  std::printf("ratio rebuild_vs_disk_read %.2f\n", reconstruccion / lecturaDisco);
  std::printf("ratio rebuild_vs_read %.2f\n", reconstruccion / lectura);
  return 0;
}
