/*
 * Takes the windows that compare a warehouse with its associated budget from the menu click to the
 * closed window. A menu entry asks for dates and recalculation, a builder writes a work file, and
 * the window lists it and writes its options back to the header or the window options. The fixture
 * lays down a small budget and warehouse whose records are linked to each other, so a figure can
 * be followed from file to grid. Paths, header, schedule and rights are global: they are set
 * before a builder runs, and dialog scripts and answers before the click that uses them. Several
 * tests change the budget's files on disk to see what a window does without them.
 */
#include "budget/ventanas_comparativos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include "budget/analisis_reales.h"
#include "budget/archivos_presupuesto.h"
#include "budget/centros_items.h"
#include "budget/cronograma.h"
#include "budget/insumos_recursos.h"
#include "editor/fechas_cronograma.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using prueba::PresupuestoPrueba;

// Starts from a blank record of full length, so fields not set here stay blank and records can be
// joined end to end. Just the code and the link vary; the link names the budget resource that the
// insumo stands for.
std::string Insumo(const std::string& codigo, const std::string& vinculo) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::string r = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo);
  FijarCampo(r, d.Campo(RegInsumo::Descripcion), "CEMENTO");
  FijarCampo(r, d.Campo(RegInsumo::Grupo), "MAT");
  FijarCampo(r, d.Campo(RegInsumo::Vinculo), vinculo);
  return r;
}

// The figures are the same for any centre: quantity 10, progress 4, executed 700. The marks are
// single bytes at positions counted from 1, hence the minus one. Marks other than the one passed
// in have fixed values, so a test can tell whether a write touched more than its own byte.
std::string Centro(const std::string& codigo, const std::string& vinculo, char marca) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  std::string r = RegistroEnBlanco(RegCentro::Largo);
  FijarCampo(r, d.Campo(RegCentro::Codigo), codigo);
  FijarCampo(r, d.Campo(RegCentro::Descripcion), "CENTRO " + codigo);
  FijarCampo(r, d.Campo(RegCentro::Unidad), "M3");
  FijarCampo(r, d.Campo(RegCentro::Cantidad), "10");
  FijarCampo(r, d.Campo(RegCentro::Vinculo), vinculo);
  FijarCampo(r, d.Campo(RegCentro::Avance), "4");
  FijarCampo(r, d.Campo(RegCentro::ValorEjecutado), "700");
  r[RegCentro::PosMarcaResumen - 1] = 'W';  // a neighbour of the mark that must stay
  r[RegCentro::PosMarcaEnUso - 1] = marca;
  r[RegCentro::PosMarca - 1] = 'M';
  return r;
}

// One document with one line: 7 of INS1 at 100 for CEN1. That comes to 700, the executed value
// that Centro() writes, so the document and the centre agree.
std::string Salida() {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string r = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(r, d.Campo(RegDocumento::Consecutivo), "1");
  FijarCampo(r, d.CampoRenglon(1, RegDocumento::RenglonInsumo), "INS1");
  FijarCampo(r, d.CampoRenglon(1, RegDocumento::RenglonCantidad), "7");
  FijarCampo(r, d.CampoRenglon(1, RegDocumento::RenglonValorUnitario), "100");
  FijarCampo(r, RegDocumento::CampoCentro(1), "CEN1");
  return r;
}

// The data hang together by their links: INS1 points to R1, CEN1 to I1 and CEN2 to I2, and the
// extra budget record joins R1 to I1. Changing one code here breaks the chain that the expected
// figures rest on.
class VentanasComparativos : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DecimalesDinero = 2;
    Config().FondoInformes = 0xFFFFFF;
    // The budget gets a folder of its own, which lets a test move it away as a whole while the
    // header still names it.
    ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
    ASSERT_TRUE(QDir().mkpath(Programa()));
    base_ = Datos() + QStringLiteral("ppto/OBRA");
    PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
    ASSERT_TRUE(p.Escribir());
    // Written after the budget's own files, so this record is what the file holds. Its 70 comes
    // back as the projected quantity in the breakdown test.
    std::string rit = RegistroEnBlanco(180);
    FijarCampo(rit, {1, 9}, "R1");
    FijarCampo(rit, {118, 12}, "70");
    FijarCampo(rit, {130, 12}, "28000");
    FijarCampo(rit, {165, 9}, "I1");
    ASSERT_TRUE(prueba::EscribirBytes(p.Ruta("RIT"), rit));
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
    TablaRutasAlmacen& r = RutasAlmacen();
    r.RutaTrabajoApusReales = Programa() + QStringLiteral("APUSR2.TMP");
    r.RutaTrabajoItemsCentros = Programa() + QStringLiteral("IVC.TMP");
    Almacen().AlmacenModificado = 0;
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    CabeceraAlmacen().PresupuestoAsociado = base_;
    // The paths have to be assigned before the schedule is read, since that reads from the
    // associated budget.
    AsignarArchivosPresupuesto(base_);
    ASSERT_TRUE(LeerCronogramaPresupuesto());
    CabeceraAlmacen().FechaFinComparacion = QStringLiteral("20240301");
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaInsumos, Insumo("INS1", "R1")));
    // CEN1 starts with the mark and CEN2 without it, so the drill-down test can see one cleared
    // and the other set.
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaCentros, Centro("CEN1", "I1", 'M') + Centro("CEN2", "I2", ' ')));
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaSalidas, Salida()));
    // Saved last, so the file already holds the associated budget and the end date when a test
    // reads the header back or compares its bytes.
    ASSERT_TRUE(GrabarCabeceraAlmacen());
  }
  void TearDown() override {
    // The accessors return different window types, and a braced list in a range loop needs a
    // single one, hence the casts. A window that is not open gives null and is skipped.
    for (QWidget* w : {static_cast<QWidget*>(VentanaApusRealesAbierta()), static_cast<QWidget*>(VentanaDesglosadoAbierta()),
                       static_cast<QWidget*>(VentanaItemVsCenAbierta()), static_cast<QWidget*>(VentanaRecsVsInsAbierta())})
      if (w) w->close();
    // The script and the history hook can refer to locals of the finished test, so neither may
    // survive it.
    FijarGuionDialogos(nullptr);
    EnganchesInforme().AbrirHistorial = nullptr;
    EntornoPrueba::TearDown();
  }
  // The dates dialog: types the two dates and accepts, or cancels.
  static void Fechas(const char* inicio, const char* fin, bool aceptar, int* veces) {
    // Copies the pointers, not what they point to: the texts are literals, but the counter has to
    // live as long as the script stays installed. It goes up before the choice between accepting
    // and cancelling, so a cancelled dialog counts as well.
    FijarGuionDialogos([=](QDialog& d) {
      auto* f = dynamic_cast<FechasCrono*>(&d);
      ASSERT_NE(f, nullptr);
      ++*veces;
      if (!aceptar) return f->ClickCancelar();
      f->Texto(0)->setText(QString::fromLatin1(inicio));
      f->Texto(1)->setText(QString::fromLatin1(fin));
      f->ClickAceptar();
    });
  }
  QString base_;
};

// The three entries: dates asked when the budget has a schedule (end before start
// exchanged), the recalculation question, the builder, the header, the window.
TEST_F(VentanasComparativos, MenusPreguntanFechasYAbrenSuVentana) {
  // The window types differ, so each lambda turns its pointer into a plain QWidget*, and one loop
  // can serve the three entries.
  struct Caso {
    const char* nombre;
    void (*click)();
    std::function<QWidget*()> ventana;
    QString archivo;
  };
  const Caso casos[] = {
      {"items", &ClickComparativoItems, [] { return VentanaItemVsCenAbierta(); }, RutasAlmacen().RutaTrabajoItemsCentros},
      {"desglosado", &ClickDesglosado, [] { return VentanaDesglosadoAbierta(); }, RutasAlmacen().RutaTrabajoApusReales},
      {"apus", &ClickComparativoApus, [] { return VentanaApusRealesAbierta(); }, RutasAlmacen().RutaTrabajoApusReales},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The last two entries share a work file. Without this removal the one left by the breakdown
    // would satisfy the existence check for the entry after it.
    QFile::remove(c.archivo);
    int veces = 0;
    // Typed the wrong way round: 1 March as start and 10 January as end. The header must then hold
    // 20240110 to 20240301, and the schedule's cut-off date is the later one.
    Fechas("20240301", "20240110", true, &veces);
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
    c.click();
    EXPECT_EQ(veces, 1);
    QWidget* v = c.ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    prueba::CapturarPantalla(QString::fromLatin1(c.nombre));
    EXPECT_TRUE(QFile::exists(c.archivo));
    EXPECT_EQ(CabeceraAlmacen().FechaInicioComparacion, QStringLiteral("20240110"));
    EXPECT_EQ(CabeceraAlmacen().FechaFinComparacion, QStringLiteral("20240301"));
    EXPECT_EQ(Cronograma().FechaCorteAvance, "20240301");
    v->close();
    // The header keeps the dates.
    CabeceraAlmacen().FechaFinComparacion.clear();
    // The date was cleared in memory just before, so the value found next can come only from the
    // file.
    ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
    EXPECT_EQ(CabeceraAlmacen().FechaFinComparacion, QStringLiteral("20240301"));
  }
}

// Cancel in the dialog or at the question writes nothing.
TEST_F(VentanasComparativos, CancelarNoEscribeNada) {
  // The whole header file is compared at the end. The start date accepted in the second attempt is
  // not in the saved header, so a save made before the question would show.
  const std::string cabecera = LeerBytes(RutasAlmacen().RutaPrincipal);
  int veces = 0;
  // Cancelled at the dialog with no answer queued: the recalculation question must not be reached.
  Fechas("", "", false, &veces);
  ClickComparativoApus();
  EXPECT_EQ(veces, 1);
  Fechas("20240105", "20240301", true, &veces);
  // This time the dates are accepted and the question is cancelled, the later of the two ways out.
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Desea recalcular el presupuesto?"));
  ClickComparativoItems();
  EXPECT_EQ(veces, 2);
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaTrabajoApusReales));
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaTrabajoItemsCentros));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaPrincipal), cabecera);
  EXPECT_EQ(VentanaItemVsCenAbierta(), nullptr);
  EXPECT_EQ(VentanaApusRealesAbierta(), nullptr);
}

// Without a schedule no dialog is shown and the window takes the centres' progress; without
// a usable budget the breakdown stops, the other two open without dialog or question.
TEST_F(VentanasComparativos, SinCronogramaNiPresupuesto) {
  // The schedule is taken away on disk after the fixture has read it, so the menu entry has to
  // notice the missing file by itself.
  QFile::remove(base_ + QStringLiteral(".CRN"));
  // The stored dates are in the wrong order. They must be exchanged even though no dialog is
  // shown, so the start ends up as 20240110.
  CabeceraAlmacen().FechaInicioComparacion = QStringLiteral("20240301");
  CabeceraAlmacen().FechaFinComparacion = QStringLiteral("20240110");
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  ClickComparativoApus();  // a dialog would be a question without an answer
  ASSERT_NE(VentanaApusRealesAbierta(), nullptr);
  EXPECT_NE(CabeceraAlmacen().OpcionAvanceDesglose, 0);
  EXPECT_EQ(CabeceraAlmacen().FechaInicioComparacion, QStringLiteral("20240110"));
  VentanaApusRealesAbierta()->close();

  CabeceraAlmacen().PresupuestoAsociado.clear();
  // Set to the schedule on purpose: a nonzero value after opening can then only have been put
  // there by the program.
  CabeceraAlmacen().OpcionAvanceItems = 0;
  ClickDesglosado();
  EXPECT_EQ(VentanaDesglosadoAbierta(), nullptr);
  // No answer is queued here either, so a question from this entry or from the analyses below
  // would go unanswered.
  ClickComparativoItems();
  ItemVsCen* v = VentanaItemVsCenAbierta();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->Option1(1)->isChecked());
  EXPECT_FALSE(v->Option1(0)->isEnabled());
  EXPECT_NE(CabeceraAlmacen().OpcionAvanceItems, 0);
  ClickComparativoApus();
  EXPECT_NE(VentanaApusRealesAbierta(), nullptr);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No ha elegido el Presupuesto Asociado.")));
}

// A budget that cannot be used turns the comparison to the centres' progress while it is
// open, and the header keeps the user's own choice: with the budget back the schedule is
// the source again. A choice the user makes himself is kept.
TEST_F(VentanasComparativos, ElAvanceForzadoPorElPresupuestoNoSeGraba) {
  // The pointer to a header member lets the same steps check a different option in each case.
  struct Caso {
    const char* nombre;
    void (*click)();
    std::function<VentanaInforme*()> ventana;
    int DatosCabecera::*opcion;
  };
  const Caso casos[] = {
      {"items", &ClickComparativoItems, [] { return VentanaItemVsCenAbierta(); }, &DatosCabecera::OpcionAvanceItems},
      {"recursos", &ClickComparativoRecursos, [] { return VentanaRecsVsInsAbierta(); },
       &DatosCabecera::OpcionAvanceRecursos},
  };
  // Moving the folder makes the budget unusable while the header still names it, unlike clearing
  // the name.
  const QString ppto = Datos() + QStringLiteral("ppto"), fuera = Datos() + QStringLiteral("fuera");
  const QString opcion = QStringLiteral("Option1");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    CabeceraAlmacen().*c.opcion = 0;
    // The file now holds the user's choice, the schedule, which the forced change must not
    // overwrite.
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    ASSERT_TRUE(QDir().rename(ppto, fuera));
    c.click();
    VentanaInforme* v = c.ventana();
    ASSERT_NE(v, nullptr);
    // The centres' progress is forced on and the other button is disabled, so the user cannot
    // choose a source that has no data.
    EXPECT_TRUE(v->Opcion(opcion, 1)->isChecked());
    EXPECT_FALSE(v->Opcion(opcion, 0)->isEnabled());
    v->close();
    EXPECT_EQ(CabeceraAlmacen().*c.opcion, 0);
    // Memory gets the opposite value before reading, so the 0 found afterwards is known to come
    // from the file.
    CabeceraAlmacen().*c.opcion = -1;
    ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
    EXPECT_EQ(CabeceraAlmacen().*c.opcion, 0);

    ASSERT_TRUE(QDir().rename(fuera, ppto));
    int veces = 0;
    Fechas("20240105", "20240301", true, &veces);
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
    c.click();
    v = c.ventana();
    ASSERT_NE(v, nullptr);
    // With the budget back the saved choice decides again, which shows that the forced state was
    // not kept.
    EXPECT_TRUE(v->Opcion(opcion, 0)->isChecked());
    EXPECT_TRUE(v->Opcion(opcion, 0)->isEnabled());
    // Now the user picks the centres' progress himself, and this must reach the file. Memory is
    // set to 0 before reading, so the -1 can only be the saved one.
    v->Opcion(opcion, 1)->click();
    v->close();
    CabeceraAlmacen().*c.opcion = 0;
    ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
    EXPECT_EQ(CabeceraAlmacen().*c.opcion, -1);
  }
}

// The breakdown: switching the progress source rebuilds the file; "&Dinero " off leaves ten
// columns and is remembered; without the price right it cannot be ticked.
TEST_F(VentanasComparativos, Desglosado) {
  Cronograma().FechaInicioAvance = "20240105";
  ASSERT_EQ(GenerarAnalisisReales(), QString());
  // Money starts on, which gives the 15 columns below; -1 is how an option that is on is stored.
  OpcionesVentanasInforme().DineroDesglosado = -1;
  auto v = std::make_unique<Desglosado>();
  v->CargarDesglosado();
  EXPECT_TRUE(v->Option1(0)->isChecked());
  EXPECT_EQ(v->Grilla().Cols(), 15);
  // Reads the work file afresh at each call. The field position is counted from the start of the
  // bytes, so it gives the value of the first record.
  auto proyectado = [] { return std::string(LeerCampoRecortado(LeerBytes(RutasAlmacen().RutaTrabajoApusReales), RegAnalisisReal::CantidadProyectada)); };
  EXPECT_EQ(proyectado(), "70");
  // The projected quantity comes from the schedule: with the centres' progress as source the file
  // is built again and the field goes from 70 to blank.
  v->Option1(1)->click();
  EXPECT_EQ(proyectado(), "");
  EXPECT_NE(CabeceraAlmacen().OpcionAvanceDesglose, 0);
  v->chkDinero()->click();
  EXPECT_EQ(v->Grilla().Cols(), 10);
  EXPECT_EQ(v->Grilla().TextMatrix(0, 9).trimmed(), QStringLiteral("Restante"));
  v->close();
  // The choice is checked after the close and then through a second window, which must open
  // without money and with the progress source chosen in the first.
  EXPECT_EQ(OpcionesVentanasInforme().DineroDesglosado, 0);
  v = std::make_unique<Desglosado>();
  v->CargarDesglosado();
  EXPECT_FALSE(v->chkDinero()->isChecked());
  EXPECT_TRUE(v->Option1(1)->isChecked());
  v->close();

  // The option asks for money and the rights forbid it: the rights must win, with the box unticked
  // and disabled and the money columns gone. Both are set before the window is built.
  OpcionesVentanasInforme().DineroDesglosado = -1;
  Permisos().NivelAcceso = -1;
  v = std::make_unique<Desglosado>();
  v->CargarDesglosado();
  EXPECT_FALSE(v->chkDinero()->isChecked());
  EXPECT_FALSE(v->chkDinero()->isEnabled());
  EXPECT_EQ(v->Grilla().Cols(), 10);
  v->close();
}

// The budget's items cut outside the program while a comparison is open: switching its
// progress source builds it again, which is refused in one box titled "Presupuesto dañado"
// that names the file; the option stays as the user chose it and the grid shows no figures,
// however it is listed again, until a build goes through. Before, the box was titled
// "VELMARA" and the grid kept the other source's figures under the new option.
TEST_F(VentanasComparativos, ConElPresupuestoDanadoLaComparacionNoMuestraCifras) {
  Cronograma().FechaInicioAvance = "20240105";
  Cronograma().FechaCorteAvance = "20240301";
  // The fixture redirects the other two work files; this test also builds the resources'
  // comparison and puts its file beside them.
  RutasAlmacen().RutaTrabajoRecursosInsumos = Programa() + QStringLiteral("RVI.TMP");
  // One case opens on the centres' progress and two on the schedule, so the refused rebuild is met
  // when switching in either direction.
  struct Caso {
    const char* nombre;
    int DatosCabecera::*opcion;
    int desde;  // the source the window opens on (0 the schedule, 1 the centres)
    QString (*generar)();
    std::function<std::unique_ptr<VentanaInforme>()> abrir;
  };
  const Caso casos[] = {
      {"centros vs items", &DatosCabecera::OpcionAvanceItems, 1, &GenerarCentrosVsItems,
       [] {
         auto v = std::make_unique<ItemVsCen>();
         v->CargarItemVsCen();
         return v;
       }},
      {"insumos vs recursos", &DatosCabecera::OpcionAvanceRecursos, 0, &GenerarInsumosVsRecursos,
       [] {
         ModoPlanSuministros() = 0;
         auto v = std::make_unique<RecsVsIns>();
         v->CargarRecsVsIns();
         return v;
       }},
      {"desglosado", &DatosCabecera::OpcionAvanceDesglose, 0, &GenerarAnalisisReales,
       [] {
         auto v = std::make_unique<Desglosado>();
         v->CargarDesglosado();
         return v;
       }},
  };
  const QString itm = base_ + QStringLiteral(".ITM");
  // The intact bytes, used to cut the file short and to bring it back within each case.
  const std::string sano = LeerBytes(itm);
  const QString opcion = QStringLiteral("Option1");
  // Headings and one empty row, as an empty listing shows.
  auto sinCifras = [](VentanaInforme& v) {
    // True for exactly one row below the headings with blanks in every cell; a single leftover
    // figure or a second row makes it false.
    const Cuadricula& g = v.Grilla();
    if (g.Rows() != g.FixedRows() + 1) return false;
    for (int c = 0; c < g.Cols(); ++c)
      if (!g.TextMatrix(g.FixedRows(), c).trimmed().isEmpty()) return false;
    return true;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(prueba::EscribirBytes(itm, sano));
    // Turns the starting button into the stored option: button 1 is -1 and button 0 is 0. It is
    // set before building, so the file and the window start from the same source.
    CabeceraAlmacen().*c.opcion = c.desde != 0 ? -1 : 0;
    ASSERT_EQ(c.generar(), QString());
    auto v = c.abrir();
    ASSERT_TRUE(v->Opcion(opcion, c.desde)->isChecked());
    const int filas = v->Grilla().Rows();
    // The first listing must have more than one data row; otherwise the empty grid expected later
    // could not be told from it.
    ASSERT_GT(filas, v->Grilla().FixedRows() + 1);

    // Cut while the window is open and its work file is already built, so the click below is the
    // first step to meet the short file.
    ASSERT_TRUE(prueba::EscribirBytes(itm, sano.substr(0, sano.size() - 100)));
    // Forgets earlier boxes, so the count of one covers just what the click shows.
    GuionUsuario::Limpiar();
    // 1 - desde is the other button: from 1 it clicks 0, from 0 it clicks 1.
    v->Opcion(opcion, 1 - c.desde)->click();
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Presupuesto dañado"));
    EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.contains(itm + u'\n')) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_TRUE(v->Opcion(opcion, 1 - c.desde)->isChecked());
    // The option follows the click although the build was refused: starting at 0 it must now be
    // nonzero, starting at 1 it must be zero.
    EXPECT_EQ(CabeceraAlmacen().*c.opcion != 0, c.desde == 0);
    EXPECT_TRUE(sinCifras(*v));
    // Listing again must not bring back the figures of the work file built for the first source.
    v->Listar();
    EXPECT_TRUE(sinCifras(*v));

    // The budget back: the first source's figures again.
    ASSERT_TRUE(prueba::EscribirBytes(itm, sano));
    GuionUsuario::Limpiar();
    // Going back to the first source builds from the restored file, without a box and with as many
    // rows as at the start.
    v->Opcion(opcion, c.desde)->click();
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(v->Grilla().Rows(), filas);
    v->close();
  }
}

// Centres versus items: never both money and percentages off; the link column; the
// drill-down writes only the mark byte of each centre and opens the centre's history.
TEST_F(VentanasComparativos, ItemVsCen) {
  Cronograma().FechaInicioAvance = "20240105";
  Cronograma().FechaCorteAvance = "20240301";
  ASSERT_EQ(GenerarCentrosVsItems(), QString());
  CabeceraAlmacen().OpcionDineroItems = -1;
  // Money on and percentages off is the state from which switching money off would leave neither.
  CabeceraAlmacen().OpcionPorcentajeItems = 0;
  auto v = std::make_unique<ItemVsCen>();
  v->CargarItemVsCen();
  EXPECT_TRUE(v->Option1(0)->isEnabled());
  EXPECT_EQ(v->Grilla().Cols(), 9);
  v->Check(1)->click();  // "&Dinero" off with "&Porcentaje" off: "&Porcentaje" comes on
  EXPECT_TRUE(v->Check(2)->isChecked());
  // The count stays at 9 because the percentage columns take the place of the money columns; the
  // heading checked next tells the two layouts apart.
  EXPECT_EQ(v->Grilla().Cols(), 9);
  EXPECT_EQ(v->Grilla().TextMatrix(0, 5).trimmed(), QStringLiteral("(%) Proyectado"));
  v->Check(3)->click();
  EXPECT_EQ(v->Grilla().Cols(), 10);
  EXPECT_EQ(v->Grilla().TextMatrix(0, 9).trimmed(), QStringLiteral("Vínculo"));

  const std::string antes = LeerBytes(RutasAlmacen().RutaCentros);
  QString palabra;
  // The hook stands in for the history window and keeps the word it is called with, which tells
  // the history where the request came from.
  EnganchesInforme().AbrirHistorial = [&](const QString& p) { palabra = p; };
  int fila = -1;
  for (int r = v->Grilla().FixedRows(); r < v->Grilla().Rows(); ++r)
    if (v->Grilla().TextMatrix(r, 0).trimmed() == QStringLiteral("CEN2")) fila = r;
  ASSERT_GT(fila, 0);
  v->Grilla().Row(fila);
  v->Definicion().Profundizar();
  EXPECT_EQ(palabra, QStringLiteral("IVSC"));
  // The expected file is the old one with two bytes changed: the mark of CEN1, the first record,
  // is cleared, and that of CEN2, one record length further on, is set. Comparing the whole file
  // also protects the neighbouring marks.
  std::string esperado = antes;
  esperado[RegCentro::PosMarcaEnUso - 1] = ' ';
  esperado[RegCentro::Largo + RegCentro::PosMarcaEnUso - 1] = 'M';
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), esperado);
  v->close();
  // The percentage option was switched on by the window and not by the user, yet it is stored on
  // closing like a choice of his own.
  EXPECT_EQ(CabeceraAlmacen().OpcionDineroItems, 0);
  EXPECT_NE(CabeceraAlmacen().OpcionPorcentajeItems, 0);
}

// The real analyses: centre headings with description, unit and quantity; the budget
// generated through the third button, an existing one replaced only after the question.
TEST_F(VentanasComparativos, ApusRealesYPresupuestoGenerado) {
  ASSERT_EQ(GenerarAnalisisReales(), QString());
  ApusReales v;
  v.Cargar();
  EXPECT_EQ(v.Grilla().Cols(), 9);
  // Code and description must both match, so another row that carries the centre's code is not
  // taken for its heading.
  int encabezado = -1;
  for (int r = v.Grilla().FixedRows(); r < v.Grilla().Rows(); ++r)
    if (v.Grilla().TextMatrix(r, 0).trimmed() == QStringLiteral("CEN1") &&
        v.Grilla().TextMatrix(r, 1) == QStringLiteral("CENTRO CEN1"))
      encabezado = r;
  ASSERT_GT(encabezado, 0);
  EXPECT_EQ(v.Grilla().TextMatrix(encabezado, 2), QStringLiteral("M3"));
  EXPECT_EQ(v.Grilla().TextMatrix(encabezado, 3), QStringLiteral("[10]"));
  // The list counts from 0, so this is the third button, the one pressed below as number 3. It
  // stands 134 units to the right of the second, two steps of 67.
  EXPECT_EQ(v.BotonesHerramienta()[2].left, v.BotonesHerramienta()[1].left + 2 * 67);

  // The folder is made beforehand, but no budget is in it, so the first run has nothing to replace
  // and no question is queued.
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("Nuevo")));
  const QString destino = Datos() + QStringLiteral("Nuevo/Real");
  // The answer carries an extension, but the generated budget is known by its path without it, the
  // base to which ".REC" and the other endings are added.
  GuionUsuario::ResponderTexto(destino + QStringLiteral(".ZLT"));
  v.PulsarBoton(3);
  EXPECT_EQ(RutaPresupuestoGenerado(), destino);  // as the user chose it
  EXPECT_TRUE(ValidarPresupuesto(destino));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("VELMARA generó el presupuesto ") + destino));
  const std::string rec = LeerBytes(destino + QStringLiteral(".REC"));
  EXPECT_EQ(rec.substr(0, 4), "INS1");

  // An existing budget: No leaves it, Yes writes it anew.
  ASSERT_TRUE(prueba::EscribirBytes(destino + QStringLiteral(".REC"), "viejo"));
  GuionUsuario::ResponderTexto(destino + QStringLiteral(".ZLT"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Ya existe un presupuesto"));
  v.PulsarBoton(3);
  // The short marker text is still there, so after a No the old file was not even opened for a
  // fresh start.
  EXPECT_EQ(LeerBytes(destino + QStringLiteral(".REC")), "viejo");
  GuionUsuario::ResponderTexto(destino + QStringLiteral(".ZLT"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Ya existe un presupuesto"));
  v.PulsarBoton(3);
  // After a Yes the file equals the first result byte for byte: nothing of the old text remains,
  // and generating twice from the same data gives the same file.
  EXPECT_EQ(LeerBytes(destino + QStringLiteral(".REC")), rec);
  v.close();
}

}  // namespace
}  // namespace velmara
