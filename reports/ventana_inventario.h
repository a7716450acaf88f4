// The window "INVENTARIO DE ALMACEN" (and "MOVIMIENTO PARCIAL"): the inventory work file
// listed in seven sort modes, filtered by movement and group, with optional columns,
// the insumos chosen in the pick window, the period change of the partial movement with
// its rebuild, the drill-down to the insumo editor, the text export and printing.
#pragma once
#include "reporting/ventana_informe.h"
#include "reports/inventario.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace velmara {

class Inventario : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Inventario(QWidget* padre = nullptr);

  // Form_Load.
  void CargarInventario();

  // The options as the controls show them.
  OpcionesInventario Opciones();
  void ElegirInsumos();
  void CambiarPeriodo();
  void ExportarTexto();
  bool Parcial() const { return parcial_; }

  QComboBox* Combo1() { return Lista(QStringLiteral("Combo1")); }
  QComboBox* Combo2() { return Lista(QStringLiteral("Combo2")); }
  QCheckBox* chkGrupoClf() { return Casilla(QStringLiteral("chkGrupoClf")); }
  QCheckBox* chkSaldoIni() { return Casilla(QStringLiteral("chkSaldoIni")); }
  QCheckBox* chkPrecioPpto() { return Casilla(QStringLiteral("chkPrecioPpto")); }
  QCheckBox* chkDinero() { return Casilla(QStringLiteral("chkDinero")); }
  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }

 protected:
  bool TeclaPropia(QKeyEvent* e) override;

 private:
  DefinicionInforme Definir();
  void Marcar();
  void Descargar();
  QString TextoPeriodo() const;

  bool parcial_ = false;
};

// Shows the one inventory window over the disabled main window.
void MostrarVentanaInventario();
// The open inventory window, if any.
Inventario* VentanaInventarioAbierta();

// Connects "In&ventario de Almacén", "&Resumen de Movimientos", "Reconstruir el
// &Almacén" and the main toolbar's inventory button to their handlers.
void RegistrarMenusInventario();

}  // namespace velmara
