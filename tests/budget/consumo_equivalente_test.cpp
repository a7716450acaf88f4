#include "budget/consumo_equivalente.h"

#include <QDir>

#include "kernel/archivos.h"
#include "kernel/transaccion.h"
#include "tests/budget/almacen_comparativo.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/apoyo/fallar_escrituras.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using E = RegConsumoEquivalente;

std::string PagoFechado(const std::string& fecha, const std::vector<prueba::LineaPago>& lineas, bool anulado = false) {
  std::string p = prueba::Pago(lineas, anulado);
  FijarCampo(p, Diseno(TipoRegistro::Pago).Campo(RegPago::Fecha), fecha);
  return p;
}

class ConsumoEquivalente : public prueba::AlmacenComparativo {
 protected:
  void SetUp() override {
    AlmacenComparativo::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    // R1 in four items, R2 in one.
    ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".RIT"),
                                      prueba::Rit("R1", "10", "1", "I4") + prueba::Rit("R2", "60", "1", "I1") +
                                          prueba::Rit("R1", "70", "1", "I1") + prueba::Rit("R1", "5", "1", "I3") +
                                          prueba::Rit("R1", "20", "1", "I2")));
    auto elegido = [](std::string i) {
      i[RegInsumo::PosMarcaEnUso - 1] = 'M';
      return i;
    };
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaInsumos, elegido(prueba::Insumo("INS1", "R1", "0")) +
                                                         elegido(prueba::Insumo("INS2", "R2", "2")) +
                                                         prueba::Insumo("INS2B", "R2", "") + prueba::Insumo("INS3", "R3", "")));
    std::string cen1 = prueba::Centro("CEN1", "10", "I1", "4");
    cen1[RegCentroElegido::PosEleccion - 1] = 'W';
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaCentros, cen1 + prueba::Centro("CEN2", "0", "I2", "") +
                                                         prueba::Centro("CEN4", "5", "I3", "") +
                                                         prueba::Centro("CEN5", "20", "I4", "") +
                                                         prueba::Centro("CEN6", "20", "I9", "")));
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaPagosGenerales,
                                      PagoFechado("20240131", {{"CEN1", "2", "1"}, {"CEN5", "4", "1"}}) +
                                          PagoFechado("20240201", {{"CEN1", "100", "1"}}) +
                                          PagoFechado("20240110", {{"CEN1", "1000", "1"}}, true)));
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaPagosMO, PagoFechado("20240101", {{"CEN1", "3", "1"}}) +
                                                         PagoFechado("20240120", {{"CEN2", "7", "1"}}) +
                                                         PagoFechado("20231231", {{"CEN1", "50", "1"}})));
    CabeceraAlmacen().DesdeConsumoEquivalente = QStringLiteral("20240101");
    CabeceraAlmacen().HastaConsumoEquivalente = QStringLiteral("20240131");
  }
};

TEST_F(ConsumoEquivalente, FilasPorItemYCentro) {
  const ResultadoConsumoEquivalente r = GenerarConsumoEquivalente();
  ASSERT_EQ(r.error, QString());
  ASSERT_TRUE(r.generado);
  const std::string ceq = LeerBytes(RutasAlmacen().RutaConsumoEquivalente);
  ASSERT_EQ(ceq.size() % E::Largo, 0u);
  std::string filas;
  for (size_t i = 0; i < ceq.size(); i += E::Largo) {
    const std::string reg = ceq.substr(i, E::Largo);
    EXPECT_EQ(reg[E::PosRetorno - 1], '\r');
    for (CampoRegistro c : {E::Insumo, E::Centro, E::Equivalente, E::Presupuestado})
      filas += Texto(reg, c) + (c.inicio == E::Presupuestado.inicio ? "\n" : " ");
  }
  // INS1's four items in item order: payments 2 (on the last day) and 3 (the first day)
  // on CEN1 of quantity 10 give 5 / 10 of 70; CEN2's quantity 0 gives 0; CEN4 was not
  // paid; CEN5 4 / 20 of 10. INS2: Factor 2 halves R2's 60. The payment after the period,
  // the one before it and the annulled one count nowhere.
  EXPECT_EQ(filas,
            "INS1 CEN1 35 70\n"
            "INS1 CEN2 0 20\n"
            "INS1 CEN4 0 5\n"
            "INS1 CEN5 2 10\n"
            "INS2 CEN1 15 30\n");
  // Each centre once, in order of first use, its choice cleared; CEN6 is on no item of them.
  const std::string vcn = LeerBytes(RutaCentrosElegidos());
  ASSERT_EQ(vcn.size(), 4u * RegCentroElegido::Largo);
  std::string codigos;
  for (size_t i = 0; i < vcn.size(); i += RegCentroElegido::Largo) {
    codigos += Texto(vcn.substr(i, RegCentroElegido::Largo), {1, 9}) + " ";
    EXPECT_EQ(vcn[i + RegCentroElegido::PosEleccion - 1], ' ');
  }
  EXPECT_EQ(codigos, "CEN1 CEN2 CEN4 CEN5 ");
  // The rest of a centre's record is copied as it stands.
  std::string cen1 = LeerBytes(RutasAlmacen().RutaCentros).substr(0, RegCentro::Largo);
  cen1[RegCentroElegido::PosEleccion - 1] = ' ';
  EXPECT_EQ(vcn.substr(0, RegCentroElegido::Largo), cen1);
}

// Nothing chosen, no budget row for the links, or no centre on their items: the work files
// stay as they were.
TEST_F(ConsumoEquivalente, SinNadaQueCalcularNoSeTocaNada) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaConsumoEquivalente, "viejo"));
  ASSERT_TRUE(prueba::EscribirBytes(RutaCentrosElegidos(), "viejos"));
  const std::string insumos = LeerBytes(r.RutaInsumos), centros = LeerBytes(r.RutaCentros);
  const struct {
    const char* caso;
    std::string insumos, centros;
  } casos[] = {
      {"sin elegidos", prueba::Insumo("INS1", "R1", ""), centros},
      {"sin filas", [] {
         std::string i = prueba::Insumo("INS1", "R9", "");
         i[RegInsumo::PosMarcaEnUso - 1] = 'M';
         return i;
       }(), centros},
      {"sin centros", insumos, prueba::Centro("CEN6", "20", "I9", "")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaInsumos, c.insumos));
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaCentros, c.centros));
    const ResultadoConsumoEquivalente res = GenerarConsumoEquivalente();
    EXPECT_EQ(res.error, QString());
    EXPECT_FALSE(res.generado);
    EXPECT_EQ(LeerBytes(r.RutaConsumoEquivalente), "viejo");
    EXPECT_EQ(LeerBytes(RutaCentrosElegidos()), "viejos");
  }
  // A missing payment file reads as empty and is not created.
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaInsumos, insumos));
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaCentros, centros));
  ASSERT_TRUE(QFile::remove(r.RutaPagosMO));
  EXPECT_TRUE(GenerarConsumoEquivalente().generado);
  EXPECT_FALSE(QFile::exists(r.RutaPagosMO));
}


// The consumptions and the chosen centres are replaced together: with each write failing
// in turn every file of the store's and the budget's folders stays byte for byte as it
// was and the failure names the file; then both are written and no journal is left.
TEST_F(ConsumoEquivalente, ConsumosYCentrosTodoONada) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(GenerarConsumoEquivalente().generado);  // the budget's listing is sorted once
  const std::string ceq = LeerBytes(r.RutaConsumoEquivalente), vcn = LeerBytes(RutaCentrosElegidos());
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaConsumoEquivalente, "viejo"));
  ASSERT_TRUE(prueba::EscribirBytes(RutaCentrosElegidos(), "viejos"));
  ResultadoConsumoEquivalente res;
  const int paso = prueba::FallarCadaEscritura(
      {.carpetas = {Datos(), Datos() + QStringLiteral("ppto/")}, .tope = 11},
      [&] {
        res = GenerarConsumoEquivalente();
        return res.generado;
      },
      [&](int) {
        EXPECT_TRUE(res.error.startsWith(QStringLiteral("No fue posible grabar el archivo:\n"))) << res.error.toStdString();
      });
  EXPECT_GE(paso, 3);  // at least the journal and the two files
  EXPECT_EQ(LeerBytes(r.RutaConsumoEquivalente), ceq);
  EXPECT_EQ(LeerBytes(RutaCentrosElegidos()), vcn);
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("*.~t*")}, QDir::Files | QDir::Hidden).isEmpty());
}
}  // namespace
}  // namespace velmara
