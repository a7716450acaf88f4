// Commands as actions: each command is one action that the menu, its shortcut, the toolbar
// and the side panel share, enabled by the user's rights and the store's state; the help
// key; shortcut names in the menus.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "app/conexiones.h"
#include "editor/calendario.h"
#include "platform/documentos_escritorio.h"
#include "shell/barra_herramientas.h"
#include "shell/ventana_ayuda.h"
#include "tests/shell/principal_apoyo.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

QMenu* Menu(Velmaraf* v, const char* nombre) { return v->findChild<QMenu*>(QString::fromLatin1(nombre)); }

// The user opens the menu and clicks the entry; a click on a disabled entry does nothing.
void ClicEnMenu(Velmaraf* v, const char* menu, const char* entrada) {
  QMenu* m = Menu(v, menu);
  ASSERT_NE(m, nullptr) << menu;
  m->popup(v->mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  const QRect r = m->actionGeometry(v->Entrada(QString::fromLatin1(entrada)));
  ASSERT_FALSE(r.isEmpty()) << entrada;
  QTest::mouseClick(m, Qt::LeftButton, {}, r.center());
  m->hide();
  QApplication::processEvents();
}

// The user presses a shortcut in the main window ("Ctrl+I").
void Tecla(Velmaraf* v, const char* atajo) {
  const QKeyCombination k = QKeySequence(QString::fromLatin1(atajo), QKeySequence::PortableText)[0];
  QTest::keyClick(v, k.key(), k.keyboardModifiers());
  QApplication::processEvents();
}

// Every way the user has to a command: its menu entry, its shortcut, its toolbar button, the
// side panel's title, description and icon, and the action itself.
struct Via {
  const char* como;
  const char* entrada;
  std::function<void(Velmaraf*)> usar;
  int ventana;  // the data window it opens
};

std::vector<Via> Vias() {
  return {
      {"menú", "mnuInsumos", [](Velmaraf* v) { ClicEnMenu(v, "mnuAlmacen", "mnuInsumos"); }, 1},
      {"atajo", "mnuInsumos", [](Velmaraf* v) { Tecla(v, "Ctrl+I"); }, 1},
      {"barra", "mnuInsumos", [](Velmaraf* v) { QTest::mouseClick(v->Barra()->imgTool(3), Qt::LeftButton); }, 1},
      {"acción", "mnuInsumos", [](Velmaraf* v) { v->Entrada(QStringLiteral("mnuInsumos"))->trigger(); }, 1},
      {"menú", "mnuSolicitudes", [](Velmaraf* v) { ClicEnMenu(v, "mnuDocumentos", "mnuSolicitudes"); }, 10},
      {"atajo", "mnuSolicitudes", [](Velmaraf* v) { Tecla(v, "Ctrl+O"); }, 10},
      {"panel título", "mnuSolicitudes",
       [](Velmaraf* v) { QTest::mouseClick(v->Panel()->lblBrowser(0), Qt::LeftButton); }, 10},
      {"panel texto", "mnuSolicitudes",
       [](Velmaraf* v) { QTest::mouseClick(v->Panel()->txtBrowser(0), Qt::LeftButton); }, 10},
      {"panel icono", "mnuSolicitudes",
       [](Velmaraf* v) { QTest::mouseClick(v->Panel()->imgBrowser(0), Qt::LeftButton); }, 10},
      {"menú", "mnuSS", [](Velmaraf* v) { ClicEnMenu(v, "mnuAlmacen", "mnuSS"); }, 4},
      {"barra", "mnuSS", [](Velmaraf* v) { v->Barra()->PulsarBoton(6); }, 4},
      {"menú", "PagosMO", [](Velmaraf* v) { ClicEnMenu(v, "mnuDocumentos", "PagosMO"); }, 17},
      {"panel título", "PagosMO", [](Velmaraf* v) { QTest::mouseClick(v->Panel()->lblBrowser(7), Qt::LeftButton); }, 17},
  };
}

class Acciones : public prueba::EntornoPrincipal {
 protected:
  void TearDown() override {
    QuitarTraducciones();
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }
  // The main window shown and active, so that keys reach its shortcuts as the user's do.
  Velmaraf* ArrancarActiva() {
    Velmaraf* v = Arrancar();
    if (!v) return nullptr;
    Presentacion().PresentacionTerminada = -1;  // no splash and no assistant at activation
    v->resize(1000, 760);
    v->show();
    QApplication::setActiveWindow(v);
    v->activateWindow();
    QApplication::processEvents();
    v->Panel()->DibujarPanelDescriptivo();
    return v;
  }
};

TEST_F(Acciones, UnaOrdenDeshabilitadaNoCorreDesdeNingunLado) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->isActiveWindow());
  std::vector<int> abiertas;
  for (int c : {1, 4, 10, 17}) RegistrarVentanaDatos(c, [&abiertas, c](bool) { abiertas.push_back(c); });

  for (const Via& via : Vias()) {
    const QString entrada = QString::fromLatin1(via.entrada);
    SCOPED_TRACE(std::string(via.como) + " " + via.entrada);
    // Enabled: the command runs once (the window it opens disables the main window).
    abiertas.clear();
    via.usar(v);
    EXPECT_EQ(abiertas, std::vector<int>{via.ventana});
    v->setEnabled(true);

    // Disabled: nothing runs and nothing is said, however the user reaches it.
    v->FijarHabilitada(entrada, false);
    EXPECT_FALSE(v->EntradaDisponible(entrada));
    abiertas.clear();
    GuionUsuario::Limpiar();
    via.usar(v);
    EXPECT_FALSE(v->EjecutarEntrada(entrada));
    EXPECT_TRUE(abiertas.empty());
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_TRUE(v->isEnabled());
    v->FijarHabilitada(entrada, true);
  }
  // While a data window is open the main window is disabled: none of its commands runs.
  abiertas.clear();
  Tecla(v, "Ctrl+R");
  ASSERT_EQ(abiertas, std::vector<int>{4});
  ASSERT_FALSE(v->isEnabled());
  for (const Via& via : Vias()) via.usar(v);
  EXPECT_EQ(abiertas, std::vector<int>{4});
  v->setEnabled(true);

  // A disabled toolbar button shows it, and shows it no more once enabled again.
  v->FijarHabilitada(QStringLiteral("mnuSS"), false);
  EXPECT_FALSE(v->Barra()->imgTool(6)->isEnabled());
  v->FijarHabilitada(QStringLiteral("mnuSS"), true);
  EXPECT_TRUE(v->Barra()->imgTool(6)->isEnabled());

  // A disabled menu takes its entries' shortcuts with it, and gives them back.
  v->FijarHabilitada(QStringLiteral("mnuAlmacen"), false);
  abiertas.clear();
  Tecla(v, "Ctrl+I");
  Tecla(v, "Ctrl+R");
  EXPECT_TRUE(abiertas.empty());
  EXPECT_FALSE(v->EntradaDisponible(QStringLiteral("mnuInsumos")));
  v->FijarHabilitada(QStringLiteral("mnuAlmacen"), true);
  Tecla(v, "Ctrl+R");
  EXPECT_EQ(abiertas, std::vector<int>{4});
}

TEST_F(Acciones, LaHabilitacionSigueLosDerechosDelUsuario) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->isActiveWindow());
  int inventarios = 0;
  Servicios().MostrarInventario = [&] { ++inventarios; };
  QStringList corridas;
  for (const char* n : {"mnuHistorial(0)", "mnuResumenCentros", "mnuInformeGrafico(0)", "mnuInformeGrafico(3)"})
    RegistrarOrdenMenu(QString::fromLatin1(n), [&corridas, n] { corridas << QString::fromLatin1(n); });

  // An operator with neither report right: "Informes" and "Gráficos" are off whole, and
  // the shortcuts of the entries inside them (Ctrl+V, Ctrl+H, Ctrl+U, Ctrl+F1, Ctrl+F3) too.
  Operador({});
  v->HabilitarMenus();
  for (const char* t : {"Ctrl+V", "Ctrl+H", "Ctrl+U", "Ctrl+F1", "Ctrl+F3"}) Tecla(v, t);
  EXPECT_EQ(inventarios, 0);
  EXPECT_TRUE(corridas.isEmpty());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  for (const char* n : {"mnuInventario", "mnuHistorial(0)", "mnuComparativoRecursos", "mnuInformeGrafico(0)"})
    EXPECT_FALSE(v->Entrada(QString::fromLatin1(n))->isEnabled()) << n;

  // A data window opened and closed meanwhile (the main window disabled and enabled again)
  // gives none of them back.
  v->setEnabled(false);
  v->setEnabled(true);
  for (const char* t : {"Ctrl+V", "Ctrl+H", "Ctrl+F1"}) Tecla(v, t);
  EXPECT_EQ(inventarios, 0);
  EXPECT_TRUE(corridas.isEmpty());
  for (const char* n : {"mnuInformes", "mnuGraficos", "mnuInformesGenerales", "mnuInventario"})
    EXPECT_FALSE(v->Entrada(QString::fromLatin1(n))->isEnabled()) << n;

  // With the store-report right the general reports come back; the budget ones stay off.
  Operador({{15, 1}});
  v->HabilitarMenus();
  Tecla(v, "Ctrl+V");
  Tecla(v, "Ctrl+H");
  EXPECT_EQ(inventarios, 1);
  EXPECT_EQ(corridas, QStringList{"mnuHistorial(0)"});
  EXPECT_FALSE(v->EntradaDisponible(QStringLiteral("mnuComparativoRecursos")));

  // The side panel's "Inventario" keeps its own rights test and says why it refuses.
  Operador({});
  v->HabilitarMenus();
  GuionUsuario::Limpiar();
  QTest::mouseClick(v->Panel()->lblBrowser(4), Qt::LeftButton);
  EXPECT_EQ(inventarios, 1);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoRechazo(QStringLiteral("INVENTARIO")));

  // Back to the administrator: everything runs again.
  Permisos().NivelAcceso = 0;
  v->HabilitarMenus();
  GuionUsuario::Limpiar();
  Tecla(v, "Ctrl+F1");
  Tecla(v, "Ctrl+U");
  QTest::mouseClick(v->Panel()->imgBrowser(4), Qt::LeftButton);
  EXPECT_EQ(corridas, (QStringList{"mnuHistorial(0)", "mnuInformeGrafico(0)", "mnuResumenCentros"}));
  EXPECT_EQ(inventarios, 2);
}

TEST_F(Acciones, PresupuestoSoloConUnPresupuestoVinculadoValido) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  const char* const informes[] = {"mnuComparativoRecursos", "mnuComparativoItems", "mnuDesglosado",
                                  "mnuComparativoApus",     "mnuPlan",             "mnuConsumoEquivalente"};
  QStringList corridas;
  for (const char* n : informes)
    RegistrarOrdenMenu(QString::fromLatin1(n), [&corridas, n] { corridas << QString::fromLatin1(n); });
  auto estado = [&] {
    QStringList r;
    for (const char* n : informes) r << (v->EntradaDisponible(QString::fromLatin1(n)) ? "sí" : "no");
    return r;
  };
  const QStringList todas(6, QStringLiteral("sí")), ninguna(6, QStringLiteral("no"));

  // The untitled store has no linked budget: the submenu and its six reports are off for
  // the administrator too, and running them does nothing.
  EXPECT_FALSE(v->Entrada(QStringLiteral("mnuPresupuesto"))->isEnabled());
  EXPECT_EQ(estado(), ninguna);
  for (const char* n : informes) EXPECT_FALSE(v->Entrada(QString::fromLatin1(n))->isEnabled()) << n;
  for (const char* n : informes) v->EjecutarEntrada(QString::fromLatin1(n));
  EXPECT_TRUE(corridas.isEmpty());

  struct Caso {
    const char* contenido;  // of the budget's main file; nullptr: no file
    bool valido;
  };
  const Caso casos[] = {{"OBRA 1.8.4\r\nresto\r\n", true},
                        {"ZELTO 2.0.1\r\n", false},
                        {"", false},
                        {nullptr, false},
                        {"OBRA 1.8.4\n", true}};
  const QString base = Datos() + QStringLiteral("Ppto");
  CabeceraAlmacen().PresupuestoAsociado = base;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.contenido ? c.contenido : "(sin archivo)");
    QFile::remove(base + QStringLiteral(".ZLT"));
    if (c.contenido) {
      ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".ZLT"), c.contenido));
    }
    v->HabilitarMenus();
    EXPECT_EQ(v->Entrada(QStringLiteral("mnuPresupuesto"))->isEnabled(), c.valido);
    EXPECT_EQ(estado(), c.valido ? todas : ninguna);
  }
  v->EjecutarEntrada(QStringLiteral("mnuPlan"));
  EXPECT_EQ(corridas, QStringList{"mnuPlan"});

  // An operator with the budget-report rights gets only the reports his rights name.
  Operador({{16, 1}, {16, 2}, {16, 11}});
  v->HabilitarMenus();
  EXPECT_EQ(estado(), (QStringList{"sí", "no", "no", "no", "sí", "no"}));
  // Emptying the store (a new untitled one) takes them away again.
  Permisos().NivelAcceso = 0;
  CabeceraAlmacen().PresupuestoAsociado.clear();
  NuevoAlmacenVacio();
  EXPECT_EQ(estado(), ninguna);

  // A saved store linked to the budget: opening it enables them, and opening it again once
  // the budget's main file is gone disables them.
  ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n"));
  CabeceraAlmacen().PresupuestoAsociado = base;
  Almacen().AlmacenSinGrabar = -1;
  const QString almacen = Datos() + QStringLiteral("OBRA1");
  GuionUsuario::ResponderTexto(almacen);
  ASSERT_TRUE(GrabarAlmacen(0));
  NuevoAlmacenVacio();
  EXPECT_EQ(estado(), ninguna);
  GuionUsuario::Limpiar();
  ASSERT_TRUE(AbrirAlmacen(almacen));
  EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, base);
  EXPECT_EQ(estado(), todas);
  ASSERT_TRUE(QFile::remove(base + QStringLiteral(".ZLT")));
  NuevoAlmacenVacio();
  GuionUsuario::Limpiar();
  ASSERT_TRUE(AbrirAlmacen(almacen));
  EXPECT_EQ(estado(), ninguna);
  // Opening shows the store's summary and nothing else.
  for (const auto& m : GuionUsuario::Mostrados()) EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Obra: "))) << m.texto.toStdString();
}

// A budget imported from "Archivo ▸ Importar ▸ Zelto ▸ Presupuesto" and linked opens the
// budget reports and charts at once (Ctrl+F7 reaches its chart); an import not linked
// leaves them closed, also when it takes the place of an earlier link.
TEST_F(Acciones, ElVinculoDeLaImportacionHabilitaLosMenusDelPresupuesto) {
  ConectarPartesPrograma();
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  const QString base = Datos() + QStringLiteral("PPTO");
  ASSERT_TRUE(prueba::PresupuestoPrueba::Pequeno(base).Escribir());
  int graficos = 0;
  RegistrarOrdenMenu(QStringLiteral("mnuInformeGrafico(8)"), [&graficos] { ++graficos; });
  const char* const menus[] = {"mnuPresupuesto",       "mnuComparativoRecursos", "mnuPlan",
                               "mnuInformeGrafico(8)", "mnuInformeGrafico(9)",   "mnuInformeGrafico(12)"};
  for (const int respuesta : {RespNo, RespSi, RespNo}) {
    const bool vincula = respuesta == RespSi;
    SCOPED_TRACE(vincula ? "Sí" : "No");
    GuionUsuario::Limpiar();
    GuionUsuario::ResponderTexto(base);
    GuionUsuario::Responder(1);
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
    GuionUsuario::Responder(respuesta, QStringLiteral("Desea vincular este Almacén"));
    QApplication::setActiveWindow(v);
    v->EjecutarEntrada(QStringLiteral("mnuImportarPresupuesto"));
    GuionUsuario::ComprobarRespuestasUsadas();
    EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado.isEmpty(), !vincula);
    for (const char* n : menus) EXPECT_EQ(v->Entrada(QString::fromLatin1(n))->isEnabled(), vincula) << n;
    const int antes = graficos;
    QApplication::setActiveWindow(v);
    Tecla(v, "Ctrl+F7");
    EXPECT_EQ(graficos, antes + (vincula ? 1 : 0));
  }
}

// Ctrl+Q recalculates the linked budget and asks whether the insumos' quantities of work
// follow it: No leaves them, Yes writes them.
TEST_F(Acciones, CtrlQRecalculaElPresupuestoYPregunta) {
  ConectarPartesPrograma();
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  const QString base = Datos() + QStringLiteral("PPTO");
  ASSERT_TRUE(prueba::PresupuestoPrueba::Pequeno(base).Escribir());
  CabeceraAlmacen().PresupuestoAsociado = base;
  ServiciosAlmacen().AsignarArchivosPresupuesto(base);
  v->HabilitarMenus();
  std::string insumo(size_t(RegInsumo::Largo), ' ');
  FijarCampo(insumo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Codigo), "INS1");
  FijarCampo(insumo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo), "R1");
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, insumo));
  const QString pregunta = QStringLiteral("Desea actualizar las cantidades de obra de los Insumos");
  for (int respuesta : {RespNo, RespSi}) {
    SCOPED_TRACE(respuesta);
    GuionUsuario::Limpiar();
    QFile::remove(base + QStringLiteral(".RAC"));
    GuionUsuario::Responder(respuesta, pregunta);
    ASSERT_TRUE(v->EntradaDisponible(QStringLiteral("mnuRecalcularZelto")));
    EXPECT_EQ(v->Entrada(QStringLiteral("mnuRecalcularZelto"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // The progress window had the keyboard; without a window manager it does not go back.
    QApplication::setActiveWindow(v);
    Tecla(v, "Ctrl+Q");
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Actualizar Cantidades de Obra"));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".RAC")));
    const std::string ahora = prueba::LeerBytes(RutasAlmacen().RutaInsumos);
    EXPECT_EQ(ahora == insumo, respuesta == RespNo);
  }
}

TEST_F(Acciones, F1YElMenuAbrenLaVentanaDeAyuda) {
  ConectarPartesPrograma();
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->isActiveWindow());

  // The menu entry and the toolbar's help button open the contents in the help window ...
  v->EjecutarEntrada(QStringLiteral("mnuAyudaContenido"));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  ASSERT_NE(VentanaAyudaAbierta(), nullptr);
  EXPECT_EQ(VentanaAyudaAbierta()->PaginaActual(), BuscarPaginaAyuda(0).ruta);
  CerrarVentanaAyuda();
  v->Barra()->PulsarBoton(9);
  ASSERT_NE(VentanaAyudaAbierta(), nullptr);
  EXPECT_EQ(VentanaAyudaAbierta()->PaginaActual(), BuscarPaginaAyuda(0).ruta);
  CerrarVentanaAyuda();

  // ... F1 the main window's page, once (the main window active again, as the user
  // comes back to it).
  QApplication::setActiveWindow(v);
  Tecla(v, "F1");
  ASSERT_NE(VentanaAyudaAbierta(), nullptr);
  EXPECT_EQ(VentanaAyudaAbierta()->PaginaActual(), BuscarPaginaAyuda(1, v->objectName()).ruta);
  CerrarVentanaAyuda();

  // The calendar and the date dialogs reach the same help.
  ASSERT_TRUE(ServiciosFechas().MostrarAyuda);
  ServiciosFechas().MostrarAyuda(0, QString());
  ASSERT_NE(VentanaAyudaAbierta(), nullptr);
  CerrarVentanaAyuda();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());

  // F1 follows the help entry: disabled, it does nothing.
  QApplication::setActiveWindow(v);
  v->FijarHabilitada(QStringLiteral("mnuAyudaContenido"), false);
  GuionUsuario::Limpiar();
  Tecla(v, "F1");
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(VentanaAyudaAbierta(), nullptr);
}

TEST_F(Acciones, LosMenusNombranLosAtajosComoLasAyudas) {
  InstalarTraducciones();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // The text a menu shows beside an entry is the shortcut in the platform's words.
  int conAtajo = 0;
  for (QMenu* m : v->findChildren<QMenu*>()) {
    for (QAction* a : m->actions()) {
      if (a->shortcut().isEmpty()) continue;
      ++conAtajo;
      const QString t = a->shortcut().toString(QKeySequence::NativeText);
      EXPECT_TRUE(t.startsWith(QStringLiteral("Ctrl+"))) << a->objectName().toStdString() << ": " << t.toStdString();
    }
  }
  EXPECT_GE(conAtajo, 30);
  EXPECT_EQ(v->Entrada(QStringLiteral("mnuNuevo"))->shortcut().toString(QKeySequence::NativeText),
            QStringLiteral("Ctrl+N"));
  EXPECT_EQ(v->Entrada(QStringLiteral("mnuInformeGrafico(12)"))->shortcut().toString(QKeySequence::NativeText),
            QStringLiteral("Ctrl+F12"));
  // Qt's translation installed again later (as a file dialog does when it finds none) does
  // not bring "Control" back.
  QTranslator otra;
  ASSERT_TRUE(otra.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  QCoreApplication::installTranslator(&otra);
  EXPECT_EQ(v->Entrada(QStringLiteral("mnuNuevo"))->shortcut().toString(QKeySequence::NativeText),
            QStringLiteral("Ctrl+N"));
  QCoreApplication::removeTranslator(&otra);
  // Qt's own Spanish texts are still there for everything else.
  EXPECT_EQ(QKeySequence(Qt::SHIFT | Qt::Key_Delete).toString(QKeySequence::NativeText),
            QCoreApplication::translate("QShortcut", "Shift") + u'+' + QCoreApplication::translate("QShortcut", "Del"));
}

}  // namespace
}  // namespace velmara
