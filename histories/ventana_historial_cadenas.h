// The windows of the chain histories on the history frame: the contract history
// (Hcontras), the associated-documents history (Hasociados) of requisitions, orders or
// entries, and the document summary (Hdocus).
#pragma once
#include "histories/ventana_historial.h"

class QComboBox;

namespace velmara {

// "Historial de Contratos": modes 55 (by contract, at opening) and 56 (by cost centre).
// Opened from the main window, the payment window ("PAGOS"), the payment sheet
// ("PLANILLA") or the pending documents ("PENDIENTES"), it goes back to its opener.
class Hcontras : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hcontras(QWidget* padre = nullptr);

 protected:
  void Volver() override;
};

// "Historial de Solicitudes", "de Ordenes" or "de Entradas" (TipoHistorial 7, 8, 9 when it
// opens): modes 53 (by document, at opening) and 54 (by insumo); "&Códigos" relists.
class Hasociados : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hasociados(QWidget* padre = nullptr);
  QCheckBox* chkCodigos() { return Casilla(QStringLiteral("chkCodigos")); }

 protected:
  void DisponerControles() override;
};

// "Resumen de Documentos": the documents of one kind (Combo1: requisitions, purchase
// orders, goods entries, goods exits) of the marked employees or suppliers, modes 74 (by
// date, at opening) and 75 (by supplier or employee), with subtotals and a total.
class Hdocus : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hdocus(QWidget* padre = nullptr);
  QComboBox* Combo1() { return Lista(QStringLiteral("Combo1")); }
  // The pick list of the kind's parties: employees (mark 398) or suppliers (mark 498).
  void ElegirRegistros() override;

 protected:
  void DisponerControles() override;
  void Volver() override;

 private:
  bool CambiarClase();
  void AbrirDocumentoRenglon();
};

Hcontras* MostrarHcontras(QWidget* origen);
Hcontras* VentanaHcontrasAbierta();
Hasociados* MostrarHasociados(QWidget* origen);
Hasociados* VentanaHasociadosAbierta();
Hdocus* MostrarHdocus();
Hdocus* VentanaHdocusAbierta();

}  // namespace velmara
