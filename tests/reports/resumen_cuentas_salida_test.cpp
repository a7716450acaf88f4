// The exit-account summary: each centre's budget once in its account, what was consumed,
// the centres without a known account, the window's two views and the menu's questions.
#include <QCoreApplication>
#include <QLabel>

#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "reports/menus_centros_costos.h"
#include "reports/resumen_cuentas_salida.h"
#include "reports/ventana_resumen_cuentas.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/reports/centros_costos_prueba.h"

namespace velmara::prueba {
namespace {

class ResumenCuentas : public CentrosCostosPrueba {
 protected:
  static std::string Cuenta(const std::string& codigo, const std::string& tipo) {
    const DisenoRegistro& d = Diseno(TipoRegistro::CuentaSalida);
    std::string r = RegistroEnBlanco(RegCuentaSalida::Largo);
    FijarCampo(r, d.Campo(RegCuentaSalida::Codigo), codigo);
    FijarCampo(r, d.Campo(RegCuentaSalida::Descripcion), "CUENTA " + codigo);
    FijarCampo(r, d.Campo(RegCuentaSalida::Tipo), tipo);
    return r;
  }
  void SetUp() override {
    CentrosCostosPrueba::SetUp();
    const TablaRutasAlmacen& t = RutasAlmacen();
    ASSERT_TRUE(EscribirBytes(t.RutaCuentasSalida, Cuenta("K1", "D") + Cuenta("K2", "I")));
    // K1 holds C1 and C2; C3 is in K2 and consumed nothing; C4's account is unknown.
    ASSERT_TRUE(EscribirBytes(t.RutaCentros, Centro("C1", "10", "100", "K1") + Centro("C2", "2", "50", "K1") +
                                                 Centro("C3", "1", "30", "K2") + Centro("C4", "1", "5", "K9")));
    // Neto 75 % of the nominal value; the day after the cut-off is not counted.
    ASSERT_TRUE(EscribirBytes(t.RutaPagosGenerales,
                              Pago("1", "20240131", "", {{"C1", "4", "10"}, {"C2", "2", "10"}, {"C1", "1", "20"}}, "60") +
                                  Pago("2", "20240201", "", {{"C1", "1", "1000"}}, "1000")));
    ASSERT_TRUE(EscribirBytes(t.RutaPagosMO, Pago("1", "20240120", "", {{"C4", "1", "3"}}, "3")));
  }
  static Filas Cuentas() {
    return Campos(RutasAlmacen().RutaResumenCuentas, LargoResumenCuenta,
                  {{1, 9}, {11, 90}, {101, 12}, {113, 12}, {125, 12}, {137, 1}, {138, 9}});
  }
};

TEST_F(ResumenCuentas, CadaPresupuestoUnaVezPorCuenta) {
  const ResultadoTrabajo r = GenerarResumenCuentasSalida(nullptr);
  ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  EXPECT_EQ(Cuentas(), (Filas{{"K1", "CUENTA K1", "1100", "60", "1040", "D", ""},
                              {"K2", "CUENTA K2", "30", "0", "30", "I", ""},
                              {"K9", "*** CENTROS SIN CUENTA DE SALIDA ***", "5", "3", "2", "", ""}}));
  // Only the summary marks changed in the centre file.
  std::string cen = Centro("C1", "10", "100", "K1") + Centro("C2", "2", "50", "K1") + Centro("C3", "1", "30", "K2") +
                    Centro("C4", "1", "5", "K9");
  for (int i : {0, 1, 3}) cen[size_t(i * RegCentro::Largo + RegCentro::PosMarcaResumen - 1)] = 'M';
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);
}

// Every write failing in turn leaves the work file and the centre file as they were.
TEST_F(ResumenCuentas, UnFalloDejaLosArchivosAnteriores) {
  const TablaRutasAlmacen& t = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(t.RutaResumenCuentas, std::string(200, 'a')));
  const int paso = FallarCadaEscritura({.carpetas = {Datos()}, .tope = 20},
                                       [] { return GenerarResumenCuentasSalida(nullptr).Correcto(); });
  EXPECT_GE(paso, 3);  // two writes failed
}

TEST_F(ResumenCuentas, VentanaPorCuentaYPorTipo) {
  ASSERT_TRUE(GenerarResumenCuentasSalida(nullptr).Correcto());
  ResuCuentas v;
  v.CargarResumen();
  EXPECT_EQ(v.lblPeriodo()->text(), QStringLiteral("[CORTE: 2024/01/31] "));
  EXPECT_EQ(Titulos(v.Grilla()), (std::vector<std::string>{"Código", "Cuenta", "Valor Presupuesto", "Valor Ejecutado",
                                                            "Valor Restante", "Tipo"}));
  EXPECT_EQ(v.Grilla().TextMatrix(1, 5), QStringLiteral("DIRECTO"));
  EXPECT_EQ(v.Grilla().TextMatrix(2, 5), QStringLiteral("INDIRECTO"));
  EXPECT_EQ(v.Grilla().TextMatrix(3, 5).trimmed(), QString());
  v.ElegirModo(ModoCuentasPorTipo);
  QStringList encabezados;
  for (int f = v.Grilla().FixedRows(); f < v.Grilla().Rows(); ++f)
    if (v.Grilla().TextMatrix(f, 1).trimmed().isEmpty()) encabezados << v.Grilla().TextMatrix(f, 0).trimmed();
  encabezados.removeAll(QString());
  EXPECT_EQ(encabezados, (QStringList{QStringLiteral("COSTO DIRECTO"), QStringLiteral("COSTO INDIRECTO")}));
  v.close();
}

// The menu: a new date asks D and No writes nothing; Yes builds and opens; a stale file
// asks C.
TEST_F(ResumenCuentas, MenuPreguntaConstruyeYAbre) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, NuevoInsumo("A1", "MAT", "1", "1")));
  RegistrarMenusCentrosCostos();
  const std::string cen = LeerBytes(RutasAlmacen().RutaCentros);
  Fecha(QStringLiteral("20240229"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  ClickResumenCuentas();
  EXPECT_EQ(VentanaResumenCuentasAbierta(), nullptr);
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaResumenCuentas));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);
  EXPECT_EQ(CabeceraAlmacen().FechaCorteResumenCentros, QStringLiteral("20240131"));

  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  ClickResumenCuentas();
  ASSERT_NE(VentanaResumenCuentasAbierta(), nullptr);
  VentanaResumenCuentasAbierta()->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(CabeceraAlmacen().FechaCorteResumenCentros, QStringLiteral("20240229"));
  // The whole month now counts: the second payment too.
  EXPECT_EQ(Cuentas()[0][3], "1060");

  // Same date, a source newer than the work file: C, whose No opens nothing.
  Envejecer(RutasAlmacen().RutaResumenCuentas, 3600);
  GuionUsuario::Responder(RespNo, QStringLiteral("imputaciones grabadas"));
  ClickResumenCuentas();
  EXPECT_EQ(VentanaResumenCuentasAbierta(), nullptr);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Reconstruir Resumen de Cuentas"));
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// A changed store is rebuilt first (after the user agrees), and the summary is then built
// at the date just chosen without asking again.
TEST_F(ResumenCuentas, AlmacenModificadoSeReconstruyeAntes) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, NuevoInsumo("A1", "MAT", "1", "1")));
  RegistrarMenusCentrosCostos();
  velmara::Almacen().AlmacenModificado = -1;
  Fecha(QStringLiteral("20240229"));
  GuionUsuario::Responder(RespSi, QStringLiteral("almacén para que su información sea precisa."));
  ClickResumenCuentas();
  EXPECT_EQ(velmara::Almacen().AlmacenModificado, 0);
  ASSERT_NE(VentanaResumenCuentasAbierta(), nullptr);
  VentanaResumenCuentasAbierta()->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(CabeceraAlmacen().FechaCorteResumenCentros, QStringLiteral("20240229"));
  // Built at the new date: February's payment counts.
  EXPECT_GT(std::stod(Cuentas()[0][3]), 1000.0);
}

}  // namespace
}  // namespace velmara::prueba
