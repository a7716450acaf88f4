// "Configuracion General": the general settings of the program (money decimals, VAT, tax
// id name, folders, logo, document options, editor keys). The logic loads the current
// settings, checks what the user typed, stores it and writes VELMARA.INI; the window only
// shows the controls and forwards clicks.
#pragma once
#include <QDialog>
#include <QSizeF>
#include <QString>
#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace velmara {

class LogicaConfigura {
 public:
  // Text boxes Text1(0..9) and check boxes Check1..Check20 (index 0 unused), as the
  // window shows them.
  std::array<QString, 10> Text1;
  int Option2 = 0;  // logo alignment 0..2
  int Option1 = 0;  // credits place 0..3
  int Option3 = 0;  // ENTER: 0 "Hacia abajo", 1 "A la derecha"
  int Option4 = 0;  // page with arrows: 0 "Si ", 1 "No "
  std::array<bool, 21> Check{};

  // Every control from the settings; remembers the three settings the ">>" buttons
  // change directly.
  void Cargar();
  // ">>" buttons: the store database, the projects folder, the logo. True when the box
  // changed.
  bool ElegirBaseDatos();
  bool ElegirCarpetaProyectos();
  bool ElegirLogotipo();
  // "&Editar": the logo opened with the desktop's image program; false (and a message)
  // when it is not an existing picture file or the desktop refused.
  bool EditarLogotipo();
  // "&Aceptar": true when everything passed, was stored and written (the window closes).
  // When a test fails, CajaRechazada names the text box it refused (-1: none).
  bool Aceptar();
  int CajaRechazada = -1;
  // "&Cancelar": the settings the ">>" buttons changed get back their values at load.
  void Cancelar();

  // Characters each text box takes as typed: box 0 digits only; boxes 1, 5, 6 and 7
  // digits and "."; the others anything.
  static bool CaracterPermitido(int caja, QChar c);

 private:
  QString baseDatos_, directorioDatos_, archivoLogotipo_;
};

class VentanaConfigura : public QDialog {
 public:
  explicit VentanaConfigura(QWidget* padre = nullptr);
  LogicaConfigura& Logica() { return logica_; }
  QLineEdit* Caja(int i) const { return cajas_[size_t(i)]; }
  QCheckBox* Casilla(int i) const { return casillas_[size_t(i)]; }
  // Moves the controls into the logic and runs "&Aceptar"; closes when it passed.
  void ClickAceptar();
  void reject() override;

 private:
  void Leer();
  void Mostrar();

  LogicaConfigura logica_;
  std::array<QLineEdit*, 10> cajas_{};
  std::array<QCheckBox*, 21> casillas_{};
  std::array<QRadioButton*, 3> option2_{};
  std::array<QRadioButton*, 4> option1_{};
  std::array<QRadioButton*, 2> option3_{};
  std::array<QRadioButton*, 2> option4_{};
};

// What the printer's page leaves for printing, in cm: the logo's size and a document's top
// margin must leave some of it.
QSizeF HojaImprimibleCm();

// The menu entry "&General": shows the window modally.
void MostrarConfigura();

}  // namespace velmara
