// Resource classes of the budget link: the four default classes and the classes of the
// open budget, which a budget may rename. Other windows translate a default class code
// into the budget's own code at the same position.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

// Class k (from 1) is element k - 1 of each list. Codes and names are Windows-1252.
struct ClasesRecursos {
  int NumeroClasesRecursos = 4;
  std::vector<std::string> CodigosClasesDefecto{"MAT", "M.O", "EQU", "OTR"};
  std::vector<std::string> NombresClasesDefecto{"Materiales", "Mano de Obra",
                                                "Herramienta y Equipo", "Otros"};
  // The open budget's classes (read from its main file; the defaults when it has none).
  std::vector<std::string> CodigosClasesProyecto{"MAT", "M.O", "EQU", "OTR"};
  std::vector<std::string> NombresClasesProyecto{"Materiales", "Mano de Obra",
                                                 "Herramienta y Equipo", "Otros"};
};

// The one set of classes of this process.
ClasesRecursos& Clases();

// Back to the state of a fresh process (tests).
void ReiniciarClasesRecursos();

// Four classes and the default codes and names (at start-up and before a budget is read).
void AsignarClasesRecursos();

// The default codes and names copied into the budget's lists, sized to the class count.
void CopiarClasesDefecto();

// The open budget's code at the position of a default code ("M.O" -> the budget's labour
// code); empty when the code is not a default code.
std::string ClaseProyectoEquivalente(std::string_view codigo);

}  // namespace velmara
