/*
 * Runs the window that edits one kind of document, as a table or as a card, by installing document
 * rules as hooks in a general editor. Loading a page fills the session's state (associated
 * document, check boxes, origin of each line), which the later checks and record images read. A
 * save has three steps in a fixed order: ValidarGrabacion leaves its results in pendiente_,
 * EscribirGrabacion writes them in one transaction, and TrasGrabar takes them over to bring the
 * window up to date. Commands on whole records go through ArchivoDeComandos, whose hook logs and
 * posts documents inside the command's transaction. The rest links a document to its base, puts
 * codes into words and creates master records from a cell.
 */
#include "documents/sesion_documento.h"

#include <QFileInfo>
#include <QRect>
#include <cmath>
#include <optional>

#include "documents/celdas_documento.h"
#include "documents/envio_documento.h"
#include "documents/imputacion.h"
#include "documents/numeracion_documento.h"
#include "documents/registros_documento.h"
#include "editor/escala_vista.h"
#include "kernel/tabla_registros.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bitacora.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/cambio_codigos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/prefijos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/aspecto.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

// Built on first use, so code that runs during static initialisation can reach it as well. Its
// callbacks may be empty: those this code calls are tested first, and CrearMaestro falls back to
// CrearMaestroParaDocumento.
ServiciosDocumento& ServiciosDocumentos() {
  static ServiciosDocumento s;
  return s;
}
void ReiniciarServiciosDocumentos() { ServiciosDocumentos() = ServiciosDocumento{}; }

namespace {
// Exists for the side effect of its initialiser, which registers the reset with the process state.
// Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kServiciosRegistrados =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "servicios_documentos", [] { ReiniciarServiciosDocumentos(); });
}  // namespace

namespace {

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }
QString Q(std::string_view s) { return DeCp1252(s); }

// The cast is not checked at run time, so the functions that take a LogicaVentanaEditor here may
// be called only with a window that really is a SesionDocumento.
SesionDocumento& Sesion(LogicaVentanaEditor& v) { return static_cast<SesionDocumento&>(v); }

QString Imagen(const QString& nombre) {
  return CarpetaSkin(Config().DirectorioSkin) + nombre;
}

// The kinds whose indexes a kind's window reads (its base's first), refreshed when stale.
std::vector<int> IndicesDelTipo(int tipo) {
  switch (tipo) {
    case DocOrdenes: return {DocSolicitudes, DocOrdenes};
    case DocEntradas: return {DocOrdenes, DocEntradas};
    case DocTraslados: return {DocTraslados, DocSolicitudes};
    default: return {tipo};
  }
}


// Whether a text flag reads set.
bool Marcado(const std::string& s) { return Recortado(s) == "X"; }

}  // namespace

DescripcionVentanaEditor DescripcionDocumento(const OpcionesDocumento& o) {
  DescripcionVentanaEditor d;
  // Window codes follow the kinds in order: kind 1 gets VentanaSolicitudes itself and kind 3 the
  // code two above it. A kind added to the sequence needs its window code in the same place.
  d.Codigo = VentanaSolicitudes + o.Tipo - 1;
  d.Nombre = QStringLiteral("Documentos");
  d.PrefijoTitulo = PrepararDatosTipoDocumento(o).Titulo + QStringLiteral(" - ");
  // The same sum, kind plus one, gives the area in this session's TieneDerecho calls, so both have
  // to change together.
  d.Area = o.Tipo + 1;
  d.ContextoAyuda = 16;
  d.LugarAyuda = DescripcionVentanaEditor::ParteAyuda::AbajoIzquierda;
  // The lambdas below outlive this call, while o is a reference to the caller's options. They
  // capture this plain copy instead, and look the paths up when they run, so they follow the store
  // that is open at that moment.
  const int tipo = o.Tipo;
  d.RutaArchivo = [tipo] { return RutaDocumentosTipo(tipo); };
  // The documents its own are based on, and the masters that name the codes of its lines.
  d.ArchivosMostrados = [tipo] {
    const TablaRutasAlmacen& r = RutasAlmacen();
    QStringList rutas = {r.RutaInsumos, r.RutaProveedores, r.RutaEmpleados, r.RutaCentros};
    for (int base : IndicesDelTipo(tipo)) rutas << RutaDocumentosTipo(base);
    return rutas;
  };
  d.LargoRegistro = RegDocumento::Largo;
  d.ConfigurarEditor = &ConfigurarEditorDocumento;
  d.AjustarColumnasVista = &AjustarColumnasVistaDocumento;
  d.SinRetorno = true;
  d.TiraHerramientas = QStringLiteral("tools2");
  // The navigation buttons in the toolbar's free place between "Grabar" and "Ordenar",
  // clear of the table's captions and of the card's boxes.
  d.XNavegacion = 446;
  d.YNavegacion = 6;
  d.CtrlF = false;
  d.TextoMarcar = QStringLiteral(" Marcar Documentos [Ctrl+Shift+Tab] ");
  d.TextoEliminar = QStringLiteral(" Eliminar Documentos [Ctrl+Shift+Supr] ");
  // A copied document pastes only into its own kind, and only while this window is open:
  // pasted after it closed, or into another store, it would be posted there once more.
  d.ClaseArchivo = QString::fromLatin1(PalabraTipoDocumento(o.Tipo));
  d.RegistroCopiadoPropio = true;
  // The custom listings of the kinds that have one.
  switch (o.Tipo) {
    case DocSolicitudes: d.NumeroListado = 7, d.TituloListado = QStringLiteral("Solicitudes"), d.ColumnasListado = 8; break;
    case DocOrdenes: d.NumeroListado = 8, d.TituloListado = QStringLiteral("Ordenes de Compra"), d.ColumnasListado = 12; break;
    case DocEntradas: d.NumeroListado = 9, d.TituloListado = QStringLiteral("Entradas"), d.ColumnasListado = 12; break;
    case DocSalidas: d.NumeroListado = 10, d.TituloListado = QStringLiteral("Salidas"), d.ColumnasListado = 8; break;
    default: break;
  }
  return d;
}

void ConfigurarEditorDocumento(LogicaVentanaEditor& v) {
  SesionDocumento& s = Sesion(v);
  ModeloEditor& e = v.Editor();
  const Configuracion& c = Config();
  const DatosTipoDocumento datos = PrepararDatosTipoDocumento(s.o_);
  // Stale indexes are loaded again before the editor takes its copy further down; in the other
  // order it would work on old codes. Kinds without a path are skipped. The 1 and 9 are the start
  // and width of the code, the same values given to InicioCodigo and LargoCodigo.
  for (int t : IndicesDelTipo(s.o_.Tipo)) {
    const QString ruta = RutaDocumentosTipo(t);
    if (ruta.isEmpty() || VerificarIndiceVigente(ruta)) continue;
    if (IndiceCodigos* indice = IndiceDeArchivo(ruta)) IndiceCargar(false, ruta, RegDocumento::Largo, 1, 9, indice);
  }
  e.RutaArchivoActual = datos.Ruta;
  e.LargoRegistroActual = RegDocumento::Largo;
  e.DisenoEditado = &Diseno(TipoRegistro::Documento);
  e.PosicionMarca = RegDocumento::PosMarca;
  e.InicioCodigo = 1;
  e.LargoCodigo = 9;
  e.ConIndiceCodigos = true;
  // A document used by another window or document carries "M" there.
  e.VerificarUsoRegistros = true;
  e.PosicionUso = RegDocumento::PosEnUso;
  // The editor works on its own copy of the index. SiguienteNumero and the repeated-code check
  // read that copy, and TrasGrabar notes the saved codes in it.
  if (const IndiceCodigos* indice = IndiceDeArchivo(datos.Ruta)) IndiceCopiar(*indice, &e.IndiceCodigosEditor);
  e.ImagenTabla = Imagen(datos.ImagenTabla);
  e.ImagenFicha = e.ImagenCreacion = Imagen(datos.ImagenFicha);
  e.TitulosSobreImagen = true;
  e.FichaPersonalizada = true;
  e.SinEcoFicha = true;
  e.BarraFichaDisenada = QRect(997, 58, 17, 680);
  // The mark of the document in "1 x 1", a box the user clicks, with its caption on the
  // toolbar's third row, left of the status boxes.
  e.MostrarMarcaFicha = true;
  e.PosXMarcaFicha = 816;
  e.PosYMarcaFicha = 30;
  e.MostrarPosicion = true;
  e.PosicionConBlancos = true;
  e.ColorTitulosEditor = QBColor(0);
  e.FilasTitulo = 2;
  e.RenglonesPagina = 37;
  e.RenglonesMatriz = RenglonesDocumento;
  e.CamposRenglon = CamposPorRenglon;
  e.NuevoEnPrimerCampo = true;
  e.FinEnPrimerCampo = true;
  e.MarcarEnFicha = true;
  e.AvisoSinMarcados = false;
  e.NumeroCamposCriterio = RegDocumento::CamposEncabezado;
  e.AccionEnterEditor = c.AccionEnter;
  e.AccionFlechasEditor = c.AccionFlechas;
  e.FuenteEditor = QStringLiteral("Arial");
  FijarFuenteEdicion(e, c.FuenteTamanoEdicion);
  e.ColorTextoEditor = QBColor(0);
  e.ColorFondoEditor = ColorEditor(c.FondoFormato);
  e.ColorTextoCaja = QBColor(0);
  e.ColorFondoCaja = ColorEditor(c.FondoCelda);
  e.ColorFondoInfo = ColorEditor(c.FondoInfo);
  e.PreguntaCierre = QStringLiteral("Ha realizado cambios en los Documentos. Desea grabarlos?");
  e.PrimerRegistroVisible = e.RegistroActual = 1;
  e.ColumnaActual = 2;
  // The columns must exist before the next call, because AjustarColumnasVistaDocumento fills them
  // only when their number is exactly NumColumnasDocumento.
  e.Columnas.assign(size_t(NumColumnasDocumento), ColumnaEditor{});
  AjustarColumnasVistaDocumento(v);
}

void AjustarColumnasVistaDocumento(LogicaVentanaEditor& v) {
  SesionDocumento& s = Sesion(v);
  ModeloEditor& e = v.Editor();
  // The definitions and the adjustment are renewed before the test on the number of columns, so
  // columnas_ is ready for Contexto and ImagenDeRenglon even when the editor has no columns yet.
  // Widths are set by the adjustment for the current view, so this has to run again when the view
  // changes.
  s.columnas_ = DefinirColumnasDocumento(s.o_);
  s.ajuste_ = AjustarColumnasDocumento(s.columnas_, e.ModoEditor, s.o_);
  // The table stands at the kind's origin inside its picture.
  e.IzquierdaImagenTabla = s.ajuste_.Margen;
  e.ArribaImagenTabla = 79;
  const bool ficha = e.ModoEditor != Vista::Tabla;
  if (e.NumColumnas() != NumColumnasDocumento) return;
  for (int c = 1; c <= NumColumnasDocumento; ++c) {
    const ColumnaDocumento& d = s.columnas_[size_t(c - 1)];
    ColumnaEditor& col = e.Col(c);
    col.Titulos = {d.Titulo};
    col.InicioCampo = d.Inicio;
    col.LargoCampo = d.Largo;
    col.Ancho = d.Ancho;
    col.Alineacion = d.Alineacion;
    col.Formato = d.Formato;
    col.Oculta = d.Oculta;
    col.Bloqueada = d.Bloqueada;
    col.Obligatoria = d.Obligatoria;
    col.XFicha = d.XFicha;
    col.YFicha = d.YFicha;
    // Both values are put back to zero because they belong to one view: PaginaCargada sets the
    // wrapping of the observations on the card, and the indent below applies in the table. Without
    // the reset they would carry over when the view changes.
    col.LineasCampo = 0;
    col.SangriaBlancos = 0;
    // The card's picture heads the lines and the observations itself, in its own words:
    // what a message names.
    col.Rotulo.clear();
    if (ficha && (c >= PrimeraColumnaRenglon || c == RegDocumento::Observaciones ||
                  (c >= RegDocumento::Subtotal && c <= RegDocumento::Total))) {
      col.Titulos = {QString()};
      col.Rotulo = RotuloFichaDocumento(c, s.o_);
    }
    // In the table the other store's path stands one blank clear of the right-aligned date
    // before it, and so do its caption and the edit box on it.
    if (!ficha && c == RegDocumento::Frente && (s.o_.Tipo == DocIngresos || s.o_.Tipo == DocTraslados)) {
      col.Titulos = {u' ' + d.Titulo};
      col.SangriaBlancos = 1;
    }
  }
}

// The description is built from the parameter and not from o_, since the base class is constructed
// before any member. Everything in DescripcionDocumento therefore has to depend on the options
// alone.
SesionDocumento::SesionDocumento(const OpcionesDocumento& opciones, AperturaVentana apertura)
    : LogicaVentanaEditor(DescripcionDocumento(opciones), apertura), o_(opciones) {
  const char* const tooltips[NumHerramientas - 10] = {
      " Marcar Documentos [Ctrl+Shift+Tab] ", " Eliminar Documentos [Ctrl+Shift+Supr] ",
      " Mayúsculas/Minúsculas/Frase [Ctrl+Shift+A] ", " Factor Precios [Ctrl+F] ", " Comandos Varios [Alt+Enter] ",
      " Recodificar [Ctrl+Shift+R] ", " Crear Empleado/Proveedor/Centro/Insumo ", "  ", "  ",
      " Comandos Varios [Alt+Enter] "};
  // The texts belong to the tools from number 10 on, hence the shift of ten. If NumHerramientas
  // grows without a new text in the array, the added pointers are null and fromUtf8 turns them
  // into empty tooltips.
  for (int i = 10; i < NumHerramientas; ++i) Herramientas[size_t(i)].Tooltip = QString::fromUtf8(tooltips[i - 10]);
}

std::string SesionDocumento::Prefijo() const {
  const auto& p = Prefijos().PrefijosDocumentos;
  // Kinds count from 1 and the list from 0. A kind out of range, or a list shorter than the kinds,
  // gives an empty prefix and not an error, so numbers are then built without one.
  return o_.Tipo >= 1 && size_t(o_.Tipo) <= p.size() ? Recortado(p[size_t(o_.Tipo - 1)]) : std::string();
}

std::string SesionDocumento::SiguienteNumero() const {
  // The next number comes from the window's own index copy, so a document saved here must be noted
  // there before another one is started, or its number could be proposed twice.
  return ObtenerSiguienteNumeroDocumento(Prefijo(), Editor().IndiceCodigosEditor);
}

void SesionDocumento::InstalarGanchos() {
  // The hooks capture this, so the session has to live as long as the editor may call them.
  // ValidarPagina, Grabar and Grabado are the three steps of a save and share pendiente_: the
  // first fills it, the second reads it and the third empties it.
  GanchosEditor& g = Editor().Ganchos;
  g.ValidarPagina = [this](bool mostrar) { return ValidarGrabacion(mostrar); };
  g.Grabar = [this](const RegistrosPagina&, bool) { return EscribirGrabacion(); };
  g.Grabado = [this](bool) { TrasGrabar(); };
  g.TextoCelda = [](std::string_view texto, const std::string& formato, bool* error) {
    return TextoCeldaDocumento(texto, formato, error);
  };
  g.CambiaCelda = [this](std::string_view anterior, std::string_view nuevo, const std::string& formato) {
    const bool cambia = CambiaCeldaDocumento(anterior, nuevo, formato);
    // A real change arms the check of the cell. ValidarCampo returns true at once while this is
    // unset, so code that fills a cell without passing through this hook has to set it by hand, as
    // CrearMaestroDesdeDocumento does.
    if (cambia) ValidacionPendiente = true;
    return cambia;
  };
  g.FiltrarTecla = [this](const QString& texto, int cursor, int& codigo, const std::string& formato) {
    FiltrarTeclaDocumento(texto, cursor, codigo, formato, Editor().SeparadorDecimalEditor);
  };
  g.RegistroNuevo = [this](std::string& reg) {
    const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
    // Asked for once and written to both the number and the reference, so a new document starts
    // with the two equal. The check boxes are renewed as well, or the new document would show and
    // save those of the one seen before.
    const std::string numero = SiguienteNumero();
    FijarCampo(reg, d.Campo(RegDocumento::Consecutivo), numero);
    FijarCampo(reg, d.Campo(RegDocumento::Referencia), numero);
    FijarCampo(reg, d.Campo(RegDocumento::Fecha), FechaHoy());
    Casillas = CasillasDocumento{};
    Casillas.AprobadaHabilitada = TieneDerecho(o_.Tipo + 1, DerechoAprobar);
  };
  g.PaginaCargada = [this] { PaginaCargada(); };
  g.OrdenCampos = [this](int tecla, int shift, int columna) { return CampoSiguienteFicha(tecla, shift, columna); };
  // A card's field box and the totals are drawn with its cell (the drawing hook).
  g.DescripcionCampo = [this](int columna, bool conTotales) {
    if (conTotales) CalcularTotales();
    Editor().DibujarCelda(Editor().RegistroActual, columna);
  };
  g.Dibujar = [this](QPainter& p, int renglon, int columna) {
    if (const auto& d = ServiciosDocumentos().Dibujar) d(*this, p, renglon, columna);
  };
  g.CeldaGuardada = [this](int, int columna) {
    // The refusal of an earlier cell is forgotten first, and the check then runs without messages
    // but may offer to create a missing master. If it fails, the column is noted and ValidarCelda
    // keeps the mouse from leaving it. An insumo that is in the index but still lacks its quantity
    // is let through, while an unknown code holds the user in the cell.
    ColumnaRechazada = 0;
    if (!ValidacionPendiente || ValidarCampo(columna, false, true)) return;
    // A known insumo refused for want of its quantity or price is completed in the
    // line's next cells: the mouse may go there.
    const ModeloEditor& e = Editor();
    const std::string codigo = Recortado(Fila(e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1)[size_t(columna - 1)]);
    const bool porCompletar = CampoDeColumna(columna) == 1 && !codigo.empty() &&
                              IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, codigo) > 0;
    if (!porCompletar) ColumnaRechazada = columna;
  };
  // A click elsewhere on the card leaves the field only when its check just accepted it.
  g.ValidarCelda = [this](int columna, bool) { return ColumnaRechazada != columna; };
  // The document's own search, location, replace and sort run behind the command's gate
  // too, before their dialogs.
  g.Comando = [this, editor = g.Comando](ComandoEditor c, int shift) {
    // The lambda captured the hook that stood here before this assignment, and ComandoDocumento
    // receives it as its last argument. When orden tests false the hook returns true without
    // calling ComandoDocumento; otherwise orden stays alive until the command has finished.
    const OrdenEnCurso orden = OrdenComando(c);
    return !orden || ComandoDocumento(c, shift, editor);
  };
}

FilaDocumento& SesionDocumento::Fila(int renglon) {
  ModeloEditor& e = Editor();
  // Gives the live cells, not a copy, so writing to the result edits the page. There is no bounds
  // check: callers must know that the page has cells and that the row is one of them.
  return e.CeldasEditor[size_t(e.RenglonCeldas(renglon) - 1)];
}

ContextoDocumento SesionDocumento::Contexto(int renglon) const {
  // Gathers what the free checking functions need, afresh for each call. It holds pointers to
  // columnas_ and captures the editor by reference, so it is meant for immediate use and must not
  // outlive the session. In the table the associated document is taken from the row's own cell,
  // because DocAsociadoActual holds just one value for the whole page.
  ContextoDocumento c;
  ModeloEditor& e = Editor();
  c.Opciones = o_;
  c.Modo = e.ModoEditor;
  c.Columnas = &columnas_;
  c.DocAsociado = DocAsociadoActual;
  c.Asociado = RenglonesAsociado;
  if (e.ModoEditor == Vista::Tabla && renglon >= 1 && size_t(renglon) <= e.CeldasEditor.size())
    c.DocAsociado = Recortado(e.CeldasEditor[size_t(renglon - 1)][size_t(RegDocumento::DocAsociado - 1)]);
  const int32_t n = e.RegistroDeRenglon(renglon);
  // The stored record is read when a check asks for it and not before, so checks that can do
  // without it cost no file access. The record number is captured by value, since the row may
  // stand for another record later.
  c.LeerAlmacenado = [&e, n] { return e.LeerRegistroEditor(n); };
  const ServiciosDocumento& s = ServiciosDocumentos();
  c.ExisteSector = s.ExisteSector;
  c.ExisteTipoIva = s.ExisteTipoIva;
  c.ExisteSubtipo = s.ExisteSubtipo;
  c.EntradaEquivalenteActiva = s.EntradaEquivalenteActiva;
  c.CrearMaestro = s.CrearMaestro ? s.CrearMaestro : &CrearMaestroParaDocumento;
  c.UbicarCaja = [&e] { e.UbicarCajaEdicion(); };
  c.Avisar = AvisosMotor();
  return c;
}

void SesionDocumento::CalcularTotales() {
  ModeloEditor& e = Editor();
  if (e.CeldasEditor.empty()) return;
  // The card holds a single document in row 1, whatever record is current, while in the table the
  // row is the current one. The same choice is made in ValidarCampo.
  const int r = e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1;
  ActualizarTotalesDocumento(Fila(r), Contexto(r));
}

void SesionDocumento::PaginaCargada() {
  ModeloEditor& e = Editor();
  // Everything remembered about the previous page is dropped before anything is read.
  // ImagenDeRenglon writes DocAsociadoActual and GrupoSalida into the record, so a value left over
  // here would be saved into the wrong document.
  DocAsociadoActual.clear();
  GrupoSalida.clear();
  AlmacenEnvio.clear();
  CodigoEnvio.clear();
  EstadoEnvio.clear();
  RenglonesAsociado.clear();
  ValidacionPendiente = false;
  OrigenRenglones.clear();
  if (e.ModoEditor != Vista::Tabla) {
    const int32_t n = e.RegistroDeRenglon(1);
    for (int k = 1; k <= RenglonesDocumento; ++k)
      OrigenRenglones.push_back(n <= e.NumRegistros ? std::to_string(n) + ':' + std::to_string(k) : std::string());
  }
  RegistrosPagina limpios;  // records cleaned below, written together after the loop
  for (size_t i = 0; i < e.CeldasEditor.size(); ++i) {
    FilaDocumento& fila = e.CeldasEditor[i];
    const int32_t n = e.RegistroDeRenglon(int(i) + 1);
    // The page was read in one go a moment ago: its records come from there.
    const std::string_view leido = e.RegistroDeLaPagina(n);
    std::string reg;
    // The page's own buffer is tried first and the file second. A row past the last record leaves
    // reg empty, and the tests on reg further down then skip it.
    if (!leido.empty()) {
      reg.assign(leido.data(), leido.size());
    } else if (n <= e.NumRegistros) {
      reg = e.LeerRegistroEditor(n);
    }
    // A record holding a line break (typed in an older version's observations) is
    // cleaned and stored so at once.
    if (reg.find('\r') != std::string::npos) {
      // The cells were filled from the record before it was cleaned, so they are read again from
      // the clean one; otherwise the page would go on showing the old text. The record itself
      // waits in limpios for the write after the loop.
      reg = ReemplazarCaracteresNoImprimibles(reg);
      limpios.emplace_back(n, reg);
      for (int c = 1; c <= NumColumnasDocumento && c <= e.NumColumnas(); ++c)
        fila[size_t(c - 1)] = Recortado(LeerCampo(reg, {e.Col(c).InicioCampo, e.Col(c).LargoCampo}));
    }
    // On the card this is the document's link. In the table each row overwrites the one before it,
    // so after the loop the member belongs to the last row, and per-row work has to go through
    // Contexto.
    if (o_.Tipo >= DocOrdenes) DocAsociadoActual = Recortado(fila[size_t(RegDocumento::DocAsociado - 1)]);
    if (!reg.empty() && o_.Tipo == DocSalidas) GrupoSalida = Recortado(LeerCampo(reg, {RegDocumento::PosGrupo, 3}));
    if (!reg.empty() && o_.Tipo == DocSolicitudes) {
      AlmacenEnvio = Recortado(LeerCampo(reg, RegDocumento::CampoAlmacenEnvio));
      CodigoEnvio = Recortado(LeerCampo(reg, RegDocumento::CampoCodigoEnvio));
      EstadoEnvio = Recortado(LeerCampo(reg, {RegDocumento::PosEstadoEnvio, 1}));
    }
    if (e.ModoEditor != Vista::Tabla) {
      Casillas.Aprobada = Marcado(fila[size_t(RegDocumento::Aprobado - 1)]);
      Casillas.Cumplida = Marcado(fila[size_t(RegDocumento::Cumplido - 1)]);
      Casillas.Cerrada = Marcado(fila[size_t(RegDocumento::Cerrado - 1)]);
      Casillas.Pagada = Marcado(fila[size_t(RegDocumento::Pagada - 1)]);
      // Approving needs its right; taking an approval back on requisitions and orders too.
      const int area = o_.Tipo + 1;
      // The box is open to those who may approve, except for an approved requisition or order when
      // the user may not take approvals back. With the right to approve alone, an approved order
      // shows the box locked, while an approved exit leaves it open.
      Casillas.AprobadaHabilitada =
          TieneDerecho(area, DerechoAprobar) &&
          !(Casillas.Aprobada && (o_.Tipo == DocSolicitudes || o_.Tipo == DocOrdenes) &&
            !TieneDerecho(area, DerechoDesaprobar));
    }
    ActualizarTotalesDocumento(fila, Contexto(int(i) + 1));
  }
  // The cleaned records together, in one transaction. When it fails the user is told and
  // the file keeps them as they were; the page shows them cleaned, and a save stores them.
  if (!limpios.empty()) {
    const ResultadoTransaccion r = e.GrabarPaginaTransaccion(limpios);
    if (!r.Correcto && !r.Motivo.isEmpty()) MsgBox(r.Mensaje(), Msg::Exclamacion);
  }
  // Has to come after the loop, because the lock depends on the associated document that the loop
  // has just read.
  BloquearPreciosEntrada();
  // The card's observations wrap inside their 464 by 62 box, as many lines as fit.
  if (e.ModoEditor != Vista::Tabla && e.NumColumnas() == NumColumnasDocumento) {
    ColumnaEditor& obs = e.Col(RegDocumento::Observaciones);
    obs.Ancho = 464;
    // With rows 15 high, 62 / 15 gives 4 lines. The outer limit keeps one line when a row is
    // taller than the box, and the inner one avoids a division by zero while the height is not
    // set.
    obs.LineasCampo = std::max(1, 62 / std::max(1, e.AltoRenglon));
  }
}

void SesionDocumento::BloquearPreciosEntrada() {
  // An entry based on an order keeps the order's prices, unless the setting lets them change.
  ModeloEditor& e = Editor();
  if (o_.Tipo != DocEntradas || e.ModoEditor == Vista::Tabla || e.NumColumnas() != NumColumnasDocumento) return;
  // Has to be worked out again whenever DocAsociadoActual changes, which is why linking and
  // unlinking call this function too.
  const bool bloquear = !DocAsociadoActual.empty() && !Config().ModificarPreciosEDAAsociada;
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    const int c = ColumnaRenglon(k, 3);
    // The lock is combined with the column's own definition and not with its present state.
    // Removing the link therefore reopens the prices, but leaves locked the columns that the
    // definition locks.
    e.Col(c).Bloqueada = bloquear || columnas_[size_t(c - 1)].Bloqueada;
  }
}

void SesionDocumento::MarcarCasilla(bool CasillasDocumento::*casilla, bool valor) {
  // The covered mark is written by posting alone, so a click on it is ignored. The pointer to
  // member lets one function serve all the boxes of the card.
  if (casilla == &CasillasDocumento::Cumplida) return;
  if (casilla == &CasillasDocumento::Aprobada && !Casillas.AprobadaHabilitada) return;
  // Paid can be set only once the document has an invoice; with an empty invoice cell the box
  // stays clear and the document does not count as changed. Clearing the mark needs no invoice.
  if (casilla == &CasillasDocumento::Pagada && valor && !Editor().CeldasEditor.empty() &&
      Recortado(Fila(1)[size_t(RegDocumento::Factura - 1)]).empty()) {
    Casillas.Pagada = false;
    return;
  }
  Casillas.*casilla = valor;
  Editor().CambiosPendientes = true;
}

bool SesionDocumento::ValidarCampo(int columna, bool mostrarAviso, bool ofrecerCrear) {
  ModeloEditor& e = Editor();
  if (!ValidacionPendiente || e.CeldasEditor.empty()) return true;
  const int r = e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1;
  FilaDocumento& fila = Fila(r);
  // The check may fill or empty other cells of the row, such as a price, and it reports only
  // success or failure. This copy is what shows afterwards which cells it touched.
  const FilaDocumento antes = fila;
  const bool ok = ValidarCampoDocumento(fila, columna, mostrarAviso, ofrecerCrear, Contexto(r));
  // Cleared even when the check fails, so the same value is not questioned again each time the
  // user moves. A refused value still cannot be saved unnoticed, because ValidarDocumento arms the
  // check again and goes over the whole document.
  ValidacionPendiente = false;
  // Cells the check filled or emptied count as typed, except the computed totals.
  for (int c = 1; c <= NumColumnasDocumento; ++c)
    if (fila[size_t(c - 1)] != antes[size_t(c - 1)] && !e.Col(c).Bloqueada) e.CambiosPendientes = true;
  return ok;
}

bool SesionDocumento::ValidarDocumento(int renglon, bool mostrarAviso) {
  ValidacionPendiente = true;
  // The namespace is needed: inside the class the plain name means this method, which hides the
  // free function. The pending state is cleared only on success, so after a failure the next move
  // between cells still runs its check.
  const bool ok = velmara::ValidarDocumento(Fila(renglon), mostrarAviso, Contexto(renglon));
  if (ok) ValidacionPendiente = false;
  return ok;
}

bool SesionDocumento::EditMovi_Unload(bool mantenerAbierto) { return Editor().ConfirmarCierreEditor(mantenerAbierto); }

std::string SesionDocumento::ImagenDeRenglon(int renglon, const std::string& almacenado) const {
  // Makes the record that a row would be stored as, starting from the record already in the file.
  // It runs twice in a save: during the checks, and again through Construir on the record as it
  // stands inside the transaction. It must therefore take from almacenado whatever others may have
  // changed meanwhile. A stored text shorter than a full record counts as having no covered
  // quantities.
  ModeloEditor& e = Editor();
  const FilaDocumento& fila = e.CeldasEditor[size_t(renglon - 1)];
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string img = ImagenDocumento(fila, columnas_, almacenado);
  // Only posting writes "Cumplido" (derived documents cover this one, maybe from another
  // computer since the page was read): the stored mark stands, not the page's.
  const CampoRegistro cumplido = d.Campo(RegDocumento::Cumplido);
  FijarCampo(img, cumplido, almacenado.size() >= size_t(RegDocumento::Largo) ? LeerCampo(almacenado, cumplido) : "");
  const bool ficha = e.ModoEditor != Vista::Tabla;
  if (ficha && o_.Tipo != DocSolicitudes && o_.Tipo != DocIngresos)
    FijarCampo(img, d.Campo(RegDocumento::DocAsociado), AlinearDerecha(DocAsociadoActual, 9));
  // The cell after the last column holds the row's mark, so a row has one cell more than there are
  // columns. Only its first character is stored, and a blank one leaves the byte as
  // ImagenDocumento made it.
  const std::string& marca = fila[size_t(NumColumnasDocumento)];
  if (!Recortado(marca).empty()) FijarByte(img, RegDocumento::PosMarca, marca[0]);
  FijarByte(img, RegDocumento::PosSeleccion, ' ');
  if (ficha) {
    auto Bandera = [](bool b) { return b ? "X" : " "; };
    // An operator without the right to approve never changes the approval.
    if (TieneDerecho(o_.Tipo + 1, DerechoAprobar))
      FijarCampo(img, d.Campo(RegDocumento::Aprobado), Bandera(Casillas.Aprobada));
    FijarCampo(img, d.Campo(RegDocumento::Cerrado), Bandera(Casillas.Cerrada));
    FijarCampo(img, d.Campo(RegDocumento::Pagada), Bandera(Casillas.Pagada));
    if (!GrupoSalida.empty()) FijarCampo(img, {RegDocumento::PosGrupo, 3}, GrupoSalida);
    // Each line's covered quantity is the one of the stored line it came from (lines move
    // on the card); a line from elsewhere has none.
    if (OrigenRenglones.size() == size_t(RenglonesDocumento)) {
      const std::string propio = std::to_string(e.RegistroDeRenglon(renglon)) + ':';
      for (int k = 1; k <= RenglonesDocumento; ++k) {
        const std::string& o = OrigenRenglones[size_t(k - 1)];
        const int desde = o.starts_with(propio) ? std::atoi(o.c_str() + propio.size()) : 0;
        FijarCampo(img, RegDocumento::CampoCubierta(k),
                   desde >= 1 && desde <= RenglonesDocumento && almacenado.size() >= size_t(RegDocumento::Largo)
                       ? std::string(LeerCampo(almacenado, RegDocumento::CampoCubierta(desde)))
                       : std::string());
      }
    }
  }
  return img;
}

bool SesionDocumento::GrabarDocumento(bool mostrar) { return Editor().GrabarEditor(mostrar); }

// What the checks of a save hand to its write and its follow-up.
struct SesionDocumento::GrabacionDocumento {
  // Docs holds one entry for each row to be saved. For transfers, Traslados has the same length
  // and order, since EscribirGrabacion fills the entries of one from the other by position. Pares
  // stays empty unless stored documents were renumbered.
  std::vector<DocumentoGrabar> Docs;
  TablaCambiosCodigo Pares;
  std::vector<TrasladoCambiado> Traslados;
};

bool SesionDocumento::PermiteCambio(CambioRegistros c, bool mostrar) const {
  // Only creating and modifying are decided here; any other kind of change is allowed as far as
  // this function goes. With mostrar off the answer is the same, but no message appears.
  const int area = o_.Tipo + 1;
  if (c == CambioRegistros::Crear && !TieneDerecho(area, DerechoCrear)) {
    if (mostrar) MsgBox(QStringLiteral("Su nivel de acceso no le permite crear este tipo de Documento"), Msg::Informacion);
    return false;
  }
  if (c == CambioRegistros::Modificar && !TieneDerecho(area, DerechoModificar)) {
    if (mostrar) MsgBox(QStringLiteral("Su nivel de acceso no le permite modificar este tipo de Documento"), Msg::Informacion);
    return false;
  }
  return true;
}

// The checks and questions of a page save, after the rights: each covered row as its own
// document, the approvals, the code-change question and the transfers' destinations.
bool SesionDocumento::ValidarGrabacion(bool mostrar) {
  ModeloEditor& e = Editor();
  // Dropped before the first check, so a save that is refused leaves nothing behind and
  // EscribirGrabacion, finding no pending work, refuses as well.
  pendiente_.reset();
  const int tipo = o_.Tipo;
  const int modo = e.ModoEditor;
  const int area = tipo + 1;
  const bool ficha = modo != Vista::Tabla;
  // Returns false every time, so that a check can tell the user and leave in one statement. With
  // mostrar off it is silent but still stops the save. Falla further down works the same way with
  // a warning icon and a title.
  auto Informa = [&](const QString& texto) {
    if (mostrar) MsgBox(texto, Msg::Informacion);
    return false;
  };
  // 3. A base document where the user may not go without one; incomes are changed
  // through their transfer.
  const int filas = ficha ? 1 : std::min<int>(e.RenglonesVisibles, int(e.CeldasEditor.size()));
  if ((tipo == DocOrdenes || tipo == DocEntradas || tipo == DocTraslados) &&
      !TieneDerecho(area, DerechoCrearSinRequerimiento))
    for (int i = 1; i <= filas; ++i)
      if (Contexto(i).DocAsociado.empty()) return Informa(QStringLiteral("Debe indicar un Documento asociado"));
  if (tipo == DocIngresos && Permisos().NivelAcceso == 0)
    return Informa(QStringLiteral("Los ingresos no se pueden modificar. Debe modificar el Traslado original"));
  // 4. The lines.
  if (ficha) {
    const InsumosDocumento ins = VerificarInsumosDocumento(Fila(1), o_);
    if (tipo == DocSalidas && ins.Grupo == "MIX")
      return Informa(QStringLiteral("No se admiten Insumos de diferentes Grupos(MAT, M.O, EQU)"));
    if (tipo != DocSalidas && ins.Repetido)
      return Informa((tipo == DocSolicitudes && o_.DireccionarSolicitudes
                          ? QStringLiteral("No se admiten Insumos-Centros repetidos en el Documento.")
                          : QStringLiteral("No se admiten Insumos repetidos en el Documento.")) +
                     QStringLiteral("\n\nPuede usar el comando Varios - Consolidar Insumos\npara consolidar los insumos repetidos.\n"));
    // Kept for ImagenDeRenglon, which writes it into the record when it is not empty. It must
    // therefore be set before the images are built in the loop below.
    GrupoSalida = ins.Grupo;
  }
  // 6. Every covered row is checked as its own document before anything is written.
  auto Falla = [&](const QString& texto, const QString& titulo) {
    if (mostrar) MsgBox(texto, Msg::Exclamacion, titulo);
    return false;
  };
  std::vector<DocumentoGrabar> docs;
  for (int i = 1; i <= filas; ++i) {
    const int32_t n = e.RegistroDeRenglon(i);
    // With 10 records stored, the row for number 11 is the new document and is checked, while
    // those from 12 on are empty rows of the page and are passed over.
    if (n > e.NumRegistros + 1) continue;
    // Totals that cannot be written stop the save before any question about the lines.
    if (!e.AjustarCeldasACampos(i, mostrar)) return false;
    if (!ValidarDocumento(i, mostrar)) return false;
    const FilaDocumento& fila = Fila(i);
    for (int c = 1; c <= NumColumnasDocumento; ++c) {
      const ColumnaDocumento& col = columnas_[size_t(c - 1)];
      // The text is fitted to the column's width before the tests, so that the repeated-code and
      // required-data checks judge what the record would hold and not what the cell shows.
      const std::string texto = Recortado(AjustarLongitud(fila[size_t(c - 1)], col.Largo));
      if (col.Inicio == 1 && col.Largo == 9 && !texto.empty()) {
        // Finding the code at the document's own number is no repetition, it is merely being saved
        // again. Any other record with that code stops the save.
        const NumeroRegistro en = IndiceBuscarCodigo(e.IndiceCodigosEditor, texto, 0);
        if (en > 0 && en != n)
          return Falla(QStringLiteral("El código del Documento ") + Q(texto) + QStringLiteral(" ya existe."),
                       QStringLiteral("Código repetido"));
      }
      if (texto.empty() && col.Obligatoria)
        return Falla(QStringLiteral("El Dato [") + col.Titulo.trimmed() +
                         QStringLiteral("] no se ha\ndigitado y es obligatorio.\n"),
                     QStringLiteral("Dato requerido"));
    }
    DocumentoGrabar doc;
    doc.Numero = n;
    // A new document is built over a blank record, so fields that the page does not cover start as
    // blanks.
    const std::string almacenado = n <= e.NumRegistros ? e.LeerRegistroEditor(n) : RegistroEnBlanco(RegDocumento::Largo);
    // This first image serves the checks below. The one built again for the write reads the same
    // row through the session, so the cells must not change between this check and
    // EscribirGrabacion.
    doc.Imagen = ImagenDeRenglon(i, almacenado);
    // Built again inside the save on the record as it then stands.
    doc.Construir = [this, i](const std::string& actual) { return ImagenDeRenglon(i, actual); };
    // Approved requisitions and orders: only their annulment is open to an operator
    // without the right to change them.
    const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
    if ((tipo == DocSolicitudes || tipo == DocOrdenes) && n <= e.NumRegistros &&
        Recortado(LeerCampo(almacenado, d.Campo(RegDocumento::Aprobado))) == "X" &&
        !TieneDerecho(area, DerechoModificarAprobados)) {
      for (int c = 1; c <= NumColumnasDocumento; ++c) {
        if (c == RegDocumento::Anulado) continue;
        const CampoRegistro campo{columnas_[size_t(c - 1)].Inicio, columnas_[size_t(c - 1)].Largo};
        // The comparison is made on the records and not on the cells, so a difference of spacing
        // that disappears when stored does not count as a change. The message is shown whatever
        // mostrar says.
        if (LeerCampo(doc.Imagen, campo) != LeerCampo(almacenado, campo)) {
          MsgBox(QStringLiteral("Ha realizado modificaciones a documentos aprobados, no se pueden grabar los cambios"));
          return false;
        }
      }
    }
    docs.push_back(std::move(doc));
  }
  // 7. Renumbered requisitions, orders and entries carry their new numbers to the
  // documents that name them, in the same transaction.
  TablaCambiosCodigo pares;
  if (modo != Vista::Creacion && (tipo == DocSolicitudes || tipo == DocOrdenes || tipo == DocEntradas)) {
    for (int i = 1; i <= filas && size_t(i) <= e.CambiosCodigo.size(); ++i) {
      auto& par = e.CambiosCodigo[size_t(i - 1)];
      // Each pair holds the code as it was loaded and the code as it is now. A stored document
      // changed from A5 to A8 enters the table as (A5, A8); new documents and unchanged codes stay
      // out, so in the usual save no question is asked.
      par.second = Recortado(Fila(i)[0]);
      if (e.RegistroDeRenglon(i) <= e.NumRegistros && !par.first.empty() && par.first != par.second)
        pares.push_back({par.first, par.second});
    }
    if (!pares.empty() &&
        MsgBox(QStringLiteral("Ha modificado códigos de Documentos que pueden\n"
                              "estar siendo referenciados por otros Documentos. \n\n"
                              "Para aplicar los cambios y mantener la integridad\n"
                              "del Almacén el sistema debe recorrer todos los \n"
                              "Documentos actualizando los afectados.\n\n"
                              "En realidad desea aplicar los cambios?\n"),
               Msg::SiNo | Msg::Pregunta, QStringLiteral("Cambio de Códigos")) != RespSi) {
      // Declining gives up the whole save and not just the renumbering, because the documents that
      // name the old code would otherwise lose it.
      e.RefrescarEditor(1);
      e.UbicarCajaEdicion();
      return false;
    }
  }
  // 8. A transfer's destination must be a store that can take its income: neither its
  // insumos nor its incomes open, nor locked whole.
  std::vector<TrasladoCambiado> traslados;
  if (tipo == DocTraslados) {
    for (const DocumentoGrabar& doc : docs) {
      // A new transfer has no stored record, so its first text is empty. The destination check
      // receives both states, before and after, because the destination store may itself have been
      // changed.
      const std::string almacenado = doc.Numero <= e.NumRegistros ? e.LeerRegistroEditor(doc.Numero) : std::string();
      traslados.push_back({almacenado, doc.Imagen});
    }
    if (const AvisoDestino aviso = RevisarDestinosTraslados(traslados); !aviso.Correcto) {
      MsgBox(aviso.Mensaje, Msg::Informacion, aviso.Titulo);
      return false;
    }
  }
  // Set as the last step, so that a pending save means one whose checks and questions have all
  // been passed.
  pendiente_ = std::make_shared<GrabacionDocumento>(
      GrabacionDocumento{std::move(docs), std::move(pares), std::move(traslados)});
  return true;
}

// 9, 10. Everything the checks passed in one transaction; a transfer's income in its
// destination with it. A failure leaves every file as it was; the frame tells it.
ResultadoTransaccion SesionDocumento::EscribirGrabacion() {
  // A failure drawn from an empty result, with no reason of its own. It is returned where nothing
  // was written and there is no file error to report.
  const ResultadoTransaccion rehusado = ResultadoGrabacion{}.Fallo();
  if (!pendiente_) return rehusado;
  const int tipo = o_.Tipo;
  std::vector<DocumentoGrabar>& docs = pendiente_->Docs;
  const TablaCambiosCodigo& pares = pendiente_->Pares;
  std::vector<TrasladoCambiado>& traslados = pendiente_->Traslados;
  std::optional<BloqueoAlmacenCompleto> bloqueo;
  // Renumbering reaches into the files of other kinds, so it needs the whole store locked; an
  // ordinary save does not. The lock is declared before the transaction and is therefore released
  // after it, when the function returns.
  if (!pares.empty() && !bloqueo.emplace().Tomar()) return rehusado;
  UltimaGrabacion = ResultadoGrabacion{};
  IndicesImputacion indices;
  indices.UsarIndicesAlmacen();
  TransaccionAlmacen tx(BaseAlmacenActual());
  const char* palabra = PalabraTipoDocumento(tipo);
  // New codes are carried to the referring documents first, and the documents themselves follow
  // only if that worked. Both use the same transaction, so a failure in the second also undoes the
  // first.
  bool ok = (pares.empty() || AplicarCambioCodigos(pares, palabra, tx)) &&
            GrabarDocumentosEnTransaccion(tx, tipo, docs, indices, UltimaGrabacion);
  // A stored document whose associated document changed in the card, like renumbered
  // documents, calls for a rebuild: the mark is stored with the save.
  if (Editor().ModoEditor != Vista::Tabla)
    for (const DocumentoGrabar& doc : docs)
      if (!doc.Nuevo &&
          Recortado(LeerCampo(doc.Anterior, Diseno(TipoRegistro::Documento).Campo(RegDocumento::DocAsociado))) !=
              DocAsociadoActual)
        UltimaGrabacion.AlmacenModificado = true;
  // The mark goes into the same transaction as the documents, so the store cannot end up with the
  // changed links but without the notice that it needs rebuilding.
  if (ok && (UltimaGrabacion.AlmacenModificado || !pares.empty()) && !GrabarMarcaReconstruccion(tx, -1)) {
    AnotarFallo(UltimaGrabacion, tx, RutasAlmacen().RutaPrincipal, QStringLiteral("Error de lectura/escritura"));
    ok = false;
  }
  IngresosTraslados ingresos;
  if (ok && tipo == DocTraslados) {
    // The images as posting left them (their exit costs) go to the destinations.
    for (size_t i = 0; i < docs.size(); ++i)
      traslados[i] = {docs[i].Nuevo ? std::string() : docs[i].Anterior, docs[i].Imagen};
    // The incomes are prepared while nothing has been confirmed yet. If a destination refuses,
    // this store's changes are dropped too, and no transfer is left without its income.
    if (const AvisoDestino aviso = ingresos.Preparar(traslados); !aviso.Correcto) {
      tx.Descartar();
      if (!aviso.Mensaje.isEmpty()) MsgBox(aviso.Mensaje, Msg::Informacion, aviso.Titulo);
      return rehusado;
    }
  }
  // Called for every kind, not just for transfers: with no incomes prepared it still confirms tx,
  // and there is no other confirmation in this function.
  if (ok && !ingresos.Confirmar(tx, &UltimaGrabacion.Transaccion)) ok = false;
  if (!ok) {
    // A failure may lie in the transaction while the posting result still looks correct, for
    // instance when the renumbering failed before any document was posted. Its reason is then
    // copied, before the discard, so that the caller has something to tell.
    if (UltimaGrabacion.Correcto() && !tx.Resultado().Correcto) UltimaGrabacion.Transaccion = tx.Resultado();
    tx.Descartar();
    return UltimaGrabacion.Fallo();
  }
  return {};
}

// After the write: the window follows what was written, then what follows a save.
void SesionDocumento::TrasGrabar() {
  ModeloEditor& e = Editor();
  if (!pendiente_) return;
  // Moved out of the member, so a second call finds nothing and returns, while docs and pares stay
  // valid through the messages below.
  const std::shared_ptr<GrabacionDocumento> hecho = std::move(pendiente_);
  const std::vector<DocumentoGrabar>& docs = hecho->Docs;
  const TablaCambiosCodigo& pares = hecho->Pares;
  const int tipo = o_.Tipo;
  const int modo = e.ModoEditor;
  AgregarFrentesGrabados(tipo, docs);
  // The window follows what was written.
  for (const DocumentoGrabar& doc : docs) {
    // A new document was written past the old end: with 40 records stored, document 41 raises the
    // count to 41. The index is then given the code as stored, which is what the next number and
    // the repeated-code check rely on.
    if (doc.Numero > e.NumRegistros) e.NumRegistros = int32_t(doc.Numero);
    IndiceGrabarCodigo(&e.IndiceCodigosEditor, doc.Numero, LeerCampo(doc.Imagen, {1, 9}));
  }
  // The saved codes become the starting point for the next save. Without this, saving again would
  // find the same difference and ask about the renumbering once more.
  for (auto& par : e.CambiosCodigo) par.first = par.second;
  e.IndiceCodigosEditor.AnotarHuella(e.RutaArchivoActual);
  // The stored mark was written within the transaction; this is its counterpart in memory. It is
  // set only now, when the write is known to have succeeded.
  if (UltimaGrabacion.AlmacenModificado || !pares.empty()) Almacen().AlmacenModificado = -1;
  Almacen().CambiosSinRespaldo = -1;
  if (UltimaGrabacion.RegistroCambiado) e.RefrescarEditor(-1);
  // 12. What follows a save outside the store's files.
  const ServiciosDocumento& s = ServiciosDocumentos();
  // In creation the card holds one document, so the first image is the one just saved.
  if (tipo == DocEntradas && modo == Vista::Creacion && Config().ActualizarRecursosZelto && s.RecogerInsumosParaRecursos)
    s.RecogerInsumosParaRecursos(docs.front().Imagen);
  // 13, 14.
  if (tipo == DocSalidas && !UltimaGrabacion.InsumosCriticos.empty()) {
    // The list comes with carriage returns between its items, which are changed to line feeds for
    // the message box.
    QString lista = Q(UltimaGrabacion.InsumosCriticos);
    lista.replace(u'\r', u'\n');
    MsgBox(QStringLiteral("Los siguientes Insumos presentan saldos inferiores al \nsaldo crítico después de imputar esta salida: \n\n") +
               lista + QStringLiteral("Para información detallada remítase al informe de\nSaldos Críticos."),
           Msg::Exclamacion);
  }
  if (modo == Vista::Creacion &&
      MsgBox(QStringLiteral("Desea imprimir el Documento\nque acaba de ingresar al sistema?"),
             Msg::SiNo | Msg::Pregunta | Msg::Boton2, QStringLiteral("Imprimir Documento")) == RespSi &&
      s.ImprimirDocumento)
    s.ImprimirDocumento(*this);
}

// ---- Record commands ----

ArchivoComando SesionDocumento::ArchivoDeComandos() {
  ArchivoComando a = LogicaVentanaEditor::ArchivoDeComandos();
  // The prefix and the kind are copied into the lambdas, so the returned object does not depend on
  // this session for its numbering or its posting.
  const std::string prefijo = Prefijo();
  const int tipo = o_.Tipo;
  a.SiguienteCodigo = [prefijo](const IndiceCodigos& ind) { return ObtenerSiguienteNumeroDocumento(prefijo, ind); };
  a.CodigoLibreDesde = [prefijo](const IndiceCodigos& ind, int64_t desde) {
    return ObtenerNumeroLibreDesde(prefijo, desde, ind);
  };
  a.CodigoNumero = [prefijo](int64_t n) { return NumeroDocumento(prefijo, n); };
  // A code has 9 characters. A prefix of 3 leaves 6 digits; a prefix of 8 or more is counted as 8,
  // so that at least one digit remains.
  a.DigitosNumero = 9 - int(std::min<size_t>(prefijo.size(), 8));
  // These are the kinds whose renumbering is carried to the documents that name them, the same
  // three that ValidarGrabacion asks about.
  if (tipo == DocSolicitudes || tipo == DocOrdenes || tipo == DocEntradas) a.TipoCambioCodigos = PalabraTipoDocumento(tipo);
  a.PrepararCopia = [](std::string& copia) {
    const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
    // Clears a run of consecutive fields, from the annulled mark to CodigoZelto, so it depends on
    // their order in the layout. A field inserted between the two would be emptied in copies as
    // well.
    for (int k = RegDocumento::Anulado; k <= RegDocumento::CodigoZelto; ++k) FijarCampo(copia, d.Campo(k), "");
    // A copy covers nothing yet and was never printed or sent.
    BlanquearCobertura(copia);
    FijarByte(copia, RegDocumento::PosMarcaImpresion, ' ');
    FijarCampo(copia, RegDocumento::CampoAlmacenEnvio, "");
    FijarCampo(copia, RegDocumento::CampoCodigoEnvio, "");
    FijarByte(copia, RegDocumento::PosEstadoEnvio, ' ');
  };
  // The documents a command created are logged and posted with it, and those it deleted
  // are logged and taken back.
  a.GanchoTransaccion = [tipo](TransaccionAlmacen& tx, const CambiosComandoRegistro& c) {
    if (c.Creados.empty() && c.Eliminados.empty()) return true;
    IndicesImputacion indices;
    indices.UsarIndicesAlmacen();
    ContextoImputacion ctx;
    TablaRegistros tabla;
    // The table is tied to the command's transaction, so it can read the documents the command has
    // just created before they are confirmed. What posting writes goes the same way and is undone
    // along with the command.
    PrepararGrabacion(ctx, tx, indices, tabla, RutaDocumentosTipo(tipo), RegDocumento::Largo);
    const QString bitacora = RutaBitacoraAlmacen();
    try {
      std::string reg;
      for (int64_t n : c.Creados) {
        tabla.Leer(n, &reg);
        const std::string codigo(RecortarEspacios(LeerCampo(reg, {1, 9})));
        if (!bitacora.isEmpty() && !tx.Anexar(bitacora, LineaDocumentoBitacora(0, codigo, tipo))) return false;
        bool cambiado = false;
        // There is no earlier version, hence the null pointer. Posting may change the record
        // itself, for example with costs it works out, and cambiado tells whether it has to be
        // written back.
        if (!ReimputarDocumento(nullptr, reg, tipo, ctx, &cambiado)) return false;
        if (cambiado) tabla.Escribir(n, reg);
      }
      // The loop takes a copy of each deleted record, so reversing it cannot alter the list, which
      // the transfers below read again. An annulled document is logged but not reversed.
      for (std::string viejo : c.Eliminados) {
        const std::string codigo(RecortarEspacios(LeerCampo(viejo, {1, 9})));
        if (!bitacora.isEmpty() && !tx.Anexar(bitacora, LineaDocumentoBitacora(1, codigo, tipo))) return false;
        if (!DocumentoAnulado(viejo)) {
          // The context is shared by all the documents, so an error must be cleared before each
          // one; otherwise the test after the posting could see an earlier one.
          ctx.Error.clear();
          ctx.ErrorValor = false;
          ImputarDocumento(viejo, ModoReversar, tipo, ctx);
          if (!ctx.Error.isEmpty()) return false;
        }
      }
    } catch (const ErrorArchivoImputacion&) {
      // Posting reports a file failure by throwing. It is turned into the same refusal as the
      // other failures, so the command deals with just one kind of answer.
      return false;
    }
    if (tipo != DocTraslados) return true;
    // Transfers created have their income in the destination, those taken out have it
    // annulled there: this store and the destinations are confirmed here, together, and
    // the command's own confirmation then finds nothing left to write.
    std::vector<TrasladoCambiado> traslados;
    // The records are read once more because posting may have rewritten them above, and the
    // destination must receive the final version. A created transfer has an empty earlier text and
    // a deleted one an empty later text.
    for (int64_t n : c.Creados) {
      std::string reg;
      tabla.Leer(n, &reg);
      traslados.push_back({std::string(), std::move(reg)});
    }
    for (const std::string& viejo : c.Eliminados) traslados.push_back({viejo, std::string()});
    IngresosTraslados ingresos;
    const AvisoDestino aviso = ingresos.Preparar(traslados);
    if (!aviso.Correcto) {
      if (!aviso.Mensaje.isEmpty()) MsgBox(aviso.Mensaje, Msg::Informacion, aviso.Titulo);
      return false;
    }
    // With nothing to send to another store, the transaction is left open for the command to
    // confirm itself.
    if (ingresos.Vacio()) return true;
    ResultadoTransaccion r;
    if (ingresos.Confirmar(tx, &r)) return true;
    // A failure of this store's own files is in its transaction, and the command tells it.
    if (tx.Resultado().Correcto) MsgBox(r.Mensaje(), Msg::Exclamacion);
    return false;
  };
  return a;
}

ArchivoComando SesionDocumento::ArchivoDeComandosConMarca(std::function<bool(const CambiosComandoRegistro&)> marca) {
  ArchivoComando a = ArchivoDeComandos();
  // The existing hook is copied into the capture before the assignment replaces it. It runs first,
  // and if it refuses, no mark is written. After that marca decides, from what the command
  // changed, whether the store has to be rebuilt.
  a.GanchoTransaccion = [gancho = a.GanchoTransaccion, marca = std::move(marca)](TransaccionAlmacen& tx,
                                                                               const CambiosComandoRegistro& c) {
    if (gancho && !gancho(tx, c)) return false;
    return !marca(c) || GrabarMarcaReconstruccion(tx, -1);
  };
  return a;
}

void SesionDocumento::Releer() {
  ModeloEditor& e = Editor();
  e.CerrarArchivoEditor();
  e.AbrirArchivoEditor();
  // After a deletion the cursor may stand past the end. The table then goes back to its first row
  // and the card to the last record: with 9 records left and the cursor at 12, the card takes
  // record 9. Creation is left alone, because its document lies past the end by nature.
  if (e.ModoEditor != Vista::Creacion && e.RegistroEnCursor() > e.NumRegistros && e.NumRegistros > 0) {
    e.PrimerRegistroVisible = 1;
    e.RegistroActual = e.ModoEditor == Vista::Tabla ? 1 : e.NumRegistros;
  }
  e.RefrescarEditor(1);
}

bool SesionDocumento::InsertarRegistrosDocumento(int64_t n, int64_t despues, const std::string& codigo) {
  const bool ok = InsertarRegistros(ArchivoDeComandos(), NumeroRegistro(n), NumeroRegistro(despues), codigo);
  // The file is read again whether or not the command succeeded, so that the window shows what is
  // really stored. The other commands below do the same.
  Releer();
  return ok;
}

int SesionDocumento::RegistrosDuplicar(int opcion) {
  const ArchivoComando a =
      ArchivoDeComandosConMarca([](const CambiosComandoRegistro& c) { return !c.Creados.empty(); });
  const int copias = DuplicarRegistros(a, opcion, Editor().RegistroEnCursor());
  // The rebuild flag in memory follows the number of copies reported. The stored mark has its own
  // condition in the hook above, that some document was created.
  if (copias > 0) Almacen().AlmacenModificado = -1;
  Releer();
  return copias;
}

bool SesionDocumento::RecodificarDocumentos(int opcion, int32_t inicial) {
  ModeloEditor& e = Editor();
  if (opcion == 2) {
    // The highest number needed is tried before anything is changed. With 120 documents numbered
    // from 50 it is 120 + 50 - 1 = 169, and an empty text for it means that the prefix leaves too
    // few digits. A start below 1 counts as 1, and the sum is made in 64 bits so that it cannot
    // overflow.
    const int64_t ultimo = int64_t(e.NumRegistros) + std::max<int64_t>(inicial, 1) - 1;
    if (NumeroDocumento(Prefijo(), ultimo).empty()) {
      MsgBox(QStringLiteral("La longitud del prefijo de codificación no permite recodificar el número de registros existentes"));
      return false;
    }
  }
  std::vector<std::pair<std::string, std::string>> cambios;
  const bool ok = RecodificarRegistros(ArchivoDeComandosConMarca([](const CambiosComandoRegistro&) { return true; }),
                                       opcion, inicial, &cambios);
  if (ok) Almacen().AlmacenModificado = -1;
  Releer();
  return ok;
}

bool SesionDocumento::CambiarMayusculasColumna(int tipo, int alcance) {
  ModeloEditor& e = Editor();
  if (e.ColumnaActual < 1 || e.ColumnaActual > e.NumColumnas()) return false;
  const ColumnaEditor& col = e.Col(e.ColumnaActual);
  CampoComando campo;
  campo.Inicio = col.InicioCampo;
  campo.Largo = col.LargoCampo;
  campo.Oculta = col.Oculta;
  campo.Bloqueada = col.Bloqueada;
  // The command works on the records by position and not on the cells, so it is given the field's
  // place together with its hidden and locked state. The cells catch up through the reload.
  const bool ok = CambiarMayusculas(ArchivoDeComandos(), campo, tipo, alcance, e.RegistroEnCursor());
  Releer();
  return ok;
}

bool SesionDocumento::CopiarRegistroActual() { return CopiarRegistro(ArchivoDeComandos(), Editor().RegistroEnCursor()); }

void SesionDocumento::AjustarBarraRegistros() { Editor().AjustarBarraEditor(); }

// ---- Links ----

void SesionDocumento::UsarDocumentoBase(const std::string& elegido) {
  ModeloEditor& e = Editor();
  const int tipo = o_.Tipo;
  int base = 0;
  QString palabras, actual;
  switch (tipo) {
    case DocOrdenes: base = DocSolicitudes, palabras = QStringLiteral("la Solicitud"), actual = QStringLiteral("Orden"); break;
    case DocEntradas: base = DocOrdenes, palabras = QStringLiteral("la Orden"), actual = QStringLiteral("Entrada"); break;
    case DocSalidas:
      // An exit is the one kind with two possible bases, and BaseSalida tells which: 2 stands for
      // an entry, anything else for a requisition. Requisitions and incomes have no base and leave
      // through the default case.
      base = BaseSalida == 2 ? DocEntradas : DocSolicitudes;
      palabras = BaseSalida == 2 ? QStringLiteral("la Entrada") : QStringLiteral("la Solicitud");
      actual = QStringLiteral("Salida");
      break;
    case DocTraslados: base = DocSolicitudes, palabras = QStringLiteral("la Solicitud"), actual = QStringLiteral("Traslado"); break;
    default: return;
  }
  if (e.CeldasEditor.empty()) return;
  const std::string codigo = Recortado(elegido);
  const QString ruta = RutaDocumentosTipo(base);
  const IndiceCodigos* indice = IndiceDeArchivo(ruta);
  // An empty code or a missing index gives 0 as well, so the three cases end in the same message
  // that the document was not found.
  const NumeroRegistro n = indice && !codigo.empty() ? IndiceBuscarCodigo(*indice, codigo) : 0;
  const QString nombre = palabras + QStringLiteral(" [") + Q(codigo) + u']';
  if (n <= 0) {
    MsgBox(QStringLiteral("No se encontró ") + nombre, Msg::Exclamacion);
    return;
  }
  FilaDocumento& fila = Fila(1);
  // An approved document that already has a link keeps it. One that is approved but has no link
  // may still receive its first.
  if (Marcado(fila[size_t(RegDocumento::Aprobado - 1)]) && !DocAsociadoActual.empty()) {
    MsgBox(QStringLiteral("No puede modificar documentos aprobados"), Msg::Informacion);
    return;
  }
  const bool salidaDeSolicitud = tipo == DocSalidas && base == DocSolicitudes;
  DocumentoAsociado d = LeerDocumentoAsociado(ruta, n, tipo == DocSalidas && o_.DireccionarSolicitudes);
  if (salidaDeSolicitud) {
    // An exit takes a requisition whole: nothing of it counts as covered.
    for (RenglonAsociado& r : d.Renglones) r.Cubierta = 0;
    d.Cumplido = false;
  }
  // Transfers are left out, so an annulled, covered or closed requisition can still be the base of
  // one. The approval test further down applies to every kind, unless the user may create without
  // it.
  const bool controlada = tipo == DocOrdenes || tipo == DocEntradas || tipo == DocSalidas;
  if (d.Anulado && controlada) {
    MsgBox(nombre + QStringLiteral(" está Anulado"), Msg::Exclamacion);
    return;
  }
  if (!d.Aprobado && !TieneDerecho(tipo + 1, DerechoCrearSinAprobarPrevio)) {
    MsgBox(palabras + QStringLiteral(" indicada no ha sido Aprobada"), Msg::Informacion);
    return;
  }
  if (d.Cumplido && controlada) {
    MsgBox(nombre + QStringLiteral(" ya se cubrió en su totalidad"), Msg::Exclamacion);
    return;
  }
  if (d.Cerrado && controlada) {
    MsgBox(nombre + QStringLiteral(" está Cerrada"), Msg::Exclamacion);
    return;
  }
  if (e.ModoEditor == Vista::Creacion) {
    if (MsgBox(QStringLiteral("En realidad desea usar ") + nombre + QStringLiteral("\ncomo base para generar esta ") + actual +
                   QStringLiteral("\ny asociarlas ?\n"),
               Msg::SiNo | Msg::Pregunta, QStringLiteral("Usar Documento")) != RespSi)
      return;
    // Texts from the base are cleaned on the way in, so that a line break in its observations does
    // not reach the new record. The column number counts from 1 and the cells from 0.
    auto Fijar = [&](int c, const std::string& v) { fila[size_t(c - 1)] = ReemplazarCaracteresNoImprimibles(v); };
    if (tipo == DocEntradas) {
      Fijar(RegDocumento::Referencia, d.Referencia);
      Fijar(RegDocumento::ProveedorEmpleado, d.Proveedor);
    }
    for (int k = 1; k <= RenglonesDocumento; ++k) {
      const RenglonAsociado& r = d.Renglones[size_t(k - 1)];
      // The new line asks for what is still open: 10 ordered with 4 covered gives 6. For an exit
      // based on a requisition the covered part was set to zero above, so the full 10 is taken.
      const bool hay = !r.Insumo.empty();
      Fijar(ColumnaRenglon(k, 1), r.Insumo);
      // A line the base leaves empty gets a quantity of 0, as a fully covered one does.
      Fijar(ColumnaRenglon(k, 2), TextoDecimalCorto(hay ? r.Cantidad - r.Cubierta : 0.0));
      // An entry takes over the order's price, discount and tax. The other kinds start with these
      // cells empty, except that an exit from a requisition addressed to cost centres keeps the
      // centre in its fourth field.
      if (tipo == DocEntradas) {
        Fijar(ColumnaRenglon(k, 3), hay ? TextoDecimalCorto(r.ValorUnitario) : std::string());
        Fijar(ColumnaRenglon(k, 4), r.Cuarto);
        Fijar(ColumnaRenglon(k, 5), r.Quinto);
      } else {
        Fijar(ColumnaRenglon(k, 3), "");
        Fijar(ColumnaRenglon(k, 4), salidaDeSolicitud && o_.DireccionarSolicitudes ? r.Cuarto : std::string());
        Fijar(ColumnaRenglon(k, 5), "");
      }
      // An order gets the current tax rate from the settings and the price from the insumo's
      // master record. If the insumo is not found or cannot be read, the price stays empty for the
      // user to fill in.
      if (tipo == DocOrdenes && hay) {
        Fijar(ColumnaRenglon(k, 5), TextoDecimalCorto(Config().IVAVigente) + "%");
        const NumeroRegistro ni = IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, r.Insumo);
        std::string ins;
        if (ni > 0 && LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, ni, &ins))
          Fijar(ColumnaRenglon(k, 3), Recortado(LeerCampo(ins, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioBruto))));
      }
    }
    if (tipo == DocOrdenes) Fijar(RegDocumento::Observaciones, d.Observaciones);
    // The link and its lines have to be in place before the totals and the price lock, because
    // Contexto and BloquearPreciosEntrada read them.
    DocAsociadoActual = codigo;
    if (tipo == DocTraslados && d.EstadoEnvio == "R") Fijar(RegDocumento::Frente, d.OtroAlmacen);
    RenglonesAsociado = d.Renglones;
    CalcularTotales();
    BloquearPreciosEntrada();
    e.RefrescarEditor(0);
  } else {
    // Edits made so far are stored under the old link first, and a failed save ends the operation.
    // The cells are left as they are: only the link changes, and it stays pending until the next
    // save, which then sees the difference and marks the store for rebuilding.
    if (!GrabarDocumento(true)) return;
    if (MsgBox(QStringLiteral("En realidad desea asociar ") + nombre + QStringLiteral("\ncon la presente ") + actual +
                   QStringLiteral("?\n"),
               Msg::SiNo | Msg::Pregunta, QStringLiteral("Usar Documento")) != RespSi)
      return;
    DocAsociadoActual = codigo;
    RenglonesAsociado = d.Renglones;
    BloquearPreciosEntrada();
    e.RefrescarEditor(0);
    MsgBox(QStringLiteral("Deberá reconstruir el almacén para que las Solicitudes, Ordenes,  Entradas y Salidas queden actualizadas"),
           Msg::Informacion);
  }
  e.CambiosPendientes = true;
}

void SesionDocumento::DesvincularOrdenEntrada() {
  ModeloEditor& e = Editor();
  QString actual, base;
  switch (o_.Tipo) {
    case DocOrdenes: actual = QStringLiteral("Orden de Compra"), base = QStringLiteral("Solicitud"); break;
    case DocEntradas: actual = QStringLiteral("Entrada de Almacén"), base = QStringLiteral("Orden de Compra"); break;
    case DocSalidas: actual = QStringLiteral("Salida de Almacén"), base = QStringLiteral("Entrada de Almacén"); break;
    default: break;
  }
  if (DocAsociadoActual.empty()) {
    MsgBox(QStringLiteral("Esta ") + actual + QStringLiteral(" no está vinculada a una ") + base, Msg::Informacion);
    return;
  }
  if (!e.CeldasEditor.empty() && Marcado(Fila(1)[size_t(RegDocumento::Aprobado - 1)]) &&
      !TieneDerecho(o_.Tipo + 1, DerechoModificarAprobados)) {
    MsgBox(QStringLiteral("No puede modificar documentos aprobados"));
    return;
  }
  if (MsgBox(QStringLiteral("En realildad desea anular el vínculo entre esta \n") + actual + QStringLiteral(" y la ") + base +
                 QStringLiteral(" [") + Q(DocAsociadoActual) + QStringLiteral("] ?\n"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Desvincular Documento")) != RespSi)
    return;
  // The code and the lines of the base are cleared together, since Contexto hands both to the
  // checks. The prices are then unlocked and the file is left as it is: the link disappears from
  // the record at the next save.
  DocAsociadoActual.clear();
  RenglonesAsociado.clear();
  BloquearPreciosEntrada();
  e.RefrescarEditor(0);
  MsgBox(QStringLiteral("Deberá reconstruir el almacén para que las Solicitudes, Ordenes, Entradas y Salidas queden actualizadas"),
         Msg::Informacion);
  e.CambiosPendientes = true;
}

// ---- What the codes stand for ----

namespace {

// The record of a code in a master file, empty when absent.
std::string Maestro(const IndiceCodigos& indice, const QString& ruta, int largo, const std::string& codigo) {
  // A blank code, an unknown code and a failed read all give an empty text, so callers cannot tell
  // them apart and treat them alike.
  if (codigo.empty()) return {};
  const NumeroRegistro n = IndiceBuscarCodigo(indice, codigo);
  std::string r;
  if (n <= 0 || !LeerRegistro(ruta, largo, n, &r)) return {};
  return r;
}

std::string CampoMaestro(const std::string& reg, TipoRegistro t, int k) {
  // An empty record gives an empty field, so a description can be put together without testing
  // first whether the master was found.
  return reg.empty() ? std::string() : Recortado(LeerCampo(reg, Diseno(t).Campo(k)));
}

}  // namespace

DescripcionCampoDocumento DescribirCodigoDocumento(const OpcionesDocumento& o, int columna, const std::string& texto) {
  DescripcionCampoDocumento d;
  // Columns with nothing to describe, and those out of range, return the three texts empty. The
  // meaning of the three depends on the column: for an insumo they are its description, price and
  // unit.
  if (columna < 1 || columna > NumColumnasDocumento) return d;
  const std::string celda = Recortado(texto);
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  TablaIndicesAlmacen& ind = IndicesAlmacen();
  const int t = o.Tipo;
  if (columna == RegDocumento::ProveedorEmpleado) {
    if (t == DocOrdenes || t == DocEntradas) {
      const std::string p = Maestro(ind.IndiceProveedores, rutas.RutaProveedores, RegProveedor::Largo, celda);
      // Leaves at once for an unknown code; joining the fields of an empty record would show bare
      // separators.
      if (p.empty()) return d;
      d.Texto1 = CampoMaestro(p, TipoRegistro::Proveedor, RegProveedor::Empresa) + " - " +
                 ACp1252(Config().SiglaIdentificacionFiscal) + " " +
                 CampoMaestro(p, TipoRegistro::Proveedor, RegProveedor::Identificacion);
      d.Texto2 = CampoMaestro(p, TipoRegistro::Proveedor, RegProveedor::Direccion) + " / " +
                 CampoMaestro(p, TipoRegistro::Proveedor, RegProveedor::Telefono);
    } else {
      const std::string m = Maestro(ind.IndiceEmpleados, rutas.RutaEmpleados, RegEmpleado::Largo, celda);
      if (m.empty()) return d;
      d.Texto1 = CampoMaestro(m, TipoRegistro::Empleado, RegEmpleado::Nombres) + " " +
                 CampoMaestro(m, TipoRegistro::Empleado, RegEmpleado::Apellidos) + " - " +
                 CampoMaestro(m, TipoRegistro::Empleado, RegEmpleado::Cargo);
      d.Texto2 = CampoMaestro(m, TipoRegistro::Empleado, RegEmpleado::Direccion) + " / " +
                 CampoMaestro(m, TipoRegistro::Empleado, RegEmpleado::Telefono);
    }
  } else if (columna == RegDocumento::Fecha) {
    if (celda.empty()) return d;
    d.Texto1 = ValidarFecha(celda) ? ConvertirFechaTexto(celda) : ACp1252(QStringLiteral("Fecha inválida"));
  } else if (columna == RegDocumento::CuentaPuc) {
    // The sector in the special edition, else the account of the chart.
    if (celda.empty()) return d;
    const ServiciosDocumento& s = ServiciosDocumentos();
    if (o.EdicionEspecial) {
      const QString ruta = s.RutaSectores ? s.RutaSectores() : QString();
      std::string todo;
      if (ruta.isEmpty() || !LeerArchivoCompleto(ruta, &todo)) return d;
      // The file is a run of 120-byte records with the code in the first 9 bytes and the name in
      // the next 100, so the second record starts at offset 120 and its name at 129. An incomplete
      // record at the end is ignored. The search does not stop at a match, so with a repeated code
      // the last one stands.
      for (size_t i = 0; i + 120 <= todo.size(); i += 120)
        if (Recortado(std::string_view(todo).substr(i, 9)) == celda)
          d.Texto1 = Recortado(std::string_view(todo).substr(i + 9, 100));
    } else {
      const std::string c = Maestro(ind.IndicePuc, s.RutaPuc ? s.RutaPuc() : QString(), RegCuentaPuc::Largo, celda);
      d.Texto1 = CampoMaestro(c, TipoRegistro::CuentaPuc, RegCuentaPuc::Cuenta);
    }
  } else if (columna == RegDocumento::Frente && (t == DocIngresos || t == DocTraslados)) {
    // Another store's path, named by the second line of its store file when it has one.
    d.Texto1 = celda;
    std::vector<std::string> lineas;
    const QString cao = ResolverNombre(DeCp1252(celda) + QStringLiteral(".CAO"));
    // The path itself is already set as the description and stays whenever one of these steps
    // fails. The blank test comes first, so that an empty cell does not look for a file named by
    // the extension alone.
    if (!celda.empty() && ExisteArchivo(cao) && LeerLineasTexto(cao, &lineas) && lineas.size() > 1 &&
        !Recortado(lineas[1]).empty())
      d.Texto1 = Recortado(lineas[1]);
  } else if (CampoDeColumna(columna) == 1) {
    const std::string i = Maestro(ind.IndiceInsumos, rutas.RutaInsumos, RegInsumo::Largo, celda);
    d.Texto1 = CampoMaestro(i, TipoRegistro::Insumo, RegInsumo::Descripcion);
    d.Texto2 = CampoMaestro(i, TipoRegistro::Insumo, RegInsumo::PrecioBruto);
    d.Texto3 = CampoMaestro(i, TipoRegistro::Insumo, RegInsumo::Unidad);
  } else if (CampoDeColumna(columna) == 4 && o.CuartoEsCentro()) {
    const std::string c = Maestro(ind.IndiceCentros, rutas.RutaCentros, RegCentro::Largo, celda);
    d.Texto1 = CampoMaestro(c, TipoRegistro::Centro, RegCentro::Descripcion);
  }
  return d;
}


std::string DescripcionBusquedaDocumento(const OpcionesDocumento& o, const std::string& reg, int columna) {
  const DisenoRegistro& dis = Diseno(TipoRegistro::Documento);
  if (columna < 1 || columna > NumColumnasDocumento) return {};
  auto Bandera = [&](int k, const char* texto) {
    return Recortado(LeerCampo(reg, dis.Campo(k))) == "X" ? std::string(texto) : std::string();
  };
  // Gives one line of text for a search result. The marks become words, the number of an entry
  // shows its associated document, and the three columns that just break are described further
  // down. The remaining header columns have no description; line columns pass on, and those that
  // hold no code come out empty.
  switch (columna) {
    case RegDocumento::Consecutivo:
      return o.Tipo == DocEntradas ? std::string(LeerCampo(reg, dis.Campo(RegDocumento::DocAsociado))) : std::string();
    case RegDocumento::Aprobado: return Bandera(RegDocumento::Aprobado, "APROBADA");
    case RegDocumento::Cumplido: return Bandera(RegDocumento::Cumplido, "CUMPLIDA");
    case RegDocumento::ProveedorEmpleado:
    case RegDocumento::Fecha:
    case RegDocumento::CuentaPuc:
      break;
    default:
      if (columna < PrimeraColumnaRenglon) return {};
      break;
  }
  // The column number is used directly as the layout's field number, for lines as well as for the
  // header, so the two numberings must stay equal. The texts are joined without a separator.
  const DescripcionCampoDocumento d = DescribirCodigoDocumento(o, columna, std::string(LeerCampo(reg, dis.Campo(columna))));
  return d.Texto1 + d.Texto2 + d.Texto3;
}

// ---- Masters created from a document ----

int64_t CrearMaestroParaDocumento(int ventana, const std::string& propuesto) {
  struct Maestro {
    int area;
    QString ruta;
    int largo;
    const char* negado;
  };
  const TablaRutasAlmacen& r = RutasAlmacen();
  // The order is that of the window numbers: 1 insumos, 2 employees, 3 suppliers, 4 centres. The
  // same number picks the row here and the saved view in EstadoVentanas, so rows cannot be moved
  // around freely. A null message means that the general notice for the area is shown instead.
  const Maestro maestros[] = {
      {AreaInsumos, r.RutaInsumos, RegInsumo::Largo, "Su nivel de acceso no le permite acceder a o crear INSUMOS"},
      {AreaEmpleados, r.RutaEmpleados, RegEmpleado::Largo, nullptr},
      {AreaProveedores, r.RutaProveedores, RegProveedor::Largo,
       "Su nivel de acceso no le permite acceder a o crear PROVEEDORES/CONTRATISTAS"},
      {AreaCentros, r.RutaCentros, RegCentro::Largo, "Su nivel de acceso no le permite acceder a o crear CENTROS"},
  };
  if (ventana < 1 || ventana > 4) return 0;
  const Maestro& m = maestros[ventana - 1];
  // The area's "Acceso general" first: an operator barred from the area creates none of its
  // records from a document, whatever else he may.
  if (!TieneDerecho(m.area, DerechoAccesoGeneral) || !TieneDerecho(m.area, DerechoCrear)) {
    if (m.negado) MsgBox(QString::fromUtf8(m.negado), Msg::Critico);
    else MostrarAviso(AvisoSinDerecho(m.area, DerechoAccesoGeneral));
    return 0;
  }
  // Whether a record was created is told by counting before and after. With 250 before and 251
  // after the result is 251, the number of the new record. If the user leaves without saving, the
  // counts are equal and the result is 0; if several were added, it is the last one.
  const int64_t antes = ContarRegistros(m.ruta, m.largo);
  // A copy is kept, while v below is a reference to the live state. It is put back after the call,
  // so that the master's own window later opens where the user had left it and not in creation.
  const VistaVentana guardada = EstadoVentanas()[ventana];
  VistaVentana& v = EstadoVentanas()[ventana];
  v.Modo = Vista::Creacion;
  v.PrimerRegistro = v.RegistroActual = v.LineaActual = 1;
  VentanasDatos().EditorDesdeInforme = true;
  VentanasDatos().CodigoPropuesto = propuesto;
  // The count that follows is right only if this call returns once the window has been closed. The
  // two values set before it are meant for this opening alone and are cleared straight afterwards,
  // or the next window would find them too.
  VerificarAccesoProceso(ventana, true, false);
  VentanasDatos().EditorDesdeInforme = false;
  VentanasDatos().CodigoPropuesto.clear();
  EstadoVentanas()[ventana] = guardada;
  const int64_t despues = ContarRegistros(m.ruta, m.largo);
  return despues > antes ? despues : 0;
}

void SesionDocumento::CrearMaestroDesdeDocumento() {
  ModeloEditor& e = Editor();
  if (VentanasDatos().AbiertoDesdeInforme) {
    MsgBox(QStringLiteral("No se pemite este acceso si viene de un informe"), Msg::Informacion);
    return;
  }
  if (!Config().VerComandosCrearVarios || e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty()) return;
  const int tipo = o_.Tipo;
  const int c = e.ColumnaActual;
  FilaDocumento& fila = Fila(1);
  const ServiciosDocumento& s = ServiciosDocumentos();
  const auto crear = s.CrearMaestro ? s.CrearMaestro : &CrearMaestroParaDocumento;
  // Finds the new code by record number in the store's index, so the index must already include
  // the record that was just created.
  auto Codigo = [](const IndiceCodigos& indice, int64_t n) { return Recortado(IndiceLeerCodigo(indice, NumeroRegistro(n))); };
  auto Negado = [](const char* texto) { MsgBox(QString::fromUtf8(texto), Msg::Critico); };
  bool creado = false;
  if (c == RegDocumento::ProveedorEmpleado) {
    // Incomes belong to neither group, so for them the command ends without doing anything.
    const bool empleado = tipo == DocSolicitudes || tipo == DocSalidas || tipo == DocTraslados;
    const bool proveedor = tipo == DocOrdenes || tipo == DocEntradas;
    if (!empleado && !proveedor) return;
    const int area = empleado ? AreaEmpleados : AreaProveedores;
    // The rights are tested here as well as in CrearMaestroParaDocumento, because an installed
    // service may take the place of that function.
    if (!TieneDerecho(area, DerechoAccesoGeneral) || !TieneDerecho(area, DerechoCrear))
      return Negado(empleado ? "Su nivel de acceso no le permite crear EMPLEADOS"
                             : "Su nivel de acceso no le permite crear PROVEEDORES");
    const int64_t n = crear(empleado ? 2 : 3, std::string());
    if (n > 0) {
      fila[size_t(c - 1)] = Codigo(empleado ? IndicesAlmacen().IndiceEmpleados : IndicesAlmacen().IndiceProveedores, n);
      creado = true;
    }
  } else if (CampoDeColumna(c) == 1) {
    if (!TieneDerecho(AreaInsumos, DerechoAccesoGeneral) || !TieneDerecho(AreaInsumos, DerechoCrear))
      return Negado("Su nivel de acceso no le permite crear INSUMOS");
    const int64_t n = crear(1, std::string());
    std::string ins;
    // The insumo's record is read in full because more than the code is needed: its price goes to
    // the third cell of the line and the current tax to the fifth. A tax setting of 0 leaves that
    // cell empty.
    if (n > 0 && LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n, &ins)) {
      const int k = RenglonDeColumna(c);
      fila[size_t(c - 1)] = Recortado(LeerCampo(ins, {1, 9}));
      fila[size_t(ColumnaRenglon(k, 3) - 1)] =
          Recortado(LeerCampo(ins, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioBruto)));
      fila[size_t(ColumnaRenglon(k, 5) - 1)] =
          Config().IVAVigente > 0 ? TextoDecimalCorto(Config().IVAVigente) + "%" : std::string();
      // The cell was filled directly and not typed, so no hook has armed the check, and
      // ValidarCampo would otherwise return without doing anything. It runs without messages and
      // without offering to create a master again.
      ValidacionPendiente = true;
      ValidarCampo(c, false, false);
      creado = true;
    }
  } else if (CampoDeColumna(c) == 4 && o_.CuartoEsCentro()) {
    if (!TieneDerecho(AreaCentros, DerechoAccesoGeneral) || !TieneDerecho(AreaCentros, DerechoCrear))
      return Negado("Su nivel de acceso no le permite crear CENTROS");
    const int64_t n = crear(4, std::string());
    if (n > 0) {
      fila[size_t(c - 1)] = Codigo(IndicesAlmacen().IndiceCentros, n);
      ValidacionPendiente = true;
      ValidarCampo(c, false, false);
      creado = true;
    }
  }
  // Reached also when the user closed the master's window without saving. The cells are then
  // untouched, and the document must not be reported as changed.
  if (!creado) return;
  e.RefrescarEditor(0);
  e.CambiosPendientes = true;
}

}  // namespace velmara
