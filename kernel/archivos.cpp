#include "kernel/archivos.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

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

bool ExisteArchivo(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return false;
  QFileInfo fi(ruta);
  if (!TieneComodines(fi.fileName())) return fi.isFile() && !fi.fileName().startsWith(u'.');
  return !Coincidencias(ruta).isEmpty();
}

bool BorrarArchivo(const QString& ruta) {
  if (!ExisteArchivo(ruta)) return true;
  QFileInfo fi(ruta);
  if (TieneComodines(fi.fileName())) {
    bool ok = true;
    for (const QString& n : Coincidencias(ruta)) ok = QFile::remove(fi.dir().filePath(n)) && ok;
    return ok;
  }
  if (!QFile::remove(ruta)) return false;
  // A network folder may show the name for a moment after the deletion; wait a little.
  QElapsedTimer t;
  t.start();
  while (QFileInfo::exists(ruta) && t.elapsed() < 2000) QThread::msleep(10);
  return !QFileInfo::exists(ruta);
}

bool RenombrarArchivo(const QString& viejo, const QString& nuevo) {
  if (!ExisteArchivo(viejo)) return true;
  if (QFileInfo(viejo).absoluteFilePath() == QFileInfo(nuevo).absoluteFilePath()) return true;
  // rename(2) replaces the target in one step, whatever its permission bits.
  return ::rename(QFile::encodeName(viejo).constData(), QFile::encodeName(nuevo).constData()) == 0;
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

bool ExisteCarpeta(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return true;
  return QFileInfo(ruta).isDir();
}

bool CrearCarpetas(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return true;
  return QDir().mkpath(ruta);
}

QString ResolverNombre(const QString& ruta) {
  QFileInfo fi(ruta);
  if (fi.exists()) return ruta;
  QDir dir = fi.dir();
  if (!dir.exists()) return ruta;
  const QStringList nombres = dir.entryList({fi.fileName()}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  if (nombres.isEmpty()) return ruta;
  return dir.filePath(nombres.front());
}

bool LeerArchivoCompleto(const QString& ruta, std::string* bytes) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray b = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  bytes->assign(b.constData(), size_t(b.size()));
  return true;
}

bool GrabarArchivoCompleto(const QString& ruta, const std::string& bytes) {
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

bool LeerLineasTexto(const QString& ruta, std::vector<std::string>* lineas) {
  std::string b;
  if (!LeerArchivoCompleto(ruta, &b)) return false;
  lineas->clear();
  size_t i = 0;
  while (i < b.size()) {
    size_t fin = b.find('\n', i);
    if (fin == std::string::npos) fin = b.size();
    size_t largo = fin - i;
    if (largo > 0 && b[i + largo - 1] == '\r') --largo;
    lineas->emplace_back(b, i, largo);
    i = fin + 1;
  }
  return true;
}

bool GrabarLineasTexto(const QString& ruta, const std::vector<std::string>& lineas) {
  std::string b;
  for (const auto& l : lineas) {
    b += l;
    b += "\r\n";
  }
  return GrabarArchivoCompleto(ruta, b);
}

}  // namespace velmara
