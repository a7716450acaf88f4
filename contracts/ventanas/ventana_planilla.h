// The window "PLANILLA DE PAGOS ..." of general (7) or labour (8) payments: the payment
// sheet of one contract or all for a cut-off date chosen among the payments' dates, with
// the options "Todos los &Centros", "Todos los Con&tratos" and "&Desglosar Anteriores",
// the chosen contract's history, find, print and export, and the font. The options and
// the cut-off date outlive it; the chosen contract is kept in <store>.KJ.
#pragma once
#include "reporting/ventana_informe.h"

class QCheckBox;
class QLabel;

namespace velmara {

class Planilla : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Planilla(int tipoPlanilla, QWidget* padre = nullptr);

  // Form_Load.
  void CargarPlanilla();

  int TipoPlanilla() const { return tipo_; }
  void ElegirFecha();
  void ElegirContrato();
  void HistorialContrato();
  // Print or export of the grid.
  void TXT();

  QCheckBox* chkTodosCentros() { return Casilla(QStringLiteral("chkTodosCentros")); }
  QCheckBox* chkTodosProveedores() { return Casilla(QStringLiteral("chkTodosProveedores")); }
  QCheckBox* chkDesglosar() { return Casilla(QStringLiteral("chkDesglosar")); }
  QLabel* lblInfo(int i) { return Rotulo(QStringLiteral("lblInfo%1").arg(i)); }
  // The date list's path of the kind.
  QString RutaFechas() const;

 protected:
  bool TeclaPropia(QKeyEvent* e) override;
  void DisponerControles() override;
  void DobleClickDatos() override;

 private:
  DefinicionInforme Definir();
  bool Llenar();
  void Informacion();
  bool Generar();
  void Retorno(int i, const QString& texto);
  void HabilitarHerramientas();
  bool TodosContratos();
  void Descargar();

  int tipo_ = 7;
};

// The menu command of a kind (7 "Planillas Pagos Generales", 8 "Planillas Pagos Mano de
// Obra"): refuses when the kind has no payment, builds the work files and shows the one
// sheet window over the disabled main window (an open one is closed first: the new one
// starts from its options).
void MostrarPlanilla(int tipoPlanilla);
Planilla* VentanaPlanillaAbierta();

// Connects the two entries of "P&lanillas" to MostrarPlanilla.
void RegistrarMenusPlanillas();

}  // namespace velmara
