/*
 * Drives the payment sheet window from outside, with key presses, clicks and scripted dialogs, and
 * checks its labels and grid, the work files behind it and the options it leaves. The fixture
 * writes a small store of contracts and payments and chooses a contract and a cut-off date; a test
 * then adjusts the global options and opens the window, which reads them while loading, so they
 * must be set first. Picks and histories go through replaceable hooks, so no real pick window
 * appears. Where a step must not rebuild anything, a write failure is armed beforehand, and the
 * absence of an error message proves that nothing was written.
 */
#include "contracts/ventanas/ventana_planilla.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include "kernel/fechas.h"
#include "kernel/firmas.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/imprimir_tabla.h"
#include "shell/configuracion_ini.h"
#include "shell/menus_logica.h"
#include "tests/contracts/planilla_prueba.h"

namespace velmara::prueba {
namespace {

// The figures asserted below come from this store. Up to the cut-off date 20240201, K1 has G1 (4 x
// 100 = 400) and G2 (2 x 100 + 1 x 50 = 250), while K2 has only G3 (1 x 50). Changing a quantity,
// price or date here changes the expected cells and headings in the tests.
class VentanaPlanilla : public PlanillaPrueba {
 protected:
  void SetUp() override {
    PlanillaPrueba::SetUp();
    // Without decimals the amounts appear in the grid as plain integers such as "250", which the
    // tests compare as text.
    Config().DecimalesDinero = 0;
    Centros({"C1", "C2", "C3"});
    Agregar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Contrato(NuevoContrato("K1", "P1", {{"C1", "10", "100"}, {"C2", "5", "200"}}, "500"));
    Contrato(NuevoContrato("K2", "P1", {{"C3", "1", "50"}}));
    Pago(PagoSimple("G1", "20240110", "K1", {{"C1", "4", "100"}}));
    Pago(PagoSimple("G2", "20240201", "K1", {{"C1", "2", "100"}, {"C3", "1", "50"}}));
    Pago(PagoSimple("G3", "20240201", "K2", {{"C3", "1", "50"}}));
    // The indices are loaded once the contracts and payments have been added; a test that adds
    // more records must load them again before opening the window.
    CargarIndicesAlmacen(false);
    Config().FechaPlanillaGeneral = QStringLiteral("20240201");
    OpcionesInformes& o = OpcionesVentanasInforme();
    // These options hold 0 for unticked and -1 for ticked, so here the window opens on the single
    // contract K1.
    o.TodosContratistasPlanilla = 0;
    o.PlanillaContratista = QStringLiteral("K1");
  }
  void TearDown() override {
    // Closing can write the chosen contract to the .KJ file and store the options, so it has to
    // happen before the base class tears the store down.
    if (Planilla* v = VentanaPlanillaAbierta()) {
      v->close();
      delete v;
    }
    // Qt handles deferred deletions when control returns to an event loop, which these tests do
    // not run, so they are delivered by hand to keep objects from one test out of the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A dialog script is a lambda belonging to one test; it is removed so that it cannot answer
    // dialogs in a later one.
    FijarGuionDialogos(nullptr);
    PlanillaPrueba::TearDown();
  }
  // Each pick window answers "" and then the text, as the real one writes its label.
  void Elegir(const QString& respuesta) {
    EnganchesInforme().MostrarVentana = [this, respuesta](const ParametrosVentana& p) {
      // Requests accumulate over the whole test, even when the answer is replaced, so the tests
      // index them by order and check the running total.
      pedidas_.push_back(p);
      p.EtiquetaRetornoVentana(QString());
      p.EtiquetaRetornoVentana(respuesta);
      return ResultadoVentana{};
    };
  }
  // The event goes straight to the grid's view and is handled before sendEvent returns, so
  // keyboard focus does not matter and the results can be checked on the next line.
  static void Tecla(Planilla* v, int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, tecla, m);
    QCoreApplication::sendEvent(v->Vista(), &e);
  }
  // Uses EXPECT because the fatal ASSERT macros need a function returning void. The caller
  // therefore has to stop by itself on a null pointer, which is why an ASSERT_NE follows the
  // calls.
  Planilla* Abrir() {
    MostrarPlanilla(TipoPagoGeneral);
    Planilla* v = VentanaPlanillaAbierta();
    EXPECT_NE(v, nullptr);
    return v;
  }
  std::string Kj() const { return LeerBytes(base_ + QStringLiteral(".KJ")); }
  std::vector<ParametrosVentana> pedidas_;
};

// The fixture registers no payment of this type, so the request must end in an information message
// with no window left behind.
TEST_F(VentanaPlanilla, SinPagosNoAbre) {
  MostrarPlanilla(TipoPagoManoObra);
  EXPECT_EQ(VentanaPlanillaAbierta(), nullptr);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se han registrado Pagos por Contratos de Mano de Obra"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, int(Msg::Informacion));
}

// Loading: caption, tools, options, information lines, the date list and the sheet.
TEST_F(VentanaPlanilla, CargaConContratoElegido) {
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("PLANILLA DE PAGOS CONTRATOS GENERALES"));
  EXPECT_EQ(v->NumeroBotones(), 7);
  // Buttons start at x = 20 and advance 67 each, so the seventh, index 6, lies at 20 + 402 = 422.
  EXPECT_EQ(v->BotonesHerramienta()[6].left, 20 + 67 * 6);
  EXPECT_EQ(v->BotonesHerramienta()[0].top, 16);
  EXPECT_EQ(v->BotonesHerramienta()[2].tooltip, QStringLiteral(" Historial del Contrato [Ctrl+H] "));
  EXPECT_GE(v->picBarra()->height(), 100);
  EXPECT_GT(v->picBarra()->height(), v->lblInfo(3)->geometry().bottom());
  EXPECT_EQ(v->chkTodosProveedores()->text(), QStringLiteral("Todos los Con&tratos"));
  EXPECT_TRUE(v->chkTodosCentros()->isChecked());
  EXPECT_FALSE(v->chkTodosProveedores()->isChecked());
  EXPECT_TRUE(v->imgTool(2)->isEnabled());
  EXPECT_TRUE(v->chkDesglosar()->isEnabled());
  EXPECT_EQ(v->lblInfo(1)->text(), QStringLiteral("[FECHA DE CORTE: ") +
                                       QString::fromStdString(ConvertirFechaTexto("20240201")) + u']');
  EXPECT_EQ(v->lblInfo(2)->text(), QStringLiteral("[CONTRATO: K1 - NUMERO: K1 - ]"));
  EXPECT_EQ(v->lblInfo(3)->text(), QStringLiteral("[CONTRATISTA: P1 - PROVEEDOR P1]"));
  // The file is a run of eight-character dates without separators. Three payments give two
  // entries, because G2 and G3 share 20240201.
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaFormatoPlanillaGeneral), "2024011020240201");
  Cuadricula& g = v->Grilla();
  EXPECT_EQ(g.TextMatrix(0, 7), QStringLiteral(" Acta G2"));
  EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("CENTRO C1"));
  EXPECT_EQ(g.TextMatrix(5, 0), QStringLiteral("TOTAL COSTO DIRECTO"));
  EXPECT_EQ(g.TextMatrix(5, 8), QStringLiteral("250"));  // K2's payment is not counted
  EXPECT_FALSE(v->Vista()->isHidden());
}

// The date and contract picks rebuild the sheet; a blank answer or Ctrl+Tab in the pick
// window changes nothing.
TEST_F(VentanaPlanilla, FechaYContratoElegidos) {
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  Elegir(QStringLiteral("20240110"));
  Tecla(v, Qt::Key_I, Qt::ControlModifier);
  ASSERT_EQ(pedidas_.size(), 1u);
  EXPECT_EQ(pedidas_[0].TituloVentana, QStringLiteral(" Fechas de Pagos "));
  EXPECT_EQ(pedidas_[0].RutaVentana, RutasAlmacen().RutaFormatoPlanillaGeneral);
  EXPECT_EQ(pedidas_[0].NumeroVentana, 47);
  EXPECT_EQ(Config().FechaPlanillaGeneral, QStringLiteral("20240110"));
  EXPECT_EQ(v->Grilla().TextMatrix(0, 7), QStringLiteral(" Acta G1"));
  // Entry 3 of this work file carries the cut-off date, so it shows whether the files were rebuilt
  // and not just the grid.
  EXPECT_EQ(Descuentos()[3], "20240110");

  Elegir(QStringLiteral("K2"));
  Tecla(v, Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(pedidas_.size(), 2u);
  EXPECT_EQ(pedidas_[1].TituloVentana, QStringLiteral(" Contratos "));
  EXPECT_EQ(pedidas_[1].NumColumnasVentana, 6);
  EXPECT_EQ(pedidas_[1].NumeroVentana, 4);
  EXPECT_EQ(OpcionesVentanasInforme().PlanillaContratista, QStringLiteral("K2"));
  EXPECT_EQ(v->lblInfo(2)->text(), QStringLiteral("[CONTRATO: K2 - NUMERO: K2 - ]"));

  // Both work files are kept as bytes, to prove afterwards that the ignored answers left them
  // identical.
  const std::string planilla = BytesPlanilla(), descuentos = LeerBytes(RutasAlmacen().RutaTrabajoDescripcionPlanilla);
  ReiniciarControlTransaccion();
  ControlPruebasTransaccion().FallarEnEscritura = 1;  // a rebuild would now fail and say so
  for (const QString& r : {QString(), kRespuestaControlTab, QStringLiteral("   ")}) {
    Elegir(r);
    Tecla(v, Qt::Key_Tab, Qt::ControlModifier);
    Tecla(v, Qt::Key_I, Qt::ControlModifier);
  }
  ReiniciarControlTransaccion();
  // Two requests came before the loop and its three answers open two pick windows each: 2 + 3 x 2
  // = 8. This proves the windows were really asked for and their answers discarded.
  EXPECT_EQ(pedidas_.size(), 8u);
  EXPECT_EQ(OpcionesVentanasInforme().PlanillaContratista, QStringLiteral("K2"));
  EXPECT_EQ(Config().FechaPlanillaGeneral, QStringLiteral("20240110"));
  EXPECT_EQ(BytesPlanilla(), planilla);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaTrabajoDescripcionPlanilla), descuentos);
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("No fue posible")));
}

// A failed rebuild says so and leaves the sheet as it was.
TEST_F(VentanaPlanilla, FalloAlRegenerar) {
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  const QString antes = v->Grilla().TextMatrix(0, 7);
  // Resetting before arming starts the control afresh after the opening of the window, which
  // writes work files itself. The second reset disarms it before the checks.
  ReiniciarControlTransaccion();
  ControlPruebasTransaccion().FallarEnEscritura = 2;
  Elegir(QStringLiteral("20240110"));
  Tecla(v, Qt::Key_I, Qt::ControlModifier);
  ReiniciarControlTransaccion();
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar")));
  EXPECT_EQ(v->Grilla().TextMatrix(0, 7), antes);
  // The file still has the old date, so the failed rebuild did not leave it half changed: grid and
  // work files continue to agree.
  EXPECT_EQ(Descuentos()[3], "20240201");
}

// All contracts: Ctrl+Tab and Ctrl+H answer with their messages and pick nothing.
TEST_F(VentanaPlanilla, TodosLosContratos) {
  OpcionesVentanasInforme().TodosContratistasPlanilla = -1;
  // The breakdown is requested on purpose, to show that it is ignored while all contracts are
  // listed and takes effect once a single one is shown.
  OpcionesVentanasInforme().DesglosarAnterioresPlanilla = -1;
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->imgTool(2)->isEnabled());
  EXPECT_FALSE(v->imgTool(3)->isEnabled());
  EXPECT_FALSE(v->chkDesglosar()->isEnabled());
  EXPECT_EQ(v->lblInfo(2)->text(), QStringLiteral("[Todos los Contratos]"));
  EXPECT_EQ(Descuentos()[1], "ACTAS");  // no breakdown with all contracts
  Elegir(QStringLiteral("K2"));
  Tecla(v, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe desactivar la opción <Todos los Contratos> para elegir uno"));
  Tecla(v, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("Debe desactivar la opción <Todos los Contratos> para ver el historial de un solo Contrato"));
  EXPECT_TRUE(pedidas_.empty());
  // G2 gives 250 and K2's G3 adds 50. G1 is earlier than the cut-off date and does not enter this
  // column.
  EXPECT_EQ(v->Grilla().TextMatrix(5, 8), QStringLiteral("300"));  // both contracts' acta payments

  // Back to one contract: tools enabled, the breakdown box counts again.
  v->chkTodosProveedores()->click();
  EXPECT_EQ(OpcionesVentanasInforme().TodosContratistasPlanilla, 0);
  EXPECT_TRUE(v->imgTool(2)->isEnabled());
  EXPECT_EQ(Descuentos()[0], "1");
  EXPECT_EQ(Descuentos()[1], "20240110");
  EXPECT_EQ(v->Grilla().TextMatrix(0, 5), QStringLiteral(" Acta G1"));
}

// Unticking "Todos los Contratos" with no contract chosen (as after a store is opened, the
// choice blank) or with a code that names no contract: "[No hay selección]", and the grid
// lists every centre with every amount empty, as the work files hold them; the sheet of
// all contracts had them.
TEST_F(VentanaPlanilla, SinContratoElegidoNoHayCifras) {
  for (const QString codigo : {QString(), QStringLiteral("K9")}) {
    SCOPED_TRACE(codigo.toStdString());
    // Set again on each pass, because the click further down leaves the option at 0.
    OpcionesVentanasInforme().TodosContratistasPlanilla = -1;
    OpcionesVentanasInforme().PlanillaContratista = codigo;
    Planilla* v = Abrir();
    ASSERT_NE(v, nullptr);
    // Amounts in the cells right of the activity and its unit, under the headings.
    auto cifras = [&] {
      const Cuadricula& g = v->Grilla();
      QStringList hay;
      // Only digits 1 to 9 count as an amount, so blank cells and zeros pass. Each hit is kept
      // with its row name, so a failure tells which cells were filled.
      for (int f = g.FixedRows(); f < g.Rows(); ++f)
        for (int c = 2; c < g.Cols(); ++c)
          if (g.TextMatrix(f, c).contains(QRegularExpression(QStringLiteral("[1-9]"))))
            hay << g.TextMatrix(f, 0) + QStringLiteral(": ") + g.TextMatrix(f, c);
      return hay;
    };
    // Confirms that the sheet of all contracts does show amounts; otherwise the empty result after
    // the click would prove nothing.
    EXPECT_FALSE(cifras().isEmpty());
    v->chkTodosProveedores()->click();
    EXPECT_EQ(v->lblInfo(2)->text(), QStringLiteral("[No hay selección]"));
    EXPECT_TRUE(cifras().isEmpty()) << cifras().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(v->Grilla().TextMatrix(2, 0), QStringLiteral("CENTRO C1"));
    EXPECT_EQ(v->Grilla().TextMatrix(4, 0), QStringLiteral("CENTRO C3"));
    // The work file: every centre, none contracted, no amount.
    const std::string planilla = BytesPlanilla();
    const size_t largo = size_t(ValoresPlanilla().LargoRegistroPlanilla);
    // One fixed-length record per centre, with nothing between records, so three centres give
    // exactly three lengths.
    ASSERT_EQ(planilla.size(), 3 * largo);
    for (size_t r = 0; r < 3; ++r) {
      const std::string reg = planilla.substr(r * largo, largo);
      // The search begins at offset 106 because text such as "CENTRO C1" has nonzero digits of its
      // own and could match. From there on, zeros and blanks are accepted.
      EXPECT_EQ(reg.find_first_of("123456789", 106), std::string::npos) << reg;
    }
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    // The window is destroyed completely so that the next code is tested on a newly loaded one.
    v->close();
    delete v;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// "Todos los Centros" only refills: no new work files.
TEST_F(VentanaPlanilla, TodosLosCentrosSoloRellena) {
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Grilla().TextMatrix(4, 0), QStringLiteral("CENTRO C3"));
  ReiniciarControlTransaccion();
  // Any attempt to write work files would now fail and show a message, so the empty message list
  // below means that the click only refilled the grid.
  ControlPruebasTransaccion().FallarEnEscritura = 1;
  v->chkTodosCentros()->click();
  ReiniciarControlTransaccion();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  // The total moves up from row 5 to row 4, leaving two centre rows; K1 contracts C1 and C2 but
  // not C3.
  EXPECT_EQ(v->Grilla().TextMatrix(4, 0), QStringLiteral("TOTAL COSTO DIRECTO"));
  v->close();
  // The option is checked after closing, which is when the window must have stored the state of
  // its boxes.
  EXPECT_EQ(OpcionesVentanasInforme().PlanillaTodosCentros, 0);
}

// Closing keeps the chosen contract in <store>.KJ; without one the file stays as it was.
TEST_F(VentanaPlanilla, CierreYArchivoKj) {
  // A file holding only spaces counts as no contract, and since none is chosen on closing, those
  // same bytes must survive.
  EscribirBytes(base_ + QStringLiteral(".KJ"), "   \r\n");
  OpcionesVentanasInforme().PlanillaContratista = QString();
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->lblInfo(2)->text(), QStringLiteral("[No hay selección]"));
  v->close();
  EXPECT_EQ(Kj(), "   \r\n");

  // The stored option is still blank, so the contract can only come from this file when the window
  // opens again.
  EscribirBytes(base_ + QStringLiteral(".KJ"), "K2\r\n");
  v = Abrir();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(OpcionesVentanasInforme().PlanillaContratista, QStringLiteral("K2"));
  Elegir(QStringLiteral("K1"));
  Tecla(v, Qt::Key_Tab, Qt::ControlModifier);
  // Escape closes the window without destroying it on the spot, so the pointer can still be
  // queried on the next line.
  Tecla(v, Qt::Key_Escape);
  EXPECT_TRUE(v->isHidden());
  EXPECT_EQ(Kj(), "K1\r\n");
}

// The history marks the chosen contract alone, byte 14012 written in place, and opens
// through the report windows' hook.
TEST_F(VentanaPlanilla, HistorialDelContrato) {
  // K2 is marked beforehand so that the test also proves an old mark is cleared. Registro counts
  // records from 1, and PosSeleccion counts bytes from 1, hence the -1 when indexing the string.
  std::string k2 = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 2);
  k2[RegContrato::PosSeleccion - 1] = 'M';
  EscribirBytes(RutasAlmacen().RutaContratos, Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1) + k2);
  // The expected content is the whole file with two bytes changed: K1 gains the mark and K2, one
  // record length further on, loses it. Comparing everything also catches a changed length or any
  // other altered byte.
  std::string esperado = LeerBytes(RutasAlmacen().RutaContratos);
  esperado[RegContrato::PosSeleccion - 1] = 'M';
  esperado[RegContrato::Largo + RegContrato::PosSeleccion - 1] = ' ';
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  QStringList abiertas;
  EnganchesInforme().AbrirHistorial = [&](const QString& p) { abiertas << p; };
  Tecla(v, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("PLANILLA")});
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos), esperado);
  // Without histories the user is told.
  EnganchesInforme().AbrirHistorial = nullptr;
  Tecla(v, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), kTextoNoDisponible);
}

// A double click on a body row opens the history of the chosen contract, and does nothing
// while all contracts are listed.
TEST_F(VentanaPlanilla, DobleClickEnUnaFila) {
  // The list is shared by both passes: the first adds one entry and the second must add none, so
  // the expected size is 1 both times.
  QStringList abiertas;
  EnganchesInforme().AbrirHistorial = [&](const QString& p) { abiertas << p; };
  for (const int todos : {0, -1}) {
    // Closing stores the window's own options. If it happened after the next assignment, it could
    // overwrite the value this pass needs.
    if (Planilla* anterior = VentanaPlanillaAbierta()) anterior->close();  // it keeps its options
    OpcionesVentanasInforme().TodosContratistasPlanilla = todos;
    Planilla* v = Abrir();
    ASSERT_NE(v, nullptr);
    GuionUsuario::Limpiar();
    v->Grilla().Row(3);
    emit v->Vista()->doubleClicked(v->Vista()->model()->index(3, 0));
    EXPECT_EQ(abiertas.size(), 1) << todos;
    // Unlike Ctrl+H, a double click with all contracts listed stays silent, so no message is
    // expected in either pass.
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << todos;
  }
}

// Print and export through "Imprimir Tabla": the export offers PLANILLA in the user's data
// folder, where the PDF dialog opens; printing to a PDF file writes the sheet.
TEST_F(VentanaPlanilla, ImprimeYExporta) {
  RegistrarImpresionTablas();
  CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO NORTE");
  const QString pdf = Datos() + QStringLiteral("planilla.pdf");
  // The scripted text answers are used in order: this one for the printer setup, the next for the
  // export and the last for printing. Changing the order of the actions means changing the order
  // of the answers.
  GuionUsuario::ResponderTexto(pdf);
  ASSERT_TRUE(ConfigurarImpresora(nullptr));
  const QString libro = Datos() + QStringLiteral("planilla.xlsx");
  GuionUsuario::ResponderTexto(libro, true, Datos() + QStringLiteral("PLANILLA"));
  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea imprimir la tabla?"));
  GuionUsuario::ResponderTexto(pdf);
  // Runs for the dialogs opened during the test. In the print dialog it exports first and then
  // prints, matching the order of the queued answers; a dialog that has not been accepted is
  // rejected so that it does not wait for a user.
  FijarGuionDialogos([&](QDialog& d) {
    if (auto* p = dynamic_cast<PrintGridDlg*>(&d)) {
      p->cmdExporta->click();
      p->cmdImprimir->click();
    }
    if (d.result() != QDialog::Accepted) d.reject();
  });
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  Tecla(v, Qt::Key_P, Qt::ControlModifier);
  QuitarImpresionTablas();
  QProcess texto;
  // Needs pdftotext on the path; the final "-" sends the text to standard output. If the program
  // cannot start, the output is empty and the text checks fail.
  texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  texto.waitForFinished(60000);
  const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
  EXPECT_TRUE(impreso.contains(QStringLiteral("EDIFICIO NORTE"))) << impreso.left(400).toStdString();
  EXPECT_TRUE(impreso.contains(QStringLiteral("NETO A PAGAR")));
  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
  bool neto = false;
  // The label is looked for in any cell of the first sheet, so the test does not depend on its
  // position.
  for (const auto& [pos, celda] : hojas.at(0).celdas)
    if (celda.texto == QStringLiteral("NETO A PAGAR")) neto = true;
  EXPECT_TRUE(neto);
}

// A sheet with the breakdown, concepts and a signature, as shown: it fits the screen.
TEST_F(VentanaPlanilla, DesgloseEnPantalla) {
  // The money decimals and the cut-off date are set again after the defaults are loaded, since
  // this test cannot rely on the fixture's values from here on.
  ConfiguracionPredeterminada();
  Config().DecimalesDinero = 0;
  Config().FechaPlanillaGeneral = QStringLiteral("20240201");
  std::string k = NuevoContrato("K5", "P1", {{"C1", "40", "1250"}, {"C2", "12", "830.5"}}, "10%");
  FijarCampoContrato(k, RegContrato::ConceptoDescuento1, "ADMINISTRACION");
  FijarCampoContrato(k, RegContrato::ValorDescuento1, "8%");
  FijarCampoContrato(k, RegContrato::ConceptoDescuento2, "UTILIDAD");
  FijarCampoContrato(k, RegContrato::ValorDescuento2, "5%");
  FijarCampoContrato(k, RegContrato::Observaciones, "ESTRUCTURA TORRE B");
  Contrato(k);
  Pago(NuevoPago("G7", "20240115", "K5", {{"C1", "10", "1250"}}, {{"ADMINISTRACION", "8%"}, {"UTILIDAD", "5%"}},
                 "10%", "5%"));
  Pago(NuevoPago("G8", "20240125", "K5", {{"C1", "8", "1250"}, {"C2", "4", "830.5"}},
                 {{"ADMINISTRACION", "8%"}, {"UTILIDAD", "5%"}}, "10%", "5%"));
  Pago(NuevoPago("G9", "20240201", "K5", {{"C1", "6", "1250"}, {"C2", "3", "830.5"}},
                 {{"ADMINISTRACION", "8%"}, {"UTILIDAD", "5%"}}, "10%", "5%"));
  // K5 and its payments were added after the fixture loaded the indices, so they are loaded again
  // before the window looks for them.
  CargarIndicesAlmacen(false);
  Firmas().TextosFirmas[18] = QStringLiteral("RESIDENTE DE OBRA");
  Firmas().TextosFirmas[20] = QStringLiteral("INTERVENTORIA");
  OpcionesVentanasInforme().PlanillaContratista = QStringLiteral("K5");
  OpcionesVentanasInforme().DesglosarAnterioresPlanilla = -1;
  Planilla* v = Abrir();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Grilla().Cols(), 17);
  // G7 and G8 precede the cut-off date and G9 falls on it. With the breakdown on, the oldest
  // payment has its own heading, starting at column 5.
  EXPECT_EQ(v->Grilla().TextMatrix(0, 5), QStringLiteral(" Acta G7"));
  // Lets pending layout and window events take effect before positions and sizes are measured.
  QCoreApplication::processEvents();
  const QRect util = v->screen()->availableGeometry();
  // For a top-level window pos() includes the frame but size() does not, so the frame margins are
  // added to the size to get the full area occupied on screen.
  const QRect conMarco(v->pos(), v->size().grownBy(MarcoVentana(*v)));
  EXPECT_TRUE(util.contains(conMarco)) << conMarco.x() << "," << conMarco.y() << " " << conMarco.width() << "x"
                                       << conMarco.height() << " in " << util.width() << "x" << util.height();
  // The information lines end before the options at their right.
  for (int i = 1; i <= 3; ++i)
    EXPECT_LT(v->lblInfo(i)->geometry().right(), v->chkDesglosar()->x()) << i;
  CapturarPantalla(QStringLiteral("planilla_desglose"));
  Capturar(*v, QStringLiteral("planilla_desglose_ventana.png"));
}

}  // namespace
}  // namespace velmara::prueba
