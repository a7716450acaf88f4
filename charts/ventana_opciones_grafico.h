// "Opciones del Gráfico": style, title and axis-name fonts and colours, title alignment,
// background, footnote, margins, grid lines, 3-D bars, values, labels and the share the
// representative charts detail, for the chart shown. "A&plicar" stores the choices and
// redraws the chart behind the dialog; "&Aceptar" stores them and closes. The options
// file is written only by the chart window's "Grabar".
#pragma once
#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmara {

class GrafiOpciones : public QDialog {
  Q_OBJECT
 public:
  explicit GrafiOpciones(QWidget* padre = nullptr);

  // Validates and stores the choices; false (the user told) on a margin or a share that
  // is not positive.
  bool AplicarCambios();
  void MostrarDescripcionFuentes();
  void ClickEstilo(int i);
  void ClickFuente(int i);
  void ClickColor(int i);
  void ClickAplicar();
  void ClickAceptar();

  std::array<QRadioButton*, 4> Option1{};
  std::array<QPushButton*, 2> cmdFuente{};
  std::array<QLabel*, 2> lblFont{};
  std::array<QLabel*, 7> Label1{};
  std::array<QLabel*, 3> lblColor{};
  std::array<QLineEdit*, 4> Text1{};
  std::array<QCheckBox*, 8> Check1{};
  QComboBox* Combo1 = nullptr;
  QPushButton* cmdAplicar = nullptr;
  QPushButton* Aceptar = nullptr;
  QPushButton* Cancelar = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  struct CopiaFuente {
    QString nombre;
    int tamano = 8;
    bool negrita = false;
    bool cursiva = false;
  };
  std::array<CopiaFuente, 2> fuentes_{};
  std::array<int, 3> colores_{};
  void PintarColor(int i);
};

}  // namespace velmara
