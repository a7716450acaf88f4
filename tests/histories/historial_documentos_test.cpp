#include "histories/historial_documentos.h"

#include <QFileInfo>

#include "histories/estado_historiales.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

using H = RegHistorialDocumentos;

class HistorialDocumentos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    // P1 and E1 marked for the summary; P2 and E2 only for the master histories.
    std::string p1 = NuevoProveedor("P1");
    FijarByte(p1, 498, 'M');
    Agregar(r.RutaProveedores, RegProveedor::Largo, p1);
    std::string p2 = NuevoProveedor("P2");
    FijarByte(p2, RegProveedor::PosMarcaEnUso, 'M');
    Agregar(r.RutaProveedores, RegProveedor::Largo, p2);
    std::string e1 = NuevoEmpleado("E1");
    FijarByte(e1, 398, 'M');
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, e1);
    std::string e2 = NuevoEmpleado("E2");
    FijarByte(e2, RegEmpleado::PosMarcaEnUso, 'M');
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, e2);
    CabeceraAlmacen().PeriodoDocumentosDesde = QStringLiteral("20240101");
    CabeceraAlmacen().PeriodoDocumentosHasta = QStringLiteral("20240131");
  }
  void TearDown() override {
    ReiniciarHistoriales();
    AlmacenPrueba::TearDown();
  }
  static std::string Doc(const std::string& codigo, const std::string& fecha, const std::string& parte,
                         bool anulado = false) {
    std::string d = NuevoDocumento(codigo, fecha, {{"I1", "2", "50", "", ""}}, "A" + codigo, parte, anulado);
    const DisenoRegistro& k = Diseno(TipoRegistro::Documento);
    FijarCampo(d, k.Campo(RegDocumento::Referencia), "R" + codigo);
    // Amounts as stored, not recomputed.
    FijarCampo(d, k.Campo(RegDocumento::Subtotal), " 1,234.5");
    FijarCampo(d, k.Campo(RegDocumento::Descuento), "1");
    FijarCampo(d, k.Campo(RegDocumento::Impuesto), "2");
    FijarCampo(d, k.Campo(RegDocumento::Total), "999");
    return d;
  }
  static std::vector<std::string> Registros() {
    const std::string b = LeerBytes(RutasAlmacen().RutaHistorialDocumentos);
    EXPECT_EQ(b.size() % H::Largo, 0u);
    std::vector<std::string> v;
    for (size_t i = 0; i + H::Largo <= b.size(); i += H::Largo) v.push_back(b.substr(i, H::Largo));
    return v;
  }
};

// Orders of the marked supplier within the period, one record each with its header as
// stored; annulled orders, orders outside the period, of a supplier not marked for the
// summary or without a supplier are left out.
TEST_F(HistorialDocumentos, OrdenesDelProveedorMarcado) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Doc("O1", "20240110", "P1"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Doc("O2", "20240110", "P2"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Doc("O3", "20240110", "P1", true));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Doc("O4", "20240201", "P1"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Doc("O5", "20240110", ""));
  Historiales().ClaseResumenDocumentos = ResumenOrdenes;
  ASSERT_TRUE(GenerarHistorialDocumentos(false, &AvanceProceso()).Correcto);
  std::vector<std::string> v = Registros();
  ASSERT_EQ(v.size(), 1u);
  std::string esperado;
  for (auto [texto, ancho] : std::vector<std::pair<std::string, size_t>>{{"O1", 10}, {"RO1", 10}, {"P1", 10},
                                                                        {"20240110", 10}, {"1,234.5", 12}, {"1", 12},
                                                                        {"2", 12}, {"999", 12}, {"AO1", 10}, {"O", 1}})
    esperado += texto + std::string(ancho - texto.size(), ' ');
  esperado.resize(H::Largo, ' ');
  EXPECT_EQ(v[0], esperado);
  EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Completado ")));
  ASSERT_TRUE(GenerarHistorialDocumentos(true, nullptr).Correcto);
  EXPECT_EQ(Registros().size(), 2u);
}

// Requisitions and exits are matched against the employees and both write "S"; entries
// against the suppliers with "E". A missing document file gives an empty summary and is
// not created.
TEST_F(HistorialDocumentos, ClasesYLetras) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, Doc("S1", "20240110", "E1"));
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, Doc("S2", "20240110", "E2"));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X1", "20240110", "E1"));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X2", "20240110", "P1"));
  const std::vector<std::pair<int, std::string>> casos = {
      {ResumenSolicitudes, "S1:S"}, {ResumenSalidas, "X1:S"}, {ResumenEntradas, ""}};
  for (const auto& [clase, esperado] : casos) {
    Historiales().ClaseResumenDocumentos = clase;
    ASSERT_TRUE(GenerarHistorialDocumentos(false, nullptr).Correcto);
    std::string visto;
    for (const std::string& h : Registros())
      visto += std::string(RecortarEspacios(LeerCampo(h, H::Posicion(H::Documento)))) + ":" + h[98];
    EXPECT_EQ(visto, esperado) << clase;
  }
  EXPECT_FALSE(QFileInfo::exists(r.RutaEntradas));
}

}  // namespace
}  // namespace velmara::prueba
