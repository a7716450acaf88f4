// The loop that fails each write of a save in turn (tests/apoyo/fallar_escrituras.h), on a
// save of three writes of its own: what it returns, which failed runs it checks, and that a
// failed run that leaves a file changed, or a save that never goes through, fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"

namespace velmara::prueba {
namespace {

class FallarEscrituras : public EntornoPrueba {
 protected:
  // A save that writes "uno", "dos" and "tres" into the file, each a write of the count;
  // the failing write stops it, and with `deshacer` what it wrote is taken back.
  bool Grabar(bool deshacer) {
    std::string escrito;
    for (const char* parte : {"uno", "dos", "tres"}) {
      if (++escrituras_ == falla_) {
        if (!deshacer) EscribirBytes(Archivo(), escrito);
        return false;
      }
      escrito += parte;
    }
    return EscribirBytes(Archivo(), escrito);
  }
  QString Archivo() const { return Datos() + QStringLiteral("OBRA.ISU"); }
  ContadorEscrituras Contador() {
    return {[this] { escrituras_ = falla_ = 0; }, [this](int n) { falla_ = n; }};
  }

  int escrituras_ = 0, falla_ = 0;
};

TEST_F(FallarEscrituras, CadaEscrituraFallaUnaVezHastaQueLaGrabacionPasa) {
  ASSERT_TRUE(EscribirBytes(Archivo(), "antes"));
  std::vector<int> fallidas;
  const int paso = FallarCadaEscritura({.contador = Contador(), .carpetas = {Datos()}},
                                       [this] { return Grabar(true); }, [&](int n) { fallidas.push_back(n); });
  EXPECT_EQ(paso, 4);
  EXPECT_EQ(fallidas, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(LeerBytes(Archivo()), "unodostres");
  EXPECT_EQ(falla_, 0);  // the counter is left as it starts
}

TEST_F(FallarEscrituras, UnaCorridaFallidaQueCambiaUnArchivoFallaLaPrueba) {
  ASSERT_TRUE(EscribirBytes(Archivo(), "antes"));
  int paso = -1;
  EXPECT_NONFATAL_FAILURE(paso = FallarCadaEscritura({.contador = Contador(), .carpetas = {Datos()}},
                                                     [this] { return Grabar(false); }),
                          "OBRA.ISU byte 0");
  EXPECT_EQ(paso, 0);
  EXPECT_EQ(escrituras_, 0);  // the loop ended at the first failed run, the counter reset
}

TEST_F(FallarEscrituras, UnaGrabacionQueNuncaPasaFallaLaPruebaEnElTope) {
  std::vector<int> fallidas;
  int paso = -1;
  EXPECT_NONFATAL_FAILURE(paso = FallarCadaEscritura({.contador = Contador(), .carpetas = {Datos()}, .tope = 5},
                                                     [] { return false; }, [&](int n) { fallidas.push_back(n); }),
                          "still fails at write 5");
  EXPECT_EQ(paso, 0);
  EXPECT_EQ(fallidas, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace velmara::prueba
