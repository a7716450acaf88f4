// The general data of the open store ("Datos Generales del Almacén"): work, owner,
// contractor, comments, the linked budget, the retention percentage, the currency sign
// and the three payment bases. The window changes the header values in memory and sets
// the unsaved flag; the header file is written when the store is saved.
//
// LogicaGeneral holds what the buttons do; VentanaGeneral draws the fields and calls it.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace velmara {

// The fields as the window shows them.
struct CamposGenerales {
  QString Obra, Propietario, Contratista, Fecha, Comentarios, Presupuesto, Retegarantia, Moneda;
  int Anticipo = 0;      // 0 "Costo directo ", 1 "Costo total "
  int Amortizacion = 0;
  int Retegarantias = 0;
};

// The budget link's own services, from the budget part once it is wired in.
struct ServiciosGenerales {
  // Fills work, owner, contractor and comments from the budget's main file; false when
  // it could not be read.
  std::function<bool(const QString& base, CamposGenerales* campos)> CopiarDatosPresupuesto;
  // Imports the linked budget again into insumos and cost centres; false on failure.
  std::function<bool(const QString& base)> ReimportarPresupuesto;
  // Tests only: called in place of the modal showing while answers are scripted.
  std::function<void(class VentanaGeneral& v)> GuionVentana;
};
ServiciosGenerales& ServiciosDatosGenerales();
void ReiniciarServiciosDatosGenerales();


// "yyyy-mm-dd" of the newest of the 16 main store files that exist ("0000-00-00" when none).
QString FechaUltimaModificacion();

class LogicaGeneral {
 public:
  // Loading: the modification date, the loaded link, the fields.
  CamposGenerales Cargar();
  // ">>": chooses the budget; true when the fields changed.
  bool ElegirPresupuesto(CamposGenerales* campos);
  // "&Aceptar": true when the window closes.
  bool Aceptar(const CamposGenerales& campos);
  // "&Cancelar": the loaded link back when it changed.
  void Cancelar();
  // "&Predeterminar": the three names as defaults of new stores.
  void Predeterminar(const CamposGenerales& campos);
  // "&Refrescar": imports the linked budget again.
  void Actualizar(const CamposGenerales& campos);
  const QString& VinculoCargado() const { return vinculoCargado_; }
  // Accepted with a new link, and the user asked to import its budget.
  bool ImportarPresupuesto() const { return importar_; }
  // The last "&Aceptar" refused the "% Retegarantías" typed (below 0 or above 100).
  bool PorcentajeRechazado() const { return cajaRechazada_; }

 private:
  QString vinculoCargado_;
  int apertura_ = 0;  // the store's opening the window was loaded with
  bool importar_ = false;
  bool cajaRechazada_ = false;
};

class VentanaGeneral : public QDialog {
 public:
  explicit VentanaGeneral(QWidget* padre = nullptr);
  CamposGenerales Leer() const;
  void Mostrar(const CamposGenerales& c);
  LogicaGeneral& Logica() { return logica_; }
  // The buttons.
  void ClickVentana();
  void ClickAceptar();
  void ClickCancelar();
  void ClickPredeterminar();
  void ClickActualizar();

 protected:
  void reject() override { ClickCancelar(); }

 private:
  LogicaGeneral logica_;
  QPlainTextEdit *text1_, *text2_, *text3_, *text5_;
  QLineEdit *text4_, *text6_, *text7_, *text8_;
  QRadioButton *anticipo_[2], *amortizacion_[2], *retegarantia_[2];
};

// Shows the window modally; true when the user accepted it asking to import the budget.
bool MostrarDatosGenerales();
// The menu entry "&Datos Generales": the window, the import when asked, the caption.
void ClickGenerales();

}  // namespace velmara
