#include "contracts/grabar_pago.h"

#include <QDir>
#include <cstdio>
#include <map>

#include "contracts/pagos.h"
#include "contracts/reconstruccion_almacen.h"
#include "contracts/registros_contrato.h"
#include "kernel/numeros.h"
#include "kernel/transaccion.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/carrera_procesos.h"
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
      ResultadoGrabacion r;
      const int paso = FallarCadaEscritura(
          {.foto = [this] { return Tomar(); }, .tope = 40},
          [&] {
            r = Grabar(tipo, n, resave ? v2_ : v1_);
            return r.Correcto();
          },
          [&](int) {
            EXPECT_TRUE(r.Transaccion.Archivo.startsWith(base_ + u'.')) << r.Transaccion.Archivo.toStdString();
            EXPECT_TRUE(r.Mensaje().contains(QStringLiteral("No queda espacio en el disco.")));
          });
      // The journal, the payment, the centres, the contract and the contractor.
      EXPECT_GE(paso, 5);
      EXPECT_NE(Tomar(), antes);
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

// Five payments, 2 and 4 marked (4 annulled when asked): the compaction keeps 1, 3, 5
// in their order and leaves the store as saving those three alone leaves it.
// The general payments window on one computer and the labour payments window on another,
// each in a process of its own, both paying contract K1 (with an amortisation and a
// retention) as fast as they can until both are done: every payment counts, so the
// contract, its centre and its contractor hold what a rebuild of the payments gives.
TEST_F(GrabarPago, DosUsuariosPaganElMismoContratoALaVez) {
  constexpr int kPagos = 50;  // each user's saves
  auto Usuario = [this](int tipo, const std::string& prefijo) {
    return [this, tipo, prefijo] {
      for (int i = 0; i < kPagos; ++i) {
        const std::string pago =
            NuevoPago(prefijo + std::to_string(100000 + i), "20240201", "K1", {{"C1", "1", "100"}}, {}, "10", "5");
        const ResultadoGrabacion r = Grabar(tipo, Siguiente(tipo), pago);
        if (!r.Correcto()) {
          std::fprintf(stderr, "payment %d of kind %d: %s\n", i, tipo, qPrintable(r.Mensaje()));
          return false;
        }
      }
      return true;
    };
  };
  // What payments post, as numbers.
  auto Leer = [this] {
    const std::string k = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
    std::vector<double> v;
    for (int campo : {RegContrato::ValorAmortizado, RegContrato::ValorEjecutado, RegContrato::Retegarantias})
      v.push_back(ValorNumerico(CampoContrato(k, campo)));
    v.push_back(ValorNumerico(LeerLineaPago(k, 1).Quinto));
    v.push_back(ValorNumerico(Centro(1, RegCentro::ValorEjecutado)));
    v.push_back(ValorNumerico(Campo(Registro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 1),
                                    TipoRegistro::Proveedor, RegProveedor::ValorAcumulado)));
    return v;
  };
  const std::vector<double> antes = Leer();
  {
    CarreraProcesos carrera;
    ASSERT_TRUE(carrera.Agregar(Usuario(TipoPagoGeneral, "G")));
    ASSERT_TRUE(carrera.Agregar(Usuario(TipoPagoManoObra, "M")));
    ASSERT_TRUE(carrera.Correr());
  }
  const std::vector<double> grabados = Leer();
  const double n = 2 * kPagos;
  const std::vector<double> sumados = {10 * n, 100 * n, 5 * n, n, 100 * n, 100 * n};
  for (size_t i = 0; i < sumados.size(); ++i) EXPECT_DOUBLE_EQ(grabados[i] - antes[i], sumados[i]) << i;
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  EXPECT_EQ(Leer(), grabados);
}

class CompactarPagos : public GrabarPago {
 protected:
  std::vector<std::string> Cinco(bool cuartoAnulado) const {
    std::vector<std::string> v;
    for (int i = 1; i <= 5; ++i) {
      std::string p = NuevoPago("G" + std::to_string(i), "20240301", "K1", {{i % 2 ? "C1" : "C2", std::to_string(i), "100"}},
                                {{"IVA", "16%"}}, "10%", "5%", cuartoAnulado && i == 4);
      v.push_back(p);
    }
    return v;
  }
  // Saves the payments (those of `marcados` with the mark "M") after G0.
  void GrabarTodos(const std::vector<std::string>& v, std::initializer_list<int> marcados) {
    for (size_t i = 0; i < v.size(); ++i) {
      std::string p = v[i];
      for (int m : marcados)
        if (size_t(m) == i + 1) FijarByte(p, RegPago::PosMarca, 'M');
      ASSERT_TRUE(Grabar(TipoPagoGeneral, Siguiente(TipoPagoGeneral), p).Correcto());
    }
  }
};

TEST_F(CompactarPagos, QuitaLosMarcadosYDevuelveSuImputacion) {
  const Foto inicio = Tomar();
  for (bool anulado : {false, true}) {
    SCOPED_TRACE(anulado);
    Reponer(inicio);
    const auto v = Cinco(anulado);
    GrabarTodos({v[0], v[2], v[4]}, {});
    const Foto esperado = Tomar();
    Reponer(inicio);
    GrabarTodos(v, {2, 4});
    const std::string archivo = LeerBytes(RutasAlmacen().RutaPagosGenerales);
    EXPECT_FALSE(HayPagosEnUso(archivo, 0));
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    int64_t quitados = 0;
    const ResultadoGrabacion r = CompactarArchivoPagos(TipoPagoGeneral, 0, ind, &quitados);
    ASSERT_TRUE(r.Correcto()) << r.Mensaje().toStdString();
    EXPECT_EQ(quitados, 2);
    EXPECT_TRUE(r.AlmacenModificado);
    EXPECT_EQ(Diferencias(CerosEnBlanco(Tomar()), CerosEnBlanco(esperado)), "");
  }
  // One record by its number.
  Reponer(inicio);
  GrabarTodos(Cinco(false), {});
  IndicesImputacion ind;
  ind.Cargar(RutasAlmacen());
  ASSERT_TRUE(CompactarArchivoPagos(TipoPagoGeneral, 3, ind).Correcto());
  EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaPagosGenerales, RegPago::Largo), 5);
  EXPECT_EQ(CampoPago(Registro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, 3), 1), "G3");
  // A file cut short in its last payment keeps that partial record at its end.
  Reponer(inicio);
  GrabarTodos(Cinco(false), {2});
  const std::string cola(9014, 'P');
  const std::string antes = LeerBytes(RutasAlmacen().RutaPagosGenerales) + cola;
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales, antes));
  ind.Cargar(RutasAlmacen());
  ASSERT_TRUE(CompactarArchivoPagos(TipoPagoGeneral, 0, ind).Correcto());
  const std::string despues = LeerBytes(RutasAlmacen().RutaPagosGenerales);
  EXPECT_EQ(despues.size(), antes.size() - size_t(RegPago::Largo));
  EXPECT_EQ(despues.substr(despues.size() - cola.size()), cola);
}

// Byte 14013 tells a payment used by another window, for the marked ones, all, or one.
TEST_F(CompactarPagos, PagosEnUso) {
  auto v = Cinco(false);
  FijarByte(v[1], RegPago::PosMarca, 'M');
  FijarByte(v[3], 14013, 'M');
  std::string archivo;
  for (const auto& p : v) archivo += p;
  EXPECT_FALSE(HayPagosEnUso(archivo, 0));
  EXPECT_TRUE(HayPagosEnUso(archivo, -1));
  EXPECT_TRUE(HayPagosEnUso(archivo, 4));
  EXPECT_FALSE(HayPagosEnUso(archivo, 3));
  FijarByte(archivo, 3 * RegPago::Largo + RegPago::PosMarca, 'M');
  EXPECT_TRUE(HayPagosEnUso(archivo, 0));
}

// A failure at any write of the compaction leaves every file as it was; cut short like a
// killed process, the next opening of the store puts them back.
TEST_F(CompactarPagos, FalloYCorteEnCadaEscritura) {
  GrabarTodos(Cinco(false), {2, 4});
  const Foto antes = Tomar();
  for (bool cortar : {false, true}) {
    SCOPED_TRACE(cortar ? "corte" : "fallo");
    ResultadoGrabacion r;
    const int paso = FallarCadaEscritura(
        {.contador = EscriturasTransaccion(cortar), .foto = [this] { return Tomar(); }, .tope = 40},
        [&] {
          IndicesImputacion ind;
          ind.Cargar(RutasAlmacen());
          r = CompactarArchivoPagos(TipoPagoGeneral, 0, ind);
          if (cortar) {
            // Opened again.
            ReiniciarControlTransaccion();
            [this] {
              QString error;
              ASSERT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
            }();
          }
          return r.Correcto();
        },
        [&](int) { EXPECT_FALSE(r.Mensaje().isEmpty()); });
    EXPECT_GE(paso, 4);  // the new file, the journal, the centres, the contract, the contractor
    EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaPagosGenerales, RegPago::Largo), 4);  // G0, G1, G3, G5
    Reponer(antes);
  }
}

}  // namespace
}  // namespace velmara::prueba
