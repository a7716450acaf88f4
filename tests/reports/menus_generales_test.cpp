// The general report menus: what each checks, asks and builds before its window opens,
// and that a No or a failed build leaves every file as it was.
#include <QApplication>
#include <QFile>
#include <map>

#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "platform/mensajes.h"
#include "reporting/menus_informes.h"
#include "reports/facturas_por_pagar.h"
#include "reports/menus_informes_generales.h"
#include "reports/salidas_equipos.h"
#include "reports/ventana_cantidades_pendientes.h"
#include "reports/ventana_contratos_por_vencer.h"
#include "reports/ventana_facturas_por_pagar.h"
#include "reports/ventana_insumos_criticos.h"
#include "reports/ventana_resumen_proveedores.h"
#include "reports/ventana_salidas_equipos.h"
#include "shell/ciclo_almacen.h"
#include "shell/velmaraf.h"
#include "tests/reports/existencias_prueba.h"

namespace velmara::prueba {
namespace {

using I = RegInsumo;

class MenusGenerales : public ExistenciasPrueba {
 protected:
  void SetUp() override {
    ExistenciasPrueba::SetUp();
    CabeceraAlmacen().FechaCorteInventario = QString::fromStdString(FechaHoy());
    velmara::Almacen().AlmacenModificado = 0;
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<VentanaInforme*>(w)) v->close();
    QCoreApplication::processEvents();
    ExistenciasPrueba::TearDown();
  }
  void ConInsumos() {
    Insumos({{"A1", "EQU", {{I::Saldo, "1"}, {I::SaldoCritico, "5"}, {I::Solicitudes, "3"},
                            {I::UltimaSalidaEquipo, "SDA1"}, {I::CentroSalidaEquipo, "C1"}}}});
    Envejecer(RutasAlmacen().RutaInsumos, 3600);
  }
  // Every file of the data folder with its bytes.
  std::map<QString, std::string> Foto() const {
    std::map<QString, std::string> m;
    for (const QString& f : Archivos(Datos())) m[f] = LeerBytes(Datos() + f);
    return m;
  }
  static QString Viejo(const QString& ruta) {
    EscribirBytes(ruta, "ANTERIOR");
    return ruta;
  }
};

TEST_F(MenusGenerales, SinInsumosNiEntradasLoDicen) {
  ClickSalidasEquipos();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún insumo en el almacén.\r"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, int(Msg::Informacion));
  ClickFacturasPorPagar();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún insumo en el almacén.\r"));
  ConInsumos();
  GuionUsuario::Limpiar();
  ClickFacturasPorPagar();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se han creado Entradas de Almacén.\r"));
  EXPECT_EQ(VentanaFacturasPorPagarAbierta(), nullptr);
  EXPECT_EQ(VentanaSalidasEquiposAbierta(), nullptr);
}

// Critical insumos and pending quantities: built without a question when older than the
// insumos, not touched when fresh.
TEST_F(MenusGenerales, CriticosYPendientesSinPreguntar) {
  ConInsumos();
  const struct {
    QString ruta;
    void (*click)();
    bool (*abierta)();
  } casos[] = {
      {RutasAlmacen().RutaInsumosCriticos, &ClickInsumosCriticos, [] { return VentanaInsumosCriticosAbierta() != nullptr; }},
      {RutasAlmacen().RutaPendientes, &ClickCantidadesPendientes,
       [] { return VentanaCantidadesPendientesAbierta() != nullptr; }},
  };
  for (const auto& c : casos) {
    c.click();
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_TRUE(c.abierta());
    std::string hecho = LeerBytes(c.ruta);
    ASSERT_FALSE(hecho.empty());
    // Fresh now: opened again over the same file, which a build would have rewritten.
    hecho.replace(10, 9, "MARCADO  ");
    EscribirBytes(c.ruta, hecho);
    c.click();
    EXPECT_EQ(LeerBytes(c.ruta), hecho);
  }
}

// Invoices to pay: question C with its own fourth line; No writes nothing and opens
// nothing; Yes builds and opens; fresh, no question.
TEST_F(MenusGenerales, FacturasPreguntaAntesDeConstruir) {
  ConInsumos();
  std::string eda = NuevoDocumento("EDA1", "20240101", {{"A1", "1", "1", "", ""}}, "", "P1");
  FijarCampo(eda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Factura), "F1");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaEntradas, eda));
  const auto antes = Foto();
  GuionUsuario::Responder(RespNo, QStringLiteral("La reconstrucción es indispensable\r"));
  ClickFacturasPorPagar();
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Reconstruir Informe"));
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(
      QStringLiteral("Se han realizado modificaciones al Almacén\rque hacen necesario reconstruir el Informe\r"
                     "para que su información sea precisa.\r\rLa reconstrucción es indispensable\r")));
  EXPECT_EQ(Foto(), antes);
  EXPECT_EQ(VentanaFacturasPorPagarAbierta(), nullptr);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el Informe AHORA?"));
  ClickFacturasPorPagar();
  ASSERT_NE(VentanaFacturasPorPagarAbierta(), nullptr);
  EXPECT_EQ(Registros(RutasAlmacen().RutaFacturasPagar, LargoFacturaPorPagar).size(), 1u);
  GuionUsuario::Limpiar();
  ClickFacturasPorPagar();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// Equipment exits: built even when fresh; a cut-off date other than today asks B, and
// No leaves the header's date and every file as they were.
TEST_F(MenusGenerales, SalidasDeEquiposSiempreSeConstruyen) {
  ConInsumos();
  const QString sde = Viejo(RutasAlmacen().RutaSalidasEquipos);
  ClickSalidasEquipos();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  ASSERT_NE(VentanaSalidasEquiposAbierta(), nullptr);
  EXPECT_EQ(Registros(sde, LargoSalidaEquipo).size(), 1u);
  VentanaSalidasEquiposAbierta()->close();
  CabeceraAlmacen().FechaCorteInventario = QStringLiteral("20240101");
  const auto antes = Foto();
  GuionUsuario::Responder(RespNo, QStringLiteral("La fecha actual hace necesario reconstruir el almacén\r"));
  ClickSalidasEquipos();
  EXPECT_EQ(Foto(), antes);
  EXPECT_EQ(CabeceraAlmacen().FechaCorteInventario, QStringLiteral("20240101"));
  EXPECT_EQ(velmara::Almacen().AlmacenModificado, 0);
}

// Contracts about to expire: built at every opening, without a question.
TEST_F(MenusGenerales, ContratosPorVencerSinPregunta) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, NuevoProveedor("P1")));
  std::string con = NuevoContrato("K1", "P1", {{"C01", "0", "1"}});
  FijarCampoContrato(con, RegContrato::FechaFin, Hoy(2));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaContratos, con));
  Config().VigenciaMinContratos = 5;
  ClickContratosPorVencer();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  ASSERT_NE(VentanaContratosPorVencerAbierta(), nullptr);
  EXPECT_EQ(Codigos(VentanaContratosPorVencerAbierta()->Grilla()), (std::vector<std::string>{"K1"}));
  // The opening of a store counts them through the same builder.
  RegistrarMenusInformesGenerales();
  EXPECT_EQ(ServiciosAlmacen().GenerarContratosPorVencer(), 1);
  QuitarOrdenesMenu();
  ReiniciarServiciosAlmacen();
}

// A build that cannot write keeps the old work file, says why and opens nothing.
TEST_F(MenusGenerales, ConstruccionFallidaNoAbreNada) {
  ConInsumos();
  const QString pen = Viejo(RutasAlmacen().RutaPendientes);
  Envejecer(pen, 7200);
  ConDiscoLleno(0, [] {
    ClickCantidadesPendientes();
    return 0;
  });
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Error en el informe"));
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo")));
  EXPECT_EQ(LeerBytes(pen), "ANTERIOR");
  EXPECT_EQ(VentanaCantidadesPendientesAbierta(), nullptr);
}

}  // namespace
}  // namespace velmara::prueba
