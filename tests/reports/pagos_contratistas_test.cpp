// Payments by contractor: each contract's advance once, the deductions, the classes,
// the window over a copy (the work file keeps its bytes) and its supplier drill-down.
#include <QCoreApplication>
#include <QLabel>

#include "kernel/permisos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "reports/menus_centros_costos.h"
#include "reports/resumen_pagos_contratistas.h"
#include "reports/ventana_pagos_contratistas.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/reports/centros_costos_prueba.h"

namespace velmara::prueba {
namespace {

class PagosContratistas : public CentrosCostosPrueba {
 protected:
  static std::string Contrato(const std::string& codigo, const std::string& contratista, const std::string& anticipo,
                              const std::string& amortizado) {
    std::string k = NuevoContrato(codigo, contratista, {{"C1", "1", "1000"}}, anticipo);
    FijarCampoContrato(k, RegContrato::ValorAmortizado, amortizado);
    return k;
  }
  std::string contratos_;
  void SetUp() override {
    CentrosCostosPrueba::SetUp();
    const TablaRutasAlmacen& t = RutasAlmacen();
    CabeceraAlmacen().FechaCorteResumenContratistas = QStringLiteral("20240131");
    CabeceraAlmacen().AnticipoCostoTotal = 0;
    ASSERT_TRUE(EscribirBytes(t.RutaProveedores, NuevoProveedor("P1") + NuevoProveedor("P2")));
    // K2's advance is a share of the payment's nominal value; K3 has no contractor.
    contratos_ = Contrato("K1", "P1", "100", "40") + Contrato("K2", "P1", "10%", "") + Contrato("K3", "", "5", "") +
                 Contrato("K4", "P2", "7", "");
    ASSERT_TRUE(EscribirBytes(t.RutaContratos, contratos_));
    ASSERT_TRUE(EscribirBytes(t.RutaPagosGenerales, Pago("1", "20240110", "K1", {{"C1", "1", "100"}}, "90") +
                                                         Pago("2", "20240120", "K1", {{"C1", "1", "50"}}, "50") +
                                                         Pago("3", "20240120", "K3", {{"C1", "1", "50"}}, "50") +
                                                         Pago("4", "20240201", "K4", {{"C1", "1", "50"}}, "50") +
                                                         Pago("5", "20240105", "K4", {{"C1", "1", "50"}}, "50", true)));
    ASSERT_TRUE(EscribirBytes(t.RutaPagosMO, Pago("1", "20240115", "K2", {{"C1", "1", "200"}}, "180")));
  }
  static Filas Registros(const QString& ruta) {
    return Campos(ruta, LargoResumenPagoContratista,
                  {{1, 9}, {11, 40}, {51, 12}, {63, 12}, {75, 12}, {87, 12}, {99, 12}, {111, 20}});
  }
};

TEST_F(PagosContratistas, AnticipoUnaVezPorContrato) {
  const ResultadoTrabajo r = GenerarResumenPagosContratistas(nullptr);
  ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  EXPECT_EQ(Registros(RutasAlmacen().RutaResumenPagos),
            (Filas{{"P1", "PROVEEDOR P1", "150", "-10", "140", "100", "40", "GENERALES"},
                   {"P1", "PROVEEDOR P1", "200", "-20", "180", "20", "0", "MANO DE OBRA"}}));
  // The mark of every contract whose payment was met, K3's too; only those bytes changed.
  std::string k = contratos_;
  for (int i : {0, 1, 2}) k[size_t(i * RegContrato::Largo + RegContrato::PosMarcaAnticipo - 1)] = 'X';
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos), k);
}

TEST_F(PagosContratistas, UnFalloDejaLosArchivosAnteriores) {
  const TablaRutasAlmacen& t = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(t.RutaResumenPagos, std::string(150, 'a')));
  const int paso = FallarCadaEscritura({.carpetas = {Datos()}, .tope = 20},
                                       [] { return GenerarResumenPagosContratistas(nullptr).Correcto(); });
  EXPECT_GE(paso, 3);  // two writes failed
}

// Both orders list the copy: the work file keeps its bytes. The supplier opens from a
// contractor's row by class only, and only for who may open suppliers.
TEST_F(PagosContratistas, VentanaSobreLaCopiaYProveedor) {
  ASSERT_TRUE(GenerarResumenPagosContratistas(nullptr).Correcto());
  const std::string rpg = LeerBytes(RutasAlmacen().RutaResumenPagos);
  std::vector<int> abiertos;
  EnganchesInforme().AbrirEditor = [&](int codigo) { abiertos.push_back(codigo); };
  ResuPagosK v;
  v.CargarResumen();
  EXPECT_EQ(v.lblPeriodo()->text(), QStringLiteral("[CORTE: 2024/01/31]"));
  EXPECT_EQ(Titulos(v.Grilla()), (std::vector<std::string>{"Código", "Contratista", "Costo Directo", "Costo Indirecto",
                                                           "Costo Total", "Anticipos", "Amortizado"}));
  int fila = -1;
  for (int f = v.Grilla().FixedRows(); f < v.Grilla().Rows(); ++f)
    if (v.Grilla().TextMatrix(f, 0).trimmed() == QStringLiteral("P1")) fila = f;
  ASSERT_GT(fila, 0);
  v.Grilla().Row(fila);
  v.VerContratista();
  EXPECT_EQ(abiertos, std::vector<int>{int(VentanaProveedores)});
  Permisos().NivelAcceso = -1;
  for (auto& f : Permisos().MatrizPermisos) f.fill(0);
  v.VerContratista();
  EXPECT_EQ(abiertos.size(), 1u);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite acceder a PROVEEDORES"));

  v.ElegirModo(ModoPagosPorContratista);
  EXPECT_EQ(Titulos(v.Grilla())[0], "Tipo");
  v.Grilla().Row(v.Grilla().FixedRows() + 1);
  v.VerContratista();
  EXPECT_EQ(abiertos.size(), 1u);
  EnganchesInforme().AbrirEditor = nullptr;
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaResumenPagos), rpg);
  // Each window lists a copy of its own, gone with the window.
  const QString copia = v.RutaCopia();
  EXPECT_TRUE(copia.startsWith(Programa() + QStringLiteral("RESUPAGO_")));
  EXPECT_EQ(LeerBytes(copia).size(), rpg.size());
  {
    ResuPagosK otra;
    EXPECT_NE(otra.RutaCopia(), copia);
  }
  v.close();
}

// The menu: a new date asks D, whose No writes nothing; Yes builds and opens.
TEST_F(PagosContratistas, MenuFechaConstruyeYAbre) {
  RegistrarMenusCentrosCostos();
  Fecha(QStringLiteral("20240229"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  ClickPagosContratistas();
  EXPECT_EQ(VentanaPagosContratistasAbierta(), nullptr);
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaResumenPagos));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos), contratos_);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  ClickPagosContratistas();
  ASSERT_NE(VentanaPagosContratistasAbierta(), nullptr);
  VentanaPagosContratistasAbierta()->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(CabeceraAlmacen().FechaCorteResumenContratistas, QStringLiteral("20240229"));
  EXPECT_EQ(Registros(RutasAlmacen().RutaResumenPagos).size(), 3u);  // P2 paid in February
}

}  // namespace
}  // namespace velmara::prueba
