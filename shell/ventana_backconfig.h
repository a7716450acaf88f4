// "Configuración de Backups": whether the open store is zipped automatically when the
// user leaves it, into which folder, and how old automatic backups may get.
#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;

namespace velmara {

class LogicaBackConfig {
 public:
  bool Check1 = false;
  QString Carpeta;      // Label1(1)
  int Combo1 = 0;       // 0 "Nunca" .. 6 "1 año"

  void Cargar();
  // ">>": a folder chosen becomes the shown folder (with "/" at its end) and the
  // backup tools' current folder. True when one was chosen.
  bool ElegirCarpetaBackups();
  // ">>" beside "Abrir carpeta ": the shown folder opened with the desktop.
  bool AbrirCarpeta();
  bool Aceptar();
};

// The entries of "Eliminar copias anteriores a".
QStringList OpcionesEliminarCopias();

class VentanaBackConfig : public QDialog {
 public:
  explicit VentanaBackConfig(QWidget* padre = nullptr);
  LogicaBackConfig& Logica() { return logica_; }
  QCheckBox* Casilla() const { return check1_; }
  QComboBox* Lista() const { return combo1_; }
  QLabel* Carpeta() const { return carpeta_; }
  void ClickAceptar();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  LogicaBackConfig logica_;
  QCheckBox* check1_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLabel* carpeta_ = nullptr;
};

void MostrarBackConfig();

}  // namespace velmara
