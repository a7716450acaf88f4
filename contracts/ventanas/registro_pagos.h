// What the program wires at start-up of the payment window, without its editor's names.
#pragma once

namespace velmara {

// Codes 16 (general) and 17 (labour) open the payment window.
void RegistrarVentanasPagos();

}  // namespace velmara
