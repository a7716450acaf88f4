// The movement extract, the special report and the pending documents as the user meets
// them: windows, names for codes, the shared period, drill-downs, the ";" export and the
// menu entries.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <set>

#include "editor/dialogo_periodo.h"
#include "kernel/archivos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/libro_hoja.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_hoja.h"
#include "reporting/menus_informes.h"
#include "reports/ventana_documentos_pendientes.h"
#include "reports/ventana_extracto.h"
#include "shell/configuracion_ini.h"
#include "shell/menus_logica.h"
#include "tools/menus_importar.h"
#include "tests/reports/inventario_prueba.h"

namespace velmara::prueba {
namespace {

// Fixture with a small store: one insumo and five documents, one of each kind. SetUp builds the
// extract and the special report from them, so a test can open a window directly and compare whole
// columns. The data windows are replaced by callbacks that only note their number in abiertas,
// which is how a drill-down is checked without an editor.
class VentanaExtracto : public InventarioPrueba {
 protected:
  // The order matters: master records and documents go to disk first, then the code indexes are
  // loaded, then the period is put in the header, and only then are the two work files generated.
  // A test that adds a document later must generate the work file again, because the windows show
  // what was built here.
  void SetUp() override {
    InventarioPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("I1", "MAT", "0", "0"));
    std::string emp = NuevoEmpleado("EM1");
    FijarCampo(emp, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Apellidos), "PEREZ");
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, emp);
    std::string pro = NuevoProveedor("P1");
    // The supplier carries the entry account and the centre the exit account. That link is what
    // fills "Cuenta E/S": O1 and E1 reach COMPRAS through P1, X1 reaches CONSUMOS through C1, and
    // S1 and N1, whose counterpart is an employee, leave the cell empty.
    FijarCampo(pro, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::CuentaEntrada), "CE1");
    Agregar(r.RutaProveedores, RegProveedor::Largo, pro);
    std::string cen = NuevoCentro("C1");
    FijarCampo(cen, Diseno(TipoRegistro::Centro).Campo(RegCentro::CuentaSalida), "CS1");
    Agregar(r.RutaCentros, RegCentro::Largo, cen);
    std::string ce = RegistroEnBlanco(RegCuentaEntrada::Largo);
    // The account code takes the first nine characters of its record, with positions counted from
    // 1.
    FijarCampo(ce, {1, 9}, "CE1");
    FijarCampo(ce, Diseno(TipoRegistro::CuentaEntrada).Campo(RegCuentaEntrada::Descripcion), "COMPRAS");
    Agregar(r.RutaCuentasEntrada, RegCuentaEntrada::Largo, ce);
    std::string cs = RegistroEnBlanco(RegCuentaSalida::Largo);
    FijarCampo(cs, {1, 9}, "CS1");
    FijarCampo(cs, Diseno(TipoRegistro::CuentaSalida).Campo(RegCuentaSalida::Descripcion), "CONSUMOS");
    Agregar(r.RutaCuentasSalida, RegCuentaSalida::Largo, cs);
    // The documents are dated one day apart, 2 to 6 January, in the order S1, O1, X1, E1, N1. Rows
    // 1 to 5 of the extract follow that order, so tests can choose a row by number and a shorter
    // period has a known result: 3 to 4 January leaves O1 and X1.
    Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S1", "20240102", {{"I1", "2", "0"}}, "", "EM1"));
    Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O1", "20240103", {{"I1", "2", "50"}}, "", "P1"));
    std::string sda = NuevoDocumento("X1", "20240104", {{"I1", "1", "50", "C1"}}, "", "C1");
    // The subtype decides how the special report shows the counterpart: AID gives the centre's
    // name and DVEA, below, the supplier's. XX on the last document gives no name, so its code EM1
    // stays as it is.
    FijarCampo(sda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Subtipo), "AID");
    Agregar(r.RutaSalidas, RegDocumento::Largo, sda);
    std::string eda = NuevoDocumento("E1", "20240105", {{"I1", "2", "50"}}, "", "P1");
    FijarCampo(eda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Subtipo), "DVEA");
    Agregar(r.RutaEntradas, RegDocumento::Largo, eda);
    std::string ing = NuevoDocumento("N1", "20240106", {{"I1", "1", "50"}}, "", "EM1");
    FijarCampo(ing, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Subtipo), "XX");
    Agregar(r.RutaIngresos, RegDocumento::Largo, ing);
    CargarIndicesAlmacen(false);
    CabeceraAlmacen().DesdeExtracto = QStringLiteral("20240101");
    CabeceraAlmacen().HastaExtracto = QStringLiteral("20240131");
    QString error;
    ASSERT_TRUE(GenerarExtractoMovimiento(nullptr, &error));
    ASSERT_TRUE(GenerarInformeEspecial(nullptr, &error));
    // Each callback takes c by value because it runs long after the loop has ended. It also holds
    // this, so the registrations must not outlive the fixture; TearDown removes them.
    for (int c = 1; c <= NumeroVentanasDatos; ++c)
      RegistrarVentanaDatos(c, [this, c](bool) { abiertas.push_back(c); });
  }
  // The dialog script, the window callbacks and the history hook are global and may hold pointers
  // into this fixture. They are cleared before the base class takes the store down, so that no
  // later test calls into a destroyed object.
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    QuitarRegistroVentanasDatos();
    EnganchesInforme().AbrirHistorial = nullptr;
    InventarioPrueba::TearDown();
  }
  // The texts of a column, data rows only.
  static std::vector<std::string> Columna(const Cuadricula& g, const QString& titulo) {
    std::vector<std::string> v;
    // The column is found by its trimmed title in row 0, since its position changes when optional
    // columns are hidden. If two titles were equal, the last one would win.
    int c = -1;
    for (int k = 0; k < g.Cols(); ++k)
      if (g.TextMatrix(0, k).trimmed() == titulo) c = k;
    // A missing column gives this marker instead of an empty list, so a test can tell a hidden
    // column from a column without rows.
    if (c < 0) return {"(sin columna)"};
    // A row whose first cell is blank is not counted as data. An otherwise empty grid that keeps
    // one blank row therefore gives an empty list.
    for (int f = g.FixedRows(); f < g.Rows(); ++f)
      if (!g.TextMatrix(f, 0).trimmed().isEmpty()) v.push_back(g.TextMatrix(f, c).trimmed().toStdString());
    return v;
  }
  static void Periodo(const char* desde, const char* hasta) {
    // Installs the answer to the period dialog, so it must be called before the button or menu
    // entry that opens it. The script keeps the two pointers and not copies of the text, so
    // callers pass literals. An ASSERT that fails in here leaves only the lambda, and the test
    // goes on after it.
    FijarGuionDialogos([desde, hasta](QDialog& d) {
      auto* p = dynamic_cast<PeriodoDlg*>(&d);
      ASSERT_NE(p, nullptr);
      // isVisibleTo asks whether the button would show if the dialog did, so the check holds even
      // though the dialog is not on screen.
      EXPECT_FALSE(p->BotonTodo()->isVisibleTo(p));
      p->Listas(0).Mostrar(QString::fromLatin1(desde));
      p->Listas(1).Mostrar(QString::fromLatin1(hasta));
      p->ClickAceptar();
    });
  }
  // Numbers of the data windows opened so far, in order. It is not cleared within a test, so a
  // size that stays the same proves that a later step opened nothing.
  std::vector<int> abiertas;
};

using V = std::vector<std::string>;

// Names for codes; "&Códigos" gives the codes back in every cell, from the same work file.
TEST_F(VentanaExtracto, CodigosYNombresSinReconstruir) {
  // These options use -1 for on and 0 for off. They are set before loading because the window
  // takes its columns from them, and closing it writes the state of its boxes back, as the last
  // two checks show.
  OpcionesVentanasInforme().CuentasExtracto = -1;
  Extracto v;
  v.CargarExtracto();
  Cuadricula& g = v.Grilla();
  EXPECT_EQ(Titulos(g), (V{"Fecha", "Tipo", "Documento", "Doc. Original", "Insumo", "Empleado/Proveedor/Centro",
                           "Cuenta E/S", "Cantidad", "Precio B", "Precio N", "Valor N", "Frente/Almacén"}));
  EXPECT_EQ(Columna(g, "Tipo"), (V{"SOLICITUD", "ORDEN", "SALIDA", "ENTRADA", "INGRESO"}));
  EXPECT_EQ(Columna(g, "Insumo"), V(5, "INSUMO I1 [UND]"));
  EXPECT_EQ(Columna(g, "Empleado/Proveedor/Centro"),
            (V{"EMPLEADO EM1 PEREZ", "PROVEEDOR P1", "CENTRO C1", "PROVEEDOR P1", "EMPLEADO EM1 PEREZ"}));
  EXPECT_EQ(Columna(g, "Cuenta E/S"), (V{"", "COMPRAS", "CONSUMOS", "COMPRAS", ""}));
  // The value is quantity by price: 2 x 50 = 100.00 for O1 and E1, 1 x 50 = 50.00 for X1 and N1.
  // The requisition has a price of 0 and shows dashes.
  EXPECT_EQ(Columna(g, "Valor N"), (V{"---", "100.00", "50.00", "100.00", "50.00"}));
  // The work file is not built again: a mark written into it stays on screen.
  std::string ext = LeerBytes(RutasAlmacen().RutaExtracto);
  // The work file has records of 230 bytes, and offset 113 of each falls in the field shown as
  // "Frente/Almacén". Five characters replace five, so the records keep their places. A rebuild on
  // the click would wipe the marks out.
  for (size_t i = 0; i < ext.size(); i += 230) ext.replace(i + 113, 5, "MARCA");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaExtracto, ext));
  v.chkCodigos()->click();
  // With codes shown the kind is its number: 1 requisition, 2 order, 3 income, 4 entry, 5 exit.
  // The sequence 1, 2, 5, 4, 3 shows that the rows go by date and not by kind.
  EXPECT_EQ(Columna(g, "Tipo"), (V{"1", "2", "5", "4", "3"}));
  EXPECT_EQ(Columna(g, "Insumo"), V(5, "I1"));
  EXPECT_EQ(Columna(g, "Empleado/Proveedor/Centro"), (V{"EM1", "P1", "C1", "P1", "EM1"}));
  EXPECT_EQ(Columna(g, "Cuenta E/S"), (V{"", "CE1", "CS1", "CE1", ""}));
  EXPECT_EQ(Columna(g, "Frente/Almacén"), V(5, "MARCA"));
  v.chkCuentas()->click();
  EXPECT_EQ(Columna(g, "Cuenta E/S"), V{"(sin columna)"});
  v.close();
  EXPECT_EQ(OpcionesVentanasInforme().CodigosExtracto, -1);
  EXPECT_EQ(OpcionesVentanasInforme().CuentasExtracto, 0);
}

// The spreadsheet keeps the codes the work file holds as text: document numbers, original
// documents, insumos and counterparts with leading zeros stay as written.
TEST_F(VentanaExtracto, HojaConservaLosCodigosComoTexto) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // Neither insumo 0001 nor centre 0007 has a master record; the test needs only their text. The
  // date falls inside the January period, so the new extract takes the exit in.
  std::string sda = NuevoDocumento("000000002", "20240107", {{"0001", "1", "50", "0007"}}, "", "0007");
  FijarCampo(sda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia), "000000001");
  Agregar(r.RutaSalidas, RegDocumento::Largo, sda);
  QString error;
  ASSERT_TRUE(GenerarExtractoMovimiento(nullptr, &error));
  // Both layouts are tried because hiding the account column moves the columns after it one place
  // to the left, and the list of text columns has to follow.
  for (const bool cuentas : {false, true}) {
    SCOPED_TRACE(cuentas);
    OpcionesVentanasInforme().CodigosExtracto = -1;
    OpcionesVentanasInforme().CuentasExtracto = cuentas ? -1 : 0;
    Extracto v;
    v.CargarExtracto();
    const QString libro = Datos() + QStringLiteral("extracto.xlsx");
    // The workbook of the previous pass is removed, so what is read back can only come from this
    // one.
    QFile::remove(libro);
    ASSERT_TRUE(ExportarGrillaExcel(libro, v.Grilla(), ConfigImpresionActual().ColumnasTexto, false, false, {}, false));
    std::vector<HojaLeida> hojas;
    ASSERT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
    std::set<QString> textos, numeros;
    // Cells are sorted by how the sheet stores them. A code exported as a number would lose its
    // zeros (000000002 would become 2) and land in the other set, so the search among the texts
    // would fail.
    for (const auto& [pos, celda] : hojas.at(0).celdas) (celda.esNumero ? numeros : textos).insert(celda.texto.trimmed());
    for (const char* codigo : {"000000002", "000000001", "0001", "0007"})
      EXPECT_TRUE(textos.count(QString::fromLatin1(codigo))) << codigo;
    // Quantities stay numbers.
    EXPECT_FALSE(numeros.empty());
    v.close();
  }
}

// An operator without the price right sees the three money columns empty.
TEST_F(VentanaExtracto, DineroVacioParaElOperador) {
  Operador(false);
  Extracto v;
  v.CargarExtracto();
  // The five rows remain and their money cells are blank; the quantities below show that nothing
  // else was withheld.
  for (const char* c : {"Precio B", "Precio N", "Valor N"}) EXPECT_EQ(Columna(v.Grilla(), c), V(5, "")) << c;
  EXPECT_EQ(Columna(v.Grilla(), "Cantidad"), (V{"2", "2", "1", "2", "1"}));
}

// Double-click: the row's document in its editor; with codes shown nothing opens.
TEST_F(VentanaExtracto, DobleClicAbreElDocumento) {
  Extracto v;
  v.CargarExtracto();
  // Row 3 is X1, the third document by date, so the window expected is that of the exits.
  v.Grilla().Row(3);
  v.AbrirDocumento();
  EXPECT_EQ(abiertas, std::vector<int>{VentanaSalidas});
  v.chkCodigos()->click();
  v.Grilla().Row(3);
  v.AbrirDocumento();
  EXPECT_EQ(abiertas.size(), 1u);
}

// One period for both windows, kept in the header; accepting it builds the work file again,
// even unchanged.
TEST_F(VentanaExtracto, PeriodoCompartido) {
  Extracto e;
  e.CargarExtracto();
  std::string ext = LeerBytes(RutasAlmacen().RutaExtracto);
  // Only the first record is marked. The same period is then accepted, and the mark must be gone,
  // which proves that the file was written again.
  ext.replace(113, 5, "MARCA");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaExtracto, ext));
  Periodo("20240101", "20240131");
  e.PulsarBoton(4);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaExtracto).find("MARCA"), std::string::npos);
  Periodo("20240103", "20240104");
  e.PulsarBoton(4);
  EXPECT_EQ(e.lblPeriodo()->text(), QStringLiteral("2024/01/03 - 2024/01/04"));
  EXPECT_EQ(Columna(e.Grilla(), "Documento"), (V{"O1", "X1"}));
  // The period has to reach the store's main file on disk as well as the header in memory.
  EXPECT_NE(LeerBytes(RutasAlmacen().RutaPrincipal).find("20240104"), std::string::npos);
  Especial s;
  s.CargarEspecial();
  EXPECT_EQ(s.lblPeriodo()->text(), QStringLiteral("2024/01/03 - 2024/01/04"));
  Periodo("20240105", "20240131");
  s.PulsarBoton(4);
  // From 5 January on, X1 of the 4th drops out and E1 and N1 remain.
  EXPECT_EQ(Columna(s.Grilla(), "Número"), (V{"E1", "N1"}));
  EXPECT_EQ(CabeceraAlmacen().DesdeExtracto, QStringLiteral("20240105"));
  // Cancelled, nothing changes.
  FijarGuionDialogos([](QDialog& d) { d.reject(); });
  s.PulsarBoton(4);
  EXPECT_EQ(CabeceraAlmacen().DesdeExtracto, QStringLiteral("20240105"));
}

// The special report names the counterpart by subtype; Ctrl+X writes one line per row.
TEST_F(VentanaExtracto, EspecialNombresYTextoPuntoComa) {
  Especial s;
  s.CargarEspecial();
  Cuadricula& g = s.Grilla();
  EXPECT_EQ(Titulos(g), (V{"Fecha", "SubTipo", "Número", "Insumo", "Empleado/Proveedor/Centro", "Cantidad", "Valor U",
                           "Bodega", "Sector"}));
  EXPECT_EQ(Columna(g, "Empleado/Proveedor/Centro"), (V{"CENTRO C1", "PROVEEDOR P1", "EM1"}));
  EXPECT_EQ(Columna(g, "Insumo"), V(3, "I1"));
  const QString destino = Datos() + QStringLiteral("especial");
  // The answer ends in .txt and the file is looked for as .TXT; further down an answer without an
  // extension meets that same file. Both forms lead to one upper-case name.
  GuionUsuario::ResponderTexto(destino + QStringLiteral(".txt"));
  s.ExportarEspecialTexto();
  const std::string texto = LeerBytes(destino + QStringLiteral(".TXT"));
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 3);
  EXPECT_EQ(texto.find("Fecha"), std::string::npos);
  const std::string primera = texto.substr(0, texto.find("\r\n"));
  EXPECT_NE(primera.find(";AID;X1;I1;CENTRO C1;"), std::string::npos) << primera;
  // Nine columns need eight separators. The three line ends counted above are the three data rows,
  // without a line of titles.
  EXPECT_EQ(std::count(primera.begin(), primera.end(), ';'), 8);
  // An existing file is replaced only on Yes.
  GuionUsuario::ResponderTexto(destino);
  GuionUsuario::Responder(RespNo, QStringLiteral("El archivo ya existe, desea reemplazarlo?"));
  ASSERT_TRUE(EscribirBytes(destino + QStringLiteral(".TXT"), "viejo"));
  s.ExportarEspecialTexto();
  EXPECT_EQ(LeerBytes(destino + QStringLiteral(".TXT")), "viejo");
}

// The menu entries: the store's checks, the period, the question, the build.
TEST_F(VentanaExtracto, MenusPreguntanYConstruyen) {
  QWidget principal;
  FijarVentanaPrincipal(&principal);
  const std::string isu = LeerBytes(RutasAlmacen().RutaInsumos);
  // No insumos: N1.
  QFile::remove(RutasAlmacen().RutaInsumos);
  ClickExtractoMovimiento();
  EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, int(Msg::Informacion));
  ClickEspecial();
  ClickDocsPendientes();
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, isu));
  // Writing the insumos back made them newer than the extract, which would count as stale and
  // bring up the question. Setting their time back two hours makes the work file the newer one
  // again.
  Envejecer(RutasAlmacen().RutaInsumos, 7200);
  // Fresh and the same period: no question, the window shows.
  Periodo("20240101", "20240131");
  ClickExtractoMovimiento();
  ASSERT_NE(VentanaExtractoAbierta(), nullptr);
  EXPECT_FALSE(principal.isEnabled());
  VentanaExtractoAbierta()->close();
  // A new period asks; No leaves the work file and the period as they were.
  const std::string ext = LeerBytes(RutasAlmacen().RutaExtracto);
  Periodo("20240103", "20240103");
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea regenerar el Extracto AHORA?"));
  ClickExtractoMovimiento();
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Regenerar Extracto"));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaExtracto), ext);
  EXPECT_EQ(CabeceraAlmacen().DesdeExtracto, QStringLiteral("20240101"));
  // Stale (a source newer), same period: asked; Yes builds and shows.
  Envejecer(RutasAlmacen().RutaExtracto, 3600);
  // The extract is now an hour old and its sources were written in SetUp, so the question comes
  // from its age alone: the period is the one already in the header.
  Periodo("20240101", "20240131");
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea regenerar el Extracto AHORA?"));
  ClickExtractoMovimiento();
  ASSERT_NE(VentanaExtractoAbierta(), nullptr);
  VentanaExtractoAbierta()->close();
  // The special report always asks.
  Periodo("20240104", "20240105");
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea regenerar el Informe AHORA?"));
  ClickEspecial();
  EXPECT_EQ(VentanaEspecialAbierta(), nullptr);
  Periodo("20240104", "20240105");
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea regenerar el Informe AHORA?"));
  ClickEspecial();
  ASSERT_NE(VentanaEspecialAbierta(), nullptr);
  EXPECT_EQ(CabeceraAlmacen().DesdeExtracto, QStringLiteral("20240104"));
  VentanaEspecialAbierta()->close();
  // Closed windows wait for a deferred delete, and no event loop runs here to carry it out. It is
  // forced while principal still exists; then the global pointer to this local widget is cleared.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FijarVentanaPrincipal(nullptr);
}

// The three windows as they show, each also with a box over it (pictures with
// VELMARA_CAPTURAS under a display).
TEST_F(VentanaExtracto, VistasEnPantalla) {
  ConfiguracionPredeterminada();
  Config().DecimalesDinero = 2;
  QWidget principal;
  principal.resize(1200, 900);
  principal.show();
  FijarVentanaPrincipal(&principal);
  // No answer is prepared for the extract's question, so its sources must look older than the work
  // file.
  Envejecer(RutasAlmacen().RutaInsumos, 7200);
  Periodo("20240101", "20240131");
  ClickExtractoMovimiento();
  ASSERT_NE(VentanaExtractoAbierta(), nullptr);
  CapturarPantalla(QStringLiteral("extracto"));
  FijarGuionDialogos([](QDialog& d) {
    d.show();
    CapturarPantalla(QStringLiteral("extracto_periodo"));
    d.reject();
  });
  VentanaExtractoAbierta()->PulsarBoton(4);
  VentanaExtractoAbierta()->close();
  Periodo("20240101", "20240131");
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea regenerar el Informe AHORA?"));
  ClickEspecial();
  ASSERT_NE(VentanaEspecialAbierta(), nullptr);
  CapturarPantalla(QStringLiteral("especial"));
  VentanaEspecialAbierta()->close();
  OpcionesVentanasInforme().OpcionPorCumplir = 0;
  ClaseDocumentosPendientes() = 1;
  QString error;
  // The list is built just before the menu entry so that it counts as fresh and the window opens
  // without asking.
  ASSERT_TRUE(GenerarDocumentosPendientes(nullptr, &error));
  ClickDocsPendientes();
  ASSERT_NE(VentanaDocsPendientesAbierta(), nullptr);
  CapturarPantalla(QStringLiteral("pendientes"));
  EnganchesInforme().AbrirHistorial = [](const QString&) {
    MsgBox(QStringLiteral("Historial no disponible"), Msg::Informacion);
    CapturarPantalla(QStringLiteral("pendientes_caja"));
  };
  // Under "Por Cumplir" the drill-down goes to the history hook set above; under "Por Aprobar" it
  // would open the document's own window.
  VentanaDocsPendientesAbierta()->optCumplir()->click();
  VentanaDocsPendientesAbierta()->Grilla().Row(1);
  VentanaDocsPendientesAbierta()->AbrirHistorialPendiente();
  VentanaDocsPendientesAbierta()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FijarVentanaPrincipal(nullptr);
}

// ---- Pending documents ------------------------------------------------------------------------

class VentanaPendientes : public VentanaExtracto {
 protected:
  // The base store is built first, then its orders and requisitions are replaced. The indexes are
  // loaded again because they described the removed files, and the list is generated after that.
  void SetUp() override {
    VentanaExtracto::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    QFile::remove(r.RutaOrdenes);
    QFile::remove(r.RutaSolicitudes);
    // O1 approved and unfulfilled, O2 fulfilled and unapproved, O3 closed; a requisition of an unknown
    // employee; a contract with a long number; a labour payment waiting for approval.
    std::string o1 = NuevoDocumento("O1", "20240103", {{"I1", "2", "50"}}, "S1", "P1");
    // A state is one byte set to X. Approved, O1 can only be waiting for fulfilment; fulfilled, O2
    // can only be waiting for approval; O3, closed, appears in neither list.
    FijarByte(o1, Diseno(TipoRegistro::Documento).Inicio(RegDocumento::Aprobado), 'X');
    Agregar(r.RutaOrdenes, RegDocumento::Largo, o1);
    std::string o2 = NuevoDocumento("O2", "20240102", {{"I1", "2", "50"}}, "", "P1");
    FijarByte(o2, Diseno(TipoRegistro::Documento).Inicio(RegDocumento::Cumplido), 'X');
    Agregar(r.RutaOrdenes, RegDocumento::Largo, o2);
    std::string o3 = NuevoDocumento("O3", "20240101", {{"I1", "2", "50"}}, "", "P1");
    FijarByte(o3, Diseno(TipoRegistro::Documento).Inicio(RegDocumento::Cerrado), 'X');
    Agregar(r.RutaOrdenes, RegDocumento::Largo, o3);
    Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S1", "20240102", {{"I1", "1", "0"}}, "", "EM9"));
    // S2 is written after S1 but dated a day earlier, so the list must put it first.
    Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S2", "20240101", {{"I1", "1", "0"}}, "", "EM1"));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "1", "10"}}));
    // The payment is given contract K1 and no supplier, yet its row is expected to name P1, the
    // contract's supplier.
    Agregar(r.RutaPagosMO, RegPago::Largo, NuevoPago("M1", "20240110", "K1", {{"C1", "1", "10"}}, {}, "", ""));
    CargarIndicesAlmacen(false);
    QString error;
    ASSERT_TRUE(GenerarDocumentosPendientes(nullptr, &error));
    EnganchesInforme().AbrirHistorial = [this](const QString& p) { historiales.push_back(p.toStdString()); };
  }
  // The window on the labour payments waiting for approval.
  static std::unique_ptr<DocsPendientes> PagosPorAprobar() {
    // Kind 4 is the labour payments and option 0 is "Por Aprobar". Both are globals that the
    // window reads when it loads, so they are set first.
    ClaseDocumentosPendientes() = 4;
    OpcionesVentanasInforme().OpcionPorCumplir = 0;
    auto v = std::make_unique<DocsPendientes>();
    v->CargarDocsPendientes();
    return v;
  }
  // What the history hook was called with, in order.
  std::vector<std::string> historiales;
};

// Walks one window through its kinds (combo 0 requisitions, 1 orders, 2 contracts, 4 labour
// payments) and both states. Every change must refill the grid and rebuild its columns: "Asociado"
// makes five for orders, while requisitions and contracts have four.
TEST_F(VentanaPendientes, ClasesEstadosYNombres) {
  ClaseDocumentosPendientes() = 1;
  OpcionesVentanasInforme().OpcionPorCumplir = 0;
  DocsPendientes v;
  v.CargarDocsPendientes();
  Cuadricula& g = v.Grilla();
  EXPECT_TRUE(v.optAprobar()->isChecked());
  EXPECT_EQ(Titulos(g), (V{"Codigo", "Referencia", "Empleado", "Fecha", "Asociado"}));
  EXPECT_EQ(Columna(g, "Codigo"), V{"O2"});
  v.optCumplir()->click();
  EXPECT_EQ(Columna(g, "Codigo"), V{"O1"});
  EXPECT_EQ(Columna(g, "Empleado"), V{"PROVEEDOR P1"});
  EXPECT_EQ(Columna(g, "Asociado"), V{"S1"});
  // Requisitions: employees' names (an unknown code stays), no Asociado column.
  v.Combo1()->setCurrentIndex(0);
  EXPECT_EQ(Columna(g, "Codigo"), (V{"S2", "S1"}));
  EXPECT_EQ(Columna(g, "Empleado"), (V{"EMPLEADO EM1 PEREZ", "EM9"}));
  EXPECT_EQ(g.Cols(), 4);
  v.Combo1()->setCurrentIndex(2);
  EXPECT_EQ(Columna(g, "Codigo"), V{"K1"});
  EXPECT_EQ(g.Cols(), 4);
  v.Combo1()->setCurrentIndex(1);
  EXPECT_EQ(g.Cols(), 5);
  // Payments are never pending fulfilment.
  v.Combo1()->setCurrentIndex(4);
  // The grid may keep one row when it has nothing to show, so up to one is accepted as long as its
  // code is blank.
  EXPECT_EQ(g.Rows() - g.FixedRows() <= 1 && Columna(g, "Codigo").empty(), true);
  v.optAprobar()->click();
  EXPECT_EQ(Columna(g, "Codigo"), V{"M1"});
  EXPECT_EQ(Columna(g, "Empleado"), V{"PROVEEDOR P1"});
  v.close();
  EXPECT_EQ(ClaseDocumentosPendientes(), 4);
  EXPECT_EQ(OpcionesVentanasInforme().OpcionPorCumplir, 0);
}

// The drill-down: the document under "Por Aprobar" (a labour payment in its own window);
// under "Por Cumplir" the selection byte of that order alone, then its history.
TEST_F(VentanaPendientes, AbrirDocumentoOHistorial) {
  const auto w = PagosPorAprobar();
  DocsPendientes& v = *w;
  v.Grilla().Row(1);
  v.AbrirHistorialPendiente();
  EXPECT_EQ(abiertas, std::vector<int>{VentanaPagosManoObra});
  EXPECT_EQ(VentanasDatos().TipoPago, 8);

  // The whole file is kept so that the comparison below also proves that the other orders were
  // left untouched.
  const std::string odc = LeerBytes(RutasAlmacen().RutaOrdenes);
  v.Combo1()->setCurrentIndex(1);
  v.optCumplir()->click();
  v.Grilla().Row(1);
  v.AbrirHistorialPendiente();
  EXPECT_EQ(historiales, V{"ORDEN"});
  std::string esperado = odc;
  // The position counts from 1, hence the -1. O1 is the first record of the file, so no record
  // offset is added.
  esperado[RegDocumento::PosSeleccion - 1] = 'M';
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaOrdenes), esperado);
  // A number its index does not hold opens nothing and writes nothing.
  v.Grilla().TextMatrix(1, 0, QStringLiteral("O9"));
  v.AbrirHistorialPendiente();
  EXPECT_EQ(historiales.size(), 1u);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaOrdenes), esperado);
  // A contract: its history through the contracts' selection byte.
  v.Combo1()->setCurrentIndex(2);
  v.optAprobar()->click();
  v.optCumplir()->click();
  v.Grilla().Row(1);
  v.AbrirHistorialPendiente();
  EXPECT_EQ(historiales, (V{"ORDEN", "PENDIENTES"}));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos)[RegContrato::PosSeleccion - 1], 'M');
  EXPECT_EQ(abiertas.size(), 1u);
}

// An operator without the general access of a kind of document opens one from a report's
// row: he is told so in an error box, and nothing opens.
TEST_F(VentanaPendientes, OperadorSinAccesoLoSabe) {
  Operador(true);
  // Only exits and labour payments are closed to him, the two kinds of document that the three
  // cases try to open.
  for (int area : {int(AreaSalidas), int(AreaPagosManoObra)}) Permisos().MatrizPermisos[area][DerechoAccesoGeneral] = 0;
  const struct {
    const char* nombre;
    std::function<void()> profundizar;
  } casos[] = {
      {"extracto",
       [] {
         Extracto v;
         v.CargarExtracto();
         v.Grilla().Row(3);
         v.AbrirDocumento();
       }},
      {"documentos por aprobar",
       [] {
         const auto v = PagosPorAprobar();
         v->Grilla().Row(1);
         v->AbrirHistorialPendiente();
       }},
      {"verificacion",
       [] {
         // The double-click of the verification gets a hand-made grid: the kind in column 2 and
         // the number in column 3 are enough to lead it to X1.
         Cuadricula g;
         g.Cols(5);
         g.Rows(2);
         g.TextMatrix(1, 2, QStringLiteral("SALIDA"));
         g.TextMatrix(1, 3, QStringLiteral("X1"));
         DefinicionVerificacion().DobleClick(g, 1);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Boxes of the previous case are dropped, so the last one shown must belong to this case.
    GuionUsuario::Limpiar();
    c.profundizar();
    ASSERT_FALSE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(GuionUsuario::Mostrados().back().texto,
              QStringLiteral("Su nivel de acceso no le permite acceder a este tipo de documento"));
    EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, int(Msg::Critico));
  }
  EXPECT_TRUE(abiertas.empty());
}

// The menu: N8 without requisitions, orders or contracts; a stale list asks first.
TEST_F(VentanaPendientes, MenuAvisaYPregunta) {
  QWidget principal;
  FijarVentanaPrincipal(&principal);
  const TablaRutasAlmacen& r = RutasAlmacen();
  // The files are renamed and not deleted, so they come back with their contents and times
  // unchanged.
  for (const QString& x : {r.RutaSolicitudes, r.RutaOrdenes, r.RutaContratos}) ASSERT_TRUE(QFile::rename(x, x + "~"));
  ClickDocsPendientes();
  EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, int(Msg::Informacion));
  for (const QString& x : {r.RutaSolicitudes, r.RutaOrdenes, r.RutaContratos}) ASSERT_TRUE(QFile::rename(x + "~", x));
  // An hour older than its sources, the list counts as stale. Answering No opens nothing; Yes
  // rebuilds it, which is why the last call further down needs no answer.
  Envejecer(r.RutaDocumentosPendientes, 3600);
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el Listado AHORA?"));
  ClickDocsPendientes();
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Reconstruir Listado"));
  EXPECT_EQ(VentanaDocsPendientesAbierta(), nullptr);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el Listado AHORA?"));
  ClickDocsPendientes();
  ASSERT_NE(VentanaDocsPendientesAbierta(), nullptr);
  VentanaDocsPendientesAbierta()->close();
  // Fresh: straight to the window.
  ClickDocsPendientes();
  ASSERT_NE(VentanaDocsPendientesAbierta(), nullptr);
  VentanaDocsPendientesAbierta()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FijarVentanaPrincipal(nullptr);
}

}  // namespace
}  // namespace velmara::prueba
