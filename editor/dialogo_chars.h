// "Caracteres especiales": the characters 161 to 255 of Windows-1252 in 12 columns by 8
// rows; a click or the arrow keys choose a cell, Enter or a double click picks it.
#pragma once
#include <QFont>
#include <QPixmap>

#include "editor/dialogo_comun.h"

namespace velmara {

inline constexpr int kColumnasChars = 12;
inline constexpr int kFilasChars = 8;
inline constexpr int kPrimerCodigoChars = 161;
inline constexpr int kCuantosChars = 95;

// The current cell, 1-based.
struct CeldaChars {
  int Fila = 1;
  int Columna = 1;
  bool operator==(const CeldaChars&) const = default;
};
// Where a key without Shift, Ctrl or Alt moves the cell (Home, End, the arrows, each
// wrapping at the ends); other keys leave it.
CeldaChars MoverCeldaChars(CeldaChars c, int tecla);
// The cell under a point of the drawing of cells w by h pixels.
CeldaChars CeldaEnPunto(int x, int y, int w, int h);
// The character code a cell picks: 160 + its number, 0 for the empty cells after the last.
int CodigoCeldaChars(CeldaChars c);
// The cell of a character code (161..255).
CeldaChars CeldaDeCodigo(int codigo);

class frmChars : public DialogoEditor {
 public:
  explicit frmChars(QWidget* padre = nullptr);
  int CaracterElegido() const { return elegido_; }
  const CeldaChars& Actual() const { return actual_; }
  int AnchoCelda() const { return w_; }
  int AltoCelda() const { return h_; }
  void Elegir();  // Enter or double click on the current cell

 protected:
  void AlCancelar() override { elegido_ = 0; }
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QFont fuente_;
  QPixmap dibujo_;
  int w_ = 0, h_ = 0;
  CeldaChars actual_;
  int elegido_ = 0;
};

// Shows the window and returns CaracterElegido (0: none).
int PedirCaracterEspecial(QWidget* padre = nullptr);

}  // namespace velmara
