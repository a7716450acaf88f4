// The windows "EXTRACTO DEL MOVIMIENTO" and "INFORME ESPECIAL DEL MOVIMIENTO": the work
// files .EXT and .ALA listed in three sort modes, codes turned into names, the period
// they share (kept in the store header) with its rebuild, the drill-down of the extract
// to the document and the ";" text export of the special report; and the menu entries
// that open them.
#pragma once
#include "reporting/ventana_informe.h"
#include "reports/extracto_movimiento.h"

class QCheckBox;
class QLabel;

namespace velmara {

class Extracto : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Extracto(QWidget* padre = nullptr);

  // Form_Load.
  void CargarExtracto();
  OpcionesExtracto Opciones();
  // "Período de Consulta": the period asked (without "&Todo"), written to the header, the
  // extract rebuilt (also for the same period) and listed again.
  void CambiarPeriodo();
  // Double-click on a data row: the document of the row in its editor.
  void AbrirDocumento();

  QCheckBox* chkCodigos() { return Casilla(QStringLiteral("chkCodigos")); }
  QCheckBox* chkCuentas() { return Casilla(QStringLiteral("chkCuentas")); }
  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }

 protected:
  bool TeclaPropia(QKeyEvent* e) override;

 private:
  DefinicionInforme Definir();
};

class Especial : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Especial(QWidget* padre = nullptr);

  void CargarEspecial();
  void CambiarPeriodo();
  // Ctrl+X: the data rows as a text file, cells separated by ";".
  void ExportarEspecialTexto();

  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }

 protected:
  bool TeclaPropia(QKeyEvent* e) override;

 private:
  DefinicionInforme Definir();
};

// The open windows, if any.
Extracto* VentanaExtractoAbierta();
Especial* VentanaEspecialAbierta();

// "E&xtracto de Movimientos" and "Informe Especial" of the main window.
void ClickExtractoMovimiento();
void ClickEspecial();
void RegistrarMenusExtracto();

}  // namespace velmara
