// The print confirmation (PrnMsg): a message beside a printer picture, the number of
// copies, the logo option, the printer set-up and, when the caller offers it, a preview.
// Every window that prints single records (documents, contracts, payments, the calendar)
// asks through ConfirmarImpresion and reads the answer from ValoresPrnMsg afterwards.
#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmara {

// What the caller shows before asking and what the dialog leaves. Booleans as the old
// values: -1 true, 0 false. NumeroCopias and ImprimirLogoDocumento are kept for the next
// print (0 at start: the first proposal is 1 copy without logo).
struct ValoresPrnMsg {
  int ImpresionAceptada = 0;       // -1 after "&Aceptar" or "&Vista Previa"
  int NumeroCopias = 0;
  int ImprimirLogoDocumento = 0;
  int VistaPreviaPedida = 0;       // -1 after "&Vista Previa"
  // Items the caller offers this time (reset after each question).
  bool MostrarCopias = false;
  bool MostrarVistaPrevia = true;
  bool MostrarLogo = false;
};
ValoresPrnMsg& ValoresImpresionDocumento();
void ReiniciarValoresImpresionDocumento();

class PrnMsg : public QDialog {
 public:
  explicit PrnMsg(QWidget* padre = nullptr);

  QLabel* Image1;
  QLabel* lblMsg;
  QCheckBox* chkLogo;
  QLabel* lblCopias;
  QLineEdit* txtCopias;
  QPushButton* cmdConfigurar;
  QPushButton* cmdPreview;
  QPushButton* cmdCancelar;
  QPushButton* cmdAceptar;

 public:
  void reject() override;  // "&Cancelar", Esc and the close box

 private:
  void Aceptar();
  void VistaPrevia();
};

// The number of copies typed: its leading number rounded to a whole number; below 1 (0,
// empty, letters) or above 32767 gives 0, which the dialog refuses. (The dialog reads the
// box through the program's table of dialog boxes when the program has it.)
int CopiasDeTexto(const QString& texto);

// Shows PrnMsg with the caption and the message and returns ImpresionAceptada. The items
// offered are those set in ValoresImpresionDocumento() (then put back to their defaults:
// preview shown, copies and logo hidden).
int ConfirmarImpresion(const QString& mensaje, const QString& titulo, QWidget* padre = nullptr);

}  // namespace velmara
