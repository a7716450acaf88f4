/*
 * Checks the AIU calculation and its file through one shared budget record. The first test fills
 * that record with elements, flags and costs, runs the calculation and reads the results back from
 * the same record. The second reads a file that is one flag short into the record, then saves it
 * again and compares bytes.
 */
#include "budget/aiu.h"

#include "budget/principal.h"
#include "kernel/configuracion.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

class Aiu : public prueba::EntornoPrueba {};

// The worked examples and the edge cases, as one table: elements (percentage, alternate
// percentage, kind), the flags, and the factor, the values and the ratio they give.
TEST_F(Aiu, FactorValoresYRelacion) {
  struct Caso {
    const char* nombre;
    std::vector<ElementoAIU> elementos;
    int16_t sobreTotal, sobreIndirectos, alterno;
    double valorAlterno;
    double factor;
    std::vector<double> valores;
    double relacion;
  };
  auto e = [](double p, int16_t tipo, double alterno = 0) { return ElementoAIU{"", p, alterno, tipo, 0}; };
  // A type 2 percentage is taken on the element before it: 19% of 50000 is 9500, and 0.2 + 0.19 x
  // 0.05 gives 0.2095. Over the indirects it is 19% of 200000, so 38000; over the total it stays
  // out of the factor, 0.2.
  const Caso casos[] = {
      {"por defecto con IVA 19", {e(10, 1), e(5, 1), e(5, 1), e(19, 2)}, 0, 0, 0, 0, 0.2095, {100000, 50000, 50000, 9500}, 1},
      {"el ultimo sobre los indirectos", {e(10, 1), e(5, 1), e(5, 1), e(19, 2)}, 0, 1, 0, 0, 0.238, {100000, 50000, 50000, 38000}, 1},
      {"el ultimo sobre el total", {e(10, 1), e(5, 1), e(5, 1), e(19, 2)}, 1, 0, 0, 0, 0.2, {100000, 50000, 50000, 11400}, 1},
      {"ambas marcas: manda el total", {e(10, 1), e(5, 1), e(5, 1), e(19, 2)}, 1, 1, 0, 0, 0.2, {100000, 50000, 50000, 11400}, 1},
      {"primero de tipo 2 cuenta como 1", {e(10, 2), e(5, 2)}, 0, 0, 0, 0, 0.105, {100000, 5000}, 1},
      {"factor a seis decimales", {e(10, 1), e(3.3333333, 2)}, 0, 0, 0, 0, 0.103333, {100000, 3333}, 1},
      {"porcentajes alternos", {e(10, 1, 12), e(5, 1, 6)}, 0, 0, 1, 1, 0.18, {120000, 60000}, 1.15 / 1.18},
      {"alternos sin valor alterno", {e(10, 1, 12), e(5, 1, 6)}, 0, 0, 1, 0, 0.18, {120000, 60000}, 1},
  };
  Config().DecimalesDinero = 2;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The rows share this record, so each sets its inputs afresh.
    ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
    p.TablaAIU = c.elementos;
    p.AIUUltimoSobreTotal = c.sobreTotal;
    p.AIUUltimoSobreIndirectos = c.sobreIndirectos;
    p.AIUPorcentajeAlterno = c.alterno;
    p.ValorAlternoAIU = c.valorAlterno;
    p.CostoDirectoPresupuesto = 1000000;
    p.CostoIndirectoPresupuesto = 200000;
    CalcularFactorAIU();
    EXPECT_NEAR(p.FactorAIU, c.factor, 1e-12);
    ASSERT_EQ(p.TablaAIU.size(), c.valores.size());
    for (size_t i = 0; i < c.valores.size(); ++i) EXPECT_NEAR(p.TablaAIU[i].Valor, c.valores[i], 1e-9) << i;
    EXPECT_NEAR(p.RelacionFactoresAIU, c.relacion, 1e-12);
    // The ratio sets the ordinary factor against the alternate one (1.15 / 1.18), yet the flag
    // choosing between them must come out unchanged.
    EXPECT_EQ(p.AIUPorcentajeAlterno, c.alterno);
  }
}

// AIU.DAT read back: the elements, the flags present; a flag the file lacks keeps its value.
TEST_F(Aiu, ArchivoAiuLeeLoQueTiene) {
  ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  std::vector<std::string> l =
      prueba::LineasAIU({"Administracion", " 12.5 ", " 1 ", "Utilidad", " .5 ", " 2 "}, 1, 0, 1);
  // Drops the last line, the alternate percentage flag.
  l.pop_back();
  ASSERT_TRUE(prueba::EscribirBytes(RutaArchivoAIU(), prueba::Unir(l)));
  // Neither 0 nor the dropped 1, so a 7 afterwards can only be the value kept.
  p.AIUPorcentajeAlterno = 7;
  p.Texto23 = "algo";
  ASSERT_TRUE(LeerArchivoAIU());
  ASSERT_EQ(p.TablaAIU.size(), 2u);
  EXPECT_EQ(p.TablaAIU[0].Porcentaje, 12.5);
  EXPECT_EQ(p.TablaAIU[1].Porcentaje, 0.5);
  EXPECT_EQ(p.TablaAIU[1].Tipo, 2);
  EXPECT_EQ(p.AIUUltimoSobreTotal, 1);
  EXPECT_EQ(p.AIUUltimoSobreIndirectos, 0);
  EXPECT_EQ(p.AIUPorcentajeAlterno, 7);
  EXPECT_EQ(p.Texto23, "");
  ASSERT_TRUE(GrabarArchivoAIU());
  // Saving writes the kept 7 as the line the file lacked.
  l.push_back(" 7 ");
  EXPECT_EQ(prueba::LeerBytes(RutaArchivoAIU()), prueba::Unir(l));
}

}  // namespace
}  // namespace velmara
