// The label dialog "Impresión etiquetas" (which records, the printer, the sheet's
// measures) and the printing of the labels of TrabajoEtiquetas on the process's printer.
#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmara {

class Labels : public QDialog {
 public:
  explicit Labels(QWidget* padre = nullptr);
  QRadioButton* optSeleccionados;
  QRadioButton* optTodos;
  QPushButton* cmdImpresora;
  QPushButton* cmdMedidas;
  QPushButton* cmdAceptar;
  QPushButton* cmdCancelar;
  QFrame* marcoMedidas;
  QLineEdit* txtMedida[9];
  bool Aceptado = false;
  // Why the measures of LABELS.INI were refused when the dialog read them; "" when not.
  QString AvisoMedidas;
  // Keeps the dialog open, saying why, while the typed measures leave no printable label.
  void Aceptar();
  void AlternarMedidas();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The first of the printer's fonts named "Roman 17cpi" or "Courier New" (the latter is
// the system's fixed font, Liberation Mono), "" when there is none.
QString BuscarFuenteFija();

// Shows the dialog and, when accepted, prints the labels of the job.
void ImprimirEtiquetas(QWidget* padre = nullptr);

}  // namespace velmara
