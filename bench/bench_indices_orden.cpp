// Code index and external sort on store-sized files.
//  - a store of 100,000 insumos: building the code index of its .ISU file and
//    1,000,000 lookups;
//  - a file of 1,000,000 records of 400 bytes sorted by a 9-byte key with
//    SortFileGeneralConList, against the same records as lines sorted by
//    "LC_ALL=C sort -s -k1.1,1.9" in the same run.
// Prints "rate <name> <value> <unit>" and "ratio merge_sort_vs_gnu_sort <ours/theirs>".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "kernel/indice.h"
#include "kernel/ordenar.h"
#include "kernel/rutas.h"

using namespace velmara;

namespace {

bool Grabar(const QString& ruta, const std::string& bytes) {
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// Puts the file on disk, so that neither sort pays for the other's pending writes.
void AlDisco(const QString& ruta) {
  QFile f(ruta);
  if (f.open(QIODevice::ReadOnly)) ::fsync(f.handle());
}

std::string Leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}

std::string Nueve(long v) {
  char b[16];
  std::snprintf(b, sizeof b, "%09ld", v);
  return b;
}

int Fallo(const char* que) {
  std::fprintf(stderr, "bench_indices_orden: %s\n", que);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) return Fallo("no temporary folder");
  const QString carpeta = dir.path() + u'/';
  QRandomGenerator azar(2024);

  // --- A store of 100,000 insumos ---------------------------------------------------
  const int kInsumos = 100000;
  AsignarRutasAlmacen(carpeta + QStringLiteral("OBRA"));
  {
    std::string b;
    b.reserve(size_t(kInsumos) * 400);
    for (int i = 0; i < kInsumos; ++i) {
      std::string r(400, ' ');
      r.replace(0, 9, Nueve(long(i) * 7 + 1));
      const std::string d = "INSUMO DE PRUEBA " + std::to_string(i);
      r.replace(10, d.size(), d);
      r.replace(100, 2, "M3");
      r.replace(106, 3, "MAT");
      b += r;
    }
    if (!Grabar(RutasAlmacen().RutaInsumos, b)) return Fallo("cannot write the insumos");
  }

  IndiceCodigos indice;
  QElapsedTimer t;
  const int kVueltasCarga = 5;
  t.start();
  for (int v = 0; v < kVueltasCarga; ++v) {
    if (IndiceCargar(false, RutasAlmacen().RutaInsumos, 400, 1, 9, &indice) != kInsumos) return Fallo("index load");
    if (IndiceBuscarCodigo(indice, Nueve(1)) != 1) return Fallo("first lookup");  // builds the hash
  }
  const double segCarga = double(t.nsecsElapsed()) / 1e9 / kVueltasCarga;
  std::printf("rate index_build_100k_insumos %.0f records/s\n", kInsumos / segCarga);

  std::vector<std::string> sondas;
  for (int i = 0; i < 4096; ++i) sondas.push_back(Nueve(long(azar.bounded(kInsumos * 7 + 7))));  // about 1 in 7 found
  const int kBusquedas = 1000000;
  long encontrados = 0;
  t.restart();
  for (int i = 0; i < kBusquedas; ++i) encontrados += IndiceBuscarCodigo(indice, sondas[size_t(i) & 4095], i & 1 ? -1 : 0) > 0;
  const double segBusca = double(t.nsecsElapsed()) / 1e9;
  std::printf("rate index_lookup_100k_insumos %.0f lookups/s\n", kBusquedas / segBusca);
  if (encontrados == 0) return Fallo("no lookup found anything");
  // What the look-ups answer, as one digest: each probe exact and ignoring case, in lower
  // case too, and codes that are never found.
  {
    unsigned long long h = 1469598103934665603ull;
    auto mezclar = [&h](long long v) { h = (h ^ (unsigned long long)v) * 1099511628211ull; };
    for (const std::string& s : sondas)
      for (int exacto : {-1, 0}) mezclar(IndiceBuscarCodigo(indice, s, exacto));
    for (const char* s : {"", "         ", "*********", "0000000010", "000000001", "000000008 ", "i", "000700001"})
      for (int exacto : {-1, 0}) mezclar(IndiceBuscarCodigo(indice, s, exacto));
    std::printf("lookup digest %016llx (%ld found)\n", h, encontrados);
  }

  // --- 1,000,000 records of 400 bytes -----------------------------------------------
  const int kRegistros = 1000000;
  const int L = 400;
  const QString registros = carpeta + QStringLiteral("GRANDE.HSI");
  const QString lineas = carpeta + QStringLiteral("GRANDE.TXT");
  const QString lineasOrdenadas = carpeta + QStringLiteral("GRANDE_ORDENADO.TXT");
  {
    const char* alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string b, t2;
    b.reserve(size_t(kRegistros) * L);
    t2.reserve(size_t(kRegistros) * (L + 1));
    for (int i = 0; i < kRegistros; ++i) {
      std::string r(size_t(L), ' ');
      for (int k = 0; k < 9; ++k) r[size_t(k)] = alfabeto[azar.bounded(k < 3 ? 6 : 36)];  // many equal prefixes
      const std::string resto = "REGISTRO " + std::to_string(i) + " DATOS DE PRUEBA";
      r.replace(10, resto.size(), resto);
      r[size_t(L - 1)] = '.';
      b += r;
      t2 += r;
      t2 += '\n';
    }
    if (!Grabar(registros, b) || !Grabar(lineas, t2)) return Fallo("cannot write the sort input");
    AlDisco(registros);
    AlDisco(lineas);
  }

  t.restart();
  if (!SortFileGeneralConList(registros, L, {1}, {9}, 0, 1)) return Fallo("SortFileGeneralConList failed");
  const double segNuestro = double(t.nsecsElapsed()) / 1e9;
  AlDisco(registros);

  QProcess sort;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  sort.setProcessEnvironment(env);
  t.restart();
  sort.start(QStringLiteral("sort"), {QStringLiteral("-s"), QStringLiteral("-k1.1,1.9"), QStringLiteral("-o"),
                                      lineasOrdenadas, lineas});
  if (!sort.waitForFinished(-1) || sort.exitStatus() != QProcess::NormalExit || sort.exitCode() != 0)
    return Fallo("sort(1) failed");
  const double segGnu = double(t.nsecsElapsed()) / 1e9;

  // Both are stable on the same keys: the records must come out in the same order.
  {
    const std::string nuestro = Leer(registros);
    const std::string suyo = Leer(lineasOrdenadas);
    if (nuestro.size() != size_t(kRegistros) * L || suyo.size() != size_t(kRegistros) * (L + 1))
      return Fallo("sorted sizes differ");
    for (size_t i = 0; i < size_t(kRegistros); ++i)
      if (nuestro.compare(i * L, size_t(L), suyo, i * (L + 1), size_t(L)) != 0) return Fallo("sorted orders differ");
  }

  std::printf("rate merge_sort_1m_x_400 %.0f records/s\n", kRegistros / segNuestro);
  std::printf("rate gnu_sort_1m_x_400 %.0f records/s\n", kRegistros / segGnu);
  std::printf("ratio merge_sort_vs_gnu_sort %.3f\n", segNuestro / segGnu);
  return 0;
}
