// A record file for the kernel tests: one blank record per code, the code in characters
// 1 to 9.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "kernel/registros.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {

inline void EscribirArchivoCodigos(const QString& ruta, int largo, const std::vector<std::string>& codigos) {
  std::string b;
  for (const auto& c : codigos) {
    std::string r = RegistroEnBlanco(largo);
    FijarCampo(r, {1, 9}, c);
    b += r;
  }
  ASSERT_TRUE(EscribirBytes(ruta, b));
}

}  // namespace velmara::prueba
