#include "kernel/bloqueos.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <string>
#include <vector>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/numeros.h"
#include "kernel/bitacora.h"
#include "kernel/permisos.h"
#include "kernel/ventanas_datos.h"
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

struct Titular {
  QString equipo;
  QString usuario;
};

enum class Lectura { Libre, Ocupado, Error };

QString Recortar(const std::string& s) { return DeCp1252(s).trimmed(); }

// Reads who holds the lock file. Libre when there is no file.
Lectura LeerTitular(const QString& ruta, Titular* t) {
  if (ruta.isEmpty() || !ExisteArchivo(ruta)) return Lectura::Libre;
  std::vector<std::string> lineas;
  if (!LeerLineasTexto(ruta, &lineas)) return ExisteArchivo(ruta) ? Lectura::Error : Lectura::Libre;
  t->equipo = lineas.size() > 1 ? Recortar(lineas[1]) : QString();
  t->usuario = lineas.size() > 2 ? Recortar(lineas[2]) : QString();
  return Lectura::Ocupado;
}

// Compared as written to the file, so that a name outside Windows-1252 still knows its
// own lock.
bool EsNuestro(const Titular& t) {
  return ACp1252(t.equipo) == ACp1252(ObtenerNombreEquipo()) && ACp1252(t.usuario) == ACp1252(ObtenerNombreUsuario());
}

std::vector<std::string> Contenido(int proceso) {
  return {TextoNumeroLinea(proceso), ACp1252(ObtenerNombreEquipo()), ACp1252(ObtenerNombreUsuario())};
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
Creacion CrearExclusivo(const QString& ruta, const std::string& bytes) {
  const QByteArray destino = QFile::encodeName(ruta);
  QByteArray plantilla;
  int fd = -1;
  for (int intento = 0; fd < 0 && intento < 100; ++intento) {
    plantilla = QFile::encodeName(PlantillaPrivada(ruta));
    fd = ::mkstemp(plantilla.data());
    if (fd < 0) break;
    if (!BloquearArchivoTrabajo(fd)) {  // removed before the lock: another name
      ::close(fd);
      fd = -1;
    }
  }
  if (fd >= 0) {
    const bool escrito = EscribirTodo(fd, bytes) && ::fsync(fd) == 0;
    const int r = escrito ? ::link(plantilla.constData(), destino.constData()) : -1;
    const int error = errno;
    ::unlink(plantilla.constData());
    ::close(fd);  // its lock goes with it
    if (r == 0) return Creacion::Creado;
    if (escrito && error == EEXIST) return Creacion::Existe;
  }
  const int fd2 = ::open(destino.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd2 < 0) return errno == EEXIST ? Creacion::Existe : Creacion::Error;
  const bool ok = EscribirTodo(fd2, bytes);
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
  MsgBox(QStringLiteral("El proceso al que trata de acceder está siendo utilizado\n") +
             QStringLiteral("actualmente en el equipo [") + t.equipo + QStringLiteral("]\n") +
             QStringLiteral("por el usuario [") + t.usuario + QStringLiteral("]\n") +
             QStringLiteral("o el almacén no se cerró adecuadamente en ese equipo.\n\n") + LineasFinales(),
         Msg::Informacion, QStringLiteral("Proceso Bloqueado"));
}

void AvisarAlmacenBloqueado(const Titular& t) {
  MsgBox(QStringLiteral("En el equipo [") + t.equipo + QStringLiteral("] usuario [") + t.usuario +
             QStringLiteral("] se están realizando\n") +
             QStringLiteral("cálculos que impiden temporalmente el acceso al proceso solicitado.\n\n") +
             LineasFinales(),
         Msg::Informacion, QStringLiteral("Almacén Bloqueado"));
}

void AvisarRechazo(int proceso, const Titular& t) {
  if (proceso == ProcesoTotal)
    AvisarAlmacenBloqueado(t);
  else
    AvisarProcesoBloqueado(t);
}

void AvisarErrorConcurrencia() { MsgBox(QStringLiteral("Ocurrió un error al chequear la concurrencia")); }

}  // namespace

QString ObtenerArchivoBloqueo(int proceso, QString* nombreCorto) {
  if (proceso < 0 || proceso >= NumeroProcesos) return {};
  if (nombreCorto) *nombreCorto = QString::fromLatin1(kCortos[proceso]);
  const QString ext = QStringLiteral(".%1").arg(proceso, 3, 10, QLatin1Char('0'));
  return ResolverNombre(Almacen().AlmacenActual + ext);
}

bool ProcesoEsNuestro(int proceso) {
  if (AlmacenSinNombre()) return false;
  Titular t;
  return LeerTitular(ObtenerArchivoBloqueo(proceso), &t) == Lectura::Ocupado && EsNuestro(t);
}

void ReiniciarBloqueos() { Estado() = EstadoBloqueos{}; }

void BorrarEscriturasBloqueoAbandonadas(const QString& base) {
  if (base.trimmed().isEmpty()) return;
  // ".OBRA.0NN." and six characters: exactly this store's lock files, not OBRA.DOS's.
  const QString carpeta = CarpetaDeRuta(base);
  BorrarArchivosTrabajoAbandonados(carpeta.isEmpty() ? QStringLiteral(".") : carpeta,
                                   {u'.' + base.mid(carpeta.size()) + QStringLiteral(".0??.??????")});
}

bool TomarProceso(int proceso) {
  if (AlmacenSinNombre()) return true;
  QString corto;
  const QString ruta = ObtenerArchivoBloqueo(proceso, &corto);
  if (ruta.isEmpty()) return false;
  const std::vector<std::string> lineas = Contenido(proceso);
  bool tomado = false;
  bool creado = false;
  // A lock released between our two looks is simply tried again.
  for (int intento = 0; intento < 3 && !tomado; ++intento) {
    const Creacion c = CrearExclusivo(ruta, Bytes(lineas));
    if (c == Creacion::Creado) {
      tomado = creado = true;
      break;
    }
    if (c == Creacion::Error) break;
    Titular t;
    const Lectura l = LeerTitular(ruta, &t);
    if (l == Lectura::Libre) continue;
    if (l == Lectura::Error) {
      AvisarErrorConcurrencia();
      return false;
    }
    if (!EsNuestro(t)) {
      AvisarRechazo(proceso, t);
      return false;
    }
    // Ours already (a crash, or another window of this user): write it afresh.
    tomado = GrabarLineasTexto(ruta, lineas);
    break;
  }
  if (!tomado) {
    MsgBox(QStringLiteral("No se pudo crear el archivo de bloqueo:\n") + ruta, Msg::Exclamacion);
    return false;
  }
  // The whole-store lock and a process lock exclude each other. Each side first takes
  // its own lock and only then looks at the other side's, so of two users who try at
  // once at least one sees the other (and gives his lock back).
  if (proceso != ProcesoTotal) {
    Titular total;
    const Lectura l = LeerTitular(ObtenerArchivoBloqueo(ProcesoTotal), &total);
    if (l == Lectura::Error || (l == Lectura::Ocupado && !EsNuestro(total))) {
      if (creado) BorrarArchivo(ruta);
      if (l == Lectura::Error)
        AvisarErrorConcurrencia();
      else
        AvisarAlmacenBloqueado(total);
      return false;
    }
  }
  if (proceso == ProcesoTotal) Estado().totalRetenido = true;
  RegistrarAccesoProceso(corto, false);
  return true;
}

void LiberarProceso(int proceso) {
  if (AlmacenSinNombre()) return;
  QString corto;
  const QString ruta = ObtenerArchivoBloqueo(proceso, &corto);
  if (ruta.isEmpty()) return;
  Titular t;
  // Someone else's lock (after an access reset) is not ours to remove.
  if (LeerTitular(ruta, &t) == Lectura::Ocupado && EsNuestro(t)) BorrarArchivo(ruta);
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
      if (!EsNuestro(t)) {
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
        if (!EsNuestro(total)) {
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
  tomado_ = true;
  propio_ = true;
  return true;
}

void BloqueoAlmacenCompleto::Soltar() {
  if (tomado_ && propio_) LiberarProceso(ProcesoTotal);
  tomado_ = propio_ = false;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "bloqueos", &ReiniciarBloqueos);
}  // namespace

}  // namespace velmara
