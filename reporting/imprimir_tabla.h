// Printing a report grid: the request ImprimirCuadricula completes the print settings
// from the listing's font and margins and the program settings, shows the dialog
// "Imprimir Tabla" (rows, layout, options, zoom, margins, printer), which previews,
// prints or exports the grid, and afterwards keeps the listing's margins in its
// LST<nnn>.CFG.
#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "platform/cuadricula.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmara {

// The zoom in a box, as a factor: a number above 10 gives number / 100; anything else
// gives 1 (and the box is to show "100").
double AmpliacionDeTexto(const QString& texto, bool* valido = nullptr);
// A margin box in cm: "%" alone 0; a number; "a/b" a / b (0 when b is 0); "n%" n / 100;
// anything else 0.
double MargenDeTexto(const QString& texto);

// The block of a selection: a selection of one row means every row, one of one column
// every column.
void BloqueDeSeleccion(const Cuadricula& g, int* fila1, int* col1, int* fila2, int* col2);

class PrintGridDlg : public QDialog {
 public:
  explicit PrintGridDlg(QWidget* padre = nullptr);

  QRadioButton* optSeleccion[2];
  QRadioButton* optModo[3];
  QCheckBox* chkSombra;
  QCheckBox* chkLineas;
  QCheckBox* chkCabeceras;
  QCheckBox* chkTitulos;
  QCheckBox* chkFecha;
  QCheckBox* chkPaginas;
  QLineEdit* txtAmplia[2];
  QCheckBox* chkAjusteH;
  QPushButton* cmdImprimir;
  QPushButton* cmdPreview;
  QPushButton* cmdExporta;
  QPushButton* cmdConfigurar;
  QPushButton* cmdMargenes;
  QLabel* Label5;  // paper size
  QLabel* Label1;  // progress

  // The handlers, callable without clicking.
  void VistaPrevia();
  void Imprimir();
  void Configurar();
  void Margenes();
  void Exportar();
  // False when the page table could not be built (nothing is to be drawn then).
  bool AplicarOpcionesImpresion();
  void MostrarTamanoPapel();
  // Selection options and paper label, as on every activation.
  void Activar();
  bool HabiaImpresora() const { return hayImpresora_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void CargarLogo();
  void OpcionesDeCasillas();
  bool hayImpresora_ = false;
  bool primeraActivacion_ = true;
};

// "Márgenes de Impresión": the four margins in cm.
class frmMargens : public QDialog {
 public:
  explicit frmMargens(QWidget* padre = nullptr);
  QLineEdit* Text1[4];
  QPushButton* cmdAceptar;
  QPushButton* cmdCancelar;
  void Aceptar();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::array<QString, 4> cargados_;  // what the boxes showed when the dialog opened
};

// The request: grid, listing number, default export file. The grid keeps its current cell.
// columnasRepetidas: the leading columns that print again on every column strip
// (ConfigImpresion::ColumnasRepetidas); the fixed columns always do.
void ImprimirCuadricula(const QString& archivoExportar, Cuadricula& grilla, int numeroListado,
                        QWidget* padre = nullptr, int columnasRepetidas = 0);
// Shows "Imprimir Tabla" for the grid already set in the print settings.
void MostrarDialogoImprimirTabla(QWidget* padre = nullptr);

// The export step of the dialog: the chosen file and the direct flag. Unset, the dialog
// exports through ExportarCuadricula the way the menu option "Exportación Directa" says.
using ExportadorCuadricula = std::function<void(const QString& archivo, bool directa)>;
void FijarExportadorCuadricula(ExportadorCuadricula exportador);
// Whether the dialog exports the direct way; unset, the menu option's value.
void FijarExportacionDirectaTabla(std::function<bool()> directa);

// Plugs grid printing into the editors' list printing, over the main window (the report
// and listing windows call ImprimirCuadricula themselves). The program calls it once at start-up;
// QuitarImpresionTablas undoes it.
void RegistrarImpresionTablas();
void QuitarImpresionTablas();

// Splits the block of GrillaImpresion into pages as the print dialog does: a refusal is
// shown in a box; false then.
bool CalcularRangosPaginas();

}  // namespace velmara
