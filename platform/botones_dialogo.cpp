/*
 * Builds a dialog's closing row, where a stretch pushes the two answer buttons to the right; the
 * caller must still add the returned layout to the dialog.
 */
#include "platform/botones_dialogo.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace velmara {

BotonesDialogo FilaAceptarCancelar(QWidget* dialogo, std::initializer_list<QWidget*> izquierda,
                                   const QString& textoAceptar) {
  BotonesDialogo b;
  b.fila = new QHBoxLayout;
  for (QWidget* w : izquierda) {
    // Push buttons inside a QDialog are autoDefault, so a focused one would take Enter from
    // Aceptar.
    if (auto* boton = qobject_cast<QPushButton*>(w)) boton->setAutoDefault(false);
    b.fila->addWidget(w);
  }
  b.fila->addStretch(1);
  b.aceptar = new QPushButton(textoAceptar, dialogo);
  b.cancelar = new QPushButton(QStringLiteral("&Cancelar"), dialogo);
  b.aceptar->setDefault(true);
  b.cancelar->setAutoDefault(false);
  b.fila->addWidget(b.aceptar);
  b.fila->addWidget(b.cancelar);
  return b;
}

}  // namespace velmara
