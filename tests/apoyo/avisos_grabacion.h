// How the windows tell of a failed save: a critical box titled "Grabar " and the window's
// name, whose text names the file and the reason.
#pragma once
#include <gtest/gtest.h>

#include <QString>

#include "platform/mensajes.h"

namespace velmara::prueba {

// The boxes shown from `desde` on that tell of a failed save, each checked for the one
// style; their count.
inline int AvisosFalloGrabacion(const QString& ventana, size_t desde = 0) {
  int n = 0;
  const auto& m = GuionUsuario::Mostrados();
  for (size_t i = desde; i < m.size(); ++i) {
    if (!m[i].texto.startsWith(QStringLiteral("No fue posible grabar el archivo:\n"))) continue;
    ++n;
    EXPECT_EQ(m[i].titulo, QStringLiteral("Grabar ") + ventana);
    EXPECT_EQ(m[i].estilo & 0x70, int(Msg::Critico));
  }
  return n;
}

}  // namespace velmara::prueba
