// "Reemplazar Códigos": one master code replaced by another, or deleted, in every
// document, contract and payment of the open store (the engine: tools/codigos_documentos.h).
#pragma once
#include <QDialog>
#include <array>

#include "tools/codigos_documentos.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmara {

struct ParametrosVentana;

class frmCodigos : public QDialog {
 public:
  explicit frmCodigos(QWidget* padre = nullptr);

  ClaseCodigo Clase() const;
  void ElegirClase(ClaseCodigo clase);
  QLineEdit* Codigo(int i) const { return txtCodigo_[size_t(i)]; }
  QLabel* Nombre(int i) const { return lblNombre_[size_t(i)]; }

  // The names of the two typed codes beside their boxes.
  void MostrarNombresCodigos();
  // ">>" of box i: the kind's pick list under the box; a picked code goes into the box.
  void ClickVentana(int i);
  // The pick list's parameters for box i (also for tests).
  ParametrosVentana ParametrosLista(int i) const;
  // The two commands; true when the store's documents were rewritten.
  bool ClickReemplazar();
  bool ClickEliminar();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  bool Aplicar(ClaseCodigo clase, const std::string& viejo, const std::string& nuevo, const QString& caption,
               const QString& fin);

  std::array<QRadioButton*, NumeroClasesCodigo> Option1_{};
  std::array<QLineEdit*, 2> txtCodigo_{};
  std::array<QLabel*, 2> lblNombre_{};
  std::array<QPushButton*, 2> cmdVentana_{};
  bool ubicado_ = false;
};

// The menu entry "Reemplazar / Eliminar Códigos": for administrators, when no process of
// the store is taken by anyone, the dialog opens modally.
void ClickReemplazarCodigos();

}  // namespace velmara
