// "&Archivo" > "&Importar" > "Pravonel": a tendering data folder chosen in frmTaviro
// becomes a new untitled store (the engine: tools/pravonel.h).
#pragma once
#include <QDialog>
#include <QString>

class QLabel;

namespace velmara {

// The folder of the last import (ends in "/" once chosen); kept until the program ends.
QString& CarpetaPravonel();

class frmTaviro : public QDialog {
 public:
  explicit frmTaviro(QWidget* padre = nullptr);
  // ">>": the folder picker; a folder chosen becomes CarpetaPravonel.
  void ClickElegir();
  // "&Aceptar": refused without a folder.
  void ClickAceptar();
  bool DialogoAceptado() const { return aceptado_; }
  QLabel* Carpeta() const { return lblCarpeta_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLabel* lblCarpeta_;
  bool aceptado_ = false;
};

// The import of the folder (ending in "/") into the open store, under the progress
// window: refused, with its message, when the folder's edition cannot be imported.
void ImportarPravonel(const QString& carpeta);

// The menu entry: the save question, the dialog, a new empty store and the import, the
// caption and the store's full summary.
void ClickImportarPravonel();

}  // namespace velmara
