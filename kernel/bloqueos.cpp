#include "kernel/bloqueos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avisos.h"
#include "kernel/numeros.h"
#include "kernel/bitacora.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/ventanas_datos.h"
#include "platform/archivos_trabajo.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

struct EstadoBloqueos {
  bool totalRetenido = false;  // this process holds the whole-store lock
};

EstadoBloqueos& Estado() {
  static EstadoBloqueos e;
  return e;
}

const char* const kCortos[NumeroProcesos] = {"TOT", "INS", "EMP", "PRO", "CEN", "CON", "CE",  "CS",  "CTZ",
                                             "PUC", "SOL", "ODC", "ING", "EDA", "SDA", "TRA", "PGR", "PMO"};

bool AlmacenSinNombre() { return Almacen().AlmacenActual.trimmed().isEmpty(); }

enum class Lectura { Libre, Ocupado, Error };

QString Recortar(const std::string& s) { return DeCp1252(s).trimmed(); }

// ---- Which run of the program holds a lock ----
//
// A process id alone does not name a process: once it ends, its number is handed to the
// next program started. So a lock names its holder by three things: the process id, the
// moment that process started (clock ticks after the computer started, field 22 of
// /proc/<pid>/stat, fixed for the life of the process) and the id of the computer's
// current start (/proc/sys/kernel/random/boot_id). A process with that id and that start
// on this start of the computer is the very run that wrote the lock; anything else means
// the writer is gone. A recycled number then never keeps a crashed run's lock, and a
// live run's lock is never taken for a crash.

struct Identidad {
  long long pid = 0;
  unsigned long long inicio = 0;
  std::string arranque;
  bool operator==(const Identidad&) const = default;
};

struct Titular {
  QString equipo;
  QString usuario;
  // The fourth line: the run of the program that holds it. A lock of three lines (written
  // before locks named their process) has none: pid 0.
  Identidad copia;
};

bool LeerPequeno(const char* ruta, std::string* texto) {
  const int fd = ::open(ruta, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char b[1024];
  texto->clear();
  for (;;) {
    const ssize_t n = ::read(fd, b, sizeof b);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    texto->append(b, size_t(n));
  }
  ::close(fd);
  return !texto->empty();
}

// When the process started, or false when there is no such process, or only what is left
// of one that has ended (a zombie, until its parent collects it).
bool InicioDeProceso(long long pid, unsigned long long* inicio) {
  if (pid <= 0) return false;
  std::string t;
  if (!LeerPequeno(("/proc/" + std::to_string(pid) + "/stat").c_str(), &t)) return false;
  // "pid (name) state ppid ...": the name may hold blanks and brackets, so the fields
  // are counted from its last ')'; the start is the 20th field after it.
  const size_t cierre = t.rfind(')');
  if (cierre == std::string::npos) return false;
  size_t i = cierre + 1;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i >= t.size() || t[i] == 'Z' || t[i] == 'X') return false;
  for (int campo = 0; campo < 20; ++campo) {
    while (i < t.size() && t[i] == ' ') ++i;
    if (campo == 19) break;
    while (i < t.size() && t[i] != ' ') ++i;
  }
  if (i >= t.size()) return false;
  char* fin = nullptr;
  *inicio = std::strtoull(t.c_str() + i, &fin, 10);
  return fin != t.c_str() + i;
}

const std::string& ArranqueActual() {
  static const std::string a = [] {
    std::string t;
    LeerPequeno("/proc/sys/kernel/random/boot_id", &t);
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
    return t;
  }();
  return a;
}

Identidad IdentidadPropia() {
  Identidad i;
  i.pid = ::getpid();
  InicioDeProceso(i.pid, &i.inicio);
  i.arranque = ArranqueActual();
  return i;
}

std::string LineaIdentidad(const Identidad& i) {
  return std::to_string(i.pid) + ' ' + std::to_string(i.inicio) + ' ' + i.arranque;
}

// The fourth line as LineaIdentidad writes it; pid 0 when it names no process.
Identidad LeerIdentidad(const std::string& linea) {
  const QStringList partes = QString::fromLatin1(linea).split(u' ', Qt::SkipEmptyParts);
  Identidad i;
  bool ok = false;
  const long long pid = partes.value(0).toLongLong(&ok);
  if (!ok || pid <= 0) return i;
  i.pid = pid;
  i.inicio = partes.value(1).toULongLong();
  i.arranque = partes.value(2).toStdString();
  return i;
}

// Reads who holds the lock file. Libre when there is no file.
Lectura LeerTitular(const QString& ruta, Titular* t) {
  if (ruta.isEmpty() || !ExisteArchivo(ruta)) return Lectura::Libre;
  std::vector<std::string> lineas;
  if (!LeerLineasTexto(ruta, &lineas)) return ExisteArchivo(ruta) ? Lectura::Error : Lectura::Libre;
  *t = Titular{};
  t->equipo = lineas.size() > 1 ? Recortar(lineas[1]) : QString();
  t->usuario = lineas.size() > 2 ? Recortar(lineas[2]) : QString();
  if (lineas.size() > 3) t->copia = LeerIdentidad(lineas[3]);
  return Lectura::Ocupado;
}

enum class Dueno {
  Propio,      // this run of the program holds it
  Abandonado,  // this computer, but the run that took it is gone (a crash), whoever ran it
  Ajeno,       // another computer, or a running copy of the program of any user here
};

// Names are compared as written to the file, so that a name outside Windows-1252 still
// knows its own lock.
Dueno DuenoDe(const Titular& t) {
  if (ACp1252(t.equipo) != ACp1252(ObtenerNombreEquipo())) return Dueno::Ajeno;
  const bool mismoUsuario = ACp1252(t.usuario) == ACp1252(ObtenerNombreUsuario());
  // A lock of three lines names no process: its writer cannot be told. Its own user always
  // got in again over it; another user is still kept out.
  const Identidad& c = t.copia;
  if (c.pid <= 0) return mismoUsuario ? Dueno::Abandonado : Dueno::Ajeno;
  const Identidad yo = IdentidadPropia();
  if (mismoUsuario && c == yo) return Dueno::Propio;
  // A run of this computer is seen whoever started it: one that has ended left its lock
  // behind, and nobody is working behind it any more.
  unsigned long long inicio = 0;
  const bool vivo = c.arranque == yo.arranque && InicioDeProceso(c.pid, &inicio) && inicio == c.inicio;
  return vivo ? Dueno::Ajeno : Dueno::Abandonado;
}

std::vector<std::string> Contenido(int proceso) {
  return {TextoNumeroLinea(proceso), ACp1252(ObtenerNombreEquipo()), ACp1252(ObtenerNombreUsuario()),
          LineaIdentidad(IdentidadPropia())};
}

std::string Bytes(const std::vector<std::string>& lineas) {
  std::string b;
  for (const auto& l : lineas) b += l + "\r\n";
  return b;
}

bool EscribirTodo(int fd, const std::string& b) {
  size_t hecho = 0;
  while (hecho < b.size()) {
    const ssize_t n = ::write(fd, b.data() + hecho, b.size() - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    hecho += size_t(n);
  }
  return true;
}

enum class Creacion { Creado, Existe, Error };

// The private file a lock's content is first written to: hidden, the lock's name and six
// characters (".OBRA.017.XXXXXX").
QString PlantillaPrivada(const QString& ruta) {
  return CarpetaDeRuta(ruta) + u'.' + ruta.mid(CarpetaDeRuta(ruta).size()) + QStringLiteral(".XXXXXX");
}

// Creates the lock file only when no such name exists. The content is written to a
// private file first and linked under the lock's name, so nobody ever reads a half
// written lock; a folder that cannot hold links falls back to an exclusive create. The
// private file is locked while it exists, so that one left by a killed program is known
// (BorrarEscriturasBloqueoAbandonadas) from one being written.
// *error: the system's error of an Error (a full disk, a folder that cannot be written).
Creacion CrearExclusivo(const QString& ruta, const std::string& bytes, int* error) {
  const QByteArray destino = QFile::encodeName(ruta);
  QByteArray plantilla;
  *error = 0;
  int fd = -1;
  for (int intento = 0; fd < 0 && intento < 100; ++intento) {
    plantilla = QFile::encodeName(PlantillaPrivada(ruta));
    // Not mkstemp's 0600: the lock, linked from this file, is read by the other users.
    fd = CrearArchivoUnico(&plantilla);
    if (fd < 0) {
      *error = errno;
      break;
    }
    if (!BloquearArchivoTrabajo(fd)) {  // removed before the lock: another name
      ::close(fd);
      fd = -1;
    }
  }
  if (fd >= 0) {
    const bool escrito = EscribirTodo(fd, bytes) && ::fsync(fd) == 0;
    if (!escrito) *error = errno ? errno : ENOSPC;
    const int r = escrito ? ::link(plantilla.constData(), destino.constData()) : -1;
    const int e = errno;
    ::unlink(plantilla.constData());
    ::close(fd);  // its lock goes with it
    if (r == 0) return Creacion::Creado;
    if (escrito && e == EEXIST) return Creacion::Existe;
  }
  const int fd2 = AbrirArchivo(destino, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
  if (fd2 < 0) {
    if (errno == EEXIST) return Creacion::Existe;
    // The first error tells more: a folder that takes no new file says so here too.
    if (*error == 0) *error = errno;
    return Creacion::Error;
  }
  errno = 0;
  const bool ok = EscribirTodo(fd2, bytes);
  if (!ok) *error = errno ? errno : ENOSPC;
  ::close(fd2);
  if (!ok) {
    ::unlink(destino.constData());
    return Creacion::Error;
  }
  return Creacion::Creado;
}

const QString& LineasFinales() {
  static const QString t = QStringLiteral(
      "Intente acceder más tarde o asegúrese que en dicho equipo\n"
      "el almacén no esté abierto y proceda a resetear el acceso\n"
      "al almacén.\n");
  return t;
}

void AvisarProcesoBloqueado(const Titular& t) {
  Avisar({QStringLiteral("El proceso al que trata de acceder está siendo utilizado\n") +
              QStringLiteral("actualmente en el equipo [") + t.equipo + QStringLiteral("]\n") +
              QStringLiteral("por el usuario [") + t.usuario + QStringLiteral("]\n") +
              QStringLiteral("o el almacén no se cerró adecuadamente en ese equipo.\n\n") + LineasFinales(),
          Msg::Informacion, QStringLiteral("Proceso Bloqueado")});
}

void AvisarAlmacenBloqueado(const Titular& t) {
  Avisar({QStringLiteral("En el equipo [") + t.equipo + QStringLiteral("] usuario [") + t.usuario +
              QStringLiteral("] se están realizando\n") +
              QStringLiteral("cálculos que impiden temporalmente el acceso al proceso solicitado.\n\n") +
              LineasFinales(),
          Msg::Informacion, QStringLiteral("Almacén Bloqueado")});
}

void AvisarRechazo(int proceso, const Titular& t) {
  if (proceso == ProcesoTotal)
    AvisarAlmacenBloqueado(t);
  else
    AvisarProcesoBloqueado(t);
}

void AvisarErrorConcurrencia() { Avisar({QStringLiteral("Ocurrió un error al chequear la concurrencia")}); }

QString RutaBloqueo(const QString& base, int proceso) {
  return ResolverNombre(base + QStringLiteral(".%1").arg(proceso, 3, 10, QLatin1Char('0')));
}

}  // namespace

QString ObtenerArchivoBloqueo(int proceso, QString* nombreCorto) {
  if (proceso < 0 || proceso >= NumeroProcesos) return {};
  if (nombreCorto) *nombreCorto = QString::fromLatin1(kCortos[proceso]);
  return RutaBloqueo(Almacen().AlmacenActual, proceso);
}

bool BloqueoAjeno(const QString& base, QString* equipo, QString* usuario) {
  for (int p = 0; p < NumeroProcesos; ++p) {
    Titular t;
    switch (LeerTitular(RutaBloqueo(base, p), &t)) {
      case Lectura::Libre: continue;
      case Lectura::Error: break;  // who holds it is unknown: not free
      case Lectura::Ocupado:
        if (DuenoDe(t) != Dueno::Ajeno) continue;
        break;
    }
    *equipo = t.equipo;
    *usuario = t.usuario;
    return true;
  }
  return false;
}

bool ProcesoEsNuestro(int proceso) {
  if (AlmacenSinNombre()) return false;
  Titular t;
  return LeerTitular(ObtenerArchivoBloqueo(proceso), &t) == Lectura::Ocupado && DuenoDe(t) == Dueno::Propio;
}

namespace {

// ---- Posting lock ----

constexpr int kEsperaGrabacion = 10000;  // ms: a save takes far less; a long task's turn is refused

struct ControlGrabacion {
  int esperaMs = kEsperaGrabacion;
  std::function<void()> alEsperar;
};

ControlGrabacion& Control() {
  static ControlGrabacion c;
  return c;
}

// The posting locks this process holds: one open file each, shared by its holders.
struct Tenencia {
  uint64_t dispositivo = 0, nodo = 0;
  int fd = -1;
  int cuenta = 0;
  QByteArray ruta;
};

std::mutex& MutexTenencias() {
  static std::mutex m;
  return m;
}
std::vector<Tenencia>& Tenencias() {
  static std::vector<Tenencia> t;
  return t;
}

Tenencia* BuscarTenencia(uint64_t dispositivo, uint64_t nodo) {
  for (Tenencia& t : Tenencias())
    if (t.dispositivo == dispositivo && t.nodo == nodo) return &t;
  return nullptr;
}

QString RutaBloqueoGrabacion(const QString& base) {
  const QFileInfo fi(base);
  return QDir::cleanPath(fi.absolutePath()) + u'/' + fi.fileName().toUpper() + QStringLiteral(".~TB");
}

// An exclusive lock of the open file, without waiting.
bool BloquearArchivo(int fd) {
  struct flock f{};
  f.l_type = F_WRLCK;
  f.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &f) == 0;
}

// The name still leads to the open file (its last holder may have removed it since it
// was opened: then its lock guards nothing).
bool SigueEnSuNombre(const QByteArray& ruta, const struct stat& st) {
  struct stat n;
  return ::stat(ruta.constData(), &n) == 0 && n.st_dev == st.st_dev && n.st_ino == st.st_ino;
}

}  // namespace

QString TextoGrabacionOcupada() {
  return QStringLiteral("Otro usuario está grabando en este almacén en este momento.\n\n"
                        "No se grabó ningún cambio. Espere un momento e intente de nuevo.");
}

int& EsperaBloqueoGrabacionMs() { return Control().esperaMs; }
std::function<void()>& AlEsperarBloqueoGrabacion() { return Control().alEsperar; }

BloqueoGrabacion::BloqueoGrabacion(QString base) : base_(std::move(base)) {}
BloqueoGrabacion::~BloqueoGrabacion() { Soltar(); }

bool BloqueoGrabacion::Tomar() {
  if (estado_ == Estado::Tomado || estado_ == Estado::SinPermiso) return true;
  archivo_ = RutaBloqueoGrabacion(base_);
  motivo_.clear();
  const QByteArray ruta = QFile::encodeName(archivo_);
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, Control().esperaMs));
  bool esperando = false;
  int pausa = 1;  // ms, doubled up to 50 while another save goes on
  for (;;) {
    const int fd = AbrirArchivo(ruta, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      const int e = errno;
      if (e == EACCES || e == EPERM || e == EROFS) {
        estado_ = Estado::SinPermiso;
        return true;
      }
      motivo_ = TextoErrno(e);
      estado_ = Estado::Fallido;
      return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      motivo_ = TextoErrno(errno);
      ::close(fd);
      estado_ = Estado::Fallido;
      return false;
    }
    int e = 0;
    {
      std::lock_guard<std::mutex> g(MutexTenencias());
      if (Tenencia* t = BuscarTenencia(uint64_t(st.st_dev), uint64_t(st.st_ino))) {
        ++t->cuenta;  // this process holds it already
        ::close(fd);
        dispositivo_ = t->dispositivo;
        nodo_ = t->nodo;
        estado_ = Estado::Tomado;
        return true;
      }
      if (BloquearArchivo(fd)) {
        if (SigueEnSuNombre(ruta, st)) {
          Tenencias().push_back({uint64_t(st.st_dev), uint64_t(st.st_ino), fd, 1, ruta});
          dispositivo_ = uint64_t(st.st_dev);
          nodo_ = uint64_t(st.st_ino);
          estado_ = Estado::Tomado;
          return true;
        }
        ::close(fd);  // again, on the file that has the name now
        continue;
      }
      e = errno;
    }
    ::close(fd);
    if (e != EAGAIN && e != EACCES) {
      motivo_ = TextoErrno(e);
      estado_ = Estado::Fallido;
      return false;
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora >= limite) {
      motivo_ = TextoGrabacionOcupada();
      estado_ = Estado::Ocupado;
      return false;
    }
    if (!esperando) {
      esperando = true;
      if (Control().alEsperar) Control().alEsperar();
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(pausa), limite - ahora));
    pausa = std::min(pausa * 2, 50);
  }
}

void BloqueoGrabacion::Soltar() {
  if (estado_ == Estado::Tomado) {
    std::lock_guard<std::mutex> g(MutexTenencias());
    std::vector<Tenencia>& v = Tenencias();
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i].dispositivo != dispositivo_ || v[i].nodo != nodo_ || --v[i].cuenta > 0) continue;
      // Removed while still locked: whoever opened it meanwhile finds it gone once he
      // has the lock, and takes the next one.
      struct stat st;
      if (::fstat(v[i].fd, &st) == 0 && SigueEnSuNombre(v[i].ruta, st)) ::unlink(v[i].ruta.constData());
      ::close(v[i].fd);
      v.erase(v.begin() + std::ptrdiff_t(i));
      break;
    }
  }
  estado_ = Estado::Suelto;
}

QString BloqueoGrabacion::Mensaje() const {
  switch (estado_) {
    case Estado::Ocupado: return motivo_;
    case Estado::Fallido: return QStringLiteral("No fue posible grabar el archivo:\n") + archivo_ + u'\n' + motivo_;
    default: return {};
  }
}

void QuitarBloqueoGrabacionAbandonado(const QString& base) {
  if (base.trimmed().isEmpty()) return;
  const QByteArray ruta = QFile::encodeName(RutaBloqueoGrabacion(base));
  const int fd = ::open(ruta.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  struct stat st;
  bool nuestro = true;
  if (::fstat(fd, &st) == 0) {
    std::lock_guard<std::mutex> g(MutexTenencias());
    nuestro = BuscarTenencia(uint64_t(st.st_dev), uint64_t(st.st_ino)) != nullptr;
  }
  // Locked here only when no process holds it; closing lets it go again.
  if (!nuestro && BloquearArchivo(fd) && SigueEnSuNombre(ruta, st)) ::unlink(ruta.constData());
  ::close(fd);
}

void ReiniciarBloqueos() {
  Estado() = EstadoBloqueos{};
  Control() = ControlGrabacion{};
}

void BorrarEscriturasBloqueoAbandonadas(const QString& base) {
  if (base.trimmed().isEmpty()) return;
  // ".OBRA.0NN." and six characters: exactly this store's lock files, not OBRA.DOS's.
  const QString carpeta = CarpetaDeRuta(base);
  BorrarArchivosTrabajoAbandonados(carpeta.isEmpty() ? QStringLiteral(".") : carpeta,
                                   {u'.' + base.mid(carpeta.size()) + QStringLiteral(".0??.??????")});
}

namespace {

enum class Retoma { Tomado, Cambio };

// Puts a complete lock file in place of the one there, whoever owns that one: a new file
// renamed over its name (the folder, not the old file, must be writable). False when it
// could not be written; the old file then stays.
bool PonerBloqueo(const QString& ruta, const std::string& bytes) {
  QByteArray temporal;
  const int fd = CrearTemporalDe(ruta, &temporal, true);
  if (fd < 0) return false;
  const bool escrito = EscribirTodo(fd, bytes) && ::fsync(fd) == 0;
  ::close(fd);
  if (escrito && RenombrarSobre(temporal, QFile::encodeName(ruta)) == 0) return true;
  ::unlink(temporal.constData());
  return false;
}

// Takes over a lock whose holder has ended without releasing it (a crash, of this user or
// of another user of this computer). Two copies may find it at once: each holds an
// exclusive lock on that file (flock, which a file opened only for reading takes too,
// whoever owns it) while it looks again and puts its own in its place, so the second one
// finds the name on another file, looks again and sees the first copy running. Cambio:
// the lock is not the abandoned one any more. *previo: who held it.
Retoma RetomarAbandonado(const QString& ruta, const std::string& bytes, Titular* previo) {
  const QByteArray nombre = QFile::encodeName(ruta);
  const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT) return Retoma::Cambio;
  bool guardado = false;
  if (fd >= 0) {
    int r;
    do r = ::flock(fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    guardado = r == 0;
  }
  // A lock file that cannot be locked (a folder that takes no locks) is replaced unguarded.
  struct stat st;
  Titular t;
  if ((guardado && (::fstat(fd, &st) != 0 || !SigueEnSuNombre(nombre, st))) || LeerTitular(ruta, &t) != Lectura::Ocupado ||
      DuenoDe(t) != Dueno::Abandonado) {
    if (fd >= 0) ::close(fd);
    return Retoma::Cambio;
  }
  *previo = t;
  (void)PonerBloqueo(ruta, bytes);
  if (fd >= 0) ::close(fd);  // its lock goes with it
  return Retoma::Tomado;
}

}  // namespace

namespace {

// A lock another computer, user or running copy holds (total: the whole-store lock).
ResultadoTomaProceso Ocupado(ResultadoTomaProceso r, const Titular& t, bool total) {
  r.estado = ResultadoTomaProceso::Ocupado;
  r.Equipo = t.equipo;
  r.Usuario = t.usuario;
  r.Total = total;
  return r;
}

// Tells the user why a lock was not had; `ajeno` tells of a process lock held by another.
bool AvisarToma(const ResultadoTomaProceso& r, void (*ajeno)(const Titular&)) {
  switch (r.estado) {
    case ResultadoTomaProceso::Tomado: return true;
    case ResultadoTomaProceso::Ocupado:
      (r.Total ? AvisarAlmacenBloqueado : ajeno)({r.Equipo, r.Usuario});
      return false;
    case ResultadoTomaProceso::Ilegible: AvisarErrorConcurrencia(); return false;
    case ResultadoTomaProceso::Fallido:
      // Nobody holds it: the file cannot be written, and the user is told why.
      Avisar({QStringLiteral("No se pudo crear el archivo de bloqueo:\n") + r.Archivo + u'\n' + r.Motivo,
              Msg::Exclamacion});
      return false;
  }
  return false;
}

void AvisarAccesoReseteado(const Titular& t) {
  Avisar({TextoAccesoReseteado(t.equipo, t.usuario), Msg::Exclamacion, QStringLiteral("Acceso Reseteado")});
}

}  // namespace

ResultadoTomaProceso TomarProcesoSinAviso(int proceso) {
  ResultadoTomaProceso r;
  if (AlmacenSinNombre()) return r;
  QString corto;
  const QString ruta = ObtenerArchivoBloqueo(proceso, &corto);
  r.Archivo = ruta;
  if (ruta.isEmpty()) {
    r.estado = ResultadoTomaProceso::Fallido;
    r.Motivo = QStringLiteral("Proceso no válido: %1.").arg(proceso);
    return r;
  }
  const std::vector<std::string> lineas = Contenido(proceso);
  bool tomado = false;
  bool nuevo = false;  // not held by this run before: given back when refused below
  bool retomado = false;  // left by a run that has ended: previo held it
  Titular previo;
  int error = 0;
  // A lock released or taken over between our two looks is simply looked at again.
  for (int intento = 0; intento < 5 && !tomado; ++intento) {
    const Creacion c = CrearExclusivo(ruta, Bytes(lineas), &error);
    if (c == Creacion::Creado) {
      tomado = nuevo = true;
      break;
    }
    if (c == Creacion::Error) break;
    Titular t;
    const Lectura l = LeerTitular(ruta, &t);
    if (l == Lectura::Libre) continue;
    if (l == Lectura::Error) {
      r.estado = ResultadoTomaProceso::Ilegible;
      return r;
    }
    switch (DuenoDe(t)) {
      case Dueno::Ajeno: return Ocupado(r, t, proceso == ProcesoTotal);
      case Dueno::Propio:
        // Another window or task of this run holds it: written afresh. When that cannot
        // be done (a full disk) the old file, whole, still names us.
        (void)GrabarLineasTexto(ruta, lineas);
        tomado = true;
        break;
      case Dueno::Abandonado:
        // Left by a crash here, of any user. On a full disk the old file stays, and the
        // user still gets in: it names no running copy.
        if (RetomarAbandonado(ruta, Bytes(lineas), &previo) == Retoma::Cambio) continue;
        tomado = nuevo = retomado = true;
        break;
    }
  }
  if (!tomado) {
    r.estado = ResultadoTomaProceso::Fallido;
    r.Motivo = TextoErrno(error ? error : EIO);
    return r;
  }
  // The whole-store lock and a process lock exclude each other. Each side first takes
  // its own lock and only then looks at the other side's, so of two users who try at
  // once at least one sees the other (and gives his lock back).
  if (proceso != ProcesoTotal) {
    Titular total;
    const Lectura l = LeerTitular(ObtenerArchivoBloqueo(ProcesoTotal), &total);
    if (l == Lectura::Error || (l == Lectura::Ocupado && DuenoDe(total) == Dueno::Ajeno)) {
      if (nuevo) BorrarArchivo(ruta);
      if (l == Lectura::Ocupado) return Ocupado(r, total, true);
      r.estado = ResultadoTomaProceso::Ilegible;
      r.Archivo = ObtenerArchivoBloqueo(ProcesoTotal);
      return r;
    }
  }
  if (proceso == ProcesoTotal) Estado().totalRetenido = true;
  RegistrarAccesoProceso(corto, false, retomado ? previo.equipo : QString(), retomado ? previo.usuario : QString());
  return r;
}

bool TomarProceso(int proceso) { return AvisarToma(TomarProcesoSinAviso(proceso), AvisarProcesoBloqueado); }

ResultadoTomaProceso AsegurarProcesoSinAviso(int proceso) {
  ResultadoTomaProceso r;
  if (AlmacenSinNombre()) return r;
  const QString ruta = ObtenerArchivoBloqueo(proceso);
  Titular t;
  switch (LeerTitular(ruta, &t)) {
    case Lectura::Ocupado:
      switch (DuenoDe(t)) {
        case Dueno::Propio: return r;  // nothing written: a save does not touch its lock
        case Dueno::Ajeno: return Ocupado(r, t, proceso == ProcesoTotal);
        case Dueno::Abandonado: break;
      }
      break;
    case Lectura::Error:
      r.estado = ResultadoTomaProceso::Ilegible;
      r.Archivo = ruta;
      return r;
    case Lectura::Libre: break;
  }
  // Gone, or a crashed copy's: taken as at the window's load (by exclusive create, so a
  // copy that takes it at the same moment is seen), logged as an entry.
  return TomarProcesoSinAviso(proceso);
}

QString TextoAccesoReseteado(const QString& equipo, const QString& usuario) {
  return QStringLiteral("El acceso a este almacén fue reseteado mientras esta ventana\n"
                        "estaba abierta, y el proceso está siendo utilizado ahora\n") +
         QStringLiteral("en el equipo [") + equipo + QStringLiteral("]\n") + QStringLiteral("por el usuario [") + usuario +
         QStringLiteral("].\n\n") +
         QStringLiteral("No se grabó ningún cambio. Cierre esta ventana sin grabar y\n"
                        "vuelva a abrirla cuando el proceso esté libre.\n");
}

bool AsegurarProceso(int proceso) { return AvisarToma(AsegurarProcesoSinAviso(proceso), AvisarAccesoReseteado); }

void LiberarProceso(int proceso) {
  if (AlmacenSinNombre()) return;
  QString corto;
  const QString ruta = ObtenerArchivoBloqueo(proceso, &corto);
  if (ruta.isEmpty()) return;
  Titular t;
  // Only this run's: another copy's (of this user too) or one taken after an access
  // reset is not ours to remove.
  if (LeerTitular(ruta, &t) == Lectura::Ocupado && DuenoDe(t) == Dueno::Propio) BorrarArchivo(ruta);
  if (proceso == ProcesoTotal) Estado().totalRetenido = false;
  RegistrarAccesoProceso(corto, true);
}

namespace {

// The lock test of one process; avisar false keeps the refusal to itself.
bool ProcesoLibre(int proceso, bool avisar) {
  Titular t;
  switch (LeerTitular(ObtenerArchivoBloqueo(proceso), &t)) {
    case Lectura::Error:
      if (avisar) AvisarErrorConcurrencia();
      return false;
    case Lectura::Ocupado:
      if (DuenoDe(t) == Dueno::Ajeno) {
        if (avisar) AvisarRechazo(proceso, t);
        return false;
      }
      break;
    case Lectura::Libre: break;
  }
  // While another user rewrites the whole store, no part of it may be opened.
  if (proceso > ProcesoTotal && proceso < NumeroProcesos) {
    Titular total;
    switch (LeerTitular(ObtenerArchivoBloqueo(ProcesoTotal), &total)) {
      case Lectura::Error:
        if (avisar) AvisarErrorConcurrencia();
        return false;
      case Lectura::Ocupado:
        if (DuenoDe(total) == Dueno::Ajeno) {
          if (avisar) AvisarAlmacenBloqueado(total);
          return false;
        }
        break;
      case Lectura::Libre: break;
    }
  }
  return true;
}

}  // namespace

bool VerificarAccesoProceso(int proceso, bool modal, bool soloVerificar) {
  if (!AlmacenSinNombre() && !ProcesoLibre(proceso, true)) return false;
  if (!soloVerificar && proceso >= 1 && proceso <= NumeroVentanasDatos) AbrirVentanaDatos(proceso, modal);
  return true;
}

bool VerificarProcesosLibres(bool avisar) {
  if (AlmacenSinNombre()) return true;
  for (int i = 0; i < NumeroProcesos; ++i)
    if (!ProcesoLibre(i, avisar)) return false;
  return true;
}

bool BloqueoAlmacenCompleto::Tomar() {
  if (tomado_) return true;
  // A store renamed or deleted elsewhere gets no lock file, nor anything the task writes.
  if (!AlmacenEnSuLugar()) return false;
  if (Estado().totalRetenido && !AlmacenSinNombre()) {
    tomado_ = true;  // an outer task of ours holds it and will release it
    propio_ = false;
    return true;
  }
  // Taken first, then every process checked: a window opened meanwhile either sees this
  // lock or is seen here (see TomarProceso).
  if (!TomarProceso(ProcesoTotal)) return false;
  if (!VerificarProcesosLibres()) {
    LiberarProceso(ProcesoTotal);
    return false;
  }
  // A save another user began before is let finish; none begins until the task ends.
  if (!AlmacenSinNombre()) {
    grabacion_ = std::make_unique<BloqueoGrabacion>(Almacen().AlmacenActual);
    if (!grabacion_->Tomar()) {
      // A lock that could not be made is told of the store's main file, not of the lock's.
      const bool ocupado = grabacion_->Resultado() == BloqueoGrabacion::Estado::Ocupado;
      Avisar({ocupado ? grabacion_->Mensaje()
                      : QStringLiteral("No fue posible grabar el archivo:\n%1\n%2")
                            .arg(ResolverNombre(Almacen().AlmacenActual + QStringLiteral(".CAO")), grabacion_->Motivo()),
              ocupado ? Msg::Informacion : Msg::Exclamacion});
      grabacion_.reset();
      LiberarProceso(ProcesoTotal);
      return false;
    }
  }
  tomado_ = true;
  propio_ = true;
  return true;
}

void BloqueoAlmacenCompleto::Soltar() {
  grabacion_.reset();
  if (tomado_ && propio_) LiberarProceso(ProcesoTotal);
  tomado_ = propio_ = false;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "bloqueos", &ReiniciarBloqueos);
}  // namespace

}  // namespace velmara
