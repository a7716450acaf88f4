// The payment's amounts, its link to a contract and what the save compares against the
// contract, on records built in memory.
#include "contracts/pagos_reglas.h"

#include "contracts/registros_contrato.h"
#include "kernel/cabecera.h"
#include "kernel/numeros.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

std::string PagoConLineas(const std::vector<LineaDocumentoPago>& lineas) {
  std::string p = NuevoRegistroContrato();
  for (size_t i = 0; i < lineas.size(); ++i) FijarLineaPago(p, int(i) + 1, lineas[i]);
  return p;
}

TEST(PagosReglas, TotalesDelPago) {
  std::string p = PagoConLineas({{"A", "OBRA A", "3", "100", ""}, {"B", "OBRA B", "2", "50", ""},
                                 {"C", "", "7", "1000", ""}});  // no description: no value
  FijarCampoPago(p, RegPago::ConceptoDescuento1, "DESCUENTO");
  FijarCampoPago(p, RegPago::ValorDescuento1, "-10%");
  FijarCampoPago(p, RegPago::ValorAmortizacion, "10%");
  FijarCampoPago(p, RegPago::Retegarantias, "5");
  struct Caso {
    int amortizacionTotal, retegarantiaTotal;
    double amortizacion, retencion;
  };
  // With a flag at 1 the percentage is taken of the nominal, the concepts and the other
  // deduction (360 - 5), as posting takes it.
  const Caso casos[] = {{0, 0, -40, -5}, {1, 0, -35.5, -5}, {0, 1, -40, -5}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.amortizacionTotal * 10 + c.retegarantiaTotal);
    const TotalesPago t = CalcularTotalesPago(p, c.amortizacionTotal, c.retegarantiaTotal, 2);
    EXPECT_EQ(t.Nominal(), 400);
    EXPECT_EQ(t.Totales[2], -40);
    EXPECT_EQ(t.Neto(), 360);
    EXPECT_EQ(t.Totales[10], c.amortizacion);
    EXPECT_EQ(t.Totales[11], c.retencion);
  }
  // Lines and concepts summing to zero.
  const std::string vacio = PagoConLineas({{"A", "OBRA A", "", "100", ""}});
  EXPECT_EQ(CalcularTotalesPago(vacio, 0, 0, 2).Neto(), 0);
}

std::string Contrato(const std::string& marcas, const std::string& anticipo) {
  std::string k = NuevoContrato("K1", "P1", {{"A", "12", "80"}, {"B", "3", "10"}}, anticipo);
  LineaDocumentoPago a = LeerLineaPago(k, 1), b = LeerLineaPago(k, 2);
  a.Quinto = "5";
  b.Quinto = "3";
  FijarLineaPago(k, 1, a);
  FijarLineaPago(k, 2, b);
  // Letters: M labour, A approved, U automatic amortisation, C fulfilled, N annulled, R closed.
  const std::pair<char, int> campos[] = {{'M', RegContrato::ManoObra}, {'A', RegContrato::Aprobado},
                                         {'U', RegContrato::AmortizacionAutomatica}, {'C', RegContrato::Cumplido},
                                         {'N', RegContrato::Anulado}, {'R', RegContrato::Cerrado}};
  for (auto [letra, campo] : campos)
    if (marcas.find(letra) != std::string::npos) FijarCampoContrato(k, campo, "X");
  FijarCampoContrato(k, RegContrato::ConceptoDescuento1, "ICA");
  FijarCampoContrato(k, RegContrato::ValorDescuento1, "-1%");
  return k;
}

TEST(PagosReglas, AsociarCopiaLoPendiente) {
  const ContextoContratoPago c = DatosContrato(Contrato("AU", "25%"), 1);
  ASSERT_EQ(RevisarAsociacion(c, 7, false), RechazoAsociacion::Ninguno);
  std::string p = PagoConLineas({{}, {}, {"Z", "OTRA", "1", "1", ""}});
  CopiarContratoEnPago(p, c, "K1", 5);
  EXPECT_EQ(CampoPago(p, RegPago::Contrato), "K1");
  EXPECT_EQ(CampoPago(p, RegPago::Retegarantias), "5%");
  EXPECT_EQ(CampoPago(p, RegPago::ValorAmortizacion), "25%");
  EXPECT_EQ(CampoPago(p, RegPago::ConceptoDescuento1), "ICA");
  EXPECT_EQ(CampoPago(p, RegPago::ValorDescuento1), "-1%");
  const LineaDocumentoPago a = LeerLineaPago(p, 1), b = LeerLineaPago(p, 2), z = LeerLineaPago(p, 3);
  EXPECT_EQ(a.Codigo, "A");
  EXPECT_EQ(a.Descripcion, "OBRA A");
  EXPECT_EQ(a.Cantidad, "7.00");
  EXPECT_EQ(a.ValorUnitario, "80");
  EXPECT_EQ(b.Cantidad, "0.00");
  EXPECT_EQ(z.Codigo, "Z");  // lines after the copied ones keep what they held
  // An advance that is an amount gives no automatic amortisation text.
  std::string q = NuevoRegistroContrato();
  CopiarContratoEnPago(q, DatosContrato(Contrato("AU", "400"), 1), "K1", 2.5);
  EXPECT_EQ(CampoPago(q, RegPago::ValorAmortizacion), "");
  EXPECT_EQ(CampoPago(q, RegPago::Retegarantias), "2.5%");
}

TEST(PagosReglas, RechazosDelVinculoEnOrden) {
  using R = RechazoAsociacion;
  struct Caso {
    std::string marcas;
    int tipo;
    bool sinAprobacion;
    R esperado;
  };
  const Caso casos[] = {
      {"NRC", 7, true, R::Anulado},   {"", 7, false, R::NoAprobado}, {"", 7, true, R::Ninguno},
      {"ACR", 7, false, R::Cumplido}, {"A", 8, false, R::NoManoObra}, {"AM", 7, false, R::NoGeneral},
      {"AMR", 8, false, R::Cerrado},  {"AM", 8, false, R::Ninguno},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.marcas + std::to_string(c.tipo));
    EXPECT_EQ(RevisarAsociacion(DatosContrato(Contrato(c.marcas, ""), 1), c.tipo, c.sinAprobacion), c.esperado);
  }
  EXPECT_EQ(RevisarAsociacion(ContextoContratoPago{}, 7, true), R::NoEncontrado);
  bool advertencia = false;
  EXPECT_EQ(TextoRechazoAsociacion(R::NoEncontrado, "K9", &advertencia), QStringLiteral("No se encontró el Contrato [K9] "));
  EXPECT_TRUE(advertencia);
  EXPECT_EQ(TextoRechazoAsociacion(R::NoGeneral, "K9"), QStringLiteral("El contrato elegido no es General"));
}

TEST(PagosReglas, CentrosRepetidosYCantidadGrabada) {
  const std::string p = PagoConLineas({{"A", "X", "2", "1", ""}, {"B", "X", "1", "1", ""}, {"A", "X", "3", "1", ""}});
  EXPECT_TRUE(HayCentrosRepetidos(p));
  EXPECT_EQ(CantidadGrabadaCentro(p, "A "), 5);
  EXPECT_EQ(CantidadGrabadaCentro(p, "a"), 0);
  EXPECT_FALSE(HayCentrosRepetidos(PagoConLineas({{"A", "X", "2", "1", ""}, {"a", "X", "1", "1", ""}})));
}

// Advance 400 with 300 amortised: an amortisation of 120 goes beyond it, unless the
// stored version of the same payment already carried those 120.
TEST(PagosReglas, AnticipoYValorPendiente) {
  ReiniciarCabeceraAlmacen();
  std::string k = Contrato("A", "400");
  FijarCampoContrato(k, RegContrato::TotalNeto, "1000");
  FijarCampoContrato(k, RegContrato::ValorAmortizado, "300");
  FijarCampoContrato(k, RegContrato::ValorEjecutado, "500");
  std::string p = PagoConLineas({{"A", "OBRA A", "2", "80", ""}});
  FijarCampoPago(p, RegPago::Contrato, "K1");
  FijarCampoPago(p, RegPago::ValorAmortizacion, "120");
  FijarCampoPago(p, RegPago::TotalNominal, "160");
  const TotalesPago t = CalcularTotalesPago(p, 0, 0, 2);
  PendienteContrato r = RevisarPendienteContrato(k, p, t, nullptr, 0, 2);
  EXPECT_TRUE(r.AmortizacionExcede);
  EXPECT_EQ(r.Pendiente, 1000 - 500 - 400 + 300 + 120);
  EXPECT_FALSE(r.TotalExcede);
  // Stored and posted: the contract's 300 hold its 120 already, and its 160 are executed.
  r = RevisarPendienteContrato(k, p, t, &p, 0, 2);
  EXPECT_FALSE(r.AmortizacionExcede);
  EXPECT_EQ(r.Pendiente, 1000 - (500 - 160) - 400 + (300 - 120) + 120);
  // Annulled, the stored version was never posted: nothing to take out.
  std::string anulado = p;
  FijarCampoPago(anulado, RegPago::Anulado, "X");
  EXPECT_TRUE(RevisarPendienteContrato(k, p, t, &anulado, 0, 2).AmortizacionExcede);
  // A percentage advance of the nominal (AnticipoCostoTotal 0) or of the Total Neto.
  FijarCampoContrato(k, RegContrato::ValorAnticipo, "50%");
  EXPECT_EQ(RevisarPendienteContrato(k, p, t, nullptr, 0, 2).Anticipo, 0.5 * (12 * 80 + 3 * 10));
  EXPECT_EQ(RevisarPendienteContrato(k, p, t, nullptr, 1, 2).Anticipo, 500);
  EXPECT_EQ(TextoCifraMensaje(12.5), " 12.5");
  EXPECT_EQ(TextoCifraMensaje(-3), "-3");
}

}  // namespace
}  // namespace velmara::prueba
