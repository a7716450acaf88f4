// The "&Aceptar" / "&Cancelar" row that closes most dialogs of the program.
#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

namespace velmara {

struct BotonesDialogo {
  QPushButton* aceptar = nullptr;
  QPushButton* cancelar = nullptr;
};

// Adds the two buttons at the bottom right of the dialog's layout; Enter presses Aceptar.
BotonesDialogo AgregarBotonesAceptarCancelar(QWidget* dialogo, QBoxLayout* capas);

}  // namespace velmara
