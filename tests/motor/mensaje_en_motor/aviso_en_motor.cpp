// Shows a box from the engine on purpose: the build check must name this file.
#include "platform/mensajes.h"

namespace velmara {

bool CopiarSinAvisar(bool correcto) {
  // MsgBox("a comment is not a call");
  if (!correcto) MsgBox(QStringLiteral("No se pudo copiar"), Msg::Exclamacion);
  return correcto;
}

}  // namespace velmara
