/*
 * Checks how signature captions, picture flags, picture paths and the vertical setting are loaded
 * and saved. The tests write small files, call LeerFirmas and then compare the state shared
 * through Firmas() and the bytes on disk. They cover the store's own file, the common file in
 * several layouts, and neither of them. Document type k, from 1 to 9, owns three captions and
 * three flags starting at index 3*(k-1), and one picture at k-1.
 */
#include "kernel/firmas.h"

#include <QFile>

#include "kernel/rutas.h"
#include "platform/cp1252.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

const char* const kPrimeras[9] = {"FIRMA SOLICITUDES", "FIRMA ORDENES",   "FIRMA ENTRADAS",
                                  "FIRMA SALIDAS",     "FIRMA PAGOS GRALES", "FIRMA PAGOS M.O",
                                  "FIRMA PLANILLAS",   "FIRMA TRASLADOS", "FIRMA CONTRATOS"};

// Ends the last line with CRLF too, which the byte-for-byte comparisons with saved files depend
// on.
std::string Lineas(const std::vector<std::string>& l) {
  std::string b;
  for (const auto& s : l) b += s + "\r\n";
  return b;
}

class FirmasDocumentos : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarFirmas();
    ReiniciarRutasAlmacen();
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
    propio_ = Datos() + QStringLiteral("OBRA.FIR");
    comun_ = RutaFirmasPredeterminadas();
    // Each test starts without a common file, so only a test that writes one can read from it.
    QFile::remove(comun_);
  }
  const EstadoFirmas& F() { return Firmas(); }
  // Types from `desdeTipo` up must hold their defaults: for type 9 that is caption 24 with its
  // text, caption 25 empty and picture 8 empty.
  void EsperarPredeterminadas(int desdeTipo) {
    for (int k = desdeTipo; k <= 9; ++k) {
      EXPECT_EQ(F().TextosFirmas[size_t(3 * (k - 1))], QString::fromLatin1(kPrimeras[k - 1])) << k;
      EXPECT_TRUE(F().TextosFirmas[size_t(3 * (k - 1) + 1)].isEmpty()) << k;
      EXPECT_TRUE(F().ImagenesFirmas[size_t(k - 1)].isEmpty()) << k;
    }
  }
  QString propio_, comun_;
};

TEST_F(FirmasDocumentos, SinArchivosQuedanLasPredeterminadasYNadaSeEscribe) {
  LeerFirmas();
  EsperarPredeterminadas(1);
  EXPECT_EQ(F().FirmasVerticales, 0);
  EXPECT_FALSE(QFile::exists(propio_));
}

TEST_F(FirmasDocumentos, ArchivoPropioConOtraVersionNoSeLeeNiSeToca) {
  const std::string viejo = Lineas({"FIRMAS140", "-1", "OTRA"});
  ASSERT_TRUE(prueba::EscribirBytes(propio_, viejo));
  LeerFirmas();
  EsperarPredeterminadas(1);
  // The old file says -1, so 0 here shows that its second line was ignored as well.
  EXPECT_EQ(F().FirmasVerticales, 0);
  EXPECT_EQ(prueba::LeerBytes(propio_), viejo);
}

TEST_F(FirmasDocumentos, Comun141LlenaOchoTiposYElAlmacenRecibeSuArchivoActual) {
  // Layout 141 has eight types: 24 captions, 24 flags and 8 pictures after the two heading lines.
  std::vector<std::string> l = {"FIRMAS141", "-1"};
  for (int i = 1; i <= 24; ++i) l.push_back("Firma " + std::to_string(i));
  for (int i = 1; i <= 24; ++i) l.push_back(i == 4 ? " 1" : " 0");
  for (int i = 1; i <= 8; ++i) l.push_back(i == 2 ? "C:\\Firmas\\GERENTE" : "");
  ASSERT_TRUE(prueba::EscribirBytes(comun_, Lineas(l)));
  LeerFirmas();
  EXPECT_EQ(F().FirmasVerticales, -1);
  EXPECT_EQ(F().TextosFirmas[23], QStringLiteral("Firma 24"));
  EXPECT_EQ(F().TextosFirmas[24], QStringLiteral("FIRMA CONTRATOS"));
  EXPECT_EQ(F().FirmasConImagen[3], 1);
  // The path loses its drive letter and its backslashes become slashes; the store file below must
  // hold this converted form.
  EXPECT_EQ(F().ImagenesFirmas[1], QStringLiteral("/Firmas/GERENTE"));

  std::vector<std::string> e = {"FIRMAS180", "-1"};
  for (int i = 1; i <= 24; ++i) e.push_back("Firma " + std::to_string(i));
  // The ninth type is absent from layout 141, so its three captions are written from the defaults.
  e.insert(e.end(), {"FIRMA CONTRATOS", "", ""});
  for (int i = 1; i <= 27; ++i) e.push_back(i == 4 ? " 1" : " 0");
  for (int i = 1; i <= 9; ++i) e.push_back(i == 2 ? "/Firmas/GERENTE" : "");
  // 2 heading lines + 27 captions + 27 flags + 9 pictures = 65.
  ASSERT_EQ(e.size(), 65u);
  EXPECT_EQ(prueba::LeerBytes(propio_), Lineas(e));
}

TEST_F(FirmasDocumentos, Comun140LlenaSieteTipos) {
  std::vector<std::string> l = {"FIRMAS140", " 0"};
  for (int i = 1; i <= 21; ++i) l.push_back("T" + std::to_string(i));
  ASSERT_TRUE(prueba::EscribirBytes(comun_, Lineas(l)));  // flags and pictures missing
  LeerFirmas();
  // 21 captions fill types 1 to 7, the last at index 20, so defaults begin at type 8.
  EXPECT_EQ(F().TextosFirmas[20], QStringLiteral("T21"));
  EsperarPredeterminadas(8);
  EXPECT_TRUE(QFile::exists(propio_));
}

TEST_F(FirmasDocumentos, ComunSinVersionDeDieciochoLineasOCompleto) {
  std::vector<std::string> l;
  for (int i = 1; i <= 18; ++i) l.push_back("Cap" + std::to_string(i));
  ASSERT_TRUE(prueba::EscribirBytes(comun_, Lineas(l)));
  LeerFirmas();
  EXPECT_EQ(F().TextosFirmas[0], QStringLiteral("Cap1"));
  EXPECT_EQ(F().TextosFirmas[17], QStringLiteral("Cap18"));
  for (int v : F().FirmasConImagen) EXPECT_EQ(v, 0);
  for (const QString& p : F().ImagenesFirmas) EXPECT_TRUE(p.isEmpty());
  EXPECT_EQ(F().FirmasVerticales, 0);
  EsperarPredeterminadas(7);

  // Without a store file the second read has to come from the common file rewritten below.
  QFile::remove(propio_);
  for (int i = 1; i <= 18; ++i) l.push_back(i == 18 ? "1" : "0");
  for (int i = 1; i <= 6; ++i) l.push_back(i == 6 ? "firmas/pagador" : "");
  // With no version line the vertical setting comes last, after 18 captions, 18 flags and 6
  // pictures, not second as in the versioned layouts.
  l.push_back("-1");
  ASSERT_TRUE(prueba::EscribirBytes(comun_, Lineas(l)));
  LeerFirmas();
  EXPECT_EQ(F().FirmasConImagen[17], 1);
  EXPECT_EQ(F().ImagenesFirmas[5], QStringLiteral("firmas/pagador"));
  EXPECT_EQ(F().FirmasVerticales, -1);
}

TEST_F(FirmasDocumentos, ComunConLaVersionActualSeLeeEnEsaDisposicion) {
  std::vector<std::string> l = {"FIRMAS180", "-1", "Jefe de obra"};
  ASSERT_TRUE(prueba::EscribirBytes(comun_, Lineas(l)));
  LeerFirmas();
  EXPECT_EQ(F().FirmasVerticales, -1);
  EXPECT_EQ(F().TextosFirmas[0], QStringLiteral("Jefe de obra"));
  EsperarPredeterminadas(2);
}

TEST_F(FirmasDocumentos, TextosConComaYAcentosVuelvenIgualesYUnArchivoCortoNoRompe) {
  LeerFirmas();
  // Index 4 is the second caption of type 2; flag 26 and picture 8 are the last of their arrays,
  // so a layout one entry short would show up.
  Firmas().TextosFirmas[4] = QStringLiteral("Almacenista, Revisó|C.C.");
  Firmas().FirmasConImagen[26] = 1;
  Firmas().ImagenesFirmas[8] = QStringLiteral("/firmas/gerente");
  Firmas().FirmasVerticales = -1;
  ASSERT_TRUE(GrabarFirmas());
  const std::string escrito = prueba::LeerBytes(propio_);
  // The accented letter must be the single Windows-1252 byte F3, not UTF-8.
  EXPECT_NE(escrito.find("Almacenista, Revis\xF3|C.C.\r\n"), std::string::npos);
  ReiniciarFirmas();
  LeerFirmas();
  EXPECT_EQ(F().TextosFirmas[4], QStringLiteral("Almacenista, Revisó|C.C."));
  EXPECT_EQ(F().FirmasConImagen[26], 1);
  EXPECT_EQ(F().FirmasVerticales, -1);
  ASSERT_TRUE(GrabarFirmas());
  EXPECT_EQ(prueba::LeerBytes(propio_), escrito);

  // A file cut after its captions keeps what it read and the defaults for the rest.
  ASSERT_TRUE(prueba::EscribirBytes(propio_, escrito.substr(0, escrito.find("Almacenista"))));
  // Memory still holds the full set here, so the empty caption 4 shows that a read starts from the
  // defaults, not from earlier values.
  LeerFirmas();
  EXPECT_EQ(F().FirmasVerticales, -1);
  EXPECT_TRUE(F().TextosFirmas[4].isEmpty());
  EXPECT_EQ(F().TextosFirmas[6], QStringLiteral("FIRMA ENTRADAS"));
}

}  // namespace
}  // namespace velmara
