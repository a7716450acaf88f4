// The small windows of printing single records (documents, contracts, payments): the
// range to print (frmRangoImprime) and the preview page (VPrinter), on which the caller
// draws a record in printer centimetres before printing it. The confirmation with copies,
// logo and preview is ConfirmarImpresion (platform/confirmar_impresion.h).
#pragma once
#include <QDialog>
#include <QPicture>
#include <QString>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QPainter;

namespace velmara {

// What the range window is given and leaves.
struct ValoresRangoImpresion {
  QString NombreDocumentoRango;  // "Documento", "Contrato" ...
  int RegistroImpresion = 1;     // 1 this record, 2 the marked ones, 3 all
  int DialogoAceptado = 0;       // -1 after Aceptar
};
ValoresRangoImpresion& RangoImpresion();

class frmRangoImprime : public QDialog {
 public:
  explicit frmRangoImprime(QWidget* padre = nullptr);
  QRadioButton* Option1[3];
  QPushButton* cmdAceptar;
  QPushButton* cmdCancelar;
  void Aceptar();
};

// Shows the range window for the word; true when accepted (RegistroImpresion set).
bool PedirRangoImpresion(const QString& nombreDocumento, QWidget* padre = nullptr);

// A page of the printer in centimetres, at Zoom, with a scroll bar when it is taller than
// the window. The caller draws on Picture1 through Pintor() and then shows the window.
class VPrinter : public QDialog {
 public:
  explicit VPrinter(QWidget* padre = nullptr);
  ~VPrinter() override;

  double Zoom = 1;
  QLabel* Picture1;
  QScrollBar* VScroll1;

  // A painter whose units are centimetres of the printable area (0, 0 its top-left
  // corner); drawing ends with TerminarDibujo (or when the window is shown).
  QPainter& Pintor();
  void TerminarDibujo();
  // The printable area in cm.
  double AnchoCm() const { return anchoCm_; }
  double AltoCm() const { return altoCm_; }
  void Mostrar();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Disponer();
  double anchoCm_ = 0, altoCm_ = 0;
  QPixmap imagen_;
  QPainter* pintor_ = nullptr;
};

}  // namespace velmara
