// The main window: its menus and what each user level may use, the caption and status
// line, the rights test before a data window opens, and the deferred-opening words.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <stdexcept>

#include "kernel/bitacora.h"
#include "platform/entorno.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

using prueba::EntornoPrincipal;

// Starts a Velmaraf and drives it by entry name, option number, deferred word or key event, then
// reads the outcome from menu actions, the messages recorded by GuionUsuario and counters in stub
// data windows. Rights, the linked budget, document kinds and message scripts are state shared
// with the window, so a test that sets level, rights or link directly calls HabilitarMenus before
// looking at the menus. An opening leaves the main window disabled, and the stubs don't enable it
// again, so the tests do that between openings. Two tests need no window: they give plain values
// to CalcularHabilitacion and TextoEstado.
class VentanaPrincipalPrueba : public EntornoPrincipal {};

// A missing entry is reported by the expectation and then read as not enabled. A caller expecting
// false therefore can't pass silently on a misspelt name.
bool Habilitada(Velmaraf* v, const char* n) {
  QAction* a = v->Entrada(QString::fromUtf8(n));
  EXPECT_NE(a, nullptr) << n;
  return a && a->isEnabled();
}
// Reads the action's own flag, so the menu doesn't have to be open on the screen. A missing entry
// fails here and counts as not visible.
bool Visible(Velmaraf* v, const char* n) {
  QAction* a = v->Entrada(QString::fromUtf8(n));
  EXPECT_NE(a, nullptr) << n;
  return a && a->isVisible();
}

TEST_F(VentanaPrincipalPrueba, EntradasConSuTextoYAtajo) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  struct Caso {
    const char* nombre;
    const char* texto;
    const char* atajo;
  };
  // Texts are compared whole, with the & that marks the access key and with the space that ends
  // "&Insumos vs Recursos ". Entries of an indexed group carry their index in the name, as in
  // mnuHistorial(0).
  const Caso casos[] = {
      {"mnuArchivo", "&Archivo", ""},
      {"mnuNuevo", "&Nuevo Almacén", "Ctrl+N"},
      {"mnuCerrar", "Cerrar Almacén", "Ctrl+W"},
      {"mnuExplorador", "Administrador de Pro&yectos", "Ctrl+Y"},
      {"mnuColoresImpresión", "&Colores de Impresión", ""},
      {"mnuSalir", "&Salir", ""},
      {"mnuAlmacen", "Almac&en", ""},
      {"mnuContratos", "&Contratos", "Ctrl+K"},
      {"mnuPUC", "P.U.C.", ""},
      {"mnuSalidas", "&Salidas de Almacén", "Ctrl+S"},
      {"PagosMO", "Pagos Mano de O&bra", "Ctrl+B"},
      {"mnuInventario", "In&ventario de Almacén", "Ctrl+V"},
      {"mnuHistorial(0)", "&Historial de Insumos", "Ctrl+H"},
      {"mnuComparativoRecursos", "&Insumos vs Recursos ", ""},
      {"mnuInformeGrafico(11)", "Avance por Centros", "Ctrl+F11"},
      {"mnuInformeGrafico(12)", "&Valor Ganado", "Ctrl+F12"},
      {"mnuBackup", "Crear Copia de Seguridad (&Backup)", ""},
      {"mnuRecalcularZelto", "Recalcular Presupuesto", "Ctrl+Q"},
      {"mnuAcerca", "Acerca &de", ""},
  };
  // An empty shortcut in the table becomes an empty key sequence, so those rows prove that the
  // entry has no shortcut at all.
  for (const Caso& c : casos) {
    QAction* a = v->Entrada(QString::fromUtf8(c.nombre));
    // Stops the test here, since the next lines use the pointer.
    ASSERT_NE(a, nullptr) << c.nombre;
    EXPECT_EQ(a->text(), QString::fromUtf8(c.texto)) << c.nombre;
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.atajo))) << c.nombre;
  }
  // Nine top menus in order.
  QStringList tops;
  for (QAction* a : v->menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{"&Archivo", "Almac&en", "Documen&tos", "&Informes", QString::fromUtf8("&Gráficos"),
                               "&Herramientas", "Ayu&da"}));
}

TEST_F(VentanaPrincipalPrueba, AdministradorSinPresupuestoVinculado) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // These entries are open to the administrator with no budget linked, so their state depends on
  // the level and not on the link.
  for (const char* n : {"mnuConfiguraGeneral", "mnuClaveAdmin", "mnuRestore", "mnuReemplazarCodigos", "mnuPermisos",
                        "mnuPrefijos", "mnuFirmas", "mnuGenerales", "mnuInformes", "mnuInformesGenerales",
                        "mnuGraficos"})
    EXPECT_TRUE(Habilitada(v, n)) << n;
  // No linked budget: even the administrator has no budget reports and charts 8 to 12.
  EXPECT_FALSE(Habilitada(v, "mnuPresupuesto"));
  for (const char* n : {"mnuComparativoRecursos", "mnuComparativoItems", "mnuDesglosado", "mnuComparativoApus",
                        "mnuPlan", "mnuConsumoEquivalente"})
    EXPECT_FALSE(Habilitada(v, n)) << n;
  for (const char* n : {"mnuInformeGrafico(8)", "mnuInformeGrafico(9)", "mnuInformeGrafico(12)"})
    EXPECT_FALSE(Habilitada(v, n)) << n;
  // Hidden for good.
  for (const char* n : {"mnuSincronizacionCrear", "mnuSincronizacionUsar", "mnuAyudaPistas", "mnuRegistroMO",
                        "mnuInformeGrafico(10)", "mnuInformeGrafico(11)", "mnuEspecial"})
    EXPECT_FALSE(Visible(v, n)) << n;
  EXPECT_TRUE(Visible(v, "mnuInformeGrafico(12)"));

  // A linked budget of the version the link reads opens the budget reports.
  const QString zlt = Datos() + QStringLiteral("Ppto");
  // The link is kept without its extension and the budget is the file of that name plus .ZLT. What
  // decides is the content: a file beginning with "OBRA 1.8.4" is accepted.
  ASSERT_TRUE(prueba::EscribirBytes(zlt + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\nresto\r\n"));
  CabeceraAlmacen().PresupuestoAsociado = zlt;
  // The link was written straight into the store's header, so the menus have to be worked out
  // again by hand.
  v->HabilitarMenus();
  EXPECT_TRUE(Habilitada(v, "mnuPresupuesto"));
  EXPECT_TRUE(Habilitada(v, "mnuInformeGrafico(8)"));
  // Same path and same link, but other content. The menus close only if HabilitarMenus reads the
  // file again instead of keeping its earlier verdict.
  ASSERT_TRUE(prueba::EscribirBytes(zlt + QStringLiteral(".ZLT"), "ZELTO 2.0.1\r\n"));
  v->HabilitarMenus();
  EXPECT_FALSE(Habilitada(v, "mnuPresupuesto"));
}

// A link made or undone in "Datos Generales" opens or closes the budget reports and charts
// at once, without an import and without opening the store again.
TEST_F(VentanaPrincipalPrueba, ElVinculoDeDatosGeneralesHabilitaLosMenusDelPresupuesto) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  RegistrarOrdenesAlmacen();  // the store's menu orders, as the program wires them
  const QString zlt = Datos() + QStringLiteral("Ppto");
  ASSERT_TRUE(prueba::EscribirBytes(zlt + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\nresto\r\n"));
  // Captured by reference in the script below, so that changing this variable changes what the
  // next visit to the general data enters.
  QString enlace = zlt;
  // Plays the user in the window: takes the fields as they stand, changes only the budget link,
  // puts them back and accepts. The other fields keep their values.
  ServiciosDatosGenerales().GuionVentana = [&enlace](VentanaGeneral& w) {
    CamposGenerales c = w.Leer();
    c.Presupuesto = enlace;
    w.Mostrar(c);
    w.ClickAceptar();
  };
  const char* menus[] = {"mnuPresupuesto", "mnuComparativoItems", "mnuInformeGrafico(8)", "mnuInformeGrafico(12)"};
  for (const char* n : menus) EXPECT_FALSE(Habilitada(v, n)) << n;
  // Answering No shows that saving the link is enough to open the menus, with nothing imported.
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea importar el Presupuesto Asociado?"));
  v->EjecutarEntrada(QStringLiteral("mnuGenerales"));
  EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, zlt);
  for (const char* n : menus) EXPECT_TRUE(Habilitada(v, n)) << n;
  // The link stays but its budget went away: accepting the general data closes them.
  ASSERT_TRUE(QFile::remove(zlt + QStringLiteral(".ZLT")));
  // The script enters the same link again, so the only difference from the previous visit is the
  // deleted file.
  v->EjecutarEntrada(QStringLiteral("mnuGenerales"));
  for (const char* n : menus) EXPECT_FALSE(Habilitada(v, n)) << n;
  // The budget file is put back before the link is cleared, so the menus that stay closed can only
  // be due to the missing link.
  ASSERT_TRUE(prueba::EscribirBytes(zlt + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\nresto\r\n"));
  enlace.clear();
  v->EjecutarEntrada(QStringLiteral("mnuGenerales"));
  EXPECT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
  for (const char* n : menus) EXPECT_FALSE(Habilitada(v, n)) << n;
  // A new store linked in its own general data.
  enlace = zlt;
  // Both questions are answered No: the current store is given up without saving, and the budget
  // linked to the new one isn't imported.
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabar este almacén antes de iniciar uno nuevo?"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea importar el Presupuesto Asociado?"));
  v->EjecutarEntrada(QStringLiteral("mnuNuevo"));
  // The script holds a reference to a local variable, so it must be removed before the test ends
  // or a later opening would use a dead reference.
  ServiciosDatosGenerales().GuionVentana = nullptr;
  EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, zlt);
  for (const char* n : menus) EXPECT_TRUE(Habilitada(v, n)) << n;
}

TEST_F(VentanaPrincipalPrueba, OperadorSegunSusDerechosYLuegoAdministrador) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // A valid linked budget, so that only the rights decide.
  const QString zlt = Datos() + QStringLiteral("Ppto");
  ASSERT_TRUE(prueba::EscribirBytes(zlt + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n"));
  CabeceraAlmacen().PresupuestoAsociado = zlt;
  // The operator gets one right, number 1 of area 15. It opens the reports menu, its general and
  // history parts and the charts, but not the budget reports, although the linked budget is valid.
  Operador({{15, 1}});
  v->HabilitarMenus();
  for (const char* n : {"mnuConfiguraGeneral", "mnuClaveAdmin", "mnuEliminar", "mnuRenombrar", "mnuRestore",
                        "mnuReemplazarCodigos", "mnuPermisos", "mnuPrefijos", "mnuFirmas", "mnuGenerales",
                        "mnuPresupuesto"})
    EXPECT_FALSE(Habilitada(v, n)) << n;
  for (const char* n : {"mnuClaveOperador", "mnuInformes", "mnuInformesGenerales", "mnuHistoriales", "mnuPlanillas",
                        "mnuGraficos", "mnuInsumos"})
    EXPECT_TRUE(Habilitada(v, n)) << n;

  // With no rights left, the reports and charts that the single right had opened must close again.
  Operador({});
  v->HabilitarMenus();
  EXPECT_FALSE(Habilitada(v, "mnuInformes"));
  EXPECT_FALSE(Habilitada(v, "mnuGraficos"));

  // Change of user to the administrator: everything back.
  Permisos().NivelAcceso = 0;
  v->HabilitarMenus();
  for (const char* n : {"mnuInformes", "mnuGraficos", "mnuRestore", "mnuGenerales", "mnuComparativoRecursos",
                        "mnuConsumoEquivalente"})
    EXPECT_TRUE(Habilitada(v, n)) << n;
}

// Tests the rules apart from the window: CalcularHabilitacion takes the level, a function that
// looks up a right and whether the linked budget is valid, and gives the state of each entry by
// name.
TEST(HabilitacionMenus, ReglasDeLosInformesDelOperador) {
  // Rights given as (area, right) -> value; a right counts as set when not 0, but some
  // entries want exactly -1.
  auto con = [](std::map<std::pair<int, int>, int> m) {
    // The map is captured by value because the returned function outlives the call that received
    // it. A right not in the map reads as 0, that is, not given.
    return [m](int a, int d) {
      auto it = m.find({a, d});
      return it == m.end() ? 0 : it->second;
    };
  };
  // Only area 16 has rights here. That is enough to open the reports menu and its budget part,
  // while the general and history parts stay closed for want of area 15.
  auto h = CalcularHabilitacion(-1, con({{{16, 1}, -1}, {{16, 2}, -1}, {{16, 13}, 1}}), true);
  EXPECT_TRUE(h["mnuInformes"]);
  EXPECT_TRUE(h["mnuPresupuesto"]);
  EXPECT_FALSE(h["mnuInformesGenerales"]);
  EXPECT_FALSE(h["mnuHistoriales"]);
  EXPECT_TRUE(h["mnuComparativoRecursos"]);
  EXPECT_FALSE(h["mnuConsumoEquivalente"]);  // set, but not -1
  EXPECT_TRUE(h["mnuInformeGrafico(8)"]);

  // Right (15,1) set to another non-zero value: the menu is open, its three submenus not.
  h = CalcularHabilitacion(-1, con({{{15, 1}, 1}, {{1, 1}, -1}}), true);
  EXPECT_TRUE(h["mnuInformes"]);
  EXPECT_FALSE(h["mnuInformesGenerales"]);
  EXPECT_FALSE(h["mnuPresupuesto"]);
  // Right (1,1) at -1 opens the general data to an operator; with (15,1) alone that entry is
  // closed.
  EXPECT_TRUE(h["mnuGenerales"]);

  // The administrator's case passes no lookup function, so CalcularHabilitacion must settle level
  // 0 without calling it.
  h = CalcularHabilitacion(0, nullptr, false);
  EXPECT_TRUE(h["mnuGenerales"]);
  EXPECT_FALSE(h["mnuPresupuesto"]);
  // Without a valid linked budget its six reports are off for every level, whatever the rights.
  for (int nivel : {0, -1})
    for (const char* n : {"mnuComparativoRecursos", "mnuComparativoItems", "mnuDesglosado", "mnuComparativoApus",
                          "mnuPlan", "mnuConsumoEquivalente"})
      EXPECT_FALSE(CalcularHabilitacion(nivel, [](int, int) { return -1; }, false).at(QString::fromLatin1(n)))
          << nivel << ' ' << n;
  EXPECT_FALSE(h["mnuInformeGrafico(12)"]);
}

TEST_F(VentanaPrincipalPrueba, RechazoDelOperadorSinDerechoYAperturaConDerecho) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  int abiertas = 0;
  // Stands in for the data window with code 1 and only counts its openings, so a refusal shows as
  // a count still at 0.
  RegistrarVentanaDatos(1, [&](bool) { ++abiertas; });
  Operador({});
  GuionUsuario::Limpiar();
  v->EjecutarEntrada(QStringLiteral("mnuInsumos"));
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto, QStringLiteral("Su nivel de acceso no le permite acceder a INSUMOS"));
  // The mask keeps just the bits compared with Msg::Critico; other parts of the style don't affect
  // the check.
  EXPECT_EQ(GuionUsuario::Mostrados().back().estilo & 0x70, int(Msg::Critico));
  EXPECT_EQ(abiertas, 0);
  // An opening disables the main window, so a refusal has to leave it enabled or the user would be
  // stuck with no window to work in.
  EXPECT_TRUE(v->isEnabled());

  // The refusals of the main options and of the two document entries without option.
  struct Caso {
    int opcion;
    const char* entrada;
    const char* texto;
  };
  // A row with an entry name is run through that entry and its option of -1 isn't used. A row
  // without one goes to AbrirOpcionMenu with its number, 0 to 7.
  const Caso casos[] = {{0, nullptr, "SOLICITUDES"},     {1, nullptr, "ORDENES DE COMPRA"},
                        {2, nullptr, "ENTRADAS DE ALMACEN"}, {3, nullptr, "SALIDAS DE ALMACEN"},
                        {4, nullptr, "INVENTARIO"},      {5, nullptr, "CONTRATOS"},
                        {6, nullptr, "PAGOS GENERALES"}, {7, nullptr, "PAGOS DE MANO DE OBRA"},
                        {-1, "mnuIngresos", "INGRESOS DE INSUMOS"}, {-1, "mnuTraslados", "TRASLADOS"},
                        {-1, "mnuSS", "CENTROS DE COSTOS"}, {-1, "mnuSe", "PROVEEDORES"}};
  for (const Caso& c : casos) {
    // The record is emptied for each row, as the check below wants exactly one message per
    // refusal.
    GuionUsuario::Limpiar();
    if (c.entrada) v->EjecutarEntrada(QString::fromLatin1(c.entrada));
    else v->AbrirOpcionMenu(c.opcion);
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << c.texto;
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoRechazo(QString::fromLatin1(c.texto)));
  }

  // With the right the window opens; the opened window gives the main window back itself.
  Operador({{10, 1}});
  GuionUsuario::Limpiar();
  v->EjecutarEntrada(QStringLiteral("mnuInsumos"));
  EXPECT_EQ(abiertas, 1);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  // The stub never gives the main window back, so it stays disabled after the opening and the test
  // enables it itself.
  EXPECT_FALSE(v->isEnabled());
  v->setEnabled(true);

  // Entries without an area open for anybody; a window not yet in the program says so.
  GuionUsuario::Limpiar();
  // No window has been registered for this entry. The notice shows that it got past the rights
  // with only (10,1) given, and the main window must remain usable afterwards.
  v->EjecutarEntrada(QStringLiteral("mnuCE"));
  EXPECT_TRUE(GuionUsuario::SeMostro(kTextoNoDisponible));
  EXPECT_TRUE(v->isEnabled());
}

TEST_F(VentanaPrincipalPrueba, DocumentosFijanElTipoYAbrenSuCodigo) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  std::vector<int> abiertas;
  // Each stub copies its own code and shares the list, so the list ends up with the codes in the
  // order they were opened.
  for (int c = 10; c <= 17; ++c) RegistrarVentanaDatos(c, [&abiertas, c](bool) { abiertas.push_back(c); });
  // The entry sets the document kind and then opens a window by code: kind 5 goes to code 14.
  // Below, kind 6 goes to 15 and payment kind 8 to 17.
  v->EjecutarEntrada(QStringLiteral("mnuSalidas"));
  EXPECT_EQ(VentanasDatos().TipoDocumentoActual, 5);
  v->setEnabled(true);
  v->EjecutarEntrada(QStringLiteral("mnuTraslados"));
  EXPECT_EQ(VentanasDatos().TipoDocumentoActual, 6);
  v->setEnabled(true);
  v->EjecutarEntrada(QStringLiteral("PagosMO"));
  EXPECT_EQ(VentanasDatos().TipoPago, 8);
  EXPECT_EQ(abiertas, (std::vector<int>{14, 15, 17}));
}

TEST_F(VentanaPrincipalPrueba, AperturaDiferidaEnColaYUnaVezPorPedido) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  std::vector<int> abiertas;
  for (int c = 1; c <= 17; ++c) RegistrarVentanaDatos(c, [&abiertas, c](bool) { abiertas.push_back(c); });

  // The kind is the one of the window that asks, even if it changes before the opening runs.
  VentanasDatos().TipoDocumentoActual = 5;
  SolicitarAperturaDiferida(QStringLiteral("DOCUMENTOS"));
  // Changes the kind between the request and its opening. Code 14, the window of kind 5, must
  // still open, so the request has to keep the kind it was made with.
  VentanasDatos().TipoDocumentoActual = 1;
  EXPECT_TRUE(abiertas.empty());  // not while the asking event runs
  QApplication::processEvents();
  EXPECT_EQ(abiertas, std::vector<int>{14});
  v->setEnabled(true);
  // A second turn of the event loop would bring out a request left in the queue or repeated by
  // enabling the window.
  QApplication::processEvents();
  EXPECT_EQ(abiertas.size(), 1u);  // once per request

  // Two requests, two openings, in order.
  SolicitarAperturaDiferida(QStringLiteral("CENTROS"));
  SolicitarAperturaDiferida(QStringLiteral("INSUMOS"));
  QApplication::processEvents();
  // CENTROS opened code 4 and INSUMOS code 1. Nothing enabled the main window between the two, so
  // the second request must not be lost because the first opening disabled it.
  EXPECT_EQ(abiertas, (std::vector<int>{14, 4, 1}));
  v->setEnabled(true);

  // PAGOS opens the payments window of the asking kind.
  VentanasDatos().TipoPago = 8;
  // Asks through the window's own method instead of the free function; both are carried out in the
  // event loop.
  v->SolicitarApertura(QStringLiteral("PAGOS"));
  QApplication::processEvents();
  EXPECT_EQ(abiertas.back(), 17);
  v->setEnabled(true);

  // An operator without the right, a blank word and an unknown one: nothing opens and
  // nothing is said.
  Operador({});
  GuionUsuario::Limpiar();
  // INSUMOS is a word that opened a window above and is now stopped by the missing right. Unlike
  // the menu entry, the deferred request gives no refusal message.
  for (const char* p : {"INSUMOS", "", "  ", "OTRA", "insumos"}) SolicitarAperturaDiferida(QString::fromLatin1(p));
  QApplication::processEvents();
  // The four are those opened so far: 14, 4, 1 and 17.
  EXPECT_EQ(abiertas.size(), 4u);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_TRUE(v->isEnabled());
}

TEST_F(VentanaPrincipalPrueba, ContratosPreguntanPorElPresupuesto) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  int abiertas = 0, recalculos = 0;
  RegistrarVentanaDatos(5, [&](bool) { ++abiertas; });
  // Takes the place of the recalculation, checks the arguments that the contracts option passes
  // and reports success so that the opening can go on.
  Servicios().ActualizarPresupuestoVinculado = [&](bool forzar, bool avance) {
    EXPECT_FALSE(forzar);
    EXPECT_TRUE(avance);
    ++recalculos;
    return true;
  };
  // Cancel gives up the opening altogether: no window, and the main window stays enabled.
  GuionUsuario::Responder(RespCancelar);
  v->AbrirOpcionMenu(5);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Desea recalcular el presupuesto?")));
  EXPECT_EQ(abiertas, 0);
  EXPECT_TRUE(v->isEnabled());
  // No opens the contracts without recalculating, so the openings go to 1 and the recalculations
  // stay at 0.
  GuionUsuario::Responder(RespNo);
  v->AbrirOpcionMenu(5);
  EXPECT_EQ(abiertas, 1);
  EXPECT_EQ(recalculos, 0);
  v->setEnabled(true);
  // Yes does both: one recalculation and a second opening.
  GuionUsuario::Responder(RespSi);
  v->AbrirOpcionMenu(5);
  EXPECT_EQ(abiertas, 2);
  EXPECT_EQ(recalculos, 1);
}

TEST_F(VentanaPrincipalPrueba, ErrorInesperadoSeInformaYElProgramaSigue) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // Option numbers and window codes are separate series: option 0 below opens the window with code
  // 10, so the exception is thrown in the middle of that opening.
  RegistrarVentanaDatos(10, [](bool) { throw std::runtime_error("archivo dañado"); });
  v->AbrirOpcionMenu(0);
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  // Refers to an element of the record, so it may be used only until the record is cleared further
  // down.
  const MensajeMostrado& m = GuionUsuario::Mostrados().back();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << m.texto.toStdString();
  EXPECT_EQ(m.titulo, QStringLiteral("Error inesperado"));
  EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Ocurrió un error inesperado\nError [")));
  EXPECT_TRUE(m.texto.contains(QStringLiteral("archivo dañado")));
  // The message must not announce that the program will close, because it carries on after this
  // error.
  EXPECT_FALSE(m.texto.contains(QStringLiteral("cerrará")));
  // The failed window can't give the main window back, so the error handling must leave it
  // enabled.
  EXPECT_TRUE(v->isEnabled());
  // Another command still works.
  GuionUsuario::Limpiar();
  v->EjecutarEntrada(QStringLiteral("mnuAcerca"));
  EXPECT_TRUE(GuionUsuario::SeMostro(kTextoNoDisponible));
}

TEST_F(VentanaPrincipalPrueba, TituloYEstadoDelAlmacenSinTitulo) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("VELMARA - Nombre de la Obra"));
  // The month names are spelt out here so that the expected text doesn't depend on the language
  // settings of the machine. Months count from 1 and the array from 0, hence the subtraction
  // below.
  const QString meses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                           "Octubre", "Noviembre", "Diciembre"};
  const QDate d = QDate::currentDate();
  const QString palabras = meses[d.month() - 1] + u' ' + QString::number(d.day()) + " de " + QString::number(d.year());
  // A store without a name leaves the first brackets empty, and with no cut-off date that part
  // keeps its label and an empty value.
  EXPECT_EQ(v->Panel3D1()->text(), QStringLiteral(" [] [¡SIN GRABAR!]      ADMIN            ") + palabras +
                                       QStringLiteral("      [FECHA CORTE: ] "));
  Permisos().NivelAcceso = -1;
  // The level was changed directly, so the status line has to be asked to rebuild its text.
  v->ActualizarTitulo();
  EXPECT_TRUE(v->Panel3D1()->text().contains(QStringLiteral("      OPERADOR            ")));
}

TEST(TextoEstadoPrincipal, AlmacenConNombreCorteYReconstruccion) {
  // The level isn't set, and the expected text shows that its initial value is written as ADMIN.
  DatosEstado d;
  d.AlmacenActual = QStringLiteral("/datos/Obra1");
  d.AlmacenTemporal = QStringLiteral("/datos/~~TMP0");
  // Dates come as year, month and day in eight digits and are written in words without a leading
  // zero: 20040105 gives "Enero 5 de 2004".
  d.Hoy = QStringLiteral("20040105");
  d.FechaCorteInventario = QStringLiteral("20041225");
  // The flags use -1 for yes. This one adds the rebuild notice at the end of the line.
  d.AlmacenModificado = -1;
  EXPECT_EQ(TextoEstado(d), QStringLiteral(" [/datos/Obra1]      ADMIN            Enero 5 de 2004      "
                                           "[FECHA CORTE: Diciembre 25 de 2004]   [RECONSTRUIR ALMACEN]"));
  // The two flags are independent: with this one set and the other cleared, the unsaved mark
  // appears right after the name, before the user level.
  d.AlmacenSinGrabar = -1;
  d.AlmacenModificado = 0;
  EXPECT_TRUE(TextoEstado(d).startsWith(QStringLiteral(" [/datos/Obra1] [¡SIN GRABAR!]      ADMIN")));
}

TEST_F(VentanaPrincipalPrueba, CtrlMayusVMuestraEquipoUsuarioYSistema) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  // sendEvent delivers the key before it returns, so the message can be checked without running
  // the event loop.
  QApplication::sendEvent(v, &tecla);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  const QStringList l = GuionUsuario::Mostrados()[0].texto.split(u'\n');
  // The number of lines is asserted first because the checks below index the list.
  ASSERT_EQ(l.size(), 6);
  // Only the beginning is compared, up to the date, so the test doesn't depend on what follows it
  // in that line.
  EXPECT_TRUE(l[0].startsWith(QStringLiteral("FHL: ") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))));
  EXPECT_EQ(l[1], QStringLiteral("Equipo: ") + NombreComputador());
  EXPECT_EQ(l[2], QStringLiteral("Usuario: ") + NombreUsuario());
  EXPECT_TRUE(l[3].startsWith(ObtenerSiglaSistema() + u' ' + ObtenerVersionWindows() + QStringLiteral(" [EXE: ")));
  EXPECT_EQ(l[5], ObtenerNombreWindows());
  // Only Ctrl and Shift together: with Alt as well nothing is shown.
  GuionUsuario::Limpiar();
  QKeyEvent sola(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  QApplication::sendEvent(v, &sola);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(VentanaPrincipalPrueba, LogDeUsoAusente) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  // No log was written in this test, so the shortcut must answer with a notice instead of opening
  // the log's window.
  QApplication::sendEvent(v, &tecla);
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto, QStringLiteral("No se encontró el Log de uso"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Log de Uso"));
}

// With a log, Ctrl+Shift+H and "&Historial" show the log's window in their modes.
TEST_F(VentanaPrincipalPrueba, LogDeUsoEnSusDosModos) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // The log must exist before the shortcut is used; otherwise the notice of the previous test
  // would appear.
  ASSERT_TRUE(prueba::EscribirBytes(RutaLogUso(), "Abrir\t/x/OBRA\t2026/01/02\r\n"));
  std::vector<int> modos;
  // Notes the mode at the moment the window is asked for, since the mode is shared state that the
  // next call changes.
  ServiciosAlmacen().MostrarLogUso = [&] { modos.push_back(CicloAlmacen().ModoLogUso); };
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(v, &tecla);
  ClickHistorialArchivos();
  // The shortcut sets mode 1 and the history click mode 0, in the order they were used.
  EXPECT_EQ(modos, (std::vector<int>{1, 0}));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

}  // namespace
}  // namespace velmara
