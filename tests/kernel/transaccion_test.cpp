#include "kernel/transaccion.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kernel/archivos.h"
#include "kernel/rutas.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"

namespace velmara::prueba {
namespace {

class Transaccion : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarControlTransaccion();
    QDir().mkpath(Datos());
    base_ = Datos() + QStringLiteral("OBRA");
    EscribirBytes(Ruta("ISU"), "AAAABBBBCCCC");
    EscribirBytes(Ruta("CEN"), "1111222");  // a partial tail
    EscribirBytes(Ruta("LOG"), "linea 1\r\n");
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    EntornoPrueba::TearDown();
  }
  QString Ruta(const char* extension) const { return base_ + u'.' + QLatin1String(extension); }
  // Every file of the folder with its bytes; without the posting lock that an open
  // transaction holds beside the store, when asked.
  std::string Carpeta(bool conBloqueo = true) const {
    std::string t;
    const QStringList nombres = QDir(Datos()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : nombres)
      if (conBloqueo || n != QStringLiteral("OBRA.~TB")) t += n.toStdString() + "=" + LeerBytes(Datos() + n) + "|";
    return t;
  }
  // One save that overwrites, appends, merges overlapping writes, cuts a file and
  // creates another.
  void Preparar(TransaccionAlmacen& tx) {
    ASSERT_TRUE(tx.Escribir(Ruta("ISU"), 4, "bbbb"));
    ASSERT_TRUE(tx.Anexar(Ruta("ISU"), "DDDD"));
    ASSERT_TRUE(tx.Escribir(Ruta("ISU"), 2, "xxxx"));  // across two earlier writes
    ASSERT_TRUE(tx.Truncar(Ruta("CEN"), 4));
    ASSERT_TRUE(tx.Anexar(Ruta("CEN"), "3333"));
    ASSERT_TRUE(tx.Anexar(Ruta("IPD"), "nuevo"));
    ASSERT_TRUE(tx.Anexar(Ruta("LOG"), "linea 2\r\n"));
  }
  static constexpr const char* kDespues =
      "OBRA.CEN=11113333|OBRA.IPD=nuevo|OBRA.ISU=AAxxxxbbCCCCDDDD|OBRA.LOG=linea 1\r\nlinea 2\r\n|";

  QString base_;
};

// Two ordinary users of the computer in one group share a store in a setgid folder of
// that group (2775) whose header the group may write. With umask 022 the first one's save
// (it appends to the log and makes a new file) and his rewrite of a list leave files the
// group may write, and the second one's save then goes through. A log only he may write
// (as an older program left it) is named with its owner as her opening checks the store,
// and her save is refused, naming him, having written nothing and left no journal. With
// umask 077 her rewrite of his list leaves it his to read. Her journal that he may not undo is named
// with her and what to do, and changes nothing; she undoes it.
TEST_F(Transaccion, DosUsuariosDelEquipoEnUnAlmacen) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  QString motivo;
  ASSERT_TRUE(UsuariosDelEquipo(&motivo)) << motivo.toStdString();
  const passwd* uno = ::getpwnam(kUsuarioUno);
  const group* obra = ::getgrnam(kGrupoObra);
  ASSERT_TRUE(uno && obra);
  const uid_t uidUno = uno->pw_uid;
  const gid_t gidObra = obra->gr_gid;
  auto nativo = [](const QString& r) { return QFile::encodeName(r); };
  ASSERT_TRUE(EscribirBytes(Ruta("CAO"), "VELMARA 1.83\r\n"));
  ASSERT_EQ(::chown(nativo(Datos()).constData(), 0, gidObra), 0);
  ASSERT_EQ(::chmod(nativo(Datos()).constData(), 02775), 0);
  auto modos = [&] {
    std::map<QString, unsigned> m;
    for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden)) {
      struct stat st {};
      ::stat(nativo(Datos() + n).constData(), &st);
      m[n] = unsigned(st.st_mode & 07777);
    }
    return m;
  };
  for (const auto& [n, modo] : modos()) {
    ASSERT_EQ(::chown(nativo(Datos() + n).constData(), uidUno, gidObra), 0);
    ASSERT_EQ(::chmod(nativo(Datos() + n).constData(), 0664), 0);
  }
  AsignarRutasAlmacen(base_);
  const QString lista = RutasAlmacen().RutaClasesCentros;
  const QStringList carpetas = {Datos()};
  auto grabar = [&](const std::string& linea, QString* archivo = nullptr, QString* mensaje = nullptr) {
    TransaccionAlmacen tx(base_);
    EXPECT_TRUE(tx.Escribir(Ruta("ISU"), 0, linea.substr(0, 4)));
    EXPECT_TRUE(tx.Anexar(Ruta("LOG"), linea + "\r\n"));
    EXPECT_TRUE(tx.Anexar(Ruta("IPD"), linea));
    const bool ok = tx.Confirmar();
    if (archivo) *archivo = tx.Resultado().Archivo;
    if (mensaje) *mensaje = tx.Resultado().Mensaje();
    return ok;
  };
  auto diarios = [&] { return QDir(Datos()).entryList({QStringLiteral("OBRA.~t*")}, QDir::Files | QDir::Hidden); };

  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioUno, 022);
    ASSERT_TRUE(usuario.Vale());
    EXPECT_TRUE(grabar("luis"));
    EXPECT_TRUE(GrabarArchivoCompleto(lista, "lista de luis"));
  }
  for (const auto& [n, modo] : modos()) EXPECT_EQ(modo, 0664u) << n.toStdString() << " " << std::oct << modo;

  ASSERT_EQ(::chmod(nativo(Ruta("LOG")).constData(), 0644), 0);
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    EXPECT_EQ(TextoArchivosAlmacenSinPermiso(),
              QStringLiteral("Este usuario no tiene permiso para leer y escribir los siguientes archivos del almacén:\n"
                             "%1 (del usuario %2)\n\nNo se podrá grabar lo que use esos archivos hasta que el dueño "
                             "de cada uno, o el administrador del equipo, le dé permiso de lectura y escritura sobre "
                             "ellos.")
                  .arg(Ruta("LOG"), QLatin1String(kUsuarioUno)));
    const std::string antes = Carpeta(false);
    QString archivo, mensaje;
    EXPECT_FALSE(grabar("ana", &archivo, &mensaje));
    EXPECT_EQ(archivo, Ruta("LOG"));
    // The refusal names him, as the opening did.
    EXPECT_EQ(mensaje, QStringLiteral("No fue posible grabar el archivo:\n%1 (del usuario %2)\nAcceso denegado.")
                           .arg(Ruta("LOG"), QLatin1String(kUsuarioUno)));
    EXPECT_EQ(Carpeta(false), antes);
    EXPECT_TRUE(diarios().isEmpty()) << diarios().join(u' ').toStdString();
  }
  ASSERT_EQ(::chmod(nativo(Ruta("LOG")).constData(), 0664), 0);
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    EXPECT_TRUE(TextoArchivosAlmacenSinPermiso().isEmpty());
    EXPECT_TRUE(grabar("ana"));
  }
  EXPECT_EQ(LeerBytes(Ruta("LOG")), "linea 1\r\nluis\r\nana\r\n");
  EXPECT_TRUE(diarios().isEmpty());

  // Umask 077: her rewrite of his list, and a save of hers cut short.
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioDos, 077);
    ASSERT_TRUE(usuario.Vale());
    EXPECT_TRUE(GrabarArchivoCompleto(lista, "lista de ana"));
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = 2;
    ControlPruebasTransaccion().Cortar = true;
    EXPECT_FALSE(grabar("cortada"));
    ReiniciarControlTransaccion();
  }
  ASSERT_EQ(diarios().size(), 1);
  for (const auto& [n, modo] : modos()) EXPECT_EQ(modo, 0664u) << n.toStdString() << " " << std::oct << modo;
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioUno, 022);
    ASSERT_TRUE(usuario.Vale());
    EXPECT_EQ(LeerBytes(lista), "lista de ana");
  }

  // Her journal made only hers: his undoing names her and what to do, and changes nothing.
  const QString diario = Datos() + diarios().front();
  ASSERT_EQ(::chmod(nativo(diario).constData(), 0600), 0);
  const std::string cortada = Carpeta(false);
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioUno, 022);
    ASSERT_TRUE(usuario.Vale());
    QString error;
    EXPECT_FALSE(DeshacerTransaccionesPendientes(base_, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No fue posible abrir el archivo:\n") + diario)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("El archivo es del usuario %1 y este usuario no tiene permiso sobre él. "
                                              "Para deshacer esa grabación, %1 debe abrir el almacén")
                                   .arg(QLatin1String(kUsuarioDos))))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Revise que la carpeta")));
  }
  EXPECT_EQ(Carpeta(false), cortada);
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    QString error;
    EXPECT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
  }
  EXPECT_TRUE(diarios().isEmpty());
  EXPECT_EQ(LeerBytes(Ruta("LOG")), "linea 1\r\nluis\r\nana\r\n");
}

// Reads see the buffered writes; nothing reaches the disk before Confirmar, and then
// everything does, with no journal left.
TEST_F(Transaccion, LecturasVenLoEscritoYConfirmarLoGraba) {
  const std::string antes = Carpeta();
  TransaccionAlmacen tx(base_);
  Preparar(tx);
  std::string d;
  ASSERT_TRUE(tx.Leer(Ruta("ISU"), 0, 16, &d));
  EXPECT_EQ(d, "AAxxxxbbCCCCDDDD");
  EXPECT_EQ(tx.Largo(Ruta("CEN")), 8);
  EXPECT_EQ(tx.Largo(Ruta("IPD")), 5);
  EXPECT_EQ(Carpeta(false), antes);
  ASSERT_TRUE(tx.Confirmar()) << tx.Resultado().Mensaje().toStdString();
  EXPECT_EQ(Carpeta(), kDespues);
}

// Any failure inside a save voids it: Confirmar then writes nothing.
TEST_F(Transaccion, UnFalloAnulaLaGrabacion) {
  const std::string antes = Carpeta();
  TransaccionAlmacen tx(base_);
  Preparar(tx);
  std::string d;
  EXPECT_FALSE(tx.Leer(Ruta("ISU"), 14, 4, &d));  // past the end
  EXPECT_EQ(tx.Resultado().Archivo, QFileInfo(Ruta("ISU")).absoluteFilePath());
  EXPECT_FALSE(tx.Confirmar());
  EXPECT_EQ(Carpeta(), antes);
}

// Files outside the store are refused, and the result names them.
TEST_F(Transaccion, SoloArchivosDelAlmacen) {
  for (const QString& ajeno : {Datos() + QStringLiteral("OTRA.ISU"), Raiz() + QStringLiteral("OBRA.ISU"),
                               Datos() + QStringLiteral("OBRA.ISU.~tx"), Datos() + QStringLiteral("OBRA")}) {
    TransaccionAlmacen tx(base_);
    EXPECT_FALSE(tx.Escribir(ajeno, 0, "x")) << ajeno.toStdString();
    EXPECT_EQ(tx.Resultado().Archivo, ajeno);
    EXPECT_FALSE(tx.Confirmar());
  }
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OTRA.ISU")));
}

// A failure at any write of the save leaves every file as it was, says which file
// failed, and leaves no journal.
TEST_F(Transaccion, FalloEnCadaEscrituraDejaTodoComoEstaba) {
  std::optional<TransaccionAlmacen> tx;  // the failed one, still open while it is checked
  const int paso = prueba::FallarCadaEscritura(
      {.carpetas = {Datos()}, .tope = 20},
      [&] {
        tx.emplace(base_);
        Preparar(*tx);
        return tx->Confirmar();
      },
      [&](int) {
        // Always a file of the save, never its journal or another work file of its own.
        const QStringList archivos = {Ruta("ISU"), Ruta("CEN"), Ruta("IPD"), Ruta("LOG")};
        EXPECT_TRUE(archivos.contains(tx->Resultado().Archivo)) << tx->Resultado().Archivo.toStdString();
        EXPECT_FALSE(tx->Resultado().Mensaje().contains(QStringLiteral(".~"))) << tx->Resultado().Mensaje().toStdString();
        EXPECT_TRUE(tx->Resultado().Mensaje().startsWith(QStringLiteral("No fue posible grabar el archivo:\n")));
        EXPECT_TRUE(tx->Resultado().Mensaje().contains(QStringLiteral("No queda espacio en el disco.")) ||
                    tx->Resultado().Mensaje().contains(QStringLiteral("Error de lectura o escritura en el disco.")));
      });
  tx.reset();
  EXPECT_GE(paso, 6);  // the journal, the cut and the writes of four files
  EXPECT_EQ(Carpeta(), kDespues);
}

// In a folder this user may not write the save cannot make its journal: the failure names
// the first file the save writes, as the user knows it, never the journal; nothing is left.
TEST_F(Transaccion, CarpetaSinEscrituraNombraElArchivoDelAlmacen) {
  // The files themselves are this user's to write (as root, the user the guard becomes).
  for (const char* e : {"ISU", "LOG"}) ASSERT_EQ(::chmod(QFile::encodeName(Ruta(e)).constData(), 0666), 0);
  const std::string antes = Carpeta();
  TransaccionAlmacen tx(base_);
  {
    SinEscritura guardia(Raiz(), Datos());
    ASSERT_TRUE(guardia.Vale());
    ASSERT_TRUE(tx.Reemplazar(Ruta("ISU"), "nuevo"));
    ASSERT_TRUE(tx.Anexar(Ruta("LOG"), "linea 2\r\n"));
    EXPECT_FALSE(tx.Confirmar());
  }
  EXPECT_EQ(tx.Resultado().Archivo, Ruta("ISU"));
  EXPECT_EQ(tx.Resultado().Codigo, EACCES);
  EXPECT_EQ(tx.Resultado().Mensaje(), QStringLiteral("No fue posible grabar el archivo:\n%1\nAcceso denegado.").arg(Ruta("ISU")));
  EXPECT_EQ(Carpeta(), antes);
}

// A process killed at any write leaves its journal; the next opening of the store puts
// every file back and removes it.
TEST_F(Transaccion, CorteSeDeshaceAlAbrir) {
  std::optional<TransaccionAlmacen> tx;  // the one cut short, still open while the store is opened again
  prueba::FallarCadaEscritura(
      {.contador = prueba::EscriturasTransaccion(true), .carpetas = {Datos()}, .tope = 20},
      [&] {
        tx.emplace(base_);
        Preparar(*tx);
        return tx->Confirmar();
      },
      [&](int) {
        EXPECT_EQ(QDir(Datos()).entryList({QStringLiteral("OBRA.~t*")}, QDir::Files | QDir::Hidden).size(), 1);
        QString error;
        EXPECT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
        EXPECT_TRUE(DeshacerTransaccionesPendientes(base_));  // nothing left to do
        EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("OBRA.~t*")}, QDir::Files | QDir::Hidden).isEmpty());
      });
}

// Files rewritten whole beside ranged writes: the new content is read back through the
// transaction, lands at commit, and a failure or a kill at any write (the new files, the
// journal, every link and rename) leaves every file as it was once the store is reopened,
// with no new or old file left beside.
TEST_F(Transaccion, ReemplazosTodoONada) {
  ASSERT_EQ(::chmod(QFile::encodeName(Ruta("ISU")).constData(), 0640), 0);
  const std::string antes = Carpeta();
  auto preparar = [&](TransaccionAlmacen& tx) {
    ASSERT_TRUE(tx.Escribir(Ruta("CEN"), 0, "9"));
    ASSERT_TRUE(tx.Reemplazar(Ruta("ISU"), "CCCCAAAA"));
    ASSERT_TRUE(tx.Anexar(Ruta("ISU"), "ZZ"));
    ASSERT_TRUE(tx.Reemplazar(Ruta("PRO"), "nuevo entero"));
    ASSERT_TRUE(tx.Truncar(Ruta("PRO"), 5));
  };
  const std::string despues = "OBRA.CEN=9111222|OBRA.ISU=CCCCAAAAZZ|OBRA.LOG=linea 1\r\n|OBRA.PRO=nuevo|";
  for (const bool cortar : {false, true}) {
    SCOPED_TRACE(cortar ? "corte" : "fallo");
    std::optional<TransaccionAlmacen> tx;
    const int paso = prueba::FallarCadaEscritura(
        {.contador = prueba::EscriturasTransaccion(cortar), .carpetas = {Datos()}, .tope = 20},
        [&] {
          tx.emplace(base_);
          preparar(*tx);
          [&] {
            std::string d;
            ASSERT_TRUE(tx->Leer(Ruta("ISU"), 2, 8, &d));
            EXPECT_EQ(d, "CCAAAAZZ");
          }();
          return tx->Confirmar();
        },
        [&](int) {
          EXPECT_FALSE(tx->Resultado().Archivo.isEmpty());
          if (cortar) {
            QString error;
            EXPECT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
          }
        });
    tx.reset();
    EXPECT_GE(paso, 7);  // two new files, the journal, the ranged write, a link and two renames
    EXPECT_EQ(Carpeta(), despues);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(Ruta("ISU")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
    ASSERT_TRUE(EscribirBytes(Ruta("ISU"), "AAAABBBBCCCC"));
    ASSERT_EQ(::chmod(QFile::encodeName(Ruta("ISU")).constData(), 0640), 0);
    ASSERT_TRUE(EscribirBytes(Ruta("CEN"), "1111222"));
    ASSERT_TRUE(QFile::remove(Ruta("PRO")));
  }
  // A kill after the journal went but before the old file did: the old file is removed at
  // the next opening, unless a journal of its save is still there.
  EscribirBytes(Ruta("ISU") + QStringLiteral(".~taAbC123"), "viejo");
  EscribirBytes(Ruta("CEN") + QStringLiteral(".~tnXyZ789"), "nuevo");
  EscribirBytes(base_ + QStringLiteral(".~twXyZ789"), "");
  {
    QFile diario(base_ + QStringLiteral(".~twXyZ789"));
    ASSERT_TRUE(diario.open(QIODevice::ReadWrite));
    struct flock f{};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(diario.handle(), F_OFD_SETLK, &f), 0);
    EXPECT_TRUE(DeshacerTransaccionesPendientes(base_));
    EXPECT_FALSE(QFile::exists(Ruta("ISU") + QStringLiteral(".~taAbC123")));
    EXPECT_TRUE(QFile::exists(Ruta("CEN") + QStringLiteral(".~tnXyZ789")));
  }
  EXPECT_TRUE(DeshacerTransaccionesPendientes(base_));
  EXPECT_EQ(Carpeta(), antes);
}

// The journal of a save still running (its lock held) is left alone; once the lock is
// gone it is obeyed, also by the next save of the store before it reads anything.
TEST_F(Transaccion, DiarioEnUsoSeRespeta) {
  const std::string antes = Carpeta();
  ControlPruebasTransaccion().FallarEnEscritura = 3;
  ControlPruebasTransaccion().Cortar = true;
  {
    TransaccionAlmacen tx(base_);
    Preparar(tx);
    ASSERT_FALSE(tx.Confirmar());
  }
  ReiniciarControlTransaccion();
  const QStringList diarios = QDir(Datos()).entryList({QStringLiteral("OBRA.~tx*")}, QDir::Files | QDir::Hidden);
  ASSERT_EQ(diarios.size(), 1);
  const std::string cortada = Carpeta();
  ASSERT_NE(cortada, antes);
  {
    QFile diario(Datos() + diarios[0]);
    ASSERT_TRUE(diario.open(QIODevice::ReadWrite));
    struct flock f{};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(diario.handle(), F_OFD_SETLK, &f), 0);
    EXPECT_TRUE(DeshacerTransaccionesPendientes(base_));
    EXPECT_EQ(Carpeta(), cortada);
  }
  TransaccionAlmacen tx(base_);
  std::string d;
  ASSERT_TRUE(tx.Leer(Ruta("ISU"), 0, 12, &d));
  EXPECT_EQ(d, "AAAABBBBCCCC");
  EXPECT_EQ(Carpeta(false), antes);
}

// A process that opened a journal just before its save finished (and removed it) must
// not undo that save once it gets the lock: the finished save stands.
TEST_F(Transaccion, DiarioDeGrabacionTerminadaNoSeDeshace) {
  ControlPruebasTransaccion().FallarEnEscritura = 3;
  ControlPruebasTransaccion().Cortar = true;
  {
    TransaccionAlmacen tx(base_);
    Preparar(tx);
    ASSERT_FALSE(tx.Confirmar());
  }
  ReiniciarControlTransaccion();
  ASSERT_EQ(QDir(Datos()).entryList({QStringLiteral("OBRA.~tx*")}, QDir::Files | QDir::Hidden).size(), 1);
  int abiertos = 0;
  // Between the other process's open and its lock, the owner writes the rest and removes
  // its journal, as a save that ends well does.
  ControlPruebasTransaccion().AlAbrirDiario = [&](const QString& diario) {
    ++abiertos;
    EscribirBytes(Ruta("ISU"), "AAxxxxbbCCCCDDDD");
    EscribirBytes(Ruta("CEN"), "11113333");
    EscribirBytes(Ruta("IPD"), "nuevo");
    EscribirBytes(Ruta("LOG"), "linea 1\r\nlinea 2\r\n");
    ASSERT_TRUE(QFile::remove(diario));
  };
  QString error;
  EXPECT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
  EXPECT_EQ(abiertos, 1);
  EXPECT_EQ(Carpeta(), kDespues);
}

// Another user's recovery while saves run: a journal it listed and whose save has
// removed it since is no failure; the journal file a save has just made (not locked yet),
// which the recovery takes for one a killed save left and removes, does not stop that save.
TEST_F(Transaccion, RecuperacionDeOtroUsuarioDuranteUnaGrabacion) {
  const std::string antes = Carpeta();
  const QString a = base_ + QStringLiteral(".~txAAAAAA"), b = base_ + QStringLiteral(".~txBBBBBB");
  ASSERT_TRUE(EscribirBytes(a, "x"));
  ASSERT_TRUE(EscribirBytes(b, "x"));
  ControlPruebasTransaccion().AlAbrirDiario = [&](const QString& diario) { QFile::remove(diario == a ? b : a); };
  QString error;
  EXPECT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
  EXPECT_EQ(Carpeta(), antes);
  ReiniciarControlTransaccion();
  int hechos = 0;
  ControlPruebasTransaccion().AlCrearDiario = [&] {
    if (hechos++ == 0) EXPECT_TRUE(DeshacerTransaccionesPendientes(base_));
  };
  TransaccionAlmacen tx(base_);
  Preparar(tx);
  EXPECT_TRUE(tx.Confirmar()) << tx.Resultado().Mensaje().toStdString();
  EXPECT_EQ(hechos, 2);
  EXPECT_EQ(Carpeta(), kDespues);
}

// A journal that names a file of another store is not obeyed, nor removed.
TEST_F(Transaccion, DiarioAjenoNoSeObedece) {
  const QString otra = Datos() + QStringLiteral("OTRA");
  EscribirBytes(otra + QStringLiteral(".ISU"), "original");
  ControlPruebasTransaccion().FallarEnEscritura = 2;
  ControlPruebasTransaccion().Cortar = true;
  {
    TransaccionAlmacen tx(otra);
    ASSERT_TRUE(tx.Escribir(otra + QStringLiteral(".ISU"), 0, "cambiado"));
    ASSERT_FALSE(tx.Confirmar());
  }
  const QStringList diarios = QDir(Datos()).entryList({QStringLiteral("OTRA.~tx*")}, QDir::Files | QDir::Hidden);
  ASSERT_EQ(diarios.size(), 1);
  const QString puesto = base_ + QStringLiteral(".~tx") + diarios[0].right(6);
  ASSERT_TRUE(QFile::rename(Datos() + diarios[0], puesto));
  const std::string cortada = LeerBytes(otra + QStringLiteral(".ISU"));
  QString error;
  EXPECT_FALSE(DeshacerTransaccionesPendientes(base_, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFile::exists(puesto));
  EXPECT_EQ(LeerBytes(otra + QStringLiteral(".ISU")), cortada);
  // A journal cut short before it was whole is simply removed.
  EscribirBytes(puesto, "VLMTXJ1\n\x01");
  EXPECT_TRUE(DeshacerTransaccionesPendientes(base_));
  EXPECT_FALSE(QFile::exists(puesto));
}

// In the program folder a transaction may also take the work files of the path table
// (in any letter case), and no other file there; those names are refused elsewhere and
// to a store's transaction. Nothing refused is written.
TEST_F(Transaccion, ArchivosDeTrabajoDelPrograma) {
  const QString programa = Programa(), trabajo = BaseTransaccionTrabajo();
  ASSERT_EQ(trabajo, programa + QStringLiteral("TRABAJO"));
  EscribirBytes(programa + QStringLiteral("PUC.DAT"), "cuentas");
  struct Caso {
    QString base, ruta;
    bool admitido;
  };
  const Caso casos[] = {
      {trabajo, programa + QStringLiteral("PLANILLA.TMP"), true},
      {trabajo, programa + QStringLiteral("DESCPLA.TMP"), true},
      {trabajo, programa + QStringLiteral("rvi.tmp"), true},
      {trabajo, programa + QStringLiteral("APUSR2.TMP"), true},
      {trabajo, programa + QStringLiteral("TRABAJO.DAT"), true},  // the base's own, as for any store
      {trabajo, programa + QStringLiteral("PUC.DAT"), false},
      {trabajo, programa + QStringLiteral("OTRO.TMP"), false},
      {trabajo, programa + QStringLiteral("PLANILLA.TMP.~tx"), false},
      {trabajo, programa + QStringLiteral("PLANILLA"), false},
      {trabajo, programa + QStringLiteral("sub/PLANILLA.TMP"), false},
      {trabajo, Datos() + QStringLiteral("PLANILLA.TMP"), false},
      {trabajo, Ruta("ISU"), false},
      {base_, programa + QStringLiteral("PLANILLA.TMP"), false},
      {base_, Datos() + QStringLiteral("DESCPLA.TMP"), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ruta.toStdString());
    QFile::remove(programa + QStringLiteral("PLANILLA.TMP"));
    const bool existia = QFile::exists(c.ruta);
    const std::string antes = LeerBytes(c.ruta);
    TransaccionAlmacen tx(c.base);
    EXPECT_EQ(tx.Escribir(c.ruta, 0, "x"), c.admitido);
    EXPECT_EQ(tx.Confirmar(), c.admitido) << tx.Resultado().Mensaje().toStdString();
    if (c.admitido) {
      EXPECT_EQ(LeerBytes(c.ruta).substr(0, 1), "x");
      QFile::remove(c.ruta);
    } else {
      EXPECT_EQ(tx.Resultado().Motivo, QStringLiteral("El archivo no pertenece al almacén."));
      EXPECT_EQ(QFile::exists(c.ruta), existia);
      EXPECT_EQ(LeerBytes(c.ruta), antes);
    }
  }
}

// A journal is obeyed only in its own folder: one of the program folder's work files put
// beside a store is not, nor is a store's journal put in the program folder; back in its
// folder it puts the work file back.
TEST_F(Transaccion, DiarioDeTrabajoSoloEnElPrograma) {
  const QString trabajo = BaseTransaccionTrabajo(), planilla = Programa() + QStringLiteral("PLANILLA.TMP");
  EscribirBytes(planilla, "anterior");
  auto Cortar = [](const QString& base, const QString& ruta) {
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = 2;  // the journal is whole, the file half written
    ControlPruebasTransaccion().Cortar = true;
    TransaccionAlmacen tx(base);
    ASSERT_TRUE(tx.Escribir(ruta, 0, "cambiado"));
    ASSERT_FALSE(tx.Confirmar());
    ReiniciarControlTransaccion();
  };
  auto Diario = [](const QString& carpeta, const QString& patron) {
    const QStringList d = QDir(carpeta).entryList({patron}, QDir::Files | QDir::Hidden);
    return d.size() == 1 ? carpeta + d[0] : QString();
  };
  Cortar(trabajo, planilla);
  const std::string cortada = LeerBytes(planilla);
  ASSERT_NE(cortada, "anterior");
  const QString propio = Diario(Programa(), QStringLiteral("TRABAJO.~tx*"));
  ASSERT_FALSE(propio.isEmpty());
  const QString puesto = base_ + QStringLiteral(".~tx") + propio.right(6);
  ASSERT_TRUE(QFile::rename(propio, puesto));
  QString error;
  EXPECT_FALSE(DeshacerTransaccionesPendientes(base_, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("no son del almacén"))) << error.toStdString();
  EXPECT_EQ(LeerBytes(planilla), cortada);
  ASSERT_TRUE(QFile::rename(puesto, propio));
  EXPECT_TRUE(DeshacerTransaccionesPendientes(trabajo, &error)) << error.toStdString();
  EXPECT_EQ(LeerBytes(planilla), "anterior");
  EXPECT_TRUE(QDir(Programa()).entryList({QStringLiteral("TRABAJO.~t*")}, QDir::Files | QDir::Hidden).isEmpty());

  Cortar(base_, Ruta("ISU"));
  const std::string isu = LeerBytes(Ruta("ISU"));
  const QString deObra = Diario(Datos(), QStringLiteral("OBRA.~tx*"));
  ASSERT_FALSE(deObra.isEmpty());
  const QString enPrograma = trabajo + QStringLiteral(".~tx") + deObra.right(6);
  ASSERT_TRUE(QFile::rename(deObra, enPrograma));
  EXPECT_FALSE(DeshacerTransaccionesPendientes(trabajo, &error));
  EXPECT_TRUE(QFile::exists(enPrograma));
  EXPECT_EQ(LeerBytes(Ruta("ISU")), isu);
  EXPECT_FALSE(QFile::exists(Programa() + QStringLiteral("OBRA.ISU")));
}

}  // namespace
}  // namespace velmara::prueba
