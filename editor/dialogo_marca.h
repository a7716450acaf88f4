// "Marcar": the nine marking operations as a column of buttons. The answer is the
// operation's number (the button's index + 1), 0 when the window closed without one.
#pragma once
#include <QStringList>
#include <array>

#include "editor/dialogo_comun.h"

namespace velmara {

inline constexpr int kOperacionesMarca = 9;
// The captions, operation 1 first.
QStringList BotonesMarca();

class frmMarca : public DialogoEditor {
 public:
  // deshabilitadas[i]: button i (operation i + 1) is offered but cannot be pressed.
  explicit frmMarca(const std::array<bool, kOperacionesMarca>& deshabilitadas = {}, QWidget* padre = nullptr);
  int ComandoMarca() const { return comando_; }
  void ClickOperacion(int i);  // 0-based button
  QPushButton* Boton(int i) const { return botones_[size_t(i)]; }

 protected:
  void AlCancelar() override { comando_ = 0; }

 private:
  int comando_ = 0;
  std::array<QPushButton*, kOperacionesMarca> botones_{};
};

// Shows "Marcar" and returns ComandoMarca (0: none).
int PedirComandoMarca(const std::array<bool, kOperacionesMarca>& deshabilitadas = {}, QWidget* padre = nullptr);

}  // namespace velmara
