// The windows of employees, suppliers, cost centres, accounts, quotations and the chart
// of accounts as the user sees them (offscreen): each opens on sample data in table view,
// goes to its card with Ctrl+U, and the suppliers' card edits Observaciones in the box of
// several lines. With VELMARA_CAPTURAS=<folder> it leaves a picture of each view there.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include "editor/caja_edicion.h"
#include "editor/dialogo_varios.h"
#include "editor/lienzo_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/ventanas_datos.h"
#include "masters/centros.h"
#include "masters/cotizaciones.h"
#include "masters/cuentas.h"
#include "masters/insumos.h"
#include "masters/proveedores.h"
#include "masters/puc.h"
#include "masters/ventana_maestros.h"
#include "platform/carpetas.h"
#include "platform/ventanas.h"
#include "tests/apoyo/llenar_maestro.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

// Fixture for tests that open one master window at a time over sample data. The tests and the
// windows meet in program-wide state: Config, RutasAlmacen, IndicesAlmacen, EstadoVentanas and
// Editor. So a test fills the files with Muestras, sets the window's entry in EstadoVentanas, and
// only then builds and shows the window.
class VentanasDatosWidgets : public VentanaInsumosPrueba {
 protected:
  void SetUp() override {
    // GoogleTest doesn't chain SetUp by itself, so the base fixture has to be called by hand,
    // before anything here builds on it.
    VentanaInsumosPrueba::SetUp();
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body.
    ASSERT_TRUE(SembrarCarpetaPrograma());
    // The colours of the first colour scheme, as the program reads them.
    Config().DirectorioSkin = QStringLiteral("Skin01");
    Config().FondoFormato = 16777215;
    Config().FondoCelda = 2936308;
    Config().FondoInfo = 14054755;
  }
  static constexpr auto Llenar = LlenarMaestro;
  // Writes the sample records of each master, passing its record type, its file and the index that
  // goes with it. Values are given by column position, so an empty string holds the place of a
  // blank field. Codes match between masters: centre C01 carries exit account S01 and supplier P01
  // carries entry account E01. Keep at least two centres and two suppliers, because tests open
  // both at record 2.
  void Muestras() {
    const TablaRutasAlmacen& r = RutasAlmacen();
    TablaIndicesAlmacen& i = IndicesAlmacen();
    Llenar(TipoRegistro::CuentaSalida, r.RutaCuentasSalida, &i.IndiceCuentasSalida,
           {{"S01", "PRELIMINARES", "", "D"}, {"S02", "ESTRUCTURA", "", "D"}, {"S03", "ADMINISTRACION", "", "I"}});
    Llenar(TipoRegistro::CuentaEntrada, r.RutaCuentasEntrada, &i.IndiceCuentasEntrada,
           {{"E01", "COMPRAS NACIONALES"}, {"E02", "SUBCONTRATOS"}});
    Llenar(TipoRegistro::Centro, r.RutaCentros, &i.IndiceCentros,
           {{"C01", "LOCALIZACION Y REPLANTEO", "M2", "120.00", "PRELIM", "3500.00", "S01", "", "150000.00", "35.00"},
            {"C02", "CIMENTACION CICLOPEA", "M3", "45.00", "ESTRUC", "285000.00", "S02", "", "9850000.00", "60.00"},
            {"C03", "MUROS EN BLOQUE", "M2", "310.00", "MAMPOS", "42000.00", "S02", "", "0.00", "0.00"}});
    // The observations of P01 are two adjacent literals that the compiler joins into one value,
    // the twelfth; a comma between them would shift the amount after it by one column. P02 leaves
    // that twelfth value empty.
    Llenar(TipoRegistro::Proveedor, r.RutaProveedores, &i.IndiceProveedores,
           {{"P01", "FERRETERIA EL TORNILLO", "LUIS", "PEREZ", "CALLE 10 # 4-20", "6012345", "3001234567", "900123456",
             "ventas@tornillo.co", "E01", "FERRET", "ENTREGA LOS MARTES Y JUEVES; CREDITO A 30 DIAS CON DESCUENTO "
             "POR PRONTO PAGO DEL DOS POR CIENTO", "1250000.00"},
            {"P02", "CONCRETOS DEL NORTE", "ANA", "GOMEZ", "KM 3 VIA NORTE", "6019876", "3109876543", "800987654",
             "", "E02", "CONCRE", "", "0.00"}});
    Llenar(TipoRegistro::Empleado, r.RutaEmpleados, &i.IndiceEmpleados,
           {{"E001", "CARLOS", "RUIZ", "MAESTRO DE OBRA", "79123456", "CRA 5 # 12-30", "6015555", "3155555555",
             "", "2500000.00", "15600.00", "8", "20240115", ""},
            {"E002", "MARTA", "LOPEZ", "ALMACENISTA", "52987654", "CALLE 80 # 20-10", "6014444", "3124444444", "",
             "1800000.00", "11250.00", "8", "20240201", "20241231"}});
    Llenar(TipoRegistro::Cotizacion, r.RutaCotizaciones, &i.IndiceCotizaciones,
           {{"Q01", "CEMENTO GRIS PORTLAND", "BTO", "FERRETERIA EL TORNILLO", "32500.00"},
            {"Q02", "VARILLA CORRUGADA 1/2", "UND", "CONCRETOS DEL NORTE", "28900.00"}});
    Llenar(TipoRegistro::CuentaPuc, RutaPuc(), &i.IndicePuc,
           {{"1105", "CAJA"}, {"1110", "BANCOS"}, {"1435", "MERCANCIAS NO FABRICADAS POR LA EMPRESA"},
            {"2205", "PROVEEDORES NACIONALES"}});
  }
};

TEST_F(VentanasDatosWidgets, CadaVentanaEnTablaYFicha) {
  Muestras();
  struct Caso {
    const char* nombre;
    // A function rather than a ready-made member, so each descriptor is obtained inside the loop,
    // after Muestras has run.
    MiembroMaestro (*miembro)();
    // Expected x, in pixels, of the first tool image.
    int xHerramientas;
    bool navegacion;
  };
  const Caso casos[] = {
      {"centros", &MiembroCentros, 120, true},        {"proveedores", &MiembroProveedores, 120, true},
      {"empleados", &MiembroEmpleados, 120, true},    {"cuentas_entrada", &MiembroCuentasEntrada, 120, true},
      {"cuentas_salida", &MiembroCuentasSalida, 120, true}, {"cotizaciones", &MiembroCotizaciones, 120, false},
      {"puc", &MiembroPuc, 140, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const MiembroMaestro m = c.miembro();
    // Set before the window is built, so that it opens in table view whatever an earlier run left
    // under this code.
    EstadoVentanas()[m.Codigo] = {Vista::Tabla, 1, 1, 2, 0};
    VentanaMaestro w(m);
    // A fatal assertion inside Mostrar would only leave that helper; this wrapper makes it stop
    // the test too.
    ASSERT_NO_FATAL_FAILURE(Mostrar(w));
    EXPECT_EQ(w.Imagen(0)->pos(), QPoint(c.xHerramientas, 6));
    EXPECT_FALSE(w.AccionHerramienta(0)->isEnabled());
    EXPECT_EQ(w.Imagen(12)->isVisible(), m.BaseDatos.has_value());  // "Enviar a Base de Datos"
    Capturar(w, QLatin1String(c.nombre) + QStringLiteral("_tabla.png"));
    // The key goes to the edit box, where a user's typing would arrive, not to the window itself.
    QTest::keyClick(w.Vista()->Caja(), Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(Editor().ModoEditor, Vista::Ficha);
    EXPECT_FALSE(w.AccionHerramienta(1)->isEnabled());
    EXPECT_EQ(Editor().Caja.Rect.left(), 234);  // every card puts its values at x 234
    Capturar(w, QLatin1String(c.nombre) + QStringLiteral("_ficha.png"));
    ASSERT_TRUE(w.close());
    // The entry was set to the table before opening, so finding the card here shows that the
    // change made by Ctrl+U was kept for the next opening.
    EXPECT_EQ(EstadoVentanas()[m.Codigo].Modo, Vista::Ficha);
  }
}

TEST_F(VentanasDatosWidgets, LaFichaDeProveedoresEditaObservacionesEnVariasLineas) {
  Muestras();
  // Opens the card on record 2 at column 12, which is Observaciones, as the assertion on
  // ColumnaActual confirms.
  EstadoVentanas()[VentanaProveedores] = {Vista::Ficha, 1, 2, 12, 0};
  VentanaMaestro w(MiembroProveedores());
  ASSERT_NO_FATAL_FAILURE(Mostrar(w));
  ASSERT_EQ(Editor().ColumnaActual, RegProveedor::Observaciones);
  CajaMultilinea* caja = w.Vista()->CajaVariasLineas();
  EXPECT_TRUE(caja->isVisibleTo(&w));
  EXPECT_FALSE(w.Vista()->Caja()->isVisibleTo(&w));
  // With everything selected, the typed text replaces the old content instead of being added to
  // it.
  caja->selectAll();
  QTest::keyClicks(caja, "PAGO A 60 DIAS");
  // This action has to store the edit, since the next lines read record 2 straight from the file
  // while the window is still open.
  w.AccionHerramienta(3)->trigger();
  std::string reg;
  ASSERT_TRUE(LeerRegistro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 2, &reg));
  // The field is compared without its padding spaces.
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(reg, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Observaciones)))),
            "PAGO A 60 DIAS");
  Capturar(w, QStringLiteral("proveedores_observaciones.png"));
  ASSERT_TRUE(w.close());
}

// Ctrl+Insert in each view of two master windows. In "Insumos" it is taken and does
// nothing; in "Centros de Costos" the table and the card ask how many blank records to
// insert at the current one and insert them; no creation view asks anything.
TEST_F(VentanasDatosWidgets, ControlInsertarInsertaSalvoEnInsumos) {
  LlenarInsumos(3);
  Muestras();
  // The record commands the program's windows run.
  ServiciosVentanasEditor().EjecutarComando = &EjecutarComandoVentana;
  struct Caso {
    bool insumos;
    int vista;
    int preguntas;  // count dialogs shown, each answered 2
  };
  const Caso casos[] = {{true, Vista::Tabla, 0},  {true, Vista::Ficha, 0},  {true, Vista::Creacion, 0},
                        {false, Vista::Tabla, 1}, {false, Vista::Ficha, 1}, {false, Vista::Creacion, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.insumos ? "Insumos " : "Centros ") + std::to_string(c.vista));
    const QString ruta = c.insumos ? Isu() : RutasAlmacen().RutaCentros;
    const int largo = c.insumos ? RegInsumo::Largo : RegCentro::Largo;
    // Both masters hold three records at the start, so record 2 has neighbours on either side.
    EstadoVentanas()[c.insumos ? VentanaInsumos : VentanaCentros] = {c.vista, 1, 2, 2, 0};
    VentanaMaestro w(c.insumos ? MiembroInsumos() : MiembroCentros());
    ASSERT_NO_FATAL_FAILURE(Mostrar(w));
    ASSERT_EQ(Editor().ModoEditor, c.vista);
    int preguntas = 0;
    // The script answers each dialog in place of a user. An assertion failing in it leaves only
    // the lambda, not the test.
    FijarGuionDialogos([&preguntas](QDialog& q) {
      auto* d = dynamic_cast<frmNuevos*>(&q);
      ASSERT_NE(d, nullptr) << q.windowTitle().toStdString();
      ++preguntas;
      d->Caja()->setText(QStringLiteral("2"));
      d->ClickAceptar();
    });
    // Measured afresh for each case because insertions stay in the file: the centres go from 3 to
    // 5 in the table, then from 5 to 7 in the card, and stay at 7 in the creation view.
    const int64_t antes = ContarRegistros(ruta, largo);
    const std::string bytes = LeerBytes(ruta);
    QTest::keyClick(w.Vista()->Caja(), Qt::Key_Insert, Qt::ControlModifier);
    // The script holds a reference to the local counter, so it is removed before that counter goes
    // out of scope.
    FijarGuionDialogos(nullptr);
    EXPECT_EQ(preguntas, c.preguntas);
    EXPECT_EQ(ContarRegistros(ruta, largo), antes + 2 * c.preguntas);
    // An equal count could hide a rewritten record, so where no question is expected the whole
    // file must match byte for byte.
    if (c.preguntas == 0) EXPECT_EQ(LeerBytes(ruta), bytes);
    // Cleared so that pending changes play no part in the close, which must succeed before the
    // next case opens its window.
    Editor().CambiosPendientes = false;
    ASSERT_TRUE(w.close());
  }
}

}  // namespace
}  // namespace velmara::prueba
