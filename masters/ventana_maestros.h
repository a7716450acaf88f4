// The master-data window: the editor windows' dialog (editor/ventana_editor.h) over a
// master window's logic, and the opening of a window by its code.
#pragma once
#include "editor/ventana_editor.h"
#include "masters/ventana_maestro.h"

namespace velmara {

class VentanaMaestro : public VentanaEditor {
 public:
  explicit VentanaMaestro(const MiembroMaestro& miembro, QWidget* padre = nullptr, AperturaVentana apertura = {});
  LogicaMaestro& Logica() { return static_cast<LogicaMaestro&>(VentanaEditor::Logica()); }
};

// Opens the window of a code (registered with RegistrarMiembroMaestro); modal returns
// once it closed.
void AbrirVentanaMaestro(int codigo, bool modal);

}  // namespace velmara
