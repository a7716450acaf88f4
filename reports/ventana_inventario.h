// The window "INVENTARIO DE ALMACEN" (and "MOVIMIENTO PARCIAL"): the inventory work file
// listed in seven sort modes, filtered by movement and group, with optional columns,
// the insumos chosen in the pick window, the period change of the partial movement with
// its rebuild, the drill-down to the insumo editor, the text export and printing.
#pragma once
#include "reporting/ventana_informe.h"
#include "reports/inventario.h"

class QCheckBox;
class QComboBox;

namespace velmara {

class Inventario : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Inventario(QWidget* padre = nullptr);

  // Form_Load.
  void CargarInventario();

  // The options as the controls show them.
  OpcionesInventario Opciones() const;
  void ElegirInsumos();
  void CambiarPeriodo();
  void ExportarTexto();
  bool Parcial() const { return parcial_; }

  QComboBox* Combo1() const { return combo1_; }
  QComboBox* Combo2() const { return combo2_; }
  QCheckBox* chkGrupoClf() const { return chkGrupoClf_; }
  QCheckBox* chkSaldoIni() const { return chkSaldoIni_; }
  QCheckBox* chkPrecioPpto() const { return chkPrecioPpto_; }
  QCheckBox* chkDinero() const { return chkDinero_; }
  QLabel* lblPeriodo() const { return lblPeriodo_; }

 protected:
  bool TeclaPropia(QKeyEvent* e) override;
  void DisponerControles() override;

 private:
  DefinicionInforme Definir();
  bool Llenar();
  void Marcar();
  void Descargar();
  void CambioFiltro();
  void CambioOpcion();
  QString TextoPeriodo() const;

  bool parcial_ = false;
  bool cargando_ = false;
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QCheckBox* chkSaldoIni_ = nullptr;
  QCheckBox* chkPrecioPpto_ = nullptr;
  QCheckBox* chkDinero_ = nullptr;
  QCheckBox* chkGrupoClf_ = nullptr;
  QLabel* lblPeriodo_ = nullptr;
};

// Shows the one inventory window (modeless; the main window is disabled by the menu).
void MostrarVentanaInventario();
// The open inventory window, if any.
Inventario* VentanaInventarioAbierta();

// Connects "In&ventario de Almacén", "&Resumen de Movimientos", "Reconstruir el
// &Almacén" and the main toolbar's inventory button to their handlers.
void RegistrarMenusInventario();

}  // namespace velmara
