/*
 * Converts packed colour numbers, locates scheme folders under CarpetaPrograma and cuts a loaded
 * picture into button faces. CarpetaEsquema looks at the disk, while CarpetaSkin only builds a
 * path. Celda and CopyCell yield a picture only after SetPicture has succeeded and SetCols and
 * SetRows have set positive counts.
 */
#include "platform/aspecto.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "platform/carpetas.h"
#include "platform/mensajes.h"

namespace velmara {

// Red is the lowest byte: 33023 = 255 + 256 * 128 gives red 255, green 128, blue 0.
QColor ColorDesdeValor(int valor) { return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF); }
int ValorDesdeColor(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

QString CarpetaEsquema(const QString& entrada) {
  // The entry's name as it is in the program folder: as written, else in another case.
  const QStringList nombres = QDir(CarpetaPrograma()).entryList(
      {QStringLiteral("[Ss][Kk][Ii][Nn]*")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  QString n;
  for (const QString& x : nombres)
    if (x == entrada) n = x;
  // Matters only without an exact match; the first hit in name order fills n, so later ones cannot
  // replace it.
  for (const QString& x : nombres)
    if (n.isEmpty() && x.compare(entrada, Qt::CaseInsensitive) == 0) n = x;
  if (n.isEmpty() || !QFileInfo(CarpetaPrograma() + n).isDir()) return {};
  return CarpetaPrograma() + n + u'/';
}

QString NombreSkin(const QString& directorioSkin) {
  const QString n = directorioSkin.trimmed();
  return n.isEmpty() ? QStringLiteral("Skin01") : n;
}

QString CarpetaSkin(const QString& directorioSkin) {
  QString c = CarpetaPrograma();
  if (!c.endsWith(u'/')) c += u'/';
  return c + NombreSkin(directorioSkin) + u'/';
}

bool picPick::SetPicture(const QString& archivo) {
  // Loaded apart from tira_, because a failed load() leaves its pixmap null and would lose the old
  // strip.
  QPixmap nueva;
  const QFileInfo fi(archivo);
  if (!archivo.trimmed().isEmpty() && fi.isFile() && !fi.isHidden() && nueva.load(archivo) && !nueva.isNull()) {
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
  // Whole pixels: 100 over 3 columns gives 33 here, a fraction in CellWidth.
  const int w = tira_.width() / cols_;
  const int h = tira_.height() / rows_;
  // With 4 columns, index 6 gives row 5 / 4 + 1 = 2 and column 6 - 4 = 2.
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

}  // namespace velmara
