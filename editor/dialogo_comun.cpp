/*
 * Gives the editor's small dialogs their common handling of buttons, keys and cancelling. A
 * derived constructor creates its widgets, then calls FilaAceptarCancelar or FijarBotones, which
 * store the accept button that keyPressEvent clicks on Enter. Cancelling goes through reject(),
 * where AlCancelar lets the derived dialog write its answer.
 */
#include "editor/dialogo_comun.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "editor/calendario.h"
#include "editor/dialogo_fecha.h"
#include "kernel/puerta.h"
#include "platform/seleccion_caja.h"
#include "platform/botones_dialogo.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"

namespace velmara {

DialogoEditor::DialogoEditor(const QString& titulo, int tema, QWidget* padre) : QDialog(padre), tema_(tema) {
  setWindowTitle(titulo);
}

void DialogoEditor::FijarBotones(QPushButton* aceptar, QPushButton* cancelar) {
  aceptar_ = aceptar;
  // Reaches just the buttons that exist now, so call this after creating them. With autodefault
  // left on, a focused button would take Enter from the accept button.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  if (aceptar) aceptar->setDefault(true);
  if (cancelar) ConectarOrden(cancelar, ClaveOrden(QStringLiteral("Cancelar")), this, &DialogoEditor::reject);
}

QString DialogoEditor::ClaveOrden(const QString& boton) const {
  // The object name must be set before the buttons are connected, or the title goes into the key:
  // "frmCriterio|Cancelar" against "Criterio de Marcación|Cancelar".
  const QString nombre = !nombreOrden_.isEmpty() ? nombreOrden_ : !objectName().isEmpty() ? objectName() : windowTitle();
  return nombre + u'|' + boton;
}

QHBoxLayout* DialogoEditor::FilaAceptarCancelar(std::initializer_list<QWidget*> izquierda,
                                                const QString& textoAceptar) {
  const BotonesDialogo b = velmara::FilaAceptarCancelar(this, izquierda, textoAceptar);
  FijarBotones(b.aceptar, b.cancelar);
  return b.fila;
}

void DialogoEditor::reject() {
  // Runs before the close, so the answer is ready when the modal run returns.
  AlCancelar();
  QDialog::reject();
}

void DialogoEditor::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    if (tema_ > 0) {
      if (ServiciosFechas().MostrarAyuda) ServiciosFechas().MostrarAyuda(tema_, objectName());
    } else {
      AyudaDelTitulo(this);  // a list of commands, a palette: its own page or its window's
    }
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
  SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
  QDialog::showEvent(e);
}

void SinBotonCerrar(QWidget* w) {
  // Changing the flags hides a window already on screen, so call this before showing it.
  w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                    ~Qt::WindowCloseButtonHint);
}

}  // namespace velmara
