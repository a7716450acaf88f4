#include "platform/memoria_grande.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/cuadricula.h"

namespace velmara {
namespace {

constexpr size_t MB = size_t(1) << 20;

class MemoriaGrande : public ::testing::Test {
 protected:
  // Whatever an earlier test of the process kept is given back first.
  void SetUp() override { SoltarMemoriaGrandeGuardada(); }
  void TearDown() override { SoltarMemoriaGrandeGuardada(); }
};

TEST_F(MemoriaGrande, BloquesEnteros) {
  for (const size_t pedido : {size_t(1), MB, 2 * MB, 2 * MB + 1, 5 * MB}) {
    const BloqueGrande b = TomarBloqueGrande(pedido, 64 * MB);
    ASSERT_NE(b.datos, nullptr);
    EXPECT_EQ(uintptr_t(b.datos) % kPaginaGrande, 0u) << pedido;
    EXPECT_EQ(b.bytes % kPaginaGrande, 0u) << pedido;
    EXPECT_GE(b.bytes, pedido);
    EXPECT_LT(b.bytes, pedido + kPaginaGrande);
    std::memset(b.datos, 'x', b.bytes);  // all of it is the caller's
    DevolverBloqueGrande(b, 0);          // kept by nobody: back to the system
  }
  EXPECT_EQ(MemoriaGrandeGuardada(), 0u);
}

// A kept block serves the next request it fits whose user keeps blocks that large; a
// user that keeps smaller ones gets fresh memory instead.
TEST_F(MemoriaGrande, ReusoSegunElUsuario) {
  const BloqueGrande grande = TomarBloqueGrande(40 * MB, 64 * MB);
  const BloqueGrande chico = TomarBloqueGrande(6 * MB, 16 * MB);
  DevolverBloqueGrande(grande, 64 * MB);
  DevolverBloqueGrande(chico, 16 * MB);
  EXPECT_EQ(MemoriaGrandeGuardada(), 46 * MB);

  const BloqueGrande a = TomarBloqueGrande(4 * MB, 16 * MB);  // the smallest that fits
  EXPECT_EQ(a.datos, chico.datos);
  const BloqueGrande b = TomarBloqueGrande(4 * MB, 16 * MB);  // not the 40 MB one
  EXPECT_NE(b.datos, grande.datos);
  EXPECT_EQ(b.bytes, 4 * MB);
  const BloqueGrande c = TomarBloqueGrande(30 * MB, 64 * MB);
  EXPECT_EQ(c.datos, grande.datos);
  EXPECT_EQ(c.bytes, 40 * MB);  // the whole kept block
  EXPECT_EQ(MemoriaGrandeGuardada(), 0u);
  DevolverBloqueGrande(a, 16 * MB);
  DevolverBloqueGrande(b, 16 * MB);
  DevolverBloqueGrande(c, 16 * MB);  // larger than its user keeps
  EXPECT_EQ(MemoriaGrandeGuardada(), 10 * MB);
}

// Blocks given back one after another, of many sizes, never keep more than the limit;
// a larger block takes the place of smaller ones, a smaller one does not push out larger.
TEST_F(MemoriaGrande, NuncaGuardaMasDelLimite) {
  const size_t tamanos[] = {2, 64, 16, 64, 8, 48, 64, 2, 30, 64, 12, 6, 4, 64, 2, 2, 2, 2, 2, 2, 2};
  size_t mayorVisto = 0;
  for (const size_t t : tamanos) {
    DevolverBloqueGrande(TomarBloqueGrande(t * MB, 0), 64 * MB);  // always fresh: nothing kept is taken
    const size_t guardado = MemoriaGrandeGuardada();
    EXPECT_LE(guardado, kLimiteMemoriaGuardada) << t;
    mayorVisto = std::max(mayorVisto, guardado);
  }
  EXPECT_EQ(mayorVisto, kLimiteMemoriaGuardada);
  // Two 64 MB blocks fill it: the small ones after them were not kept.
  EXPECT_EQ(MemoriaGrandeGuardada(), 128 * MB);
  const BloqueGrande b = TomarBloqueGrande(1, 64 * MB);
  EXPECT_EQ(b.bytes, 64 * MB);
  DevolverBloqueGrande(b, 64 * MB);
  // Larger than the limit: never kept.
  SoltarMemoriaGrandeGuardada();
  DevolverBloqueGrande(TomarBloqueGrande(kLimiteMemoriaGuardada + 1, SIZE_MAX), SIZE_MAX);
  EXPECT_EQ(MemoriaGrandeGuardada(), 0u);
}

// Grids filled and let go, one after another and several at once, leave kept no more
// than the limit: what the program keeps between listings does not grow.
TEST_F(MemoriaGrande, CuadriculasNoAcumulan) {
  for (int ronda = 0; ronda < 3; ++ronda) {
    std::vector<Cuadricula> grillas(4);
    for (size_t i = 0; i < grillas.size(); ++i) {
      Cuadricula& g = grillas[i];
      g.Cols(8);
      g.Rows(int(200000 * (i + 1)));  // slot tables of 12 to 48 MB
      g.TextMatrix(int(100000 * (i + 1)), 3, QStringLiteral("fila"));
    }
    grillas.clear();
    EXPECT_LE(MemoriaGrandeGuardada(), kLimiteMemoriaGuardada) << ronda;
    EXPECT_GT(MemoriaGrandeGuardada(), 0u) << ronda;
  }
}

}  // namespace
}  // namespace velmara
