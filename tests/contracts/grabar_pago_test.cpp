#include "contracts/grabar_pago.h"

#include <QDir>
#include <map>

#include "contracts/pagos.h"
#include "contracts/reconstruccion_almacen.h"
#include "contracts/registros_contrato.h"
#include "kernel/transaccion.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

class GrabarPago : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P2"));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P2", {{"C1", "10", "100"}, {"C2", "5", "200"}}));
    // A payment already posted, so that the files hold running values.
    Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("G0", "20240110", "K1", {{"C2", "1", "200"}}, {}, "", ""));
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    v1_ = NuevoPago("G1", "20240201", "K1", {{"C1", "5", "100"}}, {{"IVA", "16%"}}, "10%", "5%");
    v2_ = NuevoPago("G1", "20240201", "K1", {{"C1", "10", "100"}, {"C2", "2", "200"}}, {{"IVA", "16%"}}, "10%", "5%");
    FijarCampoPago(v2_, RegPago::Frente, "F2");
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    AlmacenPrueba::TearDown();
  }
  Foto Tomar() const { return TomarFoto(Datos()); }
  void Reponer(const Foto& f) const {
    ReponerFoto(Datos(), f);
    ReiniciarIndicesAlmacen();  // the fronts list's index follows its file
  }
  static int64_t Siguiente(int tipo) { return ContarRegistros(RutaPagosTipo(tipo), RegPago::Largo) + 1; }
  ResultadoGrabacion Grabar(int tipo, int64_t n, std::string pago) {
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    return GrabarPagoTransaccion(tipo, n, pago, ind);
  }
  std::string Contrato(int campo) const {
    return CampoContrato(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), campo);
  }

  std::string v1_, v2_;
};

// A failure at any write of a payment save, new or over a stored version, of either
// kind, leaves every file of the store as it was and names the file that failed.
TEST_F(GrabarPago, FalloEnCadaEscrituraDejaElAlmacenIntacto) {
  for (int tipo : {TipoPagoGeneral, TipoPagoManoObra}) {
    for (int resave = 0; resave < 2; ++resave) {
      SCOPED_TRACE(tipo * 10 + resave);
      const int64_t n = Siguiente(tipo) - resave;
      const Foto antes = Tomar();
      int paso = 1;
      for (;; ++paso) {
        SCOPED_TRACE(paso);
        ReiniciarControlTransaccion();
        ControlPruebasTransaccion().FallarEnEscritura = paso;
        const ResultadoGrabacion r = Grabar(tipo, n, resave ? v2_ : v1_);
        if (r.Correcto()) break;
        ASSERT_EQ(Diferencias(Tomar(), antes), "");
        EXPECT_TRUE(r.Transaccion.Archivo.startsWith(base_ + u'.')) << r.Transaccion.Archivo.toStdString();
        EXPECT_TRUE(r.Mensaje().contains(QStringLiteral("No queda espacio en el disco.")));
        ASSERT_LT(paso, 40);
      }
      // The journal, the payment, the centres, the contract and the contractor.
      EXPECT_GE(paso, 5);
      EXPECT_NE(Tomar(), antes);
      ReiniciarControlTransaccion();
    }
  }
}

// Saving a payment again gives the files that saving the new version alone gives; an
// annulled new version takes the stored one back and posts nothing, and an annulled
// stored version is not taken back.
TEST_F(GrabarPago, RegrabarIgualQueGrabarSoloLaNuevaVersion) {
  const Foto inicio = Tomar();
  // 0 plain, 1 the new version annulled, 2 the stored version annulled (re-activated).
  for (int anular : {0, 1, 2}) {
    SCOPED_TRACE(anular);
    std::string v1 = v1_, v2 = v2_;
    if (anular == 1) FijarByte(v2, InicioCamposPago(RegPago::Anulado), 'X');
    if (anular == 2) FijarByte(v1, InicioCamposPago(RegPago::Anulado), 'X');
    Reponer(inicio);
    const int64_t n = Siguiente(TipoPagoGeneral);
    ASSERT_TRUE(Grabar(TipoPagoGeneral, n, v1).Correcto());
    const ResultadoGrabacion r = Grabar(TipoPagoGeneral, n, v2);
    ASSERT_TRUE(r.Correcto());
    EXPECT_TRUE(r.AlmacenModificado);
    const Foto regrabado = Tomar();
    Reponer(inicio);
    ASSERT_TRUE(Grabar(TipoPagoGeneral, n, v2).Correcto());
    // A value taken back to zero reads "0" where it was blank.
    EXPECT_EQ(Diferencias(CerosEnBlanco(regrabado), CerosEnBlanco(Tomar())), "");
  }
  // Annulled: the contract is back at the posted payment G0 alone.
  Reponer(inicio);
  const std::string ejecutado = Contrato(RegContrato::ValorEjecutado);
  std::string v2 = v2_;
  FijarByte(v2, InicioCamposPago(RegPago::Anulado), 'X');
  ASSERT_TRUE(Grabar(TipoPagoGeneral, Siguiente(TipoPagoGeneral), v1_).Correcto());
  EXPECT_NE(Contrato(RegContrato::ValorEjecutado), ejecutado);
  ASSERT_TRUE(Grabar(TipoPagoGeneral, Siguiente(TipoPagoGeneral) - 1, v2).Correcto());
  EXPECT_EQ(Contrato(RegContrato::ValorEjecutado), ejecutado);
}

// The payment is written as given (its Total Neto stays in the caller's copy), the
// centres of its lines are marked as used, and the posting is that of ReimputarPago.
TEST_F(GrabarPago, RegistroMarcasYPosteo) {
  const int64_t n = Siguiente(TipoPagoGeneral);
  for (int64_t c = 1; c <= 2; ++c) {
    std::string cen = Registro(RutasAlmacen().RutaCentros, RegCentro::Largo, c);
    FijarByte(cen, RegCentro::PosMarcaEnUso, ' ');
    ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, c, cen));
  }
  std::string pago = v1_;
  IndicesImputacion ind;
  ind.Cargar(RutasAlmacen());
  const ResultadoGrabacion r = GrabarPagoTransaccion(TipoPagoGeneral, n, pago, ind);
  ASSERT_TRUE(r.Correcto()) << r.Mensaje().toStdString();
  EXPECT_FALSE(r.AlmacenModificado);
  EXPECT_EQ(Registro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, n), v1_);
  EXPECT_EQ(CampoPago(pago, RegPago::TotalNeto), "580");
  const std::string c1 = Registro(RutasAlmacen().RutaCentros, RegCentro::Largo, 1);
  EXPECT_EQ(LeerByte(c1, RegCentro::PosMarcaEnUso), 'M');
  EXPECT_EQ(LeerByte(Registro(RutasAlmacen().RutaCentros, RegCentro::Largo, 2), RegCentro::PosMarcaEnUso), ' ');
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "580");
  EXPECT_EQ(Contrato(RegContrato::ValorEjecutado), "780");  // G0's 200 and 580
  // A front reaches the fronts list after a save that changed it.
  pago = v2_;
  ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, n, pago, ind).Correcto());
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaFrentes).substr(0, 2), "F2");
}

}  // namespace
}  // namespace velmara::prueba
