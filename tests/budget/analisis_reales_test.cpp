#include "budget/analisis_reales.h"

#include <QDir>
#include <QFile>
#include <map>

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
#include "tests/budget/almacen_comparativo.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using prueba::PresupuestoPrueba;
using prueba::Rit;
using A = RegAnalisisReal;

class AnalisisReales : public prueba::AlmacenComparativo {
 protected:
  // The work file's records by insumo and centre.
  std::map<std::pair<std::string, std::string>, std::string> Registros() const {
    const std::string t = LeerBytes(RutasAlmacen().RutaTrabajoApusReales);
    EXPECT_EQ(t.size() % A::Largo, 0u);
    std::map<std::pair<std::string, std::string>, std::string> m;
    for (size_t i = 0; i + A::Largo <= t.size(); i += A::Largo) {
      const std::string r = t.substr(i, A::Largo);
      EXPECT_EQ(r.back(), '\n');
      m[{std::string(LeerCampoRecortado(r, A::Insumo)), std::string(LeerCampoRecortado(r, A::Centro))}] = r;
    }
    return m;
  }
};

// Schedule mode: consumption from exits and both kinds of payment, the budget of each pair
// from .RIT through the links, projected and advanced by the activities, and the yields.
TEST_F(AnalisisReales, ConsumosPresupuestoYRendimientos) {
  ASSERT_EQ(GenerarAnalisisReales(), QString());
  const auto m = Registros();
  const auto en = [&](const char* i, const char* c) -> std::string {
    const auto it = m.find({i, c});
    return it == m.end() ? std::string() : it->second;
  };
  // One record per pair; the annulled exit and payment, and CEN4's labour payment (I3 has no
  // "M.O" resource) gave nothing.
  EXPECT_EQ(m.size(), 8u);
  EXPECT_TRUE(en("INS1", "CEN4").empty());
  EXPECT_TRUE(en("INS2", "CEN4").empty());

  struct Caso {
    const char* insumo;
    const char* centro;
    double real, valorReal;
    const char* presupuestada;  // field 6 as written ("" blank)
    double valorPresupuestado;
    const char* proyectada;     // "" blank
    double valorProyectado, avanzada, valorAvanzado;
    const char* roPresup;       // "---" or the value
    const char* roReal;
    const char* factor;
  };
  const Caso casos[] = {
      // An exit and a general payment on one pair: 70 + 7 and 7000 + 205800. Factor 0 counts
      // 1. ACT1 is due in full (70) and 50% done (35); 70 / item quantity 10; 77 / 10.
      {"INS1", "CEN1", 77, 212800, "70", 1960000, "70", 1960000, 35, 980000, "7", "7.7", "1"},
      // Factor 2 halves the quantities and the projected and advanced values, not the
      // budgeted value. Labour payment 2 x 45000 over R2 alone: 6 x 2 more, all its amount.
      {"INS2", "CEN1", 18, 180000, "30", 900000, "30", 450000, 15, 225000, "3", "1.8", "2"},
      // The second insumo of R2 takes no payment but the same budget.
      {"INS2B", "CEN1", 1, 1, "60", 900000, "60", 900000, 30, 450000, "6", ".1", "1"},
      {"INS3", "CEN1", .5, 30000, "5", 300000, "5", 300000, 2.5, 150000, ".5", ".05", "1"},
      // Unlinked insumo: real figures only.
      {"INS9", "CEN1", 5, 50, "", 0, "", 0, 0, 0, "0", ".5", "1"},
      // The centre is gone: no links, no budget, both yields "---".
      {"INS1", "GONE", 3, 3, "", 0, "", 0, 0, 0, "---", "---", "1"},
      // Centre quantity 0: "Ro real" is "---"; ACT2 is due but not begun.
      {"INS2", "CEN2", 4, 40, "10", 300000, "10", 150000, 0, 0, ".05", "---", "2"},
      // I4's activity is not in the schedule: budget, but nothing projected or advanced.
      {"INS1", "CEN5", 2, 100, "10", 280000, "", 0, 0, 0, ".5", ".1", "1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.insumo) + "/" + c.centro);
    const std::string r = en(c.insumo, c.centro);
    ASSERT_FALSE(r.empty());
    EXPECT_DOUBLE_EQ(Valor(r, A::CantidadReal), c.real);
    EXPECT_DOUBLE_EQ(Valor(r, A::ValorReal), c.valorReal);
    EXPECT_EQ(Texto(r, A::CantidadPresupuestada), c.presupuestada);
    EXPECT_DOUBLE_EQ(Valor(r, A::ValorPresupuestado), c.valorPresupuestado);
    if (*c.presupuestada == 0) { EXPECT_EQ(Texto(r, A::ValorPresupuestado), ""); }
    EXPECT_EQ(Texto(r, A::CantidadProyectada), c.proyectada);
    EXPECT_DOUBLE_EQ(Valor(r, A::ValorProyectado), c.valorProyectado);
    EXPECT_DOUBLE_EQ(Valor(r, A::CantidadAvanzada), c.avanzada);
    EXPECT_DOUBLE_EQ(Valor(r, A::ValorAvanzado), c.valorAvanzado);
    if (*c.proyectada == 0) {
      EXPECT_EQ(Texto(r, A::CantidadAvanzada), "");
      EXPECT_EQ(Texto(r, A::ValorAvanzado), "");
    }
    if (std::string(c.roPresup) == "---") EXPECT_EQ(Texto(r, A::RendimientoPresupuesto), "---");
    else EXPECT_DOUBLE_EQ(Valor(r, A::RendimientoPresupuesto), ConvertirEnNumero(c.roPresup));
    if (std::string(c.roReal) == "---") EXPECT_EQ(Texto(r, A::RendimientoReal), "---");
    else EXPECT_DOUBLE_EQ(Valor(r, A::RendimientoReal), ConvertirEnNumero(c.roReal));
    EXPECT_EQ(Texto(r, A::Factor), c.factor);
    // Budgeted minus real, a blank budget counting 0.
    EXPECT_NEAR(Valor(r, A::CantidadRestante), ConvertirEnNumero(c.presupuestada) - c.real, 1e-9);
    EXPECT_NEAR(Valor(r, A::ValorRestante), c.valorPresupuestado - c.valorReal, 1e-6);
  }
  // The insumo's data, the centre's quantity and the links.
  const std::string r = en("INS1", "CEN1");
  EXPECT_EQ(Texto(r, A::Descripcion), "DESCRIPCION INS1");
  EXPECT_EQ(Texto(r, A::Unidad), "UND");
  EXPECT_EQ(Texto(r, A::Grupo), "MAT");
  EXPECT_EQ(Texto(r, A::CantidadObra), "10");
  EXPECT_EQ(Texto(r, A::Recurso), "R1");
  EXPECT_EQ(Texto(r, A::Item), "I1");
  EXPECT_EQ(Texto(r, A::Avance), "4");
  EXPECT_EQ(LeerCampo(r, A::Factor), "   1");
  const std::string gone = en("INS1", "GONE");
  EXPECT_EQ(Texto(gone, A::CantidadObra) + Texto(gone, A::Item) + Texto(gone, A::Avance), "");

  // .RIT is left sorted by item, then resource; nothing but the work file is new.
  const std::string rit = LeerBytes(base_ + QStringLiteral(".RIT"));
  ASSERT_EQ(rit.size(), 5u * 180);
  std::string orden;
  for (size_t i = 0; i < rit.size(); i += 180) orden += rit.substr(i + 164, 2) + rit.substr(i, 2) + " ";
  EXPECT_EQ(orden, "I1R1 I1R2 I1R3 I2R2 I4R1 ");
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

// Store mode: the centre's own progress over its quantity of work; nothing projected.
TEST_F(AnalisisReales, AvanceDeLosCentros) {
  CabeceraAlmacen().OpcionAvanceDesglose = 1;
  ASSERT_EQ(GenerarAnalisisReales(), QString());
  const auto m = Registros();
  const std::string r = m.at({"INS1", "CEN1"});
  EXPECT_EQ(Texto(r, A::CantidadProyectada), "");
  EXPECT_EQ(Texto(r, A::ValorProyectado), "");
  EXPECT_DOUBLE_EQ(Valor(r, A::CantidadAvanzada), 28);  // 4 / 10 of 70
  EXPECT_DOUBLE_EQ(Valor(r, A::ValorAvanzado), 28 * 28000.0);
  // A centre of quantity 0 advances nothing.
  EXPECT_EQ(Texto(m.at({"INS2", "CEN2"}), A::CantidadAvanzada), "---");
}

// Large figures keep their digits (decimals and separators go first); a figure whose whole
// part cannot fit stops the run, names the record and leaves the work file as it was.
TEST_F(AnalisisReales, CifrasGrandesNoPierdenDigitos) {
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".RIT"), Rit("R1", "1000000", "7654.32", "I1")));
  ASSERT_EQ(GenerarAnalisisReales(), QString());
  const std::string r = Registros().at({"INS1", "CEN1"});
  EXPECT_DOUBLE_EQ(Valor(r, A::ValorPresupuestado), 7654320000);
  EXPECT_EQ(Texto(r, A::ValorPresupuestado), "7654320000");

  const std::string antes = LeerBytes(RutasAlmacen().RutaTrabajoApusReales);
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".RIT"), Rit("R1", "100000000", "99999.99", "I1")));
  const QString error = GenerarAnalisisReales();
  EXPECT_TRUE(error.contains(QStringLiteral("no cabe"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("[INS1]"))) << error.toStdString();
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaTrabajoApusReales), antes);
}

// The pairs come out by insumo, then centre, compared byte by byte without regard to case
// (accented letters above every plain one), one record per pair with the codes first met
// and the quantities of every spelling added up.
TEST_F(AnalisisReales, OrdenPorInsumoYCentroSinMayusculas) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaPagosGenerales, ""));
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaPagosMO, ""));
  ASSERT_TRUE(prueba::EscribirBytes(
      r.RutaSalidas, prueba::Salida({{"\xD1" "A", "1", "1", "CEN1"}, {"b1", "2", "1", "CEN1"}, {"Z", "1", "1", "\xC1"},
                                     {"A9", "1", "1", "CEN1"}, {"A", "1", "1", "cen2"}}) +
                         prueba::Salida({{"B1", "3", "1", "cen1"}, {"A", "1", "1", "CEN1"}, {"\xF1" "a", "4", "1", "CEN1"},
                                         {"A", "1", "1", "CEN2"}})));
  ASSERT_EQ(GenerarAnalisisReales(), QString());
  const std::string t = LeerBytes(r.RutaTrabajoApusReales);
  std::string orden;
  for (size_t i = 0; i + A::Largo <= t.size(); i += A::Largo) {
    const std::string reg = t.substr(i, A::Largo);
    orden += Texto(reg, A::Insumo) + "/" + Texto(reg, A::Centro) + "=" + Texto(reg, A::CantidadReal) + " ";
  }
  EXPECT_EQ(orden, "A/CEN1=1 A/cen2=2 A9/CEN1=1 b1/CEN1=5 Z/\xC1=1 \xD1" "A/CEN1=5 ");
}

}  // namespace
}  // namespace velmara
