#include "histories/historial_pagos.h"

#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

using P = RegHistorialPagos;

class HistorialPagos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string p1 = NuevoProveedor("P1");
    FijarByte(p1, RegProveedor::PosMarcaEnUso, 'M');
    Agregar(r.RutaProveedores, RegProveedor::Largo, p1);
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P2"));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "10", "10"}}));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P2", {{"C1", "10", "10"}}));
    CabeceraAlmacen().PeriodoPagosDesde = QStringLiteral("20240110");
    CabeceraAlmacen().PeriodoPagosHasta = QStringLiteral("20240120");
  }
  static std::string Pago(const std::string& codigo, const std::string& fecha, const std::string& contrato,
                          const std::string& nominal, const std::string& neto, bool anulado = false) {
    std::string r = NuevoPago(codigo, fecha, contrato, {{"C1", "3", "10.005"}}, {}, "", "", anulado);
    FijarCampoPago(r, RegPago::TotalNominal, nominal);
    FijarCampoPago(r, RegPago::TotalNeto, neto);
    return r;
  }
  static std::vector<std::string> Registros(const QString& ruta) {
    const std::string b = LeerBytes(ruta);
    std::vector<std::string> v;
    for (size_t i = 0; i + P::Largo <= b.size(); i += P::Largo) v.push_back(b.substr(i, P::Largo));
    return v;
  }
  static std::string F(const std::string& reg, int campo) {
    return std::string(RecortarEspacios(LeerCampo(reg, P::Posicion(campo))));
  }
};

// Each payment's values: nominal 0 gives no indirect cost; net above or below nominal a
// positive or negative one; each value rounded on its own. Annulled payments, payments
// outside the period and payments of another contractor or of an unknown contract write
// nothing; the contractor comes from the contract.
TEST_F(HistorialPagos, ValoresPorPago) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G1", "20240110", "K1", "0", "0"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G2", "20240115", "K1", "100", "150"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G3", "20240120", "K1", "100", "80"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G4", "20240115", "K1", "100", "80", true));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G5", "20240121", "K1", "100", "80"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G6", "20240115", "K2", "100", "80"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G7", "20240115", "K9", "100", "80"));
  ASSERT_TRUE(GenerarHistorialPagos(HistorialPagosGenerales, false, &AvanceProceso()).Correcto);
  const std::vector<std::string> v = Registros(r.RutaHistorialPagosGenerales);
  // Document, contractor, kind, centre, quantity, unit, direct, indirect, total, contract.
  const std::vector<std::vector<std::string>> tabla = {
      {"G1", "P1", "5", "C1", "3", "10.01", "30.02", "0", "30.02", "K1"},
      // 3 x 10.005 = 30.015; times 1.5 is 45.0225: 45.02, and 15.0075: 15.01.
      {"G2", "P1", "5", "C1", "3", "10.01", "30.02", "15.01", "45.02", "K1"},
      {"G3", "P1", "5", "C1", "3", "10.01", "30.02", "-6", "24.01", "K1"},
  };
  std::vector<std::vector<std::string>> vistos;
  for (const std::string& h : v) {
    std::vector<std::string> fila;
    for (int c : {P::Documento, P::Contratista, P::Tipo, P::Centro, P::Cantidad, P::ValorUnitario, P::Directo,
                  P::Indirecto, P::Total, P::Contrato})
      fila.push_back(F(h, c));
    vistos.push_back(fila);
    EXPECT_EQ(h[P::PosFinLinea - 1], '\n');
    EXPECT_EQ(h.substr(120), std::string(80, ' '));
  }
  EXPECT_EQ(vistos, tabla);
  EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Recorriendo Pagos Generales...")));
}

// Labour payments write the digit "6"; all dates take every payment; a missing payment
// file gives an empty work file and is not created.
TEST_F(HistorialPagos, ManoDeObraYTodasLasFechas) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(GenerarHistorialPagos(HistorialPagosManoObra, false, nullptr).Correcto);
  EXPECT_EQ(LeerBytes(r.RutaHistorialPagosMO), "");
  EXPECT_FALSE(QFileInfo::exists(r.RutaPagosMO));
  Agregar(r.RutaPagosMO, RegPago::Largo, Pago("M1", "20230101", "K1", "0", "0"));
  ASSERT_TRUE(GenerarHistorialPagos(HistorialPagosManoObra, false, nullptr).Correcto);
  EXPECT_TRUE(Registros(r.RutaHistorialPagosMO).empty());
  ASSERT_TRUE(GenerarHistorialPagos(HistorialPagosManoObra, true, nullptr).Correcto);
  const std::vector<std::string> v = Registros(r.RutaHistorialPagosMO);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(F(v[0], P::Tipo), "6");
}

// A work file that cannot be written stays as it was.
TEST_F(HistorialPagos, FalloDeEscrituraDejaElArchivo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (int i = 0; i < 20; ++i)
    Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G" + std::to_string(i), "20240115", "K1", "0", "0"));
  ASSERT_TRUE(EscribirBytes(r.RutaHistorialPagosGenerales, "anterior"));
  EXPECT_FALSE(ConDiscoLleno(1000, [] { return GenerarHistorialPagos(HistorialPagosGenerales, false, nullptr); })
                   .Correcto);
  EXPECT_EQ(LeerBytes(r.RutaHistorialPagosGenerales), "anterior");
}

}  // namespace
}  // namespace velmara::prueba
