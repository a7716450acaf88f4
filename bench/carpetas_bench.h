// The folders a bench runs in: a temporary tree with the program, system and data folders
// named for the program, and its answers scripted (a bench asks nobody).
#pragma once
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
