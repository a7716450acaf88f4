// Master data from delimited text and the store verification.
//
// Import: 100,000 lines imported as insumos with the code column off (every record gets
// the next code), against reading the text and writing a file of the result's size in the
// same run: "ratio import_vs_copy".
// Verification: the checks of a store of 50,000 documents and 10,000 payments (the
// rebuild left out), against one read of those files: "ratio verify_vs_read".
//
// VELMARA_BENCH_ESCALA=n divides the store's counts by n.
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "tools/importacion_maestros.h"
#include "tools/verificacion_almacen.h"

using namespace velmara;
using banco::Mejor;

int main() {
  const banco::CarpetasBench carpetas("importar_verificar");
  if (!carpetas.Valida()) return 1;
  const QString carpeta = carpetas.Datos();
  const QString almacen = carpeta + QStringLiteral("OBRA");
  AsignarRutasAlmacen(almacen);
  Almacen().AlmacenActual = almacen;

  // ---- Import ----
  const int lineas = 100000;
  std::string texto;
  for (int i = 1; i <= lineas; ++i) {
    char b[200];
    std::snprintf(b, sizeof b, "X%d\tMATERIAL DE CONSTRUCCION NUMERO %d\tKG\tMAT\tCLASE\t%d\t%d.50\t0\t0\r\n", i, i,
                  i % 97, i % 1000);
    texto += b;
  }
  const QString archivo = carpeta + QStringLiteral("INSUMOS.TXT");
  if (!GrabarArchivoCompleto(archivo, texto)) return 1;
  const TipoImportacion& tipo = *TipoDeImportacion(1);
  std::vector<ColumnaImportacion> mapa = ContarColumnasImportacion({std::string(texto, 0, texto.find('\r'))}, '\t',
                                                                   int(tipo.Encabezados.size()));
  mapa[0].Activa = false;
  const QString copia = carpeta + QStringLiteral("COPIA.DAT");
  const std::string resultado(size_t(lineas) * size_t(tipo.Largo), ' ');
  double copiar = 1e30, importar = 1e30;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    QFile::remove(copia);
    copiar = std::min(copiar, Mejor(1, [&] {
      std::vector<std::string> l;
      if (!LeerTextoImportacion(archivo, &l)) std::abort();
      // Written as the import writes: no wait for the disk.
      QFile f(copia);
      if (!f.open(QIODevice::WriteOnly) || f.write(resultado.data(), qint64(resultado.size())) != qint64(resultado.size()))
        std::abort();
    }));
    QFile::remove(RutasAlmacen().RutaInsumos);
    importar = std::min(importar, Mejor(1, [&] {
      const ResultadoImportacionMaestros r = ImportarTextoDelimitado(tipo, 1, archivo, '\t', mapa);
      if (!r.Correcto || r.Escritos != lineas) std::abort();
    }));
  }
  QFile::remove(RutasAlmacen().RutaInsumos);
  QFile::remove(copia);

  // ---- Verification ----
  banco::kPagos = 10000;
  banco::Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(7);
  banco::Generar(rng);
  CargarIndicesAlmacen(false);
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString archivos[] = {r.RutaSolicitudes, r.RutaOrdenes, r.RutaEntradas,
                              r.RutaSalidas,     r.RutaPagosMO, r.RutaPagosGenerales};
  long long suma = 0;
  const double leer = Mejor(3, [&] {
    for (const QString& a : archivos) {
      std::string b;
      LeerArchivoCompleto(a, &b);
      suma += b.empty() ? 0 : b[b.size() / 2];
    }
  });
  int problemas = 0;
  const double verificar = Mejor(3, [&] {
    const ResultadoVerificacion v = GenerarVerificacionAlmacen();
    if (!v.Correcto) std::abort();
    problemas = v.Problemas;
  });

  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f (checksum %lld)\n", std::thread::hardware_concurrency(), carga[0], suma);
  std::printf("text %.1f MB: read and write a copy %.3f s, import %.3f s\n", double(texto.size()) / 1e6, copiar,
              importar);
  std::printf("documents %d, payments %d: read %.3f s, verify %.3f s (%d findings)\n", banco::kDocumentos,
              banco::kPagos, leer, verificar, problemas);
  std::printf("ratio import_vs_copy %.2f\n", importar / copiar);
  std::printf("ratio verify_vs_read %.2f\n", verificar / leer);
  return 0;
}
