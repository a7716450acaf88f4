/*
 * Lets the user type in the current cell through one of two boxes, a line edit or a plain text
 * edit, which share one key routing function. On a key press the box first copies its text and
 * caret into the model's Caja, then the host, the model and the column filter take their turns,
 * and the widget types what they leave. Aplicar goes the other way, from an EstadoCaja to the
 * widget, and Multilinea decides which box may be visible.
 */
#include "editor/caja_edicion.h"

#include <QKeyEvent>
#include <QPalette>
#include <QTextBlock>
#include <algorithm>

#include "editor/escala_vista.h"
#include "editor/modelo_editor.h"
#include "editor/teclas_editor.h"

namespace velmara {

// The caller must pass a valid reemplazo; it is written only when the result is Reemplazar.
DestinoTecla RutearTeclaCaja(ModeloEditor& modelo, const QKeyEvent& e, const TeclaAnfitrionEditor& anfitrion,
                             QString* reemplazo) {
  TeclaTraducida t = TraducirTecla(e);
  // A held Esc that has just closed a question must not go on to close the window.
  if (t.codigo == Tecla::Escape && e.isAutoRepeat()) return DestinoTecla::Consumida;
  // Code 0 means the key has no editor code and goes straight to the filter. The host and the
  // model may change the code, and the model sets it to 0 to say it took the key.
  if (t.codigo != 0) {
    if (anfitrion && anfitrion(t.codigo, t.shift)) return DestinoTecla::Consumida;
    modelo.TeclaEditor(t.codigo, t.shift);
    if (t.codigo == 0) return DestinoTecla::Consumida;
  }
  // A character goes through the column's filter, which may refuse or change it.
  const QString texto = e.text();
  // An Alt key that no box of the window took (its box disabled, or none) is an
  // accelerator still: never text in the cell.
  if ((t.shift & Mayus::Alt) && !texto.isEmpty() && texto[0].unicode() >= 32) return DestinoTecla::Consumida;
  // Control characters and Ctrl combinations skip the filter and are left to the widget's own
  // handling.
  if (texto.size() == 1 && texto[0].unicode() >= 32 && !(t.shift & (Mayus::Ctrl | Mayus::Alt))) {
    int c = texto[0].unicode();
    modelo.FiltrarTeclaEditor(c);
    if (c == 0) return DestinoTecla::Consumida;
    // If the filter turns 97 ("a") into 65 ("A"), the original key is dropped and the box inserts
    // "A" instead.
    if (c != texto[0].unicode()) {
      *reemplazo = QString(QChar(char16_t(c)));
      return DestinoTecla::Reemplazar;
    }
  }
  // These keys stop here even when the model left them alone; otherwise the multi-line box would
  // insert a line break or a tab.
  if (t.codigo == Tecla::Enter || t.codigo == Tecla::Tab || t.codigo == Tecla::Escape) return DestinoTecla::Consumida;
  return DestinoTecla::Teclear;
}

namespace {

// Starts from the box's present palette, so the other roles, such as the selection colours, stay
// as they are.
QPalette Colores(QPalette p, const EstadoCaja& caja) {
  p.setColor(QPalette::Base, ColorDesdeValor(caja.ColorFondo));
  p.setColor(QPalette::Text, ColorDesdeValor(caja.ColorTexto));
  return p;
}

// Tab and Shift+Tab move between cells, never the focus.
bool EsTab(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const int k = static_cast<QKeyEvent*>(e)->key();
  // Qt reports Shift+Tab as Key_Backtab, so both keys are tested.
  return k == Qt::Key_Tab || k == Qt::Key_Backtab;
}

}  // namespace

// ---- One line ----

CajaEdicion::CajaEdicion(ModeloEditor& modelo, QWidget* padre) : QLineEdit(padre), modelo_(modelo) {
  setFrame(false);
  setTextMargins(0, 0, 0, 0);
  setContentsMargins(0, 0, 0, 0);
}

void CajaEdicion::Aplicar(const EstadoCaja& caja) {
  setGeometry(Ampliar(caja.Rect, modelo_.EscalaVista));
  if (const QFont f = modelo_.FuenteCajaEdicion(); font() != f) setFont(f);
  // Zero or less means no limit of the field's own; 32767 is QLineEdit's default maximum.
  setMaxLength(caja.LargoMaximo > 0 ? caja.LargoMaximo : 32767);
  // Setting the same text again would clear the line edit's undo history.
  if (text() != caja.Texto) setText(caja.Texto);
  if (caja.SeleccionarTodo) selectAll();
  else setCursorPosition(std::clamp(caja.Cursor, 0, int(caja.Texto.size())));
  setToolTip(caja.Ayuda);
  setPalette(Colores(palette(), caja));
  setVisible(caja.Visible && !caja.Multilinea);
}

// With a selection, its start is given as the caret: "abcd" with "bc" selected gives Cursor 1 and
// SeleccionarTodo false. An empty box never counts as fully selected.
void CajaEdicion::Entregar() {
  modelo_.Caja.Texto = text();
  modelo_.Caja.Cursor = hasSelectedText() ? selectionStart() : cursorPosition();
  modelo_.Caja.SeleccionarTodo = !text().isEmpty() && selectedText() == text();
}

// Qt's own event handling would use Tab to move the focus before keyPressEvent saw it.
bool CajaEdicion::event(QEvent* e) {
  if (EsTab(e)) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QLineEdit::event(e);
}

void CajaEdicion::keyPressEvent(QKeyEvent* e) {
  // Must come before the routing, so that the model works on the text as it stands in the box.
  Entregar();
  QString reemplazo;
  switch (RutearTeclaCaja(modelo_, *e, TeclaAnfitrion, &reemplazo)) {
    case DestinoTecla::Consumida:
      if (Cambio) Cambio();
      return;
    case DestinoTecla::Reemplazar:
      // insert replaces the selection and respects the maximum length, as normal typing does.
      insert(reemplazo);
      return;
    case DestinoTecla::Teclear:
      QLineEdit::keyPressEvent(e);
      return;
  }
}

// ---- Several lines ----

CajaMultilinea::CajaMultilinea(ModeloEditor& modelo, QWidget* padre) : QPlainTextEdit(padre), modelo_(modelo) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  document()->setDocumentMargin(0);
  setTabChangesFocus(false);
}

void CajaMultilinea::Aplicar(const EstadoCaja& caja) {
  setGeometry(Ampliar(caja.Rect, modelo_.EscalaVista));
  if (const QFont f = modelo_.FuenteCajaEdicion(); font() != f) setFont(f);
  // QPlainTextEdit has no maximum length, so the limit is kept for keyPressEvent to apply.
  largoMaximo_ = caja.LargoMaximo;
  if (toPlainText() != caja.Texto) setPlainText(caja.Texto);
  QTextCursor c = textCursor();
  if (caja.SeleccionarTodo) {
    c.select(QTextCursor::Document);
  } else {
    // QTextCursor refuses a position beyond the text, so the caret is clamped first.
    c.setPosition(std::clamp(caja.Cursor, 0, int(caja.Texto.size())));
  }
  setTextCursor(c);
  setToolTip(caja.Ayuda);
  setPalette(Colores(palette(), caja));
  setVisible(caja.Visible && caja.Multilinea);
}

void CajaMultilinea::Entregar() {
  modelo_.Caja.Texto = toPlainText();
  const QTextCursor c = textCursor();
  modelo_.Caja.Cursor = c.hasSelection() ? c.selectionStart() : c.position();
  // Positions are compared instead of texts because selectedText marks line breaks with a
  // different character than toPlainText.
  modelo_.Caja.SeleccionarTodo = !toPlainText().isEmpty() && c.selectionStart() == 0 &&
                                 c.selectionEnd() == int(toPlainText().size());
}

bool CajaMultilinea::event(QEvent* e) {
  if (EsTab(e)) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QPlainTextEdit::event(e);
}

void CajaMultilinea::keyPressEvent(QKeyEvent* e) {
  Entregar();
  QString reemplazo;
  const DestinoTecla destino = RutearTeclaCaja(modelo_, *e, TeclaAnfitrion, &reemplazo);
  if (destino == DestinoTecla::Consumida) {
    if (Cambio) Cambio();
    return;
  }
  // The field's length limits the text as the single-line box's maximum does.
  const bool escribe = destino == DestinoTecla::Reemplazar || (!e->text().isEmpty() && e->text()[0].unicode() >= 32);
  // The selection is subtracted because typing replaces it. With a limit of 10 and 10 characters,
  // a key is dropped, but with 3 of them selected 7 remain and it is typed.
  if (escribe && largoMaximo_ > 0 && toPlainText().size() - textCursor().selectedText().size() >= largoMaximo_) return;
  if (destino == DestinoTecla::Reemplazar) insertPlainText(reemplazo);
  else QPlainTextEdit::keyPressEvent(e);
}

}  // namespace velmara
