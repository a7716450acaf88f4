/*
 * Checks the comparison of each centre with its budget item, from budget through projected,
 * advanced and executed to remaining value. The fixture writes a four-item budget with a schedule
 * and two exit accounts; each test then picks the source of progress and passes its centres to
 * Generar, which writes them, runs the comparison and cuts the work file into records. Cifras
 * flattens the figures of a record into one string, so a whole row is compared at once. Options
 * and paths live in shared globals, so they must be set before Generar runs.
 */
#include "budget/centros_items.h"

#include <QDir>

#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using prueba::PresupuestoPrueba;
using V = RegCentroVsItem;

// Members are text and filled by position; "" leaves a field blank, which the comparison may treat
// differently from "0".
struct CentroPrueba {
  std::string codigo, cantidad, unitario, cuenta, vinculo, ejecutado, avance;
};

std::string Centro(const CentroPrueba& c) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  std::string r = RegistroEnBlanco(RegCentro::Largo);
  FijarCampo(r, d.Campo(RegCentro::Codigo), c.codigo);
  FijarCampo(r, d.Campo(RegCentro::Descripcion), "CENTRO " + c.codigo);
  FijarCampo(r, d.Campo(RegCentro::Unidad), "M2");
  FijarCampo(r, d.Campo(RegCentro::Clasificacion), "CLF");
  FijarCampo(r, d.Campo(RegCentro::Cantidad), c.cantidad);
  FijarCampo(r, d.Campo(RegCentro::ValorUnitario), c.unitario);
  FijarCampo(r, d.Campo(RegCentro::CuentaSalida), c.cuenta);
  FijarCampo(r, d.Campo(RegCentro::Vinculo), c.vinculo);
  FijarCampo(r, d.Campo(RegCentro::ValorEjecutado), c.ejecutado);
  FijarCampo(r, d.Campo(RegCentro::Avance), c.avance);
  return r;
}

// The type decides how a centre charged to the account is priced: "I" makes it indirect, valued at
// its own unit value instead of an item's price.
std::string Cuenta(const std::string& codigo, const std::string& tipo) {
  const DisenoRegistro& d = Diseno(TipoRegistro::CuentaSalida);
  std::string r = RegistroEnBlanco(RegCuentaSalida::Largo);
  FijarCampo(r, d.Campo(RegCuentaSalida::Codigo), codigo);
  FijarCampo(r, d.Campo(RegCuentaSalida::Tipo), tipo);
  return r;
}

class CentrosItems : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DecimalesDinero = 2;
    ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
    ASSERT_TRUE(QDir().mkpath(Programa()));
    const QString base = Datos() + QStringLiteral("ppto/OBRA");
    // The small budget is kept for its schedule, while its items are replaced by four whose prices
    // and activities each serve one case.
    PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base);
    p.items.clear();
    auto item = [](const char* codigo, const char* actividad, const char* precio) {
      // The item has no resources, so its price is given directly instead of resulting from a
      // breakdown.
      prueba::AnalisisPrueba a{codigo, "1", "ITEM", "M2", "1", "", actividad, "", "0", {}};
      a.precio = precio;
      return a;
    };
    // I2 has price 0, I5 hangs on an activity the schedule lacks, and I6 is dear enough to produce
    // a ten-digit budget.
    p.items = {item("I1", "ACT1", "1000"), item("I2", "ACT2", "0"), item("I5", "ACTX", "500"),
               item("I6", "ACT1", "2000")};
    ASSERT_TRUE(p.Escribir());
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
    RutasAlmacen().RutaTrabajoItemsCentros = Programa() + QStringLiteral("IVC.TMP");
    AsignarArchivosPresupuesto(base);
    ASSERT_TRUE(LeerCronogramaPresupuesto());
    Cronograma().FechaCorteAvance = "20240301";  // every activity due in full
    // CD is direct and CI indirect; a centre with a blank account is priced like a direct one.
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCuentasSalida, Cuenta("CD", "D") + Cuenta("CI", "I")));
  }
  // Returns one record per centre, in the order given, so callers can match them by index. It
  // returns a value and so uses EXPECT, which does not stop the test; callers check the size
  // before indexing.
  std::vector<std::string> Generar(const std::vector<CentroPrueba>& centros) {
    std::string cen;
    for (const CentroPrueba& c : centros) cen += Centro(c);
    EXPECT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCentros, cen));
    EXPECT_EQ(GenerarCentrosVsItems(), QString());
    const std::string t = LeerBytes(RutasAlmacen().RutaTrabajoItemsCentros);
    EXPECT_EQ(t.size(), centros.size() * V::Largo);
    std::vector<std::string> r;
    for (size_t i = 0; i + V::Largo <= t.size(); i += V::Largo) r.push_back(t.substr(i, V::Largo));
    return r;
  }
  // Fields 5 to 13 trimmed, joined by "|".
  static std::string Cifras(const std::string& r) {
    // The bars keep blank fields visible: a centre without a budget starts with "|||", which
    // differs from "---" and from 0.
    std::string s;
    for (int f = 5; f <= 13; ++f) s += std::string(LeerCampoRecortado(r, V::Campos[size_t(f)])) + (f < 13 ? "|" : "");
    return s;
  }
};

// The schedule as the source: every edge of the budget, projection and percentages.
TEST_F(CentrosItems, CronogramaComoFuente) {
  Config().SeparadorMilesInformes = 0;
  // C1 shows the full chain: 10 x the item's 1000 (not the centre's 100) is 10000, due in full and
  // half done, so 5000; 2000 spent is 20% and leaves 8000, or 80%. C3 is worth 4 x 250 = 1000
  // although its link matches no item.
  const std::vector<CentroPrueba> centros = {
      {"C0", "0", "100", "", "I1", "500", ""},      // quantity 0
      {"C1", "10", "100", "CD", "I1", "2000", "4"},  // ACT1 due 100%, done 50%
      {"C2", "10", "100", "", "NOITEM", "", ""},     // the link is not an item
      {"C3", "4", "250", "CI", "NOITEM", "", ""},    // indirect: its own unit value
      {"C4", "5", "", "", "I2", "", ""},             // the item's price is 0
      {"C5", "2", "", "", "i1", "", ""},             // the link is found whatever its case
      {"C6", "3", "", "", "I5", "", ""},             // the item's activity is not in the schedule
  };
  const auto r = Generar(centros);
  ASSERT_EQ(r.size(), centros.size());
  const char* const esperado[] = {
      "|||---|---|500|---|-500|",
      "10000.00|10000|100.00|5000|50|2000|20|8000|80.00",
      "|||---|---||---|---|",
      "1000.00|||---|---||---|1000|100.00",
      "---|---||---|---||---|---|",
      "2000.00|2000|100.00|1000|50||---|2000|100.00",
      "1500.00|||---|---||---|1500|100.00",
  };
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(Cifras(r[i]), esperado[i]) << centros[i].codigo;
  // The centre's own data and link as stored; the line feed at 236.
  EXPECT_EQ(LeerCampoRecortado(r[1], V::Codigo), "C1");
  EXPECT_EQ(LeerCampoRecortado(r[1], V::Descripcion), "CENTRO C1");
  EXPECT_EQ(LeerCampoRecortado(r[1], V::Unidad), "M2");
  EXPECT_EQ(LeerCampoRecortado(r[1], V::Clasificacion), "CLF");
  // The link comes out as typed, although it was matched to I1 regardless of case.
  EXPECT_EQ(LeerCampoRecortado(r[5], V::Vinculo), "i1");
  // PosFinLinea counts from 1, hence the subtraction.
  EXPECT_EQ(r[1][V::PosFinLinea - 1], '\n');
}

// The centres as the source: quantity or percentage advanced at the unit value, nothing
// projected; an indirect centre likewise.
TEST_F(CentrosItems, CentrosComoFuente) {
  Config().SeparadorMilesInformes = 0;
  // With this option on, the unit value is the centre's own: C1 is 10 x 100 = 1000 although I1
  // costs 1000 a unit.
  CabeceraAlmacen().OpcionAvanceItems = -1;
  const auto r = Generar({{"C1", "10", "100", "", "I1", "200", "4"},
                          {"C7", "10", "100", "", "I1", "", "50%"},
                          {"C3", "4", "250", "CI", "NOITEM", "", "1"}});
  ASSERT_EQ(r.size(), 3u);
  // An advance of "4" is a quantity, 4 x 100 = 400 or 40% of the budget, while "50%" in the next
  // row is taken as a share of it, 500.
  EXPECT_EQ(Cifras(r[0]), "1000.00|||400|40|200|20|800|80.00");
  EXPECT_EQ(Cifras(r[1]), "1000.00|||500|50||---|1000|100.00");
  EXPECT_EQ(Cifras(r[2]), "1000.00|||250|25||---|1000|100.00");
}

// A budget above a thousand million keeps its digits: separators and decimals go first.
TEST_F(CentrosItems, PresupuestoGrandeConservaSusDigitos) {
  // Thousands separators are on, so 1000000 x 2000 would be longest with both separators and
  // decimals; the plain digits are what must survive.
  Config().SeparadorMilesInformes = -1;
  const auto r = Generar({{"C8", "1000000", "", "", "I6", "", ""}});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(LeerCampoRecortado(r[0], V::Presupuestado), "2000000000");
  // Nothing has been spent, so the remaining value equals the whole budget; it is compared as a
  // number, whatever its formatting.
  EXPECT_DOUBLE_EQ(ConvertirEnNumero(LeerCampo(r[0], V::Restante)), 2e9);
}

}  // namespace
}  // namespace velmara
