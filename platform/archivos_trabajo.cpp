/*
 * Creates, opens, renames, deletes and locks files through POSIX calls. AbrirArchivo,
 * CrearArchivoUnico, BorrarRuta and RenombrarSobre first ask the registered judge, whose non-zero
 * answer stops them and becomes errno. A work file gets a random name and is locked until its
 * writer closes it, so the sweep of leftovers can tell a file in use by trying the lock.
 */
#include "platform/archivos_trabajo.h"

#include "platform/carpetas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velmara {
namespace {
// A file just made (fd, or -1) given its mode; one that cannot take it goes again, and -1
// with errno says why.
int ConSuModo(int fd, const QByteArray& ruta) {
  if (fd < 0 || AjustarModoArchivoCreado(fd, ruta) == 0) return fd;
  // unlink and close may change errno; the reason the mode failed must outlive them.
  const int e = errno;
  ::unlink(ruta.constData());
  ::close(fd);
  errno = e;
  return -1;
}
}  // namespace

namespace {
JuezArchivos gJuez = nullptr;
// A count, so SinJuicio objects can nest; each thread has its own.
thread_local int gSinJuicio = 0;
// The judge works with the program's state, which is the main thread's: the files a task
// writes on threads of its own beside it are judged when the main thread puts them in place.
const std::thread::id kHiloPrincipal = std::this_thread::get_id();
// Whether the flags of an open() write the file.
UsoArchivo UsoDeBanderas(int flags) {
  // O_CREAT and O_TRUNC can change the disk even beside O_RDONLY, so O_RDONLY | O_TRUNC gives
  // Abrir.
  return (flags & O_ACCMODE) == O_RDONLY && !(flags & (O_CREAT | O_TRUNC)) ? UsoArchivo::Leer : UsoArchivo::Abrir;
}
}  // namespace

void FijarJuezArchivos(JuezArchivos juez) { gJuez = juez; }

int JuzgarArchivo(const char* ruta, UsoArchivo uso) {
  if (!gJuez || gSinJuicio > 0 || std::this_thread::get_id() != kHiloPrincipal) return 0;
  const int e = gJuez(ruta, uso);
  if (e != 0) errno = e;
  return e;
}

SinJuicio::SinJuicio() { ++gSinJuicio; }
SinJuicio::~SinJuicio() { --gSinJuicio; }
bool SinJuicio::Activo() { return gSinJuicio > 0; }

int BorrarRuta(const QByteArray& ruta) {
  if (JuzgarArchivo(ruta, UsoArchivo::Borrar) != 0) return -1;
  return ::unlink(ruta.constData());
}

// The sufijo bytes after the six X's stay: "aXXXXXX.tmp" with sufijo 4 has 11 bytes, fin is 7 and
// bytes 1 to 6 are replaced.
int CrearArchivoUnico(QByteArray* plantilla, int sufijo) {
  static const char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const qsizetype fin = plantilla->size() - sufijo;
  if (sufijo < 0 || fin < 6 || plantilla->mid(fin - 6, 6) != "XXXXXX") {
    errno = EINVAL;
    return -1;
  }
  // Judged once, on the pattern with its X's still in place.
  if (JuzgarArchivo(*plantilla, UsoArchivo::Crear) != 0) return -1;
  for (int intento = 0; intento < 10000; ++intento) {
    unsigned char azar[6];
    if (::getrandom(azar, sizeof azar, 0) != ssize_t(sizeof azar)) {
      if (errno == EINTR) continue;
      return -1;
    }
    for (int i = 0; i < 6; ++i) (*plantilla)[fin - 6 + i] = kLetras[azar[i] % (sizeof kLetras - 1)];
    // O_EXCL makes claiming the name one step: a name already there, even a link, gives EEXIST and
    // another is drawn.
    const int fd = ::open(plantilla->constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    return ConSuModo(fd, *plantilla);
  }
  errno = EEXIST;
  return -1;
}

int CrearArchivoUnicoBloqueado(QByteArray* plantilla) {
  // CrearArchivoUnico overwrites the X's and refuses a name without them, so each attempt starts
  // from this copy.
  const QByteArray patron = *plantilla;
  for (int intento = 0; intento < 100; ++intento) {
    *plantilla = patron;
    const int fd = CrearArchivoUnico(plantilla);
    if (fd < 0) return -1;
    if (BloquearArchivoTrabajo(fd)) return fd;
    ::close(fd);  // taken for a leftover before the lock: another name
  }
  errno = EEXIST;
  return -1;
}

// The temporary is made in the destination's own folder, so a later rename stays within one
// directory. The caller receives the descriptor with its lock, and closing it lets the lock go.
int CrearTemporalDe(const QString& destino, QByteArray* ruta, bool oculto) {
  const QFileInfo fi(destino);
  const QString nombre = (oculto ? QStringLiteral(".") : QString()) + fi.fileName() + QLatin1String(kMarcaTemporal);
  const mode_t modo = mode_t(ModoArchivoNuevo(destino));
  *ruta = QFile::encodeName(fi.dir().filePath(nombre)) + "XXXXXX";
  const int fd = CrearArchivoUnicoBloqueado(ruta);
  if (fd < 0 || ::fchmod(fd, modo) == 0) return fd;
  const int e = errno;
  ::unlink(ruta->constData());
  ::close(fd);
  errno = e;
  return -1;
}

namespace {
AntesDeRenombrar gAntes = nullptr;
DespuesDeRenombrar gDespues = nullptr;
}  // namespace

void VigilarRenombres(AntesDeRenombrar antes, DespuesDeRenombrar despues) {
  gAntes = antes;
  gDespues = despues;
}

int RenombrarSobre(const QByteArray& de, const QByteArray& a, unsigned banderas) {
  if (JuzgarArchivo(de, UsoArchivo::Renombrar) != 0 || JuzgarArchivo(a, UsoArchivo::Renombrar) != 0) return -1;
  // gDespues runs only if gAntes returned true and the rename succeeded.
  const bool avisar = gAntes && gDespues && gAntes(a.constData());
  int r;
  do {
    // Only renameat2 accepts flags; without them plain rename replaces an existing destination.
    r = banderas ? ::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, a.constData(), banderas)
                 : ::rename(de.constData(), a.constData());
  } while (r != 0 && errno == EINTR);
  if (r == 0 && avisar) {
    const int e = errno;
    gDespues(a.constData());
    errno = e;
  }
  return r;
}

int AjustarModoArchivoCreado(int fd, const QByteArray& ruta) {
  // 0666 at the open: the system took the umask off, which is the mode outside a store.
  const int almacen = ModoArchivoAlmacen(QFile::decodeName(ruta));
  return almacen < 0 ? 0 : ::fchmod(fd, mode_t(almacen));
}

int AbrirArchivo(const QByteArray& ruta, int flags) {
  if (JuzgarArchivo(ruta, UsoDeBanderas(flags)) != 0) return -1;
  if (!(flags & O_CREAT)) return ::open(ruta.constData(), flags);
  // The limit ends the loop for a name that is both missing to open and taken to create, such as a
  // link to nothing.
  for (int intento = 0; intento < 100; ++intento) {
    int fd;
    if (!(flags & O_EXCL)) {
      do {
        fd = ::open(ruta.constData(), flags & ~O_CREAT);
      } while (fd < 0 && errno == EINTR);
      if (fd >= 0 || errno != ENOENT) return fd;
    }
    do {
      // O_EXCL is added even when not asked for: success then proves the file was made here, and
      // only such a file has its mode set.
      fd = ::open(ruta.constData(), flags | O_EXCL, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == EEXIST && !(flags & O_EXCL)) continue;  // made by another a moment ago
      return -1;
    }
    return ConSuModo(fd, ruta);
  }
  errno = EEXIST;
  return -1;
}

int BloquearDescriptor(int fd, bool esperar, short tipo) {
  // Zeroed start and length cover the whole file however it grows; per-open-file locks also
  // require l_pid to be zero.
  struct flock f {};
  f.l_type = tipo;
  f.l_whence = SEEK_SET;
  int r;
  do {
    r = ::fcntl(fd, esperar ? F_OFD_SETLKW : F_OFD_SETLK, &f);
  } while (r != 0 && errno == EINTR);
  if (r != 0 && errno == EINVAL) {  // a system without per-open-file locks
    do {
      r = ::fcntl(fd, esperar ? F_SETLKW : F_SETLK, &f);
    } while (r != 0 && errno == EINTR);
  }
  return r;
}

namespace {
bool MismoArchivo(int fd, const char* ruta) {
  struct stat abierto {}, actual {};
  // lstat, so a link now standing at the path does not pass for the file opened.
  return ::fstat(fd, &abierto) == 0 && ::lstat(ruta, &actual) == 0 && abierto.st_dev == actual.st_dev &&
         abierto.st_ino == actual.st_ino;
}
}  // namespace

bool BloquearArchivoTrabajo(int fd) {
  const int r = BloquearDescriptor(fd, true, F_WRLCK);
  // A file system that offers no locks does not stop the work: the file is used unlocked.
  if (r != 0 && errno != ENOLCK && errno != EOPNOTSUPP) return false;
  struct stat st {};
  // A sweep may delete the file between its creation and this lock. No links left means that
  // happened, and the caller must make another.
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// A read lock suffices to collide with the writer's write lock, and works on the sweep's read-only
// descriptor. When obtained it stays until the descriptor is closed.
bool ArchivoTrabajoAbandonado(int fd, const QString& ruta) {
  struct stat st {};
  // Locked: its writer is still at work.
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && BloquearDescriptor(fd, false, F_RDLCK) == 0 &&
         MismoArchivo(fd, QFile::encodeName(ruta).constData());
}

void BorrarArchivosTrabajoAbandonados(const QString& carpeta, const QStringList& filtros,
                                      const std::function<bool(const QString&)>& elegir) {
  const QDir dir(carpeta);
  for (const QString& n : dir.entryList(filtros, QDir::Files | QDir::Hidden | QDir::System)) {
    if (elegir && !elegir(n)) continue;
    const QString ruta = dir.filePath(n);
    const QByteArray nativa = QFile::encodeName(ruta);
    // O_NONBLOCK keeps a pipe with a matching name from hanging the sweep; O_NOFOLLOW makes links
    // fail to open.
    const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    // Deleted before the close, while the lock is held: a creator waiting for it then finds its
    // file without links and picks another name.
    if (ArchivoTrabajoAbandonado(fd, ruta)) ::unlink(nativa.constData());
    ::close(fd);
  }
}

}  // namespace velmara
