/*
 * Tests the pricing of budget records by building them as fixed-width text in memory, running the
 * calculation and reading the fields back. Imagen packs resources, analyses and items into one
 * ImagenPresupuesto and indexes it; CalcularPrecioUnitario then writes prices, quantities and
 * marks into that same image, and Campo cuts them out for the checks. Item pricing also adds to
 * the shared Recalculo() results, so the test that reads them empties them first. The percentages
 * behind the A, P and H lines are shared settings as well, fixed in SetUp so that the hand-worked
 * figures hold.
 */
#include "budget/costeo.h"

#include <cstring>

#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "budget/recalculo.h"
#include "kernel/configuracion.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::AnalisisPrueba;
using prueba::ComponentePrueba;
using prueba::RecursoPrueba;
using R = RegAnalisisBasico;

class CosteoPresupuesto : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DecimalesDinero = 2;
    ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
    p.PorcentajeLineasA = 10;
    p.PorcentajeLineasP = 82;
    p.PorcentajeLineasH = 5;
    p.RelacionFactoresAIU = 1;
  }

  // Four resources priced by hand: material 100, labour 50, equipment 20, a material at 0.
  static ImagenPresupuesto Imagen(const std::vector<AnalisisPrueba>& analisis, const std::vector<AnalisisPrueba>& items) {
    // Order matters: tests address these records by position, so M1 is record 1 and Z0 record 4,
    // and a resource made during pricing is expected as the fifth.
    const std::vector<RecursoPrueba> recursos = {{"M1", "ARENA", "M3", "MAT", "100"},
                                                 {"O1", "AYUDANTE", "HC", "M.O", "50"},
                                                 {"E1", "VIBRADOR", "DIA", "EQU", "20"},
                                                 {"Z0", "REGALO", "UN", "MAT", "0"}};
    ImagenPresupuesto img;
    for (const auto& r : recursos) img.Rec += prueba::RegistroRecurso(r);
    for (const auto& a : analisis) img.Apu += prueba::RegistroAnalisis(a);
    for (const auto& a : items) img.Itm += prueba::RegistroAnalisis(a);
    // Indexing comes last because the index has to describe the finished buffers; a record
    // appended after it would not be covered.
    IndexarPresupuesto(img);
    return img;
  }
};

// The class is fixed to MAT, which is why a nested analysis counts wholly as material in the class
// shares, even the labour inside it.
AnalisisPrueba Apu(const std::string& codigo, std::vector<ComponentePrueba> lineas, const std::string& cantidad = "1") {
  return {codigo, "", "ANALISIS", "UN", cantidad, "MAT", "", "", "", std::move(lineas)};
}

// Records lie end to end with no separator, and n counts from 1, so record 2 starts at byte
// R::Largo. The field comes back untrimmed, which lets callers check alignment and blanks.
std::string Campo(std::string_view archivo, int64_t n, CampoRegistro c) {
  return std::string(LeerCampo(archivo.substr(size_t(n - 1) * R::Largo, R::Largo), c));
}

// Each line kind alone and the cases around it, worked by hand: the unit price written
// (right-aligned in 12), the total, and the recomputed line quantities.
TEST_F(CosteoPresupuesto, UnaTablaDeAnalisisCalculadosAMano) {
  // A case lists just the line quantities it wants checked; an empty list leaves them unchecked,
  // not expected blank.
  struct Caso {
    const char* nombre;
    std::vector<ComponentePrueba> lineas;
    const char* precio;                          // field 14, trimmed
    std::vector<std::pair<int, const char*>> cantidades;  // line, quantity written
  };
  // Percentage lines turn a value back into a quantity of their own resource. For P, labour is 2 x
  // 50 = 100, its 82% is 82, and 82 / 20 gives 4.1 of E1. For I, the direct lines are summed first
  // even when they come later: 10% of 100 is 10, or 0.5 of E1, then 10% of 110 is 11, or 0.55,
  // ending at 121. A resource priced 0 gets quantity 0.0 where that division has no answer. Waste
  // multiplies: 0.5 x 100 x 1.05 = 52.5.
  const Caso casos[] = {
      {"R: precio x cantidad", {{"M1", "", "2", "", 'R', 'R'}}, "200", {{1, "2"}}},
      {"D: el precio, sin cantidad", {{"M1", "", "5", "", 'D', 'R'}}, "100", {}},
      {"A: parte de los materiales",
       {{"M1", "", "2", "", 'R', 'R'}, {"E1", "", "9", "", 'A', 'R'}}, "220", {{2, "1.0"}}},
      {"P: parte de la mano de obra",
       {{"O1", "", "2", "", 'R', 'R'}, {"E1", "", "", "", 'P', 'R'}}, "182", {{2, "4.1"}}},
      {"H: herramienta sobre la mano de obra",
       {{"O1", "", "2", "", 'R', 'R'}, {"E1", "", "", "", 'H', 'R'}}, "105", {{2, "0.25"}}},
      {"S: la cantidad de mano de obra", {{"O1", "", "3", "", 'R', 'R'}, {"M1", "", "", "", 'S', 'R'}}, "450", {{2, "3.0"}}},
      {"I tras I: cada una sobre lo acumulado",
       {{"E1", "", "", "10%", 'I', 'R'}, {"M1", "", "1", "", 'R', 'R'}, {"E1", "", "", "10%", 'I', 'R'}},
       "121", {{1, "0.5"}, {3, "0.55"}}},
      {"desperdicio y cantidad fraccionaria", {{"M1", "", "1/2", "5%", 'R', 'R'}}, "52.5", {}},
      {"medio peso", {{"M1", "", "1/200", "", 'R', 'R'}}, ".5", {}},
      {"componente de precio 0", {{"M1", "", "1", "", 'R', 'R'}, {"Z0", "", "7", "", 'A', 'R'}}, "100", {{2, "0.0"}}},
      {"recurso desconocido",
       {{"XX", "", "5", "", 'R', 'R'}, {"XX", "", "5", "", 'H', 'R'}, {"M1", "", "1", "", 'R', 'X'}}, "0", {{2, "0.0"}}},
      {"linea de otra clase", {{"M1", "", "1", "", 'Q', 'R'}, {"M1", "", "1", "", 'r', 'R'}}, "100", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A new image per case keeps the quantities and marks written by one case out of the next. The
    // quantity of 3 is there to show that it does not enter the unit price.
    ImagenPresupuesto img = Imagen({Apu("A1", c.lineas, "3")}, {});
    EXPECT_EQ(CalcularPrecioUnitario(img, 1, false, false, 1, {}, {}), 0.0);
    const std::string precio = Campo(img.Apu, 1, R::PrecioUnitario);
    EXPECT_EQ(std::string(RecortarEspacios(precio)), c.precio);
    // The trimmed text already matched, so an equal last character proves that no blanks follow
    // the number in its field.
    EXPECT_EQ(precio.back(), c.precio[std::strlen(c.precio) - 1]) << "alineado a la derecha";
    EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Apu, 1, R::Total))), "0");  // an analysis of quantity 3
    for (const auto& [j, q] : c.cantidades)
      EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Apu, 1, R::Componente(j, R::CantidadComp)))), q) << j;
    const std::string_view reg(img.Apu.data(), R::Largo);
    // A finished record carries the costed mark and has its in-progress mark blanked again; one
    // left set would make a later pass take the record for part of a cycle.
    EXPECT_EQ(LeerByte(reg, R::PosCosteado), 'M');
    EXPECT_EQ(LeerByte(reg, R::PosCosteoEnCurso), ' ');
    EXPECT_TRUE(img.Igr.empty());
  }
}

// An item over a nested analysis: the analysis is priced first, the item carries the
// analysis's resources times both quantities, marks what it reached and writes its
// class shares; a chapter and an item of quantity 0.
TEST_F(CosteoPresupuesto, ItemConAnalisisAnidadoYSusMarcas) {
  // SUB is worth 3 x 100 + 1 x 50 = 350 and is left unpriced here, so the item that uses it has to
  // trigger its pricing.
  const AnalisisPrueba sub = Apu("SUB", {{"M1", "", "3", "", 'R', 'R'}, {"O1", "", "1", "", 'R', 'R'}});
  const std::vector<AnalisisPrueba> items = {
      {"CAP", "1", "CAPITULO", "", "", "", "", "", "1", {{"M1", "", "1", "", 'R', 'R'}}},
      {"I1", "1.1", "MURO", "M2", "10", "", "", "", "", {{"SUB", "", "2", "", 'R', 'A'}, {"E1", "", "1", "", 'R', 'R'}}, "CLA"},
      {"I0", "1.2", "NADA", "M2", "0", "", "", "", "", {{"M1", "", "1", "", 'R', 'R'}}},
  };
  ImagenPresupuesto img = Imagen({sub}, items);
  // The carried resources live in shared state and would otherwise include what an earlier test
  // left, upsetting the counts below.
  Recalculo() = {};
  // The chapter has a component line of its own, yet it gets no price and no shares record, and it
  // must not add its M1 to the carried quantities checked further down.
  EXPECT_EQ(CalcularPrecioUnitario(img, 1, true, true, 1, {}, {}), 0.0);
  EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Itm, 1, R::PrecioUnitario))), "");
  EXPECT_TRUE(img.Igr.empty());

  EXPECT_EQ(CalcularPrecioUnitario(img, 2, true, true, 1, {}, {}), 7200.0);  // (350 x 2 + 20) x 10
  EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Apu, 1, R::PrecioUnitario))), "350");
  EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Itm, 2, R::PrecioUnitario))), "720");
  EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Itm, 2, R::Total))), "7200");
  const ResultadosRecalculo& l = Recalculo();
  ASSERT_EQ(l.RecursosAcarreados.size(), 3u);
  EXPECT_EQ(l.RecursosAcarreados[0].Codigo, "M1");
  EXPECT_EQ(l.RecursosAcarreados[0].Cantidad, 60.0);  // 3 x 2 x 10
  EXPECT_EQ(l.RecursosAcarreados[0].Item, "I1");
  EXPECT_EQ(l.RecursosAcarreados[0].Clasificacion, "CLA");
  EXPECT_EQ(l.RecursosAcarreados[1].Cantidad, 20.0);
  EXPECT_EQ(l.RecursosAcarreados[2].Codigo, "E1");
  EXPECT_EQ(l.RecursosAcarreados[2].Cantidad, 10.0);
  ASSERT_EQ(l.AnalisisAcarreados.size(), 1u);
  // Nested analyses are carried with the same product of quantities: 2 per unit of the item x 10
  // units = 20.
  EXPECT_EQ(l.AnalisisAcarreados[0].Cantidad, 20.0);
  EXPECT_EQ(img.Apu[R::PosMarcaCosteo - 1], 'M');
  EXPECT_EQ(img.Rec[RegRecursoBasico::PosMarcaCosteo - 1], 'M');                      // M1
  // Positions count from 1, and resource records are 255 bytes long, so three records are skipped
  // to reach Z0.
  EXPECT_EQ(img.Rec[3 * 255 + RegRecursoBasico::PosMarcaCosteo - 1], ' ');            // Z0, not reached
  // The analysis counts as a material (its class): 700 of 720; equipment 20.
  ASSERT_EQ(img.Igr.size(), 100u);
  EXPECT_EQ(img.Igr.substr(0, 10), "I1        ");
  // Four shares of ten characters follow the ten-character code: 700 / 720 is 97.2222222 and 20 /
  // 720 is 2.7777778. The second stays at 0 although SUB contains labour.
  EXPECT_EQ(img.Igr.substr(10, 40), "97.2222222        0. 2.7777778        0.");
  EXPECT_EQ(img.Igr.substr(50), std::string(50, ' '));

  EXPECT_EQ(CalcularPrecioUnitario(img, 3, true, true, 1, {}, {}), 0.0);
  EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Itm, 3, R::PrecioUnitario))), "100");
  // With quantity 0 the unit price is still written, but the total is left as twelve blanks rather
  // than a 0.
  EXPECT_EQ(Campo(img.Itm, 3, R::Total), std::string(12, ' '));
}

// An analysis that names itself gets a resource of its own code priced 1, made once; two
// analyses in a cycle: the one met again contributes 0 there and gets its own price later.
TEST_F(CosteoPresupuesto, AutorreferenciaYCiclo) {
  ImagenPresupuesto img = Imagen({Apu("X", {{"X", "", "3", "", 'D', 'R'}, {"M1", "", "1", "", 'R', 'R'}}),
                                  Apu("C1", {{"M1", "", "1", "", 'R', 'R'}, {"C2", "", "1", "", 'R', 'A'}}),
                                  Apu("C2", {{"O1", "", "1", "", 'R', 'R'}, {"C1", "", "1", "", 'R', 'A'}})},
                                 {});
  // The second pass has to find the resource made by the first. A duplicate would make the file
  // six records long instead of five.
  for (int vez = 0; vez < 2; ++vez) {
    CalcularPrecioUnitario(img, 1, false, false, 1, {}, {});
    ASSERT_EQ(img.Rec.size(), 5u * 255);
    const std::string_view nuevo(img.Rec.data() + 4 * 255, 255);
    EXPECT_EQ(LeerCampoRecortado(nuevo, RegRecursoBasico::Codigo), "X");
    EXPECT_EQ(LeerCampoRecortado(nuevo, RegRecursoBasico::Descripcion), "Generado por ZELTO");
    EXPECT_EQ(LeerCampoRecortado(nuevo, RegRecursoBasico::Unidad), "PESOS");
    EXPECT_EQ(LeerCampoRecortado(nuevo, RegRecursoBasico::Clase), "MAT");
    EXPECT_EQ(LeerCampoRecortado(nuevo, RegRecursoBasico::Precio), "1");
    // The D line adds the bare price of the new resource and ignores its quantity of 3: 1 + 100 =
    // 101.
    EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Apu, 1, R::PrecioUnitario))), "101");
    EXPECT_EQ(img.Apu[size_t(R::Componente(1, R::TipoCodigo).inicio - 1)], 'R');
  }
  // Pricing starts at C1 and goes down into C2, which meets C1 still in progress and counts it as
  // 0. C2 therefore closes at 50 and C1 at 100 + 50 = 150.
  CalcularPrecioUnitario(img, 2, false, false, 1, {}, {});
  EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Apu, 3, R::PrecioUnitario))), "50");
  EXPECT_EQ(std::string(RecortarEspacios(Campo(img.Apu, 2, R::PrecioUnitario))), "150");
  EXPECT_EQ(img.Apu[R::Largo + R::PosCosteoEnCurso - 1], ' ');
  EXPECT_EQ(img.Apu[2 * R::Largo + R::PosCosteoEnCurso - 1], ' ');
}

// Never a digit cut: decimals go first; a whole part that does not fit stops, naming the
// record.
TEST_F(CosteoPresupuesto, NumerosQueNoCaben) {
  struct Caso {
    double v;
    const char* texto;  // nullptr: does not fit
  };
  // The width is 12. 1234567890.12 needs 13 characters and loses one decimal; 99999999999.96 has
  // no room for decimals and rounds up to a whole number of exactly 12 digits, which still fits.
  const Caso casos[] = {{0.5, ".5"},           {-0.25, "-.25"},        {1234567890.12, "1234567890.1"},
                        {123456789012.0, "123456789012"}, {99999999999.96, "100000000000"},
                        {1234567890123.0, nullptr}, {1e20, nullptr}, {0, "0"}};
  for (const Caso& c : casos) {
    std::string t;
    EXPECT_EQ(TextoNumeroCampo(c.v, 12, &t), c.texto != nullptr) << c.v;
    if (c.texto) { EXPECT_EQ(t, c.texto) << c.v; }
  }
  // The unit price fits, 100000000 x 100 = 10000000000, but the total is a million times that, 17
  // digits, so it is the total that stops the run.
  ImagenPresupuesto img = Imagen({}, {{"GRANDE", "1", "TODO", "UN", "1000000", "", "", "", "", {{"M1", "", "100000000", "", 'R', 'R'}}}});
  try {
    CalcularPrecioUnitario(img, 1, true, true, 1, {}, {});
    ADD_FAILURE() << "no se detuvo";
  } catch (const ErrorPresupuesto& e) {
    EXPECT_TRUE(e.Texto.contains(QStringLiteral("GRANDE"))) << e.Texto.toStdString();
  }
}

// The breakdown of an item: rows per line, nested analyses broken down with their factor,
// a cycle ends at the analysis already on the path.
TEST_F(CosteoPresupuesto, ExplotarAnalisis) {
  ImagenPresupuesto img = Imagen({Apu("C1", {{"M1", "", "2", "5%", 'R', 'R'}, {"C2", "", "3", "", 'R', 'A'}}),
                                  Apu("C2", {{"O1", "", "4", "", 'P', 'R'}, {"C1", "", "1", "", 'R', 'A'}})},
                                 {{"I1", "1", "ITEM", "M2", "10", "", "", "", "", {{"C1", "CUAD", "2", "", 'R', 'A'}, {"NO", "", "1", "", 'R', 'R'}}}});
  std::vector<std::vector<std::string>> tabla;
  // Without breaking down, the nested analysis is a row of its own with an empty price. The code
  // NO is in neither file and yields no row.
  ExplotarAnalisis(img, 1, true, false, &tabla);
  ASSERT_EQ(tabla.size(), 1u);
  EXPECT_EQ(tabla[0], (std::vector<std::string>{"C1", "CUAD", "2", "UN", "", "R", "MAT", "", ""}));
  tabla.clear();
  ExplotarAnalisis(img, 1, true, true, &tabla);
  ASSERT_EQ(tabla.size(), 2u);  // M1 of C1, O1 of C2; C1 again inside C2 ends the path
  // Factors multiply along the path: 2 of C1 x 2 gives 4 of M1, and 2 x 3 x 4 gives 24 of O1. The
  // item's own quantity of 10 stays out, and the 5% waste is shown in its column without raising
  // the 4.
  EXPECT_EQ(tabla[0], (std::vector<std::string>{"M1", "", "4", "M3", "5%", "R", "MAT", "100.00", ""}));
  EXPECT_EQ(tabla[1], (std::vector<std::string>{"O1", "", "24", "HC", "", "P", "M.O", "50.00", ""}));
}

}  // namespace
}  // namespace velmara
