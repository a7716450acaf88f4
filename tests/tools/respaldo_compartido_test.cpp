// Backups of a store that two users of the computer share through one group folder: the
// archives they write there, and archives one of them may not read.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/almacen.h"
#include "kernel/configuracion.h"
#include "platform/zip.h"
#include "tests/tools/fixture_respaldo.h"
#include "tools/combinar.h"
#include "tools/respaldo.h"
#include "tools/restaurar.h"

namespace velmara {
namespace {

using prueba::EscribirBytes;
using prueba::FotoCarpeta;
using prueba::LeerBytes;
using prueba::SinPrivilegios;

class RespaldoCompartido : public prueba::EntornoRespaldo {
 protected:
  void SetUp() override {
    EntornoRespaldo::SetUp();
    restaurado_ = Raiz() + QStringLiteral("restaurado/");
    QDir().mkpath(restaurado_);
  }
  struct Modo {
    uid_t dueno = 0;
    unsigned bits = 0;
  };
  static Modo ModoDe(const QString& ruta) {
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return {};
    return {st.st_uid, unsigned(st.st_mode & 07777)};
  }
  QString Zip() const {
    return carpetaObra_ + QStringLiteral("OBRA_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".ZIP");
  }
  QString restaurado_;
};

// Two users of one group share a store in a setgid folder of that group (2775) whose files
// the group may write (0664). Whatever each one's umask (022 or 077), the archive his
// backup writes into the store's folder, from the dialog or automatic, takes the header's
// bits, and the other one's backup of the same day replaces it. An archive she may not
// read (as an older program left it) is never replaced: both backups are refused naming
// it and its owner, and it keeps its bytes; her restore and her combination of it name
// the archive, its owner and why, and change nothing; nor does her restore replace a file
// of his that she may not read.
TEST_F(RespaldoCompartido, ArchivosDeUnaCarpetaDeGrupo) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  QString motivo;
  ASSERT_TRUE(prueba::UsuariosDelEquipo(&motivo)) << motivo.toStdString();
  // Each answer is read before the next call, which reuses its storage.
  const passwd* uno = ::getpwnam(prueba::kUsuarioUno);
  ASSERT_TRUE(uno);
  const uid_t uidUno = uno->pw_uid;
  const passwd* dos = ::getpwnam(prueba::kUsuarioDos);
  ASSERT_TRUE(dos);
  const uid_t uidDos = dos->pw_uid;
  const group* obra = ::getgrnam(prueba::kGrupoObra);
  ASSERT_TRUE(obra);
  CrearAlmacen();
  auto nativo = [](const QString& r) { return QFile::encodeName(r); };
  for (const QString& c : {carpetaObra_, restaurado_}) {
    ASSERT_EQ(::chown(nativo(c).constData(), 0, obra->gr_gid), 0);
    ASSERT_EQ(::chmod(nativo(c).constData(), 02775), 0);
  }
  for (const QString& n : QDir(carpetaObra_).entryList(QDir::Files)) {
    ASSERT_EQ(::chown(nativo(carpetaObra_ + n).constData(), uidUno, obra->gr_gid), 0);
    ASSERT_EQ(::chmod(nativo(carpetaObra_ + n).constData(), 0664), 0);
  }
  // The automatic backups go to the store's folder, their default place.
  Config().GrabarBackupsAuto = -1;
  Config().CarpetaBackups = carpetaObra_;
  Almacen().AlmacenActual = base_;
  Almacen().AlmacenTemporal = Datos() + QStringLiteral("~~TMP0");
  const QStringList carpetas = {carpetaObra_, restaurado_, Programa()};
  auto respaldar = [&] {
    GuionUsuario::Responder(RespAceptar);
    return IniciarCopiaSeguridad(base_, carpetaObra_);
  };
  auto automatico = [&] {
    MarcarCambiosSinRespaldo();
    GrabarBackupAutomatico();
    return Almacen().CambiosSinRespaldo == 0;
  };

  for (const mode_t mascara : {mode_t(022), mode_t(077)}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mascara);
    {
      SinPrivilegios usuario(Raiz(), carpetas, prueba::kUsuarioUno, mascara);
      ASSERT_TRUE(usuario.Vale());
      EXPECT_TRUE(respaldar());
    }
    EXPECT_EQ(ModoDe(Zip()).dueno, uidUno);
    EXPECT_EQ(ModoDe(Zip()).bits, 0664u);
    ASSERT_TRUE(QFile::remove(Zip()));
    {
      SinPrivilegios usuario(Raiz(), carpetas, prueba::kUsuarioUno, mascara);
      ASSERT_TRUE(usuario.Vale());
      EXPECT_TRUE(automatico());
    }
    EXPECT_EQ(ModoDe(Zip()).bits, 0664u);
    {
      SinPrivilegios usuario(Raiz(), carpetas, prueba::kUsuarioDos, mascara);
      ASSERT_TRUE(usuario.Vale());
      EXPECT_TRUE(respaldar());
    }
    EXPECT_EQ(ModoDe(Zip()).dueno, uidDos);
    EXPECT_EQ(ModoDe(Zip()).bits, 0664u);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se ha creado una copia de seguridad")));
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Ocurrió un error")));
    GuionUsuario::Limpiar();
  }

  // Her restore of the archive, which she may read, into a folder where a file of his
  // that she may not read lies: refused, naming it and him, with nothing extracted.
  const QString suyo = restaurado_ + QStringLiteral("OBRA.PRO");
  ASSERT_TRUE(EscribirBytes(suyo, "solo de uno"));
  ASSERT_EQ(::chown(nativo(suyo).constData(), uidUno, obra->gr_gid), 0);
  ASSERT_EQ(::chmod(nativo(suyo).constData(), 0600), 0);
  const auto conSuyo = FotoCarpeta(restaurado_);
  {
    SinPrivilegios usuario(Raiz(), carpetas, prueba::kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    Almacen().AlmacenActual.clear();
    GuionUsuario::Responder(RespAceptar);
    EXPECT_FALSE(RestaurarCopiaSeguridad(Zip().chopped(4), restaurado_));
    EXPECT_EQ(GuionUsuario::UltimoTexto(),
              QStringLiteral("No se pudo restaurar la copia de seguridad [%1].\n"
                             "Ya existe un archivo con ese nombre que este usuario no tiene permiso para leer o "
                             "escribir; no se reemplazó.\nArchivo: %2\nEl archivo es del usuario %3 y este usuario no "
                             "tiene permiso "
                             "para leerlo o escribirlo. Pida a %3, o al administrador del equipo, que le dé permiso de "
                             "lectura y escritura sobre ese archivo.\n\nNo se modificó ningún archivo de la carpeta "
                             "[%4].")
                  .arg(Zip(), suyo, QLatin1String(prueba::kUsuarioUno), restaurado_.chopped(1)));
    Almacen().AlmacenActual = base_;
    GuionUsuario::Limpiar();
  }
  EXPECT_EQ(FotoCarpeta(restaurado_), conSuyo);
  ASSERT_TRUE(QFile::remove(suyo));

  // His archive, only his to read.
  ASSERT_EQ(::chown(nativo(Zip()).constData(), uidUno, obra->gr_gid), 0);
  ASSERT_EQ(::chmod(nativo(Zip()).constData(), 0600), 0);
  const auto antes = FotoCarpeta(carpetaObra_);
  const auto restauradoAntes = FotoCarpeta(restaurado_);
  const QString dueno = QStringLiteral("Archivo: %1\nEl archivo es del usuario %2 y este usuario no tiene permiso para "
                                       "leerlo o escribirlo. Pida a %2, o al administrador del equipo, que le dé "
                                       "permiso de lectura y escritura sobre ese archivo.\n")
                            .arg(Zip(), QLatin1String(prueba::kUsuarioUno));
  const QString noReemplazado =
      QStringLiteral("Ya existe un archivo con ese nombre que este usuario no tiene permiso para leer o escribir; no se "
                     "reemplazó.\n") +
      dueno;
  const QString sinLectura = QStringLiteral("Este usuario no tiene permiso para leer el archivo.\n") + dueno;
  {
    SinPrivilegios usuario(Raiz(), carpetas, prueba::kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    EXPECT_FALSE(respaldar());
    EXPECT_EQ(GuionUsuario::UltimoTexto(),
              QStringLiteral("Ocurrió un error al intentar crear la copia\nde seguridad.\n\n") + noReemplazado);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(automatico());
    EXPECT_EQ(Almacen().CambiosSinRespaldo, -1);
    EXPECT_EQ(GuionUsuario::UltimoTexto(),
              QStringLiteral("Ocurrió un error al Grabar la Copia de Seguridad\nAutomática del almacén:\n") + base_ +
                  QStringLiteral("Por favor revise la configuración de Backups.\n\n") + noReemplazado);

    // Restored elsewhere, and combined into the open store.
    Almacen().AlmacenActual.clear();
    GuionUsuario::Limpiar();
    const QString v = Zip().chopped(4);
    GuionUsuario::Responder(RespAceptar);
    EXPECT_FALSE(RestaurarCopiaSeguridad(v, restaurado_));
    EXPECT_EQ(GuionUsuario::UltimoTexto(),
              QStringLiteral("No se pudo restaurar la copia de seguridad [%1].\n").arg(Zip()) + sinLectura +
                  QStringLiteral("\nNo se modificó ningún archivo de la carpeta [%1].").arg(restaurado_.chopped(1)));
    Almacen().AlmacenActual = base_;
    AsignarRutasAlmacen(base_);
    GuionUsuario::Limpiar();
    Combinar d;
    d.FijarTexto(v);
    d.MarcarTodos(true);
    EXPECT_FALSE(d.Iniciar());
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("VELMARA no pudo realizar la combinación porque\n"
                                                          "no pudo leer la copia de seguridad [%1].\n\n")
                                                   .arg(Zip()) +
                                               sinLectura);
  }
  EXPECT_EQ(FotoCarpeta(carpetaObra_), antes);
  EXPECT_EQ(FotoCarpeta(restaurado_), restauradoAntes);
  EXPECT_EQ(ModoDe(Zip()).dueno, uidUno);
  EXPECT_EQ(ModoDe(Zip()).bits, 0600u);
}

}  // namespace
}  // namespace velmara
