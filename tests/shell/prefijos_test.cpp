/*
 * Checks how the 13 document prefixes are read from the store's own file or, failing that, from
 * the program's defaults file, and how both are written. LeerPrefijos fills a global table and the
 * tests compare it with the bytes on disk. The fixture points the paths at a store and removes the
 * defaults, so a test writes just the files it needs before reading.
 */
#include "kernel/prefijos.h"

#include <QFile>

#include "kernel/rutas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class PrefijosDocumentos : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarPrefijos();
    ReiniciarRutasAlmacen();
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
    propio_ = Datos() + QStringLiteral("OBRA.PFJ");
    comun_ = RutaPrefijosPredeterminados();
    QFile::remove(comun_);
  }
  // Refers to the live table, so it shows the result of the latest read.
  const std::vector<std::string>& P() { return Prefijos().PrefijosDocumentos; }
  QString propio_, comun_;
};

TEST_F(PrefijosDocumentos, SinNingunArchivoTodosVaciosYNadaSeEscribe) {
  LeerPrefijos();
  EXPECT_EQ(P(), std::vector<std::string>(13));
  EXPECT_FALSE(QFile::exists(propio_));
}

TEST_F(PrefijosDocumentos, ElAlmacenSinArchivoTomaLosPredeterminadosYGuardaSuCopia) {
  // Quotes around a value are dropped, as is what follows a comma; the store's copy is written
  // from the cleaned values.
  ASSERT_TRUE(prueba::EscribirBytes(comun_, "13\r\nSOL-\r\n\"ODC\"\r\nING\r\nEA,extra\r\nSA\r\nTR\r\nPG\r\nPM\r\nI\r\nE\r\nP\r\nC\r\nK\r\n"));
  LeerPrefijos();
  EXPECT_EQ(P()[0], "SOL-");
  EXPECT_EQ(P()[1], "ODC");
  EXPECT_EQ(P()[3], "EA");
  EXPECT_EQ(P()[12], "K");
  EXPECT_EQ(prueba::LeerBytes(propio_), "13\r\nSOL-\r\nODC\r\nING\r\nEA\r\nSA\r\nTR\r\nPG\r\nPM\r\nI\r\nE\r\nP\r\nC\r\nK\r\n");
}

TEST_F(PrefijosDocumentos, ElArchivoPropioManda) {
  ASSERT_TRUE(prueba::EscribirBytes(comun_, "13\r\nX\r\n"));
  // Bare LF line ends and a count of 8 are accepted; entries 9 to 13 come out empty.
  const std::string propio = "8\nS\nO\nI\nE\nSA\nT\nPG\nPM\n";
  ASSERT_TRUE(prueba::EscribirBytes(propio_, propio));
  LeerPrefijos();
  EXPECT_EQ(P()[0], "S");
  EXPECT_EQ(P()[7], "PM");
  for (size_t i = 8; i < 13; ++i) EXPECT_TRUE(P()[i].empty());
  EXPECT_EQ(prueba::LeerBytes(propio_), propio);  // read only
}

TEST_F(PrefijosDocumentos, CuentasExcesivasCortasONoNumericas) {
  // A count of 20 is cut to the table's 13 entries.
  std::string veinte = "20\r\n";
  for (int i = 1; i <= 20; ++i) veinte += "P" + std::to_string(i) + "\r\n";
  ASSERT_TRUE(prueba::EscribirBytes(propio_, veinte));
  LeerPrefijos();
  ASSERT_EQ(P().size(), 13u);
  EXPECT_EQ(P()[12], "P13");

  ASSERT_TRUE(prueba::EscribirBytes(propio_, "13\r\nA\r\nB\r\n"));
  LeerPrefijos();
  EXPECT_EQ(P()[1], "B");
  // The file ends after two entries, and P3 from the previous read must not survive in the third.
  EXPECT_TRUE(P()[2].empty());

  ASSERT_TRUE(prueba::EscribirBytes(propio_, "trece\r\nA\r\n"));
  LeerPrefijos();
  // Without a numeric count the lines after it are ignored.
  EXPECT_EQ(P(), std::vector<std::string>(13));

  ASSERT_TRUE(prueba::EscribirBytes(propio_, ""));
  LeerPrefijos();
  EXPECT_EQ(P(), std::vector<std::string>(13));
}

TEST_F(PrefijosDocumentos, PredeterminarEscribeElArchivoDelProgramaSinTocarElDelAlmacen) {
  Prefijos().PrefijosDocumentos = {"S", "O", "I", "E", "Sa", "T", "PG", "PM", "I", "E", "P", "C", "K"};
  ASSERT_TRUE(GrabarPrefijos());
  const std::string propio = prueba::LeerBytes(propio_);
  // Changed in memory alone, so the defaults get NUEVO while the store's file keeps S.
  Prefijos().PrefijosDocumentos[0] = "NUEVO";
  ASSERT_TRUE(GrabarPrefijosPredeterminados());
  EXPECT_EQ(prueba::LeerBytes(comun_), "13\r\nNUEVO\r\nO\r\nI\r\nE\r\nSa\r\nT\r\nPG\r\nPM\r\nI\r\nE\r\nP\r\nC\r\nK\r\n");
  EXPECT_EQ(prueba::LeerBytes(propio_), propio);
}

}  // namespace
}  // namespace velmara
