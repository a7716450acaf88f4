// "Base de Datos Zelto": the resource database of the budget program whose basic
// resources the store may take, and whether they are updated.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace velmara {

class LogicaBDZelto {
 public:
  QString Text1;
  bool Check1 = false;

  void Cargar();
  // ">>": the database chosen becomes BaseDatosZelto at once (as the box shows it).
  bool ElegirBaseDatosZelto();
  bool Aceptar();
  // BaseDatosZelto gets back its value at load.
  void Cancelar();

 private:
  QString baseDatosZelto_;
};

// Reloads the resource index of the database after the window was accepted. The budget
// part plugs it in; until then nothing is reloaded.
std::function<void(int)>& CargarIndiceRecursosBDAlAceptar();

class VentanaBDZelto : public QDialog {
 public:
  explicit VentanaBDZelto(QWidget* padre = nullptr);
  LogicaBDZelto& Logica() { return logica_; }
  QLineEdit* Caja() const { return text1_; }
  QCheckBox* Casilla() const { return check1_; }
  void ClickAceptar();
  void reject() override;

 private:
  LogicaBDZelto logica_;
  QLineEdit* text1_ = nullptr;
  QCheckBox* check1_ = nullptr;
};

void MostrarBDZelto();

}  // namespace velmara
