#include "kernel/reemplazo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <system_error>
#include <utility>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/estado_proceso.h"
#include "kernel/paralelo.h"
#include "kernel/registros.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"

namespace velmara {

ControlReemplazo& ControlPruebasReemplazo() {
  static ControlReemplazo c;
  return c;
}

void ReiniciarControlReemplazo() { ControlPruebasReemplazo() = ControlReemplazo{}; }

FalloArchivo FalloDeSistema(const QString& archivo, int codigo) {
  return {archivo, codigo ? TextoErrno(codigo) : QString()};
}

namespace {

// Writes the bytes to a new uniquely named file beside the target and leaves it open in
// *descriptor, so that every new file is written before any is flushed (the disk then
// works on the first while the next is written). `modo` is the permissions the new file
// takes; `fallar` makes the write fail as a full disk would (the tests' injected failure).
// Safe to run for several files at once: it touches no state of the process. On failure
// *codigo holds the system's reason.
bool EscribirTemporal(const QString& destino, std::string_view datos, mode_t modo, bool fallar, QString* temporal,
                      int* descriptor, int* codigo) {
  // The new file is locked from its creation until the replacement ends, so that a store
  // opened meanwhile (which removes the new files of replacements that were killed) leaves it
  // alone; one removed before the lock was taken is made again.
  QByteArray plantilla;
  int fd = -1;
  for (int intento = 0; fd < 0 && intento < 100; ++intento) {
    plantilla = QFile::encodeName(destino) + ".~rcXXXXXX";
    errno = 0;
    fd = CrearArchivoUnico(&plantilla);
    if (fd < 0) {
      *codigo = errno ? errno : EIO;
      return false;
    }
    if (!BloquearArchivoTrabajo(fd)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    *codigo = EAGAIN;
    return false;
  }
  *temporal = QFile::decodeName(plantilla);
  bool ok = !fallar;
  size_t hecho = 0;
  // The disk is asked to start on each slice as soon as it is written, so that it works
  // while the rest is copied (a large file no longer reaches it all at once at the end).
  constexpr size_t tramo = size_t(8) << 20;
  size_t enviado = 0;  // what the disk was asked to start on
  while (ok && hecho < datos.size()) {
    const ssize_t w = ::write(fd, datos.data() + hecho, std::min(tramo, datos.size() - hecho));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    hecho += size_t(w);
    if (hecho - enviado >= tramo && hecho < datos.size()) {
      const int antes = errno;  // only advice: a failure of the write tells its own reason
      ::sync_file_range(fd, off_t(enviado), off_t(hecho - enviado), SYNC_FILE_RANGE_WRITE);
      errno = antes;
      enviado = hecho;
    }
  }
  if (ok && ::fchmod(fd, modo) != 0) ok = false;
  // The disk starts on the rest of this file now, while the others are still being
  // written; the flush before the journal then finds most of it done. Only advice:
  // failures show there.
  if (ok) ::sync_file_range(fd, off_t(enviado), 0, SYNC_FILE_RANGE_WRITE);
  if (!ok) {
    *codigo = errno ? errno : ENOSPC;  // a failure the tests inject acts as a full disk
    ::close(fd);
    ::unlink(plantilla.constData());
    temporal->clear();
    return false;
  }
  *descriptor = fd;
  return true;
}

// The permissions the new file takes when the store file is there.
bool ModoExistente(const QString& destino, mode_t* modo) {
  struct stat st;
  if (::stat(QFile::encodeName(destino).constData(), &st) != 0) return false;
  // Beside a store, the bits of its header, as every file the program writes there.
  *modo = mode_t(ModoArchivoNuevo(destino));
  return true;
}


// True when the file already holds exactly these bytes (then it is left alone).
bool MismoContenido(const QString& ruta, std::string_view datos) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool igual = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) == datos.size();
  // Read in chunks rather than mapped: a file cut short by someone outside the program
  // while it is mapped would end the process.
  std::vector<char> buf(size_t(1) << 20);
  size_t hecho = 0;
  while (igual && hecho < datos.size()) {
    const ssize_t r = ::read(fd, buf.data(), std::min(buf.size(), datos.size() - hecho));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || std::memcmp(buf.data(), datos.data() + hecho, size_t(r)) != 0) igual = false;
    else hecho += size_t(r);
  }
  ::close(fd);
  return igual;
}

struct Paso {
  QString temporal;  // empty: the target is removed
  QString destino;
};

// The files a replacement puts aside, held open until it ends. The last close of a file
// that is no longer named frees its blocks and drops its cached pages, which for a whole
// store takes a good part of a second: that is done on another thread, not while the
// user waits for the store.
class Apartados {
 public:
  Apartados() = default;
  Apartados(const Apartados&) = delete;
  Apartados& operator=(const Apartados&) = delete;
  ~Apartados() {
    if (fds_.empty()) return;
    auto cerrar = [](std::vector<int> fds) {
      for (int fd : fds) ::close(fd);
    };
    try {
      std::thread(cerrar, fds_).detach();
    } catch (...) {
      cerrar(fds_);  // no thread to be had: closed here
    }
  }
  // Before `ruta` loses its name: a regular file there is kept open.
  void Guardar(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return;
    }
    try {
      fds_.push_back(fd);
    } catch (...) {
      ::close(fd);
    }
  }

 private:
  std::vector<int> fds_;
};

// cortarTras > 0: stops after that many renames (the tests' kill during the renames),
// through alCortar when given. `trasPaso`, when given, is called after each step.
bool AplicarPasos(const std::vector<Paso>& pasos, int cortarTras = 0, void (*alCortar)() = nullptr,
                  const std::function<void()>& trasPaso = {}) {
  bool ok = true;
  int renombres = 0;
  Apartados apartados;
  for (const Paso& p : pasos) {
    if (cortarTras > 0 && renombres == cortarTras) {
      if (alCortar) alCortar();
      return false;
    }
    ++renombres;
    if (p.temporal.isEmpty()) {
      if (QFileInfo::exists(p.destino)) {
        apartados.Guardar(p.destino);
        ok = BorrarArchivo(p.destino) && ok;
      }
    } else if (QFileInfo::exists(p.temporal)) {
      apartados.Guardar(p.destino);
      ok = RenombrarSobre(QFile::encodeName(p.temporal), QFile::encodeName(p.destino)) == 0 && ok;
    }
    if (trasPaso) trasPaso();
  }
  return ok;
}

}  // namespace

EscrituraAnticipada::~EscrituraAnticipada() {
  if (fd >= 0) ::close(fd);
  if (!temporal.isEmpty()) ::unlink(QFile::encodeName(temporal).constData());
}

void EscribirAnticipado(const QString& destino, const BytesArchivo& datos, EscrituraAnticipada* e, int modoNuevo,
                        bool siempre) {
  mode_t modo = 0;
  const bool igual = !siempre && (datos.SinCambios() || MismoContenido(destino, datos.Vista()));
  const bool existe = !igual && ModoExistente(destino, &modo);
  if (!igual && !existe) {
    if (modoNuevo < 0) return;  // a file that is not there is left to the replacement
    modo = mode_t(modoNuevo);
  }
  if (igual) {
    e->igual = true;
  } else if (EscribirTemporal(destino, datos.Vista(), modo, false, &e->temporal, &e->fd, &e->codigo)) {
    // Flushed now, while the rest of the task runs; a flush that fails counts as a
    // failed write (its error would not be told a second time).
    e->ok = ::fdatasync(e->fd) == 0;
    if (!e->ok) {
      e->codigo = errno ? errno : EIO;
      ::close(e->fd);
      e->fd = -1;
      ::unlink(QFile::encodeName(e->temporal).constData());
      e->temporal.clear();
    }
  }
  e->hecha = true;
}

void FecharAhora(EscrituraAnticipada* e) {
  if (!e->hecha || !e->ok || e->fd < 0) return;
  const struct timespec tiempos[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
  if (::futimens(e->fd, tiempos) == 0) return;
  e->ok = false;
  e->codigo = errno ? errno : EIO;
  ::close(e->fd);
  e->fd = -1;
  ::unlink(QFile::encodeName(e->temporal).constData());
  e->temporal.clear();
}

bool AdoptarArchivoEscrito(const QString& trabajo, const QString& destino, EscrituraAnticipada* e,
                           FalloArchivo* fallo) {
  const QByteArray nativo = QFile::encodeName(trabajo);
  auto fallar = [&](const QString& archivo, int codigo) {
    if (fallo) *fallo = FalloDeSistema(archivo, codigo ? codigo : EIO);
    return false;
  };
  const int fd = ::open(nativo.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fallar(trabajo, errno);
  // Locked before it takes its new name, so that a store opened meanwhile never takes it
  // for the leftover of a replacement that was killed.
  const mode_t modo = mode_t(ModoArchivoNuevo(destino));
  if (!BloquearArchivoTrabajo(fd) || ::fchmod(fd, modo) != 0) {
    const int codigo = errno;
    ::close(fd);
    return fallar(trabajo, codigo);
  }
  for (int intento = 0; intento < 100; ++intento) {
    QByteArray plantilla = QFile::encodeName(destino) + ".~rcXXXXXX";
    const int marcador = CrearArchivoUnico(&plantilla);
    if (marcador < 0) break;
    ::close(marcador);
    if (::rename(nativo.constData(), plantilla.constData()) == 0) {
      e->hecha = true;
      e->ok = true;
      e->igual = false;
      e->fd = fd;
      e->temporal = QFile::decodeName(plantilla);
      return true;
    }
    const int codigo = errno;
    ::unlink(plantilla.constData());
    if (codigo != ENOENT) {
      ::close(fd);
      return fallar(destino, codigo);
    }
  }
  const int codigo = errno;
  ::close(fd);
  return fallar(destino, codigo);
}

void EscriturasEnCurso::Lanzar(const QString& destino, const BytesArchivo& datos, EscrituraAnticipada* e,
                               bool siempre) {
  // The permissions a file not there yet would take are found here, before the writing
  // thread starts: what the folder holds when the task begins decides them.
  const int modoNuevo = int(ModoArchivoNuevo(destino));
  auto escribir = [&destino, &datos, e, modoNuevo, siempre] {
    try {
      EscribirAnticipado(destino, datos, e, modoNuevo, siempre);
    } catch (...) {
      e->hecha = false;  // the replacement writes the file itself
    }
  };
  try {
    hilos_.emplace_back([escribir] { escribir(); });
  } catch (const std::system_error&) {
    escribir();  // no thread to be had: written here
  }
}

void EscriturasEnCurso::Esperar(const std::function<void(size_t hechas, size_t total)>& trasUna) {
  for (size_t k = 0; k < hilos_.size(); ++k) {
    if (hilos_[k].joinable()) hilos_[k].join();
    if (trasUna) trasUna(k + 1, hilos_.size());
  }
  hilos_.clear();
}

bool ReemplazarArchivos(const QString& base, const QString& rutaDiario, const std::vector<SalidaReemplazo>& salidas,
                        void (*antesDeReemplazar)(void*), void* datos, FalloArchivo* fallo,
                        std::vector<size_t>* reemplazados, const AvanceReemplazo& avance) {
  return ReemplazarArchivos(
      base, rutaDiario, salidas,
      [&] {
        if (antesDeReemplazar) antesDeReemplazar(datos);
        return true;
      },
      fallo, reemplazados, avance);
}

bool ReemplazarArchivos(const QString& base, const QString& rutaDiario, const std::vector<SalidaReemplazo>& salidas,
                        const std::function<bool()>& confirmar, FalloArchivo* fallo, std::vector<size_t>* reemplazados,
                        const AvanceReemplazo& avance) {
  if (reemplazados) reemplazados->clear();
  std::vector<Paso> pasos;
  std::vector<int> abiertos;
  std::vector<QString> nombresAbiertos;  // the target of each open new file
  bool fallado = false;  // the first failure is the one told; undoing may fail again
  auto fallar = [&](const QString& archivo, int codigo) {
    if (fallo && !fallado) *fallo = FalloDeSistema(archivo, codigo);
    fallado = true;
  };
  // A second descriptor of each new file keeps its lock until the replacement ends (the lock
  // belongs to the open file, which the first one closes early to see its errors).
  struct Candados {
    std::vector<int> fds;
    ~Candados() {
      for (int fd : fds) ::close(fd);
    }
  } candados;
  auto cerrar = [&] {
    bool ok = true;
    for (size_t i = 0; i < abiertos.size(); ++i) {
      if (const int d = ::dup(abiertos[i]); d >= 0) candados.fds.push_back(d);
      if (::close(abiertos[i]) != 0 && ok) {
        ok = false;
        fallar(nombresAbiertos[i], errno);
      }
    }
    abiertos.clear();
    nombresAbiertos.clear();
    return ok;
  };
  auto deshacer = [&] {
    cerrar();
    for (const Paso& p : pasos)
      if (!p.temporal.isEmpty()) ::unlink(QFile::encodeName(p.temporal).constData());
  };
  // A file this user may not read or write is never replaced, nor removed: another user's
  // work would go without a word. Named with its owner.
  for (const SalidaReemplazo& s : salidas) {
    if (!NegativaReemplazo(s.destino).isEmpty()) {
      if (fallo) *fallo = {RutaConDueno(s.destino), TextoErrno(EACCES)};
      return false;
    }
  }
  // Every target judged now, before anything is made (kernel/guardia.h): none is replaced
  // when one may not be.
  for (const SalidaReemplazo& s : salidas)
    if (const int e = JuzgarArchivo(QFile::encodeName(s.destino), s.datos ? UsoArchivo::Crear : UsoArchivo::Borrar)) {
      if (fallo) *fallo = FalloDeSistema(s.destino, e);
      return false;
    }
  // Which files changed: those the task left untouched need no look, the others are
  // compared with the disk side by side.
  std::vector<char> iguales(salidas.size(), 0);
  std::vector<size_t> comparar;
  for (size_t i = 0; i < salidas.size(); ++i) {
    const SalidaReemplazo& s = salidas[i];
    if (!s.datos || s.siempre) continue;
    if (s.anticipada && s.anticipada->hecha) iguales[i] = s.anticipada->igual;
    else if (s.datos->SinCambios()) iguales[i] = 1;
    else comparar.push_back(i);
  }
  // The steps told: each comparison, then for each output its write, its flush and its
  // rename (those it needs none of counted done at once), the journal and the confirmation.
  const int64_t n = int64_t(salidas.size()), pasosTotales = int64_t(comparar.size()) + 3 * n + 2;
  int64_t pasosHechos = 0;
  auto avanzar = [&](int64_t mas) {
    pasosHechos += mas;
    if (avance && mas > 0) avance(std::min(pasosHechos, pasosTotales), pasosTotales);
  };
  // Counted by a parallel round from its start: each call the round's count so far.
  auto contarRonda = [&] {
    return [&, desde = pasosHechos](size_t hechas) { avanzar(desde + int64_t(hechas) - pasosHechos); };
  };
  HacerEnParaleloContando(
      comparar.size(),
      [&](size_t k) {
        const size_t i = comparar[k];
        iguales[i] = MismoContenido(salidas[i].destino, salidas[i].datos->Vista());
      },
      contarRonda());
  // The new files, numbered in order (the n-th write is the one a test makes fail), are
  // written side by side; the first failure in that order is the one told.
  struct Escritura {
    size_t salida = 0;
    EscrituraAnticipada* anticipada = nullptr;  // already written
    mode_t modo = 0;
    bool fallar = false;
    bool ok = false;
    int codigo = 0;
    int fd = -1;
    QString temporal;
  };
  std::vector<Escritura> escrituras;
  ControlReemplazo& control = ControlPruebasReemplazo();
  for (size_t i = 0; i < salidas.size(); ++i) {
    const SalidaReemplazo& s = salidas[i];
    if (iguales[i] || !s.datos) continue;
    Escritura e;
    e.salida = i;
    if (s.anticipada && s.anticipada->hecha) e.anticipada = s.anticipada;
    else e.modo = mode_t(ModoArchivoNuevo(s.destino));  // mkstemp gives 0600
    ++control.Escrituras;
    e.fallar = control.FallarEnEscritura > 0 && control.Escrituras == control.FallarEnEscritura;
    escrituras.push_back(e);
  }
  // The largest first, so that the last one to start does not hold the rest back.
  std::vector<size_t> orden(escrituras.size());
  for (size_t k = 0; k < orden.size(); ++k) orden[k] = k;
  std::stable_sort(orden.begin(), orden.end(), [&](size_t x, size_t y) {
    return salidas[escrituras[x].salida].datos->size() > salidas[escrituras[y].salida].datos->size();
  });
  avanzar(n - int64_t(escrituras.size()));
  HacerEnParaleloContando(orden.size(), [&](size_t k) {
    Escritura& e = escrituras[orden[k]];
    const SalidaReemplazo& s = salidas[e.salida];
    if (EscrituraAnticipada* a = e.anticipada) {
      // Written ahead: taken over as it is (a failure the tests inject undoes it).
      e.ok = a->ok && !e.fallar;
      e.codigo = a->ok ? ENOSPC : a->codigo;
      if (e.ok) {
        e.fd = std::exchange(a->fd, -1);
        e.temporal = std::exchange(a->temporal, QString());
      }
      return;
    }
    if (e.fallar && control.AlCortar) control.AlCortar();
    e.ok = EscribirTemporal(s.destino, s.datos->Vista(), e.modo, e.fallar, &e.temporal, &e.fd, &e.codigo);
  }, contarRonda());
  bool escrito = true;
  size_t siguiente = 0;
  for (size_t i = 0; i < salidas.size(); ++i) {
    const SalidaReemplazo& s = salidas[i];
    if (iguales[i]) continue;
    if (!s.datos && !QFileInfo::exists(s.destino)) continue;
    Paso p;
    p.destino = s.destino;
    if (s.datos) {
      const Escritura& e = escrituras[siguiente++];
      if (!e.ok) {
        if (escrito) fallar(s.destino, e.codigo);
        escrito = false;
        continue;
      }
      p.temporal = e.temporal;
      abiertos.push_back(e.fd);
      nombresAbiertos.push_back(s.destino);
    }
    pasos.push_back(p);
    if (reemplazados) reemplazados->push_back(i);
  }
  if (!escrito) {
    deshacer();
    if (reemplazados) reemplazados->clear();
    return false;
  }
  // Every new file on disk before the journal says they are complete: flushed side by
  // side (the disk takes several at once); the first failure in order is the one told.
  std::vector<int> errorSincronia(abiertos.size(), 0);
  avanzar(n - int64_t(abiertos.size()));
  HacerEnParaleloContando(
      abiertos.size(),
      [&](size_t i) {
        if (::fdatasync(abiertos[i]) != 0) errorSincronia[i] = errno ? errno : EIO;
      },
      contarRonda());
  bool sincronizado = true;
  for (size_t i = 0; i < abiertos.size(); ++i)
    if (errorSincronia[i] && sincronizado) {
      sincronizado = false;
      fallar(nombresAbiertos[i], errorSincronia[i]);
    }
  if (!cerrar() || !sincronizado) {
    deshacer();
    return false;
  }
  // The journal names every new file; once it is on disk the replacement is committed.
  std::string diario;
  for (const Paso& p : pasos) {
    diario += QFile::encodeName(p.temporal).toStdString();
    diario += '\t';
    diario += QFile::encodeName(p.destino).toStdString();
    diario += '\n';
  }
  ++control.Escrituras;
  const bool falla = control.FallarEnEscritura > 0 && control.Escrituras == control.FallarEnEscritura;
  if (falla && control.AlCortar) control.AlCortar();
  errno = 0;
  if (falla || !GrabarArchivoCompleto(rutaDiario, diario)) {
    fallar(rutaDiario, errno ? errno : ENOSPC);
    deshacer();
    return false;
  }
  avanzar(1);
  if (confirmar && !confirmar()) {
    // The save this one stands or falls with did not: nothing is replaced. The journal goes
    // first, so that no later opening renames what is left of it.
    ::unlink(QFile::encodeName(rutaDiario).constData());
    deshacer();
    if (reemplazados) reemplazados->clear();
    return false;
  }
  avanzar(1 + n - int64_t(pasos.size()));
  errno = 0;
  const bool ok = AplicarPasos(pasos, control.CortarTrasRenombrar, control.AlCortar, [&] { avanzar(1); });
  if (ok) BorrarArchivo(rutaDiario);
  else fallar(QFileInfo(base).absolutePath(), errno ? errno : EIO);
  return ok;
}

namespace {

QString NombreDe(const QString& ruta) { return ruta.mid(ruta.lastIndexOf(u'/') + 1); }

// New files of a replacement that was cut short before its journal: "<target>.~rc" and
// six characters. They were never part of the files. Those of a replacement still running
// in another process carry its lock and stay.
void BorrarHuerfanos(const ArchivosDeReemplazo& a) {
  const QFileInfo fi(a.base);
  // Only these files: OBRA must not take those of OBRA.DOS.
  QStringList filtros;
  for (const QString& e : a.extensiones) filtros << fi.fileName() + u'.' + e + QStringLiteral(".~rc??????");
  BorrarArchivosTrabajoAbandonados(fi.absolutePath(), filtros);
  for (const QString& otro : a.otros)
    BorrarArchivosTrabajoAbandonados(QFileInfo(otro).absolutePath(), {NombreDe(otro) + QStringLiteral(".~rc??????")});
}

// The folder of a path as the file system resolves it (links and "..", so that the store
// opened through another spelling of its folder still knows its own journal); empty when
// the folder does not exist.
QString CarpetaReal(const QString& ruta) {
  const qsizetype barra = ruta.lastIndexOf(u'/');
  return QFileInfo(barra < 0 ? QStringLiteral(".") : barra == 0 ? QStringLiteral("/") : ruta.left(barra))
      .canonicalFilePath();
}

// True when the two paths name the same file: the same folder, and the same name without
// regard to case (as store files are found).
bool MismoArchivo(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty() || a.endsWith(u'/') || b.endsWith(u'/')) return false;
  const QString carpeta = CarpetaReal(b);
  return !carpeta.isEmpty() && CarpetaReal(a) == carpeta && NombreDe(a).compare(NombreDe(b), Qt::CaseInsensitive) == 0;
}

// True when the path is one of the files of the set. `borrar`: one it may remove.
bool EsArchivoDe(const ArchivosDeReemplazo& a, const QString& ruta, bool borrar) {
  const QString propio = NombreDe(a.base);
  const QString carpeta = a.base.left(a.base.lastIndexOf(u'/') + 1);
  for (const QString& e : borrar ? a.borrables : a.extensiones)
    if (MismoArchivo(ruta, carpeta + propio + u'.' + e)) return true;
  if (!borrar)
    for (const QString& otro : a.otros)
      if (MismoArchivo(ruta, otro)) return true;
  return false;
}

// True when the path is a new file a replacement wrote for that target: the target's name,
// ".~rc" and the six letters or digits of a unique name; and, while it is still there, a
// plain file (a link could bring anything into the store).
bool EsTemporalDe(const QString& destino, const QString& temporal) {
  const QString prefijo = destino + QStringLiteral(".~rc");
  if (!temporal.startsWith(prefijo) || temporal.size() != prefijo.size() + 6) return false;
  for (qsizetype i = prefijo.size(); i < temporal.size(); ++i) {
    const char16_t c = temporal[i].unicode();
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
  }
  struct stat st;
  if (::lstat(QFile::encodeName(temporal).constData(), &st) != 0) return errno == ENOENT;  // already renamed
  return S_ISREG(st.st_mode);
}

}  // namespace

bool CompletarReemplazoPendiente(const ArchivosDeReemplazo& a, QString* error) {
  // A replacement cut short is finished whatever command finds it.
  const SinJuicio terminando;
  if (error) error->clear();
  const QString& ruta = a.diario;
  if (!QFileInfo::exists(ruta)) {
    BorrarHuerfanos(a);
    return true;
  }
  std::string diario;
  if (!LeerArchivoCompleto(ruta, &diario)) {
    if (error) *error = QStringLiteral("No fue posible leer el archivo:\n%1").arg(ruta);
    return false;
  }
  // Every line is checked before anything is done: a journal that is damaged, or that
  // names files of another store or budget, must not rename or delete anything.
  auto rechazarPor = [&](const QString& motivo) {
    if (error)
      *error = QStringLiteral("No se puede completar la última %1.\n\n"
                              "El registro de cambios pendientes\n%2\n%3\n\n"
                              "No se modificó ningún archivo. Revise o retire el registro\n"
                              "antes de volver a abrir el %4.")
                     .arg(a.tarea, ruta, motivo, a.lugar);
    return false;
  };
  auto rechazar = [&](const QString& archivo) {
    return rechazarPor(QStringLiteral("nombra un archivo que no pertenece a este %1:\n").arg(a.lugar) + archivo);
  };
  std::vector<Paso> pasos;
  size_t i = 0;
  int numero = 0;
  while (i < diario.size()) {
    size_t fin = diario.find('\n', i);
    if (fin == std::string::npos) fin = diario.size();
    const std::string linea = diario.substr(i, fin - i);
    i = fin + 1;
    ++numero;
    const size_t tab = linea.find('\t');
    if (tab == std::string::npos || linea.find('\t', tab + 1) != std::string::npos)
      return rechazarPor(QStringLiteral("tiene una línea que no se puede leer (línea %1):\n").arg(numero) +
                         DeCp1252(linea));
    Paso p;
    p.temporal = QFile::decodeName(QByteArray::fromStdString(linea.substr(0, tab)));
    p.destino = QFile::decodeName(QByteArray::fromStdString(linea.substr(tab + 1)));
    if (!EsArchivoDe(a, p.destino, false)) return rechazar(p.destino);
    if (p.temporal.isEmpty() && !EsArchivoDe(a, p.destino, true)) return rechazar(p.destino);
    if (!p.temporal.isEmpty() && !EsTemporalDe(p.destino, p.temporal)) return rechazar(p.temporal);
    pasos.push_back(p);
  }
  // A removal already done, or a new file already renamed, is simply passed over.
  if (!AplicarPasos(pasos) || !BorrarArchivo(ruta)) {
    if (error)
      *error = QStringLiteral("No fue posible completar la última %1:\n").arg(a.tarea) + a.base +
               QStringLiteral("\nRevise que la carpeta del %1 permita escribir y vuelva a abrirlo.").arg(a.lugar);
    return false;
  }
  BorrarHuerfanos(a);
  return true;
}

// ---- The replacements of this program ----

namespace {
// The store files a rebuild replaces, the only ones its journal may name.
constexpr const char* kArchivosReconstruidos[] = {"ISU", "CEN", "CON", "PRO", "SOL", "ODC", "ING", "EDA",
                                                  "SDA", "TRA", "PGR", "PMO", "INV", "MOV", "IPD"};
// The budget files a refresh rewrites, and those it may remove (listings of a run whose
// results it could not list).
constexpr const char* kArchivosActualizados[] = {"REC", "APU", "ITM", "ACT", "IGR", "RIT", "RCL", "RCP", "DET",
                                                 "BIT", "BCL", "BCP", "RAC", "BAC", "CCP", "PCL", "INV"};
constexpr const char* kArchivosActualizadosBorrables[] = {"RAC", "BAC", "CCP", "PCL", "INV"};
}  // namespace

QString RutaDiarioReconstruccion(const QString& base) { return base + QStringLiteral(".~RCJ"); }

ArchivosDeReemplazo ArchivosReconstruccion(const QString& base) {
  ArchivosDeReemplazo a;
  a.base = base;
  for (const char* e : kArchivosReconstruidos) a.extensiones.push_back(QLatin1String(e));
  // The only file a rebuild removes is the imputation detail it found empty.
  a.borrables = {QStringLiteral("IPD")};
  a.tarea = QStringLiteral("reconstrucción del almacén");
  a.lugar = QStringLiteral("almacén");
  a.diario = RutaDiarioReconstruccion(base);
  return a;
}

bool CompletarReconstruccionPendiente(const QString& base, QString* error) {
  return CompletarReemplazoPendiente(ArchivosReconstruccion(base), error);
}

namespace {
// What the conversion's steps may rewrite: the files of every older version they read and
// write, the header last; and the lists it removes (they are made again when needed).
constexpr const char* kArchivosConvertidos[] = {"ISU", "EMP", "PRO", "CEN", "CON", "CS",  "SOL",
                                                "ODC", "EDA", "SDA", "TRA", "ING", "PGR", "PMO",
                                                "AGR", "AMO", "FRC", "CLN", "CAO"};
constexpr const char* kArchivosConvertidosBorrables[] = {"FRC", "CLN"};
}  // namespace

QString RutaDiarioConversion(const QString& base) { return base + QStringLiteral(".~CVJ"); }

ArchivosDeReemplazo ArchivosConversion(const QString& base) {
  ArchivosDeReemplazo a;
  a.base = base;
  for (const char* e : kArchivosConvertidos) a.extensiones.push_back(QLatin1String(e));
  for (const char* e : kArchivosConvertidosBorrables) a.borrables.push_back(QLatin1String(e));
  a.tarea = QStringLiteral("conversión del almacén");
  a.lugar = QStringLiteral("almacén");
  a.diario = RutaDiarioConversion(base);
  return a;
}

QString RutaDiarioActualizacionPresupuesto(const QString& base) { return base + QStringLiteral(".~PRJ"); }

ArchivosDeReemplazo ArchivosActualizacionPresupuesto(const QString& base, const QString& copiaAlmacen) {
  ArchivosDeReemplazo a;
  a.base = base;
  for (const char* e : kArchivosActualizados) a.extensiones.push_back(QLatin1String(e));
  for (const char* e : kArchivosActualizadosBorrables) a.borrables.push_back(QLatin1String(e));
  if (!copiaAlmacen.isEmpty()) a.otros << ResolverNombre(copiaAlmacen);
  a.diario = RutaDiarioActualizacionPresupuesto(base);
  a.tarea = QStringLiteral("actualización del presupuesto");
  a.lugar = QStringLiteral("presupuesto");
  return a;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "reemplazo", &ReiniciarControlReemplazo);
}  // namespace

}  // namespace velmara
