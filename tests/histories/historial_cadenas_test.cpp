#include "histories/historial_cadenas.h"

#include <QFileInfo>

#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

using A = RegHistorialAsociados;
using K = RegHistorialContratos;
using Filas = std::vector<std::vector<std::string>>;

class HistorialCadenas : public AlmacenPrueba {
 protected:
  static std::string Documento(const std::string& codigo, const std::string& fecha, const std::vector<Linea>& lineas,
                               const std::string& asociado = "", bool marcado = false, bool anulado = false) {
    std::string r = NuevoDocumento(codigo, fecha, lineas, asociado, "P1", anulado);
    if (marcado) FijarByte(r, RegDocumento::PosSeleccion, 'M');
    return r;
  }
  static std::string Pago(const std::string& codigo, const std::string& fecha, const std::string& contrato,
                          const std::vector<LineaContrato>& lineas, const std::string& neto = "",
                          bool anulado = false) {
    std::string r = NuevoPago(codigo, fecha, contrato, lineas, {}, "", "", anulado);
    if (!neto.empty()) FijarCampoPago(r, RegPago::TotalNeto, neto);
    return r;
  }
  // The trimmed fields of every record of a work file, and its line feed checked.
  template <typename R>
  static Filas Leer(const QString& ruta, const std::vector<int>& campos) {
    const std::string b = LeerBytes(ruta);
    EXPECT_EQ(b.size() % R::Largo, 0u);
    Filas v;
    for (size_t i = 0; i + R::Largo <= b.size(); i += R::Largo) {
      const std::string h = b.substr(i, R::Largo);
      EXPECT_EQ(h[R::PosFinLinea - 1], '\n');
      std::vector<std::string> fila;
      for (int c : campos) fila.emplace_back(RecortarEspacios(LeerCampo(h, R::Posicion(c))));
      v.push_back(fila);
    }
    return v;
  }
  static Filas Asociados(int tipo) {
    return Leer<A>(RutaHistorialCadena(tipo), {A::Base, A::Documento, A::Nivel, A::Insumo, A::Cantidad, A::Pendiente});
  }
  static Filas Contratos() {
    return Leer<K>(RutasAlmacen().RutaHistorialContratos,
                   {K::Contrato, K::Codigo, K::Numero, K::Tipo, K::Centro, K::Cantidad, K::ValorUnitario, K::Pendiente});
  }
};

// Purchase orders followed into goods entries: the base lines first, then each entry by
// date with what remains after it. An entry that leaves out an insumo gets a blank line
// that repeats the pending quantity; an insumo the order lacks shows minus its quantity;
// two lines of one insumo add up; a fraction is counted but repeated as written; a
// result under one has no leading zero. Annulled entries, entries of an order not chosen
// and orders not chosen count nowhere; the entries of two orders may come in any order
// in their file.
TEST_F(HistorialCadenas, OrdenesYEntradas) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaOrdenes, RegDocumento::Largo,
          Documento("O1", "20240101", {{"I1", "10", "", "", ""}, {"I2", "5", "", "", ""}, {"I1", "2", "", "", ""}}, "", true));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Documento("O2", "20240101", {{"I1", "7", "", "", ""}}));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Documento("O3", "20240102", {{"I1", "1/2", "", "", ""}, {"I2", "4", "", "", ""}}, "", true));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E5", "20240103", {{"I2", "1", "", "", ""}}, "O3"));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E2", "20240110", {{"I1", "3", "", "", ""}, {"I2", "4.5", "", "", ""}}, "O1"));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E1", "20240105", {{"I1", "4", "", "", ""}, {"I3", "1", "", "", ""}}, "O1"));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E3", "20240106", {{"I1", "9", "", "", ""}}, "O1", false, true));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E4", "20240106", {{"I1", "9", "", "", ""}}, "O2"));
  ASSERT_TRUE(GenerarHistorialAsociados(HistorialOrdenes, true, &AvanceProceso()).Correcto);
  const Filas esperado = {
      {"O1", "O1", "2", "I1", "10", "10"},
      {"O1", "O1", "2", "I1", "2", "12"},
      {"O1", "O1", "2", "I2", "5", "5"},
      {"O1", "E1", "3", "I1", "4", "8"},
      {"O1", "E1", "3", "I1", "", "8"},
      {"O1", "E1", "3", "I2", "", "5"},
      {"O1", "E1", "3", "I3", "1", "-1"},
      {"O1", "E2", "3", "I1", "3", "5"},
      {"O1", "E2", "3", "I1", "", "5"},
      {"O1", "E2", "3", "I2", "4.5", ".5"},
      {"O3", "O3", "2", "I1", "1/2", "1/2"},
      {"O3", "O3", "2", "I2", "4", "4"},
      {"O3", "E5", "3", "I1", "", ".5"},
      {"O3", "E5", "3", "I2", "1", "3"},
  };
  EXPECT_EQ(Asociados(HistorialOrdenes), esperado);
  EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Recopilando Ordenes y Entradas...")));
  EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Calculando Cantidades Pendientes...")));
}

// Each chain's files and digits; the period filters the base documents only; a base
// without linked documents lists its lines with their own quantity pending; missing
// files give an empty history and are not created.
TEST_F(HistorialCadenas, CadenasYPeriodo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  CabeceraAlmacen().PeriodoSolicitudesDesde = QStringLiteral("20240101");
  CabeceraAlmacen().PeriodoSolicitudesHasta = QStringLiteral("20240131");
  ASSERT_TRUE(GenerarHistorialAsociados(HistorialSolicitudes, false, nullptr).Correcto);
  EXPECT_EQ(LeerBytes(r.RutaHistorialSolicitudes), "");
  EXPECT_FALSE(QFileInfo::exists(r.RutaSolicitudes));
  EXPECT_FALSE(QFileInfo::exists(r.RutaOrdenes));
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, Documento("S1", "20240115", {{"I1", "2", "", "", ""}}, "", true));
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, Documento("S2", "20240215", {{"I1", "2", "", "", ""}}, "", true));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Documento("O1", "20240301", {{"I1", "1", "", "", ""}}, "S1"));
  ASSERT_TRUE(GenerarHistorialAsociados(HistorialSolicitudes, false, nullptr).Correcto);
  EXPECT_EQ(Asociados(HistorialSolicitudes),
            (Filas{{"S1", "S1", "1", "I1", "2", "2"}, {"S1", "O1", "2", "I1", "1", "1"}}));
  ASSERT_TRUE(GenerarHistorialAsociados(HistorialSolicitudes, true, nullptr).Correcto);
  EXPECT_EQ(Asociados(HistorialSolicitudes).size(), 3u);
  // Entries into exits: "2" and "3"; an entry without exits keeps its own quantity.
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E1", "20240101", {{"I1", ".25", "", "", ""}}, "", true));
  ASSERT_TRUE(GenerarHistorialAsociados(HistorialEntradas, true, nullptr).Correcto);
  EXPECT_EQ(Asociados(HistorialEntradas), (Filas{{"E1", "E1", "2", "I1", ".25", ".25"}}));
  EXPECT_FALSE(QFileInfo::exists(r.RutaSalidas));
}

// Contracts followed into their payments: the contract's lines, then the general
// payments and then the labour payments whatever their dates, each by date; the unit
// value carries the payment's additions (net over nominal), unchanged when the nominal is
// 0; a payment that leaves out a centre gets a blank line; a centre the contract lacks
// shows minus its quantity; the number is cut to 9 characters. Annulled payments and
// payments of contracts not chosen count nowhere.
TEST_F(HistorialCadenas, ContratosYPagos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string k1 = NuevoContrato("K1", "P1", {{"C1", "10", "100"}, {"C2", "5", "20"}, {"C1", "2", "100"}});
  FijarCampoContrato(k1, RegContrato::ContratoNo, "CONTRATO-LARGO-1");
  FijarByte(k1, RegContrato::PosSeleccion, 'M');
  Agregar(r.RutaContratos, RegContrato::Largo, k1);
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P1", {{"C1", "10", "100"}}));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G1", "20240301", "K1", {{"C1", "3", "100"}}, "330"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G2", "20240302", "K1", {{"C1", "3", "100"}}, "", true));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G3", "20240302", "K2", {{"C1", "3", "100"}}));
  std::string m1 = Pago("M1", "20240101", "K1", {{"C2", "1", "20.004"}, {"C9", "1", "7"}});
  FijarCampoPago(m1, RegPago::TotalNominal, "0");
  Agregar(r.RutaPagosMO, RegPago::Largo, m1);
  ASSERT_TRUE(GenerarHistorialContratos(true, &AvanceProceso()).Correcto);
  const Filas esperado = {
      {"K1", "K1", "CONTRATO-", "0", "C1", "10", "100", "10"},
      {"K1", "K1", "CONTRATO-", "0", "C1", "2", "100", "12"},
      {"K1", "K1", "CONTRATO-", "0", "C2", "5", "20", "5"},
      {"K1", "G1", "G1", "8", "C1", "3", "110", "9"},
      {"K1", "G1", "G1", "8", "C1", "", "", "9"},
      {"K1", "G1", "G1", "8", "C2", "", "", "5"},
      {"K1", "M1", "M1", "9", "C1", "", "", "9"},
      {"K1", "M1", "M1", "9", "C1", "", "", "9"},
      {"K1", "M1", "M1", "9", "C2", "1", "20", "4"},
      {"K1", "M1", "M1", "9", "C9", "1", "7", "-1"},
  };
  EXPECT_EQ(Contratos(), esperado);
  EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Recopilando Contratos y Pagos...")));
  // The period filters the contracts, never their payments.
  CabeceraAlmacen().PeriodoContratosDesde = QStringLiteral("20240101");
  CabeceraAlmacen().PeriodoContratosHasta = QStringLiteral("20240101");
  ASSERT_TRUE(GenerarHistorialContratos(false, nullptr).Correcto);
  EXPECT_EQ(Contratos(), esperado);
  CabeceraAlmacen().PeriodoContratosDesde = QStringLiteral("20240102");
  CabeceraAlmacen().PeriodoContratosHasta = QStringLiteral("20241231");
  ASSERT_TRUE(GenerarHistorialContratos(false, nullptr).Correcto);
  EXPECT_TRUE(Contratos().empty());
}

// Without payment files the contract's lines alone, their quantity pending; the payment
// files are not created. A work file that cannot be written stays as it was.
TEST_F(HistorialCadenas, ContratoSinPagosYFalloDeEscritura) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string k1 = NuevoContrato("K1", "P1", {{"C1", "10", "100"}});
  FijarByte(k1, RegContrato::PosSeleccion, 'M');
  Agregar(r.RutaContratos, RegContrato::Largo, k1);
  ASSERT_TRUE(GenerarHistorialContratos(true, nullptr).Correcto);
  EXPECT_EQ(Contratos(), (Filas{{"K1", "K1", "K1", "0", "C1", "10", "100", "10"}}));
  EXPECT_FALSE(QFileInfo::exists(r.RutaPagosGenerales));
  EXPECT_FALSE(QFileInfo::exists(r.RutaPagosMO));
  for (int i = 0; i < 20; ++i)
    Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G" + std::to_string(i), "20240301", "K1", {{"C1", "1", "1"}}));
  ASSERT_TRUE(EscribirBytes(r.RutaHistorialContratos, "anterior"));
  EXPECT_FALSE(ConDiscoLleno(1000, [] { return GenerarHistorialContratos(true, nullptr); }).Correcto);
  EXPECT_EQ(LeerBytes(r.RutaHistorialContratos), "anterior");
}

}  // namespace
}  // namespace velmara::prueba
