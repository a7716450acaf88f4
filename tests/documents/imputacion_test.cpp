#include "documents/imputacion.h"

#include <cstdint>

#include "documents/costeo.h"
#include "documents/memoria_imputacion.h"
#include "documents/registros_documento.h"
#include "kernel/archivos.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

class Imputacion : public AlmacenPrueba {
 protected:
  const QString& Ruta(int tipo) const {
    const TablaRutasAlmacen& r = RutasAlmacen();
    static const QString vacio;
    switch (tipo) {
      case 1: return r.RutaSolicitudes;
      case 2: return r.RutaOrdenes;
      case 3: return r.RutaIngresos;
      case 4: return r.RutaEntradas;
      case 5: return r.RutaSalidas;
      case 6: return r.RutaTraslados;
      default: return vacio;
    }
  }
  // Appends the document to its file and posts it as a save does.
  std::string Grabar(int tipo, std::string doc, int modo = ModoAplicar) {
    Agregar(Ruta(tipo), RegDocumento::Largo, doc);
    return Postear(tipo, ContarRegistros(Ruta(tipo), RegDocumento::Largo), modo);
  }
  std::string Postear(int tipo, int64_t n, int modo) {
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    std::string doc = Registro(Ruta(tipo), RegDocumento::Largo, n);
    QString error;
    if (ImputarDocumento(doc, modo, tipo, ind, &error)) {
      EXPECT_TRUE(GrabarRegistro(Ruta(tipo), RegDocumento::Largo, n, doc));
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return doc;
  }
  static std::string ValorLinea(const std::string& doc, int i) { return LeerRenglonDocumento(doc, i).ValorUnitario; }
  static std::string Cobertura(const std::string& doc, int i) {
    return std::string(RecortarEspacios(LeerCampo(doc, RegDocumento::CampoCubierta(i))));
  }
  std::vector<std::string> Imputaciones() const {
    std::vector<std::string> v;
    const std::string b = LeerBytes(RutasAlmacen().RutaImputaciones);
    for (size_t i = 0; i + RegImputacion::Largo <= b.size(); i += RegImputacion::Largo) v.push_back(b.substr(i, RegImputacion::Largo));
    return v;
  }
  std::string TodosLosArchivos() const {
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string t;
    for (const QString* p : {&r.RutaInsumos, &r.RutaCentros, &r.RutaProveedores, &r.RutaImputaciones, &r.RutaSolicitudes,
                             &r.RutaOrdenes, &r.RutaIngresos, &r.RutaEntradas})
      t += LeerBytes(*p) + "|";
    return t;
  }
};

// Opening balance 10 at 25, entries of 5 at 3 and 5 at 4; four exits walk first in,
// first out across them, and the last empties the stock.
TEST_F(Imputacion, SalidasCuestanPrimeroEnEntrarAtravesDeVariasEntradas) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "25"));
  Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
  Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
  Grabar(4, NuevoDocumento("E1", "20240102", {{"A1", "5", "3", "", ""}}));
  Grabar(4, NuevoDocumento("E2", "20240103", {{"A1", "5", "4", "", ""}}));
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "20");
  EXPECT_EQ(Insumo(1, RegInsumo::ValorSaldo), "60");
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioBruto), "4");
  EXPECT_EQ(Insumo(1, RegInsumo::FechaPrecio), "20240103");

  std::string x1 = Grabar(5, NuevoDocumento("S1", "20240104", {{"A1", "4", "", "C1", ""}}));
  EXPECT_EQ(ValorLinea(x1, 1), "2.5");
  EXPECT_EQ(Campo(x1, TipoRegistro::Documento, RegDocumento::Total), "10");
  EXPECT_EQ(Insumo(1, RegInsumo::ConsumidoEntrada), "4");
  std::string x2 = Grabar(5, NuevoDocumento("S2", "20240105", {{"A1", "4", "", "C1", ""}}));
  EXPECT_EQ(Insumo(1, RegInsumo::ConsumidoEntrada), "8");
  EXPECT_EQ(Insumo(1, RegInsumo::EntradaCosteo), "");
  // 2 from the opening balance at 2.50 and 4 from the first entry at 3.
  std::string x3 = Grabar(5, NuevoDocumento("S3", "20240106", {{"A1", "6", "", "C2", ""}}));
  EXPECT_EQ(ValorLinea(x3, 1), "2.83");
  EXPECT_EQ(Campo(x3, TipoRegistro::Documento, RegDocumento::Total), "17");
  EXPECT_EQ(Insumo(1, RegInsumo::EntradaCosteo), "E1");
  EXPECT_EQ(Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1)[RegInsumo::PosArchivoEntradaCosteo - 1], 'E');
  EXPECT_EQ(Insumo(1, RegInsumo::ConsumidoEntrada), "4");
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "6");
  EXPECT_EQ(Insumo(1, RegInsumo::ValorSaldo), "23");
  // 1 left in the first entry at 3, 5 from the second at 4: the stock is exactly 0.
  std::string x4 = Grabar(5, NuevoDocumento("S4", "20240107", {{"A1", "6", "", "C2", ""}}));
  EXPECT_EQ(Campo(x4, TipoRegistro::Documento, RegDocumento::Total), "23");
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "0");
  EXPECT_EQ(Insumo(1, RegInsumo::ValorSaldo), "0");
  EXPECT_EQ(Insumo(1, RegInsumo::ValorSalidas), "60");
  EXPECT_EQ(Insumo(1, RegInsumo::Salidas), "20");
  EXPECT_EQ(Insumo(1, RegInsumo::EntradaCosteo), "E2");
  // Cost centres and the imputation detail per (insumo, centre).
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "20");
  EXPECT_EQ(Centro(2, RegCentro::ValorEjecutado), "40");
  const auto ipd = Imputaciones();
  ASSERT_EQ(ipd.size(), 2u);
  EXPECT_EQ(ipd[0].substr(0, 18), "A1       C1       ");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(ipd[0], ImpCantidadSalidas))), "8");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(ipd[0], ImpValorSalidas))), "20");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(ipd[1], ImpValorSalidas))), "40");
  EXPECT_EQ(ipd[1][99], '\n');

  // Beyond the stock: the missing units carry no cost, the stock goes negative.
  std::string x5 = Grabar(5, NuevoDocumento("S5", "20240108", {{"A1", "3", "", "C1", ""}}));
  EXPECT_EQ(Campo(x5, TipoRegistro::Documento, RegDocumento::Total), "0");
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "-3");
}

// A save finds its detail records among thousands (the key table grows as it reads them):
// a key held twice posts on its first record, a key not there is appended.
TEST_F(Imputacion, DetalleGrandeConClaveRepetida) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "25"));
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("B1", "MAT", "10", "30"));
  Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
  Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
  auto clave = [](const std::string& insumo, const std::string& centro) {
    std::string r(size_t(RegImputacion::Largo), ' ');
    r.replace(0, insumo.size(), insumo);
    r.replace(9, centro.size(), centro);
    r[size_t(RegImputacion::PosFinLinea - 1)] = '\n';
    return r;
  };
  std::string ipd;
  for (int n = 1; n <= 3000; ++n)
    ipd += n == 1500 || n == 2999 ? clave("A1", "C2") : n == 2500 ? clave("B1", "C1") : clave("Z" + std::to_string(n), "C1");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaImputaciones, ipd));
  Grabar(5, NuevoDocumento("S1", "20240104", {{"A1", "2", "", "C2", ""}, {"B1", "1", "", "C1", ""}, {"A1", "1", "", "C1", ""}}));
  const auto despues = Imputaciones();
  ASSERT_EQ(despues.size(), 3001u);
  auto campo = [&](size_t n, CampoRegistro c) { return std::string(RecortarEspacios(LeerCampo(despues[n - 1], c))); };
  EXPECT_EQ(campo(1500, ImpCantidadSalidas), "2");
  EXPECT_EQ(campo(1500, ImpValorSalidas), "5");
  EXPECT_EQ(despues[2998], clave("A1", "C2"));
  EXPECT_EQ(campo(2500, ImpCantidadSalidas), "1");
  EXPECT_EQ(campo(2500, ImpValorSalidas), "3");
  EXPECT_EQ(despues[3000].substr(0, 18), "A1       C1       ");
  EXPECT_EQ(campo(3001, ImpValorSalidas), "2.5");
  for (size_t n = 1; n <= 3000; ++n)
    if (n != 1500 && n != 2500) EXPECT_EQ(despues[n - 1], ipd.substr((n - 1) * size_t(RegImputacion::Largo), size_t(RegImputacion::Largo))) << n;
}

// Exits whose entries run out continue in the incomes; a transfer is costed alike but
// charges no centre and writes no detail.
TEST_F(Imputacion, TrasladoEIngresosEnElCosteo) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("B1", "MAT", "", ""));
  Grabar(4, NuevoDocumento("E1", "20240102", {{"B1", "2", "10", "", ""}}));
  Grabar(3, NuevoDocumento("I1", "20240103", {{"B1", "4", "20", "10%", ""}}));
  EXPECT_EQ(Insumo(1, RegInsumo::ValorEntradas), "92");
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioNeto), "18");
  std::string t = Grabar(6, NuevoDocumento("T1", "20240104", {{"B1", "3", "", "", ""}}));
  EXPECT_EQ(ValorLinea(t, 1), "12.67");  // 2 x 10 + 1 x 18 = 38
  EXPECT_EQ(Insumo(1, RegInsumo::EntradaCosteo), "I1");
  EXPECT_EQ(Insumo(1, RegInsumo::ValorSalidas), "38");
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "3");
  EXPECT_TRUE(Imputaciones().empty());
  // The next transfer resumes at the income.
  Grabar(6, NuevoDocumento("T2", "20240105", {{"B1", "3", "", "", ""}}));
  EXPECT_EQ(Insumo(1, RegInsumo::ConsumidoEntrada), "4");
  EXPECT_EQ(Insumo(1, RegInsumo::ValorSaldo), "0");
}

// A requisition of 10 covered by orders of 8 and 2; taking the second back uncovers it.
TEST_F(Imputacion, SolicitudCubiertaPorOrdenes) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "", ""));
  Grabar(1, NuevoDocumento("S1", "20240101", {{"A1", "10", "", "", ""}, {"ZZ", "1", "", "", ""}}));
  EXPECT_EQ(Insumo(1, RegInsumo::Solicitudes), "10");
  Grabar(2, NuevoDocumento("O1", "20240102", {{"A1", "8", "5", "", ""}}, "S1"));
  std::string s = Registro(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, 1);
  EXPECT_EQ(Cobertura(s, 1), "8");
  EXPECT_EQ(LeerByte(s, InicioCamposDocumento(RegDocumento::Cumplido)), ' ');
  // The line of an insumo the store lacks is covered too.
  Grabar(2, NuevoDocumento("O2", "20240103", {{"A1", "5", "5", "", ""}, {"ZZ", "1", "", "", ""}}, "S1"));
  s = Registro(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, 1);
  EXPECT_EQ(Cobertura(s, 1), "10");
  EXPECT_EQ(Cobertura(s, 2), "1");
  EXPECT_EQ(LeerByte(s, InicioCamposDocumento(RegDocumento::Cumplido)), 'X');
  EXPECT_EQ(Insumo(1, RegInsumo::Ordenes), "13");
  Postear(2, 2, ModoReversar);
  s = Registro(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, 1);
  EXPECT_EQ(Cobertura(s, 1), "5");
  EXPECT_EQ(Cobertura(s, 2), "0");
  EXPECT_EQ(LeerByte(s, InicioCamposDocumento(RegDocumento::Cumplido)), ' ');
  EXPECT_EQ(Insumo(1, RegInsumo::Ordenes), "8");
}

// Requisition, order, income and entry: applying and then reversing leaves every file
// with the bytes it had, coverage and supplier included.
TEST_F(Imputacion, AplicarYReversarDevuelveLosMismosBytes) {
  Config().DireccionarSolicitudes = 1;
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "EQU", "4", "10.5"));
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "", ""));
  Agregar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
  Grabar(1, NuevoDocumento("S1", "20240101", {{"A1", "3", "", "C1", ""}, {"A1", "4", "", "C2", ""}, {"A2", "2.5", "", "C1", ""}}));
  Grabar(2, NuevoDocumento("O1", "20240102", {{"A1", "2", "7.25", "", ""}}, "S1"));
  Grabar(4, NuevoDocumento("E1", "20240103", {{"A1", "1", "7.25", "", "19%"}}, "O1", "P1"));
  const struct {
    int tipo;
    std::string doc;
  } casos[] = {
      {1, NuevoDocumento("S2", "20240104", {{"A1", "1.125", "", "C1", ""}, {"A2", "7", "", "C1", ""}})},
      {2, NuevoDocumento("O2", "20240104", {{"A1", "4", "3.3", "2", "16%"}}, "S1")},
      // Dated before the insumo's price: a reversal never puts a price back.
      {3, NuevoDocumento("I2", "20240102", {{"A1", "3.333", "1.1", "", ""}})},
      {4, NuevoDocumento("E2", "20240102", {{"A1", "1", "9.99", "5%", "1"}}, "O1", "P1")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    const std::string antes = TodosLosArchivos();
    Agregar(Ruta(c.tipo), RegDocumento::Largo, c.doc);
    const int64_t n = ContarRegistros(Ruta(c.tipo), RegDocumento::Largo);
    const std::string conDoc = TodosLosArchivos();
    Postear(c.tipo, n, ModoAplicar);
    EXPECT_NE(TodosLosArchivos(), conDoc);
    Postear(c.tipo, n, ModoReversar);
    EXPECT_EQ(TodosLosArchivos(), conDoc);
    // Leave the file as it was for the next case.
    std::string b = LeerBytes(Ruta(c.tipo));
    b.resize(b.size() - RegDocumento::Largo);
    EscribirBytes(Ruta(c.tipo), b);
    EXPECT_EQ(TodosLosArchivos(), antes);
  }
  // The directed requisition keeps its quantities per centre in the detail.
  const auto ipd = Imputaciones();
  ASSERT_GE(ipd.size(), 3u);
  EXPECT_EQ(ipd[1].substr(0, 18), "A1       C2       ");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(ipd[1], ImpCantidadSolicitada))), "4");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(ipd[1], ImpValorSolicitado))), "0");
  // The supplier holds the entry's total and is marked as moved.
  const std::string p = Registro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 1);
  EXPECT_EQ(Campo(p, TipoRegistro::Proveedor, RegProveedor::ValorAcumulado), "7.25");
  EXPECT_EQ(p[RegProveedor::PosMarcaMovimiento - 1], 'X');
  // A later entry taken back keeps the price it set; its quantities and values go.
  const std::string saldo = Insumo(2, RegInsumo::ValorSaldo);
  Grabar(3, NuevoDocumento("I3", "20240201", {{"A2", "2", "4", "", ""}}));
  Postear(3, 1, ModoReversar);
  EXPECT_EQ(Insumo(2, RegInsumo::PrecioBruto), "4");
  EXPECT_EQ(Insumo(2, RegInsumo::FechaPrecio), "20240201");
  EXPECT_EQ(Insumo(2, RegInsumo::ValorSaldo), saldo);
}

// Half-peso (and half-cent) movements come back exactly: what a line adds is rounded
// once, the same way in both directions, so applying and then taking back a document
// leaves every byte as it was: values, stock in the red, supplier totals, quantities past
// three decimals, the coverage of a base and a directed requisition's detail. (Dated on
// the insumos' price date: a reversal never takes a price back.)
TEST_F(Imputacion, MedioPesoSeDevuelveExacto) {
  Config().DireccionarSolicitudes = 1;
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "", ""));
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "", ""));
  Agregar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
  Grabar(4, NuevoDocumento("E0", "20240101", {{"A1", "10", "100", "", ""}, {"A2", "2", "10", "", ""}}, "", "P1"));
  // A2 in the red, as exits past its stock leave it.
  std::string rojo = Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2);
  FijarCampo(rojo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Saldo), "-1");
  FijarCampo(rojo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::ValorSaldo), "-10");
  ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2, rojo));
  Grabar(1, NuevoDocumento("S0", "20240101", {{"A1", "7", "", "C1", ""}}));
  Grabar(2, NuevoDocumento("O0", "20240101", {{"A1", "1", "3", "", ""}}, "S0"));
  const struct {
    const char* nombre;
    int decimales;
    int tipo;
    std::string doc;
  } casos[] = {
      {"entrada de medio peso", 0, 4, NuevoDocumento("E1", "20240101", {{"A1", "1", "2938706.5", "", ""}}, "", "P1")},
      {"ingreso de tres medios", 0, 3, NuevoDocumento("I1", "20240101", {{"A1", "3", "0.5", "", ""}})},
      {"medio centavo", 2, 4, NuevoDocumento("E2", "20240101", {{"A1", "1", "10.005", "", ""}}, "", "P1")},
      {"descuento a la mitad", 0, 4, NuevoDocumento("E3", "20240101", {{"A1", "1", "5", "50%", ""}}, "", "P1")},
      {"impuesto de medio peso", 0, 4, NuevoDocumento("E4", "20240101", {{"A1", "1", "10", "", "5%"}}, "", "P1")},
      {"saldo en rojo", 0, 4, NuevoDocumento("E5", "20240101", {{"A2", "1", "0.5", "", ""}}, "", "P1")},
      {"solicitud dirigida", 0, 1, NuevoDocumento("S1", "20240101", {{"A1", "0.0005", "", "C1", ""}})},
      {"orden que cubre", 0, 2, NuevoDocumento("O1", "20240101", {{"A1", "0.0005", "3", "", ""}}, "S0")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Config().DecimalesDinero = c.decimales;
    const std::string antes = TodosLosArchivos();
    Agregar(Ruta(c.tipo), RegDocumento::Largo, c.doc);
    const int64_t n = ContarRegistros(Ruta(c.tipo), RegDocumento::Largo);
    const std::string conDoc = TodosLosArchivos();
    Postear(c.tipo, n, ModoAplicar);
    EXPECT_NE(TodosLosArchivos(), conDoc);
    Postear(c.tipo, n, ModoReversar);
    const std::string despues = TodosLosArchivos();
    size_t i = 0;
    while (i < despues.size() && i < conDoc.size() && despues[i] == conDoc[i]) ++i;
    EXPECT_EQ(despues, conDoc) << "byte " << i << ": [" << conDoc.substr(i > 20 ? i - 20 : 0, 40) << "] became ["
                               << despues.substr(i > 20 ? i - 20 : 0, 40) << "]";
    std::string b = LeerBytes(Ruta(c.tipo));
    b.resize(b.size() - RegDocumento::Largo);
    EscribirBytes(Ruta(c.tipo), b);
    EXPECT_EQ(TodosLosArchivos(), antes);
  }
}

TEST_F(Imputacion, DocumentoAnuladoNoTocaNada) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "5", "5"));
  const std::string antes = LeerBytes(RutasAlmacen().RutaInsumos);
  std::string doc = NuevoDocumento("S1", "20240101", {{"A1", "2", "", "C1", ""}}, "", "", true);
  IndicesImputacion ind;
  ind.Cargar(RutasAlmacen());
  EXPECT_FALSE(ImputarDocumento(doc, ModoAplicar, DocSalidas, ind));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), antes);
  EXPECT_FALSE(ExisteArchivo(RutasAlmacen().RutaImputaciones));
}

// Prices move only forward in time; equipment follows its latest exit.
TEST_F(Imputacion, PrecioPorFechaYUbicacionDeEquipos) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("Q1", "EQU", "1", "100"));
  Grabar(4, NuevoDocumento("E1", "20240110", {{"Q1", "1", "50", "", ""}}));
  Grabar(4, NuevoDocumento("E2", "20240110", {{"Q1", "1", "60", "", ""}}));
  Grabar(4, NuevoDocumento("E3", "20240105", {{"Q1", "1", "70", "", ""}}));
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioBruto), "50");
  Grabar(5, NuevoDocumento("S1", "20240111", {{"Q1", "1", "", "C1", ""}}));
  Grabar(5, NuevoDocumento("S2", "20240111", {{"Q1", "1", "", "C2", ""}}));
  EXPECT_EQ(Insumo(1, RegInsumo::UltimaSalidaEquipo), "S1");
  EXPECT_EQ(Insumo(1, RegInsumo::CentroSalidaEquipo), "C1");
  Grabar(4, NuevoDocumento("E4", "20240112", {{"Q1", "1", "80", "", ""}}));
  EXPECT_EQ(Insumo(1, RegInsumo::UltimaSalidaEquipo), "");
  EXPECT_EQ(Insumo(1, RegInsumo::FechaSalidaEquipo), "");
}

// The walk passes over annulled entries and entries of subtotal 0, counts the cursor
// across the lines of one entry, joins two lines of one centre in one detail record,
// and, taking an exit back, moves on to the next units: the cost drifts until the next
// rebuild, by design.
TEST_F(Imputacion, RecorridoDelCosteoYReversoDeSalidas) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "", ""));
  Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
  Grabar(4, NuevoDocumento("E0", "20240101", {{"A1", "9", "1", "", ""}}, "", "", true));
  std::string sinValor = NuevoDocumento("E1", "20240101", {{"A1", "9", "1", "", ""}});
  FijarCampo(sinValor, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Subtotal), "0");
  Grabar(4, sinValor);
  Grabar(4, NuevoDocumento("E2", "20240102", {{"A1", "3", "2", "", ""}, {"A1", "5", "3", "", ""}}));
  Grabar(4, NuevoDocumento("E3", "20240103", {{"A1", "10", "5", "", ""}}));
  std::string x1 = Grabar(5, NuevoDocumento("S1", "20240104", {{"A1", "2", "", "C1", ""}, {"A1", "2", "", "C1", ""}}));
  // 2 units at 2, then 1 more at 2 and 1 from the entry's second line at 3.
  EXPECT_EQ(Campo(x1, TipoRegistro::Documento, RegDocumento::Total), "9");
  EXPECT_EQ(ValorLinea(x1, 2), "2.5");
  EXPECT_EQ(Insumo(1, RegInsumo::EntradaCosteo), "E2");
  EXPECT_EQ(Insumo(1, RegInsumo::ConsumidoEntrada), "4");
  auto ipd = Imputaciones();
  ASSERT_EQ(ipd.size(), 1u);
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(ipd[0], ImpCantidadSalidas))), "4");
  // Cursor at 4: the next 4 units all come from the second line (5 units at 3).
  std::string x2 = Grabar(5, NuevoDocumento("S2", "20240105", {{"A1", "4", "", "C1", ""}}));
  EXPECT_EQ(Campo(x2, TipoRegistro::Documento, RegDocumento::Total), "12");
  EXPECT_EQ(Insumo(1, RegInsumo::ConsumidoEntrada), "8");
  // Taking S2 back costs the next units (the third entry at 5) and moves the cursor on.
  Postear(5, 2, ModoReversar);
  EXPECT_EQ(Insumo(1, RegInsumo::EntradaCosteo), "E3");
  EXPECT_EQ(Insumo(1, RegInsumo::ConsumidoEntrada), "4");
  EXPECT_EQ(Insumo(1, RegInsumo::Salidas), "4");
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "1");  // 9 + 12 - 20
}

// A transfer and an exit based on a requisition cover nothing; a supplier whose
// accumulated value returns to 0 loses its movement mark.
TEST_F(Imputacion, BasesQueNoSeCubrenYProveedorSinMovimiento) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "10"));
  Agregar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
  Grabar(1, NuevoDocumento("R1", "20240101", {{"A1", "5", "", "", ""}}));
  const std::string solicitud = LeerBytes(RutasAlmacen().RutaSolicitudes);
  Grabar(5, NuevoDocumento("S1", "20240102", {{"A1", "2", "", "C1", ""}}, "R1"));
  Grabar(6, NuevoDocumento("T1", "20240102", {{"A1", "2", "", "", ""}}, "R1"));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaSolicitudes), solicitud);
  Grabar(4, NuevoDocumento("E1", "20240103", {{"A1", "1", "8", "", ""}}, "", "P1"));
  EXPECT_EQ(Registro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 1)[RegProveedor::PosMarcaMovimiento - 1], 'X');
  Postear(4, 1, ModoReversar);
  const std::string p = Registro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 1);
  EXPECT_EQ(Campo(p, TipoRegistro::Proveedor, RegProveedor::ValorAcumulado), "0");
  EXPECT_EQ(p[RegProveedor::PosMarcaMovimiento - 1], ' ');
}

// The detail's key table keeps record numbers in 32 bits: a number past them (or none)
// is refused, not kept as another record's, and the table stays as it was.
TEST(ClavesDetalle, NumerosDeRegistroFueraDeSusBits) {
  TablaClavesDetalle tabla;
  const ClaveImputacion a{Codigo9("A1"), Codigo9("C1")}, b{Codigo9("A2"), Codigo9("C1")};
  tabla.Poner(a, 1);
  for (const int64_t n : {int64_t(UINT32_MAX) + 1, (int64_t(1) << 32) + 1, int64_t(1) << 40, int64_t(0), int64_t(-1)}) {
    EXPECT_THROW(tabla.Poner(b, n), ErrorArchivoImputacion) << n;
    EXPECT_EQ(tabla.Buscar(b), 0) << n;
  }
  EXPECT_EQ(tabla.Buscar(a), 1);
  tabla.Poner(b, 2);
  EXPECT_EQ(tabla.Buscar(b), 2);
}

}  // namespace
}  // namespace velmara::prueba
