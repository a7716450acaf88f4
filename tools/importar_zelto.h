// The budget imports of the main menu (Archivo > Importar > Zelto) and the add-or-replace
// question every master-data import asks first.
#pragma once
#include <QDialog>

class QRadioButton;

namespace velmara {

// "Importación: archivo de texto": add to the existing records or replace them.
class ImpoModo : public QDialog {
 public:
  explicit ImpoModo(QWidget* padre = nullptr);
  // 1 add, 2 replace, 0 cancelled or closed.
  int Modo() const { return modo_; }
  void ClickAceptar();

 private:
  QRadioButton* agregar_;
  QRadioButton* borrar_;
  int modo_ = 0;
};

// Shows ImpoModo over the active window and puts its answer into ModoImportacion.
// Scripted runs take the mode as the answer to the question of class "ImpoModo".
int PreguntarModoImportacion();

// "&Presupuesto", "&Recursos Básicos" and "&Items" of Archivo > Importar > Zelto.
void ClickImportarPresupuesto();
void ClickImportarRecursos();
void ClickImportarItems();

}  // namespace velmara
