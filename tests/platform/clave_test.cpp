#include "platform/clave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmara {
namespace {

// The program's hashes carry the interactive cost; a test's may carry the least one.
// Either verifies whatever the cost of new hashes is now, so a password file written
// at another cost (an older one included) still reads.
TEST(HashClave, CadaHashLlevaSuCostoYSeVerificaConEl) {
  UsarCostoMinimoHashClave(false);
  const std::string programa = CalcularHashClave("JEFE1");
  UsarCostoMinimoHashClave(true);
  const std::string prueba = CalcularHashClave("JEFE1");
  EXPECT_EQ(programa.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << programa;
  EXPECT_EQ(prueba.rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << prueba;
  for (bool minimo : {true, false}) {
    UsarCostoMinimoHashClave(minimo);
    EXPECT_TRUE(VerificarHashClave(prueba, "JEFE1"));
    EXPECT_FALSE(VerificarHashClave(prueba, "JEFE2"));
  }
  UsarCostoMinimoHashClave(true);
  EXPECT_TRUE(VerificarHashClave(programa, "JEFE1"));
  EXPECT_FALSE(VerificarHashClave(programa, "JEFE2"));
  EXPECT_FALSE(VerificarHashClave("$argon2id$v=19$m=8,t=1,p=1$dañado", "JEFE1"));
  EXPECT_FALSE(VerificarHashClave(std::string(), std::string()));
}

// A stored line has the form of a whole hash, or it is damaged: a line cut short, one with
// a stray character, another scheme's or no hash at all is told apart from any real hash.
TEST(HashClave, UnaLineaDanadaNoPasaPorHash) {
  UsarCostoMinimoHashClave(true);
  const std::string h = CalcularHashClave("JEFE1");
  UsarCostoMinimoHashClave(false);
  const std::string programa = CalcularHashClave("JEFE1");
  UsarCostoMinimoHashClave(true);
  EXPECT_TRUE(HashClaveBienFormado(h));
  EXPECT_TRUE(HashClaveBienFormado(programa));
  const size_t sal = h.rfind('$');
  const std::vector<std::string> danadas = {
      h.substr(0, h.size() - 1), h.substr(0, h.size() - 3), h.substr(0, h.size() - 4), h + "A", h + " x",
      h.substr(0, sal - 1) + h.substr(sal), "$argon2i" + h.substr(9), "$argon2id$v=19$m=8,t=1,p=1$dañado", "74",
      std::string(), std::string(h).replace(sal + 5, 1, "!"),
  };
  for (const std::string& d : danadas) EXPECT_FALSE(HashClaveBienFormado(d)) << d;
}

}  // namespace
}  // namespace velmara
