/*
 * Finds, reads, replaces, deletes, locks and trashes files, and builds operations on text lines
 * and fixed-length records on top of that. Whole-file writes meet in GrabarArchivoCompleto, where
 * a ReemplazoArchivo fills a temporary file beside the target and renames it over. Record rewrites
 * load the file through LeerRegistros, change it in memory and end in GrabarRegistros.
 * CandadoArchivo and GrupoTrabajo keep marker files on disk while they live; the Abandonados
 * functions clear those whose process died. The temporary folder and the tips share one static
 * EstadoArchivos, which ReiniciarArchivos empties.
 */
#include "kernel/archivos.h"
#include "platform/archivos_trabajo.h"
#include "platform/nombres_archivo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/avisos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/numeros.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/memoria_grande.h"
#include "platform/mensajes.h"
#include "kernel/estado_proceso.h"
#include "platform/reloj.h"
#include "platform/zip.h"

namespace velmara {
namespace {

bool TieneComodines(const QString& nombre) { return nombre.contains(u'*') || nombre.contains(u'?'); }

// Normal files of the folder that match the pattern (case kept; hidden names skipped).
QStringList Coincidencias(const QString& ruta) {
  QFileInfo fi(ruta);
  QDir dir = fi.dir();
  if (!dir.exists()) return {};
  return dir.entryList({fi.fileName()}, QDir::Files | QDir::CaseSensitive);
}

}  // namespace

// The functions that ask here first (deleting, renaming, dating, trashing) therefore treat a
// hidden file as absent. Both branches agree on that: the plain name is tested for its leading
// point, and Coincidencias lists without QDir::Hidden.
bool ExisteArchivo(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return false;
  QFileInfo fi(ruta);
  if (!TieneComodines(fi.fileName())) return fi.isFile() && !fi.fileName().startsWith(u'.');
  return !Coincidencias(ruta).isEmpty();
}

// Success means that nothing is left to delete, so a missing file gives true. Only a single name
// is waited for; a pattern returns as soon as its matches have been tried.
bool BorrarArchivo(const QString& ruta) {
  if (!ExisteArchivo(ruta)) return true;
  QFileInfo fi(ruta);
  if (TieneComodines(fi.fileName())) {
    bool ok = true;
    // The deletion stands before "&& ok" so that one failure does not keep the remaining matches
    // from being tried.
    for (const QString& n : Coincidencias(ruta))
      ok = BorrarRuta(QFile::encodeName(fi.dir().filePath(n))) == 0 && ok;
    return ok;
  }
  if (BorrarRuta(QFile::encodeName(ruta)) != 0) return false;
  // A network folder may show the name for a moment after the deletion; wait a little.
  const qint64 inicio = RelojMilisegundos();
  while (QFileInfo::exists(ruta) && RelojMilisegundos() - inicio < 2000) PausarNanosegundos(10000000);
  return !QFileInfo::exists(ruta);
}

// A missing old file gives true, so a caller that must know whether something was renamed has to
// test for it beforehand.
bool RenombrarArchivo(const QString& viejo, const QString& nuevo) {
  if (!ExisteArchivo(viejo)) return true;
  if (QFileInfo(viejo).absoluteFilePath() == QFileInfo(nuevo).absoluteFilePath()) return true;
  // rename(2) replaces the target in one step, whatever its permission bits.
  return RenombrarSobre(QFile::encodeName(viejo), QFile::encodeName(nuevo)) == 0;
}

QString ObtenerFechaArchivo(const QString& ruta) {
  if (!ExisteArchivo(ruta)) return {};
  return QFileInfo(ruta).lastModified().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString CarpetaDeRuta(const QString& ruta) {
  qsizetype i = ruta.lastIndexOf(u'/');
  return i < 0 ? QString() : ruta.left(i + 1);
}

QString QuitarExtension(const QString& ruta) {
  qsizetype i = ruta.lastIndexOf(u'.');
  return i < 0 ? ruta : ruta.left(i);
}

// The comparison covers the missing cases too, as both searches give -1. In "/home/j.perez/OBRA"
// the last point is at 7 and the last slash at 13, so the path stays whole; in "/a/b.txt" the
// point at 4 is past the slash at 2 and gives "/a/b". A backslash counts as a separator here as
// well.
QString QuitarExtensionNombre(const QString& ruta) {
  const qsizetype punto = ruta.lastIndexOf(u'.');
  const qsizetype barra = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
  return punto <= barra ? ruta : ruta.left(punto);
}

// Lengths are taken after encodeName because the file system counts bytes, not characters: an
// accented letter takes two in UTF-8. With a limit of 255, a name of 252 bytes passes alone but
// fails with sumarExtension, as 252 + 4 = 256.
bool NombreDemasiadoLargo(const QString& ruta, bool sumarExtension) {
  const qsizetype barra = ruta.lastIndexOf(u'/');
  const QString carpeta = barra < 0 ? QStringLiteral(".") : barra == 0 ? QStringLiteral("/") : ruta.left(barra);
  // A point and three letters.
  const qsizetype extra = sumarExtension ? 4 : 0;
  long maximo = ::pathconf(QFile::encodeName(carpeta).constData(), _PC_NAME_MAX);
  // pathconf gives -1 when the folder is missing or sets no limit; 255 stands in for it then.
  if (maximo <= 0) maximo = 255;
  // The name may reach its maximum, but the whole path must stay below PATH_MAX, which counts the
  // closing null byte as well.
  return QFile::encodeName(ruta.mid(barra + 1)).size() + extra > maximo ||
         QFile::encodeName(ruta).size() + extra >= PATH_MAX;
}

bool ExisteCarpeta(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return true;
  return QFileInfo(ruta).isDir();
}

bool CrearCarpetas(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return true;
  if (QDir().mkpath(ruta)) return true;
  Avisar({QStringLiteral("Error al tratar de crear el Directorio ") + ruta + QStringLiteral(" en el disco de destino."),
          Msg::Exclamacion, QStringLiteral("Instalación suite TAVIRO")});
  return false;
}

// The size from fstat is only a first guess, and reading goes on until read returns 0, so a file
// that grows or shrinks meanwhile still comes out with the bytes really read. On failure `bytes`
// is left empty, never half filled.
bool LeerArchivoCompleto(const QString& ruta, std::string* bytes) {
  // Straight into the string: large budget files are read whole, and a second copy of
  // them costs as much as the reading.
  const int fd = AbrirArchivo(QFile::encodeName(ruta), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool bien = ::fstat(fd, &st) == 0;
  bytes->clear();
  if (bien && S_ISREG(st.st_mode)) {
    // Reserved before the resize because resize writes zeros to every byte: the advice about large
    // pages has to come before that first touch. The resize then fits the capacity and does not
    // move the buffer.
    ReservarBytes(*bytes, size_t(st.st_size));
    bytes->resize(size_t(st.st_size));
  }
  size_t hecho = 0;
  char resto[4096];
  while (bien) {
    // Once the expected size is in, a small read tells whether the file grew meanwhile.
    const bool lleno = hecho == bytes->size();
    // When the buffer is full the read goes to `resto`, so a file of the expected size ends
    // without growing the string. This is also the first read for an empty or a non-regular file,
    // whose buffer starts at size 0.
    const ssize_t n = lleno ? ::read(fd, resto, sizeof resto) : ::read(fd, bytes->data() + hecho, bytes->size() - hecho);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) bien = false;
    else if (n == 0) break;
    else if (lleno) {
      bytes->append(resto, size_t(n));
      hecho += size_t(n);
      // From here `hecho` is the real length and size() only the room. If 100 bytes were expected
      // and 50 more turn up, hecho is 150 and the buffer becomes 65536; the last resize cuts it
      // back to what was read.
      bytes->resize(std::max(hecho * 2, size_t(65536)));
    } else hecho += size_t(n);
  }
  ::close(fd);
  bytes->resize(bien ? hecho : 0);
  return bien;
}

// The threshold of 8 MiB is compared with the capacity, not with n, since the string may already
// own a larger buffer. The advice holds for the present buffer only: growing past its capacity
// moves the data elsewhere.
void ReservarBytes(std::string& s, size_t n) {
  s.reserve(n);
  constexpr size_t kGrande = size_t(8) << 20;
  if (s.capacity() >= kGrande) AconsejarPaginasGrandes(s.data(), s.capacity());
}

// Each step runs only if the one before it succeeded. When one fails, the destructor of `f`
// removes the temporary file and the target keeps its old content.
bool GrabarArchivoCompleto(const QString& ruta, const std::string& bytes) {
  ReemplazoArchivo f(ruta);
  return f.Abierto() && f.Escribir(bytes) && f.Confirmar();
}

QString TextoFalloReemplazo(const QString& ruta, const QString& texto) {
  const QString negativa = NegativaReemplazo(ruta);
  return negativa.isEmpty() ? texto : negativa;
}

// Leaves the object in one of two states: open, with fd_, temporal_ and the lock set, or not open,
// with temporal_ empty so that Descartar has no name to remove. The constructor cannot return a
// failure, so callers must ask Abierto().
ReemplazoArchivo::ReemplazoArchivo(const QString& destino) : destino_(destino) {
  // A file this user may not read or write is not replaced: another user's work would go
  // without a word.
  negativa_ = NegativaReemplazo(destino);
  if (!negativa_.isEmpty()) {
    // Set by hand because no system call has failed here; a caller that reads errno after a
    // refused opening finds the reason.
    errno = EACCES;
    return;
  }
  // Beside a store the bits of its header; elsewhere the file it replaces keeps its own.
  fd_ = CrearTemporalDe(destino, &temporal_);
  if (fd_ < 0) {
    temporal_.clear();
    return;
  }
  // The lock stays until the new file is in place or gone, also once it is closed.
  candado_ = ::dup(fd_);
}

ReemplazoArchivo::~ReemplazoArchivo() { Descartar(); }

void ReemplazoArchivo::Permisos(unsigned modo) {
  if (fd_ >= 0) ::fchmod(fd_, mode_t(modo & 07777));
}

// write may take fewer bytes than asked, so the part already taken is cut off and the rest offered
// again: of 10000 bytes with 4096 accepted, 5904 remain. Empty data on an open file succeeds,
// which is how an empty file gets written.
bool ReemplazoArchivo::Escribir(std::string_view datos) {
  while (fd_ >= 0 && !datos.empty()) {
    const ssize_t n = ::write(fd_, datos.data(), datos.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    datos.remove_prefix(size_t(n));
  }
  return fd_ >= 0;
}

// The descriptor is closed even when fsync fails, so it does not leak, but cerrado_ then stays
// false and Confirmar refuses to put the file in place. A second call returns false, since fd_ is
// already -1.
bool ReemplazoArchivo::Cerrar() {
  if (fd_ < 0) return false;
  // The content must reach the disk before the rename; otherwise a power cut could leave the
  // target's name on a file whose data was never stored. SinSincronizar gives up this guarantee.
  const bool ok = !sincronizar_ || ::fsync(fd_) == 0;
  const bool cerrado = ::close(fd_) == 0;
  fd_ = -1;
  cerrado_ = ok && cerrado;
  return cerrado_;
}

// Closes the file first if the caller has not done so. After a failure the temporary file is still
// there until Descartar or the destructor removes it.
bool ReemplazoArchivo::Confirmar() {
  if (fd_ >= 0 && !Cerrar()) return false;
  if (!cerrado_ || RenombrarSobre(temporal_, QFile::encodeName(destino_)) != 0) return false;
  // With the name cleared, the Descartar that the destructor runs has nothing to unlink.
  temporal_.clear();
  if (candado_ >= 0) ::close(candado_);
  candado_ = -1;
  return true;
}

// May be called repeatedly and after Confirmar, because each member is reset once it is released.
void ReemplazoArchivo::Descartar() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporal_.isEmpty()) ::unlink(temporal_.constData());
  temporal_.clear();
  if (candado_ >= 0) ::close(candado_);
  candado_ = -1;
}


// ---- Locks of shared files and of work files ----

namespace {
// Tells whether the path still names the file that is open, by device and inode number. lstat
// looks at the name itself, so a symbolic link put there does not pass for the file it points to.
bool MismoArchivo(int fd, const char* ruta) {
  struct stat abierto {}, actual {};
  return ::fstat(fd, &abierto) == 0 && ::lstat(ruta, &actual) == 0 && abierto.st_dev == actual.st_dev &&
         abierto.st_ino == actual.st_ino;
}
}  // namespace

// Locking alone is not enough: while this one waited, the previous holder may have unlinked the
// file, and the lock would then be on a file without a name while another task locks a new one. So
// the lock counts only if the path still leads to the same inode; otherwise the next round opens
// the path afresh, up to 1000 times. Any other failure leaves fd_ at -1 and Tomado() false.
CandadoArchivo::CandadoArchivo(const QString& ruta) : ruta_(QFile::encodeName(ruta + QStringLiteral(".~LK"))) {
  for (int intento = 0; intento < 1000 && fd_ < 0; ++intento) {
    const int fd = AbrirArchivo(ruta_, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    int r = BloquearDescriptor(fd, true, F_WRLCK);
    // A share that keeps no locks at all: written as before, unguarded, rather than never.
    if (r != 0 && (errno == ENOLCK || errno == EOPNOTSUPP)) r = 0;
    if (r == 0 && MismoArchivo(fd, ruta_.constData())) {
      fd_ = fd;
      return;
    }
    ::close(fd);
    if (r != 0) return;
  }
}

// The name goes while the lock is still held. Closing first would let a contender lock the file
// under its name, and the unlink would then pull it from under the new holder.
CandadoArchivo::~CandadoArchivo() {
  if (fd_ < 0) return;
  ::unlink(ruta_.constData());
  ::close(fd_);
}

// Creado() is false afterwards for a blank base, when the anchor cannot be made, or when 100 names
// in a row were lost to a remover. Ruta then gives an empty string, so callers have to check
// before they build file names from it.
GrupoTrabajo::GrupoTrabajo(const QString& base) {
  if (base.trimmed().isEmpty()) return;
  for (int intento = 0; fd_ < 0 && intento < 100; ++intento) {
    QByteArray plantilla = QFile::encodeName(base + QStringLiteral(".~gtXXXXXX"));
    const int fd = CrearArchivoUnico(&plantilla);
    if (fd < 0) return;
    if (!BloquearArchivoTrabajo(fd)) {  // a remover took it first: another name
      ::close(fd);
      continue;
    }
    fd_ = fd;
    // Read back from the template, because CrearArchivoUnico puts the name it really created
    // there.
    ancla_ = QFile::decodeName(plantilla);
  }
}

namespace {
// Every file of the group of that anchor (its name, a point, anything).
void BorrarGrupo(const QString& ancla) {
  // The pattern asks for a point after the anchor's name, so the anchor itself is not matched;
  // callers unlink it separately, after the rest.
  const QFileInfo fi(ancla);
  const QDir dir(fi.absolutePath());
  for (const QString& f : dir.entryList({fi.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System))
    ::unlink(QFile::encodeName(dir.filePath(f)).constData());
}
}  // namespace

GrupoTrabajo::~GrupoTrabajo() {
  if (fd_ < 0) return;
  // The work files first, the anchor last: a kill meanwhile leaves the anchor unlocked
  // with what is left, which the next opening removes.
  BorrarGrupo(ancla_);
  ::unlink(QFile::encodeName(ancla_).constData());
  ::close(fd_);
}

QString GrupoTrabajo::Ruta(const QString& extension) const {
  return ancla_.isEmpty() ? QString() : ancla_ + u'.' + extension;
}

// Works in two passes: first the anchors that nobody holds, each with its group, then work files
// left without an anchor. A file whose anchor still exists after the first pass is kept, since its
// task may be at work.
void BorrarGruposTrabajoAbandonados(const QString& base) {
  if (base.trimmed().isEmpty()) return;
  const QFileInfo fi(base);
  const QDir dir(fi.absolutePath());
  // Each "?" stands for exactly one character, so the pattern is as long as a real anchor name and
  // its size can be used to cut one out below. For base "OBRA" that is 4 + 4 + 6 = 14, and
  // "OBRA.~gtaB3xY9.TMP" yields the anchor "OBRA.~gtaB3xY9".
  const QString anclas = fi.fileName() + QStringLiteral(".~gt??????");
  for (const QString& n : dir.entryList({anclas}, QDir::Files | QDir::Hidden | QDir::System)) {
    const QString ancla = dir.filePath(n);
    const QByteArray nativa = QFile::encodeName(ancla);
    // QDir::System also lists pipes, and opening one for reading would wait for a writer;
    // O_NONBLOCK returns at once. O_NOFOLLOW makes the open fail on a symbolic link, which is then
    // skipped.
    const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    if (ArchivoTrabajoAbandonado(fd, ancla)) {
      BorrarGrupo(ancla);
      ::unlink(nativa.constData());
    }
    ::close(fd);
  }
  // Work files whose anchor is gone already: their task was killed while it removed them.
  for (const QString& n : dir.entryList({anclas + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System))
    if (!QFileInfo::exists(dir.filePath(n.left(anclas.size())))) ::unlink(QFile::encodeName(dir.filePath(n)).constData());
}

namespace {
// The new files and locks of the folder whose writer was killed: those of files that belong
// to no store, and those of the store whose header is named `propia` (none when empty).
void BorrarTemporalesAbandonadosDe(const QDir& dir, const QString& propia) {
  const QString marca = QLatin1String(kMarcaTemporal) + QStringLiteral("??????");
  const QString candado = QStringLiteral(".~LK");
  BorrarArchivosTrabajoAbandonados(dir.path(), {u'*' + marca, u'*' + candado}, [&](const QString& n) {
    // The file it stands for, whose store (by its name) decides whose opening takes it.
    const qsizetype sufijo = n.endsWith(candado, Qt::CaseInsensitive) ? candado.size() : marca.size();
    // Cutting the suffix gives the guarded file: "OBRA.CAO.~LK" less 4 characters is "OBRA.CAO".
    // The size of `marca` serves for the other kind because each "?" stands for one character.
    const QString cabecera = CabeceraAlmacenDeArchivo(dir.filePath(n.left(n.size() - sufijo)));
    return cabecera.isEmpty() ||
           (!propia.isEmpty() && QFileInfo(cabecera).fileName().compare(propia, Qt::CaseInsensitive) == 0);
  });
}
}  // namespace

// The header's name is the base's file name plus ".CAO"; the comparison in the helper ignores
// case, so a header written ".cao" is recognised too.
void BorrarTemporalesAbandonados(const QString& base) {
  if (base.trimmed().isEmpty()) return;
  const QFileInfo fb(base);
  BorrarTemporalesAbandonadosDe(QDir(fb.absolutePath()), fb.fileName() + QStringLiteral(".CAO"));
}

void BorrarTemporalesAbandonadosCarpeta(const QString& carpeta) {
  if (carpeta.trimmed().isEmpty() || !QFileInfo(carpeta).isDir()) return;
  BorrarTemporalesAbandonadosDe(QDir(carpeta), QString());
}

bool LeerLineasTexto(const QString& ruta, std::vector<std::string>* lineas) {
  std::string b;
  if (!LeerArchivoCompleto(ruta, &b)) return false;
  *lineas = LineasDeTexto(b);
  return true;
}

// "A\r\n\r\nB" gives "A", "" and "B", while "A\r\n" gives just "A": a closing line end does not
// start another line. One CR is dropped before each LF or at the end of the text; a CR elsewhere
// stays in the line.
std::vector<std::string> LineasDeTexto(std::string_view b) {
  std::vector<std::string> lineas;
  size_t i = 0;
  while (i < b.size()) {
    size_t fin = b.find('\n', i);
    if (fin == std::string_view::npos) fin = b.size();
    size_t largo = fin - i;
    if (largo > 0 && b[i + largo - 1] == '\r') --largo;
    lineas.emplace_back(b.substr(i, largo));
    i = fin + 1;
  }
  return lineas;
}

// An empty list writes an empty file, which LineasDeTexto reads back as no lines.
bool GrabarLineasTexto(const QString& ruta, const std::vector<std::string>& lineas) {
  std::string b;
  for (const auto& l : lineas) {
    b += l;
    b += "\r\n";
  }
  return GrabarArchivoCompleto(ruta, b);
}

namespace {

struct EstadoArchivos {
  QString carpetaTemporal;
  std::vector<Pista> pistas;
};

// A static inside a function is built at its first use, so the state is ready even for a call made
// while other static objects are still being initialised.
EstadoArchivos& Estado() {
  static EstadoArchivos e;
  return e;
}

void AvisarFalloGrabacion(const QString& ruta) {
  Avisar({TextoFalloReemplazo(ruta, QStringLiteral("No fue posible grabar el archivo ") + ruta), Msg::Exclamacion});
}

// Keeps the screen painted while a long task runs; the user's clicks and keys wait.
void AtenderPantalla() {
  // Without an application object, as in a run with no windows, there are no events to process and
  // the call does nothing.
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A record file split into its records; bytes after the last whole record kept apart.
struct RegistrosEnMemoria {
  std::vector<std::string> registros;
  std::string resto;
};

// `largo` must be at least 1, as it divides the size; the callers check that first. With records
// of 10, a file of 25 bytes gives two records and a `resto` of 5. Each record is exactly `largo`
// long, which lets callers index into it freely.
bool LeerRegistros(const QString& ruta, int largo, RegistrosEnMemoria* a) {
  std::string b;
  if (!LeerArchivoCompleto(ruta, &b)) return false;
  const size_t n = b.size() / size_t(largo);
  a->registros.clear();
  a->registros.reserve(n);
  for (size_t i = 0; i < n; ++i) a->registros.emplace_back(b, i * size_t(largo), size_t(largo));
  a->resto = b.substr(n * size_t(largo));
  return true;
}

// `resto` is written back behind the records so that a trailing partial record survives a rewrite.
// The user is told of a failure here, so callers only pass the false on.
bool GrabarRegistros(const QString& ruta, const std::vector<std::string>& registros, const std::string& resto) {
  std::string b;
  size_t total = resto.size();
  for (const auto& r : registros) total += r.size();
  b.reserve(total);
  for (const auto& r : registros) b += r;
  b += resto;
  if (GrabarArchivoCompleto(ruta, b)) return true;
  AvisarFalloGrabacion(ruta);
  return false;
}

// The key fields are joined in the order of the lists; when the lists differ in length, the
// entries beyond the shorter one are ignored.
std::string Clave(std::string_view registro, const std::vector<int>& inicios, const std::vector<int>& largos) {
  std::string c;
  for (size_t k = 0; k < inicios.size() && k < largos.size(); ++k) c += LeerCampo(registro, {inicios[k], largos[k]});
  return c;
}

// The user's trash folder exists or can be made. Without one the trash service would
// drop the file into the current folder, so it is only called when this holds.
bool PapeleraDisponible() {
  const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (datos.isEmpty()) return false;
  const QString papelera = datos + QStringLiteral("/Trash");
  if (QFileInfo(papelera).isDir()) return true;
  // Something named Trash that is not a folder cannot be used. The data folder is made first
  // because mkdir creates a single level; the trash itself is open to its owner only.
  if (QFileInfo::exists(papelera) || !QDir().mkpath(datos)) return false;
  return QDir().mkdir(papelera, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Parsed as 64 bits so that an excessive number is recognised instead of wrapping: "3000000000"
// parses but exceeds INT32_MAX and is refused. `valor` is written only on success.
bool LeerEntero(const std::string& linea, int32_t* valor) {
  bool ok = false;
  const QString t = QString::fromLatin1(linea.data(), qsizetype(linea.size())).trimmed();
  const qlonglong v = t.toLongLong(&ok);
  if (!ok || v < INT32_MIN || v > INT32_MAX) return false;
  *valor = int32_t(v);
  return true;
}

}  // namespace

// One failure does not stop the others: every match is tried, and the result is false if at least
// one stayed behind. The list is complete before the first file moves.
bool EnviarAPapelera(const QString& ruta) {
  if (!ExisteArchivo(ruta)) return true;
  QFileInfo fi(ruta);
  QStringList archivos;
  if (TieneComodines(fi.fileName())) {
    for (const QString& n : Coincidencias(ruta)) archivos << fi.dir().filePath(n);
  } else {
    archivos << ruta;
  }
  const bool hayPapelera = PapeleraDisponible();
  bool ok = true;
  for (const QString& archivo : archivos) {
    // Judged as a deletion: a refusal has been told as the command's own.
    if (JuzgarArchivo(QFile::encodeName(archivo), UsoArchivo::Borrar) != 0) {
      ok = false;
      continue;
    }
    if (hayPapelera && QFile::moveToTrash(archivo)) continue;
    // Where the trash refuses a file the user is told and the file stays: it is never
    // deleted for good behind the user's back.
    Avisar({QStringLiteral("Ocurrió un error al tratar de enviar el archivo ") + archivo +
                QStringLiteral(" a la Papelera de Reciclaje"),
            Msg::Exclamacion});
    ok = false;
  }
  return ok;
}

// Works on one literal path, so unlike EnviarAPapelera it also takes a hidden file. Only files
// that really moved enter enviados_, and those are what Devolver puts back.
bool PapeleraDeTarea::Enviar(const QString& ruta) {
  if (!QFileInfo(ruta).isFile()) return true;
  if (JuzgarArchivo(QFile::encodeName(ruta), UsoArchivo::Borrar) != 0) return false;
  QString enPapelera;
  // The place in the trash has to be asked for: the trash may store the file under another name
  // when it already holds one of that name.
  if (PapeleraDisponible() && QFile::moveToTrash(ruta, &enPapelera)) {
    enviados_.emplace_back(ruta, enPapelera);
    return true;
  }
  Avisar({QStringLiteral("Ocurrió un error al tratar de enviar el archivo ") + ruta +
              QStringLiteral(" a la Papelera de Reciclaje"),
          Msg::Exclamacion});
  return false;
}

bool PapeleraDeTarea::Devolver() {
  // What the task took is given back whatever refused it.
  const SinJuicio devolviendo;
  bool ok = true;
  for (auto it = enviados_.rbegin(); it != enviados_.rend(); ++it) {
    const auto& [ruta, enPapelera] = *it;
    // Never over a file that took its place meanwhile.
    if (QFileInfo::exists(ruta) ||
        ::rename(QFile::encodeName(enPapelera).constData(), QFile::encodeName(ruta).constData()) != 0) {
      ok = false;
      continue;
    }
    // The trash's list of what it holds: "info/<name>.trashinfo" beside "files/<name>".
    const QFileInfo fi(enPapelera);
    QFile::remove(fi.dir().absoluteFilePath(QStringLiteral("../info/") + fi.fileName() + QStringLiteral(".trashinfo")));
  }
  // The list is emptied even if some files could not go back, so a second call does not try them
  // again; they remain in the trash.
  enviados_.clear();
  return ok;
}

// The source is read whole before the target is opened, so a missing or unreadable source does not
// create an empty target.
bool AnexarArchivo(const QString& destino, const QString& origen) {
  std::string b;
  if (!ExisteArchivo(origen) || !LeerArchivoCompleto(origen, &b)) return false;
  const int fd = AbrirArchivo(QFile::encodeName(destino), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
  QFile f;
  if (fd < 0 || !f.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
    // `f` takes over the descriptor only when its open succeeds; until then it has to be closed
    // here.
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (f.write(b.data(), qint64(b.size())) != qint64(b.size())) return false;
  // QFile buffers what it is given, so a full disk may show only at the flush; its result is
  // therefore part of the answer.
  return f.flush();
}

// The text starts with a line break because it is meant to follow a message. Only EACCES and EPERM
// ask for the owner; other reasons give an empty text, as does an owner that cannot be told.
QString ConsejoArchivoAjeno(const QString& ruta, int e) {
  const QString dueno = e == EACCES || e == EPERM ? DuenoArchivo(ruta) : QString();
  if (dueno.isEmpty()) return {};
  return QStringLiteral("\nEl archivo es del usuario %1 y este usuario no tiene permiso para leerlo o escribirlo. "
                        "Pida a %1, o al administrador del equipo, que le dé permiso de lectura y escritura sobre "
                        "ese archivo.")
      .arg(dueno);
}

// `detalle` is shown only for codes that blame a particular file. For a permission code the
// owner's advice follows, with its leading line break moved to the end by mid(1), so that every
// line ends in one.
QString TextoFalloZip(int codigo, const QString& detalle) {
  QString t = DescripcionErrorZip(codigo) + u'\n';
  const bool nombraArchivo = codigo == ZipMiembroInseguro || codigo == ZipMiembroEnlace ||
                             codigo == ZipMiembroRechazado || codigo == ZipDanado || codigo == ZipMovidoEnParte ||
                             codigo == ZipMetodoDesconocido || ErrorZipDePermiso(codigo);
  if (detalle.isEmpty() || !nombraArchivo) return t;
  t += QStringLiteral("Archivo: %1\n").arg(detalle);
  if (ErrorZipDePermiso(codigo))
    if (const QString consejo = ConsejoArchivoAjeno(detalle, EACCES); !consejo.isEmpty()) t += consejo.mid(1) + u'\n';
  return t;
}

QString DetalleFalloCopia(int codigo, const QString& detalle, const QString& antes) {
  return ErrorZipDePermiso(codigo) ? antes + TextoFalloZip(codigo, detalle) : QString();
}

QString CarpetaConBarra(const QString& carpeta) {
  return (carpeta.isEmpty() || carpeta.endsWith(u'/')) ? carpeta : carpeta + u'/';
}

// Several final slashes go at once: "/a//" becomes "/a". The size test keeps the root from being
// emptied.
QString CarpetaSinBarra(QString carpeta) {
  while (carpeta.size() > 1 && carpeta.endsWith(u'/')) carpeta.chop(1);
  return carpeta;
}

// The path is stored before the folder is known to exist, so CarpetaTemporal() returns it even
// when this gives false.
bool CrearCarpetaTemporal(const QString& carpeta) {
  Estado().carpetaTemporal = CarpetaConBarra(carpeta) + QStringLiteral("Temp/");
  return ExisteCarpeta(Estado().carpetaTemporal) || CrearCarpetas(Estado().carpetaTemporal);
}

QString CarpetaTemporal() { return Estado().carpetaTemporal; }

QString RutaPistas() { return ResolverNombre(CarpetaPrograma() + QStringLiteral("PISTAS.DAT")); }

// The table is cleared only after the file has been read, so a failed read keeps the previous
// tips. Three lines give two tips, the second with an empty text. Reloading invalidates references
// to single tips obtained through TablaPistas.
void CargarPistas() {
  const QString ruta = RutaPistas();
  std::vector<std::string> lineas;
  if (!ExisteArchivo(ruta) || !LeerLineasTexto(ruta, &lineas)) return;
  auto texto = [](const std::string& linea) { return DeCp1252(linea).replace(u'|', u'\n'); };
  std::vector<Pista>& t = Estado().pistas;
  t.clear();
  for (size_t i = 0; i < lineas.size(); i += 2)
    t.push_back({texto(lineas[i]), i + 1 < lineas.size() ? texto(lineas[i + 1]) : QString()});
}

const std::vector<Pista>& TablaPistas() { return Estado().pistas; }
int NumeroPistas() { return int(Estado().pistas.size()); }

// The mark's position must lie inside the record, since it is used as an index without further
// checks. `posicionDestino` needs no check here: OrdenMoverMarcados brings it into range.
bool MoverMarcados(const QString& ruta, int largo, int posicionMarca, int posicionDestino, bool verificar) {
  if (largo < 1 || posicionMarca < 1 || posicionMarca > largo) return false;
  RegistrosEnMemoria a;
  const bool leido = ExisteArchivo(ruta) && LeerRegistros(ruta, largo, &a);
  auto marcado = [&](const std::string& r) { return r[size_t(posicionMarca - 1)] != ' '; };
  if (verificar && std::none_of(a.registros.begin(), a.registros.end(), marcado)) {
    Avisar({QStringLiteral("No hay registros marcados"), Msg::Informacion});
    return false;
  }
  if (!leido) return false;
  PunteroEspera espera;
  return GrabarRegistros(ruta, OrdenMoverMarcados(a.registros, posicionMarca, posicionDestino), a.resto);
}

// Three passes keep the order within each kind: unmarked records before the destination, all
// marked ones, then unmarked ones from the destination on. For A b C d with b and d marked,
// destination 3 gives A b d C and destination 1 gives b d A C.
std::vector<std::string> OrdenMoverMarcados(const std::vector<std::string>& registros, int posicionMarca,
                                            int posicionDestino) {
  auto marcado = [&](const std::string& r) { return r[size_t(posicionMarca - 1)] != ' '; };
  const size_t n = registros.size();
  // Kept within 1 and n + 1, the latter meaning after the last record; on an empty list p is 1 and
  // all three loops are skipped.
  const size_t p = size_t(std::clamp<long long>(posicionDestino, 1, (long long)n + 1));
  std::vector<std::string> nuevos;
  nuevos.reserve(n);
  for (size_t i = 0; i + 1 < p; ++i)
    if (!marcado(registros[i])) nuevos.push_back(registros[i]);
  for (size_t i = 0; i < n; ++i)
    if (marcado(registros[i])) nuevos.push_back(registros[i]);
  for (size_t i = p - 1; i < n; ++i)
    if (!marcado(registros[i])) nuevos.push_back(registros[i]);
  return nuevos;
}

// Equal keys form one run only because the sort has put them side by side, so the single pass
// below depends on it. Amounts of 10 and 5 under key A and 7 under key B give two records, with 15
// and 7. Source and target must be different files: the target is deleted before the source is
// read.
bool ConsolidarRegistros(const QString& origen, const QString& destino, int largo,
                         const std::vector<int>& iniciosClave, const std::vector<int>& largosClave,
                         const std::vector<int>& iniciosSuma, const std::vector<int>& largosSuma,
                         bool mostrarAvance) {
  if (largo < 1) return false;
  // The target goes before it is written anew: another user's that this one may not
  // replace is refused first.
  if (!NegativaReemplazo(destino).isEmpty()) {
    AvisarFalloGrabacion(destino);
    return false;
  }
  PunteroEspera espera;
  if (!SortFileGeneralConList(origen, largo, iniciosClave, largosClave, 0, 1, 0, QString(), QStringLiteral("Consolidando"),
                              true))
    return false;
  if (!BorrarArchivo(destino)) {
    AvisarFalloGrabacion(destino);
    return false;
  }
  if (mostrarAvance) MostrarAvance(QStringLiteral(" Análisis Reales"), QStringLiteral("Consolidando Consumos... "));

  RegistrosEnMemoria a;
  if (ExisteArchivo(origen) && !LeerRegistros(origen, largo, &a)) {
    if (mostrarAvance) AvanceProceso().Cerrar();
    return false;
  }
  const size_t sumas = std::min(iniciosSuma.size(), largosSuma.size());
  std::vector<std::string> grupos;
  std::string claveGrupo, registroGrupo;
  std::vector<double> total(sumas, 0.0);
  // Writes the totals into the copy of the run's first record and stores it. It has to run before
  // claveGrupo, registroGrupo and total pass to the next run, and once more after the loop for the
  // last one.
  auto cerrarGrupo = [&] {
    for (size_t k = 0; k < sumas; ++k) {
      const int inicio = iniciosSuma[k], ancho = largosSuma[k];
      if (inicio < 1 || ancho < 1 || inicio > largo) continue;
      // Cut to what the record still holds, so its length does not change: in records of 12, a
      // field at 10 with width 8 gets 12 - 10 + 1 = 3 characters.
      const int cabe = std::min(ancho, largo - inicio + 1);
      registroGrupo.replace(size_t(inicio - 1), size_t(cabe), AjustarLongitud(total[k], cabe));
    }
    grupos.push_back(registroGrupo);
  };
  const size_t q = a.registros.size();
  int ultimoPorcentaje = -1;
  for (size_t i = 0; i < q; ++i) {
    if (mostrarAvance) {
      const int porcentaje = int(100 * (i + 1) / q);
      AvanceProceso().Paso(porcentaje);
      // Events are processed only when the percentage changes, at most 101 times however many
      // records there are.
      if (porcentaje != ultimoPorcentaje) AtenderPantalla();
      ultimoPorcentaje = porcentaje;
    }
    const std::string& r = a.registros[i];
    std::string clave = Clave(r, iniciosClave, largosClave);
    if (i > 0 && clave == claveGrupo) {
      for (size_t k = 0; k < sumas; ++k) total[k] += ValorNumerico(LeerCampo(r, {iniciosSuma[k], largosSuma[k]}));
      continue;
    }
    if (i > 0) cerrarGrupo();
    claveGrupo = std::move(clave);
    registroGrupo = r;
    // Assigned, not added: this starts the new run's totals with its first record and drops those
    // of the run just closed.
    for (size_t k = 0; k < sumas; ++k) total[k] = ValorNumerico(LeerCampo(r, {iniciosSuma[k], largosSuma[k]}));
  }
  if (q > 0) cerrarGrupo();
  const bool ok = GrabarRegistros(destino, grupos, std::string());
  if (mostrarAvance) {
    AvanceProceso().Paso(100);
    AvanceProceso().Cerrar();
  }
  return ok;
}

// `origen` counts with the gap already open. With posicion 2 and origen 3, the copy is of the
// record that was number 2 before; with origen 1 it is of the first, which did not move. An
// `origen` beyond the end is ignored and the gap keeps its filling.
bool InsertarCopiaRegistro(const QString& ruta, int largo, int posicion, int origen) {
  if (largo < 1) return false;
  RegistrosEnMemoria a;
  if (ExisteArchivo(ruta) && !LeerRegistros(ruta, largo, &a)) return false;
  const size_t n = a.registros.size();
  const size_t p = size_t(std::clamp<long long>(posicion, 1, (long long)n + 1));
  // The gap holds what the move left there: the record that was at p, or blanks at the end.
  a.registros.insert(a.registros.begin() + ptrdiff_t(p - 1), p <= n ? a.registros[p - 1] : std::string(size_t(largo), ' '));
  if (origen > 0 && size_t(origen) <= a.registros.size()) a.registros[p - 1] = a.registros[size_t(origen - 1)];
  return GrabarRegistros(ruta, a.registros, a.resto);
}

// Codes at or below `umbral` stay. With umbral 100 and incremento 10, code 105 becomes "000000115"
// and code 100 is left alone. The record must hold the nine characters of the code, hence the
// minimum length.
bool DesplazarCodigos(const QString& ruta, int largo, long long umbral, long long incremento) {
  if (largo < 9) return false;
  RegistrosEnMemoria a;
  if (!ExisteArchivo(ruta)) return true;
  if (!LeerRegistros(ruta, largo, &a)) return false;
  bool cambio = false;
  for (std::string& r : a.registros) {
    const double v = ValorInicial(std::string_view(r).substr(0, 9));
    if (!(v > double(umbral))) continue;
    const long long nuevo = std::llround(v) + incremento;
    // The minus sign takes one of the nine places, so -5 is written "-00000005" and the field
    // keeps its width.
    const QString t = nuevo < 0 ? QStringLiteral("-%1").arg(-nuevo, 8, 10, QLatin1Char('0'))
                                : QStringLiteral("%1").arg(nuevo, 9, 10, QLatin1Char('0'));
    r.replace(0, 9, t.left(9).toStdString());
    cambio = true;
  }
  // When no code changed the file is not rewritten, and that counts as success.
  return !cambio || GrabarRegistros(ruta, a.registros, a.resto);
}

// The result starts as 2048 blanks and each early return hands those back, so callers always get
// text to cut fields from. Record 3 starts at byte (3 - 1) * 2048 = 4096.
std::string LeerRegistroPresupuesto(int numero, bool titulo) {
  constexpr qint64 kLargo = 2048;
  std::string r(size_t(kLargo), ' ');
  const QString base = titulo ? RutasPresupuesto().RutaPresupuestoTIT : RutasPresupuesto().RutaPresupuestoTAP;
  if (numero < 1 || base.isEmpty()) return r;
  QFile f(ResolverNombre(base));
  if (!f.open(QIODevice::ReadOnly) || !f.seek(qint64(numero - 1) * kLargo)) return r;
  const QByteArray b = f.read(kLargo);
  // A record cut short by the end of the file replaces only the bytes that were read; the rest
  // stays blank.
  r.replace(0, size_t(b.size()), b.constData(), size_t(b.size()));
  return ReemplazarCaracteresNoImprimibles(r);
}

QString RutaUltimasPosiciones() {
  const QString& base = Almacen().AlmacenActual;
  return base.isEmpty() ? QString() : base + QStringLiteral(".LMD");
}

bool GrabarUltimasPosiciones() {
  const QString ruta = RutaUltimasPosiciones();
  if (ruta.isEmpty()) return false;
  std::vector<std::string> lineas;
  // A number alone on its line carries a blank in place of a plus sign.
  for (int32_t v : EstadoVentanas().Valores()) lineas.push_back(TextoNumeroLinea(v));
  return GrabarLineasTexto(ruta, lineas);
}

// The values are gathered in a local list and handed over together, so a short file or a bad line
// leaves the present window state as it was. Lines beyond the expected count are ignored.
bool LeerUltimasPosiciones() {
  const QString ruta = RutaUltimasPosiciones();
  std::vector<std::string> lineas;
  if (ruta.isEmpty() || !LeerLineasTexto(ResolverNombre(ruta), &lineas)) return false;
  if (lineas.size() < size_t(TablaEstadoVentanas::NumeroValores)) return false;
  std::vector<int32_t> valores(size_t(TablaEstadoVentanas::NumeroValores));
  for (size_t i = 0; i < valores.size(); ++i)
    if (!LeerEntero(lineas[i], &valores[i])) return false;
  return EstadoVentanas().FijarValores(valores);
}

void ReiniciarArchivos() { Estado() = EstadoArchivos{}; }

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// Its initialisation registers the reset when the program loads; the value itself is not read,
// hence maybe_unused.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "archivos", &ReiniciarArchivos);
}  // namespace

}  // namespace velmara
