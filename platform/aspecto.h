// Looks every window shares, kept below the windows that use them: colours stored as
// numbers, the colour scheme's folder in the program folder and the toolbar picture
// strips.
#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>

class QLabel;

namespace velmara {

// Colours as the files keep them: red + 256 green + 65536 blue.
QColor ColorDesdeValor(int valor);
int ValorDesdeColor(const QColor& c);

// The colour scheme's folder as it is on disk in the program folder (names are matched
// without regard to case), ending in "/"; empty when there is none.
QString CarpetaEsquema(const QString& entrada);

// The colour scheme in use: the configured one (directorioSkin), the first scheme
// ("Skin01") while none is set.
QString NombreSkin(const QString& directorioSkin);
// That scheme's folder in the program folder, ending in "/", whether it exists or not.
QString CarpetaSkin(const QString& directorioSkin);

// One toolbar button: where it sits in its container and the tooltip it shows.
struct BotonHerramienta {
  int left = 0;
  int top = 0;
  QString tooltip;
};

// Picture strips for toolbars: one bitmap holds every button face side by side; a
// window keeps one strip at rest and one pressed, and copies single cells into its
// buttons. picPick holds a strip and cuts it into Cols x Rows cells numbered from 1, row
// by row.
class picPick {
 public:
  // Loads a strip. A blank name, a missing file or a picture that cannot be read
  // shows "No se encontró el archivo " and the name, and keeps the strip loaded before.
  bool SetPicture(const QString& archivo);

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  void SetCols(int c) { cols_ = c; }
  void SetRows(int r) { rows_ = r; }

  // Size of one cell in pixels once both Cols and Rows are set; the stored value otherwise.
  double CellWidth() const;
  double CellHeight() const;
  void SetCellWidth(double w) { cellWidth_ = w; }
  void SetCellHeight(double h) { cellHeight_ = h; }

  // The picture of cell n (1-based); a null pixmap while Cols or Rows is not set or n
  // lies outside the strip.
  QPixmap Celda(int indice) const;
  // Copies cell n into the label and sizes the label to one cell. Nothing happens while
  // Cols or Rows is 0 or less.
  void CopyCell(int indice, QLabel* destino) const;

  const QPixmap& Tira() const { return tira_; }

 private:
  QPixmap tira_;
  int cols_ = 0;
  int rows_ = 0;
  double cellWidth_ = 0;
  double cellHeight_ = 0;
};

}  // namespace velmara
