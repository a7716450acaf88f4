// The "&Aceptar" / "&Cancelar" row that closes most dialogs of the program.
#pragma once

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace velmara {

struct BotonesDialogo {
  QHBoxLayout* fila = nullptr;
  QPushButton* aceptar = nullptr;
  QPushButton* cancelar = nullptr;
};

// The row of a dialog's closing buttons, for the caller to place: the given widgets on the
// left in their order, then Aceptar and Cancelar at the right. Enter presses Aceptar; no
// other button of the row takes Enter for itself.
BotonesDialogo FilaAceptarCancelar(QWidget* dialogo, std::initializer_list<QWidget*> izquierda = {},
                                   const QString& textoAceptar = QStringLiteral("&Aceptar"));

}  // namespace velmara
