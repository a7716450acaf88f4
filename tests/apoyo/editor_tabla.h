// One table editor with no window around it, for the tests and benchmarks that drive the
// editor model alone (a window owns its own: LogicaVentanaEditor::Editor()). It goes back
// to its start state with the rest of the process.
#pragma once
#include "editor/modelo_editor.h"
#include "kernel/estado_proceso.h"

namespace velmara {

inline ModeloEditor& EditorTabla() {
  static ModeloEditor editor;
  return editor;
}

inline const bool kEditorTablaRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "editor_tabla", [] { EditorTabla().Reiniciar(); });

}  // namespace velmara
