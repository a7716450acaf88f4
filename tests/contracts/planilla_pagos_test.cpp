#include "contracts/planilla_pagos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "tests/contracts/planilla_prueba.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/apoyo/fallar_escrituras.h"

namespace velmara::prueba {
namespace {

class PlanillaPagos : public PlanillaPrueba {};

// The record as it should be: texts placed at their 1-based starts, the rest blank.
std::string Esperado(int largo, const std::vector<std::pair<int, std::string>>& campos, bool marca) {
  std::string r(size_t(largo), ' ');
  for (const auto& [inicio, texto] : campos) r.replace(size_t(inicio - 1), texto.size(), texto);
  if (marca) r.back() = 'M';
  return r;
}

TEST(TextosPlanilla, CantidadesDineroYPorcentajes) {
  Config().DecimalesDinero = 2;
  const struct {
    double v;
    const char *cantidad, *dinero, *porcentaje;
  } casos[] = {
      {0, "0", "---", "0.00"},
      {0.5, ".5", "0.50", "0.50"},
      {-0.25, "-.25", "-0.25", "-0.25"},
      {12.5, "12.5", "12.50", "12.50"},
      {1000000000, "1000000000", "1000000000.00", "1000000000.00"},
      {2.675, "2.675", "2.68", "2.68"},
      {0.001, ".001", "---", "0.00"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoCantidadPlanilla(c.v), c.cantidad) << c.v;
    EXPECT_EQ(TextoDineroPlanilla(c.v, 2), c.dinero) << c.v;
    EXPECT_EQ(TextoPorcentajePlanilla(c.v), c.porcentaje) << c.v;
  }
  EXPECT_EQ(TextoDineroPlanilla(1234.4, 0), "1234");
}

// One contract: 40 contracted, 10 paid before the cut-off date and 6 on it.
TEST_F(PlanillaPagos, UnContratoAcumuladoYPendiente) {
  Centros({"C1", "C2"});
  Contrato(NuevoContrato("K1", "P1", {{"C1", "40", "100"}}));
  Pago(PagoSimple("G1", "20240110", "K1", {{"C1", "10", "100"}}));
  Pago(PagoSimple("G2", "20240201", "K1", {{"C1", "6", "100"}}));
  const ResultadoPlanilla r = Generar("K1", "20240201");
  ASSERT_TRUE(r.Generada && r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(ValoresPlanilla().LargoRegistroPlanilla, 269);
  ASSERT_EQ(BytesPlanilla().size(), 2u * 269);
  EXPECT_EQ(Fila(1), Esperado(269,
                              {{1, "C1"}, {11, "CENTRO C1"}, {107, "40"}, {117, "100"}, {129, "4000"},
                               {141, "10"}, {153, "1000.00"}, {165, "6"}, {177, "600.00"},
                               {189, "16"}, {201, "40.00"}, {213, "1600.00"},
                               {225, "24"}, {237, "60.00"}, {249, "2400.00"}},
                              true));
  // A centre no one names: no mark, zeros and "---".
  EXPECT_EQ(Fila(2), Esperado(269,
                              {{1, "C2"}, {11, "CENTRO C2"}, {189, "0"}, {201, "0.00"}, {213, "---"},
                               {225, "0"}, {237, "0.00"}, {249, "---"}},
                              false));
  EXPECT_EQ(Descuentos(), (std::vector<std::string>{"1", "ACTAS", "ANTERIORES", "20240201", "G2", "0", "0", "0", "0",
                                                    "0", "0"}));
}

// With the breakdown each earlier payment of the contract gets a column pair, by date;
// annulled payments, other contracts' payments and later ones count nowhere.
TEST_F(PlanillaPagos, DesgloseDeDosPagosAnteriores) {
  Centros({"C1"});
  Contrato(NuevoContrato("K1", "P1", {{"C1", "40", "100"}}));
  Contrato(NuevoContrato("K2", "P1", {{"C1", "5", "100"}}));
  Pago(PagoSimple("G3", "20240120", "K1", {{"C1", "3", "100"}}));
  Pago(PagoSimple("G1", "20240105", "K1", {{"C1", "2", "100"}}));
  Pago(PagoSimple("G4", "20240101", "K1", {{"C1", "7", "100"}}, true));  // annulled
  Pago(PagoSimple("G5", "20240110", "K2", {{"C1", "9", "100"}}));        // other contract
  Pago(PagoSimple("G6", "20240301", "K1", {{"C1", "8", "100"}}));        // after the cut-off
  const ResultadoPlanilla r = Generar("K1", "20240201", true);
  ASSERT_TRUE(r.Generada && r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(ValoresPlanilla().LargoRegistroPlanilla, 293);
  EXPECT_EQ(Fila(1), Esperado(293,
                              {{1, "C1"}, {11, "CENTRO C1"}, {107, "40"}, {117, "100"}, {129, "4000"},
                               {141, "2"}, {153, "200.00"}, {165, "3"}, {177, "300.00"},
                               {213, "5"}, {225, "12.50"}, {237, "500.00"},
                               {249, "35"}, {261, "87.50"}, {273, "3500.00"}},
                              true));
  EXPECT_EQ(Descuentos(), (std::vector<std::string>{"2", "20240105", "G1", "20240120", "G3", "", "", "0", "0", "0",
                                                    "0", "0", "0"}));
}

// With the breakdown and no earlier payment the acta sits in the first pair.
TEST_F(PlanillaPagos, DesgloseSinPagosAnteriores) {
  Centros({"C1"});
  Contrato(NuevoContrato("K1", "P1", {{"C1", "4", "100"}}));
  Pago(PagoSimple("G1", "20240201", "K1", {{"C1", "1", "100"}}));
  ASSERT_TRUE(Generar("K1", "20240201", true).Generada);
  EXPECT_EQ(ValoresPlanilla().LargoRegistroPlanilla, 245);
  EXPECT_EQ(En(Fila(1), 141), "1");
  EXPECT_EQ(En(Fila(1), 153), "100.00");
  EXPECT_EQ(Descuentos()[0], "0");
  EXPECT_EQ(Descuentos()[1], "20240201");
}

// All contracts: one centre contracted in two contracts gets the average unit value;
// the advance of 10% is taken of the Total Nominal.
TEST_F(PlanillaPagos, TodosLosContratosPromedianElPrecio) {
  Centros({"C1"});
  Contrato(NuevoContrato("K1", "P1", {{"C1", "10", "100"}}));
  Contrato(NuevoContrato("K2", "P1", {{"C1", "30", "200"}}, "100000"));
  std::string k3 = NuevoContrato("K3", "P1", {});
  FijarCampoContrato(k3, RegContrato::TotalNominal, "1000000");
  FijarCampoContrato(k3, RegContrato::ValorAnticipo, "10%");
  Contrato(k3);
  Pago(PagoSimple("G1", "20240301", "K2", {{"C1", "1", "200"}}));
  // Payments of every contract count, even one the breakdown would have listed.
  Pago(PagoSimple("G2", "20240101", "K1", {{"C1", "2", "100"}}));
  ASSERT_TRUE(Generar("", "20240301", true).Generada);
  EXPECT_EQ(ValoresPlanilla().LargoRegistroPlanilla, 269);
  const std::string f = Fila(1);
  EXPECT_EQ(En(f, 107, 10), "40");
  EXPECT_EQ(En(f, 117), "175.00");
  EXPECT_EQ(En(f, 129), "7000");
  EXPECT_EQ(En(f, 141), "2");
  EXPECT_EQ(En(f, 165), "1");
  EXPECT_EQ(f.back(), 'M');
  const std::vector<std::string> d = Descuentos();
  ASSERT_GE(d.size(), 6u);
  EXPECT_EQ(d[1], "ACTAS");
  EXPECT_EQ(d[5], "200000");  // 100,000 + 10% of 1,000,000
}

// Concepts: contracted in the contract, paid in the payments; one paid but never
// contracted is pending by its negative; amortisation counts before and in the acta.
TEST_F(PlanillaPagos, ConceptosYAmortizacion) {
  Centros({"C1"});
  std::string k = NuevoContrato("K1", "P1", {{"C1", "10", "100"}}, "300");
  FijarCampoContrato(k, RegContrato::ConceptoDescuento1, "IVA");
  FijarCampoContrato(k, RegContrato::ValorDescuento1, "10%");
  Contrato(k);
  Pago(NuevoPago("G1", "20240110", "K1", {{"C1", "5", "100"}}, {{"IVA", "10%"}, {"MULTA", "-20"}}, "100", ""));
  Pago(NuevoPago("G2", "20240201", "K1", {{"C1", "5", "100"}}, {{"IVA", "10%"}}, "50", "5%"));
  ASSERT_TRUE(Generar("K1", "20240201").Generada);
  EXPECT_EQ(Descuentos(), (std::vector<std::string>{
                              "1", "ACTAS", "ANTERIORES", "20240201", "G2",
                              "300", "100", "50", "150", "150",
                              "4",
                              "IVA", "100", "50", "50", "100", "0",
                              "MULTA", "0", "-20", "0", "-20", "20",
                              "AMORTIZACION", "0", "-100", "-50", "-150", "150",
                              "RETEGARANTIAS", "0", "0", "-25", "-25", "25"}));
}

// The plain texts keep a thousand million whole; what still does not fit its field stops
// the sheet and leaves the former files.
TEST_F(PlanillaPagos, MilMillonesCabenYLoQueNoCabeDetieneLaPlanilla) {
  Config().DecimalesDinero = 0;
  Centros({"C1"});
  Contrato(NuevoContrato("K1", "P1", {{"C1", "1", "1000000000"}}));
  Pago(PagoSimple("G1", "20240201", "K1", {{"C1", "1", "1000000000"}}));
  ASSERT_TRUE(Generar("K1", "20240201").Generada);
  EXPECT_EQ(En(Fila(1), 177), "1000000000");
  EXPECT_EQ(En(Fila(1), 129), "1000000000");
  const std::string planilla = BytesPlanilla();
  const std::vector<std::string> descuentos = Descuentos();

  Config().DecimalesDinero = 2;  // "1000000000.00" is 13 characters
  const ResultadoPlanilla r = Generar("K1", "20240201");
  EXPECT_FALSE(r.Correcto);
  EXPECT_FALSE(r.Generada);
  EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("1000000000.00"))) << r.Mensaje.toStdString();
  EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("C1")));
  EXPECT_EQ(BytesPlanilla(), planilla);
  EXPECT_EQ(Descuentos(), descuentos);
}

// A contract the index does not know: nothing contracted, nothing counted, files written.
// Without a whole payment record nothing is touched at all.
TEST_F(PlanillaPagos, ContratoDesconocidoYArchivoDePagosSinRegistro) {
  Centros({"C1"});
  EXPECT_FALSE(Generar("", "20240201").Generada);
  EXPECT_FALSE(QFileInfo::exists(RutasAlmacen().RutaTrabajoPlanilla));
  EscribirBytes(RutasAlmacen().RutaPagosGenerales, std::string(RegPago::Largo - 1, ' '));
  EXPECT_FALSE(Generar("", "20240201").Generada);
  EXPECT_FALSE(QFileInfo::exists(RutasAlmacen().RutaTrabajoDescripcionPlanilla));

  EscribirBytes(RutasAlmacen().RutaPagosGenerales, "");
  Contrato(NuevoContrato("K1", "P1", {{"C1", "4", "100"}}));
  Pago(PagoSimple("G1", "20240201", "K9", {{"C1", "1", "100"}}));
  ASSERT_TRUE(Generar("K9", "20240201").Generada);
  EXPECT_EQ(Fila(1), Esperado(269, {{1, "C1"}, {11, "CENTRO C1"}, {189, "0"}, {201, "0.00"}, {213, "---"},
                                    {225, "0"}, {237, "0.00"}, {249, "---"}},
                              false));
  EXPECT_EQ(Descuentos(), (std::vector<std::string>{"1", "ACTAS", "ANTERIORES", "", "", "0", "0", "0", "0", "0",
                                                    "0"}));
}

// Every file of the program folder and of the store's, by name.
std::string Carpetas(const QStringList& carpetas) { return prueba::BytesCarpetas(carpetas); }

// Every write of the two work files failing in turn, with former files and without,
// leaves every file of the program folder and of the store as it was; a number that does
// not fit writes nothing either. A real failure (a folder in DESCPLA.TMP's place) keeps
// PLANILLA.TMP too.
TEST_F(PlanillaPagos, FalloDeCadaEscrituraDejaAmbosArchivos) {
  Centros({"C1", "C2"});
  Contrato(NuevoContrato("K1", "P1", {{"C1", "4", "100"}}));
  Pago(PagoSimple("G1", "20240110", "K1", {{"C1", "1", "100"}}));
  Pago(PagoSimple("G2", "20240201", "K1", {{"C1", "1", "100"}}));
  const QStringList carpetas = {Programa(), Datos()};
  for (const bool habia : {true, false}) {
    SCOPED_TRACE(habia);
    if (habia) {
      ASSERT_TRUE(Generar("K1", "20240201").Generada);
    } else {
      BorrarArchivo(RutasAlmacen().RutaTrabajoPlanilla);
      BorrarArchivo(RutasAlmacen().RutaTrabajoDescripcionPlanilla);
    }
    ResultadoPlanilla r;
    const int paso = FallarCadaEscritura(
        {.carpetas = carpetas, .tope = 11},
        [&] {
          r = Generar("K1", "20240201", true);
          return r.Correcto;
        },
        [&](int) {
          EXPECT_TRUE(r.Mensaje.startsWith(QStringLiteral("No fue posible grabar el archivo:\n"))) << r.Mensaje.toStdString();
        });
    // Two new files, the journal and two renames, and a link aside of each former file:
    // the step after the last write passes.
    EXPECT_EQ(paso, habia ? 8 : 6);
    EXPECT_EQ(Descuentos()[1], "20240110");
    EXPECT_TRUE(QDir(Programa()).entryList({QStringLiteral("*.~t*")}, QDir::Files | QDir::Hidden).isEmpty());
  }
  // A real failure: DESCPLA.TMP cannot be replaced (a folder stands in its name).
  ASSERT_TRUE(Generar("K1", "20240201").Generada);
  const std::string planilla = BytesPlanilla();
  BorrarArchivo(RutasAlmacen().RutaTrabajoDescripcionPlanilla);
  ASSERT_TRUE(QDir().mkpath(RutasAlmacen().RutaTrabajoDescripcionPlanilla + QStringLiteral("/x")));
  EXPECT_FALSE(Generar("K1", "20240201", true).Correcto);
  EXPECT_EQ(BytesPlanilla(), planilla);
}

// A build killed at any write leaves its journal in the program folder: what runs before
// the next build reads puts both work files back as they were, and the next build writes
// both.
TEST_F(PlanillaPagos, CorteSeDeshaceAntesDeLaSiguiente) {
  Centros({"C1", "C2"});
  Contrato(NuevoContrato("K1", "P1", {{"C1", "4", "100"}}));
  Pago(PagoSimple("G1", "20240110", "K1", {{"C1", "1", "100"}}));
  Pago(PagoSimple("G2", "20240201", "K1", {{"C1", "1", "100"}}));
  ASSERT_TRUE(Generar("K1", "20240201").Generada);
  const QStringList carpetas = {Programa(), Datos()};
  const std::string antes = Carpetas(carpetas);
  auto Matar = [&](int paso) {
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = paso;
    ControlPruebasTransaccion().Cortar = true;
    const ResultadoPlanilla r = Generar("K1", "20240201", true);
    ReiniciarControlTransaccion();
    return r.Correcto;
  };
  const int paso = FallarCadaEscritura(
      {.contador = EscriturasTransaccion(true), .carpetas = carpetas, .tope = 11},
      [this] { return Generar("K1", "20240201", true).Correcto; },
      [this](int) {
        EXPECT_EQ(QDir(Programa()).entryList({QStringLiteral("TRABAJO.~t*")}, QDir::Files | QDir::Hidden).size(), 1);
        QString error;
        EXPECT_TRUE(DeshacerTransaccionesPendientes(BaseTransaccionTrabajo(), &error)) << error.toStdString();
      });
  EXPECT_EQ(paso, 8);
  // Killed between the two renames: the next build undoes it first and then writes both.
  ASSERT_TRUE(Generar("K1", "20240201").Generada);
  ASSERT_FALSE(Matar(6));
  EXPECT_NE(Carpetas(carpetas), antes);
  const ResultadoPlanilla r = Generar("K1", "20240201", true);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(Descuentos()[1], "20240110");
  EXPECT_EQ(ValoresPlanilla().LargoRegistroPlanilla, 269);
  EXPECT_EQ(BytesPlanilla().size(), 2u * 269u);
  EXPECT_TRUE(QDir(Programa()).entryList({QStringLiteral("*.~t*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// The date list: each distinct date once, sorted, rebuilt only when the payments changed.
TEST_F(PlanillaPagos, ListaDeFechas) {
  const QString lista = RutasAlmacen().RutaFormatoPlanillaGeneral;
  const QString pagos = RutasAlmacen().RutaPagosGenerales;
  EXPECT_TRUE(GenerarFechas(pagos, lista));
  EXPECT_FALSE(QFileInfo::exists(lista));  // no payments file: left alone

  Pago(PagoSimple("G1", "20240301", "K1", {}));
  Pago(PagoSimple("G2", "20240101", "K1", {}, true));  // annulled ones count too
  Pago(PagoSimple("G3", "20240301", "K2", {}));
  Pago(PagoSimple("G4", "", "K2", {}));
  Pago(PagoSimple("G5", "20240215", "K1", {}));
  QString error;
  ASSERT_TRUE(GenerarFechas(pagos, lista, &error)) << error.toStdString();
  EXPECT_EQ(LeerBytes(lista), "202401012024021520240301");

  // Fresh: a list written after the payments is kept as it is.
  EscribirBytes(lista, "20991231");
  QFile f(pagos);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QDateTime antes = QFileInfo(lista).lastModified().addSecs(-60);
  ASSERT_TRUE(f.setFileTime(antes, QFileDevice::FileModificationTime));
  f.close();
  EXPECT_TRUE(GenerarFechas(pagos, lista));
  EXPECT_EQ(LeerBytes(lista), "20991231");
  // Payments written later: rebuilt.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(antes.addSecs(120), QFileDevice::FileModificationTime));
  f.close();
  EXPECT_TRUE(GenerarFechas(pagos, lista));
  EXPECT_EQ(LeerBytes(lista), "202401012024021520240301");
  // An empty payments file always rebuilds: an empty list.
  EscribirBytes(pagos, "");
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(antes, QFileDevice::FileModificationTime));
  f.close();
  EXPECT_TRUE(GenerarFechas(pagos, lista));
  EXPECT_EQ(LeerBytes(lista), "");
}

}  // namespace
}  // namespace velmara::prueba
