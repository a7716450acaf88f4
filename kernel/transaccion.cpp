#include "kernel/transaccion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/transaccion_enlazada.h"
#include "kernel/estado_proceso.h"
#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"

namespace velmara {

struct TransaccionAlmacen::Archivo {
  QString ruta;       // as found on disk (or as it will be created)
  QString nombre;     // its file name: "<base>.<extension>"
  bool existia = false;
  int64_t largoOriginal = 0;
  int64_t baseValida = 0;  // bytes of the disk file below this are still the file's
  int64_t largo = 0;       // length with the buffered writes
  std::map<int64_t, std::string> tramos;  // buffered writes by offset, never overlapping
  int fd = -1;                            // read-only, while the file exists
  bool reemplazo = false;                 // rewritten whole: contenido is the new file
  std::string contenido;

  bool Cambiado() const {
    return reemplazo || !tramos.empty() || largo != largoOriginal || baseValida < largoOriginal;
  }
};

namespace {

ControlTransaccion& EstadoControl() {
  static ControlTransaccion c;
  return c;
}

QByteArray Nativo(const QString& ruta) { return QFile::encodeName(ruta); }

bool LeerEn(int fd, int64_t desde, char* destino, size_t cuantos, int* error) {
  size_t hecho = 0;
  while (hecho < cuantos) {
    const ssize_t r = ::pread(fd, destino + hecho, cuantos - hecho, off_t(desde) + off_t(hecho));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      *error = r < 0 ? errno : 0;
      return false;
    }
    hecho += size_t(r);
  }
  return true;
}

bool EscribirEn(int fd, int64_t desde, const char* datos, size_t cuantos, int* error) {
  size_t hecho = 0;
  while (hecho < cuantos) {
    const ssize_t r = ::pwrite(fd, datos + hecho, cuantos - hecho, off_t(desde) + off_t(hecho));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      *error = r < 0 ? errno : ENOSPC;
      return false;
    }
    hecho += size_t(r);
  }
  return true;
}

// Makes a new or removed name in the folder durable.
void SincronizarCarpeta(const QString& carpeta) {
  const int fd = ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// A file name of the store itself: its base name (letter case aside, as store names
// are looked up), a point and an extension of letters and digits only.
bool NombrePropio(const QString& nombre, const QString& nombreBase) {
  const QString prefijo = nombreBase + u'.';
  if (nombreBase.isEmpty() || !nombre.startsWith(prefijo, Qt::CaseInsensitive)) return false;
  const QString e = nombre.mid(prefijo.size());
  if (e.isEmpty() || e.size() > 8) return false;
  for (QChar c : e)
    if (c.unicode() > 127 || !c.isLetterOrNumber()) return false;
  return true;
}

// The program folder, however its path is written.
bool EsCarpetaPrograma(const QString& carpeta) {
  const QString programa = CarpetaPrograma();
  return !programa.isEmpty() && QDir::cleanPath(QDir(carpeta).absolutePath()) == QDir::cleanPath(QDir(programa).absolutePath());
}

// What a transaction may touch in its folder: the store's own files, and in the program
// folder also the work files the path table puts there (ArchivoTrabajoPrograma), which
// are rewritten together; no other name.
bool ArchivoDeTransaccion(const QString& nombre, const QString& carpeta, const QString& nombreBase) {
  return NombrePropio(nombre, nombreBase) || (ArchivoTrabajoPrograma(nombre) && EsCarpetaPrograma(carpeta));
}

// ---- Journal bytes ----

uint64_t Fnv(std::string_view d) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : d) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

void PonerEntero(std::string& d, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) d += char((v >> (8 * i)) & 0xFF);
}

constexpr std::string_view kMagia = "VLMTXJ2\n";
constexpr std::string_view kMagiaSinReemplazos = "VLMTXJ1\n";

// Beside a replaced file, named after it and the journal's six characters: its new
// content until the commit renames it onto the file, and the old file until the commit
// is complete.
QString NuevoDe(const QString& ruta, const QString& sufijo) { return ruta + QStringLiteral(".~tn") + sufijo; }
QString ViejoDe(const QString& ruta, const QString& sufijo) { return ruta + QStringLiteral(".~ta") + sufijo; }
constexpr std::string_view kFin = "FIN\n";

struct RangoDeshacer {
  int64_t desde = 0;
  std::string datos;
};
struct ArchivoDeshacer {
  QString nombre;
  QString ruta;
  bool existia = false;
  bool reemplazo = false;
  int64_t largo = 0;
  std::vector<RangoDeshacer> rangos;
};

std::string Serializar(const std::vector<ArchivoDeshacer>& archivos) {
  std::string d(kMagia);
  PonerEntero(d, archivos.size(), 4);
  for (const ArchivoDeshacer& a : archivos) {
    const QByteArray e = Nativo(a.nombre);
    PonerEntero(d, uint64_t(e.size()), 1);
    d.append(e.constData(), size_t(e.size()));
    PonerEntero(d, a.existia ? 1 : 0, 1);
    PonerEntero(d, a.reemplazo ? 1 : 0, 1);
    PonerEntero(d, uint64_t(a.largo), 8);
    PonerEntero(d, a.rangos.size(), 4);
    for (const RangoDeshacer& r : a.rangos) {
      PonerEntero(d, uint64_t(r.desde), 8);
      PonerEntero(d, r.datos.size(), 8);
      d += r.datos;
    }
  }
  PonerEntero(d, Fnv(d), 8);
  d += kFin;
  return d;
}

class Lector {
 public:
  explicit Lector(std::string_view d) : d_(d) {}
  bool Entero(int bytes, uint64_t* v) {
    if (d_.size() - p_ < size_t(bytes)) return false;
    *v = 0;
    for (int i = 0; i < bytes; ++i) *v |= uint64_t(uint8_t(d_[p_ + size_t(i)])) << (8 * i);
    p_ += size_t(bytes);
    return true;
  }
  bool Bytes(uint64_t n, std::string* s) {
    if (d_.size() - p_ < n) return false;
    s->assign(d_.substr(p_, size_t(n)));
    p_ += size_t(n);
    return true;
  }
  size_t Posicion() const { return p_; }

 private:
  std::string_view d_;
  size_t p_ = 0;
};

// What a journal holds: not whole (cut short before any store file was touched), the
// undo data, or a file that is not the store's own (then nothing of it is obeyed).
enum class Diario { Incompleto, Valido, Ajeno };

Diario Interpretar(const std::string& d, const QDir& carpeta, const QString& nombreBase,
                 std::vector<ArchivoDeshacer>* archivos) {
  const size_t cola = 8 + kFin.size();
  if (d.size() < kMagia.size() + 4 + cola || d.compare(d.size() - kFin.size(), kFin.size(), kFin) != 0)
    return Diario::Incompleto;
  const bool conReemplazos = d.compare(0, kMagia.size(), kMagia) == 0;
  if (!conReemplazos && d.compare(0, kMagiaSinReemplazos.size(), kMagiaSinReemplazos) != 0) return Diario::Incompleto;
  const std::string_view cuerpo(d.data(), d.size() - cola);
  Lector hash(std::string_view(d).substr(cuerpo.size()));
  uint64_t h = 0;
  if (!hash.Entero(8, &h) || h != Fnv(cuerpo)) return Diario::Incompleto;
  Lector l(cuerpo.substr(kMagia.size()));
  uint64_t n = 0;
  if (!l.Entero(4, &n)) return Diario::Incompleto;
  for (uint64_t i = 0; i < n; ++i) {
    ArchivoDeshacer a;
    uint64_t largoExt = 0, existia = 0, reemplazo = 0, largo = 0, rangos = 0;
    std::string ext;
    if (!l.Entero(1, &largoExt) || !l.Bytes(largoExt, &ext) || !l.Entero(1, &existia) ||
        (conReemplazos && !l.Entero(1, &reemplazo)) || !l.Entero(8, &largo) || !l.Entero(4, &rangos))
      return Diario::Incompleto;
    if (reemplazo && rangos) return Diario::Incompleto;
    a.nombre = QFile::decodeName(QByteArray(ext.data(), qsizetype(ext.size())));
    // Only the files the transaction could touch, whatever the journal says.
    if (!ArchivoDeTransaccion(a.nombre, carpeta.absolutePath(), nombreBase)) return Diario::Ajeno;
    if (int64_t(largo) < 0) return Diario::Incompleto;
    a.ruta = carpeta.filePath(a.nombre);
    a.existia = existia != 0;
    a.reemplazo = reemplazo != 0;
    a.largo = int64_t(largo);
    for (uint64_t k = 0; k < rangos; ++k) {
      RangoDeshacer r;
      uint64_t desde = 0, cuantos = 0;
      if (!l.Entero(8, &desde) || !l.Entero(8, &cuantos) || !l.Bytes(cuantos, &r.datos)) return Diario::Incompleto;
      r.desde = int64_t(desde);
      if (r.desde < 0) return Diario::Incompleto;
      a.rangos.push_back(std::move(r));
    }
    archivos->push_back(std::move(a));
  }
  return l.Posicion() == cuerpo.size() - kMagia.size() ? Diario::Valido : Diario::Incompleto;
}

// Puts a replaced file back: the old file, when the commit had linked it aside, goes back
// under its name (when the new one never took its place both names are the one file,
// and only the aside name goes); a file the save created goes; so does the new file.
bool RestaurarReemplazo(const ArchivoDeshacer& a, const QString& sufijo, bool quitarCreado, QString* motivo,
                        int* codigo = nullptr) {
  const QByteArray nombre = Nativo(a.ruta), viejo = Nativo(ViejoDe(a.ruta, sufijo));
  struct stat st;
  bool ok = true;
  int e = 0;
  if (a.existia && ::lstat(viejo.constData(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      *motivo = QStringLiteral("No es un archivo de datos.");
      return false;
    }
    if (RenombrarSobre(viejo, nombre) != 0) ok = false, e = errno;
    if (ok && ::unlink(viejo.constData()) != 0 && errno != ENOENT) ok = false, e = errno;
  } else if (!a.existia && quitarCreado) {
    if (::unlink(nombre.constData()) != 0 && errno != ENOENT) ok = false, e = errno;
  }
  if (ok && ::unlink(Nativo(NuevoDe(a.ruta, sufijo)).constData()) != 0 && errno != ENOENT) ok = false, e = errno;
  if (!ok) *motivo = TextoErrno(e);
  if (!ok && codigo) *codigo = e;
  return ok;
}

// Puts one file back as the journal describes it. Used on a failed save and at recovery.
bool Restaurar(const ArchivoDeshacer& a, const QString& sufijo, QString* motivo, int* codigo = nullptr) {
  if (a.reemplazo) return RestaurarReemplazo(a, sufijo, true, motivo, codigo);
  const QByteArray nombre = Nativo(a.ruta);
  if (!a.existia) {
    if (::unlink(nombre.constData()) == 0 || errno == ENOENT) return true;
    if (codigo) *codigo = errno;
    *motivo = TextoErrno(errno);
    return false;
  }
  const int fd = ::open(nombre.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (codigo) *codigo = errno;
    *motivo = errno == ENOENT ? QStringLiteral("El archivo ya no existe.") : TextoErrno(errno);
    return false;
  }
  int e = 0;
  bool ok = true;
  for (const RangoDeshacer& r : a.rangos)
    if (ok && !EscribirEn(fd, r.desde, r.datos.data(), r.datos.size(), &e)) ok = false;
  if (ok && ::ftruncate(fd, off_t(a.largo)) != 0) ok = false, e = errno;
  if (ok && ::fdatasync(fd) != 0) ok = false, e = errno;
  ::close(fd);
  if (!ok) *motivo = TextoErrno(e);
  if (!ok && codigo) *codigo = e;
  return ok;
}

// What the user can do about a file that stops the undoing of a save cut short: when
// another user of the computer owns it, who that is and the two ways out (nobody can save
// in the store until it is undone); else a look at the folder's permissions.
QString ConsejoDeshacer(const QString& ruta, int e) {
  const QString dueno = e == EACCES || e == EPERM ? DuenoArchivo(ruta) : QString();
  if (dueno.isEmpty()) return QStringLiteral("\nRevise que la carpeta del almacén permita escribir y vuelva a abrirlo.");
  return QStringLiteral("\nEl archivo es del usuario %1 y este usuario no tiene permiso sobre él. Para deshacer esa "
                        "grabación, %1 debe abrir el almacén, o el administrador del equipo debe dar a este usuario "
                        "permiso de lectura y escritura sobre el archivo. Mientras tanto no se puede grabar en este "
                        "almacén.")
      .arg(dueno);
}

// A write lock on the whole journal; false when another save holds one. The lock
// belongs to the open file, not to the process, so it also keeps apart two saves of one
// process, and it goes with the process when that dies.
bool Bloquear(int fd) {
  struct flock f{};
  f.l_type = F_WRLCK;
  f.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &f) == 0;
}

// A journal is written under this name, locked, and only renamed to its journal name
// once complete: a journal seen under its name is whole.
QString PrefijoDiarioEnCurso(const QString& base) { return base + QStringLiteral(".~tw"); }

}  // namespace

QString ResultadoTransaccion::Mensaje() const {
  if (Correcto) return {};
  if (Ocupado) return Motivo;
  QString t = QStringLiteral("No fue posible grabar el archivo:\n") + (SinPermiso ? RutaConDueno(Archivo) : Archivo);
  if (!Motivo.isEmpty()) t += u'\n' + Motivo;
  return t;
}

ControlTransaccion& ControlPruebasTransaccion() { return EstadoControl(); }
void ReiniciarControlTransaccion() { EstadoControl() = ControlTransaccion{}; }

QString BaseTransaccionAlmacen() { return QuitarExtension(RutasAlmacen().RutaPrincipal); }

QString PrefijoDiarioTransaccion(const QString& base) { return base + QStringLiteral(".~tx"); }

QString BaseTransaccionTrabajo() { return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("TRABAJO"); }

TransaccionAlmacen::TransaccionAlmacen(const QString& base) : base_(base) {
  // A save of this store that failed and could not put its files back left its journal:
  // the files go back first, before this save reads them.
  QString error;
  if (!DeshacerTransaccionesPendientes(base_, &error)) Fallo(base_, error);
}

TransaccionAlmacen::~TransaccionAlmacen() { Descartar(); }

void TransaccionAlmacen::Descartar() {
  for (auto& a : archivos_)
    if (a->fd >= 0) ::close(a->fd);
  pedidas_.clear();
  archivos_.clear();
  grabacion_.reset();
}

bool TransaccionAlmacen::Fallo(const QString& archivo, const QString& motivo) {
  if (resultado_.Correcto) {
    resultado_.Correcto = false;
    resultado_.Archivo = archivo;
    resultado_.Motivo = motivo;
  }
  return false;
}

bool TransaccionAlmacen::FalloErrno(const QString& archivo, int e, bool propio) {
  const bool primero = resultado_.Correcto;
  Fallo(archivo, TextoErrno(e));
  if (primero) resultado_.SinPermiso = propio && (e == EACCES || e == EPERM);
  if (primero) resultado_.Codigo = e;
  return false;
}

TransaccionAlmacen::Archivo* TransaccionAlmacen::Buscar(const QString& rutaPedida, bool* ok) {
  *ok = false;
  if (!resultado_.Correcto) return nullptr;  // a failed save goes no further
  // Posting asks for the same few files record after record: by the path as asked first.
  for (const auto& [pedida, archivo] : pedidas_)
    if (pedida == rutaPedida) {
      *ok = true;
      return archivo;
    }
  // The first file asked for: from here to the commit no other save comes between.
  if (!grabacion_ && !base_.trimmed().isEmpty()) {
    grabacion_ = std::make_unique<BloqueoGrabacion>(base_);
    if (!grabacion_->Tomar()) {
      // Told of the file asked for: the lock's own file is no file of the user's.
      Fallo(rutaPedida, grabacion_->Motivo());
      resultado_.Ocupado = grabacion_->Resultado() == BloqueoGrabacion::Estado::Ocupado;
      return nullptr;
    }
  }
  const QFileInfo fi(ResolverNombre(rutaPedida));
  const QString ruta = fi.absoluteFilePath();
  for (auto& a : archivos_)
    if (a->ruta == ruta) {
      pedidas_.emplace_back(rutaPedida, a.get());
      *ok = true;
      return a.get();
    }
  // Only this store's own files, "<base>.<extension>" in its folder (in the program
  // folder also its work files).
  const QFileInfo fb(base_);
  if (base_.trimmed().isEmpty() || QDir::cleanPath(fi.absolutePath()) != QDir::cleanPath(fb.absolutePath()) ||
      !ArchivoDeTransaccion(fi.fileName(), fb.absolutePath(), fb.fileName())) {
    Fallo(rutaPedida, QStringLiteral("El archivo no pertenece al almacén."));
    return nullptr;
  }
  auto a = std::make_unique<Archivo>();
  a->ruta = ruta;
  a->nombre = fi.fileName();
  const int fd = ::open(Nativo(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      FalloErrno(ruta, errno);
      return nullptr;
    }
  } else {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      Fallo(ruta, QStringLiteral("No es un archivo de datos."));
      return nullptr;
    }
    a->fd = fd;
    a->existia = true;
    a->largoOriginal = a->baseValida = a->largo = int64_t(st.st_size);
  }
  archivos_.push_back(std::move(a));
  pedidas_.emplace_back(rutaPedida, archivos_.back().get());
  *ok = true;
  return archivos_.back().get();
}

QString TransaccionAlmacen::PrimerArchivo() const {
  for (const auto& a : archivos_)
    if (a->Cambiado()) return a->ruta;
  return {};
}

int64_t TransaccionAlmacen::Largo(const QString& ruta) {
  bool ok;
  Archivo* a = Buscar(ruta, &ok);
  return ok ? a->largo : -1;
}

bool TransaccionAlmacen::Leer(const QString& ruta, int64_t desde, size_t cuantos, std::string* datos) {
  bool ok;
  Archivo* a = Buscar(ruta, &ok);
  if (!ok) return false;
  const int64_t hasta = desde + int64_t(cuantos);
  if (desde < 0 || hasta > a->largo)
    return Fallo(a->ruta, QStringLiteral("Lectura fuera del archivo (byte %1 de %2).").arg(hasta).arg(a->largo));
  if (a->reemplazo) {
    datos->assign(a->contenido, size_t(desde), cuantos);
    return true;
  }
  datos->assign(cuantos, ' ');
  const int64_t finDisco = std::min(hasta, a->baseValida);
  if (desde < finDisco) {
    int e = 0;
    if (!LeerEn(a->fd, desde, datos->data(), size_t(finDisco - desde), &e))
      return Fallo(a->ruta, e ? TextoErrno(e) : QStringLiteral("El archivo se acortó durante la lectura."));
  }
  auto it = a->tramos.upper_bound(desde);
  if (it != a->tramos.begin()) --it;
  for (; it != a->tramos.end() && it->first < hasta; ++it) {
    const int64_t ini = std::max(desde, it->first);
    const int64_t fin = std::min(hasta, it->first + int64_t(it->second.size()));
    if (ini < fin) std::memcpy(datos->data() + (ini - desde), it->second.data() + (ini - it->first), size_t(fin - ini));
  }
  return true;
}

bool TransaccionAlmacen::Escribir(const QString& ruta, int64_t desde, std::string_view datos) {
  bool ok;
  Archivo* a = Buscar(ruta, &ok);
  if (!ok) return false;
  if (desde < 0 || desde > a->largo)
    return Fallo(a->ruta, QStringLiteral("Escritura fuera del archivo (byte %1 de %2).").arg(desde).arg(a->largo));
  if (datos.empty()) return true;
  const int64_t hasta = desde + int64_t(datos.size());
  if (a->reemplazo) {
    if (size_t(hasta) > a->contenido.size()) a->contenido.resize(size_t(hasta));
    a->contenido.replace(size_t(desde), datos.size(), datos);
    a->largo = int64_t(a->contenido.size());
    return true;
  }
  // The common case: a record written again where it was written before.
  if (auto igual = a->tramos.find(desde); igual != a->tramos.end() && igual->second.size() == datos.size()) {
    igual->second.assign(datos);
    return true;
  }
  // Writes it overlaps become one with it.
  auto it = a->tramos.upper_bound(desde);
  if (it != a->tramos.begin() && std::prev(it)->first + int64_t(std::prev(it)->second.size()) > desde) --it;
  int64_t ini = desde, fin = hasta;
  auto primero = it;
  for (; it != a->tramos.end() && it->first < hasta; ++it) {
    ini = std::min(ini, it->first);
    fin = std::max(fin, it->first + int64_t(it->second.size()));
  }
  std::string junto;
  if (ini < desde || fin > hasta) {
    if (!Leer(a->ruta, ini, size_t(std::min(fin, a->largo) - ini), &junto)) return false;
    junto.resize(size_t(fin - ini), ' ');
    junto.replace(size_t(desde - ini), datos.size(), datos);
  } else {
    junto.assign(datos);
  }
  a->tramos.erase(primero, it);
  a->tramos.emplace(ini, std::move(junto));
  a->largo = std::max(a->largo, hasta);
  return true;
}

bool TransaccionAlmacen::Anexar(const QString& ruta, std::string_view datos) {
  const int64_t largo = Largo(ruta);
  return largo >= 0 && Escribir(ruta, largo, datos);
}

bool TransaccionAlmacen::Truncar(const QString& ruta, int64_t largo) {
  bool ok;
  Archivo* a = Buscar(ruta, &ok);
  if (!ok) return false;
  if (largo < 0 || largo > a->largo) return Fallo(a->ruta, QStringLiteral("Largo no válido: %1.").arg(largo));
  if (a->reemplazo) {
    a->contenido.resize(size_t(largo));
    a->largo = largo;
    return true;
  }
  a->largo = largo;
  a->baseValida = std::min(a->baseValida, largo);
  auto it = a->tramos.lower_bound(largo);
  a->tramos.erase(it, a->tramos.end());
  if (!a->tramos.empty()) {
    auto& [desde, datos] = *a->tramos.rbegin();
    if (desde + int64_t(datos.size()) > largo) datos.resize(size_t(largo - desde));
  }
  return true;
}

bool TransaccionAlmacen::Reemplazar(const QString& ruta, std::string contenido) {
  bool ok;
  Archivo* a = Buscar(ruta, &ok);
  if (!ok) return false;
  a->reemplazo = true;
  a->tramos.clear();
  a->contenido = std::move(contenido);
  a->largo = int64_t(a->contenido.size());
  return true;
}

void TransaccionAlmacen::InformarAvance(Progreso* avance, const QString& titulo) {
  avance_ = avance;
  if (!avance || titulo.isEmpty()) return;
  avance->Titulo(titulo);
  avance->Paso(0);
}

bool TransaccionAlmacen::Confirmar() {
  if (!resultado_.Correcto) {
    Descartar();
    return false;
  }
  ControlTransaccion& control = EstadoControl();
  std::vector<Archivo*> cambiados;
  for (auto& a : archivos_)
    if (a->Cambiado()) cambiados.push_back(a.get());
  if (cambiados.empty()) {
    Descartar();
    return true;
  }
  // Every file it writes judged now, before anything is made: the store still where it was
  // opened, each file this user's to write (kernel/guardia.h).
  for (Archivo* a : cambiados)
    if (JuzgarArchivo(Nativo(a->ruta), a->existia ? UsoArchivo::Escribir : UsoArchivo::Crear) != 0) {
      FalloErrno(a->ruta, errno);
      Descartar();
      return false;
    }

  // The advance: each range of a file saved aside, then written; a file replaced whole, or
  // cut, counts one more each time.
  int64_t pasos = 0, hechos = 0;
  for (Archivo* a : cambiados) pasos += 2 * (int64_t(a->tramos.size()) + 1);
  AvancePorcentaje porcentaje(avance_);
  auto avanzar = [&] { porcentaje.Poner(++hechos, pasos); };

  // The undo data: what each file holds now where the save will write or cut it. A file
  // replaced whole keeps its old self aside instead.
  std::vector<ArchivoDeshacer> deshacer;
  for (Archivo* a : cambiados) {
    ArchivoDeshacer d;
    d.nombre = a->nombre;
    d.ruta = a->ruta;
    d.existia = a->existia;
    d.reemplazo = a->reemplazo;
    if (a->existia) {
      struct stat st;
      if (::fstat(a->fd, &st) != 0) {
        FalloErrno(a->ruta, errno);
        Descartar();
        return false;
      }
      d.largo = int64_t(st.st_size);
      auto guardar = [&](int64_t ini, int64_t fin) {
        fin = std::min(fin, d.largo);
        if (ini >= fin) return true;
        RangoDeshacer r;
        r.desde = ini;
        r.datos.resize(size_t(fin - ini));
        int e = 0;
        if (LeerEn(a->fd, ini, r.datos.data(), r.datos.size(), &e)) {
          d.rangos.push_back(std::move(r));
          return true;
        }
        return Fallo(a->ruta, e ? TextoErrno(e) : QStringLiteral("El archivo se acortó durante la lectura."));
      };
      // A file this user may not write is refused before the journal is made, so that a
      // save that cannot be done writes nothing and leaves nothing behind. Replacing by
      // rename would get past the file's protection: refused as a write is.
      const int w = ::open(Nativo(a->ruta).constData(), O_WRONLY | O_CLOEXEC);
      bool ok = w >= 0 || FalloErrno(a->ruta, errno);
      if (w >= 0) ::close(w);
      if (ok && !a->reemplazo) {
        for (const auto& [desde, datos] : a->tramos) {
          ok = ok && guardar(desde, desde + int64_t(datos.size()));
          avanzar();
        }
        ok = ok && guardar(a->baseValida, d.largo);
      }
      if (!ok) {
        Descartar();
        return false;
      }
    }
    deshacer.push_back(std::move(d));
    avanzar();
  }

  // Every write counts for the tests' failure injection; a failing one writes half.
  bool cortado = false;
  auto toca = [&] {
    ++control.Escrituras;
    if (control.FallarEnEscritura <= 0 || control.Escrituras != control.FallarEnEscritura) return false;
    if (control.Cortar) {
      cortado = true;
      if (control.AlCortar) control.AlCortar();
    }
    return true;
  };
  auto escribir = [&](int fd, int64_t desde, const std::string& datos, int* e) {
    if (toca()) {
      (void)EscribirEn(fd, desde, datos.data(), datos.size() / 2, e);
      *e = ENOSPC;
      return false;
    }
    return EscribirEn(fd, desde, datos.data(), datos.size(), e);
  };

  // 1. The journal's file, locked, under its name of a journal not yet whole; its six
  // characters name the new and old files of the replacements too. The journal is the
  // save's own work file, which the user never chose: a failure to make or write it is
  // told of the first file the save writes.
  const QString primero = PrimerArchivo();
  const QString carpeta = QFileInfo(base_).absolutePath();
  QByteArray enCurso;
  int diario = -1;
  int e = 0;
  bool ok = false;
  // Another user's recovery may take a journal file made a moment ago, not locked yet,
  // for one a killed save left, and remove it: locked and still under its name, it is
  // this save's; otherwise another one is made.
  for (int intento = 0; intento < 5 && !ok; ++intento) {
    if (diario >= 0) ::close(diario);
    enCurso = Nativo(PrefijoDiarioEnCurso(base_)) + "XXXXXX";
    // Readable by the other users: whoever opens the store next undoes a save cut short.
    diario = CrearArchivoUnico(&enCurso);
    if (diario < 0) {
      FalloErrno(primero, errno, false);
      Descartar();
      return false;
    }
    if (control.AlCrearDiario) control.AlCrearDiario();
    ok = Bloquear(diario);
    e = ok ? 0 : errno;
    struct stat abierto, nombrado;
    const bool nombre = ok && ::fstat(diario, &abierto) == 0 && ::stat(enCurso.constData(), &nombrado) == 0 &&
                        abierto.st_dev == nombrado.st_dev && abierto.st_ino == nombrado.st_ino;
    if (!ok && e != EAGAIN && e != EACCES) break;  // the folder takes no locks
    ok = nombre;
    if (!ok && !e) e = ENOENT;
  }
  const QString sufijo = QFile::decodeName(enCurso.right(6));
  const QByteArray plantilla = Nativo(PrefijoDiarioTransaccion(base_)) + enCurso.right(6);
  QString fallido = ok ? QString() : primero;

  // 2. The new files of the replacements, written beside, flushed and checked.
  std::vector<QByteArray> nuevos;
  for (size_t i = 0; ok && i < cambiados.size(); ++i) {
    Archivo* a = cambiados[i];
    if (!a->reemplazo) continue;
    const QByteArray nuevo = Nativo(NuevoDe(a->ruta, sufijo));
    const int fd = AbrirArchivo(nuevo, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
    if (fd < 0) {
      ok = false, e = errno, fallido = a->ruta;
      break;
    }
    nuevos.push_back(nuevo);
    ok = escribir(fd, 0, a->contenido, &e);
    if (ok && ::fchmod(fd, mode_t(ModoArchivoNuevo(a->ruta))) != 0) ok = false, e = errno;
    if (ok && ::fdatasync(fd) != 0) ok = false, e = errno;
    struct stat st;
    if (ok && ::fstat(fd, &st) != 0) ok = false, e = errno;
    if (ok && st.st_size != off_t(a->contenido.size())) ok = false, e = EIO;
    ::close(fd);
    if (!ok) fallido = a->ruta;
  }

  // 3. The journal, on disk before any store file changes.
  if (ok && !cortado) {
    const std::string bytesDiario = Serializar(deshacer);
    ok = escribir(diario, 0, bytesDiario, &e);
    if (ok && ::fdatasync(diario) != 0) ok = false, e = errno;
    if (ok && ::rename(enCurso.constData(), plantilla.constData()) != 0) ok = false, e = errno;
    if (!ok) fallido = primero;
  }
  if (cortado) {  // the tests' kill: the journal not yet whole, new files left behind
    ::close(diario);
    Descartar();
    return FalloErrno(fallido, e, false);
  }
  if (!ok) {
    for (const QByteArray& n : nuevos) ::unlink(n.constData());
    ::unlink(enCurso.constData());
    ::close(diario);
    FalloErrno(fallido, e, false);
    Descartar();
    return false;
  }
  SincronizarCarpeta(carpeta);

  // 4. The writes. Every file is flushed before the journal goes.
  std::vector<char> alcanzado(cambiados.size(), 0);
  for (size_t i = 0; ok && i < cambiados.size(); ++i) {
    Archivo* a = cambiados[i];
    if (a->reemplazo) continue;
    // A file the save creates must still be missing: its undo removes it. One that could
    // not be opened was not written, and has nothing to put back.
    const int fd = AbrirArchivo(Nativo(a->ruta), O_RDWR | O_CLOEXEC | (a->existia ? 0 : O_CREAT | O_EXCL));
    if (fd < 0) {
      ok = false, e = errno;
    } else {
      alcanzado[i] = 1;
      const int64_t largoDisco = deshacer[i].largo;
      if (a->baseValida < largoDisco) {
        if (toca()) ok = false, e = EIO;
        else if (::ftruncate(fd, off_t(a->baseValida)) != 0) ok = false, e = errno;
      }
      for (auto it = a->tramos.begin(); ok && it != a->tramos.end(); ++it) {
        ok = escribir(fd, it->first, it->second, &e);
        avanzar();
      }
      if (ok && std::max(largoDisco, a->largo) != a->largo && ::ftruncate(fd, off_t(a->largo)) != 0)
        ok = false, e = errno;
      if (ok && ::fdatasync(fd) != 0) ok = false, e = errno;
      ::close(fd);
    }
    if (!ok) fallido = a->ruta;
  }
  // 5. The replacements: the old file linked aside, the new one renamed onto it. A file
  // the save creates must still be missing.
  for (size_t i = 0; ok && i < cambiados.size(); ++i) {
    Archivo* a = cambiados[i];
    if (!a->reemplazo) continue;
    const QByteArray destino = Nativo(a->ruta);
    if (a->existia) {
      if (toca()) ok = false, e = EIO;
      else if (::link(destino.constData(), Nativo(ViejoDe(a->ruta, sufijo)).constData()) != 0) ok = false, e = errno;
    }
    if (ok) {
      const QByteArray nuevo = Nativo(NuevoDe(a->ruta, sufijo));
      if (toca()) ok = false, e = EIO;
      else if (RenombrarSobre(nuevo, destino, a->existia ? 0u : unsigned(RENAME_NOREPLACE)) != 0)
        ok = false, e = errno;
      else alcanzado[i] = 1;
    }
    if (!ok) fallido = a->ruta;
  }
  if (cortado) {  // the tests' kill: nothing put back, the journal stays
    ::close(diario);
    Descartar();
    return FalloErrno(fallido, e, false);
  }
  if (!ok) {
    if (e == EEXIST) Fallo(fallido, QStringLiteral("Otro usuario creó el archivo durante la grabación."));
    else FalloErrno(fallido, e, false);
    // 6. Put back, from memory, every file the save reached, the last first: never refused.
    const SinJuicio deshaciendo;
    bool restaurado = true;
    QString motivo;
    for (size_t i = cambiados.size(); i-- > 0;) {
      if (deshacer[i].reemplazo)
        restaurado = RestaurarReemplazo(deshacer[i], sufijo, alcanzado[i] != 0, &motivo) && restaurado;
      else if (alcanzado[i])
        restaurado = Restaurar(deshacer[i], sufijo, &motivo) && restaurado;
    }
    if (restaurado) {
      ::unlink(plantilla.constData());
      SincronizarCarpeta(carpeta);
    } else {
      resultado_.Motivo += QStringLiteral("\nNo fue posible dejar los archivos como estaban (%1); se restaurarán "
                                          "antes de la próxima grabación.")
                               .arg(motivo);
    }
    ::close(diario);
    Descartar();
    return false;
  }
  SincronizarCarpeta(carpeta);
  // 7. Done: without its journal the save stands; the old files of the replacements go.
  if (::unlink(plantilla.constData()) != 0) {
    // A journal left behind would undo a finished save: empty it, which makes it void.
    (void)::ftruncate(diario, 0);
    (void)::fdatasync(diario);
  }
  SincronizarCarpeta(carpeta);
  for (const ArchivoDeshacer& d : deshacer)
    if (d.reemplazo && d.existia) ::unlink(Nativo(ViejoDe(d.ruta, sufijo)).constData());
  ::close(diario);
  Descartar();
  porcentaje.Poner(pasos, pasos);
  return true;
}

bool DeshacerTransaccionesPendientes(const QString& base, QString* error) {
  // What a save cut short left is put back whatever command finds it.
  const SinJuicio deshaciendo;
  if (error) error->clear();
  if (base.trimmed().isEmpty()) return true;
  const QFileInfo fb(base);
  const QDir carpeta = fb.dir();
  const QString prefijo = QFileInfo(PrefijoDiarioTransaccion(base)).fileName();
  const QString prefijoEnCurso = QFileInfo(PrefijoDiarioEnCurso(base)).fileName();
  const QStringList nombres = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System);
  // Journals a killed save never finished writing: no store file was touched.
  for (const QString& n : nombres) {
    if (!n.startsWith(prefijoEnCurso, Qt::CaseInsensitive) || n.size() != prefijoEnCurso.size() + 6) continue;
    const QByteArray nativo = Nativo(carpeta.filePath(n));
    const int fd = ::open(nativo.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (Bloquear(fd)) ::unlink(nativo.constData());
    ::close(fd);
  }
  bool todo = true;
  auto fallo = [&](const QString& texto) {
    todo = false;
    if (error && error->isEmpty()) *error = texto;
  };
  for (const QString& n : nombres) {
    if (!n.startsWith(prefijo, Qt::CaseInsensitive) || n.size() != prefijo.size() + 6) continue;
    const QString ruta = carpeta.filePath(n);
    const QByteArray nativo = Nativo(ruta);
    const int fd = ::open(nativo.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    // Gone since the folder was listed: its save finished (another user's, a moment ago).
    if (fd < 0 && errno == ENOENT) continue;
    if (fd < 0) {
      const int e = errno;
      fallo(QStringLiteral("No fue posible abrir el archivo:\n%1\n%2").arg(ruta, TextoErrno(e)) +
            ConsejoDeshacer(ruta, e));
      continue;
    }
    if (EstadoControl().AlAbrirDiario) EstadoControl().AlAbrirDiario(ruta);
    if (!Bloquear(fd)) {  // a save still running in another process
      ::close(fd);
      continue;
    }
    struct stat st;
    std::string bytes;
    bool leido = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Removed between the open and the lock: its save finished, and undoing it now
    // would put the old bytes back over a completed save.
    if (leido && st.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    int e = 0;
    if (leido) {
      bytes.resize(size_t(st.st_size));
      leido = LeerEn(fd, 0, bytes.data(), bytes.size(), &e);
    }
    if (!leido) {
      ::close(fd);
      fallo(QStringLiteral("No fue posible leer el archivo:\n%1").arg(ruta) + ConsejoDeshacer(ruta, e));
      continue;
    }
    std::vector<ArchivoDeshacer> archivos;
    bool restaurado = true;
    QString motivo, cual;
    int errorRestaurar = 0;
    const Diario diario = Interpretar(bytes, carpeta, fb.fileName(), &archivos);
    if (diario == Diario::Ajeno) {
      ::close(fd);
      fallo(QStringLiteral("El archivo:\n%1\nnombra archivos que no son del almacén; no se ha aplicado.").arg(ruta));
      continue;
    }
    if (diario == Diario::Valido) {
      // Last file first, as a failed save puts them back.
      for (size_t i = archivos.size(); i-- > 0;)
        if (!Restaurar(archivos[i], n.right(6), &motivo, &errorRestaurar))
          restaurado = false, cual = archivos[i].ruta;
    }
    // A journal that is not whole was cut short before the save wrote anything.
    if (restaurado) {
      ::unlink(nativo.constData());
      SincronizarCarpeta(carpeta.absolutePath());
    } else {
      fallo(QStringLiteral("No fue posible restaurar el archivo:\n%1\n%2").arg(cual, motivo) +
            ConsejoDeshacer(cual, errorRestaurar));
    }
    ::close(fd);
  }
  // Changes made together with other stores are settled once this store's own are undone.
  if (todo) todo = ResolverCambiosEnlazados(base, nombres, error);
  // New and old files of replacements whose journal is gone: never part of the store,
  // or left by a save that was complete.
  const QStringList restantes = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& n : restantes) {
    if (n.size() < 11) continue;
    const QString marca = n.mid(n.size() - 10, 4);
    if (marca != QLatin1String(".~tn") && marca != QLatin1String(".~ta")) continue;
    const QString nombre = n.left(n.size() - 10);
    if (!ArchivoDeTransaccion(nombre, carpeta.absolutePath(), fb.fileName())) continue;
    const QString sufijo = n.right(6);
    if (QFileInfo::exists(carpeta.filePath(prefijo + sufijo)) || QFileInfo::exists(carpeta.filePath(prefijoEnCurso + sufijo)))
      continue;
    // A work file of the program folder may be another base's save there, still going on.
    if (!NombrePropio(nombre, fb.fileName()) &&
        !carpeta.entryList({QStringLiteral("*.~tx") + sufijo, QStringLiteral("*.~tw") + sufijo},
                           QDir::Files | QDir::Hidden | QDir::System)
             .isEmpty())
      continue;
    ::unlink(Nativo(carpeta.filePath(n)).constData());
  }
  QuitarBloqueoGrabacionAbandonado(base);
  return todo;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "transaccion", &ReiniciarControlTransaccion);
}  // namespace

}  // namespace velmara
