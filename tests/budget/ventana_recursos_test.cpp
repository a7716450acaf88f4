/*
 * Drives the supply windows over a warehouse written to disk: a builder or a menu click produces a
 * work file, a window lists it in a grid, and the checks read cells, header fields, file bytes and
 * the boxes shown. The menu entries run their dialogs and questions before they return, so the
 * dialog script and the answers are queued ahead of the click. Mode, options and rights are
 * global, so a test sets them before it opens its window and the fixture puts the modes back
 * afterwards. The last test adds a real main window and checks that closing the report hands the
 * input back to it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "budget/consumo_equivalente.h"
#include "budget/insumos_recursos.h"
#include "editor/dialogo_periodo.h"
#include "budget/ventanas_comparativos.h"
#include "editor/fechas_cronograma.h"
#include "kernel/almacen.h"
#include "kernel/permisos.h"
#include "platform/mensajes.h"
#include "platform/cuadricula_vista.h"
#include "platform/ventanas.h"
#include "shell/ventana_avance.h"
#include "tests/budget/almacen_comparativo.h"

namespace velmara {
namespace {

using prueba::LeerBytes;

// The windows are reached through global accessors and can outlive the body of a test that stops
// at a failed assertion, so cleaning up belongs here and not at the end of each test.
class VentanaRecursos : public prueba::AlmacenComparativo {
 protected:
  void SetUp() override {
    AlmacenComparativo::SetUp();
    Config().FondoInformes = 0xFFFFFF;
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    Cronograma().FechaInicioAvance = "20240105";
    CabeceraAlmacen().NombreObra = QStringLiteral("OBRA DE PRUEBA");
    // The header is saved after the name is set, so memory and file agree if a step reads it back.
    ASSERT_TRUE(GrabarCabeceraAlmacen());
  }
  void TearDown() override {
    if (RecsVsIns* v = VentanaRecsVsInsAbierta()) v->close();
    if (ConsEquiv* v = VentanaConsEquivAbierta()) v->close();
    // A script may hold references to locals of the test body, which are gone by now, so it must
    // not stay installed for the next test.
    FijarGuionDialogos(nullptr);
    // Both modes are process-wide: left on, the next comparison would open as a plan or with an
    // eleventh column.
    ModoPlanSuministros() = 0;
    MostrarVinculoRecursos() = 0;
    EntornoPrueba::TearDown();
  }
  // Looks below the headings and gives the first row whose first cell is the code, without its
  // padding. A missing code gives -1, which is why callers check for a row above 0 before they
  // rely on it.
  static int Fila(Cuadricula& g, const char* codigo) {
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
      if (g.TextMatrix(r, 0).trimmed() == QLatin1String(codigo)) return r;
    return -1;
  }
};

// The comparison: "(*) " only before a consumption above the budget; "&Vínculo " adds the
// link as eleventh column and rebuilds; the progress option rebuilds the file; a heading
// or total row opens nothing, a data row goes to the insumo (here refused by the rights).
TEST_F(VentanaRecursos, Comparativo) {
  // The builder reports a failure as text, so an empty string means that the work file is there
  // for the window to load.
  ASSERT_EQ(GenerarInsumosVsRecursos(), QString());
  ModoPlanSuministros() = 0;
  auto v = std::make_unique<RecsVsIns>();
  v->CargarRecsVsIns();
  Cuadricula& g = v->Grilla();
  EXPECT_TRUE(v->windowTitle().startsWith(QStringLiteral("INFORME COMPARATIVO INSUMOS VS RECURSOS - OBRA DE PRUEBA [")));
  EXPECT_EQ(v->Label2()->text(), QStringLiteral("Fecha de Proyección 2024/03/01"));
  EXPECT_EQ(g.Cols(), 10);
  const struct {
    const char* insumo;
    // Three consumptions carry the mark and two do not, so both outcomes are covered; "0.5" also
    // shows that a fraction is not rounded away.
    const char* consumido;
  } casos[] = {{"INS1", "(*) 82"}, {"INS2", "(*) 22"}, {"INS2B", "1"}, {"INS3", "0.5"}, {"INS9", "(*) 5"}};
  for (const auto& c : casos) {
    const int r = Fila(g, c.insumo);
    ASSERT_GT(r, 0) << c.insumo;
    EXPECT_EQ(g.TextMatrix(r, 8).trimmed(), QString::fromLatin1(c.consumido)) << c.insumo;
  }

  // click() takes the path of a user's click, signals included, so the handler has already rebuilt
  // the grid when the next line reads it. Columns count from 0, hence index 10 for the eleventh.
  v->Check3()->click();
  EXPECT_EQ(MostrarVinculoRecursos(), 1);
  EXPECT_EQ(g.Cols(), 11);
  EXPECT_EQ(g.TextMatrix(0, 10).trimmed(), QStringLiteral("Vínculo"));
  EXPECT_EQ(g.TextMatrix(Fila(g, "INS2B"), 10).trimmed(), QStringLiteral("R2"));

  // The bytes are kept from before the click: a rebuild from the other progress source must change
  // the contents, which says more than a new file time.
  const std::string antes = LeerBytes(RutasAlmacen().RutaTrabajoRecursosInsumos);
  v->Option1(1)->click();
  EXPECT_NE(CabeceraAlmacen().OpcionAvanceRecursos, 0);
  EXPECT_NE(LeerBytes(RutasAlmacen().RutaTrabajoRecursosInsumos), antes);

  // With the rights withdrawn the drill-down ends in a refusal box. That box proves that the data
  // row led to the insumo without a further form having to be opened.
  Permisos().NivelAcceso = -1;
  const QString rehusado = QStringLiteral("Su nivel de acceso no le permite acceder a INSUMOS");
  // An empty fourth column tells headings and totals from data rows. Row(r) moves the current row,
  // which is the one Profundizar() acts on.
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    if (!g.TextMatrix(r, 3).trimmed().isEmpty()) continue;
    g.Row(r);
    v->Definicion().Profundizar();  // a question here would have no answer
  }
  g.Row(Fila(g, "INS1"));
  v->Definicion().Profundizar();
  EXPECT_TRUE(GuionUsuario::SeMostro(rehusado));
  v->close();
}

// The supply plan: its columns, subtotals and grand total of the value required, none in
// the third order; the comparison's options are neither shown nor changed.
TEST_F(VentanaRecursos, PlanDeSuministros) {
  ASSERT_EQ(GenerarInsumosVsRecursos(), QString());
  // Both options of the comparison get known values before the plan opens. The link is on, which
  // would give the comparison one more column, so the 8 columns below also show that the plan
  // ignores it.
  CabeceraAlmacen().OpcionAvanceRecursos = 0;
  MostrarVinculoRecursos() = 1;
  ModoPlanSuministros() = -1;
  auto v = std::make_unique<RecsVsIns>();
  v->CargarRecsVsIns();
  // The window has to be shown first: a child of a hidden window is never visible, and the two
  // visibility checks below would pass without proving anything.
  v->show();
  Cuadricula& g = v->Grilla();
  EXPECT_TRUE(v->windowTitle().startsWith(QStringLiteral("PLAN DE SUMINISTROS - ")));
  EXPECT_FALSE(v->Check3()->isVisible());
  EXPECT_FALSE(v->Option1(0)->isVisible());
  EXPECT_EQ(g.Cols(), 8);
  EXPECT_EQ(g.TextMatrix(0, 7).trimmed(), QStringLiteral("Vlr Requerido"));
  EXPECT_EQ(g.TextMatrix(Fila(g, "INS2B"), 7).trimmed(), QStringLiteral("7286.50"));
  // Rows without a group that carry a value: subtotals and the total, the last carrying
  // the sum of every insumo's value.
  auto sinGrupo = [&] {
    // Each comparison yields true or false, so a row adds 1 when its group is empty and its value
    // is not.
    int n = 0;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
      n += g.TextMatrix(r, 3).trimmed().isEmpty() && !g.TextMatrix(r, 7).trimmed().isEmpty();
    return n;
  };
  EXPECT_GT(sinGrupo(), 0);
  // The grand total is the last row with a value, so the search goes up from the bottom past rows
  // with an empty value cell.
  int total = g.Rows() - 1;
  while (total > 0 && g.TextMatrix(total, 7).trimmed().isEmpty()) --total;
  // The negative values are subtracted and not cut off at zero: the sum is 4260.75, while the two
  // positive ones alone would give 7842.25.
  EXPECT_DOUBLE_EQ(ConvertirEnNumero(g.TextMatrix(total, 7)), -1482 - 1482 + 7286.5 + 555.75 - 617.5);
  v->PulsarBoton(3);
  EXPECT_EQ(sinGrupo(), 0);
  // Starts at the second data row because it looks back one row. Equal neighbours are allowed, and
  // a row with an empty second column is skipped.
  for (int r = g.FixedRows() + 1; r < g.Rows(); ++r) {
    if (!g.TextMatrix(r, 1).isEmpty()) { EXPECT_LE(g.TextMatrix(r - 1, 1), g.TextMatrix(r, 1)); }
  }
  v->close();
  // Read after the close, so that a value written back on closing would be noticed too.
  EXPECT_EQ(CabeceraAlmacen().OpcionAvanceRecursos, 0);
  EXPECT_EQ(MostrarVinculoRecursos(), 1);
}

// The menus: the plan asks its projection date and leaves FechaFinComparacion as it was;
// without a schedule it refuses; the comparison opens as the comparison.
TEST_F(VentanaRecursos, Menus) {
  CabeceraAlmacen().FechaInicioComparacion = QStringLiteral("20240105");
  CabeceraAlmacen().FechaFinComparacion = QStringLiteral("20240201");
  // An empty stored date stands for a plan never asked for before, so the first dialog must
  // propose the comparison's end, 20240201.
  CabeceraAlmacen().FechaFinComparacionGuardada.clear();
  int veces = 0;
  FijarGuionDialogos([&](QDialog& d) {
    auto* f = dynamic_cast<FechasCrono*>(&d);
    // A failed ASSERT here leaves the script and not the test; the count checked after the click
    // is what shows that the dialog really came up.
    ASSERT_NE(f, nullptr);
    ++veces;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Plan de Suministros"));
    // The stored projection date once there is one, the comparison's end before.
    EXPECT_EQ(f->Texto(1)->text(), veces == 1 ? QStringLiteral("20240201") : QStringLiteral("20240301"));
    f->Texto(1)->setText(QStringLiteral("20240301"));
    f->ClickAceptar();
  });
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  ClickPlanSuministros();
  EXPECT_EQ(veces, 1);
  RecsVsIns* v = VentanaRecsVsInsAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->Plan());
  EXPECT_EQ(v->Label2()->text(), QStringLiteral("Fecha de Proyección 2024/03/01"));
  EXPECT_EQ(CabeceraAlmacen().FechaFinComparacion, QStringLiteral("20240201"));
  EXPECT_EQ(CabeceraAlmacen().FechaFinComparacionGuardada, QStringLiteral("20240301"));
  EXPECT_TRUE(QFile::exists(RutasAlmacen().RutaTrabajoRecursosInsumos));
  prueba::CapturarPantalla(QStringLiteral("plan_suministros"));
  v->close();
  // No event loop runs in the test, so a deletion posted by the close would stay pending; it is
  // delivered here before the next window opens.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Cancel at the question writes nothing and still gives the date back.
  QFile::remove(RutasAlmacen().RutaTrabajoRecursosInsumos);
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Desea recalcular el presupuesto?"));
  ClickPlanSuministros();
  EXPECT_EQ(VentanaRecsVsInsAbierta(), nullptr);
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaTrabajoRecursosInsumos));
  EXPECT_EQ(CabeceraAlmacen().FechaFinComparacion, QStringLiteral("20240201"));

  // The first script insists on the plan's title and dates, so the comparison gets one that just
  // accepts what is proposed.
  FijarGuionDialogos([&](QDialog& d) {
    auto* f = dynamic_cast<FechasCrono*>(&d);
    ASSERT_NE(f, nullptr);
    f->ClickAceptar();
  });
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  ClickComparativoRecursos();
  v = VentanaRecsVsInsAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->Plan());
  prueba::CapturarPantalla(QStringLiteral("insumos_vs_recursos"));
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // No answer is queued for this click: the refusal has to come before the recalculation question.
  QFile::remove(base_ + QStringLiteral(".CRN"));
  ClickPlanSuministros();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se encontró cronograma en el presupuesto asociado")));
  EXPECT_EQ(VentanaRecsVsInsAbierta(), nullptr);
  EXPECT_EQ(CabeceraAlmacen().FechaFinComparacion, QStringLiteral("20240201"));
}

// "Consumos Equivalentes": refused without insumos; otherwise the question, the period,
// "Reconstruir Informe" when the file is stale (No shows the file as it was), and the
// window with the descriptions of insumos and centres.
TEST_F(VentanaRecursos, ConsumoEquivalente) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // Kept before the file is emptied, because the records are needed again below.
  const std::string insumos = LeerBytes(r.RutaInsumos);
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaInsumos, ""));
  ClickConsumoEquivalente();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No existe ningún Insumo en el almacén.")));
  EXPECT_EQ(VentanaConsEquivAbierta(), nullptr);

  std::string elegido = insumos.substr(0, RegInsumo::Largo);
  // Positions in a record count from 1 and string indexes from 0, hence the minus one. The other
  // records are appended unchanged.
  elegido[RegInsumo::PosMarcaEnUso - 1] = 'M';
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaInsumos, elegido + insumos.substr(RegInsumo::Largo)));
  std::string pago = prueba::Pago({{"CEN1", "5", "1"}});
  // The payment falls inside the period set below, 20240101 to 20240131.
  FijarCampo(pago, Diseno(TipoRegistro::Pago).Campo(RegPago::Fecha), "20240115");
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaPagosGenerales, pago));
  CabeceraAlmacen().DesdeConsumoEquivalente = QStringLiteral("20240101");
  CabeceraAlmacen().HastaConsumoEquivalente = QStringLiteral("20240131");
  int periodos = 0;
  FijarGuionDialogos([&](QDialog& d) {
    auto* p = dynamic_cast<PeriodoDlg*>(&d);
    ASSERT_NE(p, nullptr);
    ++periodos;
    p->ClickAceptar();
  });
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el Informe AHORA?"));
  ClickConsumoEquivalente();
  EXPECT_EQ(periodos, 1);
  ConsEquiv* v = VentanaConsEquivAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->lblPeriodo()->text(), QStringLiteral("2024/01/01 - 2024/01/31"));
  Cuadricula& g = v->Grilla();
  EXPECT_EQ(g.Cols(), 4);
  // INS1 (R1) in I1 and I4: CEN1 paid 5 of 10, CEN5 nothing.
  const int insumo = Fila(g, "INS1"), centro = Fila(g, "CEN1");
  ASSERT_GT(insumo, 0);
  ASSERT_GT(centro, 0);
  EXPECT_EQ(g.TextMatrix(insumo, 1), QStringLiteral("DESCRIPCION INS1 [UND]"));
  EXPECT_EQ(g.TextMatrix(centro, 1), QStringLiteral("CENTRO CEN1"));
  EXPECT_EQ(g.TextMatrix(centro, 2).trimmed(), QStringLiteral("35"));
  prueba::CapturarPantalla(QStringLiteral("consumo_equivalente"));
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A stale file and No: the window lists the file as it was.
  const std::string antes = LeerBytes(r.RutaConsumoEquivalente);
  // A second payment makes the sources differ from the report, so the old figure further down can
  // come only from the file as it was.
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaPagosGenerales, pago + pago));
  QFile ceq(r.RutaConsumoEquivalente);
  // ReadWrite keeps the contents, and setFileTime() needs an open file. The year 2000 makes the
  // report older than its sources whatever the resolution of the file times.
  ASSERT_TRUE(ceq.open(QIODevice::ReadWrite));
  ASSERT_TRUE(ceq.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
  ceq.close();
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el Informe AHORA?"));
  ClickConsumoEquivalente();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Desea reconstruir el Informe AHORA?")));
  ASSERT_NE(VentanaConsEquivAbierta(), nullptr);
  EXPECT_EQ(LeerBytes(r.RutaConsumoEquivalente), antes);
  EXPECT_EQ(VentanaConsEquivAbierta()->Grilla().TextMatrix(Fila(VentanaConsEquivAbierta()->Grilla(), "CEN1"), 2).trimmed(),
            QStringLiteral("35"));
}

// However "Insumos vs Recursos" is left (Esc from the grid or from a strip control, the
// close box), after the budget was recalculated under the progress window or not, the
// main window takes the mouse again: a click on its menu bar opens the menu.
TEST_F(VentanaRecursos, AlCerrarseLaPrincipalTomaElRaton) {
  InstalarVentanaAvance();
  QMainWindow principal;
  principal.setWindowTitle(QStringLiteral("VELMARA"));
  QMenu* archivo = principal.menuBar()->addMenu(QStringLiteral("&Archivo"));
  archivo->addAction(QStringLiteral("&Salir"));
  principal.setCentralWidget(new QWidget);
  principal.resize(900, 700);
  principal.show();
  principal.activateWindow();
  // A pointer to a local window: it is withdrawn at the end of the test, before the window is
  // destroyed.
  FijarVentanaPrincipal(&principal);
  QApplication::processEvents();
  FijarGuionDialogos([](QDialog& d) {
    auto* f = dynamic_cast<FechasCrono*>(&d);
    ASSERT_NE(f, nullptr);
    f->ClickAceptar();
  });
  auto escEnLaGrilla = [](RecsVsIns* v) {
    v->Vista()->setFocus();
    // The key goes to the native window and not to the widget, so Qt passes it to whatever has the
    // focus, as with a real keyboard.
    QTest::keyClick(v->windowHandle(), Qt::Key_Escape);
  };
  auto escEnLaCasilla = [](RecsVsIns* v) {
    v->Check3()->setFocus();
    QTest::keyClick(v->windowHandle(), Qt::Key_Escape);
  };
  auto cuadroDeCierre = [](RecsVsIns* v) {
    // Sent to the window handle, where the close box of the title bar would also arrive.
    QCloseEvent cierre;
    QApplication::sendEvent(v->windowHandle(), &cierre);
  };
  const struct {
    const char* nombre;
    int recalcular;
    std::function<void(RecsVsIns*)> salir;
  } casos[] = {
      {"recalculado, Esc en la grilla", RespSi, escEnLaGrilla},
      {"recalculado, Esc en la casilla", RespSi, escEnLaCasilla},
      {"recalculado, cuadro de cierre", RespSi, cuadroDeCierre},
      {"sin recalcular, Esc en la grilla", RespNo, escEnLaGrilla},
      {"sin recalcular, cuadro de cierre", RespNo, cuadroDeCierre},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    GuionUsuario::Responder(c.recalcular, QStringLiteral("Desea recalcular el presupuesto?"));
    ClickComparativoRecursos();
    // The pointer turns null if the window deletes itself on closing, so the check after leaving
    // accepts a deleted window as well as a hidden one.
    QPointer<RecsVsIns> v = VentanaRecsVsInsAbierta();
    ASSERT_TRUE(v);
    QApplication::processEvents();
    // The main window must be blocked while the report is open; otherwise finding it enabled
    // afterwards would prove nothing.
    ASSERT_FALSE(principal.isEnabled());
    c.salir(v);
    QApplication::processEvents();
    ASSERT_TRUE(!v || !v->isVisible());
    EXPECT_TRUE(principal.isEnabled());
    const QRect entrada = principal.menuBar()->actionGeometry(archivo->menuAction());
    // The click goes through the native window, so a modal window left behind would swallow it.
    // The entry's centre is in menu bar coordinates and has to be mapped to the window's.
    QTest::mouseClick(principal.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      principal.menuBar()->mapTo(&principal, entrada.center()));
    QApplication::processEvents();
    EXPECT_TRUE(archivo->isVisible());
    // An open menu would take the input of the next case.
    archivo->hide();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An answer left in the queue would otherwise be taken by a later case.
    GuionUsuario::ComprobarRespuestasUsadas();
  }
  FijarVentanaPrincipal(nullptr);
  ReiniciarVentanaAvance();
}

}  // namespace
}  // namespace velmara
