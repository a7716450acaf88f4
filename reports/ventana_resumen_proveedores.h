// The window "RESUMEN DE PROVEEDORES / CONTRATISTAS": suppliers and contractors with
// their accumulated value, by company or grouped by classification, optionally only
// those with movements; a double-click opens the supplier editor.
#pragma once
#include "reporting/ventana_informe.h"

class QCheckBox;

namespace velmara {

class ResuProv : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ResuProv(QWidget* padre = nullptr);

  QCheckBox* chkMovidos() { return Casilla(QStringLiteral("chkMovidos")); }
};

void MostrarVentanaResumenProveedores();
ResuProv* VentanaResumenProveedoresAbierta();

}  // namespace velmara
