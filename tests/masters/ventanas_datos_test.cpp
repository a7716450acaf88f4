// The master windows beside the insumos (employees, suppliers, cost centres, entry and
// exit accounts, quotations, the chart of accounts) over a real store in a temporary
// folder, driven headless through their logic: the column rules by view and rights, the
// opening without a file, what a save writes, the quotation picks, the suppliers'
// designed card and the rights refusals.
#include <QFile>
#include <QImage>
#include <tuple>

#include "editor/teclas_editor.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/ventanas_datos.h"
#include "masters/centros.h"
#include "masters/cotizaciones.h"
#include "masters/cuentas.h"
#include "masters/proveedores.h"
#include "masters/puc.h"
#include "masters/registro_maestros.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

// Exercises the other master windows through the same logic class, each described by a
// MiembroMaestro. A test typically writes record files with their indices, seeds the remembered
// view and the rights, and opens the window with AbrirMiembro; then keys, clicks and returned
// labels go in, and the checks compare editor cells with the bytes in the file. Lists, the
// calendar and the command menu are replaced by callbacks in ServiciosVentanasEditor(), set before
// the key that calls them. The helpers speak to the window opened last, so with two windows open
// the editors have to be addressed directly.
class VentanasDatosPrueba : public VentanaInsumosPrueba {
 protected:
  // Loads the window of the given member and turns Editor() and the typing helpers to it. A failed
  // load is reported with EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value. The caller owns the window; once it is destroyed, Editor() must not be used
  // until another one opens.
  std::unique_ptr<LogicaMaestro> AbrirMiembro(const MiembroMaestro& m) {
    auto v = std::make_unique<LogicaMaestro>(m);
    UltimaVentana() = v.get();
    EXPECT_TRUE(v->Cargar());
    Editor().ActivarEditor();
    return v;
  }
  // Records of a master kind: the given fields over blanks.
  static std::string Maestro(TipoRegistro tipo, std::initializer_list<std::pair<int, std::string>> campos) {
    // Field numbers count from 1 in the layout of the record type; those not listed stay blank.
    const DisenoRegistro& d = Diseno(tipo);
    std::string r = RegistroEnBlanco(d.Largo);
    for (const auto& [k, v] : campos) FijarCampo(r, d.Campo(k), v);
    return r;
  }
  // Joins the records with no separator, so record n starts at (n - 1) x largo, then reloads the
  // index so that code lookups match the new file. This function hides the base class's Escribir,
  // the one that types into a cell; Teclear reaches that one by its qualified name.
  static void Escribir(const QString& ruta, int largo, const std::vector<std::string>& regs, IndiceCodigos* indice) {
    std::string todo;
    for (const std::string& r : regs) todo += r;
    EscribirBytes(ruta, todo);
    IndiceCargar(false, ruta, largo, 1, 9, indice);
  }
  // Types a text into the current row as the edit box leaves it.
  static void Teclear(int columna, const std::string& texto) { VentanaInsumosPrueba::Escribir(columna, texto); }
  // Returns the code as TeclaCaja left it. Its name hides velmara::Tecla inside the fixture, which
  // is why these tests write the key constants with the namespace in front.
  static int Tecla(LogicaVentanaEditor& v, int codigo, int shift = 0) {
    v.TeclaCaja(codigo, shift);
    return codigo;
  }
  // Builds one character per column, in column order, so a whole set of rules compares as a single
  // string. The parameter is a plain function pointer: only lambdas without captures can be
  // passed.
  static std::string Columnas(bool (*f)(const ColumnaEditor&)) {
    std::string s;
    for (const ColumnaEditor& c : Editor().Columnas) s += f(c) ? '1' : '0';
    return s;
  }
};

// ---- Column rules --------------------------------------------------------------------

struct CasoReglas {
  const char* nombre;
  // Called when its case runs, so the member is built after that case's rights have been set.
  MiembroMaestro (*miembro)();
  int vista;
  int area;                        // 0: administrator
  std::vector<int> negados;        // rights the operator lacks in that area
  const char* visibles;            // '1' shown
  const char* editables;           // '1' neither hidden nor locked
  const char* derecha;             // '1' right-aligned
};

TEST_F(VentanasDatosPrueba, ReglasDeColumnasPorVistaYDerechos) {
  // One record in each file, so that every window opens in the view asked for.
  Escribir(RutasAlmacen().RutaCentros, RegCentro::Largo, {Maestro(TipoRegistro::Centro, {{1, "C1"}, {2, "MURO"}})},
           &IndicesAlmacen().IndiceCentros);
  Escribir(RutasAlmacen().RutaProveedores, RegProveedor::Largo,
           {Maestro(TipoRegistro::Proveedor, {{1, "P1"}, {2, "ACME"}})}, &IndicesAlmacen().IndiceProveedores);
  Escribir(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, {Maestro(TipoRegistro::Empleado, {{1, "E1"}, {2, "ANA"}})},
           &IndicesAlmacen().IndiceEmpleados);
  Escribir(RutasAlmacen().RutaCotizaciones, RegCotizacion::Largo,
           {Maestro(TipoRegistro::Cotizacion, {{1, "Q1"}, {2, "CEMENTO"}})}, &IndicesAlmacen().IndiceCotizaciones);
  Escribir(RutasAlmacen().RutaCuentasSalida, RegCuentaSalida::Largo,
           {Maestro(TipoRegistro::CuentaSalida, {{1, "S1"}, {2, "OBRA"}})}, &IndicesAlmacen().IndiceCuentasSalida);
  Escribir(RutasAlmacen().RutaCuentasEntrada, RegCuentaEntrada::Largo,
           {Maestro(TipoRegistro::CuentaEntrada, {{1, "E1"}, {2, "COMPRAS"}})}, &IndicesAlmacen().IndiceCuentasEntrada);
  const int VerPresupuesto = DerechoVerPresupuestoCentros;
  // Without the right to change prices the centres' card locks columns 4, 6 and 10 besides 9,
  // which is locked for the administrator too: 1111111101 becomes 1110101100. The suppliers'
  // column 13 follows the price right of the cost centres' area, so those cases deny a right
  // outside the suppliers' own area.
  const CasoReglas casos[] = {
      {"centros tabla", &MiembroCentros, Vista::Tabla, 0, {}, "1111110010", "1111110000", "0001010011"},
      {"centros ficha", &MiembroCentros, Vista::Ficha, 0, {}, "1111111111", "1111111101", "0000000000"},
      {"centros creación", &MiembroCentros, Vista::Creacion, 0, {}, "1111111111", "1111111101", "0000000000"},
      {"centros ficha sin modificar precios", &MiembroCentros, Vista::Ficha, AreaCentros, {DerechoModificarPrecios},
       "1111111111", "1110101100", "0000000000"},
      {"centros tabla sin ver presupuesto", &MiembroCentros, Vista::Tabla, AreaCentros, {VerPresupuesto}, "1111110010",
       "1111100000", "0001010011"},
      {"proveedores tabla", &MiembroProveedores, Vista::Tabla, 0, {}, "1111011100000", "1111011100000", "0000011100001"},
      {"proveedores ficha", &MiembroProveedores, Vista::Ficha, 0, {}, "1111111111111", "1111111111110", "0000000000000"},
      {"proveedores ficha sin ver precios de centros", &MiembroProveedores, Vista::Ficha, AreaCentros,
       {DerechoVerPrecios}, "1111111111110", "1111111111110", "0000000000000"},
      {"proveedores tabla sin ver precios de centros", &MiembroProveedores, Vista::Tabla, AreaCentros,
       {DerechoVerPrecios}, "1111011100000", "1111011100000", "0000011100001"},
      {"empleados tabla", &MiembroEmpleados, Vista::Tabla, 0, {}, "11111001000000", "11111001000000", "00001001011100"},
      {"empleados ficha", &MiembroEmpleados, Vista::Ficha, 0, {}, "11111111111111", "11111111111111", "00000000000000"},
      {"cotizaciones tabla", &MiembroCotizaciones, Vista::Tabla, 0, {}, "11101", "11101", "00001"},
      {"cotizaciones ficha", &MiembroCotizaciones, Vista::Ficha, 0, {}, "11111", "11111", "00000"},
      {"cuentas de salida tabla", &MiembroCuentasSalida, Vista::Tabla, 0, {}, "1111", "1111", "0000"},
      {"cuentas de salida creación", &MiembroCuentasSalida, Vista::Creacion, 0, {}, "1111", "1111", "0000"},
      {"cuentas de entrada tabla", &MiembroCuentasEntrada, Vista::Tabla, 0, {}, "11", "11", "00"},
  };
  for (const CasoReglas& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The rights are global, so each case starts from a reset; with area 0 nothing more is changed
    // and the case runs as administrator.
    ReiniciarPermisos();
    if (c.area > 0) {
      Permisos().NivelAcceso = -1;
      // Everything is granted first, so the case measures only the rights it names as denied.
      for (auto& area : Permisos().MatrizPermisos) area.fill(-1);
      for (int d : c.negados) Permisos().MatrizPermisos[c.area][d] = 0;
    }
    const MiembroMaestro m = c.miembro();
    EstadoVentanas()[m.Codigo] = {c.vista, 1, 1, 1, 0};
    auto v = AbrirMiembro(m);
    ASSERT_EQ(Editor().ModoEditor, c.vista);
    EXPECT_EQ(Columnas([](const ColumnaEditor& k) { return !k.Oculta; }), c.visibles);
    EXPECT_EQ(Columnas([](const ColumnaEditor& k) { return !k.Oculta && !k.Bloqueada; }), c.editables);
    // Alignment is compared for hidden columns too: the suppliers' table has a 1 in column 13,
    // which is not shown there.
    EXPECT_EQ(Columnas([](const ColumnaEditor& k) { return k.Alineacion == 1; }), c.derecha);
    // Only a member with XNavegacion above 0 has the navigation control, and the creation view
    // hides it whatever the member.
    EXPECT_EQ(v->NavegacionVisible(), m.XNavegacion > 0 && c.vista != Vista::Creacion);
    ASSERT_TRUE(v->Descargar());
  }
}

TEST_F(VentanasDatosPrueba, SinVerPresupuestoElValorUnitarioSeVeComoAsteriscos) {
  Escribir(RutasAlmacen().RutaCentros, RegCentro::Largo,
           {Maestro(TipoRegistro::Centro, {{1, "C1"}, {2, "MURO"}, {3, "M2"}, {6, "1500.00"}})},
           &IndicesAlmacen().IndiceCentros);
  for (bool ve : {true, false}) {
    SCOPED_TRACE(ve ? "con el derecho" : "sin el derecho");
    for (int vista : {Vista::Tabla, Vista::Ficha}) {
      Permisos().NivelAcceso = -1;
      for (auto& area : Permisos().MatrizPermisos) area.fill(-1);
      // An operator with the rest of the matrix granted, so the only difference between the two
      // runs is the budget right.
      Permisos().MatrizPermisos[AreaCentros][DerechoVerPresupuestoCentros] = ve ? -1 : 0;
      EstadoVentanas()[VentanaCentros] = {vista, 1, 1, 1, 0};
      auto v = AbrirMiembro(MiembroCentros());
      // The mask replaces the text shown, not the value: the seven characters of 1500.00 appear as
      // twelve asterisks, so the length of the amount is not kept either.
      EXPECT_EQ(Editor().TextoCelda(1, RegCentro::ValorUnitario), ve ? "1500.00" : "************");
      ASSERT_TRUE(v->Descargar());
    }
  }
  // The value stays as it was in the file.
  EXPECT_EQ(Centro(1, RegCentro::ValorUnitario), "1500.00");
}

TEST_F(VentanasDatosPrueba, ProveedoresEnTablaYFichaCambianAnchosYAlineacion) {
  Escribir(RutasAlmacen().RutaProveedores, RegProveedor::Largo,
           {Maestro(TipoRegistro::Proveedor, {{1, "P1"}, {2, "ACME"}})}, &IndicesAlmacen().IndiceProveedores);
  EstadoVentanas()[VentanaProveedores] = {Vista::Tabla, 1, 1, 1, 0};
  auto v = AbrirMiembro(MiembroProveedores());
  EXPECT_EQ(Editor().Col(2).Ancho, 150);
  EXPECT_EQ(Editor().Col(12).Alineacion, 0);
  ASSERT_TRUE(v->CambiarVista(Vista::Ficha));
  for (int c = 1; c <= 13; ++c) EXPECT_EQ(Editor().Col(c).Ancho, 390) << c;
  EXPECT_EQ(Editor().Col(12).Alineacion, 0);  // Observaciones keeps its alignment
  // The card has set the columns to 390, so the way back has to restore each one's own table
  // width, such as 80 for column 1 and 100 for column 6.
  ASSERT_TRUE(v->CambiarVista(Vista::Tabla));
  EXPECT_EQ(Editor().Col(1).Ancho, 80);
  EXPECT_EQ(Editor().Col(6).Ancho, 100);
  ASSERT_TRUE(v->Descargar());
}

// ---- Opening without a file and what a save writes -------------------------------------

TEST_F(VentanasDatosPrueba, SinArchivoAbrenEnCreacionYElPrimerRegistroLoCrea) {
  struct Caso {
    const char* nombre;
    MiembroMaestro (*miembro)();
    QString titulo;
    std::vector<std::pair<int, std::string>> tecleado;
    int campoTipo;  // CS: Tipo (D/I), 0 none
  };
  const Caso casos[] = {
      {"cuentas de salida", &MiembroCuentasSalida, QStringLiteral("CUENTAS S - OBRA DE PRUEBA"),
       {{1, "S01"}, {2, "ESTRUCTURA"}}, RegCuentaSalida::Tipo},
      {"cuentas de entrada", &MiembroCuentasEntrada, QStringLiteral("CUENTAS E - OBRA DE PRUEBA"),
       {{1, "E01"}, {2, "COMPRAS"}}, 0},
      {"cotizaciones", &MiembroCotizaciones, QStringLiteral("Cotizaciones - OBRA DE PRUEBA"),
       {{1, "Q01"}, {2, "CEMENTO"}, {3, "BLS"}, {4, "ACME"}, {5, "25.50"}}, 0},
      {"empleados", &MiembroEmpleados, QStringLiteral("EMPLEADOS - OBRA DE PRUEBA"),
       {{1, "E01"}, {2, "ANA"}, {3, "ROJAS"}, {4, "MAESTRA"}, {13, "20240105"}}, 0},
      {"proveedores", &MiembroProveedores, QStringLiteral("PROVEEDORES - OBRA DE PRUEBA"),
       {{1, "P01"}, {2, "ACME"}, {5, "CALLE 1"}, {6, "555"}, {8, "900"}}, 0},
      {"centros", &MiembroCentros, QStringLiteral("CENTROS - OBRA DE PRUEBA"),
       {{1, "C01"}, {2, "MUROS"}, {3, "M2"}, {4, "10"}}, 0},
  };
  // A save in the store turns this flag to -1. It is put back to 0 after each case, so the save of
  // one window cannot make the check of the next one pass.
  Almacen().CambiosSinRespaldo = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const MiembroMaestro m = c.miembro();
    const QString ruta = m.RutaArchivo();
    QFile::remove(ruta);
    // A remembered place that cannot exist without a file; the load has to replace it with the
    // creation view at column 1.
    EstadoVentanas()[m.Codigo] = {Vista::Tabla, 3, 2, 2, 0};
    auto v = AbrirMiembro(m);
    EXPECT_EQ(v->Titulo(), c.titulo);
    EXPECT_EQ(Editor().ModoEditor, Vista::Creacion);
    EXPECT_EQ(Editor().ColumnaActual, 1);
    for (const auto& [col, texto] : c.tecleado) Teclear(col, texto);
    Tecla(*v, velmara::Tecla::AvPag);
    // The new file is exactly one record long, with no header and no trailing bytes.
    ASSERT_EQ(LeerBytes(ruta).size(), size_t(m.LargoRegistro));
    const std::string reg = Registro(ruta, m.LargoRegistro, 1);
    // Reading back through the window's own column positions, InicioCampo and LargoCampo, checks
    // that the text typed in a column ended in the bytes that the same column reads.
    for (const auto& [col, texto] : c.tecleado)
      EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(reg, {Editor().Col(col).InicioCampo, Editor().Col(col).LargoCampo}))),
                texto)
          << col;
    // The exit accounts case types only code and description, so the D has to be filled in by the
    // window. Cases with 0 here have no such field to check.
    if (c.campoTipo) {
      // A new exit account is of type D.
      EXPECT_EQ(Campo(reg, TipoRegistro::CuentaSalida, c.campoTipo), "D");
    }
    ASSERT_TRUE(v->Descargar());
    EXPECT_EQ(Almacen().CambiosSinRespaldo, -1);
    Almacen().CambiosSinRespaldo = 0;
  }
}

TEST_F(VentanasDatosPrueba, PucSinArchivoLoCreaEnLaCarpetaDelProgramaSinTocarElAlmacen) {
  const QString puc = RutaPuc();
  // The chart of accounts lives in the program folder, outside the store, so that folder must
  // exist before the window can write there.
  ASSERT_TRUE(CrearCarpetas(CarpetaPrograma()));
  QFile::remove(puc);
  Almacen().CambiosSinRespaldo = 0;
  EstadoVentanas()[VentanaPuc] = {Vista::Tabla, 1, 1, 1, 0};
  auto v = AbrirMiembro(MiembroPuc());
  EXPECT_EQ(v->Titulo(), QStringLiteral("Plan único de cuentas - P.U.C."));
  EXPECT_EQ(Editor().ModoEditor, Vista::Creacion);
  // The page and the toolbar differ from the insumo window's: 26 rows here, and a first button at
  // x 140 instead of 120.
  EXPECT_EQ(Editor().RenglonesPagina, 26);
  EXPECT_EQ(v->Herramientas[0].x, 140);
  EXPECT_FALSE(v->NavegacionVisible());
  EXPECT_FALSE(v->Herramientas[12].Visible);  // no database: no "Enviar a Base de Datos"
  EXPECT_TRUE(Editor().ImagenCreacion.endsWith(QStringLiteral("puc03.bmp")));
  Teclear(1, "1105");
  Teclear(2, "CAJA");
  Tecla(*v, velmara::Tecla::AvPag);
  ASSERT_EQ(LeerBytes(puc).size(), size_t(RegCuentaPuc::Largo));
  EXPECT_EQ(Campo(Registro(puc, RegCuentaPuc::Largo, 1), TipoRegistro::CuentaPuc, RegCuentaPuc::Cuenta), "CAJA");
  // Alt+Enter is the editor's here; the toolbar's button opens "Comandos Varios".
  int pedidos = 0;
  // Counting the requests separates the two ways in: the key below must raise none and the button
  // exactly one.
  ServiciosVentanasEditor().PedirComandoVarios = [&](const QStringList& textos, const std::vector<bool>&) {
    ++pedidos;
    EXPECT_EQ(textos.size(), 7);
    return 0;
  };
  Tecla(*v, velmara::Tecla::Enter, Mayus::Alt);
  EXPECT_EQ(pedidos, 0);
  v->ClickHerramienta(19);
  EXPECT_EQ(pedidos, 1);
  // The editor's own view switch; a changed code asks nothing.
  v->ClickHerramienta(0);
  ASSERT_EQ(Editor().ModoEditor, Vista::Tabla);
  EXPECT_TRUE(v->Herramientas[0].Pulsada);
  EXPECT_FALSE(v->Herramientas[12].Visible);
  // No answer is queued because no question may come: the insumo window asks before applying a
  // changed code, while this one saves 1105 as 1110 directly.
  Teclear(1, "1110");
  v->ClickHerramienta(3);
  EXPECT_EQ(Campo(Registro(puc, RegCuentaPuc::Largo, 1), TipoRegistro::CuentaPuc, RegCuentaPuc::Codigo), "1110");
  ASSERT_TRUE(v->Descargar());
  // Still 0 after two saves, because they went to a file outside the store and leave nothing in it
  // to back up.
  EXPECT_EQ(Almacen().CambiosSinRespaldo, 0);
  // The index has to follow the new code without the test reloading it: 1110 is found as record 1.
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndicePuc, "1110"), 1);
}

// ---- Picks ---------------------------------------------------------------------------

TEST_F(VentanasDatosPrueba, LaCotizacionTomaDescripcionYUnidadDelInsumoYLaEmpresaDelProveedor) {
  EscribirInsumos({InsumoVentana("I0001", "CEMENTO GRIS", "BLS")});
  Escribir(RutasAlmacen().RutaProveedores, RegProveedor::Largo,
           {Maestro(TipoRegistro::Proveedor, {{1, "P1"}, {2, "ACME LTDA"}})}, &IndicesAlmacen().IndiceProveedores);
  Escribir(RutasAlmacen().RutaCotizaciones, RegCotizacion::Largo,
           {Maestro(TipoRegistro::Cotizacion, {{1, "Q1"}, {2, "ARENA"}, {3, "M3"}, {4, "X"}, {5, "10"}})},
           &IndicesAlmacen().IndiceCotizaciones);
  // The cursor starts in column 2, where Ctrl+Tab offers the insumo list.
  EstadoVentanas()[VentanaCotizaciones] = {Vista::Tabla, 1, 1, 2, 0};
  auto v = AbrirMiembro(MiembroCotizaciones());
  // The insumo list answers into label 1.
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    EXPECT_EQ(p.TituloVentana, QStringLiteral(" Insumos "));
    p.EtiquetaRetornoVentana(QStringLiteral("I0001"));
    return ResultadoVentana{};
  };
  Tecla(*v, velmara::Tecla::Tab, Mayus::Ctrl);
  // Cells are indexed from 0 and columns from 1, so [0][1] and [0][2] are the description and the
  // unit, columns 2 and 3, of the first row.
  EXPECT_EQ(Editor().CeldasEditor[0][1], "CEMENTO GRIS");
  EXPECT_EQ(Editor().CeldasEditor[0][2], "BLS");
  EXPECT_EQ(Editor().ColumnaActual, 3);
  // A code not in the store: the code itself and no unit.
  Editor().ColumnaActual = 2;
  // The label is answered directly, without a list. An unknown code must also clear the BLS left
  // by the previous pick, or the old unit would stay beside another description.
  v->EtiquetaVentana(1, QStringLiteral("NOESTA"));
  EXPECT_EQ(Editor().CeldasEditor[0][1], "NOESTA");
  EXPECT_EQ(Editor().CeldasEditor[0][2], "");
  // Fills the unit that the pick has just emptied; the final check expects this one in the file.
  Teclear(3, "UND");
  // The supplier in the card (label 2): the company, then the price.
  ASSERT_TRUE(v->CambiarVista(Vista::Ficha));
  Editor().ColumnaActual = 4;
  v->EtiquetaVentana(2, QStringLiteral("P1"));
  EXPECT_EQ(Editor().CeldasEditor[0][3], "ACME LTDA");
  EXPECT_EQ(Editor().ColumnaActual, 5);
  v->ClickHerramienta(3);
  ASSERT_TRUE(v->Descargar());
  // The seeded ARENA, M3 and X differ from the three values expected, so a match shows that the
  // pick or the typing was really saved.
  const std::string reg = Registro(RutasAlmacen().RutaCotizaciones, RegCotizacion::Largo, 1);
  EXPECT_EQ(Campo(reg, TipoRegistro::Cotizacion, RegCotizacion::Insumo), "NOESTA");
  EXPECT_EQ(Campo(reg, TipoRegistro::Cotizacion, RegCotizacion::Unidad), "UND");
  EXPECT_EQ(Campo(reg, TipoRegistro::Cotizacion, RegCotizacion::Proveedor), "ACME LTDA");
}

TEST_F(VentanasDatosPrueba, LasFechasDelEmpleadoAbrenElCalendario) {
  Escribir(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo,
           {Maestro(TipoRegistro::Empleado, {{1, "E1"}, {2, "ANA"}, {3, "ROJAS"}, {4, "MAESTRA"}})},
           &IndicesAlmacen().IndiceEmpleados);
  EstadoVentanas()[VentanaEmpleados] = {Vista::Ficha, 1, 1, 13, 0};
  auto v = AbrirMiembro(MiembroEmpleados());
  // The dash marks a calendar that was never asked for. The employee has no start date, so the
  // callback must receive an empty text and overwrite the dash with it.
  std::string pedida = "-";
  ServiciosVentanasEditor().PedirFecha = [&](const std::string& fecha, int, int) {
    pedida = fecha;
    return std::string("20240301");
  };
  Editor().ColumnaActual = RegEmpleado::FechaInicio;
  Tecla(*v, velmara::Tecla::Tab, Mayus::Ctrl);
  EXPECT_EQ(pedida, "");
  EXPECT_EQ(Editor().CeldasEditor[0][RegEmpleado::FechaInicio - 1], "20240301");
  // The picked date is only in the editor's cell until entry 3 of the toolbar saves the page.
  v->ClickHerramienta(3);
  EXPECT_EQ(Campo(Registro(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, 1), TipoRegistro::Empleado,
                  RegEmpleado::FechaInicio),
            "20240301");
  ASSERT_TRUE(v->Descargar());
}

TEST_F(VentanasDatosPrueba, LaCuentaDeEntradaSeTraeDeLaBaseDeDatosDesdeLaVentana) {
  // BaseDatos is a path without extension; the window adds .CE for the entry accounts, as the
  // route checked in the list callback shows.
  Config().BaseDatos = Datos() + QStringLiteral("BASE");
  EscribirBytes(Datos() + QStringLiteral("BASE.CE"),
                Maestro(TipoRegistro::CuentaEntrada, {{1, "E05"}, {2, "IMPORTACIONES"}}) +
                    Maestro(TipoRegistro::CuentaEntrada, {{1, "E06"}, {2, "SERVICIOS"}}));
  QFile::remove(RutasAlmacen().RutaCuentasEntrada);
  auto v = AbrirMiembro(MiembroCuentasEntrada());
  ASSERT_EQ(Editor().ModoEditor, Vista::Creacion);
  QStringList pedidos;
  // pedidos is captured by reference, so the codes put in it just before the key are the ones the
  // list returns. They are answered one by one inside the call, as several picks with the list
  // still open would be.
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    EXPECT_EQ(p.TituloVentana, QStringLiteral(" Cuentas de Entrada BD "));
    EXPECT_TRUE(p.RutaVentana.endsWith(QStringLiteral("BASE.CE"))) << p.RutaVentana.toStdString();
    EXPECT_EQ(p.CerrarAlElegir, 0);  // several accounts may be brought one after another
    for (const QString& codigo : pedidos) p.EtiquetaRetornoVentana(codigo);
    ResultadoVentana r;
    r.RutaVentana = p.RutaVentana;
    return r;
  };
  // Column 1 of the new record: the database list; the account comes under its own code and
  // the window goes to the card.
  pedidos = {QStringLiteral("E05")};
  Tecla(*v, velmara::Tecla::Tab, Mayus::Ctrl);
  // The account brought is already a stored record, so the window leaves creation for the card,
  // and ModoTraerBD must be off again once the list has closed.
  EXPECT_EQ(Editor().ModoEditor, Vista::Ficha);
  EXPECT_FALSE(v->ModoTraerBD);
  const std::string reg = Registro(RutasAlmacen().RutaCuentasEntrada, RegCuentaEntrada::Largo, 1);
  EXPECT_EQ(Campo(reg, TipoRegistro::CuentaEntrada, RegCuentaEntrada::Codigo), "E05");
  EXPECT_EQ(Campo(reg, TipoRegistro::CuentaEntrada, RegCuentaEntrada::Descripcion), "IMPORTACIONES");
  // The same account again: it already exists, nothing changes.
  const std::string antes = LeerBytes(RutasAlmacen().RutaCuentasEntrada);
  // pedidos still holds E05, so going back to the code column and pressing the same keys repeats
  // the pick. The file must come out byte for byte the same.
  Editor().ColumnaActual = 1;
  Tecla(*v, velmara::Tecla::Tab, Mayus::Ctrl);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La cuenta de entrada ya existe en este")));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCuentasEntrada), antes);
  ASSERT_TRUE(v->Descargar());
}

// ---- The suppliers' designed card ------------------------------------------------------

TEST_F(VentanasDatosPrueba, LaFichaDeProveedoresUbicaSusCamposYLaCuentaDeEntrada) {
  SembrarCarpetaPrograma();
  Escribir(RutasAlmacen().RutaCuentasEntrada, RegCuentaEntrada::Largo,
           {Maestro(TipoRegistro::CuentaEntrada, {{1, "CE1"}, {2, "COMPRAS NACIONALES"}})},
           &IndicesAlmacen().IndiceCuentasEntrada);
  // P1 carries the code CE1 of the account just written and P2 has none: the pair separates a
  // linked description from an empty one.
  Escribir(RutasAlmacen().RutaProveedores, RegProveedor::Largo,
           {Maestro(TipoRegistro::Proveedor, {{1, "P1"}, {2, "ACME"}, {10, "CE1"}, {12, "UNA NOTA LARGA"}}),
            Maestro(TipoRegistro::Proveedor, {{1, "P2"}, {2, "SIN CUENTA"}})},
           &IndicesAlmacen().IndiceProveedores);
  EstadoVentanas()[VentanaProveedores] = {Vista::Ficha, 1, 1, 12, 0};
  auto v = AbrirMiembro(MiembroProveedores());
  ModeloEditor& e = Editor();
  ASSERT_EQ(e.ColumnaActual, 12);
  const int H = e.AltoRenglon;
  // The notes in column 12 take three rows, so the box is 3 x AltoRenglon high and multi-line;
  // column 2, checked next, must go back to a single line.
  EXPECT_EQ(e.Caja.Rect, QRect(234, 329, 390, 3 * H));
  EXPECT_TRUE(e.Caja.Multilinea);
  EXPECT_EQ(e.Barra.Rect, QRect(626, 151, 17, 226));
  e.ColumnaActual = 2;
  // Assigning ColumnaActual does not move the edit box by itself, so it has to be placed again
  // before its rectangle is read.
  e.UbicarCajaEdicion();
  EXPECT_EQ(e.Caja.Rect.topLeft(), QPoint(234, 169));
  EXPECT_FALSE(e.Caja.Multilinea);
  // The entry account's description beside the code: ink at 648, 297 only when the code
  // is one of the store's accounts.
  auto Tinta = [&] {
    const QImage& img = e.Lienzo;
    // The background is sampled at x 760, outside the strip from 648 to 747 that is counted;
    // pixels in the strip that differ from it count as ink.
    const QRgb fondo = img.pixel(760, 300);
    int n = 0;
    for (int x = 648; x < 748; ++x)
      for (int y = 297; y < 297 + H; ++y) n += img.pixel(x, y) != fondo;
    return n;
  };
  EXPECT_GT(Tinta(), 20);
  e.IrARegistro(2, 2);
  // Zero and not merely less: the move to P2 must repaint the strip, or the description of CE1
  // would remain beside a supplier without an account.
  EXPECT_EQ(Tinta(), 0);
  ASSERT_TRUE(v->Descargar());
}

// ---- Rights ----------------------------------------------------------------------------

TEST_F(VentanasDatosPrueba, UnOperadorSinCrearOModificarEsRechazadoYNadaCambia) {
  Escribir(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo,
           {Maestro(TipoRegistro::Empleado, {{1, "E1"}, {2, "ANA"}, {3, "ROJAS"}, {4, "MAESTRA"}})},
           &IndicesAlmacen().IndiceEmpleados);
  Escribir(RutasAlmacen().RutaCuentasSalida, RegCuentaSalida::Largo,
           {Maestro(TipoRegistro::CuentaSalida, {{1, "S1"}, {2, "OBRA"}, {4, "D"}})}, &IndicesAlmacen().IndiceCuentasSalida);
  Permisos().NivelAcceso = -1;
  // Full rights first, then one removed in each of two areas, so a refusal can only come from the
  // right being tested.
  for (auto& area : Permisos().MatrizPermisos) area.fill(-1);
  Permisos().MatrizPermisos[AreaEmpleados][DerechoModificar] = 0;
  Permisos().MatrizPermisos[AreaProveedores][DerechoCrear] = 0;
  // The whole file is kept as a reference, so a write to any of its records would show.
  const std::string empleados = LeerBytes(RutasAlmacen().RutaEmpleados);
  {
    SCOPED_TRACE("empleados sin modificar");
    EstadoVentanas()[VentanaEmpleados] = {Vista::Ficha, 1, 1, 2, 0};
    auto v = AbrirMiembro(MiembroEmpleados());
    Teclear(2, "ANABEL");
    v->ClickHerramienta(3);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite modificar registros existentes")));
    EXPECT_EQ(LeerBytes(RutasAlmacen().RutaEmpleados), empleados);
    // The refused text stays pending in the page, so the unload asks about it. The answer must be
    // queued before Descargar, and No has to leave the file untouched.
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
    ASSERT_TRUE(v->Descargar());
    EXPECT_EQ(LeerBytes(RutasAlmacen().RutaEmpleados), empleados);
  }
  {
    SCOPED_TRACE("proveedores sin crear");
    // Without a file the window opens on a new record even though this operator may not create
    // one; the refusal comes only at the save.
    QFile::remove(RutasAlmacen().RutaProveedores);
    auto v = AbrirMiembro(MiembroProveedores());
    ASSERT_EQ(Editor().ModoEditor, Vista::Creacion);
    // These are the same columns that save a supplier correctly in the test without a file, so
    // incomplete data cannot be the cause of the refusal.
    for (const auto& [col, texto] : {std::pair<int, std::string>{1, "P1"}, {2, "ACME"}, {5, "CALLE"}, {6, "1"}, {8, "9"}})
      Teclear(col, texto);
    Tecla(*v, velmara::Tecla::AvPag);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite crear nuevos registros")));
    EXPECT_EQ(LeerBytes(RutasAlmacen().RutaProveedores), "");  // nothing written
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
    ASSERT_TRUE(v->Descargar());
  }
  {
    SCOPED_TRACE("cuentas de salida: sin área, todo permitido");
    // With the whole matrix at 0 this window still allows deleting and modifying, because the exit
    // accounts have no rights area to be checked against.
    for (auto& area : Permisos().MatrizPermisos) area.fill(0);
    EstadoVentanas()[VentanaCuentasSalida] = {Vista::Ficha, 1, 1, 2, 0};
    auto v = AbrirMiembro(MiembroCuentasSalida());
    EXPECT_TRUE(v->PermiteEliminar);
    Teclear(2, "OBRA NEGRA");
    v->ClickHerramienta(3);
    EXPECT_EQ(Campo(Registro(RutasAlmacen().RutaCuentasSalida, RegCuentaSalida::Largo, 1), TipoRegistro::CuentaSalida,
                    RegCuentaSalida::Descripcion),
              "OBRA NEGRA");
    ASSERT_TRUE(v->Descargar());
  }
}

// ---- Commands and registration --------------------------------------------------------

TEST_F(VentanasDatosPrueba, ComandosVariosPorVentanaYVista) {
  struct Caso {
    const char* nombre;
    MiembroMaestro (*miembro)();
    int vista;
    const char* visibles;
  };
  // Position n of the string is command n of the member's list. The centres' card, 100000011101,
  // offers commands 1, 8, 9, 10 and 12; command 8 is hidden in the table, so the card's commands
  // are not just a subset of the table's.
  const Caso casos[] = {
      {"centros tabla", &MiembroCentros, Vista::Tabla, "111111101111"},
      {"centros ficha", &MiembroCentros, Vista::Ficha, "100000011101"},
      {"centros creación", &MiembroCentros, Vista::Creacion, "100000000001"},
      {"proveedores ficha", &MiembroProveedores, Vista::Ficha, "1000000101"},
      {"cuentas de entrada ficha", &MiembroCuentasEntrada, Vista::Ficha, "1000000001"},
      {"cotizaciones tabla", &MiembroCotizaciones, Vista::Tabla, "11111111"},
      {"cotizaciones ficha", &MiembroCotizaciones, Vista::Ficha, "10000001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const MiembroMaestro m = c.miembro();
    std::string s;
    // Oculto is indexed by the view's own value, so its entries must keep the order of the Vista
    // constants. No window is opened: the member alone decides.
    for (const ComandoVarios& k : m.Varios) s += k.Oculto[size_t(c.vista)] ? '0' : '1';
    EXPECT_EQ(s, c.visibles);
  }
  // The cost centres' own two commands.
  const MiembroMaestro centros = MiembroCentros();
  // Positions 8 and 9 are the ninth and tenth commands, offered in the table and the card and
  // hidden in creation.
  EXPECT_EQ(centros.Varios[8].Texto, QStringLiteral("Transformar Centro [Ctrl+May+T]"));
  EXPECT_EQ(centros.Varios[9].Texto, QStringLiteral("Actualizar Contratos y Pagos "));
  // The default-order fields kept clear of the marks.
  EXPECT_EQ(MiembroProveedores().InicioOrden, 431);
  EXPECT_EQ(MiembroCuentasSalida().InicioOrden, 112);
  EXPECT_EQ(MiembroCuentasEntrada().InicioOrden, 102);
  EXPECT_EQ(MiembroCotizaciones().LargoOrden, 0);
  EXPECT_EQ(MiembroPuc().LargoOrden, 0);
  // Almacén opens each of them.
  RegistrarVentanasMaestros();
  for (int codigo : {VentanaEmpleados, VentanaProveedores, VentanaCentros, VentanaCuentasEntrada, VentanaCuentasSalida,
                     VentanaCotizaciones, VentanaPuc}) {
    // The lookup by window code works once the members are registered; the ASSERT below stops the
    // test before a null result would be followed.
    const MiembroMaestro* m = MiembroDeVentana(codigo);
    ASSERT_NE(m, nullptr) << codigo;
    EXPECT_EQ(m->Codigo, codigo);
  }
}

// ---- Two windows at once ---------------------------------------------------------------

// A window opened over another (a master window over a document, the contracts over a
// payment) edits its own file beside it: each keeps its file, page, cursor and scroll
// bar, each page is saved into its own file, and a save or a move in one leaves the other
// as it was.
TEST_F(VentanasDatosPrueba, DosVentanasAbiertasALaVezEditanCadaUnaSuArchivo) {
  LlenarInsumos(60);
  std::vector<std::string> proveedores;
  for (int i = 1; i <= 80; ++i)
    proveedores.push_back(Maestro(TipoRegistro::Proveedor, {{1, "P" + std::to_string(100 + i)},
                                                            {2, "EMPRESA " + std::to_string(i)},
                                                            {5, "CALLE 1"},
                                                            {6, "555"},
                                                            {8, "900"}}));
  Escribir(RutasAlmacen().RutaProveedores, RegProveedor::Largo, proveedores, &IndicesAlmacen().IndiceProveedores);
  // The bytes before any edit; the expected files are built from them further down.
  std::string isu = LeerBytes(Isu()), pro = LeerBytes(RutasAlmacen().RutaProveedores);
  // The places are records 11 + 3 - 1 = 13 of the insumos and 21 + 5 - 1 = 25 of the suppliers,
  // away from the first page start so that a reset would be noticed.
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 11, 3, 2, 0};
  EstadoVentanas()[VentanaProveedores] = {Vista::Tabla, 21, 5, 2, 0};

  auto vi = AbrirMiembro(MiembroInsumos());
  // From here on Editor() and Teclear reach only the suppliers' window, so both editors are used
  // through a and b.
  auto vp = AbrirMiembro(MiembroProveedores());
  ModeloEditor& a = vi->Editor();
  ModeloEditor& b = vp->Editor();
  ASSERT_NE(&a, &b);
  using Lugar = std::tuple<QString, int, int, int, int, int32_t>;
  // Gathers what fixes an editor's place: file, page start, row, column, scroll value and number
  // of records. Equal tuples before and after an action mean that nothing moved.
  auto Donde = [](const ModeloEditor& e) {
    return Lugar(e.RutaArchivoActual, e.PrimerRegistroVisible, e.RegistroActual, e.ColumnaActual, e.Barra.Valor,
                 e.NumRegistros);
  };
  const Lugar lugarA = Donde(a), lugarB = Donde(b);
  // The scroll value is compared with itself, as only the other five are known beforehand; it does
  // count in the later comparisons with lugarA.
  EXPECT_EQ(lugarA, Lugar(Isu(), 11, 3, 2, a.Barra.Valor, 60));
  EXPECT_EQ(lugarB, Lugar(RutasAlmacen().RutaProveedores, 21, 5, 2, b.Barra.Valor, 80));
  ASSERT_EQ(a.RegistroEnCursor(), 13);
  ASSERT_EQ(b.RegistroEnCursor(), 25);

  // Each types into its current cell (the edit box and the page); the second saves
  // first, the first's page waits.
  a.Caja.Texto = QStringLiteral("CEMENTO GRIS");
  a.GuardarCelda("CEMENTO GRIS", a.RegistroActual, 2);
  b.Caja.Texto = QStringLiteral("ACME LTDA");
  b.GuardarCelda("ACME LTDA", b.RegistroActual, 2);
  ASSERT_TRUE(b.GrabarEditor(true));
  // The save in b must neither write nor discard a's page: the change is still pending, row 3 of
  // column 2, which is [2][1], keeps its text, and the insumo file has not changed.
  EXPECT_TRUE(a.CambiosPendientes);
  EXPECT_EQ(a.CeldasEditor[2][1], "CEMENTO GRIS");
  EXPECT_EQ(LeerBytes(Isu()), isu);
  ASSERT_TRUE(a.GrabarEditor(true));

  const size_t li = RegInsumo::Largo, lp = RegProveedor::Largo;
  // Record 13 starts after 12 whole records, at byte 12 x li, and supplier 25 after 24. Only one
  // field is replaced in the bytes read at the start, so comparing the whole files also shows that
  // no other byte was touched.
  std::string r = isu.substr(12 * li, li);
  FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Descripcion), "CEMENTO GRIS");
  isu.replace(12 * li, li, r);
  r = pro.substr(24 * lp, lp);
  FijarCampo(r, Diseno(TipoRegistro::Proveedor).Campo(2), "ACME LTDA");
  pro.replace(24 * lp, lp, r);
  EXPECT_EQ(LeerBytes(Isu()), isu);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaProveedores), pro);
  EXPECT_EQ(Donde(a), lugarA);
  EXPECT_EQ(Donde(b), lugarB);

  // A move in one leaves the other where it stood.
  b.IrARegistro(50, 1);
  // IrARegistro sets the new place, and the redraw brings b fully up to date before a is compared.
  b.RefrescarEditor(0);
  EXPECT_EQ(b.RegistroEnCursor(), 50);
  EXPECT_EQ(Donde(a), lugarA);
  EXPECT_EQ(a.CeldasEditor[2][1], "CEMENTO GRIS");

  // Each remembers its own place when it closes.
  ASSERT_TRUE(vp->Descargar());
  ASSERT_TRUE(vi->Descargar());
  // The insumo window keeps 11 and 3 although the suppliers' window, which had moved, was unloaded
  // first.
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].PrimerRegistro, 11);
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].RegistroActual, 3);
  // Only the record is fixed, not how it splits between page start and row: their sum less 1 must
  // give 50.
  EXPECT_EQ(EstadoVentanas()[VentanaProveedores].PrimerRegistro + EstadoVentanas()[VentanaProveedores].RegistroActual - 1, 50);
}

// ---- Card pictures -------------------------------------------------------------------

// On a card drawn over the window's picture, the information area where amounts and dates
// are echoed and the linked description both stand inside the picture's frame: right of
// them, on their own rows, the frame's line is drawn before the picture ends.
TEST_F(VentanasDatosPrueba, ElAreaDeInformacionQuedaDentroDelMarcoDeLaFicha) {
  ASSERT_TRUE(SembrarCarpetaPrograma());
  // One record in each file, so that the card view opens.
  EscribirInsumos({InsumoVentana("I0001", "CEMENTO")});
  Escribir(RutasAlmacen().RutaCentros, RegCentro::Largo, {Maestro(TipoRegistro::Centro, {{1, "C1"}, {2, "MUROS"}})},
           &IndicesAlmacen().IndiceCentros);
  Escribir(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, {Maestro(TipoRegistro::Empleado, {{1, "E1"}, {2, "ANA"}})},
           &IndicesAlmacen().IndiceEmpleados);
  Escribir(RutasAlmacen().RutaProveedores, RegProveedor::Largo,
           {Maestro(TipoRegistro::Proveedor, {{1, "P1"}, {2, "ACME"}})}, &IndicesAlmacen().IndiceProveedores);
  Escribir(RutasAlmacen().RutaCotizaciones, RegCotizacion::Largo,
           {Maestro(TipoRegistro::Cotizacion, {{1, "Q1"}, {2, "CEMENTO"}})}, &IndicesAlmacen().IndiceCotizaciones);
  const struct {
    const char* nombre;
    MiembroMaestro (*miembro)();
    int ventana;
  } casos[] = {{"insumos", &MiembroInsumos, VentanaInsumos},
               {"centros", &MiembroCentros, VentanaCentros},
               {"empleados", &MiembroEmpleados, VentanaEmpleados},
               {"proveedores", &MiembroProveedores, VentanaProveedores},
               {"cotizaciones", &MiembroCotizaciones, VentanaCotizaciones}};
  // Looks along the middle row of r, to its right, for a pixel unlike the background. With r
  // ending at x 149, pixel 150 gives the background and the search runs from 151 to the image's
  // edge. A different pixel means the frame's line is still ahead; reaching the edge without one
  // means the area has run past it. An empty rectangle has nothing to contain and passes.
  const auto DentroDelMarco = [](const QImage& marco, const QRect& r) {
    if (r.isEmpty()) return true;
    const int y = r.center().y();
    const QColor fondo = marco.pixelColor(r.right() + 1, y);
    for (int x = r.right() + 2; x < marco.width(); ++x)
      if (marco.pixelColor(x, y) != fondo) return true;
    return false;
  };
  for (const auto& caso : casos)
    for (const int vista : {Vista::Ficha, Vista::Creacion}) {
      SCOPED_TRACE(std::string(caso.nombre) + (vista == Vista::Ficha ? " ficha" : " creación"));
      EstadoVentanas()[caso.ventana] = {vista, 1, 1, 1, 0};
      auto v = AbrirMiembro(caso.miembro());
      const ModeloEditor& e = Editor();
      // The editor may open in another view than the one asked for. The window is still unloaded
      // before going on, so the next case starts with nothing open.
      if (e.ModoEditor != vista) {
        ASSERT_TRUE(v->Descargar());
        continue;  // a window without this view
      }
      // The checks below read pixels of this picture, so the test stops here if there is none.
      ASSERT_FALSE(e.Marco.isNull());
      EXPECT_TRUE(DentroDelMarco(e.Marco, e.AreaEcoFicha()));
      // Only a window with a linked column shows a description beside its code; in the others that
      // rectangle is not checked.
      if (e.ColumnaReferencia > 0) {
        EXPECT_TRUE(DentroDelMarco(e.Marco, QRect(e.IzquierdaDescripcionVinculo, e.ArribaDescripcionVinculo,
                                                  e.AnchoDescripcionVinculo, e.AltoRenglon)));
      }
      ASSERT_TRUE(v->Descargar());
    }
}

}  // namespace
}  // namespace velmara::prueba
