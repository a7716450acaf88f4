/*
 * Sets up the insumos window: its editor, the columns each view and each user's rights show, its
 * pick lists and commands, and a purge of repeated insumos. MiembroInsumos ties these together by
 * handing their addresses to the generic window, which passes its own logic object back to them.
 * The column numbers run through everything, because column k is field k of the record, so a
 * change to the column table also touches the view rules and the purge. The purge is the one part
 * that rewrites data directly: it closes the editor's file, works in a transaction under a
 * store-wide lock and opens the file again.
 */
#include "masters/insumos.h"

#include <cmath>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "editor/teclas_editor.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/cambio_codigos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/listas.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "masters/configuracion_maestros.h"
#include "masters/listas_maestros.h"
#include "platform/aspecto.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {

// Sizes the table and bounds the loops below. The view rules also name single columns by number,
// so inserting a column means renumbering those as well.
constexpr int kColumnas = 22;

struct ColumnaInsumo {
  int ancho;
  const char* formato;  // nullptr: blanks of the field's length
  int alineacion;
};
// Widths, formats and alignment of the 22 columns (fields 1 to 22 of the record).
// "Clasificación" takes 80 pixels, the room its caption needs in the caption font; the
// table's description gives up those 10 pixels, so that the row still fits its frame.
constexpr ColumnaInsumo kColumnasInsumo[kColumnas] = {
    {80, nullptr, 0},         {260, nullptr, 0},        {60, nullptr, 0},         {40, nullptr, 0},
    {80, nullptr, 0},         {80, nullptr, 0},         {80, "#0.00", 1},         {100, "########0.00", 1},
    {100, "########0.00", 1}, {100, "########0.00", 1}, {100, "########0.00", 1}, {100, "########0.00", 1},
    {100, "########0.00", 1}, {100, "########0.00", 1}, {100, "######0.00", 1},   {100, "######0.00", 1},
    {100, "######0.00", 1},   {100, "FFFFFFFF", 1},     {100, "########0.00", 1}, {100, "########0.00", 1},
    {100, "########0.00", 1}, {100, "########0.00", 1},
};

// The scheme's folder is read from the settings at each call; paths already stored in the editor
// do not follow a later change by themselves.
QString Imagen(const char* nombre) {
  return CarpetaSkin(Config().DirectorioSkin) + QLatin1String(nombre);
}

// Returns a string of its own, so the result does not depend on the record buffer it was cut from.
std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

// "CAMPO" and "GRABAR".
void AvisoInsumos(LogicaVentanaEditor& v, const QString& palabra) {
  if (palabra == QLatin1String("CAMPO")) {
    v.CambioCampoVigilado = -1;
    return;
  }
  if (palabra != QLatin1String("GRABAR")) return;
  const ModeloEditor& e = v.Editor();
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  // Trimmed values are compared, so "KG" and "KG" padded with blanks count as equal and add
  // nothing. A field that was emptied adds nothing either.
  auto Comparar = [&](int campo, void (*agregar)(std::string_view)) {
    const std::string antes = Recortado(LeerCampo(e.RegistroAnteriorEditor, d.Campo(campo)));
    const std::string despues = Recortado(LeerCampo(e.RegistroNuevoEditor, d.Campo(campo)));
    if (antes != despues && !despues.empty()) agregar(despues);
  };
  // A new record shorter than the full length is not read, since its fields might lie beyond its
  // end.
  if (e.RegistroNuevoEditor.size() < size_t(RegInsumo::Largo)) return;
  Comparar(RegInsumo::Unidad, &AgregarUnidadInsumo);
  Comparar(RegInsumo::Clasificacion, &AgregarClaseInsumo);
}

}  // namespace

// Does not go through ConfigurarEditorMaestro, only through the frame and font helpers, so a
// change to the common values there has to be repeated here.
void ConfigurarEditorInsumos(LogicaVentanaEditor& v) {
  ModeloEditor& e = v.Editor();
  const Configuracion& c = Config();
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  // The file.
  e.RutaArchivoActual = RutasAlmacen().RutaInsumos;
  e.LargoRegistroActual = RegInsumo::Largo;
  // The editor gets only the address, so the layout has to outlive it.
  e.DisenoEditado = &d;
  // Pictures.
  // The pictures hold the frame; the captions follow the columns the view and the rights show.
  e.TitulosSobreImagen = true;
  e.ImagenTabla = Imagen("insumo01.bmp");
  e.ImagenFicha = Imagen("insumo02.bmp");
  e.ImagenCreacion = Imagen("insumo03.bmp");
  e.IzquierdaImagenTabla = 144;
  e.ArribaImagenTabla = 94;
  e.IzquierdaImagenFicha = -159;
  e.ArribaImagenFicha = 151;
  e.DerechaMarcoFicha = 790;
  e.ColorColumnaAlterna = ColorEditor(c.FondoFormato);
  MarcoEditorMaestro(e);
  // The columns: field k of the record in column k.
  e.Columnas.clear();
  // Columns count from 1 and the table from 0: column 3 takes entry 2, 60 pixels wide. The clear
  // before the loop keeps a second setup from appending another 22 columns.
  for (int k = 1; k <= kColumnas; ++k) {
    const ColumnaInsumo& ci = kColumnasInsumo[k - 1];
    ColumnaEditor col = ColumnaDesdeDiseno(d, k, ci.ancho, ci.alineacion);
    col.Formato = ci.formato ? std::string(ci.formato) : std::string(size_t(col.LargoCampo), ' ');
    e.Columnas.push_back(std::move(col));
  }
  e.Col(RegInsumo::FechaPrecio).Titulos = {QStringLiteral(" Fecha del Precio")};
  e.Col(RegInsumo::Descripcion).Obligatoria = true;
  // The code.
  e.PosicionMarca = RegInsumo::PosMarca;
  e.InicioCodigo = d.Inicio(RegInsumo::Codigo);
  e.LargoCodigo = 9;
  e.ConIndiceCodigos = true;
  // The editor works on a copy, so a later change to the store's index does not reach it until it
  // is copied again.
  IndiceCopiar(IndicesAlmacen().IndiceInsumos, &e.IndiceCodigosEditor);
  FuentesYColoresMaestro(e);
  // Place, keys and checks.
  e.PrimerRegistroVisible = e.RegistroActual = e.ColumnaActual = 1;
  e.AccionEnterEditor = c.AccionEnter;
  e.AccionFlechasEditor = c.AccionFlechas;
  e.MostrarUltimoCodigo = true;
  e.MostrarPosicion = true;
  e.VerificarUsoRegistros = true;
  e.PosicionUso = RegInsumo::PosMarcaEnUso;
  e.ColumnaLista = RegInsumo::Grupo;
  // Three characters each, the width the group pick list gives its code column.
  e.ValoresLista = {"MAT", "M.O", "EQU", "OTR"};
  e.ColumnaSinCopia = RegInsumo::Vinculo;
  e.NumeroCamposCriterio = kColumnas;
  e.MostrarMarcaFicha = false;
  e.ColumnaFactor = RegInsumo::CantidadObra;
  e.ColumnaReferencia = 0;
  e.ColumnasAvisoCambio = {RegInsumo::SaldoInicial, RegInsumo::ValorInicial};
}

// Works in layers, each overriding the one before: a common base, then the view, then the rights.
// The rights must come last; otherwise the view would open columns again that the user may not
// change.
void AjustarColumnasVistaInsumos(LogicaVentanaEditor& v) {
  ModeloEditor& e = v.Editor();
  if (e.NumColumnas() < kColumnas) return;
  // 1. Columns 6 to 22 shown and locked.
  for (int c = 6; c <= kColumnas; ++c) {
    // Both flags are reset first, so the result depends on the present view and rights and not on
    // the view shown before.
    e.Col(c).Oculta = false;
    e.Col(c).Bloqueada = true;
  }
  if (e.ModoEditor == Vista::Tabla) {
    // 2. The table shows the quantities the user keeps up.
    for (int c = 6; c <= kColumnas; ++c) e.Col(c).Oculta = true;
    e.Col(8).Oculta = e.Col(8).Bloqueada = false;
    // Shown but still locked from step 1, unlike columns 8 and 22, which can be edited in the
    // table.
    e.Col(15).Oculta = false;
    e.Col(22).Oculta = e.Col(22).Bloqueada = false;
    e.Col(2).Ancho = 250;
    for (int c = 7; c <= kColumnas; ++c) e.Col(c).Alineacion = 1;
  } else {
    // 3, 4. The card and the new record.
    for (int c : {6, 7, 8, 9, 10, 16, 17, 22}) e.Col(c).Bloqueada = false;
    // With the columns just opened, 11 to 15 and 18 to 21 are still locked by step 1 on the card
    // and in a new record.
    e.Col(2).Ancho = 390;
    for (int c = 7; c <= kColumnas; ++c) e.Col(c).Alineacion = 0;
  }
  // 5, 6. The price rights.
  if (!v.Derecho(DerechoVerPrecios))
    for (int c = 12; c <= kColumnas; ++c) e.Col(c).Oculta = true;
  // Tested apart from the right to see prices, so a user may see them and still find them locked.
  // Column 8, opened by every view, is locked again here, while 9 and 10 keep what the view gave
  // them.
  if (!v.Derecho(DerechoModificarPrecios)) {
    for (int c : {6, 7, 8, 16, 17}) e.Col(c).Bloqueada = true;
    for (int c = 12; c <= kColumnas; ++c) e.Col(c).Bloqueada = true;
  }
}

// Returns how many insumos were marked, 0 when none repeat, and -1 when it was refused or failed.
// Only neighbours in the file are compared, so equal insumos with another one between them are not
// found. The repeated records stay in the file with their mark set.
int EliminarInsumosRepetidos(LogicaVentanaEditor& v) {
  ModeloEditor& e = v.Editor();
  if (!v.PermiteEliminar) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite eliminar registros"), Msg::Informacion);
    return -1;
  }
  if (!v.BloqueoVigente()) return -1;
  // It moves document lines: no other user may hold a part of the store meanwhile.
  BloqueoAlmacenCompleto bloqueo;
  // Taken before the editor's file is closed, so a refusal leaves the editor as it was.
  if (!bloqueo.Tomar()) return -1;

  // 1. The file on its own. The document lines and the marks are one transaction: the
  // lines move and the repeated insumos are marked, or nothing changes.
  e.CerrarArchivoEditor();
  // From here on the editor has no open file, so every way out must call AbrirArchivoEditor first.
  const size_t L = size_t(e.LargoRegistroActual);
  const int modificadoAntes = Almacen().AlmacenModificado;
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  std::string bytes;
  const int64_t largoArchivo = tx.Largo(e.RutaArchivoActual);
  // The negative length is tested first, because the cast to size_t would turn it into a huge
  // count.
  if (largoArchivo < 0 || !tx.Leer(e.RutaArchivoActual, 0, size_t(largoArchivo), &bytes)) {
    MsgBox(QStringLiteral("No se pudo leer el archivo ") + e.RutaArchivoActual + u'\n' + tx.Resultado().Motivo,
           Msg::Critico);
    e.AbrirArchivoEditor();
    return -1;
  }
  // The division drops an incomplete record at the end: with a length of 500, 1250 bytes count as
  // 2 records. A zero length gives no records instead of a division by zero.
  const int64_t n = L > 0 ? int64_t(bytes.size() / L) : 0;
  MostrarAvance(QStringLiteral(" Purgar Insumos"), QStringLiteral("Verificando Insumos... "));
  // The fields come from the editor's columns 1 to 3, so the editor must have been configured,
  // even though its file is closed now.
  const CampoRegistro codigo{e.Col(1).InicioCampo, e.Col(1).LargoCampo};
  const CampoRegistro descripcion{e.Col(2).InicioCampo, e.Col(2).LargoCampo};
  const CampoRegistro unidad{e.Col(3).InicioCampo, e.Col(3).LargoCampo};
  // Records count from 1, so record 3 starts at 2 * L. The result is a view into bytes, which must
  // not change while it is in use.
  auto Registro = [&](int64_t i) { return std::string_view(bytes).substr(size_t(i - 1) * L, L); };

  // 2. Neighbours with the same description and unit: in a run A, B, C the documents
  // of A go to B and then on to C, so every one of them ends at C, the one kept.
  TablaCambiosCodigo pares;
  // Grows together with pares: each code that is replaced has its record number here.
  std::vector<int64_t> marcados;
  std::vector<std::pair<int64_t, std::string>> corrida;  // the run so far: record, code
  auto CerrarCorrida = [&] {
    // Each code is sent straight to the last of the run. Codes 10, 11 and 12 give the pairs 10 to
    // 12 and 11 to 12, and the first two records are marked. A run of one is unique and gives
    // nothing.
    if (corrida.size() > 1) {
      const std::string& destino = corrida.back().second;
      for (size_t k = 0; k + 1 < corrida.size(); ++k) {
        pares.push_back({corrida[k].second, destino});
        marcados.push_back(corrida[k].first);
      }
    }
    corrida.clear();
  };
  std::string descAnterior, unidadAnterior;
  for (int64_t i = 1; i <= n; ++i) {
    // Whole percents, rounded down: record 2 of 3 shows 66.
    if (n > 1) AvanceProceso().Paso(std::floor(double(i) / double(n) * 100.0));
    const std::string_view reg = Registro(i);
    const std::string cod = Recortado(LeerCampo(reg, codigo));
    const std::string desc = Recortado(LeerCampo(reg, descripcion));
    const std::string uni = Recortado(LeerCampo(reg, unidad));
    // A change in either field ends the run. This has to come before the record is added, so that
    // it opens the next run instead of joining the old one.
    if (i == 1 || desc != descAnterior || uni != unidadAnterior) CerrarCorrida();
    corrida.emplace_back(i, cod);
    descAnterior = desc;
    unidadAnterior = uni;
  }
  // No further record closes the last run, so without this call repeats at the end of the file
  // would be missed.
  CerrarCorrida();

  bool bien = true;
  if (!pares.empty()) {
    bien = AplicarCambioCodigosDocumentos(pares, "I", tx);
    for (int64_t i : marcados) {
      // After the first failure no more marks are written and, as bien stays false, nothing is
      // confirmed.
      if (!bien) break;
      // The mark's position counts from 1 and file offsets from 0: for record 3, a length of 500
      // and mark position 10, the offset is 1000 + 10 - 1 = 1009.
      bien = tx.Escribir(e.RutaArchivoActual, (i - 1) * int64_t(L) + e.PosicionMarca - 1, "M");
    }
    bien = bien && tx.Confirmar();
    if (!bien) {
      tx.Descartar();
      Almacen().AlmacenModificado = modificadoAntes;  // nothing was written
      MsgBox(tx.Resultado().Mensaje(), Msg::Critico);
    }
  }
  // Also reached when there was nothing to change, so the transaction is ended before the editor
  // opens the file again.
  tx.Descartar();

  // 3. The editor on the file again.
  e.AbrirArchivoEditor();
  e.RefrescarEditor(-1);
  e.UbicarCajaEdicion();
  AvanceProceso().Paso(100);
  AvanceProceso().Cerrar();
  // Comes only after the file is open again and the progress closed, so a failure leaves the
  // window usable too.
  if (!bien) return -1;
  // 4. The count.
  MsgBox(QStringLiteral("Se purgaron ") + QString::number(marcados.size()) + QStringLiteral(" Insumos repetidos"),
         Msg::Informacion, QStringLiteral("Purgar Insumos Auto"));
  // The callback is optional and is tested before the call.
  if (v.Refrescar) v.Refrescar();
  return int(marcados.size());
}

// The addresses and lambdas stored here run later, when the window calls them; paths and services
// are therefore looked up at that moment and not when the descriptor is built.
MiembroMaestro MiembroInsumos() {
  MiembroMaestro m;
  m.Codigo = 1;
  m.Nombre = QStringLiteral("Insumos");
  m.PrefijoTitulo = QStringLiteral("INSUMOS - ");
  m.Area = AreaInsumos;
  m.ContextoAyuda = 7;
  m.XNavegacion = 912;
  m.XHerramientas = 120;
  m.TextoMarcar = QStringLiteral(" Marcar Insumos [Ctrl+Shift+Tab] ");
  m.TextoEliminar = QStringLiteral(" Eliminar Insumos [Ctrl+Shift+Supr] ");
  m.RutaArchivo = [] { return RutasAlmacen().RutaInsumos; };
  m.LargoRegistro = RegInsumo::Largo;
  m.ConfigurarEditor = &ConfigurarEditorInsumos;
  m.AjustarColumnasVista = &AjustarColumnasVistaInsumos;
  const CampoRegistro orden = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::OrdenPredeterminado);
  m.InicioOrden = orden.inicio;
  m.LargoOrden = orden.largo;
  m.TipoCambio = QStringLiteral("I");
  m.LineaCambio1 = QStringLiteral("Ha modificado códigos de Insumos que pueden");
  m.LineaCambio2 = QStringLiteral("estar siendo referenciados por Documentos.");
  m.LineaCambio5 = QStringLiteral("Documentos actualizando los Insumos afectados.");
  // Comandos Varios: hidden by view (table, card, creation).
  auto Oculto = [](ComandoVarios c, bool tabla, bool ficha, bool creacion) {
    // The entry arrives by value, so the flags go into a copy, which is returned.
    c.Oculto = {tabla, ficha, creacion};
    return c;
  };
  ComandoVarios transformar;
  transformar.Texto = QStringLiteral("Transformar Insumo [Ctrl+May+T]");
  transformar.Accion = AccionVarios::Transformar;
  // True hides: Volver, with true, false, true, appears on the card only, and transformar
  // everywhere but in creation. The position in this list is the order of the entries.
  m.Varios = {
      VariosDuplicar(),
      Oculto(VariosMover(), false, true, true),
      Oculto(VariosCopiar(), false, true, true),
      Oculto(VariosCortar(), false, true, true),
      Oculto(VariosPegar(), false, true, true),
      Oculto(VariosMultiplicar(), false, true, true),
      Oculto(VariosLlenar(), false, true, true),
      Oculto(VariosVolver(), true, false, true),
      Oculto(transformar, false, false, true),
      Oculto(VariosOrden(), false, true, true),
      VariosDeshacer(),
  };
  m.NumeroListado = 1;
  m.TituloListado = QStringLiteral("Insumos");
  m.ColumnasListado = 21;
  m.TipoListaImpresion = 1;
  m.BaseDatos = MaestroBaseDatos::Insumos;
  m.EnviarEnCreacion = false;
  m.CtrlF = false;
  m.CtrlArriba = {true, true, false};
  m.Transformar = [](LogicaVentanaEditor& v) {
    TransformarInsumo(v, ServiciosVentanasMaestros().Transformacion);
  };
  // The pick lists of the columns.
  ListaColumnaEditor bd = ListaDelCatalogo(ListaEstandar::Insumos);
  // The record length and columns stay as the catalogue's list gives them; the lines below turn it
  // into the database list.
  bd.Columna = RegInsumo::Codigo;
  bd.Tipo = ListaColumnaEditor::BaseDatos;
  bd.Ruta = [] { return RutaBaseDatosLista(MaestroBaseDatos::Insumos); };
  bd.Titulo = QStringLiteral(" Insumos BD ");
  bd.NumeroVentana = 35;
  bd.Posicion = &PosicionesListas::VentanaInsumos;
  bd.ExtensionExplorar = QStringLiteral("ISU");
  bd.FiltroExplorar = QStringLiteral("Insumos (*.ISU)|*.ISU");

  ListaColumnaEditor unidades =
      ListaColumna(RegInsumo::Unidad, ListaColumnaEditor::Valores, [] { return RutasAlmacen().RutaUnidadesInsumos; },
                   20, QStringLiteral(" Unidades del Usuario "), 560, 100, 43,
                   {{1, 6, QStringLiteral(" Unidad "), 200, 0, {}}}, &PosicionesListas::Unidades);
  ListaColumnaEditor grupos =
      ListaColumna(RegInsumo::Grupo, ListaColumnaEditor::Valores, &RutaGrupos, 30, QStringLiteral(" Grupos "), 510,
                   100, 34,
                   {{1, 3, QStringLiteral(" Grupo "), 60, 0, {}}, {4, 24, QStringLiteral(" Descripción "), 160, 0, {}}},
                   &PosicionesListas::Grupos);
  ListaColumnaEditor clases =
      ListaColumna(RegInsumo::Clasificacion, ListaColumnaEditor::Valores,
                   [] { return RutasAlmacen().RutaClasesInsumos; }, 20, QStringLiteral(" Clasificaciones del Usuario "),
                   560, 100, 42, {{1, 8, QStringLiteral(" Clasificación "), 200, 0, {}}},
                   &PosicionesListas::ClasesUsuario);

  ListaColumnaEditor recursos;
  recursos.Columna = RegInsumo::Vinculo;
  recursos.Tipo = ListaColumnaEditor::Presupuesto;
  // The path is put together from the store's header at each call, so it follows a change of the
  // associated budget.
  recursos.Ruta = [] { return CabeceraAlmacen().PresupuestoAsociado + QStringLiteral(".REC"); };
  recursos.LargoRegistro = 255;
  recursos.Titulo = QStringLiteral(" Recursos Básicos ");
  recursos.DesplazamientoX = 320;
  recursos.DesplazamientoY = 220;
  recursos.NumeroVentana = 36;
  // The group ends at 109 and the price starts at 118, so positions 110 to 117 of the record are
  // not shown.
  recursos.Columnas = {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
                       {11, 90, QStringLiteral(" Descripcion "), 200, 0, {}},
                       {101, 6, QStringLiteral(" Unidad "), 60, 0, {}},
                       {107, 3, QStringLiteral(" Grupo "), 60, 0, {}},
                       {118, 12, QStringLiteral(" Precio "), 60, 1, QStringLiteral("######0.00")}};
  recursos.Posicion = &PosicionesListas::Recursos;
  m.Listas = {bd, unidades, grupos, clases, recursos};

  m.Aviso = &AvisoInsumos;
  m.TeclaPropia = [](LogicaVentanaEditor& v, int codigo, int shift) {
    // The modifiers must be exactly Ctrl and Shift; with another one added, the key is not taken
    // and false leaves it to the caller.
    if (codigo != 'W' || shift != (Mayus::Ctrl | Mayus::Shift)) return false;
    // Behind the gate before its progress shows: the documents' lines move to the insumo kept.
    const OrdenEnCurso orden = v.OrdenVentana(QStringLiteral("Insumos|Purgar Insumos [Ctrl+May+W]"));
    // The named orden lives until the lambda ends, so it covers the whole purge. When it is
    // refused the purge does not run, yet the key still counts as handled.
    if (orden) EliminarInsumosRepetidos(v);
    return true;
  };
  // Empties the list of watched columns that ConfigurarEditorInsumos filled; another setup fills
  // it again.
  m.AlDescargar = [](LogicaVentanaEditor& v) { v.Editor().ColumnasAvisoCambio.clear(); };
  m.ClaseArchivo = QStringLiteral("ISU");
  // Blank insumos without a code are never inserted from the keyboard.
  m.CtrlInsertar = false;
  return m;
}

}  // namespace velmara
