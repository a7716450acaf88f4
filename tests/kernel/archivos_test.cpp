#include "kernel/archivos.h"

#include <QFile>

#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class Archivos : public prueba::EntornoPrueba {};

TEST_F(Archivos, LineasDeTextoConCualquierFinDeLinea) {
  const QString r = Datos() + QStringLiteral("T.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(r, "uno\r\ndos\ntres"));
  std::vector<std::string> l;
  ASSERT_TRUE(LeerLineasTexto(r, &l));
  EXPECT_EQ(l, (std::vector<std::string>{"uno", "dos", "tres"}));
  ASSERT_TRUE(GrabarLineasTexto(r, l));
  EXPECT_EQ(prueba::LeerBytes(r), "uno\r\ndos\r\ntres\r\n");
  EXPECT_FALSE(LeerLineasTexto(Datos() + QStringLiteral("NO.DAT"), &l));
}

TEST_F(Archivos, ExistenciaComodinesYNombresSinCaso) {
  const QString r = Datos() + QStringLiteral("OBRA.isu");
  ASSERT_TRUE(prueba::EscribirBytes(r, "x"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral(".oculto"), "x"));
  EXPECT_TRUE(ExisteArchivo(r));
  EXPECT_TRUE(ExisteArchivo(Datos() + QStringLiteral("OBRA.*")));
  EXPECT_FALSE(ExisteArchivo(Datos() + QStringLiteral(".oculto")));
  EXPECT_FALSE(ExisteArchivo(Datos()));
  EXPECT_EQ(ResolverNombre(Datos() + QStringLiteral("OBRA.ISU")), r);
  EXPECT_TRUE(BorrarArchivo(r));
  EXPECT_FALSE(ExisteArchivo(r));
  EXPECT_EQ(QuitarExtension(QStringLiteral("/a.b/OBRA")), QStringLiteral("/a"));
  EXPECT_EQ(CarpetaDeRuta(QStringLiteral("/x/y/OBRA.CAO")), QStringLiteral("/x/y/"));
}

TEST_F(Archivos, UnaGrabacionFallidaDejaElArchivoAnterior) {
  const QString carpeta = Datos() + QStringLiteral("solo_lectura/");
  ASSERT_TRUE(CrearCarpetas(carpeta));
  const QString r = carpeta + QStringLiteral("A.DAT");
  ASSERT_TRUE(GrabarArchivoCompleto(r, "viejo"));
  QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner);
  if (GrabarArchivoCompleto(r, "nuevo")) GTEST_SKIP() << "running as a user who ignores permissions";
  EXPECT_EQ(prueba::LeerBytes(r), "viejo");
  QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
}  // namespace velmara
