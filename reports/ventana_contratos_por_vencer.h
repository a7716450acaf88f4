// The window "INFORME DE CONTRATOS POR VENCER": the contracts ending within the minimum
// validity, by contract number or by identification number, the minimum validity
// changed from the strip, and a double-click opening the contract.
#pragma once
#include "reporting/ventana_informe.h"

namespace velmara {

class KontratosxVencer : public VentanaInforme {
  Q_OBJECT
 public:
  explicit KontratosxVencer(QWidget* padre = nullptr);

  // Asks the minimum validity in days; a new one is saved in the settings, the work file
  // rebuilt and listed again.
  void ModificarVigencia();
  // The contract of the current row, for who may open contracts.
  void AbrirContratoPorVencer();
};

void MostrarVentanaContratosPorVencer();
KontratosxVencer* VentanaContratosPorVencerAbierta();

}  // namespace velmara
