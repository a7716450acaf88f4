#include "platform/carpetas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <optional>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The built-in resources live in this static library; make sure the linker keeps them.
static void IniciarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace velmara {
namespace {

struct Carpetas {
  std::optional<QString> programa, sistema, datos;
};

Carpetas& Cache() {
  static Carpetas c;
  return c;
}

QString ConBarra(QString p) {
  p = QDir::cleanPath(QDir(p).absolutePath());
  if (!p.endsWith(u'/')) p += u'/';
  return p;
}

QString Resolver(const char* variable, QStandardPaths::StandardLocation base, const QString& sub) {
  QString v = qEnvironmentVariable(variable);
  if (v.isEmpty()) v = QStandardPaths::writableLocation(base) + u'/' + sub;
  QString r = ConBarra(v);
  QDir().mkpath(r);
  return r;
}

}  // namespace

QString CarpetaPrograma() {
  auto& c = Cache().programa;
  if (!c) {
    c = Resolver("VELMARA_PROGRAMA", QStandardPaths::GenericDataLocation, QStringLiteral("velmara"));
    SembrarCarpetaPrograma();
  }
  return *c;
}

QString CarpetaSistema() {
  auto& c = Cache().sistema;
  if (!c) c = Resolver("VELMARA_SISTEMA", QStandardPaths::GenericConfigLocation, QStringLiteral("velmara"));
  return *c;
}

QString CarpetaDatosPredeterminada() {
  auto& c = Cache().datos;
  if (!c) c = Resolver("VELMARA_DATOS", QStandardPaths::HomeLocation, QStringLiteral("VELMARA"));
  return *c;
}

bool SembrarCarpetaPrograma() {
  const QString destino = Cache().programa ? *Cache().programa : CarpetaPrograma();
  IniciarRecursos();
  const QString origen = QStringLiteral(":/recursos/programa");
  bool ok = QDir().mkpath(destino);
  QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString archivo = it.next();
    QString relativo = archivo.mid(origen.size() + 1);
    QString final = destino + relativo;
    if (QFile::exists(final)) continue;
    QDir().mkpath(QFileInfo(final).absolutePath());
    if (!QFile::copy(archivo, final)) {
      ok = false;
      continue;
    }
    QFile::setPermissions(final, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return ok;
}

void ReiniciarCarpetas() { Cache() = Carpetas{}; }

namespace {

// The process's umask.
unsigned MascaraArchivosNuevos() {
  // Read where the system shows it, which changes nothing: asking umask() for it sets it
  // for a moment, and a thread creating a file just then would take the wrong one.
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char linea[256];
    unsigned mascara = 0;
    bool leida = false;
    while (!leida && std::fgets(linea, sizeof linea, f)) leida = std::sscanf(linea, "Umask: %o", &mascara) == 1;
    std::fclose(f);
    if (leida) return mascara & 0777;
  }
  // An older system that does not show it: asked once, at the first call.
  static const mode_t mascara = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  return unsigned(mascara);
}

}  // namespace

namespace {

// The store headers of the folder, found without regard to case as every store file is.
QStringList CabecerasDeCarpeta(const QDir& carpeta) {
  QStringList r;
  for (const QString& c :
       carpeta.entryList({QStringLiteral("*.CAO")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
    struct stat st {};
    if (::stat(QFile::encodeName(carpeta.filePath(c)).constData(), &st) == 0 && S_ISREG(st.st_mode))
      r << carpeta.filePath(c);
  }
  return r;
}

QString CabeceraPorNombre(const QString& nombreArchivo, const QStringList& cabeceras) {
  QString nombre = nombreArchivo;
  // A hidden work file of a store (the private copy a lock is written in) is the store's too.
  if (nombre.startsWith(u'.')) nombre.remove(0, 1);
  for (qsizetype corte = nombre.size() - 1; corte > 0; --corte) {
    if (nombre[corte] != u'.' && nombre[corte] != u'_') continue;
    const QString base = nombre.left(corte) + QStringLiteral(".CAO");
    for (const QString& c : cabeceras)
      if (QFileInfo(c).fileName().compare(base, Qt::CaseInsensitive) == 0) return c;
  }
  return {};
}

int ModoDe(const QString& ruta) {
  struct stat st {};
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 0666) : -1;
}

}  // namespace

QString CabeceraAlmacenDeArchivo(const QString& ruta) {
  const QFileInfo fi(ruta);
  return CabeceraPorNombre(fi.fileName(), CabecerasDeCarpeta(fi.dir()));
}

int ModoArchivoAlmacen(const QString& ruta) {
  const QFileInfo fi(ruta);
  const QStringList cabeceras = CabecerasDeCarpeta(fi.dir());
  if (cabeceras.isEmpty()) return -1;
  if (const QString propia = CabeceraPorNombre(fi.fileName(), cabeceras); !propia.isEmpty()) return ModoDe(propia);
  // Of no store by its name: no user of any store of the folder is shut out of it, and no
  // user it would not have reached gets in.
  int modo = 0666;
  for (const QString& c : cabeceras)
    if (const int m = ModoDe(c); m >= 0) modo &= m;
  return modo | 0600;
}

bool PuedeLeerArchivo(const QString& ruta) {
  return ::faccessat(AT_FDCWD, QFile::encodeName(ruta).constData(), R_OK, AT_EACCESS) == 0 || errno != EACCES;
}

bool PuedeEscribirArchivo(const QString& ruta) {
  return ::faccessat(AT_FDCWD, QFile::encodeName(ruta).constData(), W_OK, AT_EACCESS) == 0 ||
         (errno != EACCES && errno != EPERM);
}

QString NegativaReemplazo(const QString& ruta) {
  if (ruta.trimmed().isEmpty() || (PuedeLeerArchivo(ruta) && PuedeEscribirArchivo(ruta))) return {};
  return QStringLiteral("No fue posible grabar el archivo:\n%1\nAcceso denegado.").arg(RutaConDueno(ruta));
}

QString DuenoArchivo(const QString& ruta) {
  struct stat st {};
  if (::stat(QFile::encodeName(ruta).constData(), &st) != 0 || st.st_uid == ::geteuid()) return {};
  std::vector<char> bufer(16384);
  struct passwd pw {};
  struct passwd* hallado = nullptr;
  if (::getpwuid_r(st.st_uid, &pw, bufer.data(), bufer.size(), &hallado) == 0 && hallado && pw.pw_name &&
      *pw.pw_name)
    return QFile::decodeName(pw.pw_name);
  return QString::number(st.st_uid);
}

QString RutaConDueno(const QString& ruta) {
  const QString dueno = DuenoArchivo(ruta);
  return dueno.isEmpty() ? ruta : QStringLiteral("%1 (del usuario %2)").arg(ruta, dueno);
}

unsigned ModoArchivoNuevo(const QString& destino) {
  if (const int almacen = ModoArchivoAlmacen(destino); almacen >= 0) return unsigned(almacen);
  struct stat st {};
  if (::stat(QFile::encodeName(destino).constData(), &st) == 0) return unsigned(st.st_mode & 07777);
  return 0666u & ~MascaraArchivosNuevos();
}

}  // namespace velmara
