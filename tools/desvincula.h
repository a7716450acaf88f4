// "Elementos Desvinculados" of Herramientas: the insumos and cost centres of the store
// that are not linked to the associated budget, listed with their descriptions.
#pragma once
#include <QString>
#include <vector>

#include "tools/verifica.h"

namespace velmara {

// The rows of the work file of unlinked elements: code, description (of the insumo or
// centre that the code names, empty when none), kind; the reading told as its progress.
std::vector<std::vector<QString>> FilasSinVinculo(Progreso& avance);

// The window "Elementos sin Vínculo" as a configuration of the Verifica frame.
DefinicionVerifica DefinicionDesvincula();

// The menu entry: the associated budget checked with its messages, the work file rebuilt,
// the window shown over the disabled main window, the progress window up from the sort until
// the window is on the screen. nullptr when nothing was shown.
Verifica* ClickDesvinculados();

}  // namespace velmara
