// The builders of the stock and supplier reports on small stores: what each work file
// holds, what its listing shows, and that a failed write keeps the previous file.
#include <QFile>

#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/reemplazo.h"
#include "platform/carpetas.h"
#include "reports/cantidades_pendientes.h"
#include "reports/contratos_por_vencer.h"
#include "reports/facturas_por_pagar.h"
#include "reports/insumos_criticos.h"
#include "reports/resumen_proveedores.h"
#include "reports/salidas_equipos.h"
#include "tests/reports/existencias_prueba.h"

namespace velmara::prueba {
namespace {

using V = std::vector<std::string>;
using I = RegInsumo;

// Runs each builder of the stock and supplier reports on a store of a few records and compares the
// work file field by field, then, for several of them, the grid its listing fills. The tests
// follow one path: write the master files, generate, cut the result into fixed-length records, and
// list into the shared grid. Expected rows are joined with "|" so that one comparison covers
// content and order. The last test repeats all six builders with writes that fail, and so depends
// on data that gives each of them something to write.
class Existencias : public ExistenciasPrueba {
 protected:
  Cuadricula grilla;
  ResultadoInforme Listar(const DefinicionListado& l) { return ListarInforme(l, grilla, nullptr); }
};

// ---- Critical insumos

TEST_F(Existencias, ReglaDeInsumoCritico) {
  // Together the cases give the rule: the critical balance must be above zero, the balance at or
  // below it, and, where a quantity of work is set, what the work still needs must exceed the
  // balance.
  const struct {
    double saldo, critico, obra, salidas;
    bool critico_;
  } casos[] = {
      {10, 10, 0, 0, true},     // at the critical balance, no quantity of work
      {4, 10, 100, 98, false},  // the work needs only 2 more, the store holds 4
      {4, 10, 100, 90, true},   // it needs 10
      {0, 0, 0, 0, false},      // no critical balance
      {-5, -1, 0, 0, false},    // a negative one neither
      {11, 10, 0, 0, false},    // above it
      {-3, 10, 0, 0, true},     // a shortfall
  };
  // The four inputs are printed on failure, since the cases have no names.
  for (const auto& c : casos)
    EXPECT_EQ(EsInsumoCritico(c.saldo, c.critico, c.obra, c.salidas), c.critico_)
        << c.saldo << " " << c.critico << " " << c.obra << " " << c.salidas;
}

TEST_F(Existencias, InsumosCriticosEscribeLoRequerido) {
  // B1 and C1 differ only in their exits. B1 still needs 100 - 98 = 2 and has 4, so it is left
  // out; C1 needs 10 and is listed.
  Insumos({{"A1", "MAT", {{I::Saldo, "10"}, {I::SaldoCritico, "10"}}},
           {"B1", "MAT", {{I::Saldo, "4"}, {I::SaldoCritico, "10"}, {I::CantidadObra, "100"}, {I::Salidas, "98"}}},
           {"C1", "MAT", {{I::Saldo, "4"}, {I::SaldoCritico, "10"}, {I::CantidadObra, "100"}, {I::Salidas, "90"}}},
           {"D1", "MAT", {{I::Saldo, "-3"}, {I::SaldoCritico, "10"}}},
           {"E1", "MAT", {{I::Saldo, "0"}, {I::SaldoCritico, "0"}}}});
  // This call passes the progress object because its captions are checked below; the others do
  // without.
  const ResultadoTrabajo r = GenerarInsumosCriticos(&AvanceProceso());
  ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  EXPECT_EQ(r.registros, 3);
  // Code, balance, critical balance and quantity required. The last is critical less balance: 10 -
  // 4 = 6 for C1 and 10 - (-3) = 13 for D1. It is not what the work still needs, which for C1
  // would be 10.
  const V esperado = {"A1|10|10|0", "C1|4|10|6", "D1|-3|10|13"};
  V hallado;
  for (const std::string& s : Registros(RutasAlmacen().RutaInsumosCriticos, LargoInsumoCritico)) {
    EXPECT_EQ(s.back(), '\n');
    EXPECT_EQ(Trozo(s, 11, 90), "INSUMO " + Trozo(s, 1, 9));
    hallado.push_back(Trozo(s, 1, 9) + "|" + Trozo(s, 107, 12) + "|" + Trozo(s, 119, 12) + "|" + Trozo(s, 131, 12));
  }
  EXPECT_EQ(hallado, esperado);
  EXPECT_TRUE(AvanceRegistrado().Captions.contains(QStringLiteral(" Insumos Críticos")));
  // Fewer critical insumos the next time: only those are listed.
  Insumos({{"C1", "MAT", {{I::Saldo, "4"}, {I::SaldoCritico, "10"}}}});
  // The second build must replace the file: had it added to it, A1 and D1 would still be listed.
  ASSERT_TRUE(GenerarInsumosCriticos(nullptr).Correcto());
  ASSERT_TRUE(Listar(ListadoInsumosCriticos(ModoCriticosInsumo)).Correcto);
  EXPECT_EQ(Codigos(grilla), (V{"C1"}));
  EXPECT_EQ(Titulos(grilla),
            (V{"Código", "Descripción", "Unidad", "Saldo Actual", "Saldo Crítico", "Cantidad Requerida"}));
}

// ---- Equipment exits

TEST_F(Existencias, SalidasDeEquiposDondeEstaCadaEquipo) {
  // C99, used by V3, is left out of the centres on purpose.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, NuevoCentro("C01") + NuevoCentro("C02")));
  Insumos({{"V1", "EQU", {{I::UltimaSalidaEquipo, "SDA000001"}, {I::CentroSalidaEquipo, "C02"},
                          {I::FechaSalidaEquipo, "20240105"}}},
           // Back in the store: a later entry blanked its exit.
           {"V2", "EQU", {{I::CentroSalidaEquipo, "C01"}, {I::FechaSalidaEquipo, "20240106"}}},
           // Not equipment.
           {"M1", "MAT", {{I::UltimaSalidaEquipo, "SDA000002"}, {I::CentroSalidaEquipo, "C01"}}},
           // A centre no longer in the master file shows its code.
           {"V3", "EQU", {{I::UltimaSalidaEquipo, "SDA000003"}, {I::CentroSalidaEquipo, "C99"},
                          {I::FechaSalidaEquipo, "20240107"}}},
           {"V4", "EQU", {{I::UltimaSalidaEquipo, "SDA000004"}, {I::CentroSalidaEquipo, "C02"},
                          {I::FechaSalidaEquipo, "20240101"}}}});
  const ResultadoTrabajo r = GenerarSalidasEquipos(nullptr);
  ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  V hallado;
  for (const std::string& s : Registros(RutasAlmacen().RutaSalidasEquipos, LargoSalidaEquipo))
    hallado.push_back(Trozo(s, 1, 9) + "|" + Trozo(s, 11, 90) + "|" + Trozo(s, 101, 90) + "|" + Trozo(s, 191, 10));
  // V2 still has a centre and a date but no exit number, so the exit number decides whether an
  // item is out. M1 has one but belongs to another group.
  EXPECT_EQ(hallado, (V{"V1|INSUMO V1|CENTRO C02|20240105", "V3|INSUMO V3|C99|20240107",
                        "V4|INSUMO V4|CENTRO C02|20240101"}));
  // By centre: both items of CENTRO C02 under one heading, the centre not a column.
  ASSERT_TRUE(Listar(ListadoSalidasEquipos(ModoSalidasCentro)).Correcto);
  // The centre becomes the heading of its group and so loses its column.
  EXPECT_EQ(Titulos(grilla), (V{"Codigo", "Equipo", "Fecha"}));
  int encabezados = 0;
  for (int f = 1; f < grilla.Rows(); ++f)
    if (grilla.TextMatrix(f, 0).trimmed() == QStringLiteral("CENTRO C02")) ++encabezados;
  // V3 lies between V1 and V4 in the file, so a single heading shows that the listing brought both
  // items of the centre together.
  EXPECT_EQ(encabezados, 1);
  // By date: the date first, the order still the centre's ("C99" before "CENTRO C02").
  ASSERT_TRUE(Listar(ListadoSalidasEquipos(ModoSalidasFecha)).Correcto);
  EXPECT_EQ(Titulos(grilla), (V{"Fecha", "Codigo", "Equipo", "Centro"}));
  V codigos;
  // Rows with nothing in the code column are passed over, so only items are collected.
  for (int f = 1; f < grilla.Rows(); ++f)
    if (!grilla.TextMatrix(f, 1).trimmed().isEmpty()) codigos.push_back(grilla.TextMatrix(f, 1).trimmed().toStdString());
  // The dates run 7, 5 and 1 January, which shows that the date is only moved to the front and
  // does not set the order.
  EXPECT_EQ(codigos, (V{"V3", "V1", "V4"}));
}

// ---- Pending quantities

TEST_F(Existencias, CantidadesPendientesRedondeaYFiltra) {
  // With no decimals for money the values come out in whole units, while quantities keep their own
  // decimals.
  Config().DecimalesDinero = 0;
  Insumos({{"A1", "MAT", {{I::Solicitudes, "2.23456"}, {I::Ordenes, "1"}, {I::PrecioNeto, "1000"}}},
           // All three differences at zero or below: not listed.
           {"B1", "MAT", {{I::Solicitudes, "5"}, {I::Ordenes, "5"}, {I::Entradas, "5"}, {I::Salidas, "5"}}},
           // More ordered than requested, goods still to come: listed with a negative figure.
           {"C1", "MAT", {{I::Solicitudes, "2"}, {I::Ordenes, "5"}, {I::Entradas, "1"}, {I::PrecioNeto, "10.4"}}},
           // No net price: every value 0.
           {"D1", "EQU", {{I::Solicitudes, "20"}, {I::Ordenes, "20"}, {I::Entradas, "10"}}},
           {"E1", "EQU", {{I::Solicitudes, "18"}, {I::Ordenes, "18"}, {I::Entradas, "9"}}}});
  ASSERT_TRUE(GenerarCantidadesPendientes(nullptr).Correcto());
  // The three quantities are requested less ordered, ordered less received, and received less
  // issued; the three values are those quantities at the net price.
  V hallado;
  for (const std::string& s : Registros(RutasAlmacen().RutaPendientes, LargoPendiente))
    hallado.push_back(Trozo(s, 1, 9) + "|" + Trozo(s, 118, 12) + "|" + Trozo(s, 130, 12) + "|" + Trozo(s, 142, 12) +
                      "|" + Trozo(s, 184, 12) + "|" + Trozo(s, 196, 12) + "|" + Trozo(s, 208, 12));
  // A1 gives 2.23456 - 1 = 1.23456, written 1.235. C1 gives 2 - 5 = -3, 5 - 1 = 4 and 1 - 0 = 1;
  // at 10.4 these are worth -31.2, 41.6 and 10.4, written -31, 42 and 10.
  EXPECT_EQ(hallado, (V{"A1|1.235|1|0|1235|1000|0", "C1|-3|4|1|-31|42|10", "D1|0|10|10|0|0|0", "E1|0|9|9|0|0|0"}));
  // Issued quantities as numbers: 9 before 10.
  ASSERT_TRUE(Listar(ListadoPendientes(27, false, true)).Correcto);
  // Compared as text, "10" would come before "9" and D1 before E1.
  EXPECT_EQ(Codigos(grilla), (V{"A1", "C1", "E1", "D1"}));  // 0, 1, 9, 10
  ASSERT_TRUE(Listar(ListadoPendientes(26, false, true)).Correcto);
  EXPECT_EQ(Codigos(grilla), (V{"A1", "C1", "E1", "D1"}));  // 1, 4, 9, 10
  // A value of 0 shows "---".
  const V titulos = Titulos(grilla);
  // The column is found by its title, and its place is asserted before it is used as an index.
  const int vlrSalidas = int(std::find(titulos.begin(), titulos.end(), "Vlr Salidas") - titulos.begin());
  ASSERT_EQ(vlrSalidas, 11);
  // Row 3 is E1, after the title row, A1 and C1: nine units without a net price are worth 0.
  EXPECT_EQ(grilla.TextMatrix(3, vlrSalidas).trimmed(), QStringLiteral("---"));
  // Without money nor groups: seven columns; with groups, group and classification.
  ASSERT_TRUE(Listar(ListadoPendientes(24, false, false)).Correcto);
  EXPECT_EQ(Titulos(grilla), (V{"Código", "Insumo", "Unidad", "Ordenes", "Entradas", "Salidas"}));
  ASSERT_TRUE(Listar(ListadoPendientes(32, true, false)).Correcto);
  EXPECT_EQ(Titulos(grilla), (V{"Código", "Insumo", "Unidad", "Grupo", "Clasificación", "Ordenes", "Entradas", "Salidas"}));
}

// ---- Supplier summary

TEST_F(Existencias, ResumenDeProveedoresNoCambiaElArchivo) {
  // Kept whole to be compared with the file once both listings are done.
  std::string pro;
  const struct {
    const char* codigo;
    const char* empresa;
    const char* clase;
    // The rows are out of order by code and by company, so a sorted listing cannot come from the
    // file's own order.
    const char* acumulado;
  } filas[] = {{"P3", "ZETA", "B", "0"}, {"P1", "ALFA", "A", "100"}, {"P2", "BETA", "A", "50"}};
  for (const auto& f : filas) {
    std::string r = NuevoProveedor(f.codigo);
    const DisenoRegistro& d = Diseno(TipoRegistro::Proveedor);
    FijarCampo(r, d.Campo(RegProveedor::Empresa), f.empresa);
    FijarCampo(r, d.Campo(RegProveedor::Clasificacion), f.clase);
    FijarCampo(r, d.Campo(RegProveedor::ValorAcumulado), f.acumulado);
    // The movement mark follows the accumulated value, so P3 is the one supplier without it. The
    // comparison goes through std::string because two char pointers would compare addresses.
    if (std::string(f.acumulado) != "0") FijarByte(r, RegProveedor::PosMarcaMovimiento, 'X');
    pro += r;
  }
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, pro));
  ASSERT_TRUE(CopiarResumenProveedores().Correcto());
  ASSERT_TRUE(Listar(ListadoResumenProveedores(ModoProveedoresEmpresa, false)).Correcto);
  EXPECT_EQ(Codigos(grilla), (V{"P1", "P2", "P3"}));
  EXPECT_EQ(Titulos(grilla), (V{"Código", "Empresa", "Clasificación", "Acumulado"}));
  // Copied again so that the second listing starts from the supplier file and not from what the
  // first one left.
  ASSERT_TRUE(CopiarResumenProveedores().Correcto());
  // Only those with movements, under the heading of their classification "A".
  ASSERT_TRUE(Listar(ListadoResumenProveedores(ModoProveedoresClasificacion, true)).Correcto);
  // The heading "A" is collected with the codes. P3 has no movements, so its classification "B"
  // gets no heading either.
  EXPECT_EQ(Codigos(grilla), (V{"A", "P1", "P2"}));
  // The listings work on the copy; the supplier file must keep every byte, its order included.
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaProveedores), pro);
  EXPECT_EQ(LeerBytes(CarpetaPrograma() + QStringLiteral("RESUPROV.TMP")).size(), pro.size());
}

// ---- Contracts about to expire

TEST_F(Existencias, ContratosPorVencerPorFechaYLineas) {
  // Contracts are listed up to ten days ahead, so day 10 is in and day 11 out.
  Config().VigenciaMinContratos = 10;
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, NuevoProveedor("K1")));
  struct Caso {
    const char* codigo;
    std::string fin;
    std::string ejecutada;  // of the line with a centre
    bool anulado;
    const char* contratista;
  };
  // End dates are counted from today, so the days expected below hold whenever the test runs.
  const Caso casos[] = {
      {"HOY", Hoy(), "5", false, "K1"},          // ends today: "0"
      {"PASADO", Hoy(-5), "5", false, "K1"},     // five days ago: "-5"
      {"LIMITE", Hoy(10), "6", false, "K1"},     // on the limit, executed above contracted
      {"DESPUES", Hoy(11), "5", false, "K1"},    // a day after the limit
      {"BLANCO", "", "5", false, "K1"},          // no end date
      {"FEBRERO", "20250230", "5", false, "K1"}, // not a date
      {"ANULADO", Hoy(), "5", true, "K1"},       // annulled: never
      {"ABIERTO", Hoy(), "4", false, "K1"},      // every centre line still below
      {"SINPROV", Hoy(1), "5", false, "K9"},     // contractor unknown
  };
  std::string con;
  for (const Caso& c : casos) {
    // The builder's first line is then replaced by one that also has an executed quantity.
    std::string r = NuevoContrato(c.codigo, c.contratista, {{"C01", "5", "100"}});
    LineaDocumentoPago l;
    l.Codigo = "C01";
    l.Cantidad = "5";
    l.ValorUnitario = "100";
    // In a contract line the fifth field holds what has been executed. Against 5 contracted, 5 or
    // 6 lets the contract be listed and 4 does not.
    l.Quinto = c.ejecutada;
    FijarLineaPago(r, 1, l);
    // A line without centre does not count, whatever its quantities.
    LineaDocumentoPago sinCentro;
    // Its executed 9 exceeds its quantity of 1, so if this line counted, ABIERTO would no longer
    // have all its lines below and would be listed.
    sinCentro.Descripcion = "NOTA";
    sinCentro.Cantidad = "1";
    sinCentro.Quinto = "9";
    FijarLineaPago(r, 2, sinCentro);
    FijarCampoContrato(r, RegContrato::FechaFin, c.fin);
    FijarCampoContrato(r, RegContrato::ManoObra, "X");
    if (c.anulado) FijarCampoContrato(r, RegContrato::Anulado, "X");
    con += r;
  }
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaContratos, con));
  const ResultadoTrabajo r = GenerarContratosPorVencer();
  ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  EXPECT_EQ(r.registros, 4);
  V hallado;
  for (const std::string& s : Registros(RutasAlmacen().RutaContratosPorVencer, LargoContratoPorVencer))
    hallado.push_back(Trozo(s, 1, 9) + "|" + Trozo(s, 30, 1) + "|" + Trozo(s, 41, 40) + "|" + Trozo(s, 146, 12));
  // The last figure is the days left, negative once the date has passed. SINPROV is listed with an
  // empty name: an unknown contractor does not hide the contract.
  EXPECT_EQ(hallado, (V{"HOY|X|PROVEEDOR K1|0", "PASADO|X|PROVEEDOR K1|-5", "LIMITE|X|PROVEEDOR K1|10", "SINPROV|X||1"}));
  // With no validity, only those ending today or before.
  Config().VigenciaMinContratos = 0;
  // HOY at 0 days and PASADO at -5 stay; SINPROV at 1 and LIMITE at 10 are now beyond the limit.
  EXPECT_EQ(GenerarContratosPorVencer().registros, 2);
  ASSERT_TRUE(Listar(ListadoContratosPorVencer(ModoVencerContratista)).Correcto);
  // This listing has two title rows, so the column title is looked for in row 1.
  EXPECT_EQ(grilla.FixedRows(), 2);
  EXPECT_EQ(grilla.TextMatrix(1, 8).trimmed(), QStringLiteral("Contrato"));
  // Without the supplier file nothing is listed and no work file stays.
  QFile::remove(RutasAlmacen().RutaProveedores);
  // The contracts are still on disk, so only the absence of the supplier file empties the result,
  // and the work file of the previous build must go with it.
  EXPECT_EQ(GenerarContratosPorVencer().registros, 0);
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaContratosPorVencer));
}

TEST_F(Existencias, VigenciaMinimaLeida) {
  // The answer may be an arithmetic expression: "10/2" gives 5. A rejected answer gives 0 days and
  // a message, text such as "ABC" gets the same one as zero, and 32767 is the last value accepted.
  const struct {
    const char* respuesta;
    int dias;
    const char* rechazo;
  } casos[] = {
      {"10/2", 5, ""},
      {"30", 30, ""},
      {"2.5", 0, "Debe indicar un número entero"},
      {"0", 0, "Debe indicar un número mayor que cero"},
      {"-4", 0, "Debe indicar un número mayor que cero"},
      {"ABC", 0, "Debe indicar un número mayor que cero"},
      {"32767", 32767, ""},
      {"32768", 0, "Debe indicar un número no mayor que 32767"},
  };
  for (const auto& c : casos) {
    const VigenciaLeida v = LeerVigenciaMinima(QString::fromUtf8(c.respuesta));
    EXPECT_EQ(v.dias, c.dias) << c.respuesta;
    EXPECT_EQ(v.rechazo, QString::fromUtf8(c.rechazo)) << c.respuesta;
  }
}

// ---- Invoices to pay

TEST_F(Existencias, FacturasPorPagarSinPagadasNiAnuladas) {
  // Written with P2 first, so that the order by code seen later cannot come from this file.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, NuevoProveedor("P2") + NuevoProveedor("P1")));
  const struct {
    const char* numero;
    const char* proveedor;
    const char* fecha;
    const char* factura;
    // An entry with either mark is left out, as is one without an invoice number.
    bool pagada, anulada;
  } casos[] = {
      {"EDA1", "P2", "20240103", "F-1", false, false},
      {"EDA2", "P1", "20240105", "F-2", true, false},   // paid
      {"EDA3", "P1", "20240102", "F-3", false, true},   // annulled
      {"EDA4", "P1", "20240101", "", false, false},     // no invoice
      {"EDA5", "P1", "20240104", "F-5", false, false},
      {"EDA6", "P9", "20240106", "F-6", false, false},  // unknown supplier
  };
  std::string eda;
  for (const auto& c : casos) {
    std::string r = NuevoDocumento(c.numero, c.fecha, {{"A1", "1", "100", "", ""}}, "ODC1", c.proveedor, c.anulada);
    FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Factura), c.factura);
    if (c.pagada) FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Pagada), "X");
    eda += r;
  }
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaEntradas, eda));
  ASSERT_TRUE(GenerarFacturasPorPagar(nullptr).Correcto());
  V hallado;
  for (const std::string& s : Registros(RutasAlmacen().RutaFacturasPagar, LargoFacturaPorPagar))
    hallado.push_back(Trozo(s, 1, 9) + "|" + Trozo(s, 21, 9) + "|" + Trozo(s, 31, 10) + "|" + Trozo(s, 51, 12) + "|" +
                      Trozo(s, 63, 9));
  // The rows keep the order of the entries file, not that of date or supplier. EDA6 is listed
  // though its supplier is unknown, and each value is 1 x 100.
  EXPECT_EQ(hallado, (V{"EDA1|P2|F-1|100|ODC1", "EDA5|P1|F-5|100|ODC1", "EDA6|P9|F-6|100|ODC1"}));
  // By supplier: ordered by code, shown by company.
  ASSERT_TRUE(Listar(ListadoFacturasPorPagar(ModoFacturasProveedor)).Correcto);
  QString error;
  // Runs on the grid already filled and ordered, putting company names where the codes were.
  ASSERT_TRUE(NombresProveedoresFacturas(grilla, &error));
  V proveedores;
  for (int f = 1; f < grilla.Rows(); ++f)
    if (!grilla.TextMatrix(f, 0).trimmed().isEmpty()) proveedores.push_back(grilla.TextMatrix(f, 2).trimmed().toStdString());
  // P9 has no company and keeps its code. Its last place shows the order is by code, since as text
  // "P9" would sort before "PROVEEDOR P1".
  EXPECT_EQ(proveedores, (V{"PROVEEDOR P1", "PROVEEDOR P2", "P9"}));
}

// ---- A failed write keeps the previous work file

TEST_F(Existencias, EscrituraFallidaDejaElArchivoAnterior) {
  // One item serves three builders: balance 1 is under the critical 5, 3 requested with none
  // ordered leaves a quantity pending, and the exit number makes it equipment that is out.
  Insumos({{"A1", "EQU", {{I::Saldo, "1"}, {I::SaldoCritico, "5"}, {I::Solicitudes, "3"},
                          {I::UltimaSalidaEquipo, "SDA1"}, {I::CentroSalidaEquipo, "C1"}}}});
  // With 0 contracted the line is not below its quantity, so the contract, ending today, is
  // listed.
  std::string con = NuevoContrato("K1", "P1", {{"C01", "0", "1"}});
  FijarCampoContrato(con, RegContrato::FechaFin, Hoy());
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaContratos, con));
  std::string eda = NuevoDocumento("EDA1", "20240101", {{"A1", "1", "1", "", ""}}, "", "P1");
  FijarCampo(eda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Factura), "F1");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaEntradas, eda));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, NuevoProveedor("P1")));
  const TablaRutasAlmacen& r = RutasAlmacen();
  const struct {
    const char* nombre;
    QString ruta;
    // Held as a function so that each build can be run under a limit and again without one.
    std::function<ResultadoTrabajo()> generar;
  } casos[] = {
      {"SDE", r.RutaSalidasEquipos, [] { return GenerarSalidasEquipos(nullptr); }},
      {"CRI", r.RutaInsumosCriticos, [] { return GenerarInsumosCriticos(nullptr); }},
      {"PEN", r.RutaPendientes, [] { return GenerarCantidadesPendientes(nullptr); }},
      {"KPV", r.RutaContratosPorVencer, [] { return GenerarContratosPorVencer(nullptr); }},
      {"FXP", r.RutaFacturasPagar, [] { return GenerarFacturasPorPagar(nullptr); }},
      {"RESUPROV", RutaResumenProveedores(), [] { return CopiarResumenProveedores(); }},
  };
  for (const auto& c : casos) {
    const std::string viejo = "ANTERIOR " + std::string(c.nombre);
    // Each build writes its file once: that write fails at its start or half way.
    for (const rlim_t limite : {rlim_t(0), rlim_t(60)}) {
      // The old content is written before the limit applies, and again for each limit, so every
      // failure starts from the same file.
      ASSERT_TRUE(EscribirBytes(c.ruta, viejo));
      // Both folders are listed, since the supplier copy is kept in the program folder; a partial
      // file left in either would show.
      const QStringList antes = Archivos(Datos()) + Archivos(Programa());
      const ResultadoTrabajo res = ConDiscoLleno(limite, c.generar);
      EXPECT_FALSE(res.Correcto()) << c.nombre << " " << limite;
      // Only the start of the message is compared, as the text that follows is not checked here.
      EXPECT_TRUE(res.error.startsWith(QStringLiteral("No fue posible grabar el archivo"))) << res.error.toStdString();
      EXPECT_EQ(LeerBytes(c.ruta), viejo) << c.nombre;
      EXPECT_EQ(Archivos(Datos()) + Archivos(Programa()), antes) << c.nombre;
    }
    // And it builds once the disk has room.
    EXPECT_TRUE(c.generar().Correcto()) << c.nombre;
    // The content must change now, which shows that the builder had something to write and that
    // the old file survived above because the write failed.
    EXPECT_NE(LeerBytes(c.ruta), viejo) << c.nombre;
  }
}

}  // namespace
}  // namespace velmara::prueba
