// The window "DOCUMENTOS PENDIENTES": the requisitions, orders, contracts and payments
// waiting for their approval ("Por &Aprobar") or their fulfilment ("Por &Cumplir"), one
// kind at a time, in two sort modes; a row opens the document to approve it, or the
// history that shows what it still waits for. Also the menu entry that opens it.
#pragma once
#include "reporting/ventana_informe.h"
#include "reports/documentos_pendientes.h"

class QComboBox;
class QRadioButton;

namespace velmara {

class DocsPendientes : public VentanaInforme {
  Q_OBJECT
 public:
  explicit DocsPendientes(QWidget* padre = nullptr);

  // Form_Load.
  void CargarDocsPendientes();
  // The kind code of the kind list's entry (1, 2, 9, 7, 8).
  int Clase();
  bool PorAprobar();
  // The list flags of the work file for the kind and state shown.
  void Marcar();
  // Double-click on a data row.
  void AbrirHistorialPendiente();

  QComboBox* Combo1() { return Lista(QStringLiteral("Combo1")); }
  QRadioButton* optAprobar() { return Opcion(QStringLiteral("optPendiente"), 0); }
  QRadioButton* optCumplir() { return Opcion(QStringLiteral("optPendiente"), 1); }

 protected:
  void DisponerControles() override;

 private:
  DefinicionInforme Definir();
};

// The kind list's entry kept between showings (a negative value shows the first).
int& ClaseDocumentosPendientes();

DocsPendientes* VentanaDocsPendientesAbierta();

// "Documentos Pendientes" of the main window.
void ClickDocsPendientes();
void RegistrarMenusDocumentosPendientes();

}  // namespace velmara
