// Loading a record file's bytes: what a failed load tells the caller.
#include "kernel/bytes_archivo.h"

#include <QDir>
#include <cerrno>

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

}  // namespace
}  // namespace velmara
