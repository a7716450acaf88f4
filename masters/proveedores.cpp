/*
 * Describes the supplier and employee windows to the shared master window code. For either window
 * a member row carries the texts, the file path, the listing data and the pick lists, and points
 * to a layout routine and a column routine. The layout routine starts from the common
 * configuration and then sets on the editor's model what is particular to the window. The column
 * routine works on that same model and depends on the current view, so it assigns values for the
 * table and for the card and can run again after a change of view.
 */
#include "masters/proveedores.h"

#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "masters/configuracion_maestros.h"
#include "masters/listas_maestros.h"

namespace velmara {

namespace {
constexpr int kColumnasProveedor = 13;
}  // namespace

// The common configuration is loaded first, and the assignments after it adjust single columns and
// settings of the model. Called the other way round, it could overwrite them.
void ConfigurarEditorProveedores(LogicaVentanaEditor& v) {
  ConfigurarEditorMaestro(v, TipoRegistro::Proveedor, RutasAlmacen().RutaProveedores,
                          {{80, nullptr, 0},
                           {150, nullptr, 0},
                           {150, nullptr, 0},
                           {150, nullptr, 0},
                           {150, nullptr, 0},
                           {100, nullptr, 0},
                           {80, nullptr, 0},
                           {100, nullptr, 0},
                           {80, nullptr, 0},
                           {80, nullptr, 0},
                           {150, nullptr, 0},
                           {100, nullptr, 0},
                           {100, "######0.00", 1}},
                          {"provee01.bmp", "provee02.bmp", "provee03.bmp", 144, 94, -159, 151, 780},
                          &IndicesAlmacen().IndiceProveedores);
  ModeloEditor& e = v.Editor();
  e.Col(RegProveedor::Telefono).Titulos = {QStringLiteral(" Teléfono")};
  for (int c : {RegProveedor::Empresa, RegProveedor::Direccion, RegProveedor::Telefono, RegProveedor::Identificacion})
    e.Col(c).Obligatoria = true;
  e.Col(RegProveedor::ValorAcumulado).Bloqueada = true;
  e.PosicionUso = RegProveedor::PosMarcaEnUso;
  // The entry account: a code of the store's entry accounts, its description beside it.
  const DisenoRegistro& ce = Diseno(TipoRegistro::CuentaEntrada);
  e.ColumnaReferencia = RegProveedor::CuentaEntrada;
  e.IndiceReferencia = &IndicesAlmacen().IndiceCuentasEntrada;
  e.RutaVinculo = RutasAlmacen().RutaCuentasEntrada;
  e.LargoRegistroVinculo = RegCuentaEntrada::Largo;
  // The description's place comes from the entry account's record design instead of fixed numbers,
  // so it follows a change in that design.
  e.InicioDescripcionVinculo = ce.Inicio(RegCuentaEntrada::Descripcion);
  e.LargoDescripcionVinculo = ce.LargoCampo(RegCuentaEntrada::Descripcion);
  // The designed card.
  e.FichaPersonalizada = true;
  for (int c = 1; c <= kColumnasProveedor; ++c) {
    e.Col(c).XFicha = 234;
    // Rows are 16 apart from y 153, so column 2 lands at 169 and column 12 at 329. The accumulated
    // value leaves this step and stands at 375.
    e.Col(c).YFicha = c == RegProveedor::ValorAcumulado ? 375 : 153 + 16 * (c - 1);
  }
  e.Col(RegProveedor::Observaciones).LineasCampo = 3;
  // Needs the positions set by the loop above: 234 + 414 puts the description at x 648, on the row
  // of the account's code.
  e.IzquierdaDescripcionVinculo = e.Col(RegProveedor::CuentaEntrada).XFicha + 414;
  e.ArribaDescripcionVinculo = e.Col(RegProveedor::CuentaEntrada).YFicha;
  e.AnchoDescripcionVinculo = 100;
  e.BarraFichaDisenada = QRect(626, 151, 17, 226);
}

void AjustarColumnasVistaProveedores(LogicaVentanaEditor& v) {
  ModeloEditor& e = v.Editor();
  // The loop below addresses thirteen columns by number, so a model that does not have them yet is
  // left alone.
  if (e.NumColumnas() < kColumnasProveedor) return;
  static constexpr int kAnchosTabla[kColumnasProveedor] = {80, 150, 150, 150, 150, 100, 80, 100, 80, 80, 150, 100, 100};
  const bool tabla = e.ModoEditor == Vista::Tabla;
  for (int c = 1; c <= kColumnasProveedor; ++c) {
    ColumnaEditor& col = e.Col(c);
    // The table keeps columns 1 to 4 and 6 to 8: c = 5 passes the first test and is hidden, while
    // c = 7 is spared by the second. In the card the expression is false and the column is shown.
    col.Oculta = tabla && c >= 5 && !(c >= 6 && c <= 8);
    // The array counts from 0 and the columns from 1. The card gives the fields one common width.
    col.Ancho = tabla ? kAnchosTabla[c - 1] : 390;
  }
  // Assigned for both views, so that the table's value does not stay behind when the card is
  // shown.
  for (int c : {RegProveedor::Telefono, RegProveedor::Celular, RegProveedor::Identificacion, RegProveedor::ValorAcumulado})
    e.Col(c).Alineacion = tabla ? 1 : 0;
  // Accumulated by the postings; its sight follows the price right of the cost centres.
  e.Col(RegProveedor::ValorAcumulado).Bloqueada = true;
  // Must come after the loop, which assigns Oculta afresh and would show the value again in the
  // card.
  if (!TieneDerecho(AreaCentros, DerechoVerPrecios)) e.Col(RegProveedor::ValorAcumulado).Oculta = true;
}

MiembroMaestro MiembroProveedores() {
  MiembroMaestro m;
  m.Codigo = 3;
  m.Nombre = QStringLiteral("Proveedores");
  m.PrefijoTitulo = QStringLiteral("PROVEEDORES - ");
  m.Area = AreaProveedores;
  m.ContextoAyuda = 10;
  m.XNavegacion = 912;
  m.TextoMarcar = QStringLiteral(" Marcar Proveedores [Ctrl+Shift+Tab] ");
  m.TextoEliminar = QStringLiteral(" Eliminar Proveedores [Ctrl+Shift+Supr] ");
  // The path is looked up at each call instead of being copied into the row, so a path that
  // changes after the row was registered is still followed.
  m.RutaArchivo = [] { return RutasAlmacen().RutaProveedores; };
  m.LargoRegistro = RegProveedor::Largo;
  m.ConfigurarEditor = &ConfigurarEditorProveedores;
  m.AjustarColumnasVista = &AjustarColumnasVistaProveedores;
  const CampoRegistro orden = Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::OrdenPredeterminado);
  m.InicioOrden = orden.inicio;
  m.LargoOrden = orden.largo;
  m.TipoCambio = QStringLiteral("P");
  m.LineaCambio1 = QStringLiteral("Ha modificado códigos de Proveedores que pueden");
  m.LineaCambio2 = QStringLiteral("estar siendo referenciados por Documentos.");
  m.LineaCambio5 = QStringLiteral("Documentos actualizando los Proveedores afectados.");
  m.Varios = VariosDiez(false);
  m.NumeroListado = 3;
  m.TituloListado = QStringLiteral("Proveedores");
  m.ColumnasListado = 11;
  m.TipoListaImpresion = 3;
  m.BaseDatos = MaestroBaseDatos::Proveedores;
  m.CtrlArriba = {false, true, false};

  const ListaColumnaEditor bd = ListaBaseDatosMaestro(
      MaestroBaseDatos::Proveedores, RegProveedor::Largo, QStringLiteral(" Proveedores BD "), 170, 38,
      {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
       {11, 40, QStringLiteral(" Empresa "), 160, 0, {}},
       {146, 15, QStringLiteral(" Teléfono"), 80, 1, {}}},
      &PosicionesListas::VentanaProveedores, QStringLiteral("PRO"), QStringLiteral("Proveedores"));
  // This is a copy of the catalogue's standard list. The changes below tie it to this window's
  // account column, window number and position without touching the catalogue.
  ListaColumnaEditor cuentas = ListaDelCatalogo(ListaEstandar::CuentasEntrada);
  cuentas.Columna = RegProveedor::CuentaEntrada;
  cuentas.NumeroVentana = 37;
  cuentas.Posicion = &PosicionesListas::CuentasEntrada;
  m.Listas = {bd, cuentas};
  m.ClaseArchivo = QStringLiteral("PRO");
  return m;
}

// ---- Employees ----

namespace {
constexpr int kColumnasEmpleado = 14;
}  // namespace

void ConfigurarEditorEmpleados(LogicaVentanaEditor& v) {
  ConfigurarEditorMaestro(v, TipoRegistro::Empleado, RutasAlmacen().RutaEmpleados,
                          {{80, nullptr, 0},
                           {180, nullptr, 0},
                           {180, nullptr, 0},
                           {180, nullptr, 0},
                           {100, nullptr, 0},
                           {180, nullptr, 0},
                           {100, nullptr, 0},
                           {80, nullptr, 0},
                           {80, nullptr, 0},
                           {100, "########0.00", 0},
                           {100, "########0.00", 0},
                           {80, "#####0", 0},
                           {80, "FFFFFFFF", 0},
                           {80, "FFFFFFFF", 0}},
                          {"emplea01.bmp", "emplea02.bmp", "emplea03.bmp", 144, 94, -159, 151, 780},
                          &IndicesAlmacen().IndiceEmpleados);
  ModeloEditor& e = v.Editor();
  e.Col(RegEmpleado::Telefono).Titulos = {QStringLiteral(" Teléfono")};
  e.Col(RegEmpleado::JornadaOrdinaria).Titulos = {QStringLiteral(" Jornada Ordinaria [H]")};
  for (int c : {RegEmpleado::Nombres, RegEmpleado::Apellidos, RegEmpleado::Cargo}) e.Col(c).Obligatoria = true;
  e.PosicionUso = RegEmpleado::PosMarcaEnUso;
  e.ColumnaFactor = RegEmpleado::SalarioOrdinario;
}

void AjustarColumnasVistaEmpleados(LogicaVentanaEditor& v) {
  ModeloEditor& e = v.Editor();
  // As with the suppliers, a model without its full set of columns is left alone, because the
  // columns are addressed by number.
  if (e.NumColumnas() < kColumnasEmpleado) return;
  const bool tabla = e.ModoEditor == Vista::Tabla;
  // Columns 1 to 5 are not touched and keep the visibility the layout gave them. From 6 on the
  // table keeps Celular alone, and the card shows them again because the expression is false
  // there.
  for (int c = 6; c <= kColumnasEmpleado; ++c) e.Col(c).Oculta = tabla && c != RegEmpleado::Celular;
  // This is the one width that depends on the view; the other columns keep the widths of the
  // layout.
  e.Col(RegEmpleado::Nombres).Ancho = tabla ? 180 : 390;
  for (int c : {RegEmpleado::Cedula, RegEmpleado::Celular, RegEmpleado::SalarioOrdinario, RegEmpleado::SalarioExtra,
                RegEmpleado::JornadaOrdinaria})
    e.Col(c).Alineacion = tabla ? 1 : 0;
}

MiembroMaestro MiembroEmpleados() {
  MiembroMaestro m;
  m.Codigo = 2;
  m.Nombre = QStringLiteral("Empleados");
  m.PrefijoTitulo = QStringLiteral("EMPLEADOS - ");
  m.Area = AreaEmpleados;
  m.ContextoAyuda = 9;
  m.XNavegacion = 900;
  m.TextoMarcar = QStringLiteral(" Marcar Empleados [Ctrl+Shift+Tab] ");
  m.TextoEliminar = QStringLiteral(" Eliminar Empleados [Ctrl+Shift+Supr] ");
  m.RutaArchivo = [] { return RutasAlmacen().RutaEmpleados; };
  m.LargoRegistro = RegEmpleado::Largo;
  m.ConfigurarEditor = &ConfigurarEditorEmpleados;
  m.AjustarColumnasVista = &AjustarColumnasVistaEmpleados;
  // The place of the default order inside the record is taken from the design, so the row holds no
  // offsets of its own.
  const CampoRegistro orden = Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::OrdenPredeterminado);
  m.InicioOrden = orden.inicio;
  m.LargoOrden = orden.largo;
  m.TipoCambio = QStringLiteral("E");
  m.LineaCambio1 = QStringLiteral("Ha modificado códigos de Empleados que pueden");
  m.LineaCambio2 = QStringLiteral("estar siendo referenciados por Documentos.");
  m.LineaCambio5 = QStringLiteral("Documentos actualizando los Empleados afectados.");
  m.Varios = VariosDiez(false);
  m.NumeroListado = 2;
  m.TituloListado = QStringLiteral("Empleados");
  m.ColumnasListado = 10;
  m.TipoListaImpresion = 2;
  m.BaseDatos = MaestroBaseDatos::Empleados;
  m.CtrlArriba = {false, true, false};

  // The first two numbers of a list column are its start and length in the record. Names, surnames
  // and post follow one another: 11 + 25 = 36 and 36 + 25 = 61. A change in the record's fields
  // has to be carried here by hand.
  const ListaColumnaEditor bd = ListaBaseDatosMaestro(
      MaestroBaseDatos::Empleados, RegEmpleado::Largo, QStringLiteral(" Empleados BD "), 170, 27,
      {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
       {11, 25, QStringLiteral(" Nombres "), 160, 0, {}},
       {36, 25, QStringLiteral(" Apellidos "), 160, 0, {}},
       {61, 25, QStringLiteral(" Cargo "), 160, 0, {}}},
      &PosicionesListas::VentanaEmpleados, QStringLiteral("EMP"), QStringLiteral("Empleados"));
  ListaColumnaEditor inicio;
  inicio.Columna = RegEmpleado::FechaInicio;
  inicio.Tipo = ListaColumnaEditor::Calendario;
  // Copied from the start date's list, so both dates open a calendar and differ in their column
  // alone.
  ListaColumnaEditor fin = inicio;
  fin.Columna = RegEmpleado::FechaFinalizacion;
  m.Listas = {bd, inicio, fin};
  m.ClaseArchivo = QStringLiteral("EMP");
  return m;
}

}  // namespace velmara
