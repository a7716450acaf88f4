// The budget-versus-actual windows of "Informes > Presupuesto": the real unit analyses
// (with the budget generated from them), the breakdown of consumption and remainder, and
// cost centres against budget items; and the menu handlers that check the linked budget,
// ask the comparison dates, offer the recalculation, build the work file and show them.
#pragma once
#include <QDialog>

#include "reporting/ventana_informe.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velmara {

// "ANALISIS UNITARIOS REALES": APUSR2.TMP by cost centre, modes 2 and 3.
class ApusReales : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ApusReales(QWidget* padre = nullptr);
  // " Generar presupuesto Zelto ": asks the target, then writes the budget.
  void GenerarPresupuestoReal();

 protected:
  void DobleClickDatos() override { AutoajustarSeleccion(); }
  void DisponerControles() override;
};

// "DESGLOSE DE CONSUMOS Y RESTANTES": the same file, modes 57 and 58, quantities and, with
// "&Dinero ", values; the progress option rebuilds the file.
class Desglosado : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Desglosado(QWidget* padre = nullptr);
  void CargarDesglosado();
  QRadioButton* Option1(int i) { return Opcion(QStringLiteral("Option1"), i); }
  QCheckBox* chkDinero() { return Casilla(QStringLiteral("chkDinero")); }
  QLabel* Label2() { return Rotulo(QStringLiteral("Label2")); }

 protected:
  void DobleClickDatos() override { AutoajustarSeleccion(); }
};

// "COMPARATIVO CENTROS DE COSTOS vs ITEMS": IVC.TMP, modes 22 and 23.
class ItemVsCen : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ItemVsCen(QWidget* padre = nullptr);
  void CargarItemVsCen();
  // 1 Dinero, 2 Porcentaje, 3 Vínculo
  QCheckBox* Check(int i) { return Casilla(QStringLiteral("Check%1").arg(i)); }
  QRadioButton* Option1(int i) { return Opcion(QStringLiteral("Option1"), i); }
  QLabel* Label2() { return Rotulo(QStringLiteral("Label2")); }
  void FijarTitulosImpresion() override;

 protected:
  void DisponerControles() override;

 private:
  void MarcarCentro();
};

// Set: RecsVsIns opens as the supply plan; clear: as resources versus insumos.
int& ModoPlanSuministros();
// The comparison shows the insumo's linked resource as its last column.
int& MostrarVinculoRecursos();

// "INFORME COMPARATIVO INSUMOS VS RECURSOS" (modes 36 to 38) or "PLAN DE SUMINISTROS"
// (modes 39 to 41) over RVI.TMP, as ModoPlanSuministros says when it loads.
class RecsVsIns : public VentanaInforme {
  Q_OBJECT
 public:
  explicit RecsVsIns(QWidget* padre = nullptr);
  void CargarRecsVsIns();
  bool Plan() const { return plan_; }
  QRadioButton* Option1(int i) { return Opcion(QStringLiteral("Option1"), i); }
  QCheckBox* Check3() { return Casilla(QStringLiteral("Check3")); }
  QLabel* Label2() { return Rotulo(QStringLiteral("Label2")); }
  void FijarTitulosImpresion() override;

 private:
  bool plan_ = false;
};

// " Consumo Equivalente": .CEQ by insumo (mode 80) or by centre (mode 81), its period
// and its insumo choice, which rebuild the file.
class ConsEquiv : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ConsEquiv(QWidget* padre = nullptr);
  void CargarConsEquiv();
  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }
  void CambiarPeriodo();
  void ElegirInsumosEquivalentes();
  void FijarTitulosImpresion() override;

 protected:
  void DobleClickDatos() override {}
  void DisponerControles() override;

 private:
  void Reconstruir();
  void Descripciones();
};

// "Generar Documentos": the centres, supplier, employee and date of the equivalent
// documents, and their generation.
class GenerarEquiv : public QDialog {
  Q_OBJECT
 public:
  explicit GenerarEquiv(QWidget* padre = nullptr);
  void ActualizarDatos();
  void VentanaFecha();
  void ElegirCentrosEquivalentes();
  void ElegirProveedorEquivalente();
  void ElegirEmpleadoEquivalente();
  void Generar();
  QLabel* lblCentros() const { return valores_[0]; }
  QLabel* lblProveedor() const { return valores_[1]; }
  QLabel* lblEmpleado() const { return valores_[2]; }
  QLabel* lblFecha() const { return valores_[3]; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // A pick window's return: a code for the supplier (1) or the employee (2).
  void CambioRetorno(int cual, const QString& texto);
  QLabel* valores_[4] = {};
  QPushButton* cmdVentana_[4] = {};
};

// The open windows (tests).
ConsEquiv* VentanaConsEquivAbierta();
RecsVsIns* VentanaRecsVsInsAbierta();
ApusReales* VentanaApusRealesAbierta();
Desglosado* VentanaDesglosadoAbierta();
ItemVsCen* VentanaItemVsCenAbierta();

// The menu handlers.
void ClickComparativoRecursos();
void ClickPlanSuministros();
void ClickConsumoEquivalente();
void ClickComparativoItems();
void ClickDesglosado();
void ClickComparativoApus();

// The target of the last generated budget (its base path, as the user chose it).
QString& RutaPresupuestoGenerado();

// Connects the entries of "Informes > Presupuesto" to their handlers.
void RegistrarMenusPresupuesto();

}  // namespace velmara
