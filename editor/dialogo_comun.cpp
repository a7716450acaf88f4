#include "editor/dialogo_comun.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "editor/calendario.h"
#include "editor/dialogo_fecha.h"
#include "platform/botones_dialogo.h"
#include "platform/entorno_ventanas.h"

namespace velmara {

DialogoEditor::DialogoEditor(const QString& titulo, int tema, QWidget* padre) : QDialog(padre), tema_(tema) {
  setWindowTitle(titulo);
}

void DialogoEditor::FijarBotones(QPushButton* aceptar, QPushButton* cancelar) {
  aceptar_ = aceptar;
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  if (aceptar) aceptar->setDefault(true);
  if (cancelar) connect(cancelar, &QPushButton::clicked, this, &DialogoEditor::reject);
}

QHBoxLayout* DialogoEditor::FilaAceptarCancelar(std::initializer_list<QWidget*> izquierda,
                                                const QString& textoAceptar) {
  const BotonesDialogo b = velmara::FilaAceptarCancelar(this, izquierda, textoAceptar);
  FijarBotones(b.aceptar, b.cancelar);
  return b.fila;
}

void DialogoEditor::reject() {
  AlCancelar();
  QDialog::reject();
}

void DialogoEditor::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    if (tema_ > 0 && ServiciosFechas().MostrarAyuda) ServiciosFechas().MostrarAyuda(tema_, objectName());
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && aceptar_ && aceptar_->isEnabled()) {
    aceptar_->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

void DialogoEditor::showEvent(QShowEvent* e) {
  AnchoSegunTitulo(*this);  // a small dialog never cuts its own caption
  QDialog::showEvent(e);
}

namespace {

// Watches the box that takes the focus (an editable list takes it for its text) and the
// text itself, which the mouse reaches.
class SeleccionAlEntrar final : public QObject {
 public:
  SeleccionAlEntrar(QWidget* caja, QLineEdit* texto) : QObject(caja), caja_(caja), texto_(texto) {}

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override {
    if (objeto == caja_ && e->type() == QEvent::FocusIn) {
      switch (static_cast<QFocusEvent*>(e)->reason()) {
        // Back from the list's own drop-down: the choice made there stands as shown.
        case Qt::PopupFocusReason: break;
        // The click's press would put the cursor where it fell: the text is selected
        // when the button is released, unless the drag selected a part of it.
        case Qt::MouseFocusReason: porClic_ = true; break;
        default: texto_->selectAll(); break;
      }
    } else if (objeto == caja_ && e->type() == QEvent::FocusOut) {
      porClic_ = false;
    } else if (objeto == texto_ && e->type() == QEvent::MouseButtonRelease && porClic_) {
      porClic_ = false;
      if (!texto_->hasSelectedText()) texto_->selectAll();
    }
    return false;
  }

 private:
  QWidget* caja_;
  QLineEdit* texto_;
  bool porClic_ = false;
};

}  // namespace

void SeleccionarAlEntrar(QWidget* caja) {
  auto* lista = qobject_cast<QComboBox*>(caja);
  QLineEdit* texto = lista ? lista->lineEdit() : qobject_cast<QLineEdit*>(caja);
  if (!texto) return;
  auto* filtro = new SeleccionAlEntrar(caja, texto);
  caja->installEventFilter(filtro);
  if (texto != caja) texto->installEventFilter(filtro);
}

void SinBotonCerrar(QWidget* w) {
  w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                    ~Qt::WindowCloseButtonHint);
}

}  // namespace velmara
