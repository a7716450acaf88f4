/*
 * Describes the cost-centre window through one row of values and callbacks, built by
 * MiembroCentros. ConfigurarEditorCentros loads the editor from the record layout,
 * AjustarColumnasVistaCentros sets what the current view and the operator's rights show and lock,
 * and AvisoCentros answers a save by feeding the unit and classification lists. The RegCentro
 * constants tie these together, since a field's number is also its column's number.
 */
#include "masters/centros.h"

#include "masters/transformaciones.h"

#include "kernel/cabecera.h"
#include "kernel/indices_almacen.h"
#include "kernel/listas.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "masters/configuracion_maestros.h"
#include "masters/listas_maestros.h"

namespace velmara {

namespace {

// Has to match the number of column shapes passed in ConfigurarEditorCentros, because
// AjustarColumnasVistaCentros loops up to it.
constexpr int kColumnas = 10;

// "GRABAR": a new unit or classification of the record just written joins its list.
void AvisoCentros(LogicaVentanaEditor& v, const QString& palabra) {
  if (palabra != QLatin1String("GRABAR")) return;
  const ModeloEditor& e = v.Editor();
  // A buffer shorter than a full record does not hold a written centre, so its fields are not
  // read.
  if (e.RegistroNuevoEditor.size() < size_t(RegCentro::Largo)) return;
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  // Both values are trimmed before comparing, so padding alone does not count as a change. A field
  // going from "M2" to "M3" passes "M3" on; one that was cleared or left alone passes nothing.
  auto Comparar = [&](int campo, void (*agregar)(std::string_view)) {
    const std::string_view antes = RecortarEspacios(LeerCampo(e.RegistroAnteriorEditor, d.Campo(campo)));
    const std::string_view despues = RecortarEspacios(LeerCampo(e.RegistroNuevoEditor, d.Campo(campo)));
    if (antes != despues && !despues.empty()) agregar(despues);
  };
  Comparar(RegCentro::Unidad, &AgregarUnidadCentro);
  Comparar(RegCentro::Clasificacion, &AgregarClaseCentro);
}

}  // namespace

// The common setup has to run first: it creates the columns that Col() reaches, and it resets
// PosicionUso, ColumnaSinCopia, ColumnaFactor and ColumnaReferencia, which would wipe the values
// set here.
void ConfigurarEditorCentros(LogicaVentanaEditor& v) {
  // Shapes stand in field order, the first for field 1 and the tenth for field 10, each giving
  // width, format and alignment. Swapping two of them would put a width and format on the wrong
  // field.
  ConfigurarEditorMaestro(v, TipoRegistro::Centro, RutasAlmacen().RutaCentros,
                          {{80, nullptr, 0},
                           {390, nullptr, 0},
                           {80, nullptr, 0},
                           {80, "#######0.00", 0},
                           {80, nullptr, 0},
                           {80, "########0.00", 0},
                           {80, nullptr, 0},
                           {80, nullptr, 0},
                           {100, "#######0.00", 1},
                           {80, "#######0.00%", 0}},
                          {"centro01.bmp", "centro02.bmp", "centro03.bmp", 97, 94, -159, 151, 780},
                          &IndicesAlmacen().IndiceCentros);
  ModeloEditor& e = v.Editor();
  e.Col(RegCentro::Descripcion).Obligatoria = true;
  e.Col(RegCentro::Unidad).Obligatoria = true;
  e.PosicionUso = RegCentro::PosMarcaEnUso;
  e.ColumnaSinCopia = RegCentro::Vinculo;
  e.ColumnaFactor = RegCentro::Cantidad;
  // The exit account: a code of the store's exit accounts, its description beside it.
  e.ColumnaReferencia = RegCentro::CuentaSalida;
  e.IndiceReferencia = &IndicesAlmacen().IndiceCuentasSalida;
  e.RutaVinculo = RutasAlmacen().RutaCuentasSalida;
  e.LargoRegistroVinculo = RegCuentaSalida::Largo;
  // Start and length come from the exit account's own layout, because the description is cut out
  // of a record of that file and not out of the centre's.
  e.InicioDescripcionVinculo = Diseno(TipoRegistro::CuentaSalida).Inicio(RegCuentaSalida::Descripcion);
  e.LargoDescripcionVinculo = Diseno(TipoRegistro::CuentaSalida).LargoCampo(RegCuentaSalida::Descripcion);
  e.IzquierdaDescripcionVinculo = 648;
  e.ArribaDescripcionVinculo = 249;
  e.AnchoDescripcionVinculo = 100;
}

void AjustarColumnasVistaCentros(LogicaVentanaEditor& v) {
  ModeloEditor& e = v.Editor();
  // Col() is only used once all ten columns exist; before that the routine leaves the editor
  // untouched.
  if (e.NumColumnas() < kColumnas) return;
  const bool tabla = e.ModoEditor == Vista::Tabla;
  for (int c = 1; c <= kColumnas; ++c) {
    ColumnaEditor& col = e.Col(c);
    // In the table this hides 7, 8 and 10; 9 stays because it is ValorEjecutado. In the other
    // views nothing is hidden.
    col.Oculta = tabla && c >= 7 && c != RegCentro::ValorEjecutado;
    col.Bloqueada = false;
    // Locks and the unit value's format are put back on every call, so a mask or lock from an
    // earlier call does not outlive the right or view that caused it. The rights below must
    // therefore be applied after this loop.
    col.Formato = c == RegCentro::ValorUnitario ? "########0.00" : col.Formato;
  }
  // This overrides the alignments given in ConfigurarEditorCentros: the four figures get 1 in the
  // table and 0 elsewhere.
  for (int c : {RegCentro::Cantidad, RegCentro::ValorUnitario, RegCentro::ValorEjecutado, RegCentro::Avance})
    e.Col(c).Alineacion = tabla ? 1 : 0;
  // The amounts follow the operator's rights of the cost-centre area.
  if (!v.Derecho(DerechoModificarPrecios))
    for (int c : {RegCentro::Cantidad, RegCentro::ValorUnitario, RegCentro::Avance}) e.Col(c).Bloqueada = true;
  // The mask replaces the number format, so the column keeps its place while its figure is not
  // shown. It is locked as well, even for an operator who may modify prices.
  if (!v.Derecho(DerechoVerPresupuestoCentros)) {
    e.Col(RegCentro::ValorUnitario).Formato = "************";
    e.Col(RegCentro::ValorUnitario).Bloqueada = true;
  }
  // The posting of goods exits writes it.
  e.Col(RegCentro::ValorEjecutado).Bloqueada = true;
}

MiembroMaestro MiembroCentros() {
  MiembroMaestro m;
  m.Codigo = 4;
  m.Nombre = QStringLiteral("Centros de Costos");
  m.PrefijoTitulo = QStringLiteral("CENTROS - ");
  m.Area = AreaCentros;
  m.ContextoAyuda = 11;
  m.XNavegacion = 942;
  m.XHerramientas = 120;
  m.TextoMarcar = QStringLiteral(" Marcar Centros [Ctrl+Shift+Tab] ");
  m.TextoEliminar = QStringLiteral(" Eliminar Centros [Ctrl+Shift+Supr] ");
  // The path is asked for at each call rather than stored, so the row follows a change in
  // RutasAlmacen().
  m.RutaArchivo = [] { return RutasAlmacen().RutaCentros; };
  m.LargoRegistro = RegCentro::Largo;
  m.ConfigurarEditor = &ConfigurarEditorCentros;
  m.AjustarColumnasVista = &AjustarColumnasVistaCentros;
  // The default order is given as a position and length within the record, taken from the layout
  // so that it moves with the field.
  const CampoRegistro orden = Diseno(TipoRegistro::Centro).Campo(RegCentro::OrdenPredeterminado);
  m.InicioOrden = orden.inicio;
  m.LargoOrden = orden.largo;
  m.TipoCambio = QStringLiteral("C");
  m.LineaCambio1 = QStringLiteral("Ha modificado códigos de Centros que pueden");
  m.LineaCambio2 = QStringLiteral("estar siendo referenciados por Documentos.");
  m.LineaCambio5 = QStringLiteral("Documentos actualizando los Centros afectados.");
  ComandoVarios transformar;
  transformar.Texto = QStringLiteral("Transformar Centro [Ctrl+May+T]");
  transformar.Accion = AccionVarios::Transformar;
  ComandoVarios actualizar;
  actualizar.Texto = QStringLiteral("Actualizar Contratos y Pagos ");
  actualizar.Accion = AccionVarios::ActualizarContratos;
  // The flags hide a command in table, ficha and creation, in that order: Volver shows only in the
  // ficha, Orden only in the table, and the two commands of this window everywhere but creation.
  // With Duplicar, six row commands and Deshacer the menu has 12 entries.
  m.Varios = VariosConRenglones(true, {OcultoEn(VariosVolver(), true, false, true), OcultoEn(transformar, false, false, true),
                                       OcultoEn(actualizar, false, false, true), OcultoEn(VariosOrden(), false, true, true)});
  m.NumeroListado = 4;
  m.TituloListado = QStringLiteral("Centros de Costos");
  m.ColumnasListado = 4;
  m.TipoListaImpresion = 4;
  m.BaseDatos = MaestroBaseDatos::Centros;
  m.CtrlF = true;
  m.CtrlArriba = {false, true, false};
  // The services are looked up when the command runs, not when the row is built.
  m.Transformar = [](LogicaVentanaEditor& v) { TransformarCentro(v, ServiciosVentanasMaestros().Transformacion); };
  m.ActualizarContratos = [](LogicaVentanaEditor& v) {
    ActualizarDescripcionCentros(v, ServiciosVentanasMaestros().Rango);
  };

  // The numbers opening each column are position and length in the centre's record: the
  // description starts at 11 and takes 90, so the unit follows at 101. A change in the record
  // layout must be repeated here.
  ListaColumnaEditor bd = ListaBaseDatosMaestro(
      MaestroBaseDatos::Centros, RegCentro::Largo, QStringLiteral(" Centros de Costos BD "), 170, 6,
      {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
       {11, 90, QStringLiteral(" Descripción "), 220, 0, {}},
       {101, 6, QStringLiteral(" Unidad "), 40, 0, {}},
       {125, 12, QStringLiteral(" Valor U "), 80, 1, QStringLiteral("######0.00")}},
      &PosicionesListas::VentanaCentros, QStringLiteral("CEN"), QStringLiteral("Centros de Costos"));
  const ListaColumnaEditor unidades =
      ListaColumna(RegCentro::Unidad, ListaColumnaEditor::Valores, [] { return RutasAlmacen().RutaUnidadesCentros; }, 20,
                   QStringLiteral(" Unidades del Usuario "), 560, 100, 43,
                   {{1, 6, QStringLiteral(" Unidad "), 200, 0, {}}}, &PosicionesListas::Unidades);
  const ListaColumnaEditor clases =
      ListaColumna(RegCentro::Clasificacion, ListaColumnaEditor::Valores, [] { return RutasAlmacen().RutaClasesCentros; },
                   20, QStringLiteral(" Clasificaciones del Usuario "), 560, 100, 42,
                   {{1, 8, QStringLiteral(" Clasificación "), 200, 0, {}}}, &PosicionesListas::ClasesUsuario);
  // The shared catalogue entry is a local copy; only its column, window number and remembered
  // position are adapted to this window.
  ListaColumnaEditor cuentas = ListaDelCatalogo(ListaEstandar::CuentasSalida);
  cuentas.Columna = RegCentro::CuentaSalida;
  cuentas.NumeroVentana = 7;
  cuentas.Posicion = &PosicionesListas::CuentasSalida;
  ListaColumnaEditor items = ListaItemsPresupuesto(8);
  items.Columna = RegCentro::Vinculo;
  // The lists are copied into the row, so each has to be complete by now; the items list, for one,
  // needs its column set first.
  m.Listas = {bd, unidades, clases, cuentas, items};

  m.Aviso = &AvisoCentros;
  m.ClaseArchivo = QStringLiteral("CEN");
  return m;
}

// The file name is built when the path is asked for, so a change of the associated budget is
// followed: "OBRA1" gives "OBRA1.ITM". Column 0 is only a placeholder.
ListaColumnaEditor ListaItemsPresupuesto(int numeroVentana) {
  return ListaColumna(0, ListaColumnaEditor::Presupuesto,
                      [] { return CabeceraAlmacen().PresupuestoAsociado + QStringLiteral(".ITM"); }, 2815,
                      QStringLiteral(" Items "), 320, 220, numeroVentana,
                      {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
                       {21, 90, QStringLiteral(" Descripcion "), 200, 0, {}},
                       {111, 6, QStringLiteral(" Unidad "), 60, 0, {}},
                       {127, 3, QStringLiteral(" Grupo "), 60, 0, {}},
                       {185, 12, QStringLiteral(" Precio "), 60, 1, QStringLiteral("###########0")}},
                      &PosicionesListas::Items);
}

}  // namespace velmara
