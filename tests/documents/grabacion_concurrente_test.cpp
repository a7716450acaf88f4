// Two users posting on one store at the same time, each in a process of his own: every
// save counts, so what the saves posted is what a rebuild of the documents gives.
#include <cstdio>
#include <string>

#include "contracts/reconstruccion_almacen.h"
#include "documents/grabar_documento.h"
#include "documents/imputacion.h"
#include "kernel/numeros.h"
#include "kernel/transaccion.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/carrera_procesos.h"

namespace velmara::prueba {
namespace {

constexpr int kDocumentos = 60;  // each user's saves

class GrabacionConcurrente : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    const TablaRutasAlmacen& r = RutasAlmacen();
    // Entries, opening stock and exits all at 10 a unit: an exit costs the same whatever
    // it is costed against, so the order the two users' saves fell in changes nothing.
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "100000", "1000000"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    AlmacenPrueba::TearDown();
  }

  // A user's part: n new documents of the kind, saved one after another.
  static bool Grabar(int tipo, const std::string& prefijo, const std::vector<Linea>& lineas,
                     const std::string& proveedor) {
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    for (int i = 1; i <= kDocumentos; ++i) {
      std::string img = NuevoDocumento(prefijo + std::to_string(100000 + i), "20240301", lineas, "", proveedor);
      const ResultadoGrabacion r = GrabarDocumentoTransaccion(tipo, i, img, ind);
      if (!r.Correcto()) {
        std::fprintf(stderr, "save %d of kind %d: %s\n", i, tipo, qPrintable(r.Mensaje()));
        return false;
      }
    }
    return true;
  }

  // The fields the saves post, as numbers (a rebuild writes "0" where a save left blank).
  struct Saldos {
    std::vector<double> insumo;
    double centro = 0, proveedor = 0;
    bool operator==(const Saldos&) const = default;
  };
  Saldos Leer() const {
    Saldos s;
    const std::string isu = Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1);
    for (int k = RegInsumo::Solicitudes; k <= RegInsumo::ValorSaldo; ++k)
      if (k != RegInsumo::FechaPrecio)
        s.insumo.push_back(ValorNumerico(Campo(isu, TipoRegistro::Insumo, k)));
    s.centro = ValorNumerico(Centro(1, RegCentro::ValorEjecutado));
    s.proveedor = ValorNumerico(Campo(Registro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 1),
                                      TipoRegistro::Proveedor, RegProveedor::ValorAcumulado));
    return s;
  }
};

// The exits window on one computer and the entries window on another, each saving its
// documents of insumo A1 as fast as it can until both are done.
TEST_F(GrabacionConcurrente, EntradasYSalidasDelMismoInsumo) {
  {
    CarreraProcesos carrera;
    ASSERT_TRUE(carrera.Agregar([] { return Grabar(DocEntradas, "EDA", {{"A1", "1", "10", "", ""}}, "P1"); }));
    ASSERT_TRUE(carrera.Agregar([] { return Grabar(DocSalidas, "SDA", {{"A1", "1", "", "C1", ""}}, ""); }));
    ASSERT_TRUE(carrera.Correr());
  }
  ASSERT_EQ(ContarRegistros(RutasAlmacen().RutaEntradas, RegDocumento::Largo), kDocumentos);
  ASSERT_EQ(ContarRegistros(RutasAlmacen().RutaSalidas, RegDocumento::Largo), kDocumentos);
  const Saldos grabados = Leer();
  EXPECT_EQ(ValorNumerico(Insumo(1, RegInsumo::Entradas)), kDocumentos);
  EXPECT_EQ(ValorNumerico(Insumo(1, RegInsumo::Salidas)), kDocumentos);
  EXPECT_EQ(ValorNumerico(Insumo(1, RegInsumo::Saldo)), 100000);
  EXPECT_EQ(ValorNumerico(Insumo(1, RegInsumo::ValorEntradas)), 10 * kDocumentos);
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  EXPECT_TRUE(grabados == Leer());
  EXPECT_EQ(grabados.centro, 10 * kDocumentos);
  EXPECT_EQ(grabados.proveedor, 10 * kDocumentos);
}

}  // namespace
}  // namespace velmara::prueba
