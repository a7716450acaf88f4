/*
 * Tries the exact path, then lists its folder for a match.
 */
#include "platform/nombres_archivo.h"

#include <QDir>
#include <QFileInfo>

namespace velmara {

QString ResolverNombre(const QString& ruta) {
  QFileInfo fi(ruta);
  if (fi.exists()) return ruta;
  QDir dir = fi.dir();
  if (!dir.exists()) return ruta;
  // Without QDir::CaseSensitive, name filters ignore case, which finds the match.
  const QStringList nombres = dir.entryList({fi.fileName()}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  if (nombres.isEmpty()) return ruta;
  return dir.filePath(nombres.front());
}

}  // namespace velmara
