#include "platform/seleccion_caja.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QHash>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace velmara {

namespace {

const char* const kMarca = "velmaraSeleccionAlEntrar";

// The text part of a box: its own line, a list's line, or a box of several lines.
struct TextoDeCaja {
  QLineEdit* linea = nullptr;
  QPlainTextEdit* plano = nullptr;
  QTextEdit* rico = nullptr;

  explicit TextoDeCaja(QWidget* caja) {
    if (auto* lista = qobject_cast<QComboBox*>(caja)) linea = lista->lineEdit();
    else if (!(linea = qobject_cast<QLineEdit*>(caja)) && !(plano = qobject_cast<QPlainTextEdit*>(caja)))
      rico = qobject_cast<QTextEdit*>(caja);
  }
  bool Hay() const { return linea || plano || rico; }
  bool Escribible() const {
    if (linea) return !linea->isReadOnly();
    if (plano) return !plano->isReadOnly();
    return rico && !rico->isReadOnly();
  }
  // What the mouse reaches: a box of several lines gets its clicks in its viewport.
  QWidget* Raton() const {
    if (linea) return linea;
    return plano ? plano->viewport() : rico->viewport();
  }
  void Todo() const {
    if (linea) linea->selectAll();
    else if (plano) plano->selectAll();
    else if (rico) rico->selectAll();
  }
  void Ninguno() const {
    if (linea) {
      linea->deselect();
      return;
    }
    if (!plano && !rico) return;
    QTextCursor c = plano ? plano->textCursor() : rico->textCursor();
    if (!c.hasSelection()) return;
    c.clearSelection();
    if (plano) plano->setTextCursor(c);
    else rico->setTextCursor(c);
  }
  bool HaySeleccion() const {
    if (linea) return linea->hasSelectedText();
    if (plano) return plano->textCursor().hasSelection();
    return rico && rico->textCursor().hasSelection();
  }
};

// Watches the box that takes the focus (an editable list takes it for its text) and the
// part the mouse reaches.
class SeleccionAlEntrar final : public QObject {
 public:
  SeleccionAlEntrar(QWidget* caja, const TextoDeCaja& texto)
      : QObject(caja), caja_(caja), raton_(texto.Raton()), texto_(texto) {}

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override {
    if (objeto == caja_ && e->type() == QEvent::FocusIn) {
      switch (static_cast<QFocusEvent*>(e)->reason()) {
        // Back from a list's own drop-down: the choice made there stands as shown.
        case Qt::PopupFocusReason: break;
        // The click's press would put the cursor where it fell: the text is selected
        // when the button is released, unless the drag selected a part of it.
        case Qt::MouseFocusReason: porClic_ = true; break;
        // Back from another window (the help, a box): a click into the box is what
        // usually brings its window back, and its press would put the cursor there.
        case Qt::ActiveWindowFocusReason:
          texto_.Todo();
          porClic_ = true;
          break;
        default: texto_.Todo(); break;
      }
    } else if (objeto == caja_ && e->type() == QEvent::KeyPress) {
      // Brought back by the keyboard and typed into: a later click places the cursor.
      porClic_ = false;
    } else if (objeto == caja_ && e->type() == QEvent::FocusOut) {
      porClic_ = false;
      // Left for another box of its window, it shows no selection: only the box in use
      // does. A menu or a list dropped over it, or another window in front, keep it.
      const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
      // Read again: a box that goes away loses the focus while it is being destroyed, when
      // it is no longer a box.
      if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) TextoDeCaja(caja_).Ninguno();
    } else if (objeto == raton_ && e->type() == QEvent::MouseButtonRelease && porClic_) {
      porClic_ = false;
      if (!texto_.HaySeleccion()) texto_.Todo();
    }
    return false;
  }

 private:
  QWidget* caja_;
  // Taken once: while the box is being destroyed its parts no longer answer.
  QWidget* raton_;
  TextoDeCaja texto_;
  bool porClic_ = false;
};

}  // namespace

void SeleccionarAlEntrar(QWidget* caja) {
  if (!caja || caja->property(kMarca).toBool()) return;
  const TextoDeCaja texto(caja);
  if (!texto.Hay()) return;
  caja->setProperty(kMarca, true);
  auto* filtro = new SeleccionAlEntrar(caja, texto);
  caja->installEventFilter(filtro);
  if (texto.Raton() != caja) texto.Raton()->installEventFilter(filtro);
}

void SeleccionarAlEntrarEnCajas(QWidget* ventana) {
  if (!ventana) return;
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    // An editable list's own line is reached through its list.
    if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
    const TextoDeCaja texto(w);
    if (texto.Hay() && texto.Escribible()) SeleccionarAlEntrar(w);
  }
  TabAlBotonElegido(ventana);
}

void TabAlBotonElegido(QWidget* ventana) {
  if (!ventana) return;
  QHash<QWidget*, QList<QRadioButton*>> grupos;
  for (QRadioButton* b : ventana->findChildren<QRadioButton*>())
    if (b->autoExclusive() && !b->property(kMarca).toBool()) grupos[b->parentWidget()].push_back(b);
  for (const QList<QRadioButton*>& grupo : grupos) {
    if (grupo.size() < 2) continue;
    // With none chosen every option keeps Tab, or the group could not be reached.
    auto ajustar = [grupo] {
      const bool alguno = std::any_of(grupo.begin(), grupo.end(), [](QRadioButton* b) { return b->isChecked(); });
      for (QRadioButton* b : grupo) {
        const Qt::FocusPolicy sinTab = Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus);
        b->setFocusPolicy(!alguno || b->isChecked() ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus) : sinTab);
      }
    };
    for (QRadioButton* b : grupo) {
      b->setProperty(kMarca, true);
      QObject::connect(b, &QAbstractButton::toggled, b, ajustar);
    }
    ajustar();
  }
}

void VolverACaja(QWidget* caja) {
  if (!caja) return;
  caja->setFocus(Qt::OtherFocusReason);
  // Also when the window is not the active one (no focus event comes then).
  const TextoDeCaja texto(caja);
  if (texto.Hay()) texto.Todo();
}

}  // namespace velmara
