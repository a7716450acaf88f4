// The two windows of the labour registration sheet: "Generar Formato de Registro de Mano
// de Obra" writes it for the chosen employees, centres and period; "Procesar Formato de
// Registro de Mano de Obra" reads a filled one back into labour contracts and payments.
// Both are modeless over the disabled main window.
#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmara {

// Process-wide: where the sheet is written, which workbook is processed, the last cut-off
// date pressed; they keep their values until the program ends.
struct ValoresFormatoMO {
  QString CarpetaFormatoMO;
  QString ArchivoFormatoMO;
  QString FechaCorte;
};
ValoresFormatoMO& FormatoMOActual();

class GenerarMO : public QDialog {
 public:
  explicit GenerarMO(QWidget* padre = nullptr);
  void ElegirEmpleados();
  void ElegirCentros();
  void ElegirPeriodo();
  void ElegirCarpeta();
  void Generar();
  QLabel* Etiqueta(int i) const { return label2_[i]; }
  QCheckBox* chkTransponer() const { return transponer_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Mostrar();
  QLabel* label2_[4] = {};
  QPushButton* cmdVentana_[4] = {};
  QCheckBox* transponer_ = nullptr;
  QString periodo_;
};

class ProcesarMO : public QDialog {
 public:
  explicit ProcesarMO(QWidget* padre = nullptr);
  void ElegirArchivo();
  void ElegirFecha();
  void Procesar();
  void AbrirExcel();
  QLabel* Etiqueta() const { return label2_; }
  QLineEdit* Text1() const { return text1_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QLabel* label2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QPushButton* cmdVentana_[2] = {};
};

// The menu entries "Generar Formato" and "Procesar Formato": the store's checks, the
// defaults of the folder and the workbook, then the window (returned; nullptr refused).
GenerarMO* ClickGenerarFormatoMO();
ProcesarMO* ClickProcesarFormatoMO();
void RegistrarMenusFormatoMO();

}  // namespace velmara
