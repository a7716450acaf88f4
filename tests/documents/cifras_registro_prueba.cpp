/*
 * Casts the editor window to VentanaRegistro to reach its drawing's totals, so callers need only
 * the forward-declared VentanaEditor.
 */
#include "tests/documents/cifras_registro_prueba.h"

#include "contracts/ventanas/ventana_registro.h"

namespace velmara::prueba {

bool EsVentanaRegistro(VentanaEditor* v) { return dynamic_cast<VentanaRegistro*>(v) != nullptr; }

// Does nothing when the cast fails, null included.
void CalcularTotalesRegistro(VentanaEditor* v) {
  if (auto* r = dynamic_cast<VentanaRegistro*>(v)) r->LogicaRegistro().Dibujo()->CalcularTotales();
}

// A null or other window gives an empty vector, not an error.
std::vector<double> TotalesRegistro(VentanaEditor* v) {
  auto* r = dynamic_cast<VentanaRegistro*>(v);
  return r ? r->LogicaRegistro().Dibujo()->Totales() : std::vector<double>{};
}

}  // namespace velmara::prueba
