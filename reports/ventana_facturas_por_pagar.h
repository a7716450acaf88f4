// The window "FACTURAS POR PAGAR": the goods entries with an invoice still unpaid, by
// date or by supplier, the supplier's company shown for its code.
#pragma once
#include "reporting/ventana_informe.h"

namespace velmara {

class FxPagar : public VentanaInforme {
  Q_OBJECT
 public:
  explicit FxPagar(QWidget* padre = nullptr);
};

void MostrarVentanaFacturasPorPagar();
FxPagar* VentanaFacturasPorPagarAbierta();

}  // namespace velmara
