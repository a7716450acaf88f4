// Two users saving payments of one contract at the same time, each in a process of his
// own: every payment counts, so the contract, its centre and its contractor hold what a
// rebuild of the payments gives.
#include <cstdio>
#include <string>

#include "contracts/grabar_pago.h"
#include "contracts/pagos.h"
#include "contracts/reconstruccion_almacen.h"
#include "contracts/registros_contrato.h"
#include "kernel/numeros.h"
#include "kernel/transaccion.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/carrera_procesos.h"

namespace velmara::prueba {
namespace {

constexpr int kPagos = 50;  // each user's saves

class GrabacionConcurrentePagos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P2"));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P2", {{"C1", "1000", "100"}}, "100000"));
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    AlmacenPrueba::TearDown();
  }

  // A user's part: new payments of the kind on contract K1, one after another, each with
  // an amortisation and a retention.
  static bool Grabar(int tipo, const std::string& prefijo) {
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    for (int i = 1; i <= kPagos; ++i) {
      std::string pago = NuevoPago(prefijo + std::to_string(100000 + i), "20240201", "K1", {{"C1", "1", "100"}}, {},
                                   "10", "5");
      const ResultadoGrabacion r = GrabarPagoTransaccion(tipo, i, pago, ind);
      if (!r.Correcto()) {
        std::fprintf(stderr, "payment %d of kind %d: %s\n", i, tipo, qPrintable(r.Mensaje()));
        return false;
      }
    }
    return true;
  }

  // What payments post, as numbers.
  std::vector<double> Leer() const {
    const std::string k = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
    std::vector<double> v;
    for (int campo : {RegContrato::ValorAmortizado, RegContrato::ValorEjecutado, RegContrato::Retegarantias})
      v.push_back(ValorNumerico(CampoContrato(k, campo)));
    v.push_back(ValorNumerico(LeerLineaPago(k, 1).Quinto));
    v.push_back(ValorNumerico(Centro(1, RegCentro::ValorEjecutado)));
    v.push_back(ValorNumerico(Campo(Registro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 1),
                                    TipoRegistro::Proveedor, RegProveedor::ValorAcumulado)));
    return v;
  }
};

// The general payments window on one computer and the labour payments window on another,
// both paying contract K1 until both are done.
TEST_F(GrabacionConcurrentePagos, PagosGeneralesYDeManoDeObraDelMismoContrato) {
  {
    CarreraProcesos carrera;
    ASSERT_TRUE(carrera.Agregar([] { return Grabar(TipoPagoGeneral, "G"); }));
    ASSERT_TRUE(carrera.Agregar([] { return Grabar(TipoPagoManoObra, "M"); }));
    ASSERT_TRUE(carrera.Correr());
  }
  const std::vector<double> grabados = Leer();
  const double n = 2 * kPagos;
  EXPECT_EQ(grabados, (std::vector<double>{10 * n, 100 * n, 5 * n, n, 100 * n, 100 * n}));
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  EXPECT_EQ(Leer(), grabados);
}

}  // namespace
}  // namespace velmara::prueba
