#include "histories/ventana_historial.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QDir>
#include <QTest>

#include "editor/dialogo_periodo.h"
#include "editor/logica_ventana_editor.h"
#include "histories/estado_historiales.h"
#include "histories/historial_maestro.h"
#include "histories/historial_pagos.h"
#include "histories/historial_precios.h"
#include "histories/menus_historiales.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "tests/apoyo/teclas_informe.h"
#include "shell/configuracion_ini.h"
#include "shell/menus_logica.h"
#include "shell/tiras_imagenes.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

class VentanaHistorialPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
    const TablaRutasAlmacen& r = RutasAlmacen();
    // I1 holds 10, I2 and I3 hold 5; all three marked.
    for (auto [codigo, saldo] : {std::pair{"I1", "10"}, {"I2", "5"}, {"I3", "5"}}) {
      std::string i = NuevoInsumo(codigo, "MAT", saldo, "0");
      FijarByte(i, RegInsumo::PosMarca, 'M');
      Agregar(r.RutaInsumos, RegInsumo::Largo, i);
    }
    std::string c1 = NuevoCentro("C1");
    FijarCampo(c1, Diseno(TipoRegistro::Centro).Campo(RegCentro::Unidad), "M2");
    FijarByte(c1, RegCentro::PosMarcaEnUso, 'M');
    Agregar(r.RutaCentros, RegCentro::Largo, c1);
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    std::string p1 = NuevoProveedor("P1");
    Agregar(r.RutaProveedores, RegProveedor::Largo, p1);
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "10", "10"}}));
    for (int t : {HistorialInsumos, HistorialCentros}) {
      DesdeHistorial(t) = QStringLiteral("20240101");
      HastaHistorial(t) = QStringLiteral("20241231");
    }
    // An exit of the whole balance; one 0.001 above it; a transfer 0.001 above it.
    Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("X1", "20240110", {{"I1", "10", "5", "C1", ""}}));
    Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("X2", "20240110", {{"I2", "5.001", "5", "C1", ""}}));
    Agregar(r.RutaTraslados, RegDocumento::Largo, NuevoDocumento("T1", "20240110", {{"I3", "5.001", "5", "", ""}}));
    std::string pago = NuevoPago("G1", "20240111", "K1", {{"C1", "2", "50"}}, {}, "", "");
    FijarCampoPago(pago, RegPago::TotalNeto, "100");
    Agregar(r.RutaPagosGenerales, RegPago::Largo, pago);
    // Outside the period: only an all-dates build takes it.
    Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("X9", "20230101", {{"I1", "1", "5", "C1", ""}}));
    CargarIndicesAlmacen(false);
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    ServiciosVentanasEditor().MostrarLista = nullptr;
    AlmacenPrueba::TearDown();
  }
  static void Preparar(int tipo) {
    Historiales().TipoHistorial = tipo;
    Historiales().RutaHistorialActual = RutaHistorialMaestro(tipo);
    ASSERT_TRUE(GenerarHistorialMaestro(tipo, false, nullptr).Correcto);
  }
  static QString Celda(const Cuadricula& g, int f, int c) { return g.TextMatrix(f, c).trimmed(); }
  // The first row whose column holds the text.
  static int Fila(const Cuadricula& g, int col, const QString& texto) {
    for (int f = g.FixedRows(); f < g.Rows(); ++f)
      if (Celda(g, f, col) == texto) return f;
    return -1;
  }
  // The program's colours where a picture of the window is asked for (VELMARA_CAPTURAS).
  static void ColoresDeCaptura() {
    if (qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS")) return;
    ConfiguracionPredeterminada();
    Config().DecimalesDinero = 2;
  }
  static void Operador(bool verPrecios) {
    Permisos().NivelAcceso = -1;
    for (auto& fila : Permisos().MatrizPermisos) fila.fill(-1);
    Permisos().MatrizPermisos[AreaInformesAlmacen][DerechoVerPrecios] = verPrecios ? -1 : 0;
  }
};

// Mode 9 by date: an exit of exactly the balance leaves "---" and no mark; 0.001 above
// it "[INSUFIC]" and a negative balance; a transfer 0.001 above it "[INSUFIC]" and the
// balance kept. The mark travels on to the next insumo's heading row.
TEST_F(VentanaHistorialPrueba, HinsumosSaldoEInsuficiente) {
  ColoresDeCaptura();
  Preparar(HistorialInsumos);
  Hinsumos v;
  v.CargarHistorial();
  const Cuadricula& g = v.Grilla();
  EXPECT_EQ(v.NumeroListado(), 9);
  const int x1 = Fila(g, 7, QStringLiteral("X1")), x2 = Fila(g, 7, QStringLiteral("X2")),
            t1 = Fila(g, 7, QStringLiteral("T1"));
  ASSERT_GT(x1, 0);
  ASSERT_GT(x2, 0);
  ASSERT_GT(t1, 0);
  EXPECT_EQ(Celda(g, x1 - 1, 0), QStringLiteral("[I1]"));
  EXPECT_EQ(Celda(g, x1 - 1, 1), QStringLiteral("INSUMO I1"));
  EXPECT_EQ(Celda(g, x1 - 1, 2), QStringLiteral("[UND]"));
  EXPECT_EQ(Celda(g, x1 - 1, 6), QStringLiteral("10"));
  EXPECT_EQ(Celda(g, x1, 1), QStringLiteral("SALIDA"));
  EXPECT_EQ(Celda(g, x1, 5), QStringLiteral("CENTRO C1"));
  EXPECT_EQ(Celda(g, x1, 6), QStringLiteral("---"));
  EXPECT_EQ(Celda(g, x2, 6), QStringLiteral("-0.001 [INSUFIC]"));
  EXPECT_EQ(Celda(g, t1 - 1, 6), QStringLiteral("5 [INSUFIC]"));
  EXPECT_EQ(Celda(g, t1, 1), QStringLiteral("TRASLADO"));
  EXPECT_EQ(Celda(g, t1, 6), QStringLiteral("5 [INSUFIC]"));
  EXPECT_EQ(g.FixedCols(), 1);
  if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS")) {
    v.show();
    QCoreApplication::processEvents();
    Capturar(v, QStringLiteral("hinsumos_modo9.png"));
  }
  // The other modes name kinds and imputations too.
  v.ElegirModo(11);
  const int s = Fila(v.Grilla(), 6, QStringLiteral("X2"));
  ASSERT_GT(s, 0);
  EXPECT_EQ(Celda(v.Grilla(), s, 1), QStringLiteral("SALIDA"));
  EXPECT_EQ(Celda(v.Grilla(), s, 5), QStringLiteral("CENTRO C1"));
}

// The strip: text white on a panel of 14099999, black above it; nine tools on two
// rows, the period tool one step apart; the period under the caption.
TEST_F(VentanaHistorialPrueba, FranjaColoresYHerramientas) {
  Preparar(HistorialInsumos);
  for (auto [fondo, color] : {std::pair{14099999, QColor(Qt::white)}, {14100000, QColor(Qt::black)}}) {
    Config().FondoPanel = fondo;
    Hinsumos v;
    v.CargarHistorial();
    EXPECT_EQ(v.Label1()->palette().color(QPalette::WindowText), color) << fondo;
    EXPECT_EQ(v.lblPeriodo()->palette().color(QPalette::WindowText), color) << fondo;
    EXPECT_EQ(v.chkSoloEyS()->palette().color(QPalette::WindowText), color) << fondo;
    EXPECT_EQ(v.NumeroBotones(), 9);
    const auto& t = v.BotonesHerramienta();
    EXPECT_EQ(t[0].left, 140);
    EXPECT_EQ(t[2].left, 140 + 2 * 67);
    EXPECT_EQ(t[3].left, 140 + 3 * 67 + 63);
    EXPECT_EQ(t[3].top, 8);
    EXPECT_EQ(t[4].left, 140);
    EXPECT_EQ(t[4].top, 42);
    EXPECT_EQ(t[8].left, 140 + 4 * 67);
    EXPECT_EQ(t[3].tooltip, QStringLiteral(" Período de Consulta [Ctrl+I] "));
    EXPECT_EQ(v.lblPeriodo()->text(), QStringLiteral("2024/01/01 - 2024/12/31"));
    EXPECT_EQ(v.picBarra()->height(), 74);
    EXPECT_TRUE(v.windowTitle().startsWith(QStringLiteral("HISTORIAL DE INSUMOS - ")));
  }
}

// The history windows' keys, row by row, in the insumo history (modes 9, 10, 11) and the
// cost-centre history (modes 6, 7, 8), each opened in the mode it opens in (9 and 7): what each key ran (a
// sort, the period dialog, the pick list, the find question, the print dialog, the font
// dialog, the copy, the help) and whether the window closed. A row the window does not have
// does nothing.
struct FilaHistorial {
  const char* tecla;
  Qt::Key qt;
  Qt::KeyboardModifiers mods;
  const char* insumos;  // what it did: "" nothing, or its word as below
  const char* centros;
};

const FilaHistorial kTeclasHistorial[] = {
    // key                    Qt key       shift                    Hinsumos     Hcentros
    {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "", "Orden 6"},  // "": the mode shown
    {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, "Orden 10", ""},
    {"Ctrl+3", Qt::Key_3, Qt::ControlModifier, "Orden 11", "Orden 8"},
    {"Ctrl+I", Qt::Key_I, Qt::ControlModifier, "Período de proceso", "Período de proceso"},
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "Lista", "Lista"},
    {"F3", Qt::Key_F3, Qt::NoModifier, "Buscar", "Buscar"},
    {"Shift+F3 (nothing searched)", Qt::Key_F3, Qt::ShiftModifier, "Buscar", "Buscar"},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "Imprimir", "Imprimir"},
    {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, "Fuente", "Fuente"},
    {"F1", Qt::Key_F1, Qt::NoModifier, "Ayuda", "Ayuda"},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "Copia", "Copia"},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "Cierra", "Cierra"},
    // No row of these windows.
    {"Ctrl+4", Qt::Key_4, Qt::ControlModifier, "", ""},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "", ""},
    {"Ctrl+Shift+I", Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, "", ""},
    {"F7", Qt::Key_F7, Qt::NoModifier, "", ""},
    {"Ctrl+L", Qt::Key_L, Qt::ControlModifier, "", ""},
    {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, "", ""},
};

TEST_F(VentanaHistorialPrueba, LasTeclasDeLasVentanasDeHistorial) {
  ASSERT_TRUE(SembrarAyuda());
  HechoPorTecla h;
  ServiciosVentanasEditor().MostrarLista = [&h](const ParametrosVentana&) {
    h.hecho << QStringLiteral("Lista");
    return ResultadoVentana{};
  };
  Preparar(HistorialInsumos);
  Preparar(HistorialCentros);
  for (const FilaHistorial& f : kTeclasHistorial) {
    for (const bool insumos : {true, false}) {
      SCOPED_TRACE(testing::Message() << f.tecla << (insumos ? " in Hinsumos" : " in Hcentros"));
      const QString esperado = QString::fromUtf8(insumos ? f.insumos : f.centros);
      Historiales().TipoHistorial = insumos ? HistorialInsumos : HistorialCentros;
      Historiales().RutaHistorialActual = RutaHistorialMaestro(Historiales().TipoHistorial);
      std::unique_ptr<VentanaHistorial> v;
      if (insumos) v = std::make_unique<Hinsumos>();
      else v = std::make_unique<Hcentros>();
      v->CargarHistorial();
      v->show();
      v->Grilla().Seleccionar(1, 0, 1, 1);
      h.Antes(esperado);
      const int veces = v->VecesListado();
      QKeyEvent tecla(QEvent::KeyPress, f.qt, f.mods);
      QCoreApplication::sendEvent(v->Vista(), &tecla);
      if (v->VecesListado() != veces) h.hecho << QStringLiteral("Orden %1").arg(v->NumeroListado());
      EXPECT_EQ(h.Despues(*v), HechoPorTecla::Esperado(esperado));
      v->close();
    }
  }
}

// A cancelled period, a pick list closed without a toggle and an unchanged font change
// nothing: no rebuild, no new listing, no file written.
TEST_F(VentanaHistorialPrueba, HerramientasSinCambioNoEscriben) {
  Preparar(HistorialInsumos);
  Hinsumos v;
  v.CargarHistorial();
  v.show();
  const std::string trabajo = LeerBytes(RutasAlmacen().RutaHistorialInsumos);
  const std::string cabecera = LeerBytes(RutasAlmacen().RutaPrincipal);
  const int veces = v.VecesListado();
  FijarGuionDialogos([](QDialog& d) {
    auto* p = dynamic_cast<PeriodoDlg*>(&d);
    ASSERT_NE(p, nullptr);
    p->Listas(0).Mostrar(QStringLiteral("20240201"));
    Capturar(*p, QStringLiteral("hinsumos_periodo.png"));
    p->ClickCancelar();
  });
  QKeyEvent ctrlI(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier);
  QCoreApplication::sendEvent(v.Vista(), &ctrlI);
  EXPECT_EQ(DesdeHistorial(HistorialInsumos), QStringLiteral("20240101"));
  EXPECT_EQ(ValoresInformes().PeriodoElegido, QStringLiteral("20240101-20241231"));
  int listas = 0;
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    ++listas;
    EXPECT_EQ(p.PosMarcaVentana, 400);
    return ResultadoVentana{};
  };
  QKeyEvent ctrlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  QCoreApplication::sendEvent(v.Vista(), &ctrlTab);
  EXPECT_EQ(listas, 1);
  GuionUsuario::ResponderTexto(QStringLiteral("Arial|8"));
  v.ElegirFuenteInforme();
  EXPECT_FALSE(QFileInfo::exists(RutaConfigListado(9)));
  EXPECT_EQ(v.VecesListado(), veces);
  EXPECT_EQ(v.VecesReconstruido(), 0);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaHistorialInsumos), trabajo);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaPrincipal), cabecera);
}

// An accepted period is written into the header, the file built again for it and listed.
TEST_F(VentanaHistorialPrueba, PeriodoAceptadoReconstruye) {
  Preparar(HistorialInsumos);
  Hinsumos v;
  v.CargarHistorial();
  FijarGuionDialogos([](QDialog& d) {
    auto* p = dynamic_cast<PeriodoDlg*>(&d);
    ASSERT_NE(p, nullptr);
    p->Listas(0).Mostrar(QStringLiteral("20230101"));
    p->Listas(1).Mostrar(QStringLiteral("20230131"));
    p->ClickAceptar();
  });
  v.CambiarPeriodo();
  EXPECT_EQ(v.VecesReconstruido(), 1);
  EXPECT_EQ(DesdeHistorial(HistorialInsumos), QStringLiteral("20230101"));
  EXPECT_EQ(v.lblPeriodo()->text(), QStringLiteral("2023/01/01 - 2023/01/31"));
  EXPECT_GT(Fila(v.Grilla(), 7, QStringLiteral("X9")), 0);
  EXPECT_EQ(Fila(v.Grilla(), 7, QStringLiteral("X1")), -1);
}

// Without "Ver precios, impuestos, desctos." an operator sees Valor U and Valor T empty
// in the insumo history, subtotals included; the cost-centre history shows them.
TEST_F(VentanaHistorialPrueba, DerechoDePreciosEnHinsumosNoEnHcentros) {
  Operador(false);
  Preparar(HistorialInsumos);
  Hinsumos v;
  v.CargarHistorial();
  v.ElegirModo(11);
  const Cuadricula& g = v.Grilla();
  int subtotales = 0;
  for (int f = g.FixedRows(); f < g.Rows(); ++f) {
    EXPECT_EQ(Celda(g, f, 3), QString()) << f;
    EXPECT_EQ(Celda(g, f, 4), QString()) << f;
    if (Celda(g, f, 1).isEmpty() && !Celda(g, f, 2).isEmpty()) ++subtotales;
  }
  EXPECT_GT(subtotales, 0);
  Preparar(HistorialCentros);
  Hcentros c;
  c.CargarHistorial();
  const int x1 = Fila(c.Grilla(), 6, QStringLiteral("X1"));
  ASSERT_GT(x1, 0);
  EXPECT_FALSE(Celda(c.Grilla(), x1, 4).isEmpty());
}

// The cost-centre history names the centre on its heading row, the exit's insumo and
// the payment's contractor with the contract; totals per centre and in all.
TEST_F(VentanaHistorialPrueba, HcentrosNombres) {
  ColoresDeCaptura();
  Preparar(HistorialCentros);
  Hcentros v;
  v.CargarHistorial();
  const Cuadricula& g = v.Grilla();
  EXPECT_EQ(v.NumeroListado(), 7);
  EXPECT_GT(Fila(g, 0, QStringLiteral("CENTRO C1 [M2]")), 0);
  const int g1 = Fila(g, 6, QStringLiteral("G1"));
  ASSERT_GT(g1, 0);
  EXPECT_EQ(Celda(g, g1, 5), QStringLiteral("GENERAL"));
  EXPECT_EQ(Celda(g, g1, 0), QStringLiteral("PROVEEDOR P1 [K1]"));
  const int x1 = Fila(g, 6, QStringLiteral("X1"));
  EXPECT_EQ(Celda(g, x1, 5), QStringLiteral("SALIDA"));
  EXPECT_EQ(Celda(g, x1, 0), QStringLiteral("INSUMO I1 [UND]"));
  if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS")) {
    v.show();
    QCoreApplication::processEvents();
    Capturar(v, QStringLiteral("hcentros_modo7.png"));
  }
}

// The hook from a report window: "RESUCENTROS" lists the marked centre over all dates,
// offers no drill-down, disables the opener and gives it back on closing.
TEST_F(VentanaHistorialPrueba, EngancheDesdeInforme) {
  RegistrarMenusHistoriales();
  QWidget opener;
  opener.show();
  QApplication::setActiveWindow(&opener);
  int abiertas = 0;
  RegistrarVentanaDatos(VentanaSalidas, [&](bool) { ++abiertas; });
  EnganchesInforme().AbrirHistorial(QStringLiteral("RESUCENTROS"));
  Hcentros* v = VentanaHcentrosAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(opener.isEnabled());
  EXPECT_TRUE(VentanasDatos().AbiertoDesdeInforme);
  EXPECT_EQ(Historiales().VentanaOrigenHistorial, QStringLiteral("RESUCENTROS"));
  const int x9 = Fila(v->Grilla(), 6, QStringLiteral("X9"));
  ASSERT_GT(x9, 0);
  v->Grilla().Row(x9);
  v->Definicion().Profundizar();
  EXPECT_EQ(abiertas, 0);
  v->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(opener.isEnabled());
  EXPECT_FALSE(VentanasDatos().AbiertoDesdeInforme);
  QuitarRegistroVentanasDatos();
}

// A word the hook does not know keeps the not-available notice.
TEST_F(VentanaHistorialPrueba, EngancheDesconocido) {
  RegistrarMenusHistoriales();
  EnganchesInforme().AbrirHistorial(QStringLiteral("INVENTARIO"));
  EXPECT_TRUE(GuionUsuario::SeMostro(kTextoNoDisponible));
  EXPECT_EQ(VentanaHcentrosAbierta(), nullptr);
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// The employee history: the employee's row shows "[code]" and the full name, a data
// row the insumo's description and unit, the kind as a word; "&Frentes" is kept while
// the store stays open and starts unchecked after another store opens.
TEST_F(VentanaHistorialPrueba, HempleadosNombresYFrentes) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string e1 = NuevoEmpleado("E1");
  FijarCampo(e1, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Apellidos), "PEREZ");
  FijarByte(e1, RegEmpleado::PosMarcaEnUso, 'M');
  Agregar(r.RutaEmpleados, RegEmpleado::Largo, e1);
  Agregar(r.RutaSolicitudes, RegDocumento::Largo,
          NuevoDocumento("S1", "20240110", {{"I1", "2", "5", "", ""}}, "", "E1"));
  ASSERT_TRUE(EscribirBytes(r.RutaFrentes, std::string("F1") + std::string(18, ' ')));
  CargarIndicesAlmacen(false);
  DesdeHistorial(HistorialEmpleados) = QStringLiteral("20240101");
  HastaHistorial(HistorialEmpleados) = QStringLiteral("20241231");
  Preparar(HistorialEmpleados);
  {
    Hempleados v;
    v.CargarHistorial();
    const Cuadricula& g = v.Grilla();
    const int s1 = Fila(g, 4, QStringLiteral("S1"));
    ASSERT_GT(s1, 0);
    EXPECT_EQ(Celda(g, s1, 1), QStringLiteral("INSUMO I1 [UND]"));
    EXPECT_EQ(Celda(g, s1, 2), QStringLiteral("SOLICITUD"));
    EXPECT_EQ(Celda(g, s1 - 1, 0), QStringLiteral("[E1]"));
    EXPECT_EQ(Celda(g, s1 - 1, 1), QStringLiteral("EMPLEADO E1 PEREZ"));
    EXPECT_TRUE(v.chkFrentes()->isEnabled());
    EXPECT_FALSE(v.chkFrentes()->isChecked());
    v.chkFrentes()->click();
    EXPECT_EQ(g.Cols(), 6);
    v.close();
  }
  {
    Hempleados v;
    v.CargarHistorial();
    EXPECT_TRUE(v.chkFrentes()->isChecked());
    EXPECT_EQ(v.Grilla().Cols(), 6);
    v.close();
  }
  IniciarOpcionesInformes();
  Hempleados v;
  v.CargarHistorial();
  EXPECT_FALSE(v.chkFrentes()->isChecked());
  EXPECT_EQ(v.Grilla().Cols(), 5);
  // The pick list of "Elegir": the code at 80 pixels, names, surnames and post at 100.
  std::vector<int> anchos;
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    EXPECT_EQ(p.TituloVentana, QStringLiteral(" Empleados "));
    anchos = p.AnchosVentana;
    return ResultadoVentana{};
  };
  v.ElegirRegistros();
  EXPECT_EQ(anchos, (std::vector<int>{80, 100, 100, 100}));
}

// The supplier history: the company on the supplier's rows; by kind a subtotal of Valor T
// closes each group; without the price right the values and subtotals stay empty.
TEST_F(VentanaHistorialPrueba, HproveedoresSubtotalesYPrecios) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string p1 = NuevoProveedor("P2");
  FijarByte(p1, RegProveedor::PosMarcaEnUso, 'M');
  Agregar(r.RutaProveedores, RegProveedor::Largo, p1);
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O1", "20240110", {{"I1", "2", "5", "", ""}}, "", "P2"));
  Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("E1", "20240111", {{"I1", "2", "5", "", ""}}, "", "P2"));
  CargarIndicesAlmacen(false);
  DesdeHistorial(HistorialProveedores) = QStringLiteral("20240101");
  HastaHistorial(HistorialProveedores) = QStringLiteral("20241231");
  Preparar(HistorialProveedores);
  for (bool ver : {true, false}) {
    Operador(ver);
    Hproveedores v;
    v.CargarHistorial();
    v.ElegirModo(14);
    const Cuadricula& g = v.Grilla();
    const int o1 = Fila(g, 6, QStringLiteral("O1"));
    ASSERT_GT(o1, 0);
    EXPECT_EQ(Celda(g, o1, 5), QStringLiteral("ORDEN"));
    EXPECT_EQ(Celda(g, o1, 0), QStringLiteral("INSUMO I1 [UND]"));
    EXPECT_GT(Fila(g, 0, QStringLiteral("PROVEEDOR P2")), 0);
    // The order's subtotal follows it.
    EXPECT_EQ(Celda(g, o1 + 1, 4), ver ? QStringLiteral("10.00") : QString()) << ver;
    EXPECT_EQ(Celda(g, o1, 4).isEmpty(), !ver);
  }
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// Transfers and receipts: the other store named by line 2 of its header; the stored
// path kept when that store is gone, its line 2 is blank or the path names a folder.
TEST_F(VentanaHistorialPrueba, HtrasladosOtroAlmacen) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString otra = Datos() + QStringLiteral("OTRA"), vacia = Datos() + QStringLiteral("VACIA"),
                carpeta = Datos() + QStringLiteral("CARPETA");
  ASSERT_TRUE(EscribirBytes(otra + QStringLiteral(".CAO"), "VELMARA 1.83\r\nEDIFICIO NORTE\r\nDUENO\r\n"));
  ASSERT_TRUE(EscribirBytes(vacia + QStringLiteral(".CAO"), "VELMARA 1.83\r\n   \r\n"));
  ASSERT_TRUE(QDir().mkpath(carpeta + QStringLiteral(".CAO")));
  const std::vector<std::pair<std::string, QString>> casos = {
      {ACp1252(otra), QStringLiteral("EDIFICIO NORTE")},
      {ACp1252(Datos() + QStringLiteral("NOESTA")), Datos() + QStringLiteral("NOESTA")},
      {ACp1252(vacia), vacia},
      {ACp1252(carpeta), carpeta},
  };
  int n = 0;
  for (const auto& [ruta, esperado] : casos) {
    std::string ing = NuevoDocumento("N" + std::to_string(++n), "20240110", {{"I1", "1", "5", "", ""}});
    FijarCampo(ing, RegDocumento::CampoAlmacenTraslado, ruta);
    Agregar(r.RutaIngresos, RegDocumento::Largo, ing);
  }
  DesdeHistorial(HistorialTraslados) = QStringLiteral("20240101");
  HastaHistorial(HistorialTraslados) = QStringLiteral("20241231");
  Preparar(HistorialTraslados);
  Htraslados v;
  v.CargarHistorial();
  const Cuadricula& g = v.Grilla();
  EXPECT_TRUE(v.windowTitle().startsWith(QStringLiteral("Historial de Traslados/Ingresos - ")));
  EXPECT_GT(Fila(g, 0, QStringLiteral("2024/01/10")), 0);
  for (int i = 0; i < int(casos.size()); ++i) {
    const int f = Fila(g, 5, QStringLiteral("N%1").arg(i + 1));
    ASSERT_GT(f, 0);
    EXPECT_EQ(Celda(g, f, 7), casos[size_t(i)].second) << i;
    EXPECT_EQ(Celda(g, f, 4), QStringLiteral("INGRESO"));
    EXPECT_EQ(Celda(g, f, 0), QStringLiteral("INSUMO I1 [UND]"));
  }
  // By kind: the kind's rows carry the word, and so does each data row's last column.
  v.ElegirModo(62);
  EXPECT_GT(Fila(v.Grilla(), 0, QStringLiteral("INGRESO")), 0);
  EXPECT_EQ(Celda(v.Grilla(), Fila(v.Grilla(), 5, QStringLiteral("N1")), 7), QStringLiteral("INGRESO"));
  // Without the price right the values stay empty.
  Operador(false);
  v.ElegirModo(61);
  const int f = Fila(v.Grilla(), 5, QStringLiteral("N1"));
  EXPECT_TRUE(Celda(v.Grilla(), f, 2).isEmpty());
  EXPECT_TRUE(Celda(v.Grilla(), f, 3).isEmpty());
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// The payments history: Cantidad summed only by centre; by contract a contractor whose
// contracts are not consecutive gets several groups; the amounts shown to an operator
// without the price right; one period for both payment kinds; the third tool lit in 66.
TEST_F(VentanaHistorialPrueba, HpagosModosYPeriodo) {
  ColoresDeCaptura();
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string p1 = NuevoProveedor("P7"), p2 = NuevoProveedor("P8");
  FijarByte(p1, RegProveedor::PosMarcaEnUso, 'M');
  FijarByte(p2, RegProveedor::PosMarcaEnUso, 'M');
  Agregar(r.RutaProveedores, RegProveedor::Largo, p1);
  Agregar(r.RutaProveedores, RegProveedor::Largo, p2);
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("KA", "P7", {{"C1", "10", "10"}}));
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("KB", "P8", {{"C1", "10", "10"}}));
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("KC", "P7", {{"C1", "10", "10"}}));
  for (const char* k : {"KA", "KB", "KC"}) {
    std::string pago = NuevoPago(std::string("G") + k, "20240111", k, {{"C1", "2", "50"}}, {}, "", "");
    FijarCampoPago(pago, RegPago::TotalNeto, "100");
    Agregar(r.RutaPagosGenerales, RegPago::Largo, pago);
  }
  CargarIndicesAlmacen(false);
  CabeceraAlmacen().PeriodoPagosDesde = QStringLiteral("20240101");
  CabeceraAlmacen().PeriodoPagosHasta = QStringLiteral("20241231");
  Operador(false);
  VentanasDatos().TipoPago = 7;
  Historiales().TipoHistorial = HistorialPagosGenerales;
  Historiales().RutaHistorialActual = r.RutaHistorialPagosGenerales;
  ASSERT_TRUE(GenerarHistorialPagos(HistorialPagosGenerales, false, nullptr).Correcto);
  Hpagos v;
  v.CargarHistorial();
  EXPECT_TRUE(v.windowTitle().startsWith(QStringLiteral("HISTORIAL DE PAGOS GENERALES - ")));
  EXPECT_EQ(v.BotonesHerramienta()[3].left, 140 + 3 * 72 + 68);
  EXPECT_EQ(v.BotonesHerramienta()[4].top, 8);
  EXPECT_EQ(v.BotonesHerramienta()[5].left, 140);
  const Cuadricula& g = v.Grilla();
  const int ga = Fila(g, 7, QStringLiteral("GKA"));
  ASSERT_GT(ga, 0);
  EXPECT_EQ(Celda(g, ga, 1), QStringLiteral("CENTRO C1 [M2]"));
  EXPECT_EQ(Celda(g, ga, 4), QStringLiteral("100.00"));  // shown to every user
  EXPECT_EQ(Celda(g, ga + 2, 2), QString());             // the contractor's subtotal: no Cantidad
  if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS")) {
    v.show();
    QCoreApplication::processEvents();
    Capturar(v, QStringLiteral("hpagos_modo4.png"));
  }
  v.ElegirModo(5);
  const int c = Fila(v.Grilla(), 0, QStringLiteral("CENTRO C1"));
  ASSERT_GT(c, 0);
  EXPECT_EQ(Celda(v.Grilla(), c + 4, 2), QStringLiteral("6"));  // by centre the quantities add up
  v.ElegirModo(66);
  EXPECT_TRUE(v.BotonEncendido(3));
  int grupos = 0;
  for (int f = v.Grilla().FixedRows(); f < v.Grilla().Rows(); ++f)
    if (Celda(v.Grilla(), f, 0) == QStringLiteral("PROVEEDOR P7")) ++grupos;
  EXPECT_EQ(grupos, 2);
  FijarGuionDialogos([](QDialog& d) {
    auto* p = dynamic_cast<PeriodoDlg*>(&d);
    ASSERT_NE(p, nullptr);
    p->Listas(0).Mostrar(QStringLiteral("20240105"));
    p->ClickAceptar();
  });
  v.CambiarPeriodo();
  VentanasDatos().TipoPago = 8;
  Hpagos m;
  m.CargarHistorial();
  EXPECT_TRUE(m.windowTitle().startsWith(QStringLiteral("HISTORIAL DE PAGOS DE MANO DE OBRA - ")));
  EXPECT_EQ(m.lblPeriodo()->text(), QStringLiteral("2024/01/05 - 2024/12/31"));
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// The price history: nothing chosen shows "Elija un Insumo" and no file; an insumo never
// ordered gives no file whatever the period; picking the listed insumo again rebuilds
// nothing; quantity 0 shows "---"; mode 74 puts 980.00 before 1,250.00; mode 73 shows
// five columns; without the price right the prices are empty and the quantity shown.
TEST_F(VentanaHistorialPrueba, HpreciosEleccionYOrden) {
  ColoresDeCaptura();
  const TablaRutasAlmacen& r = RutasAlmacen();
  Config().SeparadorMilesInformes = -1;
  // I1 ordered (field 12 above 0); I2 never.
  {
    std::string i1 = Registro(r.RutaInsumos, RegInsumo::Largo, 1);
    FijarCampo(i1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Ordenes), "10");
    ASSERT_TRUE(GrabarRegistro(r.RutaInsumos, RegInsumo::Largo, 1, i1));
  }
  Agregar(r.RutaOrdenes, RegDocumento::Largo,
          NuevoDocumento("O1", "20240110", {{"I1", "2", "1250", "", ""}, {"I2", "1", "1", "", ""}}, "", "P1"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O2", "20240111", {{"I1", "1", "980", "", ""}}, "", "P1"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O3", "20240112", {{"I1", "0", "5", "", ""}}, "", "P1"));
  CargarIndicesAlmacen(false);
  CabeceraAlmacen().PeriodoPreciosDesde = QStringLiteral("20240101");
  CabeceraAlmacen().PeriodoPreciosHasta = QStringLiteral("20241231");
  RegistrarMenusHistoriales();
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el Historial AHORA?"));
  ClickHistorialPrecios();  // no work file: asked first
  EXPECT_EQ(VentanaHpreciosAbierta(), nullptr);
  Historiales().InsumoHistorialPrecios = QStringLiteral("I2");
  ASSERT_TRUE(GenerarHistorialPrecios(true, nullptr).Correcto);
  EXPECT_FALSE(QFileInfo::exists(r.RutaHistorialPrecios));
  Historiales().InsumoHistorialPrecios.clear();
  Hprecios v;
  v.CargarHistorial();
  EXPECT_EQ(v.lblInsumo()->text(), QStringLiteral("Elija un Insumo"));
  EXPECT_EQ(v.picBarra()->height(), 100);
  int listas = 0;
  QString elegir = QStringLiteral("I1");
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    ++listas;
    p.EtiquetaRetornoVentana(elegir);
    return ResultadoVentana{};
  };
  v.ElegirRegistros();
  EXPECT_EQ(v.VecesReconstruido(), 1);
  EXPECT_EQ(v.lblInsumo()->text(), QStringLiteral("[I1] - INSUMO I1 [UND]"));
  v.ElegirRegistros();
  EXPECT_EQ(listas, 2);
  EXPECT_EQ(v.VecesReconstruido(), 1);
  const Cuadricula& g = v.Grilla();
  const int o3 = Fila(g, 1, QStringLiteral("O3"));
  ASSERT_GT(o3, 0);
  EXPECT_EQ(Celda(g, o3, 4), QStringLiteral("---"));
  EXPECT_EQ(Celda(g, o3, 2), QStringLiteral("PROVEEDOR P1"));
  if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS")) {
    v.show();
    QCoreApplication::processEvents();
    Capturar(v, QStringLiteral("hprecios_modo72.png"));
  }
  v.ElegirModo(74);
  EXPECT_LT(Fila(v.Grilla(), 1, QStringLiteral("O2")), Fila(v.Grilla(), 1, QStringLiteral("O1")));
  EXPECT_EQ(Celda(v.Grilla(), Fila(v.Grilla(), 1, QStringLiteral("O1")), 4), QStringLiteral("1,250.00"));
  v.ElegirModo(73);
  EXPECT_EQ(v.Grilla().Cols(), 5);
  EXPECT_GT(Fila(v.Grilla(), 0, QStringLiteral("PROVEEDOR P1")), 0);
  Operador(false);
  v.ElegirModo(72);
  const int o1 = Fila(v.Grilla(), 1, QStringLiteral("O1"));
  EXPECT_TRUE(Celda(v.Grilla(), o1, 3).isEmpty());
  EXPECT_TRUE(Celda(v.Grilla(), o1, 4).isEmpty());
  EXPECT_EQ(Celda(v.Grilla(), o1, 6), QStringLiteral("2"));
}

// A net price of ten digits is written whole, as plain decimal text, whatever the
// thousands setting: the window shows it as ordered. With the separators "9,999,999,999.00"
// lost its last digits to the field's twelve characters and showed 999,999,999.
TEST_F(VentanaHistorialPrueba, HpreciosPrecioNetoDeDiezDigitos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Config().SeparadorMilesInformes = -1;
  Config().DecimalesDinero = 2;
  std::string i1 = Registro(r.RutaInsumos, RegInsumo::Largo, 1);
  FijarCampo(i1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Ordenes), "10");
  ASSERT_TRUE(GrabarRegistro(r.RutaInsumos, RegInsumo::Largo, 1, i1));
  Agregar(r.RutaOrdenes, RegDocumento::Largo,
          NuevoDocumento("O1", "20240110", {{"I1", "1", "9999999999", "", ""}}, "", "P1"));
  CargarIndicesAlmacen(false);
  Historiales().InsumoHistorialPrecios = QStringLiteral("I1");
  ASSERT_TRUE(GenerarHistorialPrecios(true, nullptr).Correcto);
  const std::string h = LeerBytes(r.RutaHistorialPrecios);
  ASSERT_EQ(h.size(), size_t(RegHistorialPrecios::Largo));
  EXPECT_EQ(std::string(LeerCampo(h, RegHistorialPrecios::Posicion(RegHistorialPrecios::PrecioNeto))), "9999999999  ");
  Hprecios v;
  v.CargarHistorial();
  const int o1 = Fila(v.Grilla(), 1, QStringLiteral("O1"));
  ASSERT_GT(o1, 0);
  EXPECT_EQ(Celda(v.Grilla(), o1, 4), QStringLiteral("9,999,999,999.00"));
}

}  // namespace
}  // namespace velmara::prueba
