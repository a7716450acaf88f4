/*
 * Builds the descriptors of the two account windows, entry and exit, from one common base. Each
 * public builder first calls the helper, which fills what both share and derives the order field
 * and record length from the layout, and then adds its own titles, paths and setup function. The
 * exit accounts also append two pick lists to the one the helper made and give their type column a
 * caption and a default. The setup functions run the shared editor setup first, because it creates
 * the columns they then change.
 */
#include "masters/cuentas.h"

#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "masters/centros.h"
#include "masters/configuracion_maestros.h"
#include "masters/listas_maestros.h"

namespace velmara {

namespace {

// What both account windows share beside their layout: no area, the ten commands with
// the card as bare as the new record, the database list of column 1.
MiembroMaestro MiembroCuentas(TipoRegistro tipo, MaestroBaseDatos maestro, const QString& nombre, int numeroVentana,
                              PosicionLista PosicionesListas::*posicion, const QString& extension) {
  MiembroMaestro m;
  m.Area = 0;
  m.XNavegacion = 912;
  // The order field is taken to be the last one of the layout, so a field added behind it would be
  // used for ordering in its place.
  const CampoRegistro orden = Diseno(tipo).Campo(Diseno(tipo).NumeroCampos());
  m.InicioOrden = orden.inicio;
  m.LargoOrden = orden.largo;
  m.Varios = VariosDiez(true);
  m.ColumnasListado = 2;
  m.BaseDatos = maestro;
  m.CtrlArriba = {false, false, false};
  // The title is put together from the name: "Cuentas de Entrada" gives " Cuentas de Entrada BD ".
  // This assignment sets the whole list, so a caller that needs more lists must append to it
  // afterwards.
  m.Listas = {ListaBaseDatosMaestro(
      maestro, Diseno(tipo).Largo, QLatin1Char(' ') + nombre + QStringLiteral(" BD "), 170, numeroVentana,
      {{1, 9, QStringLiteral(" Código "), 80, 0, {}}, {11, 90, QStringLiteral(" Descripcion "), 200, 0, {}}}, posicion,
      extension, nombre)};
  return m;
}

}  // namespace

// The two widths make two columns, fields 1 and 2 of the record; a further field would need its
// own entry in this table to be seen.
void ConfigurarTablaCuentasEntrada(LogicaVentanaEditor& v) {
  ConfigurarEditorMaestro(v, TipoRegistro::CuentaEntrada, RutasAlmacen().RutaCuentasEntrada,
                          {{80, nullptr, 0}, {590, nullptr, 0}},
                          {"cuente01.bmp", "cuente02.bmp", "cuente03.bmp", 131, 93, -359, 151, 860},
                          &IndicesAlmacen().IndiceCuentasEntrada);
  v.Editor().Col(RegCuentaEntrada::Descripcion).Obligatoria = true;
}

// The helper gets the record type and extension, but the path, record length and setup function
// are assigned here and must name the same kind of account. Unlike the exit accounts, this window
// is given no view adjustment.
MiembroMaestro MiembroCuentasEntrada() {
  MiembroMaestro m = MiembroCuentas(TipoRegistro::CuentaEntrada, MaestroBaseDatos::CuentasEntrada,
                                    QStringLiteral("Cuentas de Entrada"), 5, &PosicionesListas::CuentasEntrada,
                                    QStringLiteral("CE"));
  m.Codigo = 6;
  m.Nombre = QStringLiteral("Cuentas de Entrada");
  m.PrefijoTitulo = QStringLiteral("CUENTAS E - ");
  m.ContextoAyuda = 12;
  m.TextoMarcar = QStringLiteral(" Marcar Cuentas de Entrada [Ctrl+Shift+Tab] ");
  m.TextoEliminar = QStringLiteral(" Eliminar Cuentas de Entrada [Ctrl+Shift+Supr] ");
  m.RutaArchivo = [] { return RutasAlmacen().RutaCuentasEntrada; };
  m.LargoRegistro = RegCuentaEntrada::Largo;
  m.ConfigurarEditor = &ConfigurarTablaCuentasEntrada;
  m.TipoCambio = QStringLiteral("CE");
  m.LineaCambio1 = QStringLiteral("Ha modificado códigos de Cuentas de Entrada que pueden");
  m.LineaCambio2 = QStringLiteral("estar siendo referenciadas por Proveedores.");
  m.LineaCambio5 = QStringLiteral("Proveedores actualizando las Cuentas de Entrada afectadas.");
  m.NumeroListado = 5;
  m.TituloListado = QStringLiteral("Cuentas de Entrada");
  m.TipoListaImpresion = 5;
  m.ClaseArchivo = QStringLiteral("CE");
  return m;
}

void ConfigurarTablaCuentasSalida(LogicaVentanaEditor& v) {
  // "Tipo (D/I)" takes the room its caption needs.
  ConfigurarEditorMaestro(v, TipoRegistro::CuentaSalida, RutasAlmacen().RutaCuentasSalida,
                          {{80, nullptr, 0}, {590, nullptr, 0}, {80, nullptr, 0}, {70, "C", 0}},
                          {"cuents01.bmp", "cuents02.bmp", "cuents03.bmp", 131, 93, -359, 151, 860},
                          &IndicesAlmacen().IndiceCuentasSalida);
  ModeloEditor& e = v.Editor();
  e.Col(RegCuentaSalida::Descripcion).Obligatoria = true;
  // Replaces the whole list of captions with a single one, which also tells the user the two
  // letters expected.
  e.Col(RegCuentaSalida::Tipo).Titulos = {QStringLiteral(" Tipo (D/I) ")};
  e.Col(RegCuentaSalida::Tipo).ValorPredeterminado = "D";
}

// Goes over whatever columns exist, so it needs no count check: before the setup it simply does
// nothing.
void AjustarColumnasVistaCuentasSalida(LogicaVentanaEditor& v) {
  for (ColumnaEditor& c : v.Editor().Columnas) c.Oculta = false;
}

// Starts from the same helper as the entry accounts, with the exit layout, list place and
// extension; the fields set below complete it.
MiembroMaestro MiembroCuentasSalida() {
  MiembroMaestro m = MiembroCuentas(TipoRegistro::CuentaSalida, MaestroBaseDatos::CuentasSalida,
                                    QStringLiteral("Cuentas de Salida"), 12, &PosicionesListas::CuentasSalida,
                                    QStringLiteral("CS"));
  m.Codigo = 7;
  m.Nombre = QStringLiteral("Cuentas de Salida");
  m.PrefijoTitulo = QStringLiteral("CUENTAS S - ");
  m.ContextoAyuda = 13;
  m.TextoMarcar = QStringLiteral(" Marcar Cuentas de Salida [Ctrl+Shift+Tab] ");
  m.TextoEliminar = QStringLiteral(" Eliminar Cuentas de Salida [Ctrl+Shift+Supr] ");
  m.RutaArchivo = [] { return RutasAlmacen().RutaCuentasSalida; };
  m.LargoRegistro = RegCuentaSalida::Largo;
  m.ConfigurarEditor = &ConfigurarTablaCuentasSalida;
  m.AjustarColumnasVista = &AjustarColumnasVistaCuentasSalida;
  m.TipoCambio = QStringLiteral("CS");
  m.LineaCambio1 = QStringLiteral("Ha modificado códigos de Cuentas de Salida que pueden");
  m.LineaCambio2 = QStringLiteral("estar siendo referenciadas por Centros de Costos.");
  m.LineaCambio5 = QStringLiteral("Centros actualizando las Cuentas de Salida afectadas.");
  m.NumeroListado = 6;
  m.TituloListado = QStringLiteral("Cuentas de Salida");
  m.TipoListaImpresion = 6;

  ListaColumnaEditor items = ListaItemsPresupuesto(13);
  items.Columna = RegCuentaSalida::Vinculo;
  // The list's records are 30 long: the type takes positions 1 to 3 and the description 4 to 27,
  // so the last three are not shown. The closing nullptr means that no place is remembered for
  // this list.
  ListaColumnaEditor tipos = ListaColumna(
      RegCuentaSalida::Tipo, ListaColumnaEditor::Valores, &RutaTiposCosto, 30, QStringLiteral(" Tipo de Cuenta de Salida "),
      510, 100, 49, {{1, 3, QStringLiteral(" Tipo "), 60, 0, {}}, {4, 24, QStringLiteral(" Descripción "), 160, 0, {}}},
      nullptr);
  tipos.Etiqueta = 2;
  // Appended, so the database list the helper put first stays in front.
  m.Listas.push_back(items);
  m.Listas.push_back(tipos);
  m.ClaseArchivo = QStringLiteral("CS");
  return m;
}

}  // namespace velmara
