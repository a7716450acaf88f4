/*
 * Shows a table of characters drawn once into a pixmap and returns the code of the one picked.
 * Keys and mouse clicks only move the current cell, which painting then inverts over the pixmap;
 * picking turns that cell into a code and closes the window. Free functions do the cell
 * arithmetic, using 1-based rows and columns, so it does not depend on the window.
 */
#include "editor/dialogo_chars.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/cp1252.h"
#include "platform/ventanas.h"

namespace velmara {

// Left and right wrap within the row, up and down within the column: Right from column 12 of row 3
// gives column 1 of row 3.
CeldaChars MoverCeldaChars(CeldaChars c, int tecla) {
  switch (tecla) {
    case Qt::Key_Home: return {1, 1};
    case Qt::Key_End: return {kFilasChars, kColumnasChars};
    case Qt::Key_Left: c.Columna = c.Columna == 1 ? kColumnasChars : c.Columna - 1; break;
    case Qt::Key_Right: c.Columna = c.Columna == kColumnasChars ? 1 : c.Columna + 1; break;
    case Qt::Key_Up: c.Fila = c.Fila == 1 ? kFilasChars : c.Fila - 1; break;
    case Qt::Key_Down: c.Fila = c.Fila == kFilasChars ? 1 : c.Fila + 1; break;
    default: break;
  }
  return c;
}

// Clamping keeps points outside the table on its border cells. With w = 10, x = 25 gives 25 / 10 +
// 1 = column 3. A cell size that is not positive yields the first cell and avoids dividing by
// zero.
CeldaChars CeldaEnPunto(int x, int y, int w, int h) {
  CeldaChars c;
  if (w <= 0 || h <= 0) return c;
  c.Columna = std::clamp(x / w + 1, 1, kColumnasChars);
  c.Fila = std::clamp(y / h + 1, 1, kFilasChars);
  return c;
}

// Row 2, column 3 is number 12 + 3 = 15, code 175. Row 8, column 12 is number 96, past the 95
// characters, so it gives 0.
int CodigoCeldaChars(CeldaChars c) {
  const int n = (c.Fila - 1) * kColumnasChars + c.Columna;
  return n >= 1 && n <= kCuantosChars ? kPrimerCodigoChars - 1 + n : 0;
}

// Inverse of CodigoCeldaChars: 175 gives n = 15, then row 14 / 12 + 1 = 2 and column 14 % 12 + 1 =
// 3. The code is not range-checked, so the caller must pass 161 to 255.
CeldaChars CeldaDeCodigo(int codigo) {
  const int n = codigo - (kPrimerCodigoChars - 1);
  return {(n - 1) / kColumnasChars + 1, (n - 1) % kColumnasChars + 1};
}

frmChars::frmChars(QWidget* padre) : DialogoEditor(QStringLiteral("Caracteres especiales"), 0, padre) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  fuente_ = font();
  fuente_.setPointSize(12);
  fuente_.setBold(true);
  const QFontMetrics fm(fuente_);
  w_ = int(std::lround(2.0 * fm.horizontalAdvance(u'W')));
  h_ = fm.height() + 4;
  dibujo_ = QPixmap(kColumnasChars * w_, kFilasChars * h_);
  dibujo_.fill(Qt::white);
  QPainter p(&dibujo_);
  p.setFont(fuente_);
  p.setPen(Qt::black);
  for (int n = 1; n <= kCuantosChars; ++n) {
    const int fila = (n - 1) / kColumnasChars + 1, columna = (n - 1) % kColumnasChars + 1;
    // A one-byte string in Windows-1252, which DeCp1252 turns into the text to draw.
    const std::string byte(1, char(kPrimerCodigoChars - 1 + n));
    p.drawText(QRect(10 + (columna - 1) * w_, 2 + (fila - 1) * h_, w_, h_), Qt::AlignLeft | Qt::AlignTop,
               DeCp1252(byte));
  }
  p.setPen(QColor(128, 128, 128));
  for (int k = 1; k <= kColumnasChars; ++k) p.drawLine(k * w_, 0, k * w_, kFilasChars * h_);
  for (int k = 1; k <= kFilasChars; ++k) p.drawLine(0, k * h_, kColumnasChars * w_, k * h_);
  p.end();
  setFixedSize(dibujo_.size());
  elegido_ = 0;
}

void frmChars::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, dibujo_);
  // The current cell inverted: the screen's colour combined with the inverse of white.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // XOR with white flips every colour bit, so black text on white shows as white on black without
  // redrawing the character.
  p.fillRect((actual_.Columna - 1) * w_, (actual_.Fila - 1) * h_, w_, h_, Qt::white);
}

void frmChars::keyPressEvent(QKeyEvent* e) {
  if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
    DialogoEditor::keyPressEvent(e);
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Elegir();
    return;
  }
  const CeldaChars nueva = MoverCeldaChars(actual_, e->key());
  // Home and End count as handled even when the cell is already there; other keys that leave the
  // cell unchanged go to the base dialog.
  if (!(nueva == actual_) || e->key() == Qt::Key_Home || e->key() == Qt::Key_End) {
    actual_ = nueva;
    update();
    return;
  }
  DialogoEditor::keyPressEvent(e);
}

void frmChars::mousePressEvent(QMouseEvent* e) {
  actual_ = CeldaEnPunto(int(e->position().x()), int(e->position().y()), w_, h_);
  update();
}

void frmChars::mouseDoubleClickEvent(QMouseEvent* e) {
  // Selects the cell under the pointer first, so that Elegir picks that one.
  mousePressEvent(e);
  Elegir();
}

void frmChars::Elegir() {
  const int codigo = CodigoCeldaChars(actual_);
  // On an empty cell the window stays open with nothing chosen.
  if (codigo == 0) return;
  elegido_ = codigo;
  accept();
}

int PedirCaracterEspecial(QWidget* padre) {
  frmChars d(padre);
  EjecutarDialogo(d);
  return d.CaracterElegido();
}

}  // namespace velmara
