// Plugs the document prefix and signature windows into the main window's menu.
#pragma once

namespace velmara {

void RegistrarPrefijosFirmas();

}  // namespace velmara
