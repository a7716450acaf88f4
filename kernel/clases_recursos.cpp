/*
 * Keeps the process-wide resource classes behind Clases(), which the other functions read or
 * change, and translates default codes to project codes by position.
 */
#include "kernel/clases_recursos.h"
#include "kernel/estado_proceso.h"

namespace velmara {

ClasesRecursos& Clases() {
  static ClasesRecursos c;
  return c;
}

void ReiniciarClasesRecursos() { Clases() = ClasesRecursos{}; }

void AsignarClasesRecursos() {
  ClasesRecursos& c = Clases();
  // A fresh object carries the header's initialisers, so the defaults are written once; the
  // project lists stay untouched.
  const ClasesRecursos inicial;
  c.NumeroClasesRecursos = 4;
  c.CodigosClasesDefecto = inicial.CodigosClasesDefecto;
  c.NombresClasesDefecto = inicial.NombresClasesDefecto;
}

void CopiarClasesDefecto() {
  ClasesRecursos& c = Clases();
  size_t n = c.NumeroClasesRecursos > 0 ? size_t(c.NumeroClasesRecursos) : 0;
  c.CodigosClasesProyecto = c.CodigosClasesDefecto;
  c.NombresClasesProyecto = c.NombresClasesDefecto;
  // Cuts the lists or pads them with empty strings: a count of 6 adds two after four defaults.
  c.CodigosClasesProyecto.resize(n);
  c.NombresClasesProyecto.resize(n);
}

std::string ClaseProyectoEquivalente(std::string_view codigo) {
  const ClasesRecursos& c = Clases();
  for (int i = 0; i < c.NumeroClasesRecursos; ++i) {
    size_t k = size_t(i);
    // The count may exceed the list.
    if (k >= c.CodigosClasesDefecto.size()) break;
    if (c.CodigosClasesDefecto[k] == codigo)
      return k < c.CodigosClasesProyecto.size() ? c.CodigosClasesProyecto[k] : std::string();
  }
  return {};
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The initialiser's call registers the reset during static initialisation; the value itself is not
// used.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "clases_recursos", &ReiniciarClasesRecursos);
}  // namespace

}  // namespace velmara
