// The contract and payment windows seen from a test that also reads the documents'
// headers (the two families' headers do not go together in one file).
#pragma once
#include <vector>

namespace velmara {
class VentanaEditor;
}

namespace velmara::prueba {

// Whether the window is a contract or payment window.
bool EsVentanaRegistro(VentanaEditor* v);
// Its totals computed again from its cells, and them as its totals panel takes them.
void CalcularTotalesRegistro(VentanaEditor* v);
std::vector<double> TotalesRegistro(VentanaEditor* v);

}  // namespace velmara::prueba
