#include "shell/tiras_imagenes.h"

#include <QDirIterator>
#include <QLabel>

#include "kernel/archivos.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"

static void IniciarRecursosImagenes() { Q_INIT_RESOURCE(recursos); }

namespace velmara {

bool picPick::SetPicture(const QString& archivo) {
  QPixmap nueva;
  if (!archivo.trimmed().isEmpty() && ExisteArchivo(archivo) && nueva.load(archivo) && !nueva.isNull()) {
    tira_ = nueva;
    return true;
  }
  MsgBox(QStringLiteral("No se encontró el archivo ") + archivo);
  return false;
}

double picPick::CellWidth() const {
  if (rows_ > 0 && cols_ > 0) return double(tira_.width()) / cols_;
  return cellWidth_;
}

double picPick::CellHeight() const {
  if (rows_ > 0 && cols_ > 0) return double(tira_.height()) / rows_;
  return cellHeight_;
}

QPixmap picPick::Celda(int indice) const {
  if (rows_ <= 0 || cols_ <= 0 || tira_.isNull() || indice < 1 || indice > rows_ * cols_) return {};
  const int w = tira_.width() / cols_;
  const int h = tira_.height() / rows_;
  const int r = (indice - 1) / cols_ + 1;
  const int c = indice - cols_ * (r - 1);
  return tira_.copy((c - 1) * w, (r - 1) * h, w, h);
}

void picPick::CopyCell(int indice, QLabel* destino) const {
  if (!destino || rows_ <= 0 || cols_ <= 0) return;
  QPixmap celda = Celda(indice);
  if (celda.isNull()) return;
  destino->setPixmap(celda);
  destino->resize(celda.size());
}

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
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return ok;
}

}  // namespace velmara
