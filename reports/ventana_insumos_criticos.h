// The window "INFORME DE INSUMOS CRITICOS": the critical insumos by code or by
// description, each opening the insumo editor on a double-click.
#pragma once
#include "reporting/ventana_informe.h"

namespace velmara {

class Criticos : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Criticos(QWidget* padre = nullptr);
};

void MostrarVentanaInsumosCriticos();
Criticos* VentanaInsumosCriticosAbierta();

}  // namespace velmara
