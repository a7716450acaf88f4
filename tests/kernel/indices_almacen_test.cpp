#include "kernel/indices_almacen.h"

#include <QDateTime>
#include <QFile>
#include <sys/stat.h>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/kernel/archivo_codigos.h"

namespace velmara {
namespace {

class IndicesAlmacenPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarIndicesAlmacen();
    ReiniciarRutasAlmacen();
    ReiniciarCabeceraAlmacen();
    ReiniciarAvance();
    EnlacePresupuesto() = {};
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
  }
  void TearDown() override {
    EnlacePresupuesto() = {};
    ReiniciarAvance();
    ReiniciarIndicesAlmacen();
    ReiniciarRutasAlmacen();
    ReiniciarCabeceraAlmacen();
    prueba::EntornoPrueba::TearDown();
  }

  static std::string Registro(const std::string& codigo, int L, const std::string& resto = "") {
    std::string r = codigo;
    r.resize(10, ' ');
    r += resto;
    r.resize(size_t(L), ' ');
    return r;
  }
  // Another user's save, written in place a little later.
  static void EscribirEnSitio(const QString& ruta, qint64 pos, const std::string& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(pos));
    ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime));
  }
};

TEST_F(IndicesAlmacenPrueba, LoadsEveryFileWithItsProgressText) {
  prueba::EscribirArchivoCodigos(RutasAlmacen().RutaInsumos, 400, {"CEM01", "ARE02", "GRA03"});
  prueba::EscribirArchivoCodigos(RutasAlmacen().RutaCentros, 300, {"C1"});
  prueba::EscribirArchivoCodigos(RutasAlmacen().RutaContratos, 14014, {"K1", "K2"});
  prueba::EscribirArchivoCodigos(RutasAlmacen().RutaFrentes, 20, {"F1", "F2"});
  prueba::EscribirArchivoCodigos(RutasAlmacen().RutaCopiaRecursosItems, 180, {"R1"});
  IndiceGrabarCodigo(&IndicesAlmacen().IndiceCopiaRecursosItems, 1, "PREVIO");
  IndiceGrabarCodigo(&IndicesAlmacen().IndiceSalidas, 1, "VIEJO");

  CargarIndicesAlmacen(true);
  const TablaIndicesAlmacen& t = IndicesAlmacen();
  EXPECT_EQ(IndiceBuscarCodigo(t.IndiceInsumos, "GRA03"), 3);
  EXPECT_EQ(IndiceBuscarCodigo(t.IndiceCentros, "C1"), 1);
  EXPECT_EQ(IndiceBuscarCodigo(t.IndiceContratos, "K2"), 2);
  EXPECT_EQ(IndiceBuscarCodigo(t.IndiceFrentes, "F2"), 2);
  EXPECT_TRUE(t.IndiceSalidas.Vacio());  // no exits: an empty index, whatever it held
  EXPECT_TRUE(t.IndiceSolicitudes.Vacio());
  // No linked budget: the copy of the budget's resources is not touched.
  EXPECT_EQ(IndiceBuscarCodigo(t.IndiceCopiaRecursosItems, "PREVIO"), 1);

  const HistorialAvance& h = AvanceRegistrado();
  ASSERT_EQ(h.Titulos.size(), 23);
  EXPECT_EQ(h.Titulos.front(), QStringLiteral("Cargando Recursos..."));
  EXPECT_EQ(h.Titulos[5], QStringLiteral("Cargando Cuentas Entrada..."));
  EXPECT_EQ(h.Titulos.back(), QStringLiteral("Cargando Plantillas Obra..."));
  EXPECT_EQ(h.Captions.front(), QStringLiteral("VELMARA"));
  EXPECT_GE(h.Cierres, 1);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(IndicesAlmacenPrueba, LinkedBudgetLoadsItsIndexesAndTheResourceCopy) {
  prueba::EscribirArchivoCodigos(RutasAlmacen().RutaCopiaRecursosItems, 180, {"R1", "R2"});
  CabeceraAlmacen().PresupuestoAsociado = Datos() + QStringLiteral("PPTO");
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("PPTO.ZLT"), "OBRA 1.8.4\r\n"));
  int llamadas = 0;
  EnlacePresupuesto().CargarIndicesPresupuesto = [&](bool avance) {
    EXPECT_FALSE(avance);
    ++llamadas;
  };
  CargarIndicesAlmacen(false);
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceCopiaRecursosItems, "R2"), 2);
  EXPECT_TRUE(AvanceRegistrado().Titulos.isEmpty());

  // A budget that fails the gate loads nothing of its own.
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("PPTO.ZLT"), "OBRA 1.8.2\r\n"));
  CargarIndicesAlmacen(false);
  EXPECT_EQ(llamadas, 1);
}

TEST_F(IndicesAlmacenPrueba, FreshnessCatchesWhatOthersChanged) {
  const QString isu = RutasAlmacen().RutaInsumos;
  prueba::EscribirArchivoCodigos(isu, 400, {"A1", "A2", "A3"});
  CargarIndicesAlmacen(false);
  EXPECT_TRUE(VerificarIndiceVigente(isu));

  // Another computer appends an insumo: one code more than the index holds.
  EscribirEnSitio(isu, 3 * 400, Registro("A4", 400));
  EXPECT_FALSE(VerificarIndiceVigente(isu));
  CargarIndicesAlmacen(false);
  EXPECT_TRUE(VerificarIndiceVigente(isu));

  // It recodes the last record: the counts agree, the last code does not.
  EscribirEnSitio(isu, 3 * 400, Registro("B4", 400));
  EXPECT_FALSE(VerificarIndiceVigente(isu));
  CargarIndicesAlmacen(false);

  // It changes a record in the middle: count and last code agree, the file does not.
  EscribirEnSitio(isu, 1 * 400, Registro("Z2", 400, "OTRA DESCRIPCION"));
  EXPECT_FALSE(VerificarIndiceVigente(isu));
  CargarIndicesAlmacen(false);
  EXPECT_TRUE(VerificarIndiceVigente(isu));

  // A tool rewrites the file through a temporary copy with the same bytes and time.
  const std::string bytes = prueba::LeerBytes(isu);
  const QDateTime antes = QFileInfo(isu).lastModified();
  ASSERT_TRUE(prueba::EscribirBytes(isu + QStringLiteral(".tmp"), bytes));
  {
    QFile f(isu + QStringLiteral(".tmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(antes, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(RenombrarArchivo(isu + QStringLiteral(".tmp"), isu));
  EXPECT_FALSE(VerificarIndiceVigente(isu));

  // Our own save kept the index in step and noted the file: still fresh.
  CargarIndicesAlmacen(false);
  EscribirEnSitio(isu, 3 * 400, Registro("A5", 400));
  IndiceGrabarCodigo(&IndicesAlmacen().IndiceInsumos, 4, "A5");
  IndicesAlmacen().IndiceInsumos.AnotarHuella(isu);
  EXPECT_TRUE(VerificarIndiceVigente(isu));
}

// A FIFO in place of a store file: the freshness test does not wait on it for ever.
TEST_F(IndicesAlmacenPrueba, FreshnessOfAFifoComesBack) {
  const QString isu = RutasAlmacen().RutaInsumos;
  ASSERT_EQ(::mkfifo(QFile::encodeName(isu).constData(), 0644), 0);
  EXPECT_FALSE(VerificarIndiceVigente(isu));
}

TEST_F(IndicesAlmacenPrueba, FreshnessEdgeCases) {
  const QString sal = RutasAlmacen().RutaSalidas;
  // An empty file is described whatever the index holds; a missing one is created.
  IndiceGrabarCodigo(&IndicesAlmacen().IndiceSalidas, 1, "X");
  EXPECT_TRUE(VerificarIndiceVigente(sal));
  EXPECT_TRUE(QFile::exists(sal));

  // The file grew past the index's last block: false, and no message.
  std::vector<std::string> codigos;
  for (int i = 1; i <= 60; ++i) codigos.push_back("S" + std::to_string(i));
  prueba::EscribirArchivoCodigos(sal, 3900, std::vector<std::string>(codigos.begin(), codigos.begin() + 50));
  CargarIndicesAlmacen(false);
  EXPECT_TRUE(VerificarIndiceVigente(sal));
  prueba::EscribirArchivoCodigos(sal, 3900, codigos);
  EXPECT_FALSE(VerificarIndiceVigente(sal));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());

  // Not an indexed file.
  EXPECT_FALSE(VerificarIndiceVigente(RutasAlmacen().RutaExtracto));
  EXPECT_EQ(IndiceDeArchivo(RutasAlmacen().RutaExtracto), nullptr);

  // The chart of accounts of the program folder.
  int L = 0;
  EXPECT_EQ(IndiceDeArchivo(Programa() + QStringLiteral("PUC.DAT"), &L), &IndicesAlmacen().IndicePuc);
  EXPECT_EQ(L, 120);
  prueba::EscribirArchivoCodigos(Programa() + QStringLiteral("PUC.DAT"), 120, {"1105", "1110"});
  EXPECT_FALSE(VerificarIndiceVigente(Programa() + QStringLiteral("PUC.DAT")));
  IndiceCargar(false, Programa() + QStringLiteral("PUC.DAT"), 120, 1, 9, &IndicesAlmacen().IndicePuc);
  EXPECT_TRUE(VerificarIndiceVigente(Programa() + QStringLiteral("PUC.DAT")));
}

}  // namespace
}  // namespace velmara
