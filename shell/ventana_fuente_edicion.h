// "Fuente de Edición": the font sizes of the editing windows and of the pick windows,
// the number of rows the pick windows show, and the font-scale check at start-up.
#pragma once
#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLineEdit;

namespace velmara {

class LogicaFuenteEdicion {
 public:
  std::array<QString, 3> Text1;
  int Check1 = 0;  // the box's own value: 1 ticked, 0 not

  void Cargar();
  // True when the sizes and rows passed and were written; when not, CajaRechazada names
  // the box refused (-1: none).
  bool Aceptar();
  int CajaRechazada = -1;
};

class VentanaFuenteEdicion : public QDialog {
 public:
  explicit VentanaFuenteEdicion(QWidget* padre = nullptr);
  LogicaFuenteEdicion& Logica() { return logica_; }
  QLineEdit* Caja(int i) const { return cajas_[size_t(i)]; }
  QCheckBox* Casilla() const { return check1_; }
  void ClickAceptar();

 private:
  LogicaFuenteEdicion logica_;
  std::array<QLineEdit*, 3> cajas_{};
  QCheckBox* check1_ = nullptr;
};

void MostrarFuenteEdicion();

}  // namespace velmara
