#include "editor/caja_edicion.h"

#include <QKeyEvent>
#include <QPalette>

#include "editor/modelo_editor.h"
#include "editor/teclas_editor.h"

namespace velmara {

CajaEdicion::CajaEdicion(ModeloEditor& modelo, QWidget* padre) : QLineEdit(padre), modelo_(modelo) {
  setFrame(false);
  setTextMargins(0, 0, 0, 0);
  setContentsMargins(0, 0, 0, 0);
}

void CajaEdicion::Aplicar(const EstadoCaja& caja) {
  setGeometry(caja.Rect);
  if (font() != modelo_.FuenteCeldas()) setFont(modelo_.FuenteCeldas());
  setMaxLength(caja.LargoMaximo > 0 ? caja.LargoMaximo : 32767);
  if (text() != caja.Texto) setText(caja.Texto);
  if (caja.SeleccionarTodo) selectAll();
  else setCursorPosition(std::clamp(caja.Cursor, 0, int(caja.Texto.size())));
  setToolTip(caja.Ayuda);
  QPalette p = palette();
  p.setColor(QPalette::Base, AColorQt(caja.ColorFondo));
  p.setColor(QPalette::Text, AColorQt(caja.ColorTexto));
  setPalette(p);
  setVisible(caja.Visible);
}

void CajaEdicion::Entregar() {
  modelo_.Caja.Texto = text();
  modelo_.Caja.Cursor = hasSelectedText() ? selectionStart() : cursorPosition();
  modelo_.Caja.SeleccionarTodo = false;
}

bool CajaEdicion::event(QEvent* e) {
  // Tab and Shift+Tab move between cells, never the focus.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QLineEdit::event(e);
}

void CajaEdicion::keyPressEvent(QKeyEvent* e) {
  Entregar();
  TeclaTraducida t = TraducirTecla(*e);
  if (t.codigo != 0) {
    if (TeclaAnfitrion && TeclaAnfitrion(t.codigo, t.shift)) {
      if (Cambio) Cambio();
      return;
    }
    modelo_.TeclaEditor(t.codigo, t.shift);
    if (t.codigo == 0) {
      if (Cambio) Cambio();
      return;
    }
  }
  // A character goes through the column's filter, which may refuse or change it.
  const QString texto = e->text();
  if (texto.size() == 1 && texto[0].unicode() >= 32 && !(t.shift & (Mayus::Ctrl | Mayus::Alt))) {
    int c = texto[0].unicode();
    modelo_.FiltrarTeclaEditor(c);
    if (c == 0) return;
    if (c != texto[0].unicode()) {
      insert(QString(QChar(char16_t(c))));
      return;
    }
  }
  if (t.codigo == Tecla::Enter || t.codigo == Tecla::Tab || t.codigo == Tecla::Escape) return;
  QLineEdit::keyPressEvent(e);
}

}  // namespace velmara
