// The window "Salida de Equipos": where each piece of equipment of the store is, by
// equipment, grouped by cost centre, or with the date first.
#pragma once
#include "reporting/ventana_informe.h"

namespace velmara {

class SdaEqus : public VentanaInforme {
  Q_OBJECT
 public:
  explicit SdaEqus(QWidget* padre = nullptr);

 protected:
  // Neither a drill-down nor a column fit.
  void DobleClickDatos() override {}
};

void MostrarVentanaSalidasEquipos();
SdaEqus* VentanaSalidasEquiposAbierta();

}  // namespace velmara
