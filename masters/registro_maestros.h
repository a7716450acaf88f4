// The master-data windows join the program: their member rows, the dialogs they ask for,
// and the openers that the window codes reach through VerificarAccesoProceso.
#pragma once

namespace velmara {

void RegistrarVentanasMaestros();

}  // namespace velmara
