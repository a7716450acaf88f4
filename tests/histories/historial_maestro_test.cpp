#include "histories/historial_maestro.h"

#include "kernel/ventanas_datos.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

using H = RegHistorialMaestro;

class HistorialMaestro : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string i1 = NuevoInsumo("I1", "MAT", "0", "0"), i2 = NuevoInsumo("I2", "MAT", "0", "0");
    FijarByte(i1, RegInsumo::PosMarca, 'M');
    Agregar(r.RutaInsumos, RegInsumo::Largo, i1);
    Agregar(r.RutaInsumos, RegInsumo::Largo, i2);
    std::string c1 = NuevoCentro("C1");
    FijarByte(c1, RegCentro::PosMarcaEnUso, 'M');
    Agregar(r.RutaCentros, RegCentro::Largo, c1);
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    std::string e1 = NuevoEmpleado("E1");
    FijarByte(e1, RegEmpleado::PosMarcaEnUso, 'M');
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, e1);
    DatosCabecera& c = CabeceraAlmacen();
    for (int t : {0, 1, 3, 6}) {
      DesdeHistorial(t) = QStringLiteral("20240110");
      HastaHistorial(t) = QStringLiteral("20240120");
    }
    (void)c;
  }
  static std::string Doc(const std::string& codigo, const std::string& fecha, const std::vector<Linea>& lineas,
                         const std::string& persona = "E1", bool anulado = false) {
    std::string d = NuevoDocumento(codigo, fecha, lineas, "", persona, anulado);
    const DisenoRegistro& m = Diseno(TipoRegistro::Documento);
    FijarCampo(d, m.Campo(RegDocumento::Referencia), "REF" + codigo);
    FijarCampo(d, m.Campo(RegDocumento::Frente), "FR1");
    return d;
  }
  static std::string PagoNeto(const std::string& codigo, const std::string& fecha, const std::string& centro,
                              const std::string& q, const std::string& p, const std::string& neto, bool anulado = false) {
    std::string r = NuevoPago(codigo, fecha, "K1", {{centro, q, p}}, {}, "", "", anulado);
    FijarCampoPago(r, RegPago::TotalNeto, neto);
    return r;
  }
  // The records of the work file.
  static std::vector<std::string> Registros(const QString& ruta) {
    const std::string b = LeerBytes(ruta);
    EXPECT_EQ(b.size() % H::Largo, 0u);
    std::vector<std::string> v;
    for (size_t i = 0; i + H::Largo <= b.size(); i += H::Largo) v.push_back(b.substr(i, H::Largo));
    return v;
  }
  static std::string F(const std::string& reg, int campo) {
    return std::string(RecortarEspacios(LeerCampo(reg, H::Posicion(campo))));
  }
};

// The insumo history: every document kind of the period, each with its values; the
// annulled exit, the unmarked insumo, a line without insumo and the dates outside the
// period write nothing; the period's first and last days count.
TEST_F(HistorialMaestro, InsumosPorTipoConSusValores) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, Doc("S1", "20240110", {{"I1", "5", "70", "", ""}, {"I2", "1", "1", "", ""}}));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Doc("O1", "20240120", {{"I1", "2", "100", "10%", "5%"}}, "P1"));
  std::string ing = Doc("N1", "20240115", {{"I1", "4", "10", "", ""}});
  FijarCampo(ing, RegDocumento::CampoAlmacenTraslado, "OTRA/OBRA LARGA");
  Agregar(r.RutaIngresos, RegDocumento::Largo, ing);
  Agregar(r.RutaEntradas, RegDocumento::Largo, Doc("E1", "20240115", {{"I1", "3", "10", "1", ""}}, "P1"));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X1", "20240115", {{"I1", "0", "10", "C1", ""}}));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X2", "20240115", {{"I1", "1", "10", "C1", ""}}, "E1", true));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X3", "20240121", {{"I1", "1", "10", "C1", ""}}));
  std::string sinInsumo = Doc("T1", "20240115", {{"", "7", "9", "", ""}});
  Agregar(r.RutaTraslados, RegDocumento::Largo, sinInsumo);
  const ResultadoHistorial res = GenerarHistorialMaestro(HistorialInsumos, false, &AvanceProceso());
  ASSERT_TRUE(res.Correcto) << res.Mensaje.toStdString();
  const std::vector<std::string> v = Registros(r.RutaHistorialInsumos);
  // Document, original, imputation, date, kind, quantity, unit, total, front.
  const std::vector<std::vector<std::string>> tabla = {
      {"S1", "REFS1", "E1", "20240110", "1", "5", "0", "0", "FR1"},
      // 200 less 10% is 180, plus 5% is 189: 94.5 each.
      {"O1", "REFO1", "P1", "20240120", "2", "2", "94.5", "189", "FR1"},
      // Receipts carry the other store, cut to the field.
      {"N1", "REFN1", "E1", "20240115", "3", "4", "10", "40", "OTRA/OBRA"},
      // An absolute discount of 1: 29 for 3, 9.67 each as money shows it, 29.01 in all.
      {"E1", "REFE1", "P1", "20240115", "4", "3", "9.67", "29.01", "FR1"},
      // An exit: its imputation is the line's centre; quantity 0 gives 0 and 0.
      {"X1", "REFX1", "C1", "20240115", "5", "0", "0", "0", "FR1"},
  };
  std::vector<std::vector<std::string>> vistos;
  for (const std::string& h : v) {
    std::vector<std::string> fila;
    for (int c : {H::Documento, H::DocumentoOriginal, H::Imputacion, H::Fecha, H::Tipo, H::Cantidad, H::ValorUnitario,
                  H::ValorTotal, H::Frente})
      fila.push_back(F(h, c));
    vistos.push_back(fila);
  }
  EXPECT_EQ(vistos, tabla);
  for (const std::string& h : v) {
    EXPECT_EQ(F(h, H::Insumo), "I1");
    EXPECT_EQ(h[H::PosFinLinea - 1], '\n');
    EXPECT_EQ(h.substr(197), "   ");
    EXPECT_EQ(h.substr(94, 102), std::string(102, ' '));
  }
  // Four files read, each under its own heading.
  EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Recorriendo Salidas de Almacén...")));
  EXPECT_FALSE(AvanceAbierto());
}

// With all dates the period is ignored; an exit of quantity 0 writes 0 and 0.
TEST_F(HistorialMaestro, TodasLasFechasYCantidadCero) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X1", "20230101", {{"I1", "0", "10", "C1", ""}}));
  ASSERT_TRUE(GenerarHistorialMaestro(HistorialInsumos, false, nullptr).Correcto);
  EXPECT_TRUE(Registros(r.RutaHistorialInsumos).empty());
  ASSERT_TRUE(GenerarHistorialMaestro(HistorialInsumos, true, nullptr).Correcto);
  const std::vector<std::string> v = Registros(r.RutaHistorialInsumos);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(F(v[0], H::Imputacion), "C1");
  EXPECT_EQ(F(v[0], H::ValorUnitario), "0");
  EXPECT_EQ(F(v[0], H::ValorTotal), "0");
}

// The cost-centre history: an exit line by its own centre (not the employee), a payment
// line with its contract and the payment's net factor, a payment of nominal 0 at
// quantity times price; annulled payments and other centres write nothing.
TEST_F(HistorialMaestro, CentrosSalidasYPagos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X1", "20240115", {{"I1", "2", "10", "C1", ""}, {"I2", "2", "10", "C2", ""}}));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, PagoNeto("G1", "20240115", "C1", "2", "50", "80"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, PagoNeto("G2", "20240115", "C1", "2", "50", "80", true));
  std::string cero = PagoNeto("M1", "20240116", "C1", "3", "7", "0");
  FijarCampoPago(cero, RegPago::TotalNominal, "0");
  FijarCampoPago(cero, RegPago::Frente, "FR9");
  Agregar(r.RutaPagosMO, RegPago::Largo, cero);
  ASSERT_TRUE(GenerarHistorialMaestro(HistorialCentros, false, nullptr).Correcto);
  const std::vector<std::string> v = Registros(r.RutaHistorialCentros);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(F(v[0], H::Imputacion), "C1");
  EXPECT_EQ(F(v[0], H::Insumo), "I1");
  EXPECT_EQ(F(v[0], H::Tipo), "5");
  EXPECT_EQ(F(v[1], H::Tipo), "7");
  EXPECT_EQ(F(v[1], H::Insumo), "K1");
  EXPECT_EQ(F(v[1], H::DocumentoOriginal), "G1");
  EXPECT_EQ(F(v[1], H::ValorUnitario), "40");
  EXPECT_EQ(F(v[1], H::ValorTotal), "80");
  EXPECT_EQ(F(v[2], H::Tipo), "8");
  EXPECT_EQ(F(v[2], H::ValorUnitario), "7");
  EXPECT_EQ(F(v[2], H::ValorTotal), "21");
  EXPECT_EQ(F(v[2], H::Frente), "FR9");
}

// The employee history keeps the stored unit value and no total; an exit keeps the
// employee as its imputation.
TEST_F(HistorialMaestro, EmpleadosSinValores) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X1", "20240115", {{"I1", "2", "12.50", "C1", ""}}));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Doc("O1", "20240115", {{"I1", "2", "12.50", "", ""}}));
  ASSERT_TRUE(GenerarHistorialMaestro(HistorialEmpleados, false, nullptr).Correcto);
  const std::vector<std::string> v = Registros(r.RutaHistorialEmpleados);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(F(v[0], H::Imputacion), "E1");
  EXPECT_EQ(F(v[0], H::ValorUnitario), "12.50");
  EXPECT_EQ(F(v[0], H::ValorTotal), "");
}

// The transfers' file keeps 100 characters of the other store.
TEST_F(HistorialMaestro, TrasladosConOtroAlmacenLargo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string tra = Doc("T1", "20240115", {{"I1", "1", "10", "", ""}});
  const std::string otro = "/datos/obras/" + std::string(80, 'x') + "/OBRA2";
  FijarCampo(tra, RegDocumento::CampoAlmacenTraslado, otro);
  Agregar(r.RutaTraslados, RegDocumento::Largo, tra);
  ASSERT_TRUE(GenerarHistorialMaestro(HistorialTraslados, false, nullptr).Correcto);
  const std::vector<std::string> v = Registros(r.RutaHistorialTraslados);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(v[0], H::FrenteTraslados))), otro.substr(0, 100));
  EXPECT_EQ(v[0][H::PosFinLinea - 1], '\n');
}

// A work file that cannot be written stays as it was; missing files are never created.
TEST_F(HistorialMaestro, FalloDeEscrituraDejaElArchivo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (int i = 0; i < 20; ++i)
    Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X" + std::to_string(i), "20240115", {{"I1", "1", "10", "C1", ""}}));
  ASSERT_TRUE(EscribirBytes(r.RutaHistorialInsumos, "anterior"));
  const ResultadoHistorial res = ConDiscoLleno(1000, [] { return GenerarHistorialMaestro(HistorialInsumos, false, nullptr); });
  EXPECT_FALSE(res.Correcto);
  EXPECT_EQ(LeerBytes(r.RutaHistorialInsumos), "anterior");
  EXPECT_FALSE(QFileInfo::exists(r.RutaOrdenes));
  EXPECT_FALSE(QFileInfo::exists(r.RutaPagosGenerales));
}

// The entries-and-exits flag: "X" on entries and exits only, cleared again; a failed
// write leaves every flag as it was.
TEST_F(HistorialMaestro, MarcarEntradasSalidas) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, Doc("S1", "20240115", {{"I1", "5", "70", "", ""}}));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Doc("E1", "20240115", {{"I1", "3", "10", "", ""}}));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Doc("X1", "20240115", {{"I1", "1", "10", "C1", ""}}));
  ASSERT_TRUE(GenerarHistorialMaestro(HistorialInsumos, false, nullptr).Correcto);
  ASSERT_TRUE(MarcarEntradasSalidas(r.RutaHistorialInsumos, true, nullptr));
  std::string marcas;
  for (const std::string& h : Registros(r.RutaHistorialInsumos)) marcas += h[H::PosEntradasSalidas - 1];
  EXPECT_EQ(marcas, " XX");
  const std::string antes = LeerBytes(r.RutaHistorialInsumos);
  EXPECT_FALSE(ConDiscoLleno(100, [&] { return MarcarEntradasSalidas(r.RutaHistorialInsumos, false, nullptr); }));
  EXPECT_EQ(LeerBytes(r.RutaHistorialInsumos), antes);
  ASSERT_TRUE(MarcarEntradasSalidas(r.RutaHistorialInsumos, false, nullptr));
  marcas.clear();
  for (const std::string& h : Registros(r.RutaHistorialInsumos)) marcas += h[H::PosEntradasSalidas - 1];
  EXPECT_EQ(marcas, "   ");
}

}  // namespace
}  // namespace velmara::prueba
