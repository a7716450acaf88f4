// Window 5, the contract window, for the program's wiring: it answers AbrirVentanaDatos
// (the menu "&Contratos", the word "CONTRATOS", the payment window's new contract).
#pragma once

namespace velmara {

void AbrirVentanaContratos(bool modal);
void RegistrarVentanaContratos();

}  // namespace velmara
