// The write floor the benchmarks time a command against: it must see exactly the files
// the command wrote, and write as many bytes, in as many files of the same sizes.
#include "bench/escritura_referencia.h"

#include <QFileInfo>
#include <numeric>
#include <random>

#include "bench/almacen_generado.h"
#include "contracts/reconstruccion_almacen.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class EscrituraReferencia : public prueba::EntornoPrueba {
 protected:
  // The floor written for `tamanos` in carpeta: as many files, of those sizes, and the
  // byte count it reports is their sum; the files go away afterwards.
  void ComprobarPiso(const QString& carpeta, const std::vector<long long>& tamanos, bool sincronizar = true) {
    long long escritos = -1;
    ASSERT_GE(banco::EscribirPiso(carpeta, tamanos, &escritos, sincronizar), 0);
    EXPECT_EQ(escritos, std::accumulate(tamanos.begin(), tamanos.end(), 0LL));
    for (size_t i = 0; i < tamanos.size(); ++i) {
      const QFileInfo f(carpeta + QStringLiteral("piso%1.tmp").arg(i));
      EXPECT_TRUE(f.exists()) << i;
      EXPECT_EQ(f.size(), tamanos[i]) << i;
    }
    EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("piso%1.tmp").arg(tamanos.size())));
    banco::QuitarPiso(carpeta, tamanos.size());
    for (size_t i = 0; i < tamanos.size(); ++i)
      EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("piso%1.tmp").arg(i)));
  }
};

// Written beside and renamed into place, rewritten in place, created: each counts once at
// its new size; a file left alone does not count.
TEST_F(EscrituraReferencia, VeLoQueElComandoEscribio) {
  const QString c = Datos();
  ASSERT_TRUE(prueba::EscribirBytes(c + QStringLiteral("QUIETO.DAT"), std::string(700, 'q')));
  ASSERT_TRUE(prueba::EscribirBytes(c + QStringLiteral("RENOMBRADO.DAT"), std::string(100, 'r')));
  ASSERT_TRUE(prueba::EscribirBytes(c + QStringLiteral("EN_SU_SITIO.DAT"), std::string(50, 's')));
  const auto antes = banco::HuellasCarpeta(c);
  ASSERT_EQ(antes.size(), 3u);

  ASSERT_TRUE(GrabarArchivoCompleto(c + QStringLiteral("RENOMBRADO.DAT"), std::string(3000, 'R')));
  ASSERT_TRUE(prueba::EscribirBytes(c + QStringLiteral("NUEVO.DAT"), std::string(2048, 'n')));
  {
    // The same size, written over in place: only the time tells it.
    QFile f(c + QStringLiteral("EN_SU_SITIO.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(std::string(50, 'S').c_str(), 50), 50);
  }
  auto despues = banco::HuellasCarpeta(c);
  if (despues[QStringLiteral("EN_SU_SITIO.DAT")] == antes.at(QStringLiteral("EN_SU_SITIO.DAT"))) {
    // Written within the file system's clock tick: make the change visible as a later
    // write would.
    QFile f(c + QStringLiteral("EN_SU_SITIO.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    despues = banco::HuellasCarpeta(c);
  }
  // In name order: EN_SU_SITIO, NUEVO, RENOMBRADO.
  const std::vector<long long> tamanos = banco::TamanosEscritos(antes, despues);
  EXPECT_EQ(tamanos, (std::vector<long long>{50, 2048, 3000}));
  EXPECT_TRUE(banco::TamanosEscritos(despues, banco::HuellasCarpeta(c)).empty());
  ComprobarPiso(c, tamanos);
  ComprobarPiso(c, {});
  ComprobarPiso(c, {0, (1LL << 20) + 3});
  ComprobarPiso(c, tamanos, false);
}

// The first rebuild of a small generated store: the floor writes the byte count the
// rebuild wrote, and the files it found are the ones whose bytes changed or appeared.
TEST_F(EscrituraReferencia, PrimeraReconstruccion) {
  const QString c = Datos();
  const QString base = c + QStringLiteral("OBRA");
  AsignarRutasAlmacen(base);
  Almacen().AlmacenActual = base;
  ASSERT_TRUE(GrabarArchivoCompleto(RutasAlmacen().RutaPrincipal, "VELMARA 1.83\r\n"));
  Config().DecimalesDinero = 2;
  banco::Escalar(500);
  std::mt19937 rng(20240601);
  banco::Generar(rng);

  std::map<QString, std::string> bytesAntes;
  for (const QString& n : QDir(c).entryList(QDir::Files | QDir::Hidden)) bytesAntes[n] = prueba::LeerBytes(c + n);
  const auto antes = banco::HuellasCarpeta(c);
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  const auto despues = banco::HuellasCarpeta(c);
  const std::vector<long long> tamanos = banco::TamanosEscritos(antes, despues);
  ASSERT_FALSE(tamanos.empty());
  long long cambiados = 0;
  for (const auto& [n, h] : despues) {
    const auto a = bytesAntes.find(n);
    if (a == bytesAntes.end() || a->second != prueba::LeerBytes(c + n)) {
      cambiados += h.tamano;
      EXPECT_FALSE(antes.count(n) && antes.at(n) == h) << qPrintable(n) << " changed unseen";
    }
  }
  // Every file whose bytes changed is counted; a file rewritten with the same bytes is
  // written all the same, so the count is at least theirs.
  EXPECT_GE(std::accumulate(tamanos.begin(), tamanos.end(), 0LL), cambiados);
  ComprobarPiso(c, tamanos);
}

}  // namespace
}  // namespace velmara
