/*
 * Checks how a contract payment is charged to its centres, its contract and its provider, and how
 * taking it back undoes the charge. The tests start from the small store that SetUp writes; those
 * that post keep the payment records in memory and read the resulting balances back from the
 * store's files. Posting changes those files, so the order of calls within a test matters and
 * later figures build on earlier ones. Byte snapshots of the three balance files show whether a
 * reversal or a repeated save leaves a trace.
 */
#include "contracts/pagos.h"

#include "contracts/registros_contrato.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

// The order of the appends fixes the record numbers used below: C1 and C2 are centres 1 and 2,
// while K1 and P1 are record 1 of their files.
class Pagos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    // K1 is complete only when 10 of C1 and 5 of C2 have been executed.
    Agregar(r.RutaContratos, RegContrato::Largo,
            NuevoContrato("K1", "P1", {{"C1", "10", "100"}, {"C2", "5", "200"}}, "20%"));
  }
  // Appends the payment and posts it as a save does; returns the posted text.
  std::string Pagar(std::string pago, int reverso = 0) {
    // The indexes are loaded anew for each posting, so they match the files as the previous one
    // left them.
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    QString error;
    // EXPECT is needed here because the ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(AplicarPagoContrato(pago, reverso, TipoPagoGeneral, ind, &error)) << error.toStdString();
    return pago;
  }
  std::string Contrato(int campo) const {
    return CampoContrato(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), campo);
  }
  // The fifth field of a contract line holds its executed quantity: blank until a payment first
  // reaches the line, "0" once everything is taken back.
  std::string Ejecutada(int linea) const {
    return LeerLineaPago(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), linea).Quinto;
  }
  // Covers only the files whose balances a payment moves, joined so that one comparison checks all
  // three.
  std::string Archivos() const {
    const TablaRutasAlmacen& r = RutasAlmacen();
    return LeerBytes(r.RutaCentros) + "|" + LeerBytes(r.RutaContratos) + "|" + LeerBytes(r.RutaProveedores);
  }
};

// A contract with an advance paid in two payments that amortise 10% and retain 5%.
TEST_F(Pagos, DosPagosConAmortizacionYRetencion) {
  // 5 x 100 = 500, plus 16% IVA of 80, gives 580. Amortisation (50) and retention (25) are
  // percentages of the 500 and do not lower the net.
  const std::string p1 = Pagar(NuevoPago("G1", "20240201", "K1", {{"C1", "5", "100"}}, {{"IVA", "16%"}}, "10%", "5%"));
  EXPECT_EQ(CampoPago(p1, RegPago::TotalNeto), "580");
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "580");
  EXPECT_EQ(Contrato(RegContrato::ValorEjecutado), "580");
  EXPECT_EQ(Contrato(RegContrato::ValorAmortizado), "50");
  EXPECT_EQ(Contrato(RegContrato::Retegarantias), "25");
  EXPECT_EQ(Contrato(RegContrato::Cumplido), "");
  EXPECT_EQ(Ejecutada(1), "5");
  const std::string despuesDelPrimero = Archivos();

  const std::string segundo =
      NuevoPago("G2", "20240301", "K1", {{"C1", "5", "100"}, {"C2", "5", "200"}}, {{"IVA", "16%"}}, "10%", "5%");
  // 500 + 1000 = 1500, plus IVA of 240, gives 1740. The tax is spread in proportion to the lines:
  // C1 gets 580 more and C2 gets 1160.
  const std::string p2 = Pagar(segundo);
  EXPECT_EQ(CampoPago(p2, RegPago::TotalNeto), "1740");
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "1160");
  EXPECT_EQ(Centro(2, RegCentro::ValorEjecutado), "1160");
  EXPECT_EQ(Contrato(RegContrato::ValorEjecutado), "2320");
  EXPECT_EQ(Contrato(RegContrato::ValorAmortizado), "200");
  EXPECT_EQ(Contrato(RegContrato::Retegarantias), "100");
  // Both lines are now full, C1 with 5 + 5 of 10 and C2 with 5 of 5.
  EXPECT_EQ(Contrato(RegContrato::Cumplido), "X");
  const std::string p = Registro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 1);
  EXPECT_EQ(Campo(p, TipoRegistro::Proveedor, RegProveedor::ValorAcumulado), "2320");
  // The position is 1-based, the string index 0-based.
  EXPECT_EQ(p[RegProveedor::PosMarcaMovimiento - 1], 'X');

  // Taking the second back restores every value and clears "Cumplido"; fields it had
  // never written before now hold "0".
  Pagar(segundo, -1);
  EXPECT_EQ(Contrato(RegContrato::Cumplido), "");
  EXPECT_EQ(Centro(2, RegCentro::ValorEjecutado), "0");
  const std::string tomadoAtras = Archivos();
  EXPECT_NE(tomadoAtras, despuesDelPrimero);
  // From then on applying and taking back gives back every byte.
  Pagar(segundo);
  // Pagar works on its own copy, so the same text can be posted and reversed again.
  Pagar(segundo, -1);
  EXPECT_EQ(Archivos(), tomadoAtras);
}

TEST_F(Pagos, ConceptosConPorcentajesSobreElTotal) {
  ConceptosPago nombres, valores;
  // 10% of N + concepts + retention with the amortisation flag on: 10% of 245.
  const std::string pago = NuevoPago("G1", "20240201", "K1", {{"C1", "2", "100"}}, {{"OTROS", "50"}}, "10%", "5");
  // The retention "5" is an amount, not a percentage, so the base is 200 + 50 - 5 = 245. Payment
  // concepts fill the slots from 1, while 9 and 10 are kept for amortisation and retention; an
  // unused slot shows "---".
  CalcularConceptosPago(nombres, valores, 200, pago, 1, 0, 2);
  EXPECT_EQ(nombres[1], "OTROS");
  EXPECT_EQ(nombres[9], "AMORTIZACION");
  EXPECT_EQ(nombres[10], "RETEGARANTIAS");
  EXPECT_EQ(valores[1], "50.00");
  EXPECT_EQ(valores[9], "-24.50");
  EXPECT_EQ(valores[10], "-5.00");
  EXPECT_EQ(valores[2], "---");
  // With the flag off the 10% is taken of the nominal 200 alone, and the last argument of 0 drops
  // the decimals.
  CalcularConceptosPago(nombres, valores, 200, pago, 0, 0, 0);
  EXPECT_EQ(valores[9], "-20");
}

// Lower-case centre codes find the centre but no contract line; an unknown contract
// changes only the centres; a nominal of 0 charges the lines as they are.
TEST_F(Pagos, CodigosNoEncontrados) {
  const std::string contrato = LeerBytes(RutasAlmacen().RutaContratos);
  // The contract total still rises by 100 although no line matches "c1", so the total and the line
  // quantities can differ.
  Pagar(NuevoPago("G1", "20240201", "K1", {{"c1", "1", "100"}}, {}, "", ""));
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "100");
  EXPECT_EQ(Ejecutada(1), "");
  EXPECT_EQ(Contrato(RegContrato::ValorEjecutado), "100");
  Pagar(NuevoPago("G2", "20240201", "KX", {{"C2", "1", "10"}}, {}, "", ""));
  EXPECT_EQ(Centro(2, RegCentro::ValorEjecutado), "10");
  EXPECT_EQ(Contrato(RegContrato::ValorEjecutado), "100");
  std::string cero = NuevoPago("G3", "20240201", "KX", {{"C2", "1", "10"}}, {{"IVA", "5"}}, "", "");
  // A zero nominal gives no proportion for spreading the IVA of 5, so C2 receives just 1 x 10 and
  // goes from 10 to 20.
  FijarCampoPago(cero, RegPago::TotalNominal, "0");
  Pagar(cero);
  EXPECT_EQ(Centro(2, RegCentro::ValorEjecutado), "20");
}

// Executed quantities keep six decimals, so tenths add up without binary drift and a
// line reaches its quantity exactly.
TEST_F(Pagos, CantidadesEjecutadasSinDeriva) {
  std::string decimo = NuevoPago("G1", "20240201", "K1", {{"C2", "0.1", "200"}}, {}, "", "");
  // In binary floating point, adding 0.1 fifty times does not give exactly 5, and the completion
  // check depends on reaching it.
  for (int i = 0; i < 50; ++i) Pagar(decimo);
  EXPECT_EQ(Ejecutada(2), "5");
  std::string resto = NuevoPago("G2", "20240201", "K1", {{"C1", "10", "100"}}, {}, "", "");
  Pagar(resto);
  EXPECT_EQ(Contrato(RegContrato::Cumplido), "X");
  // Emptying C2 alone is enough to clear Cumplido, even though C1 stays full.
  for (int i = 0; i < 50; ++i) Pagar(decimo, -1);
  EXPECT_EQ(Ejecutada(2), "0");
  EXPECT_EQ(Contrato(RegContrato::Cumplido), "");
}

// Annulling a payment takes it back once; saving it again while annulled posts nothing;
// taking the annulment off applies it again.
TEST_F(Pagos, PagoAnuladoNoQuedaImputado) {
  IndicesImputacion ind;
  ind.Cargar(RutasAlmacen());
  const std::string vacio = Archivos();
  std::string pago = NuevoPago("G1", "20240201", "K1", {{"C1", "5", "100"}}, {}, "", "");
  // A null previous record means a new payment: nothing is taken back first.
  ASSERT_TRUE(ReimputarPago(nullptr, pago, TipoPagoGeneral, ind));
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "500");
  std::string anulado = pago;
  FijarByte(anulado, InicioCamposPago(RegPago::Anulado), 'X');
  ASSERT_TRUE(ReimputarPago(&pago, anulado, TipoPagoGeneral, ind));
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "0");
  const std::string tomadoAtras = Archivos();
  std::string otraVez = anulado;
  // Both versions are annulled, so there is nothing to take back or apply; a second reversal would
  // leave C1 at -500.
  ASSERT_TRUE(ReimputarPago(&anulado, otraVez, TipoPagoGeneral, ind));
  EXPECT_EQ(Archivos(), tomadoAtras);
  std::string vigente = pago;
  // The previous version is annulled, so the payment is only applied, giving 500.
  ASSERT_TRUE(ReimputarPago(&otraVez, vigente, TipoPagoGeneral, ind));
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "500");
  EXPECT_NE(Archivos(), vacio);
}

TEST_F(Pagos, RegistrosDeContratoYPago) {
  const std::string k = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
  EXPECT_EQ(k.size(), 14014u);
  const LineaDocumentoPago l = LeerLineaPago(k, 2);
  EXPECT_EQ(l.Codigo, "C2");
  EXPECT_EQ(l.Cantidad, "5");
  EXPECT_EQ(InicioLineaPago(96), 13780);
  EXPECT_EQ(Diseno(TipoRegistro::Contrato).CampoRenglon(96, 5).inicio, 13902);
  EXPECT_EQ(InicioCamposPago(RegPago::ValorDescuento1), 98);
  EXPECT_EQ(AnchoCamposPago(RegPago::ValorDescuento1), 12);
  EXPECT_EQ(InicioCamposPago(RegPago::ConceptoDescuento2), 110);
  std::string b = LeerBytes(RutasAlmacen().RutaContratos);
  EscribirBytes(RutasAlmacen().RutaContratos, b + b + b.substr(0, 7000));
  // A trailing piece counts as a record only when it is long enough: half of 14014 is 7007, so
  // 7000 bytes are dropped and 7010 count as a third record.
  EXPECT_EQ(ContarRegistrosContrato(RutasAlmacen().RutaContratos), 2);
  EscribirBytes(RutasAlmacen().RutaContratos, b + b + b.substr(0, 7010));
  EXPECT_EQ(ContarRegistrosContrato(RutasAlmacen().RutaContratos), 3);
}

}  // namespace
}  // namespace velmara::prueba
