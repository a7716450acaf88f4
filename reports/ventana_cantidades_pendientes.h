// The window "RELACION DE CANTIDADES PENDIENTES": per insumo what is still to be
// ordered, to come in and to be issued, in twelve orders, with the group columns and
// the money columns on request (money only for who may see prices), and Enter or a
// double-click opening the insumo editor.
#pragma once
#include "reporting/ventana_informe.h"

class QCheckBox;

namespace velmara {

class CantiPendientes : public VentanaInforme {
  Q_OBJECT
 public:
  explicit CantiPendientes(QWidget* padre = nullptr);

  // Form_Load: the money check box held off for who may not see prices, then the listing.
  void CargarPendientes();

  QCheckBox* chkDinero() { return Casilla(QStringLiteral("chkDinero")); }
  QCheckBox* chkGrupoClf() { return Casilla(QStringLiteral("chkGrupoClf")); }

 protected:
  bool TeclaPropia(QKeyEvent* e) override;
};

void MostrarVentanaCantidadesPendientes();
CantiPendientes* VentanaCantidadesPendientesAbierta();

}  // namespace velmara
