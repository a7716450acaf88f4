// What the editor's small dialogs share: Enter and Esc act on the default and cancel
// buttons, F1 opens the window's help topic, and a modal run that tests can script.
#pragma once

#include <QDialog>
#include <QString>
#include <initializer_list>

#include "platform/seleccion_caja.h"

class QHBoxLayout;
class QPushButton;

namespace velmara {

class DialogoEditor : public QDialog {
 public:
  // tema 0: the window has no help topic.
  DialogoEditor(const QString& titulo, int tema, QWidget* padre);

  // The buttons Enter and Esc act on (either may be missing).
  void FijarBotones(QPushButton* aceptar, QPushButton* cancelar);
  // The closing row: the given buttons at its left, then the accept button (the one Enter
  // presses) and "&Cancelar" (cancel); the caller connects BotonAceptar().
  QHBoxLayout* FilaAceptarCancelar(std::initializer_list<QWidget*> izquierda = {},
                                   const QString& textoAceptar = QStringLiteral("&Aceptar"));
  QPushButton* BotonAceptar() const { return aceptar_; }
  // The gate's key of one of its buttons (kernel/puerta.h): the window's name (its title
  // when it has none) and the button's.
  QString ClaveOrden(const QString& boton) const;
  // A window whose title changes with its use names itself for its keys.
  void FijarNombreOrden(const QString& nombre) { nombreOrden_ = nombre; }

  // Esc, Cancelar, the close box and reject() all come here: the cancel answer, then close.
  void reject() override;

 protected:
  virtual void AlCancelar() {}
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

  int tema_ = 0;
  QPushButton* aceptar_ = nullptr;
  QString nombreOrden_;
};


// Removes the window's close box (the dialog is closed by its buttons only).
void SinBotonCerrar(QWidget* w);

}  // namespace velmara
