/*
 * Unpacks the embedded .bmp pictures to disk, leaving files already there untouched. A failed copy
 * makes the result false but the walk goes on, so a later call retries only what is still absent.
 */
#include "shell/tiras_imagenes.h"

#include <QDirIterator>

#include "kernel/archivos.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"

// Q_INIT_RESOURCE declares a global function, so it must stay outside any namespace.
static void IniciarRecursosImagenes() { Q_INIT_RESOURCE(recursos); }

namespace velmara {

bool SembrarImagenesPrograma(const QString& directorioSkin) {
  IniciarRecursosImagenes();
  const QString origen = QStringLiteral(":/recursos/imagenes");
  const QString programa = CarpetaPrograma();
  bool ok = true;
  QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString archivo = it.next();
    if (!archivo.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) continue;
    QString relativo = archivo.mid(origen.size() + 1);
    // Toolbar strips belong to the colour scheme in use; the rest lie in the program folder.
    if (relativo.startsWith(QStringLiteral("esquema/")))
      relativo = directorioSkin + u'/' + relativo.mid(8);
    const QString destino = programa + relativo;
    if (QFile::exists(destino)) continue;
    if (!CrearCarpetas(CarpetaDeRuta(destino)) || !QFile::copy(archivo, destino)) {
      ok = false;
      continue;
    }
    // Qt copies resource files as read-only; this gives the owner write access.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return ok;
}

}  // namespace velmara
