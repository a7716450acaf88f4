#include "reports/ventana_inventario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "editor/logica_ventana_editor.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/menus_informes.h"
#include "shell/configuracion_ini.h"
#include "shell/menus_logica.h"
#include "shell/ventana_sombreados.h"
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
  // The cut-off dialog answers the stored date (the inventory is fresh: no question).
  static void Fecha31() {
    FijarGuionDialogos([](QDialog& d) {
      auto* f = dynamic_cast<fechaDlg*>(&d);
      ASSERT_NE(f, nullptr);
      f->Listas().Mostrar(CabeceraAlmacen().FechaCorteInventario);
      f->ClickAceptar();
    });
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

// "Marcados": Ctrl+Tab opens the pick window on the work file at byte 398, captioned
// " Insumos " and its count (no path: the work file is the program's own); a changed
// mark lists again. With another filter Ctrl+Tab does nothing.
TEST_F(VentanaInventario, ElegirInsumosConMarcados) {
  int pedidos = 0;
  QString titulo;
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    ++pedidos;
    {
      ModeloVentana m(p);
      m.AbrirArchivoVentana();
      titulo = m.TituloCompleto();
    }
    EXPECT_EQ(p.PosMarcaVentana, 398);
    EXPECT_NE(p.MarcarEnVentana, 0);
    EXPECT_EQ(p.CerrarAlElegir, 0);
    EXPECT_EQ(p.NumeroVentana, 32);
    EXPECT_EQ(p.NumColumnasVentana, 4);
    std::string b = LeerBytes(p.RutaVentana);
    b[size_t(400 * 2 + 397)] = 'M';  // the third record, V1
    EXPECT_TRUE(EscribirBytes(p.RutaVentana, b));
    ResultadoVentana r;
    r.MarcasCambiadasVentana = -1;
    r.PrimerRegistroVentana = 2;
    return r;
  };
  Inventario v;
  v.CargarInventario();
  Tecla(v.Vista(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pedidos, 0);
  v.Combo1()->setCurrentIndex(FiltroMarcados);
  EXPECT_TRUE(Codigos(v.Grilla()).empty());
  Tecla(v.Vista(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pedidos, 1);
  EXPECT_EQ(titulo.toStdString(), " Insumos  [3]");
  EXPECT_EQ(Codigos(v.Grilla()), (V{"V1"}));
  EXPECT_EQ(ValoresInformes().VentanaInsumos.Primero, 2);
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

// Ctrl+X carries the report's own titles, as its print does, whatever listing was printed
// or exported before: the partial movement with its period, the inventory with its cut-off.
TEST_F(VentanaInventario, ExportarTextoConLosTitulosDelInforme) {
  Almacen({{"C1", "CEMENTO", "MAT", "10", "4", "6", "1000"}}, true);
  CabeceraAlmacen().NombreObra = QStringLiteral("Edificio Las Palmas");
  CabeceraAlmacen().PropietarioObra = QStringLiteral("Propietario");
  CabeceraAlmacen().FechaCorteInventario = QStringLiteral("20261212");
  CabeceraAlmacen().DesdeInventario = QStringLiteral("20261201");
  CabeceraAlmacen().HastaInventario = QStringLiteral("20261231");
  const struct {
    bool parcial;
    const char* titulo;
  } casos[] = {{true, "MOVIMIENTO PARCIAL [2026/12/01 - 2026/12/31]"},
               {false, "INVENTARIO DE ALMACEN [CORTE: 2026/12/12]"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.titulo);
    LimpiarTitulosImpresion();
    ConfigImpresionActual().Titulos[1] = QStringLiteral(" LISTADO - INSUMOS [Diciembre 12 de 2026]");
    ConfigImpresionActual().Titulos[4] = QStringLiteral("resto de otro listado");
    std::array<QString, 6> titulos;
    EnganchesInforme().ExportarTablaTexto = [&](Cuadricula&, const QString&) {
      titulos = ConfigImpresionActual().Titulos;
    };
    ValoresInformes().InventarioMovimientoParcial = caso.parcial;
    Inventario v;
    v.CargarInventario();
    Tecla(v.Vista(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(titulos[1], QString::fromUtf8(caso.titulo));
    EXPECT_EQ(titulos[2], QStringLiteral("Edificio Las Palmas"));
    EXPECT_EQ(titulos[3], QStringLiteral("Propietario"));
    EXPECT_TRUE(titulos[4].isEmpty());
    v.close();
  }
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

// A store of 300 insumos: the window, title bar and borders counted, stays inside the
// usable screen, its last rows and scroll bar on it.
TEST_F(VentanaInventario, TrescientosInsumosCabenEnLaPantalla) {
  ConfiguracionPredeterminada();
  std::vector<FilaInventario> filas;
  for (int i = 1; i <= 300; ++i) {
    const std::string n = std::to_string(1000 + i);
    filas.push_back({"C" + n, "INSUMO DE PRUEBA " + n, i % 2 ? "MAT" : "EQU", "10", "4", "6", "1000"});
  }
  Almacen(filas);
  OpcionesVentanasInforme().FiltroInventario = FiltroTodos;
  OpcionesVentanasInforme().GrupoInventario = GrupoTodos;
  OpcionesVentanasInforme().OpcionDineroInventario = -1;
  OpcionesVentanasInforme().OpcionGrupoInventario = -1;
  Inventario v;
  v.CargarInventario();
  v.ElegirModo(17);
  v.show();
  QCoreApplication::processEvents();
  const QRect util = v.screen()->availableGeometry();
  const QRect conMarco(v.pos(), v.size().grownBy(MarcoVentana(v)));
  EXPECT_TRUE(util.contains(conMarco)) << conMarco.x() << "," << conMarco.y() << " " << conMarco.width() << "x"
                                       << conMarco.height() << " in " << util.width() << "x" << util.height();
  CapturarPantalla(QStringLiteral("inventario_300"));
  v.close();
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// The window as the user sees it with the program's default colours: the strip painted
// in the panel colour with its buttons, combos and check boxes, the grid under it. With
// VELMARA_CAPTURAS set, the picture is also saved there to be looked at.
TEST_F(VentanaInventario, SeDibujaConSuFranjaYSuGrilla) {
  ConfiguracionPredeterminada();
  Config().DecimalesDinero = 2;
  CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO LOS ALMENDROS");
  Almacen({{"C1", "CEMENTO GRIS PORTLAND", "MAT", "120", "85", "35", "3480000"},
           {"A1", "ARENA DE PEÑA", "MAT", "40", "32", "8", "1600000"},
           {"H1", "HIERRO 1/2\"", "MAT", "300", "210", "90", "5100000"},
           {"V1", "VIBRADOR DE CONCRETO", "EQU", "1", "0", "1", "2500000"},
           {"M1", "MEZCLADORA 1 BULTO", "EQU", "1", "1", "0", "4200000"},
           {"O1", "OFICIAL DE OBRA", "M.O", "22", "22", "0", "1540000"},
           {"Y1", "AYUDANTE", "M.O", "40", "40", "0", "1800000"},
           {"T1", "TRANSPORTE", "OTR", "3", "3", "0", "450000"}});
  OpcionesVentanasInforme().FiltroInventario = FiltroTodos;
  OpcionesVentanasInforme().GrupoInventario = GrupoTodos;
  OpcionesVentanasInforme().OpcionDineroInventario = -1;
  OpcionesVentanasInforme().OpcionGrupoInventario = -1;
  Inventario v;
  v.CargarInventario();
  v.ElegirModo(17);
  v.show();
  QCoreApplication::processEvents();
  const QImage imagen = v.grab().toImage();
  ASSERT_FALSE(imagen.isNull());
  EXPECT_GE(imagen.width(), 720);
  // The strip's background is the panel colour; a button's face is not.
  EXPECT_EQ(QColor(imagen.pixel(3, 3)), ColorDesdeValor(Config().FondoPanel));
  const BotonHerramienta& b = v.BotonesHerramienta()[9];
  EXPECT_NE(QColor(imagen.pixel(b.left + 12, b.top + 12)), ColorDesdeValor(Config().FondoPanel));
  EXPECT_GT(v.Grilla().Rows(), 10);
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/inventario.png"));
  v.close();
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// Ctrl+P hands the grid to "Imprimir Tabla" with the inventory's title and cut-off date.
TEST_F(VentanaInventario, ImprimirAbreImprimirTabla) {
  CabeceraAlmacen().FechaCorteInventario = QStringLiteral("20240131");
  int dialogos = 0;
  FijarGuionDialogos([&](QDialog& d) {
    ++dialogos;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Imprimir Tabla"));
    d.reject();
  });
  Inventario v;
  v.CargarInventario();
  Tecla(v.Vista(), Qt::Key_P, Qt::ControlModifier);
  FijarGuionDialogos(nullptr);
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(ConfigImpresionActual().Titulos[1], QStringLiteral("INVENTARIO DE ALMACEN [CORTE: 2024/01/31]"));
  v.close();
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// Yes to a new period rebuilds the movement of that period under the store's lock, keeps
// it in the header and shows it in the label.
TEST_F(VentanaInventario, PeriodoNuevoConSiReconstruyeElMovimiento) {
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
    EXPECT_FALSE(p->BotonTodo()->isVisibleTo(p));
    p->Listas(0).Mostrar(QStringLiteral("20240201"));
    p->Listas(1).Mostrar(QStringLiteral("20240229"));
    p->ClickAceptar();
  });
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea Reconstruir el movimiento AHORA?"));
  v.PulsarBoton(9);
  EXPECT_EQ(CabeceraAlmacen().DesdeInventario, QStringLiteral("20240201"));
  EXPECT_NE(LeerBytes(RutasAlmacen().RutaMovimiento), mov);
  EXPECT_EQ(v.lblPeriodo()->text(), QStringLiteral("2024/02/01 - 2024/02/29"));
  EXPECT_NE(LeerBytes(RutasAlmacen().RutaPrincipal).find("20240229"), std::string::npos);
  EXPECT_FALSE(ExisteArchivo(ObtenerArchivoBloqueo(ProcesoTotal)));
}

// From the menu: one window at a time, modeless over the disabled main window, which
// gets back its use when the window closes.
TEST_F(VentanaInventario, UnaSolaVentanaSobreLaPrincipalDeshabilitada) {
  QWidget principal;
  FijarVentanaPrincipal(&principal);
  RegistrarMenusInventario();
  Fecha31();
  Servicios().MostrarInventario();
  Inventario* v = VentanaInventarioAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  EXPECT_FALSE(v->isModal());
  EXPECT_FALSE(principal.isEnabled());
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(VentanaInventarioAbierta(), nullptr);
  EXPECT_TRUE(principal.isEnabled());
  FijarVentanaPrincipal(nullptr);
}

}  // namespace
}  // namespace velmara::prueba
