// Loading a record file's bytes: what a failed load tells the caller.
#include "kernel/bytes_archivo.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class CargaBytesArchivo : public prueba::EntornoPrueba {};

// A load that fails leaves nothing loaded and the system's reason in errno, whether the
// file was to be mapped or read into memory of its own; a later good load of the same
// object holds the file's bytes.
TEST_F(CargaBytesArchivo, FalloDejaElMotivoYNadaCargado) {
  const QString carpeta = Datos() + QStringLiteral("CARPETA.DAT");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  const QString bueno = Datos() + QStringLiteral("BUENO.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(bueno, "0123456789"));
  struct Caso {
    const char* nombre;
    QString ruta;
    int motivo;
  };
  const Caso casos[] = {
      {"missing", Datos() + QStringLiteral("NO_EXISTE.DAT"), ENOENT},
      {"a folder, not a regular file", carpeta, EINVAL},
  };
  for (const bool propio : {false, true})
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (propio ? ", own memory" : ", mapped"));
      BytesArchivo b;
      ASSERT_TRUE(b.Cargar(bueno, propio));
      errno = 0;
      EXPECT_FALSE(b.Cargar(c.ruta, propio));
      EXPECT_EQ(errno, c.motivo);
      EXPECT_TRUE(b.empty());
      EXPECT_FALSE(b.SinCambios());
      ASSERT_TRUE(b.Cargar(bueno, propio));
      EXPECT_EQ(b.Vista(), "0123456789");
      EXPECT_TRUE(b.SinCambios());
    }
}

// A new file's bytes mapped shared: what is written into them reaches the file, moving
// the bytes keeps the mapping, and bytes that leave it (grown into memory of their own)
// no longer write into the file nor count as its mapping.
TEST_F(CargaBytesArchivo, MapeoCompartidoEscribeEnElArchivo) {
  const QString ruta = Datos() + QStringLiteral("NUEVO.DAT");
  const QString otro = Datos() + QStringLiteral("OTRO.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, "abcdefghij"));
  ASSERT_TRUE(prueba::EscribirBytes(otro, "abcdefghij"));
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CLOEXEC);
  const int fdOtro = ::open(QFile::encodeName(otro).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_GE(fdOtro, 0);
  BytesArchivo b;
  EXPECT_FALSE(b.MapearCompartido(fd, 0));
  EXPECT_FALSE(b.MapearCompartido(fd, 11));  // past the file's end
  EXPECT_FALSE(b.EnArchivo(fd));
  ASSERT_TRUE(b.MapearCompartido(fd, 10));
  EXPECT_TRUE(b.EnArchivo(fd));
  EXPECT_FALSE(b.EnArchivo(fdOtro));
  EXPECT_FALSE(b.SinCambios());
  b.Reemplazar(2, "XY");
  BytesArchivo movido = std::move(b);
  EXPECT_FALSE(b.EnArchivo(fd));
  EXPECT_TRUE(movido.EnArchivo(fd));
  movido.Escribible()[9] = 'Z';
  EXPECT_EQ(prueba::LeerBytes(ruta), "abXYefghiZ");
  movido.Agregar("+");
  EXPECT_FALSE(movido.EnArchivo(fd));
  movido.Reemplazar(0, "Q");
  EXPECT_EQ(movido.Vista(), "QbXYefghiZ+");
  EXPECT_EQ(prueba::LeerBytes(ruta), "abXYefghiZ");
  EXPECT_EQ(prueba::LeerBytes(otro), "abcdefghij");
  ::close(fd);
  ::close(fdOtro);
}

}  // namespace
}  // namespace velmara
