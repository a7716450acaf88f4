// The folders a bench runs in: a temporary tree with the program, system and data folders
// named for the program, and its answers scripted (a bench asks nobody).
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"

namespace velmara::banco {

// "R17", "I5": a letter and a number.
inline std::string CodigoNumerado(char letra, int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%c%d", letra, n);
  return b;
}

// Seconds since a.
inline double Segundos(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The best of `veces` runs of f, in seconds.
template <typename F>
double Mejor(int veces, F&& f) {
  double mejor = 1e30;
  for (int i = 0; i < veces; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    mejor = std::min(mejor, Segundos(t0));
  }
  return mejor;
}

// One sequential read of the files in 1 MB blocks, as the reference the ratios count against.
// Adds the bytes read to *bytes (set to 0 first) and returns the seconds it took.
inline double LeerArchivos(const QStringList& archivos, long long* bytes) {
  std::vector<char> buf(1 << 20);
  const auto t0 = std::chrono::steady_clock::now();
  *bytes = 0;
  for (const QString& a : archivos) {
    const int fd = ::open(QFile::encodeName(a).constData(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0) *bytes += r;
    ::close(fd);
  }
  return Segundos(t0);
}

// Writes marca(n) at byte `posicion` of every record n of a record file.
template <typename F>
bool MarcarRegistros(const QString& ruta, int largo, int posicion, F&& marca) {
  ArchivoRegistros f;
  if (!f.Abrir(ruta, largo, ArchivoRegistros::LecturaEscritura)) return false;
  std::string reg;
  for (int64_t n = 1; n <= f.NumRegistros(); ++n) {
    if (!f.Leer(n, &reg)) return false;
    reg[size_t(posicion - 1)] = marca(n);
    if (!f.Escribir(n, reg)) return false;
  }
  return true;
}

// One read of a record file in blocks of `bloque` records, as a view reads its pages: the
// reference a ratio counts against. Returns one byte of each record summed, so that the
// reading cannot be left out.
inline long long LeerEnBloques(const QString& ruta, int largo, int64_t bloque) {
  ArchivoRegistros f;
  if (!f.Abrir(ruta, largo)) std::abort();
  std::string bytes;
  long long suma = 0;
  const int64_t n = f.NumRegistros();
  for (int64_t i = 1; i <= n; i += bloque) {
    const int64_t k = std::min<int64_t>(bloque, n - i + 1);
    f.LeerVarios(i, k, &bytes);
    for (int64_t j = 0; j < k; ++j) suma += bytes[size_t(j * largo)];
  }
  return suma;
}

class CarpetasBench {
 public:
  // nombre: part of the temporary folder's name ("/tmp/velmara_bench_<nombre>_XXXXXX").
  explicit CarpetasBench(const char* nombre)
      : raiz_(QStringLiteral("/tmp/velmara_bench_%1_XXXXXX").arg(QLatin1String(nombre))) {
    if (!raiz_.isValid()) return;
    datos_ = raiz_.path() + QStringLiteral("/datos/");
    for (const char* sub : {"/datos", "/programa", "/sistema"}) QDir().mkpath(raiz_.path() + QLatin1String(sub));
    qputenv("VELMARA_PROGRAMA", (raiz_.path() + QStringLiteral("/programa")).toUtf8());
    qputenv("VELMARA_SISTEMA", (raiz_.path() + QStringLiteral("/sistema")).toUtf8());
    qputenv("VELMARA_DATOS", datos_.toUtf8());
    GuionUsuario::Activar();
  }
  bool Valida() const { return raiz_.isValid(); }
  // The data folder, ending in "/".
  const QString& Datos() const { return datos_; }
  // Makes the store "OBRA" of the data folder the current one, with its main file written;
  // false when that file cannot be written. Returns the store's base path.
  bool AbrirAlmacen(QString* base = nullptr) const {
    const QString b = datos_ + QStringLiteral("OBRA");
    AsignarRutasAlmacen(b);
    Almacen().AlmacenActual = b;
    if (base) *base = b;
    return GrabarArchivoCompleto(RutasAlmacen().RutaPrincipal, "VELMARA 1.83\r\n");
  }

 private:
  QTemporaryDir raiz_;
  QString datos_;
};

}  // namespace velmara::banco
