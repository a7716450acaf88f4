#include "budget/insumos_recursos.h"

#include <cstring>
#include <map>

#include "budget/reparto_pagos.h"
#include "kernel/numeros.h"

#include "tests/budget/almacen_comparativo.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using V = RegInsumoVsRecurso;

class InsumosVsRecursos : public prueba::AlmacenComparativo {
 protected:
  void SetUp() override {
    AlmacenComparativo::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    // INS0: nothing at all. INS8: its resource is in no item; its quantity of work counts
    // and its exit adds to it.
    std::string ins0 = prueba::Insumo("INS0", "", ""), ins8 = prueba::Insumo("INS8", "R8", "");
    FijarCampo(ins8, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::CantidadObra), "15");
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaInsumos, LeerBytes(r.RutaInsumos) + ins0 + ins8));
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaSalidas, LeerBytes(r.RutaSalidas) + prueba::Salida({{"INS8", "3", "1", "CEN1"}})));
    // Budget rows without consumption: I9 has no centre and R7 no insumo, so they add
    // nothing; (I4, R1) goes to INS1 and CEN5.
    ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".RIT"),
                                      LeerBytes(base_ + QStringLiteral(".RIT")) + prueba::Rit("R1", "40", "1", "I9") +
                                          prueba::Rit("R7", "40", "1", "I1")));
  }
  std::map<std::string, std::string> Registros() const {
    const std::string t = LeerBytes(RutasAlmacen().RutaTrabajoRecursosInsumos);
    EXPECT_EQ(t.size() % V::Largo, 0u);
    std::map<std::string, std::string> m;
    std::string orden;
    for (size_t i = 0; i + V::Largo <= t.size(); i += V::Largo) {
      const std::string r = t.substr(i, V::Largo);
      EXPECT_EQ(r.back(), '\n');
      m[Texto(r, V::Insumo)] = r;
      orden += Texto(r, V::Insumo) + " ";
    }
    EXPECT_EQ(orden, "INS0 INS1 INS2 INS2B INS3 INS8 INS9 ");
    return m;
  }
};

struct Esperado {
  const char* insumo;
  const char *presupuestado, *proyectado, *avanzado, *consumido, *restante, *requerido, *valor;
};

void Comparar(const std::map<std::string, std::string>& m, const std::vector<Esperado>& casos) {
  ASSERT_EQ(m.size(), casos.size());
  for (const Esperado& c : casos) {
    SCOPED_TRACE(c.insumo);
    const std::string& r = m.at(c.insumo);
    const std::string leidos[] = {prueba::AlmacenComparativo::Texto(r, V::Presupuestado),
                                  prueba::AlmacenComparativo::Texto(r, V::Proyectado),
                                  prueba::AlmacenComparativo::Texto(r, V::Avanzado),
                                  prueba::AlmacenComparativo::Texto(r, V::Consumido),
                                  prueba::AlmacenComparativo::Texto(r, V::Restante),
                                  prueba::AlmacenComparativo::Texto(r, V::Requerido),
                                  prueba::AlmacenComparativo::Texto(r, V::ValorRequerido)};
    const char* esperados[] = {c.presupuestado, c.proyectado, c.avanzado, c.consumido, c.restante, c.requerido, c.valor};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(leidos[k], esperados[k]) << "campo " << k + 6;
  }
}

// Schedule mode: consumption from exits and payments per insumo, the budget of every item
// that carries the insumo's resource, and what the schedule projects; required is the
// projected less the consumed.
TEST_F(InsumosVsRecursos, PresupuestoConsumoYRequerido) {
  const std::string insumosAntes = LeerBytes(RutasAlmacen().RutaInsumos);
  ASSERT_EQ(GenerarInsumosVsRecursos(), QString());
  Comparar(Registros(),
           {// Exits 70 + 3 + 2 (the annulled one counts nowhere) and 7 through the general
            // payment; I1 70 and I4 10 (reached through CEN5 alone); ACT1 due, half done.
            {"INS1", "80", "70", "35", "82", "-2", "-12", "-1482.00"},
            // Nothing at all: a record still, with "---".
            {"INS0", "0", "0", "0", "0", "---", "---", "---"},
            // Factor 2 halves I2's 20; consumed 4 by exit, 6 + 12 through both payments.
            {"INS2", "10", "10", "0", "22", "-12", "-12", "-1482.00"},
            // R2's second insumo takes no payment but I1's budget of R2.
            {"INS2B", "60", "60", "30", "1", "59", "59", "7286.50"},
            // Consumed through a payment only.
            {"INS3", "5", "5", "2.5", "0.5", "4.5", "4.5", "555.75"},
            // Its own quantity of work, plus its consumption in the same record.
            {"INS8", "15", "0", "0", "3", "12", "-3", "-370.50"},
            {"INS9", "0", "0", "0", "5", "-5", "-5", "-617.50"}});
  const std::string r = Registros().at("INS2B");
  EXPECT_EQ(prueba::AlmacenComparativo::Texto(r, V::Descripcion), "DESCRIPCION INS2B");
  EXPECT_EQ(prueba::AlmacenComparativo::Texto(r, V::Unidad), "UND");
  EXPECT_EQ(prueba::AlmacenComparativo::Texto(r, V::Grupo), "MAT");
  EXPECT_EQ(prueba::AlmacenComparativo::Texto(r, V::Recurso), "R2");
  EXPECT_EQ(prueba::AlmacenComparativo::Texto(r, V::PrecioNeto), "123.5");
  // The insumo file is only read.
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), insumosAntes);
}

// Store mode: the centres' own progress, nothing projected, and required = remaining.
TEST_F(InsumosVsRecursos, AvanceDeLosCentros) {
  CabeceraAlmacen().OpcionAvanceRecursos = 1;
  ASSERT_EQ(GenerarInsumosVsRecursos(), QString());
  const auto m = Registros();
  Comparar(m, {{"INS1", "80", "0", "28", "82", "-2", "-2", "-247.00"},
               {"INS0", "0", "0", "0", "0", "---", "---", "---"},
               {"INS2", "10", "0", "0", "22", "-12", "-12", "-1482.00"},
               {"INS2B", "60", "0", "24", "1", "59", "59", "7286.50"},
               {"INS3", "5", "0", "2", "0.5", "4.5", "4.5", "555.75"},
               {"INS8", "15", "0", "0", "3", "12", "12", "1482.00"},
               {"INS9", "0", "0", "0", "5", "-5", "-5", "-617.50"}});
}

// A figure whose whole part cannot fit stops the run and leaves the work file as it was.
TEST_F(InsumosVsRecursos, CifraQueNoCabe) {
  ASSERT_EQ(GenerarInsumosVsRecursos(), QString());
  const std::string antes = LeerBytes(RutasAlmacen().RutaTrabajoRecursosInsumos);
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".RIT"), prueba::Rit("R1", "9999999999999", "1", "I1")));
  const QString error = GenerarInsumosVsRecursos();
  EXPECT_TRUE(error.contains(QStringLiteral("[INS1]"))) << error.toStdString();
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaTrabajoRecursosInsumos), antes);
}

// Quantities and prices read straight from a field give exactly what the general number
// reader gives, for the plain digits read directly and for every form it hands on.
TEST(RepartoPagos, NumerosDeCampoComoElLectorGeneral) {
  const char* const casos[] = {"",          "   ",        "0",         "007",        "12",       "  12  ",
                               "1.25",      "0.1",        "0.3",       "2.675",      "5.",       ".5",
                               "1.2.3",     "1,000",      "1,000.50",  "-3",         "3-",       "+4",
                               "1e5",       "2E-3",       "12%",       "%",          "1/4",      "---",
                               "12a",       "1 2",        "\t7",      "123456789012345",         "1234567890123456",
                               "99999999999999.9",        "0.000000000000001",       "1.234567890123456",
                               "12345678901234567890",    "9007199254740993"};
  for (const char* c : casos) {
    const double a = NumeroDeCampo(c), b = ConvertirEnNumero(std::string_view(c));
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "'" << c << "': " << a << " / " << b;
  }
}

}  // namespace
}  // namespace velmara
