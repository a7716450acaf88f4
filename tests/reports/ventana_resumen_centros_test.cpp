// The cost-centre summary window: its views, the chosen centres alone, and what it
// leaves in the centre file.
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include "kernel/permisos.h"
#include "kernel/indices_almacen.h"
#include "platform/mensajes.h"
#include "reports/resumen_centros.h"
#include "reports/ventana_resumen_centros.h"
#include "platform/cuadricula_vista.h"
#include "tests/reports/inventario_prueba.h"

namespace velmara::prueba {
namespace {

using V = std::vector<std::string>;

class VentanaResumenCentros : public InventarioPrueba {
 protected:
  void SetUp() override {
    InventarioPrueba::SetUp();
    CabeceraAlmacen().FechaCorteResumenCentros = QStringLiteral("20240131");
    std::string cen;
    for (const char* c : {"C1", "C2", "C3"}) {
      std::string r = NuevoCentro(c);
      FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::Unidad), "M2");
      FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::Cantidad), "1");
      FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorUnitario), "10");
      cen += r;
    }
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, cen));
    std::string pago = NuevoPago("1", "20240110", "1", {{"C1", "1", "4"}, {"C2", "1", "15"}}, {}, "", "");
    FijarCampoPago(pago, RegPago::TotalNeto, "19");
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales, pago));
    ASSERT_TRUE(GenerarResumenCentros(nullptr).Correcto());
  }
};

TEST_F(VentanaResumenCentros, VistasYCentrosElegidos) {
  ResuCentros v;
  v.CargarResumen();
  EXPECT_EQ(v.lblPeriodo()->text(), QStringLiteral("[CORTE: 2024/01/31]"));
  // No fronts in this store: no detail by front, and no view by fronts, by button or key.
  EXPECT_FALSE(v.chkDetallado()->isEnabled());
  QKeyEvent ctrl2(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier, QStringLiteral("2"));
  QCoreApplication::sendEvent(v.Vista(), &ctrl2);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No hay Frentes en este almacén"));
  v.PulsarBoton(2);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_EQ(v.NumeroListado(), ModoResumenPorCentros);
  EXPECT_EQ(Titulos(v.Grilla()), (V{"Código", "Centro", "Unidad", "Valor Presupuesto", "Valor Consumido", "Valor Restante"}));
  EXPECT_EQ(Codigos(v.Grilla()), (V{"C1", "C2", "C3"}));
  v.chkDiscriminado()->click();
  EXPECT_EQ(Titulos(v.Grilla()).size(), 9u);
  EXPECT_EQ(Titulos(v.Grilla())[4], "Salidas");

  // Two centres chosen: "&Marcados" lists them alone; the centre file keeps its bytes.
  std::string cen = LeerBytes(RutasAlmacen().RutaCentros);
  cen[RegCentro::PosMarcaEnUso - 1] = 'M';
  cen[2 * RegCentro::Largo + RegCentro::PosMarcaEnUso - 1] = 'M';
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, cen));
  v.chkMarcados()->click();
  EXPECT_EQ(Codigos(v.Grilla()), (V{"C1", "C3"}));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);
  v.close();
}

TEST_F(VentanaResumenCentros, SinDerechosLosValoresQuedanVacios) {
  Permisos().NivelAcceso = -1;
  for (auto& fila : Permisos().MatrizPermisos) fila.fill(-1);
  Permisos().MatrizPermisos[AreaInformesPresupuesto][DerechoCrear] = 0;
  ResuCentros v;
  v.CargarResumen();
  ASSERT_GT(v.Grilla().Rows(), 1);
  EXPECT_EQ(v.Grilla().TextMatrix(1, 3).trimmed(), QString());
  EXPECT_EQ(v.Grilla().TextMatrix(1, 0).trimmed(), QStringLiteral("C1"));
  v.close();
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// A drill-down marks the row's centre alone at byte 299 (only that byte changes) and asks
// for the history named after this window; a front row gives the unit message.
TEST_F(VentanaResumenCentros, ProfundizarMarcaSoloEseCentro) {
  CargarIndicesAlmacen(false);
  std::string cen = LeerBytes(RutasAlmacen().RutaCentros);
  cen[RegCentro::PosMarcaEnUso - 1] = 'M';
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, cen));
  QStringList pedidos;
  EnganchesInforme().AbrirHistorial = [&](const QString& p) { pedidos << p; };
  ResuCentros v;
  v.CargarResumen();
  v.Grilla().Row(2);  // C2
  v.VerHistorialCentro();
  EnganchesInforme().AbrirHistorial = nullptr;
  EXPECT_EQ(pedidos, QStringList{QStringLiteral("RESUCENTROS")});
  cen[RegCentro::PosMarcaEnUso - 1] = ' ';
  cen[RegCentro::Largo + RegCentro::PosMarcaEnUso - 1] = 'M';
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);
  // A row without unit: the message, and no mark moves.
  v.Grilla().TextMatrix(1, 2, QString());
  v.Grilla().Row(1);
  v.VerHistorialCentro();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El centro de costos elegido no tiene UNIDAD")));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);
  v.close();
}

}  // namespace
}  // namespace velmara::prueba
