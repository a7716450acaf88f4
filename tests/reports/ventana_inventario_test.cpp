#include "reports/ventana_inventario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "kernel/archivos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "reporting/menus_informes.h"
#include "shell/menus_logica.h"
#include "tests/reports/inventario_prueba.h"

namespace velmara::prueba {
namespace {

using V = std::vector<std::string>;

class VentanaInventario : public InventarioPrueba {
 protected:
  void SetUp() override {
    InventarioPrueba::SetUp();
    Almacen({{"C1", "CEMENTO", "MAT", "10", "4", "6", "1000"},
             {"A1", "ARENA", "MAT", "0", "0", "0", "0"},
             {"V1", "VIBRADOR", "EQU", "1", "0", "1", "25000"}});
    CabeceraAlmacen().FechaCorteInventario = QString::fromStdString(FechaHoy());
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    InventarioPrueba::TearDown();
  }
  static void Tecla(QWidget* w, int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, tecla, m);
    QCoreApplication::sendEvent(w, &e);
  }
};

// Loading: thirteen buttons from the strips, the period button only in partial mode, the
// combos and check boxes from the kept options, the insumo sort lit, the cut-off shown.
TEST_F(VentanaInventario, CargaConSusBotonesYOpciones) {
  OpcionesVentanasInforme().FiltroInventario = FiltroTodos;
  OpcionesVentanasInforme().GrupoInventario = GrupoTodos;
  OpcionesVentanasInforme().OpcionGrupoInventario = -1;
  Inventario v;
  v.CargarInventario();
  EXPECT_EQ(v.NumeroBotones(), 13);
  EXPECT_FALSE(v.imgTool(9)->isVisibleTo(&v));
  EXPECT_TRUE(v.imgTool(8)->isVisibleTo(&v));
  EXPECT_EQ(v.BotonesHerramienta()[0].tooltip, QStringLiteral(" Grupo - Clf - Insumo [Ctrl+1] "));
  EXPECT_EQ(v.BotonesHerramienta()[7].left, 6);
  EXPECT_EQ(v.BotonesHerramienta()[7].top, 42);
  EXPECT_EQ(v.BotonesHerramienta()[1].left, 140 + 67);
  EXPECT_TRUE(v.BotonEncendido(5));
  EXPECT_FALSE(v.BotonEncendido(1));
  EXPECT_EQ(v.NumeroListado(), 19);
  EXPECT_EQ(v.picBarra()->height(), 90);
  EXPECT_EQ(v.Label1()->text(), QStringLiteral("Ordenar por..."));
  EXPECT_TRUE(v.windowTitle().startsWith(QStringLiteral("INVENTARIO DE ALMACEN - ")));
  EXPECT_TRUE(v.lblPeriodo()->text().startsWith(QStringLiteral("[CORTE: ")));
  EXPECT_EQ(v.Combo1()->currentText(), QStringLiteral("Todos"));
  EXPECT_EQ(v.Combo2()->currentText(), QStringLiteral("Todos"));
  EXPECT_TRUE(v.chkGrupoClf()->isChecked());
  // No linked budget: the budget price cannot be asked for.
  EXPECT_FALSE(v.chkPrecioPpto()->isEnabled());
  EXPECT_EQ(Codigos(v.Grilla()), (V{"A1", "C1", "V1"}));
}

// Pressing the active sort button lists nothing again and keeps it lit; another one
// relists in its mode and lights only itself.
TEST_F(VentanaInventario, BotonDeOrdenActivoNoReconstruye) {
  Inventario v;
  v.CargarInventario();
  const int veces = v.VecesListado();
  v.PulsarBoton(5);
  EXPECT_EQ(v.VecesListado(), veces);
  EXPECT_TRUE(v.BotonEncendido(5));
  Tecla(v.Vista(), Qt::Key_7, Qt::ControlModifier);
  EXPECT_EQ(v.VecesListado(), veces + 1);
  EXPECT_EQ(v.NumeroListado(), 21);
  EXPECT_TRUE(v.BotonEncendido(7));
  EXPECT_FALSE(v.BotonEncendido(5));
}

// The font command: an unchanged font writes no LST file and asks nothing; a new one
// writes the listing's file and asks about the autofit.
TEST_F(VentanaInventario, FuenteSinCambioNoGrabaNada) {
  Inventario v;
  v.CargarInventario();
  const QString lst = RutaConfigListado(19);
  GuionUsuario::ResponderTexto(QStringLiteral("Arial|8"));
  Tecla(v.Vista(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(ExisteArchivo(lst));
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Desea ajustar")));
  GuionUsuario::ResponderTexto(QStringLiteral("Liberation Mono|10"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea ajustar las filas y columnas"));
  v.ElegirFuenteInforme();
  EXPECT_TRUE(ExisteArchivo(lst));
  EXPECT_EQ(v.Grilla().FontName(), QStringLiteral("Liberation Mono"));
  const MensajeMostrado& m = GuionUsuario::Mostrados().back();
  EXPECT_EQ(m.titulo, QStringLiteral("Autoajuste"));
}

// An operator without the price right: "&Dinero " is off and disabled whatever was kept;
// the drill-down needs "Acceso general" of Insumos.
TEST_F(VentanaInventario, OperadorSinDerechos) {
  Operador(false);
  Permisos().MatrizPermisos[AreaInsumos][DerechoAccesoGeneral] = 0;
  OpcionesVentanasInforme().OpcionDineroInventario = -1;
  Inventario v;
  v.CargarInventario();
  EXPECT_FALSE(v.chkDinero()->isChecked());
  EXPECT_FALSE(v.chkDinero()->isEnabled());
  Tecla(v.Vista(), Qt::Key_Return);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite acceder a INSUMOS"));
}

// Enter opens the insumo editor on the row's record with EditorDesdeInforme set, and the
// editor's remembered view is the same afterwards.
TEST_F(VentanaInventario, EnterAbreElEditorYRestauraSuVista) {
  VistaVentana antes;
  antes.Modo = 0;
  antes.PrimerRegistro = 7;
  antes.RegistroActual = 9;
  antes.LineaActual = 3;
  EstadoVentanas()[VentanaInsumos] = antes;
  int abierto = 0;
  VistaVentana durante;
  EnganchesInforme().AbrirEditor = [&](int codigo) {
    ++abierto;
    EXPECT_EQ(codigo, VentanaInsumos);
    EXPECT_TRUE(VentanasDatos().EditorDesdeInforme);
    durante = EstadoVentanas()[VentanaInsumos];
  };
  Inventario v;
  v.CargarInventario();
  // Moved insumos of "MAT": CEMENTO alone, the first insumo record.
  v.Grilla().Row(1);
  Tecla(v.Vista(), Qt::Key_Return);
  EXPECT_EQ(abierto, 1);
  EXPECT_EQ(durante.Modo, 1);
  EXPECT_EQ(durante.RegistroActual, 1);
  EXPECT_FALSE(VentanasDatos().EditorDesdeInforme);
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].PrimerRegistro, 7);
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].RegistroActual, 9);
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].LineaActual, 3);
}

// "Marcados": Ctrl+Tab opens the pick window on the work file at byte 398; a changed
// mark lists again. With another filter Ctrl+Tab does nothing.
TEST_F(VentanaInventario, ElegirInsumosConMarcados) {
  int pedidos = 0;
  EnganchesInforme().ElegirRegistros = [&](const PeticionEleccion& p) {
    ++pedidos;
    EXPECT_EQ(p.PosMarca, 398);
    EXPECT_EQ(p.NumeroVentana, 32);
    EXPECT_EQ(p.Columnas.size(), 4u);
    std::string b = LeerBytes(p.Ruta);
    b[size_t(400 * 2 + 397)] = 'M';  // the third record, V1
    EXPECT_TRUE(EscribirBytes(p.Ruta, b));
    return true;
  };
  Inventario v;
  v.CargarInventario();
  Tecla(v.Vista(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pedidos, 0);
  v.Combo1()->setCurrentIndex(FiltroMarcados);
  EXPECT_TRUE(Codigos(v.Grilla()).empty());
  Tecla(v.Vista(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pedidos, 1);
  EXPECT_EQ(Codigos(v.Grilla()), (V{"V1"}));
}

// Ctrl+X exports the listing without its closing rows, from the first scrolling column.
TEST_F(VentanaInventario, ExportarTextoConSuSeleccion) {
  QString nombre;
  int filaFinal = -1, columnaInicial = -1;
  EnganchesInforme().ExportarTablaTexto = [&](Cuadricula& g, const QString& archivo) {
    nombre = archivo;
    filaFinal = ConfigImpresionActual().FilaFinal;
    columnaInicial = ConfigImpresionActual().ColumnaInicial;
    EXPECT_EQ(ConfigImpresionActual().ColumnaFinal, g.Cols() - 1);
  };
  Inventario v;
  v.CargarInventario();
  Tecla(v.Vista(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(nombre.endsWith(QStringLiteral("/INVENTARIO")));
  EXPECT_EQ(filaFinal, v.Grilla().Rows() - 3);
  EXPECT_EQ(columnaInicial, 1);
}

// Closing keeps the options; an earlier cut-off date is reminded, the partial movement never.
TEST_F(VentanaInventario, CerrarGuardaOpcionesYRecuerdaLaFecha) {
  CabeceraAlmacen().FechaCorteInventario = QStringLiteral("20240131");
  {
    Inventario v;
    v.CargarInventario();
    v.Combo1()->setCurrentIndex(FiltroExistencia);
    v.chkGrupoClf()->setChecked(true);
    v.close();
  }
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El inventario se ha calculado con una fecha")));
  EXPECT_EQ(OpcionesVentanasInforme().FiltroInventario, FiltroExistencia);
  EXPECT_NE(OpcionesVentanasInforme().OpcionGrupoInventario, 0);
  GuionUsuario::Limpiar();
  Almacen({{"C1", "CEMENTO", "MAT", "10", "4", "6", "1000"}}, true);
  ValoresInformes().InventarioMovimientoParcial = true;
  Inventario p;
  p.CargarInventario();
  EXPECT_TRUE(p.imgTool(9)->isVisibleTo(&p));
  EXPECT_FALSE(p.chkSaldoIni()->isEnabled());
  p.close();
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("El inventario se ha calculado")));
  EXPECT_FALSE(ValoresInformes().InventarioMovimientoParcial);
}

// The period of the partial movement: a new period asks before rebuilding; No puts the
// former period back and rebuilds nothing.
TEST_F(VentanaInventario, PeriodoNuevoConNoVuelveAlAnterior) {
  Almacen({{"C1", "CEMENTO", "MAT", "10", "4", "6", "1000"}}, true);
  CabeceraAlmacen().DesdeInventario = QStringLiteral("20240101");
  CabeceraAlmacen().HastaInventario = QStringLiteral("20240131");
  ValoresInformes().InventarioMovimientoParcial = true;
  Inventario v;
  v.CargarInventario();
  const std::string mov = LeerBytes(RutasAlmacen().RutaMovimiento);
  FijarGuionDialogos([](QDialog& d) {
    auto* p = dynamic_cast<PeriodoDlg*>(&d);
    ASSERT_NE(p, nullptr);
    p->Listas(0).Mostrar(QStringLiteral("20240201"));
    p->Listas(1).Mostrar(QStringLiteral("20240229"));
    p->ClickAceptar();
  });
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea Reconstruir el movimiento AHORA?"));
  Tecla(v.Vista(), Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Reconstruir Movimiento"));
  EXPECT_EQ(CabeceraAlmacen().DesdeInventario, QStringLiteral("20240101"));
  EXPECT_EQ(CabeceraAlmacen().HastaInventario, QStringLiteral("20240131"));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaMovimiento), mov);
}

}  // namespace
}  // namespace velmara::prueba
