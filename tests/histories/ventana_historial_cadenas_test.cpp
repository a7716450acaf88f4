#include "histories/ventana_historial_cadenas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "histories/estado_historiales.h"
#include "histories/historial_cadenas.h"
#include "histories/historial_documentos.h"
#include "kernel/permisos.h"
#include "histories/menus_historiales.h"
#include "kernel/fechas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "shell/configuracion_ini.h"
#include "shell/menus_logica.h"
#include "shell/tiras_imagenes.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

class VentanaCadenasPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS")) {
      ConfiguracionPredeterminada();
      Config().DecimalesDinero = 2;
    }
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("I1", "MAT", "0", "0"));
    std::string c1 = NuevoCentro("C1");
    FijarCampo(c1, Diseno(TipoRegistro::Centro).Campo(RegCentro::Unidad), "M2");
    Agregar(r.RutaCentros, RegCentro::Largo, c1);
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    // K1 dated 20240101, outside the contracts period; K2 inside it.
    std::string k1 = NuevoContrato("K1", "P1", {{"C1", "10", "100"}, {"C2", "4", "5"}});
    FijarByte(k1, RegContrato::PosSeleccion, 'M');
    Agregar(r.RutaContratos, RegContrato::Largo, k1);
    std::string k2 = NuevoContrato("K2", "P1", {{"C1", "1", "1"}});
    FijarCampoContrato(k2, RegContrato::Fecha, "20250101");
    Agregar(r.RutaContratos, RegContrato::Largo, k2);
    std::string g1 = NuevoPago("G1", "20240301", "K1", {{"C1", "3", "100"}}, {}, "", "");
    FijarCampoPago(g1, RegPago::TotalNeto, "330");
    Agregar(r.RutaPagosGenerales, RegPago::Largo, g1);
    CabeceraAlmacen().PeriodoContratosDesde = QStringLiteral("20250101");
    CabeceraAlmacen().PeriodoContratosHasta = QStringLiteral("20251231");
    CabeceraAlmacen().PeriodoEntradasDesde = QStringLiteral("20240201");
    CabeceraAlmacen().PeriodoEntradasHasta = QStringLiteral("20240229");
    CabeceraAlmacen().PeriodoOrdenesDesde = QStringLiteral("20250101");
    CabeceraAlmacen().PeriodoOrdenesHasta = QStringLiteral("20251231");
    // An order with one entry; an entry with one exit.
    std::string o1 = NuevoDocumento("O1", "20240105", {{"I1", "8", "", "", ""}}, "", "P1");
    FijarByte(o1, RegDocumento::PosSeleccion, 'M');
    Agregar(r.RutaOrdenes, RegDocumento::Largo, o1);
    Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("E1", "20240110", {{"I1", "5", "", "", ""}}, "O1", "P1"));
    std::string e2 = NuevoDocumento("E2", "20240210", {{"I1", "6", "", "", ""}}, "", "P1");
    FijarByte(e2, RegDocumento::PosSeleccion, 'M');
    Agregar(r.RutaEntradas, RegDocumento::Largo, e2);
    Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("X1", "20240211", {{"I1", "2", "", "C1", ""}}, "E2"));
    CargarIndicesAlmacen(false);
    RegistrarMenusHistoriales();
  }
  void TearDown() override {
    if (QWidget* v = VentanaHcontrasAbierta()) v->close();
    if (QWidget* v = VentanaHasociadosAbierta()) v->close();
    if (QWidget* v = VentanaHdocusAbierta()) v->close();
    QCoreApplication::processEvents();
    ReiniciarEnganchesInforme();
    ReiniciarHistoriales();
    VentanasDatos().AbiertoDesdeInforme = false;
    AlmacenPrueba::TearDown();
  }
  static QString Celda(const Cuadricula& g, int f, int c) { return g.TextMatrix(f, c).trimmed(); }
  static int Fila(const Cuadricula& g, int col, const QString& texto) {
    for (int f = g.FixedRows(); f < g.Rows(); ++f)
      if (Celda(g, f, col) == texto) return f;
    return -1;
  }
  static void Mostrar(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
  }
};

// Mode 55 heads each contract and payment with its kind word and names the centres on the
// data rows; mode 56 heads each centre with its name and gives the kind word on the data
// rows. The kind or centre column leaves the grid. The print title carries the contracts
// period after an all-dates build.
TEST_F(VentanaCadenasPrueba, HcontrasModosYNombres) {
  Historiales().TipoHistorial = HistorialContratos;
  Historiales().RutaHistorialActual = RutasAlmacen().RutaHistorialContratos;
  ASSERT_TRUE(GenerarHistorialContratos(true, nullptr).Correcto);
  Hcontras* v = MostrarHcontras(nullptr);
  ASSERT_NE(v, nullptr);
  const Cuadricula& g = v->Grilla();
  EXPECT_EQ(v->NumeroListado(), 55);
  EXPECT_EQ(g.Cols(), 8);
  EXPECT_GT(Fila(g, 0, QStringLiteral("CONTRATO")), 0);
  const int pago = Fila(g, 0, QStringLiteral("PAGO GENERAL"));
  ASSERT_GT(pago, 0);
  const int g1 = Fila(g, 0, QStringLiteral("G1"));
  ASSERT_GT(g1, pago);
  EXPECT_EQ(Celda(g, g1, 4), QStringLiteral("CENTRO C1 [M2]"));
  EXPECT_EQ(Celda(g, g1, 7), QStringLiteral("7"));
  // A centre the store does not hold stays as its code.
  EXPECT_GT(Fila(g, 4, QStringLiteral("C2")), 0);
  EXPECT_EQ(v->BotonesHerramienta()[2].left, 150 + 2 * 67 + 63);
  EXPECT_EQ(v->BotonesHerramienta()[3].left, 150);
  EXPECT_EQ(v->BotonesHerramienta()[3].top, 42);
  EXPECT_EQ(v->lblPeriodo()->text(), QStringLiteral("2025/01/01 - 2025/12/31"));
  v->FijarTitulosImpresion();
  EXPECT_TRUE(ConfigImpresionActual().Titulos[1].endsWith(QStringLiteral(" [2025/01/01-2025/12/31]")));
  CapturarPantalla(QStringLiteral("hcontras_modo55"));
  v->ElegirModo(56);
  EXPECT_EQ(v->Grilla().Cols(), 8);
  const int centro = Fila(v->Grilla(), 0, QStringLiteral("CENTRO C1 [M2]"));
  ASSERT_GT(centro, 0);
  EXPECT_EQ(Celda(v->Grilla(), centro + 1, 0), QStringLiteral("CONTRATO"));
  EXPECT_GT(Fila(v->Grilla(), 0, QStringLiteral("PAGO GENERAL")), centro);
  // A data row opens nothing.
  EXPECT_FALSE(v->Definicion().Profundizar);
  CapturarPantalla(QStringLiteral("hcontras_modo56"));
}

// "PLANILLA": the sheet's contract over all dates, the sheet disabled meanwhile; closing
// gives it back with its grid focused and the flag cleared, so that a later opening from
// the main menu returns to the main window.
TEST_F(VentanaCadenasPrueba, EngancheDesdePlanilla) {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("Planilla");
  VentanaInforme planilla(d);
  Mostrar(planilla);
  EnganchesInforme().AbrirHistorial(QStringLiteral("PLANILLA"));
  Hcontras* v = VentanaHcontrasAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(planilla.isEnabled());
  EXPECT_TRUE(VentanasDatos().AbiertoDesdeInforme);
  EXPECT_EQ(Historiales().VentanaOrigenHistorial, QStringLiteral("PLANILLA"));
  EXPECT_GT(Fila(v->Grilla(), 0, QStringLiteral("K1")), 0);
  v->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(planilla.isEnabled());
  EXPECT_FALSE(VentanasDatos().AbiertoDesdeInforme);
  EXPECT_EQ(QApplication::focusWidget(), planilla.Vista());
  // From the main menu: no rebuild asked (the file is fresh), back to the main window.
  ClickHistorialContratos();
  v = VentanaHcontrasAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(Historiales().VentanaOrigenHistorial.isEmpty());
  planilla.setEnabled(false);
  v->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(planilla.isEnabled());
}

// "PAGOS": the payment window disabled while its contract's history is open, the flag
// untouched; "ORDEN": the order's chain over all dates, back to the pending documents.
TEST_F(VentanaCadenasPrueba, EnganchePagosYOrden) {
  QWidget pagos;
  Mostrar(pagos);
  EnganchesInforme().AbrirHistorial(QStringLiteral("PAGOS"));
  Hcontras* v = VentanaHcontrasAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(pagos.isEnabled());
  EXPECT_FALSE(VentanasDatos().AbiertoDesdeInforme);
  v->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(pagos.isEnabled());

  QWidget pendientes;
  Mostrar(pendientes);
  EnganchesInforme().AbrirHistorial(QStringLiteral("ORDEN"));
  Hasociados* a = VentanaHasociadosAbierta();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Datos().Tipo, HistorialOrdenes);
  EXPECT_FALSE(pendientes.isEnabled());
  EXPECT_TRUE(VentanasDatos().AbiertoDesdeInforme);
  // O1 is outside the orders period: listed because the build took every date.
  EXPECT_GT(Fila(a->Grilla(), 0, QStringLiteral("E1")), 0);
  EXPECT_GT(Fila(a->Grilla(), 0, QStringLiteral("ENTRADA")), 0);
  EXPECT_GT(Fila(a->Grilla(), 0, QStringLiteral("ORDEN")), 0);
  a->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(pendientes.isEnabled());
  EXPECT_FALSE(VentanasDatos().AbiertoDesdeInforme);
}

// Chain 9 shows the entries' period and title; "&Códigos" relists with the bracketed code
// without building the file again; mode 54 heads each insumo with its name.
TEST_F(VentanaCadenasPrueba, HasociadosEntradasYCodigos) {
  OpcionesVentanasInforme().OpcionCodigosDiscriminado = 0;
  Historiales().TipoHistorial = HistorialEntradas;
  Historiales().RutaHistorialActual = RutasAlmacen().RutaHistorialEntradas;
  ASSERT_TRUE(GenerarHistorialAsociados(HistorialEntradas, false, nullptr).Correcto);
  Hasociados* v = MostrarHasociados(nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->lblPeriodo()->text(), QStringLiteral("2024/02/01 - 2024/02/29"));
  EXPECT_TRUE(v->windowTitle().startsWith(QStringLiteral("HISTORIAL DE ENTRADAS")));
  const Cuadricula& g = v->Grilla();
  EXPECT_EQ(g.Cols(), 8);
  const int x1 = Fila(g, 0, QStringLiteral("X1"));
  ASSERT_GT(x1, 0);
  EXPECT_EQ(Celda(g, x1, 5), QStringLiteral("INSUMO I1 [UND]"));
  EXPECT_EQ(Celda(g, Fila(g, 0, QStringLiteral("E2")), 3), QStringLiteral("PROVEEDOR P1"));
  EXPECT_EQ(Celda(g, x1, 7), QStringLiteral("4"));
  EXPECT_GT(Fila(g, 0, QStringLiteral("SALIDA")), 0);
  const int listados = v->VecesListado();
  v->chkCodigos()->click();
  EXPECT_EQ(v->VecesListado(), listados + 1);
  EXPECT_EQ(v->VecesReconstruido(), 0);
  EXPECT_EQ(Celda(v->Grilla(), Fila(v->Grilla(), 0, QStringLiteral("X1")), 5), QStringLiteral("[I1] INSUMO I1 [UND]"));
  CapturarPantalla(QStringLiteral("hasociados_modo53"));
  v->ElegirModo(54);
  EXPECT_GT(Fila(v->Grilla(), 0, QStringLiteral("[I1] INSUMO I1 [UND]")), 0);
  v->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(OpcionesVentanasInforme().OpcionCodigosDiscriminado, -1);
}

// A requisition's row names the employee who asked for it, even when a supplier has the
// same code; the order made from it keeps its supplier.
TEST_F(VentanaCadenasPrueba, HasociadosSolicitudNombraAlEmpleado) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("P1"));
  std::string s1 = NuevoDocumento("S1", "20240103", {{"I1", "8", "", "", ""}}, "", "P1");
  FijarByte(s1, RegDocumento::PosSeleccion, 'M');
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, s1);
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O2", "20240104", {{"I1", "5", "", "", ""}}, "S1", "P1"));
  CargarIndicesAlmacen(false);
  CabeceraAlmacen().PeriodoSolicitudesDesde = QStringLiteral("20240101");
  CabeceraAlmacen().PeriodoSolicitudesHasta = QStringLiteral("20240131");
  Historiales().TipoHistorial = HistorialSolicitudes;
  Historiales().RutaHistorialActual = r.RutaHistorialSolicitudes;
  ASSERT_TRUE(GenerarHistorialAsociados(HistorialSolicitudes, false, nullptr).Correcto);
  Hasociados* v = MostrarHasociados(nullptr);
  ASSERT_NE(v, nullptr);
  const Cuadricula& g = v->Grilla();
  ASSERT_GT(Fila(g, 0, QStringLiteral("S1")), 0);
  ASSERT_GT(Fila(g, 0, QStringLiteral("O2")), 0);
  EXPECT_EQ(Celda(g, Fila(g, 0, QStringLiteral("S1")), 3), QStringLiteral("EMPLEADO P1"));
  EXPECT_EQ(Celda(g, Fila(g, 0, QStringLiteral("O2")), 3), QStringLiteral("PROVEEDOR P1"));
  CapturarPantalla(QStringLiteral("hasociados_solicitudes"));
  v->close();
}

// The document summary: orders of the marked supplier by date with subtotals and a total;
// a kind change rebuilds at once and keeps the mode, requisitions showing three columns;
// heading, subtotal and total rows open nothing, a data row its document; an operator
// without the price right sees the money columns empty, totals included.
TEST_F(VentanaCadenasPrueba, HdocusClasesYDinero) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string p1 = NuevoProveedor("P1");
  FijarByte(p1, RegProveedor::Largo - 2, 'M');
  std::string e1 = NuevoEmpleado("E1");
  FijarCampo(e1, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Apellidos), "PEREZ");
  FijarByte(e1, RegEmpleado::Largo - 2, 'M');
  ASSERT_TRUE(EscribirBytes(r.RutaProveedores, p1));
  Agregar(r.RutaEmpleados, RegEmpleado::Largo, e1);
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O7", "20240110", {{"I1", "2", "50", "", ""}}, "", "P1"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O8", "20240111", {{"I1", "1", "50", "", ""}}, "", "P1"));
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S1", "20240110", {{"I1", "2", "", "", ""}}, "", "E1"));
  CargarIndicesAlmacen(false);
  CabeceraAlmacen().PeriodoDocumentosDesde = QStringLiteral("20240101");
  CabeceraAlmacen().PeriodoDocumentosHasta = QStringLiteral("20240131");
  Historiales().ClaseResumenDocumentos = ResumenOrdenes;
  ASSERT_TRUE(GenerarHistorialDocumentos(false, nullptr).Correcto);
  Hdocus* v = MostrarHdocus();
  ASSERT_NE(v, nullptr);
  const Cuadricula& g = v->Grilla();
  EXPECT_EQ(v->NumeroListado(), 74);
  EXPECT_EQ(g.Cols(), 8);
  EXPECT_EQ(v->Combo1()->currentIndex(), 1);
  const int o7 = Fila(g, 0, QStringLiteral("O7"));
  ASSERT_GT(o7, 0);
  EXPECT_EQ(Celda(g, o7, 2), QStringLiteral("PROVEEDOR P1"));
  EXPECT_EQ(Celda(g, o7, 6), QStringLiteral("100.00"));
  EXPECT_EQ(Celda(g, o7 - 1, 0), QStringLiteral("2024/01/10"));
  EXPECT_EQ(Celda(g, g.Rows() - 1, 6), QStringLiteral("150.00"));
  v->FijarTitulosImpresion();
  EXPECT_TRUE(ConfigImpresionActual().Titulos[1].endsWith(
      QStringLiteral(" [") + QString::fromStdString(FormatearFecha(FechaHoy(), "/")) + QStringLiteral("] ")));
  CapturarPantalla(QStringLiteral("hdocus_modo74"));
  // Drill-down: a data row opens its order, the other rows nothing.
  int abiertas = 0;
  RegistrarVentanaDatos(VentanaOrdenes, [&](bool) { ++abiertas; });
  for (int f : {o7 - 1, g.Rows() - 2, g.Rows() - 1}) {
    v->Grilla().Row(f);
    v->Definicion().Profundizar();
  }
  EXPECT_EQ(abiertas, 0);
  v->Grilla().Row(o7);
  v->Definicion().Profundizar();
  EXPECT_EQ(abiertas, 1);
  // An operator without the orders' general access is told so, and nothing opens.
  Permisos().NivelAcceso = -1;
  for (auto& fila : Permisos().MatrizPermisos) fila.fill(-1);
  Permisos().MatrizPermisos[AreaOrdenes][DerechoAccesoGeneral] = 0;
  GuionUsuario::Limpiar();
  v->Definicion().Profundizar();
  EXPECT_EQ(abiertas, 1);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite acceder a este tipo de documento"));
  Permisos().NivelAcceso = 0;
  QuitarRegistroVentanasDatos();
  // Mode 75: the supplier's name beside its code on its heading row.
  v->ElegirModo(75);
  const int cabeza = Fila(v->Grilla(), 0, QStringLiteral("P1"));
  ASSERT_GT(cabeza, 0);
  EXPECT_EQ(Celda(v->Grilla(), cabeza, 1), QStringLiteral("PROVEEDOR P1"));
  // Requisitions: rebuilt at once, same mode, three columns.
  v->Combo1()->setCurrentIndex(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(Historiales().ClaseResumenDocumentos, ResumenSolicitudes);
  EXPECT_EQ(v->VecesReconstruido(), 1);
  EXPECT_EQ(v->NumeroListado(), 75);
  EXPECT_EQ(v->Grilla().Cols(), 3);
  EXPECT_GT(Fila(v->Grilla(), 0, QStringLiteral("S1")), 0);
  EXPECT_EQ(Celda(v->Grilla(), Fila(v->Grilla(), 0, QStringLiteral("E1")), 1), QStringLiteral("EMPLEADO E1 PEREZ"));
  CapturarPantalla(QStringLiteral("hdocus_solicitudes"));
  // Without the price right.
  v->Combo1()->setCurrentIndex(1);
  QCoreApplication::processEvents();
  Permisos().NivelAcceso = -1;
  for (auto& fila : Permisos().MatrizPermisos) fila.fill(-1);
  Permisos().MatrizPermisos[AreaInformesAlmacen][DerechoVerPrecios] = 0;
  v->ElegirModo(74);
  const Cuadricula& h = v->Grilla();
  for (int c = 3; c <= 6; ++c) {
    EXPECT_TRUE(Celda(h, Fila(h, 0, QStringLiteral("O7")), c).isEmpty()) << c;
    EXPECT_TRUE(Celda(h, h.Rows() - 1, c).isEmpty()) << c;
  }
  v->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(OpcionesVentanasInforme().ClaseResumenDocumentosAnterior, ResumenOrdenes);
}

}  // namespace
}  // namespace velmara::prueba
