// "Cargar Insumos del Centro de Costos": the centre picked, its quantity, the quantity to
// load and the rows of its budget item; the buttons load every row, or only the
// materials or the equipment.
#pragma once
#include <QDialog>
#include <array>
#include <vector>

#include "documents/recursos_centro.h"
#include "platform/cuadricula.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmara {

class VistaCuadricula;

class CargarCentro : public QDialog {
 public:
  CargarCentro(const CentroCarga& centro, const std::vector<RecursoCentro>& filas, QWidget* padre = nullptr);
  ~CargarCentro() override;

  // 0 cancelled, else OpcionCargaCentro; the quantity typed.
  int OpcionCargaCentro() const { return opcion_; }
  QString CantidadAplicarCentro() const { return cantidad_; }

  Cuadricula& Grid1() { return grid_; }
  QLineEdit* Text1() const { return text1_; }
  QPushButton* Boton(int i) const { return botones_[size_t(i)]; }
  // The button's click: a quantity above 0 closes the dialog with the option.
  void ClickAplicar(int i);
  // Ctrl+C: the grid's selection to the clipboard.
  void CopiarGrilla();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void AjustarColumnasGrillaCarga(int primera, int ultima);

  Cuadricula grid_;
  VistaCuadricula* vista_ = nullptr;
  QLineEdit* text1_ = nullptr;
  std::array<QPushButton*, 3> botones_{};
  int opcion_ = 0;
  QString cantidad_;
};

// The dialog shown modally over the active window: the option (0 cancelled) and, when
// one was chosen, the quantity into *cantidad (it starts as the centre's).
int MostrarCargarCentro(const CentroCarga& centro, const std::vector<RecursoCentro>& filas, QString* cantidad);

}  // namespace velmara
