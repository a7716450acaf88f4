// Windows of the login part: the password box in its new-password mode and the
// operators' permission editor. Their logic is in shell/login.h.
#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace velmara {

// One showing of the password box with the label given ("CLAVE NUEVA"): true with the
// typed text when accepted with Enter, false on Esc. Scripted runs take the answer from
// GuionUsuario (class "Clave", the label as the question).
bool PedirClaveNueva(const QString& rotulo, QString* texto);

// "Clave de acceso" asking the password of the login or of a change of user. Enter checks
// the text with `valida` while the window stays where it is, over the rest of the program
// (application-modal), so that nothing behind it takes the keys typed meanwhile. A wrong
// password empties the box and says how many tries are left; the third closes the window
// refused. Esc closes it refused.
// Their help contexts: with the window name "frmClave" the help table tells the start-up
// password from a new one (set from the rights' menu).
inline constexpr int kContextoClaveAcceso = 0, kContextoClaveNueva = 59;

class VentanaClaveAcceso : public QDialog {
 public:
  explicit VentanaClaveAcceso(std::function<bool(const QString&)> valida, QWidget* padre = nullptr);
  // The accepted password (at most 7 characters); empty until accepted.
  QString Clave() const { return clave_; }
  int Intentos() const { return intentos_; }
  QLineEdit* Campo() const { return texto_; }
  // What Enter does.
  void Comprobar();

 private:
  std::function<bool(const QString&)> valida_;
  QLineEdit* texto_;
  QString clave_;
  int intentos_ = 0;
};

// "Clave de acceso" in its new-password mode: the text shows an "X" per character, 7 at most.
class VentanaClaveNueva : public QDialog {
 public:
  explicit VentanaClaveNueva(const QString& rotulo, QWidget* padre = nullptr);
  QString Texto() const;
  QLineEdit* Campo() const { return texto_; }

 private:
  QLineEdit* texto_;
};

// "Configuración de Permisos ...": areas on the left, rights of the shown area on the right.
class VentanaPermisos : public QDialog {
 public:
  explicit VentanaPermisos(QWidget* padre = nullptr);
  // Shows area 1..16 (what a click on its option button does).
  void MostrarArea(int area);
  int AreaActual() const { return area_; }
  QRadioButton* Option1(int i) const { return opciones_[size_t(i)]; }
  QCheckBox* Check3(int i) const { return casillas_[size_t(i)]; }
  void Grabar();
  void Restaurar();

 private:
  void ClickCasilla(int i);

  std::array<QRadioButton*, 16> opciones_{};
  std::array<QCheckBox*, 18> casillas_{};
  int area_ = 1;
  bool cargandoOpciones_ = false;
};

// Shows the permission window modally for the scope already set in Login().
void MostrarVentanaPermisos();
// Tests only: called in place of the modal showing while answers are scripted.
std::function<void(VentanaPermisos&)>& GuionVentanaPermisos();

}  // namespace velmara
