// Converting a store of version 1.62 to the current version: 50,000 documents and 5,000
// payments. The conversion (what the user waits for once the dialog is answered) is timed
// against one durable copy of the same files, made in the same run. Prints
// "ratio conversion_vs_copy <value>" and where the conversion's time goes: its phases,
// stamped in the same run, told apart by the progress the conversion reports (its steps
// report from their first stage to their close).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench/almacen_antiguo.h"
#include "bench/carpetas_bench.h"
#include "bench/fases.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "tools/conversion_registros.h"

using namespace velmara;

namespace {

constexpr int kDocumentos = 50000;
constexpr int kPagos = 5000;

// The old store: its documents spread over the six kinds, its payments over both kinds.
bool Generar(const QString& base) {
  if (!banco::EscribirAlmacenAntiguo(base, "VELMARA 1.62\r\nOBRA\r\n", kDocumentos, kPagos / 2, true)) return false;
  std::string contratos;
  for (int i = 0; i < 500; ++i) contratos += std::string(14014, 'K');
  std::string cuentas;
  for (int i = 0; i < 200; ++i) cuentas += std::string(160, 'C');
  return GrabarArchivoCompleto(base + QStringLiteral(".CON"), contratos) &&
         GrabarArchivoCompleto(base + QStringLiteral(".CS"), cuentas) &&
         GrabarArchivoCompleto(base + QStringLiteral(".ISU"), std::string(400 * 2000, 'I')) &&
         GrabarArchivoCompleto(base + QStringLiteral(".CEN"), std::string(300 * 500, 'E'));
}

void Borrar(const QString& carpeta) {
  for (const QString& f : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) QFile::remove(carpeta + f);
}

double Segundos(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  banco::CarpetasBench carpetas("conversion");
  if (!carpetas.Valida()) return 1;
  const QString base = carpetas.Datos() + QStringLiteral("OBRA");
  const QString copias = carpetas.Datos() + QStringLiteral("copia/");
  QDir().mkpath(copias);

  double copia = 1e30;
  // Before the conversion's first report it takes the store's files into its work group,
  // from there to its last report the steps run, then it takes the converted files over.
  banco::FasesPorAvance fases;
  for (int vez = 0; vez < 3; ++vez) {
    Borrar(carpetas.Datos());
    Borrar(copias);
    if (!Generar(base)) return 1;
    ::sync();
    // The reference: every file of the store copied once and flushed.
    auto t0 = std::chrono::steady_clock::now();
    for (const QString& f : QDir(carpetas.Datos()).entryList({QStringLiteral("OBRA.*")}, QDir::Files)) {
      if (!CopiarArchivoEntero(carpetas.Datos() + f, copias + f)) return 1;
      QFile c(copias + f);
      if (!c.open(QIODevice::ReadOnly) || ::fdatasync(c.handle()) != 0) return 1;
    }
    copia = std::min(copia, Segundos(t0));

    ::sync();
    fases.Empezar();
    const ResultadoConversionAlmacen r = ConvertirArchivosAlmacen(banco::PedidoAlmacenAntiguo(base), fases);
    fases.Terminar();
    if (!r.Correcto) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(r.Archivo), qPrintable(r.Motivo));
      return 1;
    }
  }
  const banco::Fases& f = fases.Mejor();
  const double conversion = f.Total();
  std::printf("conversion %.3f s: taking the files in %.3f s, steps %.3f s, take-over and flush %.3f s; copy %.3f s\n",
              conversion, f.Fase(banco::FasesPorAvance::kAntes), f.Fase(banco::FasesPorAvance::kDurante),
              f.Fase(banco::FasesPorAvance::kDespues), copia);
  std::printf("ratio conversion_vs_copy %.3f\n", conversion / copia);
  return 0;
}
