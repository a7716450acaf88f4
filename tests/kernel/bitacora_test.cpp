/*
 * Checks the exact text that the log functions append for documents saved or deleted and for
 * stores opened, saved or deleted. The fixture fixes the computer and user names and points the
 * current store into the test's data folder, so the expected fields are known beforehand. Each
 * logging test then calls the functions and reads the file back as raw bytes, because encoding and
 * line ends belong to the format.
 */
#include "kernel/bitacora.h"

#include <QFile>
#include <QRegularExpression>

#include "kernel/almacen.h"
#include "kernel/permisos.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class Bitacora : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarPermisos();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("luis");
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
  }
  void TearDown() override {
    ReiniciarPermisos();
    prueba::EntornoPrueba::TearDown();
  }
  std::string Log() const { return prueba::LeerBytes(Datos() + QStringLiteral("OBRA.LOG")); }
};

TEST_F(Bitacora, SelloConCerosALaIzquierda) {
  EXPECT_EQ(SelloBitacora(QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9))), QStringLiteral("2026/01/05-07:08:09"));
  EXPECT_EQ(SelloBitacora(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))), QStringLiteral("2025/12/31-23:59:58"));
}

TEST_F(Bitacora, LineasDeDocumentosConSeisCamposSeparadosPorTabulador) {
  // The stamp keeps whole seconds, so a line written at 10:00:00.700 reads back as 10:00:00;
  // without the second taken off, it would seem older than the start.
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
  // The first argument picks the tag, 0 for [GRABAR] and 1 for [ELIMINAR]; the last one shows up
  // in none of the six fields.
  ASSERT_TRUE(RegistrarDocumento(0, "SOL000012", 1));
  ASSERT_TRUE(RegistrarDocumento(1, "KON000003", 9));
  // The literal is split because a hex escape would otherwise take the following 1 as another
  // digit.
  ASSERT_TRUE(RegistrarDocumento(0, "SDA00\xD1" "1", 5));  // a number with Ñ stays one byte
  const std::string log = Log();
  ASSERT_EQ(log.substr(log.size() - 2), "\r\n");
  const QStringList lineas = QString::fromLatin1(log).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lineas.size(), 3);
  const QStringList f = lineas[0].split(u'\t');
  ASSERT_EQ(f.size(), 6);
  EXPECT_EQ(f[0], QStringLiteral("[GRABAR]"));
  const QDateTime sello = QDateTime::fromString(f[1], QStringLiteral("yyyy/MM/dd-HH:mm:ss"));
  ASSERT_TRUE(sello.isValid()) << f[1].toStdString();
  EXPECT_GE(sello, antes);
  EXPECT_LE(sello, QDateTime::currentDateTime());
  EXPECT_EQ(f[2], QStringLiteral("SOL000012"));
  EXPECT_EQ(f[3], QStringLiteral("SOL"));
  EXPECT_EQ(f[4], QStringLiteral("PC1"));
  EXPECT_EQ(f[5], QStringLiteral("luis"));
  const QStringList g = lineas[1].split(u'\t');
  EXPECT_EQ(g[0], QStringLiteral("[ELIMINAR]"));
  EXPECT_EQ(g[3], QStringLiteral("KON"));
  EXPECT_NE(log.find("\tSDA00\xD1" "1\tSDA\t"), std::string::npos);
}

TEST_F(Bitacora, LineasDeActividadEnLaCarpetaDelSistema) {
  const QString obra = Datos() + QStringLiteral("Obra Señor");
  ASSERT_TRUE(RegistrarActividad(RutaLogUso(), obra, ActividadAbrir));
  ASSERT_TRUE(RegistrarActividad(RutaLogUso(), obra, ActividadGrabar));
  ASSERT_TRUE(RegistrarActividad(RutaLogUso(), obra, ActividadEliminar));
  // An unknown action code is refused and must add nothing: the count below stays at three lines.
  EXPECT_FALSE(RegistrarActividad(RutaLogUso(), obra, 7));
  EXPECT_EQ(RutaLogUso(), Sistema() + QStringLiteral("LOGVELMARA.DAT"));
  const std::string b = prueba::LeerBytes(RutaLogUso());
  // Date and time are separate fields here, whereas the document lines join them with a dash.
  static const QRegularExpression patron(QStringLiteral(
      "^(Abrir|Grabar|Eliminar)\t([^\t]*)\t\\d{4}/\\d\\d/\\d\\d\t\\d\\d:\\d\\d:\\d\\d\tPC1\tluis$"));
  const QStringList lineas = QString::fromLatin1(b).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lineas.size(), 3);
  const QStringList acciones = {QStringLiteral("Abrir"), QStringLiteral("Grabar"), QStringLiteral("Eliminar")};
  for (int i = 0; i < 3; ++i) {
    const auto m = patron.match(lineas[i]);
    ASSERT_TRUE(m.hasMatch()) << lineas[i].toStdString();
    EXPECT_EQ(m.captured(1), acciones[i]);
  }
  // The path in Windows-1252, like every text file of the program.
  EXPECT_NE(b.find("Obra Se\xF1or\t"), std::string::npos);
}

TEST_F(Bitacora, AlmacenSinNombreNoEscribe) {
  Almacen().AlmacenActual.clear();
  // With no store name, success is still returned, so callers don't take the skipped line for a
  // failure.
  EXPECT_TRUE(RegistrarDocumento(0, "SOL1", 1));
  EXPECT_TRUE(RegistrarAccesoProceso(QStringLiteral("INS"), false));
  EXPECT_TRUE(QDir(Datos()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace velmara
