// "RESUMEN DE CUENTAS DE SALIDA": per exit account its budget, executed and remaining
// value, by account or grouped by cost type, up to the summaries' cut-off date.
#pragma once
#include "reporting/ventana_informe.h"

namespace velmara {

class ResuCuentas : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ResuCuentas(QWidget* padre = nullptr);

  // Form_Load: the cut-off label, then the listing by account.
  void CargarResumen();

  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }
};

void MostrarVentanaResumenCuentas();
ResuCuentas* VentanaResumenCuentasAbierta();

}  // namespace velmara
