// The six stock and supplier report windows: their strips, what they list, the money
// right, the drill-downs with their rights, the minimum validity, and how they look.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <memory>
#include <tuple>

#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reports/cantidades_pendientes.h"
#include "reports/contratos_por_vencer.h"
#include "reports/facturas_por_pagar.h"
#include "reports/insumos_criticos.h"
#include "reports/resumen_proveedores.h"
#include "reports/salidas_equipos.h"
#include "reports/ventana_cantidades_pendientes.h"
#include "reports/ventana_contratos_por_vencer.h"
#include "reports/ventana_facturas_por_pagar.h"
#include "reports/ventana_insumos_criticos.h"
#include "reports/ventana_resumen_proveedores.h"
#include "reports/ventana_salidas_equipos.h"
#include "platform/aspecto.h"
#include "shell/configuracion_ini.h"
#include "shell/menus_logica.h"
#include "tests/reports/existencias_prueba.h"

namespace velmara::prueba {
namespace {

using V = std::vector<std::string>;
using I = RegInsumo;

// Each test starts from a small store in which the work files of five reports are already
// generated, so a window only has to be built and loaded. The supplier summary has no generator
// call here; its test loads the window straight from the supplier file.
class VentanasExistencias : public ExistenciasPrueba {
 protected:
  void SetUp() override {
    ExistenciasPrueba::SetUp();
    CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO LOS ALMENDROS");
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, NuevoCentro("C01")));
    // The order of the records matters: A1 goes second because the pending quantities test expects
    // its editor to open on record 2. C1 has a balance of 2 against a critical balance of 5, which
    // puts it in the critical list. V1 carries a last equipment exit, with its centre and date,
    // which puts it in the equipment list.
    Insumos({{"C1", "MAT", {{I::Solicitudes, "12"}, {I::Ordenes, "10"}, {I::Entradas, "4"}, {I::PrecioNeto, "1500"},
                            {I::Saldo, "2"}, {I::SaldoCritico, "5"}}},
             {"A1", "MAT", {{I::Solicitudes, "3"}, {I::PrecioNeto, "200"}}},
             {"V1", "EQU", {{I::Ordenes, "1"}, {I::UltimaSalidaEquipo, "SDA1"}, {I::CentroSalidaEquipo, "C01"},
                            {I::FechaSalidaEquipo, "20240110"}}}});
    std::string pro;
    for (const char* c : {"P1", "P2"}) {
      std::string r = NuevoProveedor(c);
      // Both suppliers share one classification, so the summary by classification has a group of
      // two to show.
      FijarCampo(r, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Clasificacion), "FERRETERIA");
      pro += r;
    }
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, pro));
    // K1 ends three days from today, whatever day the test runs. A minimum validity of 10 or 5
    // days therefore lists it, and one of 2 days does not.
    std::string con = NuevoContrato("K1", "P1", {{"C01", "0", "1"}});
    FijarCampoContrato(con, RegContrato::FechaFin, Hoy(3));
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaContratos, con));
    // The entry comes from P2 and gets an invoice number below; it is the row that the invoices
    // window shows with that supplier's name.
    std::string eda = NuevoDocumento("EDA1", "20240101", {{"C1", "4", "1500", "", ""}}, "", "P2");
    FijarCampo(eda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Factura), "F-77");
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaEntradas, eda));
    Config().VigenciaMinContratos = 10;
    // The braced list is built whole before the first pass, so all five reports have run by the
    // time the first result is checked. A failure ends SetUp with that report's own error text.
    for (const ResultadoTrabajo& r :
         {GenerarSalidasEquipos(nullptr), GenerarInsumosCriticos(nullptr), GenerarCantidadesPendientes(nullptr),
          GenerarContratosPorVencer(nullptr), GenerarFacturasPorPagar(nullptr)})
      ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  }
  // The contract test registers a callback that captures a local vector by reference. That vector
  // is gone when this runs, so the registration has to be dropped before another test could reach
  // it.
  void TearDown() override {
    QuitarRegistroVentanasDatos();
    ExistenciasPrueba::TearDown();
  }
  // The event is delivered before sendEvent returns, so a test can check the effect on the next
  // line without running the event loop. The event can live on the stack because sendEvent does
  // not take ownership of it.
  static void Tecla(QWidget* w, int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, tecla, m);
    QCoreApplication::sendEvent(w, &e);
  }
  // The windows' captions and their strips' tooltips, as the user reads them.
  static QStringList Tooltips(const VentanaInforme& v) {
    // The list keeps the strip's order and counts from 0, whereas imgTool counts from 1: the
    // tooltip at index 3 belongs to imgTool(4).
    QStringList t;
    for (const BotonHerramienta& b : v.BotonesHerramienta()) t << b.tooltip;
    return t;
  }
};

TEST_F(VentanasExistencias, CadaVentanaConSuCaptionYSusBotones) {
  const QString hoy = QString::fromStdString(FormatearFecha(FechaHoy(), "/"));
  {
    SdaEqus v;
    v.Cargar();
    // The captions are compared exactly. This one has the date before the work's name, while the
    // critical insumos and the invoices put it after and end in a space.
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Salida de Equipos [") + hoy + QStringLiteral("] - EDIFICIO LOS ALMENDROS"));
    EXPECT_EQ(Tooltips(v).first(), QStringLiteral(" Equipo [Ctrl+1] "));
    EXPECT_EQ(Codigos(v.Grilla()), (V{"V1"}));
    v.close();
  }
  {
    Criticos v;
    v.Cargar();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("INFORME DE INSUMOS CRITICOS - EDIFICIO LOS ALMENDROS [") + hoy +
                                   QStringLiteral("] "));
    EXPECT_EQ(Codigos(v.Grilla()), (V{"C1"}));
    v.close();
  }
  {
    KontratosxVencer v;
    v.Cargar();
    EXPECT_EQ(Tooltips(v)[3], QStringLiteral(" Modificar Vigencia "));
    // This is the third button, the one before " Modificar Vigencia ". The window is not shown
    // here, so isVisible would be false for every button; isVisibleTo tells whether this one was
    // hidden on its own account.
    EXPECT_FALSE(v.imgTool(3)->isVisibleTo(&v));
    EXPECT_EQ(v.Grilla().TextMatrix(2, 4).trimmed(), QStringLiteral("PROVEEDOR P1"));
    v.close();
  }
  {
    FxPagar v;
    v.Cargar();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("FACTURAS POR PAGAR - EDIFICIO LOS ALMENDROS [") + hoy + QStringLiteral("] "));
    EXPECT_EQ(v.Grilla().TextMatrix(1, 2).trimmed(), QStringLiteral("PROVEEDOR P2"));
    v.close();
  }
}

// What printing and the export take from each window: title line 1 (with today's date
// where the report has one), the work and its owner, and the export file's name.
TEST_F(VentanasExistencias, TitulosDeImpresionYArchivoExportado) {
  CabeceraAlmacen().PropietarioObra = QStringLiteral("CONSTRUCTORA ANDINA");
  const QString hoy = QString::fromStdString(FormatearFecha(FechaHoy(), "/"));
  // The windows are built but not loaded, so their titles and export names must be right without
  // any listing. The owner's name is set above, before the first of them is built.
  std::vector<std::tuple<std::unique_ptr<VentanaInforme>, QString, QString>> casos;
  casos.emplace_back(std::make_unique<SdaEqus>(),
                     QStringLiteral("SALIDA DE EQUIPOS [") + hoy + QStringLiteral("] - EDIFICIO LOS ALMENDROS"),
                     QStringLiteral("SALIDAEQ"));
  casos.emplace_back(std::make_unique<Criticos>(), QStringLiteral("INFORME DE INSUMOS CRITICOS [") + hoy + u']',
                     QStringLiteral("CRITICOS"));
  casos.emplace_back(std::make_unique<CantiPendientes>(), QStringLiteral("RELACION DE CANTIDADES PENDIENTES"),
                     QStringLiteral("PENDIENTES"));
  casos.emplace_back(std::make_unique<ResuProv>(),
                     QStringLiteral("RESUMEN DE PROVEEDORES / CONTRATISTAS [") + hoy + u']', QStringLiteral("RESUPROV"));
  casos.emplace_back(std::make_unique<KontratosxVencer>(),
                     QStringLiteral("INFORME DE CONTRATOS POR VENCER [") + hoy + u']', QStringLiteral("KXVENCER"));
  // Here the printed title equals the window's caption, trailing space included, unlike the
  // critical insumos, whose printed title leaves out the work.
  casos.emplace_back(std::make_unique<FxPagar>(),
                     QStringLiteral("FACTURAS POR PAGAR - EDIFICIO LOS ALMENDROS [") + hoy + QStringLiteral("] "),
                     QStringLiteral("FxPagar"));
  for (auto& [v, titulo, exportado] : casos) {
    // The titles go to one print configuration shared by all the windows, so each window's titles
    // are checked before the next one overwrites them.
    v->FijarTitulosImpresion();
    const ConfigImpresion& c = ConfigImpresionActual();
    EXPECT_EQ(c.Titulos[1], titulo);
    EXPECT_EQ(c.Titulos[2], QStringLiteral("EDIFICIO LOS ALMENDROS"));
    EXPECT_EQ(c.Titulos[3], QStringLiteral("CONSTRUCTORA ANDINA"));
    EXPECT_EQ(v->Definicion().NombreExportacion, exportado);
  }
}

// An operator without "Ver precios, impuestos, desctos." never sees money, whatever was
// kept; Ctrl+9 picks " Grupo - Insumo "; Enter on a heading row opens nothing, on an
// insumo's row the editor on its record.
TEST_F(VentanasExistencias, PendientesSinDerechoDePreciosNoVeDinero) {
  Operador(false);
  // The kept option asks for money (-1 is on, 0 is off), so an unchecked box below can come only
  // from the missing right. The group option is kept on as well and does show as checked, which
  // proves that kept options are read.
  OpcionesVentanasInforme().DineroPendientes = -1;
  OpcionesVentanasInforme().GrupoPendientes = -1;
  int abiertos = 0;
  // The hook takes the place of the editor. The window must have set the current record before
  // calling it, since that is where an editor learns which insumo to show.
  EnganchesInforme().AbrirEditor = [&](int codigo) {
    ++abiertos;
    EXPECT_EQ(codigo, VentanaInsumos);
    EXPECT_EQ(EstadoVentanas()[VentanaInsumos].RegistroActual, 2);
  };
  CantiPendientes v;
  v.CargarPendientes();
  EXPECT_FALSE(v.chkDinero()->isChecked());
  EXPECT_FALSE(v.chkDinero()->isEnabled());
  EXPECT_TRUE(v.chkGrupoClf()->isChecked());
  for (const std::string& t : Titulos(v.Grilla())) EXPECT_EQ(t.find("Precio"), std::string::npos) << t;
  // Eight columns remain without money, against fourteen for an operator with the right; the
  // difference is the six money columns.
  EXPECT_EQ(Titulos(v.Grilla()).size(), 8u);
  Tecla(v.Vista(), Qt::Key_9, Qt::ControlModifier);
  EXPECT_EQ(v.NumeroListado(), 32);
  // Heading and subtotal rows open nothing; an insumo's row opens its record (A1 is the
  // second of the file).
  int filaA1 = 0, otras = 0;
  // Enter is pressed on each row that is not an insumo's. C1 and V1 are skipped because they would
  // open the editor, and A1 is only noted, for its own check afterwards. A row of 0 means that A1
  // was not found.
  for (int f = v.Grilla().FixedRows(); f < v.Grilla().Rows(); ++f) {
    const QString c = v.Grilla().TextMatrix(f, 0).trimmed();
    if (c == QStringLiteral("A1")) filaA1 = f;
    if (c == QStringLiteral("A1") || c == QStringLiteral("C1") || c == QStringLiteral("V1")) continue;
    ++otras;
    v.Grilla().Row(f);
    Tecla(v.Vista(), Qt::Key_Return);
  }
  // Without at least one heading or subtotal row the loop would have pressed nothing, and the zero
  // count below would prove nothing.
  EXPECT_GT(otras, 0);
  EXPECT_EQ(abiertos, 0);
  ASSERT_GT(filaA1, 0);
  v.Grilla().Row(filaA1);
  Tecla(v.Vista(), Qt::Key_Return);
  EXPECT_EQ(abiertos, 1);
  v.close();
  // The option closes as the window showed it.
  EXPECT_EQ(OpcionesVentanasInforme().DineroPendientes, 0);
  // With the right the money columns come back.
  Operador(true);
  // Closing the first window stored 0, so the option is turned on again; otherwise the second
  // window would start with money off for a reason other than rights.
  OpcionesVentanasInforme().DineroPendientes = -1;
  CantiPendientes w;
  w.CargarPendientes();
  EXPECT_TRUE(w.chkDinero()->isEnabled());
  EXPECT_EQ(Titulos(w.Grilla()).size(), 14u);
  w.close();
}

// The supplier summary lists a copy: .PRO keeps its bytes; the drill-down needs the
// suppliers' right.
TEST_F(VentanasExistencias, ResumenProveedoresDerechosYArchivo) {
  // The bytes are taken before the window exists, so a sort or a mark written to the file by
  // loading or by changing the mode would show up in the comparison.
  const std::string pro = LeerBytes(RutasAlmacen().RutaProveedores);
  Operador(true);
  // All else is granted first and this single right is withdrawn after, so the refusal can come
  // only from it.
  Permisos().MatrizPermisos[AreaProveedores][DerechoAccesoGeneral] = 0;
  int abiertos = 0;
  EnganchesInforme().AbrirEditor = [&](int) { ++abiertos; };
  ResuProv v;
  v.Cargar();
  EXPECT_EQ(Codigos(v.Grilla()), (V{"P1", "P2"}));
  v.ElegirModo(ModoProveedoresClasificacion);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaProveedores), pro);
  // This is the second row below the fixed ones. It must be a supplier's row, since the same row
  // opens the editor once the right is back.
  v.Grilla().Row(v.Grilla().FixedRows() + 1);
  v.Definicion().Profundizar();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite acceder a PROVEEDORES"));
  EXPECT_EQ(abiertos, 0);
  Permisos().MatrizPermisos[AreaProveedores][DerechoAccesoGeneral] = -1;
  v.Definicion().Profundizar();
  EXPECT_EQ(abiertos, 1);
  v.close();
}

// The minimum validity: "10/2" is 5 days, saved and listed again; "2.5" is refused and
// changes nothing; the contract opens only for who may open contracts.
TEST_F(VentanasExistencias, VigenciaMinimaYContrato) {
  std::vector<int> abiertas;
  // This stands in for the contracts window and notes the current record at the moment it is
  // opened. K1 is the first contract of the file, hence the single 1 expected at the end.
  RegistrarVentanaDatos(VentanaContratos, [&](bool) { abiertas.push_back(EstadoVentanas()[VentanaContratos].RegistroActual); });
  KontratosxVencer v;
  v.Cargar();
  EXPECT_EQ(Codigos(v.Grilla()), (V{"K1"}));
  // Answers are queued before the command, because the question is asked and answered inside the
  // call. This one also states the title that the question must carry.
  GuionUsuario::ResponderTexto(QStringLiteral("2.5"), true, QStringLiteral("Vigencia Mínima de Contrato [días]"));
  v.ModificarVigencia();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe indicar un número entero"));
  EXPECT_EQ(Config().VigenciaMinContratos, 10);
  GuionUsuario::ResponderTexto(QStringLiteral("10/2"));
  // The count is taken just before the command, so the check asks for exactly one new listing, not
  // merely some listing since the window was loaded.
  const int antes = v.VecesListado();
  v.ModificarVigencia();
  EXPECT_EQ(Config().VigenciaMinContratos, 5);
  EXPECT_EQ(v.VecesListado(), antes + 1);
  EXPECT_EQ(Codigos(v.Grilla()), (V{"K1"}));  // ends in 3 days
  // K1 ends in 3 days, beyond a validity of 2, so the list becomes empty.
  GuionUsuario::ResponderTexto(QStringLiteral("2"));
  v.ModificarVigencia();
  EXPECT_TRUE(Codigos(v.Grilla()).empty());
  // The validity goes back to 5 so that K1 is listed again and there is a row to open.
  GuionUsuario::ResponderTexto(QStringLiteral("5"));
  v.ModificarVigencia();
  v.Grilla().Row(2);
  Operador(true);
  Permisos().MatrizPermisos[AreaContratos][DerechoAccesoGeneral] = 0;
  v.AbrirContratoPorVencer();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite acceder a CONTRATO"));
  EXPECT_TRUE(abiertas.empty());
  Permisos().MatrizPermisos[AreaContratos][DerechoAccesoGeneral] = -1;
  v.AbrirContratoPorVencer();
  EXPECT_EQ(abiertas, (std::vector<int>{1}));
  v.close();
}

// Each window as the user sees it, one at a time over the screen; with VELMARA_CAPTURAS
// set the pictures are kept to be looked at.
TEST_F(VentanasExistencias, SeDibujanConSuFranjaYSuGrilla) {
  // The defaults are loaded first and the ten days set again after them, so that the contract
  // window has K1 to draw whatever validity the defaults bring.
  ConfiguracionPredeterminada();
  Config().VigenciaMinContratos = 10;
  OpcionesVentanasInforme().DineroPendientes = -1;
  std::vector<std::pair<QString, std::unique_ptr<VentanaInforme>>> ventanas;
  ventanas.emplace_back(QStringLiteral("salidas_equipos"), std::make_unique<SdaEqus>());
  ventanas.emplace_back(QStringLiteral("insumos_criticos"), std::make_unique<Criticos>());
  ventanas.emplace_back(QStringLiteral("cantidades_pendientes"), std::make_unique<CantiPendientes>());
  ventanas.emplace_back(QStringLiteral("resumen_proveedores"), std::make_unique<ResuProv>());
  ventanas.emplace_back(QStringLiteral("contratos_por_vencer"), std::make_unique<KontratosxVencer>());
  ventanas.emplace_back(QStringLiteral("facturas_por_pagar"), std::make_unique<FxPagar>());
  for (auto& [nombre, v] : ventanas) {
    // The pending quantities window is loaded through its own method, as in its other test; the
    // rest use the common one.
    if (auto* p = dynamic_cast<CantiPendientes*>(v.get()))
      p->CargarPendientes();
    else
      v->Cargar();
    v->show();
    // The pending show, layout and paint events run here, so the picture is taken of a window
    // already laid out.
    QCoreApplication::processEvents();
    const QImage imagen = v->grab().toImage();
    ASSERT_FALSE(imagen.isNull()) << nombre.toStdString();
    // The minimum width gives way on a narrow screen: with a minimum of 1000 and 800 available,
    // 780 is enough.
    EXPECT_GE(imagen.width(), std::min(v->Definicion().AnchoMinimo, v->screen()->availableGeometry().width() - 20))
        << nombre.toStdString();
    // A button's face is not the panel's colour.
    const BotonHerramienta& b = v->BotonesHerramienta()[size_t(v->Franja()->BotonDe(AccionBotonInforme::Buscar) - 1)];
    // The point lies 12 pixels inside the search button. If the button were not painted, the
    // panel's background would be found there.
    EXPECT_NE(QColor(imagen.pixel(b.left + 12, b.top + 12)), ColorDesdeValor(Config().FondoPanel)) << nombre.toStdString();
    EXPECT_GT(v->Grilla().Rows(), v->Grilla().FixedRows()) << nombre.toStdString();
    CapturarPantalla(nombre);
    Capturar(*v, nombre + QStringLiteral(".png"));
    // Each window is closed before the next is shown, so the screen picture does not have an
    // earlier window in it.
    v->close();
  }
}

}  // namespace
}  // namespace velmara::prueba
