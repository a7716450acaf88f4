/*
 * Builds a dialog's closing row and appends it to the caller's layout, with a stretch first to
 * push both buttons right.
 */
#include "shell/botones_dialogo.h"

#include <QBoxLayout>
#include <QPushButton>

namespace velmara {

BotonesDialogo AgregarBotonesAceptarCancelar(QWidget* dialogo, QBoxLayout* capas) {
  auto* fila = new QHBoxLayout;
  fila->addStretch();
  BotonesDialogo b;
  b.aceptar = new QPushButton(QStringLiteral("&Aceptar"), dialogo);
  b.cancelar = new QPushButton(QStringLiteral("&Cancelar"), dialogo);
  b.aceptar->setDefault(true);
  // Otherwise Cancelar would become the default while focused and take Enter.
  b.cancelar->setAutoDefault(false);
  fila->addWidget(b.aceptar);
  fila->addWidget(b.cancelar);
  capas->addLayout(fila);
  return b;
}

}  // namespace velmara
