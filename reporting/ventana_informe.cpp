/*
 * Shows a report in a grid under a strip of buttons and controls, driven by a DefinicionInforme
 * whose functions supply what is particular to each report. Cargar loads the controls and calls
 * Listar, which reads the settings, fills the grid, fits the columns and sizes the window; order
 * buttons and control changes lead back to Listar. The print settings are shared with other
 * windows, so this one puts its titles and text columns back before printing. Closing saves the
 * controls and runs the closing work once until the next Cargar.
 */
#include "reporting/ventana_informe.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/ventanas_datos.h"
#include "kernel/puerta.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/medidas_ventana.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/ajuste_ventana.h"
#include "editor/dialogo_comun.h"
#include "editor/ventana_lista.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_hoja.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/informe.h"
#include "reporting/listado_personalizado.h"
#include "reporting/servicios_pantalla.h"
#include "shell/ayuda.h"
#include "shell/fuentes.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "shell/ventana_sombreados.h"

namespace velmara {

// ---- Hooks ----------------------------------------------------------------------------------

EnganchesInformes& EnganchesInforme() {
  // One set for the whole program, made at first use. An empty hook means that the real dialog,
  // window or export runs.
  static EnganchesInformes e;
  return e;
}

void ReiniciarEnganchesInforme() { EnganchesInforme() = EnganchesInformes{}; }

void ImprimirCuadriculaInforme(const QString& archivoExportar, Cuadricula& grilla, int numeroListado,
                               QWidget* ventana, int columnasRepetidas) {
  ImprimirCuadricula(archivoExportar, grilla, numeroListado, ventana, columnasRepetidas);
}

void ExportarTablaTextoInforme(Cuadricula& grilla, const QString& nombre) {
  if (EnganchesInforme().ExportarTablaTexto)
    EnganchesInforme().ExportarTablaTexto(grilla, nombre);
  else
    ExportarTablaTexto(grilla, nombre);
}

RespuestaOrden PedirOrdenInforme(const PeticionOrden& p, const QString& titulo, QWidget* padre) {
  if (EnganchesInforme().frmOrden) return EnganchesInforme().frmOrden(p, titulo);
  frmOrden d(p, padre);
  if (!titulo.isEmpty()) d.setWindowTitle(titulo);
  EjecutarDialogo(d);
  return d.Respuesta();
}

ResultadoVentana MostrarListaInforme(const ParametrosVentana& p, QWidget* padre) {
  if (EnganchesInforme().MostrarVentana) return EnganchesInforme().MostrarVentana(p);
  return MostrarVentana(p, padre);
}

void AbrirEditorInforme(int codigoVentana) {
  // The hook goes first, then a registered data window through its access check; a code with
  // neither gets a notice, so the request does not end in silence.
  if (EnganchesInforme().AbrirEditor)
    EnganchesInforme().AbrirEditor(codigoVentana);
  else if (HayVentanaDatos(codigoVentana))
    VerificarAccesoProceso(codigoVentana, true, false);
  else
    AvisarNoDisponible();
}

namespace {
// Nothing reads this constant: it is there for its initialiser, which hands the reset to
// EstadoProceso, hence maybe_unused. kReglaAyuda below works the same way.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "enganches_informe", &ReiniciarEnganchesInforme);

// The help over a report, history or listing, where the screen leaves no room beside it:
// the grid's empty part below its last row, so that the strip, the headings, every row's
// figures and the totals stay in sight. A grid whose rows fill it leaves only its bottom
// edge.
QRect ParteAyudaInforme(const VentanaInforme& v) {
  const VistaCuadricula* vista = v.Vista();
  if (!vista || !vista->isVisible()) return {};
  const int filas = vista->model() ? vista->model()->rowCount() : 0;
  int abajo = 0;  // the last row's bottom edge on the grid
  if (filas > 0) abajo = vista->rowViewportPosition(filas - 1) + vista->rowHeight(filas - 1);
  // Rows scrolled out above the grid give a negative edge, taken as 0, so the help does not climb
  // over the headings and the strip.
  const int y = vista->viewport()->mapTo(&v, QPoint(0, std::max(0, abajo))).y();
  return QRect(QPoint(0, std::min(y, v.height() - 1)), QPoint(v.width() - 1, v.height() - 1));
}
// A grid whose rows fill it leaves only its bottom edge: the window is then made shorter by
// whole rows, which scroll, so that the help stands below them rather than over the lowest.
bool AcortarParaAyudaInforme(VentanaInforme& v, int pixeles) { return v.Acortar(pixeles); }
[[maybe_unused]] const bool kReglaAyuda = RegistrarReglaAyuda<VentanaInforme>(
    "informe", "la franja, los títulos, las filas y los totales", &ParteAyudaInforme, &AcortarParaAyudaInforme);
}  // namespace

QString CaptionInforme(const QString& titulo) {
  return titulo + QStringLiteral(" - ") + CabeceraAlmacen().NombreObra + QStringLiteral(" [") +
         QString::fromStdString(FormatearFecha(FechaHoy(), "/")) + QStringLiteral("] ");
}

QString TituloInforme(int n) {
  // n counts from 1. A missing or blank entry in the program's table falls back to the built-in
  // title, and an n outside that list as well gives an empty text.
  const QStringList& t = TablasPrograma().TitulosInformes;
  if (n >= 1 && n <= t.size() && !t[n - 1].trimmed().isEmpty()) return t[n - 1];
  return TitulosInformesPredeterminados().value(n - 1);
}

// ---- The window -----------------------------------------------------------------------------

VentanaInforme::VentanaInforme(DefinicionInforme d, QWidget* padre) : QDialog(padre), def_(std::move(d)) {
  // The parameter d has been moved into def_, so everything from here on must read def_.
  setObjectName(def_.Nombre);
  setModal(false);
  setSizeGripEnabled(false);
  franja_ = new FranjaInforme(this);
  connect(franja_, &FranjaInforme::Pulsado, this, [this](int i) { PulsarBoton(i); });
  connect(franja_, &FranjaInforme::Cambiado, this, [this](int k) { CambioControl(k); });
  vista_ = new VistaCuadricula(grilla_, this);
  vista_->setObjectName(QStringLiteral("grdListado"));
  vista_->installEventFilter(this);
  vista_->viewport()->installEventFilter(this);
  InstalarDialogoBuscar();
  connect(vista_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
    // Made before the drill-down so that its destructor runs after it, when the focus may come
    // back to this window.
    ContinuarInforme continuar(this);
    DobleClickDatos();
  });
  connect(vista_, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { ClickGrilla(); });
  connect(vista_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int) { AutoajustarSeleccion(); });
  // The selection is what printing takes.
  connect(vista_->Modelo(), &ModeloCuadricula::VistaGrillaCambiada, this, [this] {
    ConfigImpresion& c = ConfigImpresionActual();
    c.FilaInicial = grilla_.SelStartRow();
    c.FilaFinal = grilla_.SelEndRow();
    c.ColumnaInicial = grilla_.SelStartCol();
    c.ColumnaFinal = grilla_.SelEndCol();
  });
}

VentanaInforme::~VentanaInforme() {
  // The view's model watches the grid, which goes before the base class deletes children.
  delete vista_;
  vista_ = nullptr;
}

bool VentanaInforme::BotonEncendido(int i) const { return franja_->Encendido(i); }

// ---- The strip's controls -------------------------------------------------------------------

namespace {

int* ValorControl(const ControlFranja& c) {
  // A control's value lives where its Valor function points or, failing that, in a member of the
  // shared window options. Null means that it keeps no value, and both loading and saving then
  // pass it over.
  if (c.Valor) return &c.Valor();
  if (c.Opcion) return &(OpcionesVentanasInforme().*(c.Opcion));
  return nullptr;
}

}  // namespace

// The controls are created on demand, so a caller may ask for one before Cargar has run.
// CargarControles makes the same call later, so CrearControles must bear being repeated; the three
// methods below follow the same rule.
QCheckBox* VentanaInforme::Casilla(const QString& nombre) {
  franja_->CrearControles(def_);
  return franja_->Casilla(nombre);
}
QComboBox* VentanaInforme::Lista(const QString& nombre) {
  franja_->CrearControles(def_);
  return franja_->Lista(nombre);
}
QRadioButton* VentanaInforme::Opcion(const QString& nombre, int i) {
  franja_->CrearControles(def_);
  return franja_->Opcion(nombre, i);
}
QLabel* VentanaInforme::Rotulo(const QString& nombre) {
  franja_->CrearControles(def_);
  return franja_->Rotulo(nombre);
}

void VentanaInforme::CargarControles() {
  franja_->CrearControles(def_);
  // Setting a widget can send its change signal. The flag makes CambioControl ignore it; otherwise
  // loading could save half-loaded values and list the report once per control.
  cargandoControles_ = true;
  const std::vector<QWidget*>& controles = franja_->Controles();
  // Widgets and definitions are paired by position: the k-th widget belongs to the k-th entry of
  // def_.Controles, so both must keep the same order.
  for (size_t k = 0; k < def_.Controles.size() && k < controles.size(); ++k) {
    const ControlFranja& c = def_.Controles[k];
    const int* valor = ValorControl(c);
    // isVisibleTo asks whether the control would show if the window did, so it also works before
    // the window is first on the screen, where isVisible would be false for every control.
    if (!valor || !controles[k]->isVisibleTo(this)) continue;
    switch (c.Tipo) {
      case TipoControlFranja::Casilla:
        static_cast<QCheckBox*>(controles[k])->setChecked(*valor != 0);
        break;
      case TipoControlFranja::Lista: {
        auto* l = static_cast<QComboBox*>(controles[k]);
        // A stored index outside the list is brought to its nearest end: with 3 entries, 7 selects
        // 2 and -1 selects 0.
        l->setCurrentIndex(std::clamp(*valor, 0, std::max(0, l->count() - 1)));
        break;
      }
      case TipoControlFranja::Opciones: {
        const int n = int(c.Entradas.size());
        // GuardarControl stores the choice as a negative number, so the sign is dropped: -2 checks
        // entry 2. A value past the last entry checks the last.
        if (QRadioButton* o = franja_->Opcion(c.Nombre, std::clamp(std::abs(*valor), 0, std::max(0, n - 1))))
          o->setChecked(true);
        break;
      }
      case TipoControlFranja::Rotulo:
        break;
    }
  }
  cargandoControles_ = false;
  // While this is set Cargar leaves the controls as they are; closeEvent clears it, so a window
  // opened again reads the stored values anew.
  controlesCargados_ = true;
}

void VentanaInforme::GuardarControles() {
  for (size_t k = 0; k < def_.Controles.size(); ++k) GuardarControl(k);
}

void VentanaInforme::GuardarControl(size_t k) {
  const std::vector<QWidget*>& controles = franja_->Controles();
  if (k >= def_.Controles.size() || k >= controles.size()) return;
  const ControlFranja& c = def_.Controles[k];
  int* valor = ValorControl(c);
  // A hidden control was not loaded either, so saving it would replace the stored value with
  // whatever the widget happens to hold.
  if (!valor || !controles[k]->isVisibleTo(this)) return;
  switch (c.Tipo) {
    // The stored value of a ticked box is the definition's ValorMarcado, which need not be 1;
    // loading takes anything but 0 as ticked.
    case TipoControlFranja::Casilla:
      *valor = static_cast<QCheckBox*>(controles[k])->isChecked() ? c.ValorMarcado : 0;
      break;
    case TipoControlFranja::Lista:
      *valor = static_cast<QComboBox*>(controles[k])->currentIndex();
      break;
    case TipoControlFranja::Opciones:
      // The checked entry is stored as its index with the sign changed: entry 2 gives -2 and entry
      // 0 gives 0. With no entry checked the stored value stays.
      for (int e = 0; e < int(c.Entradas.size()); ++e)
        if (QRadioButton* o = franja_->Opcion(c.Nombre, e); o && o->isChecked()) *valor = -e;
      break;
    case TipoControlFranja::Rotulo:
      break;
  }
}

void VentanaInforme::CambioControl(int k) {
  if (cargandoControles_ || k < 0 || size_t(k) >= def_.Controles.size()) return;
  if (!AlmacenSigue()) return;
  const ControlFranja& c = def_.Controles[size_t(k)];
  // Saved before AlCambiar runs, so that function already finds the new value. When it answers
  // false the value stays saved, but the listing and the move of the focus are skipped.
  if (c.GuardarAlCambiar) GuardarControl(size_t(k));
  if (c.AlCambiar && !c.AlCambiar()) return;
  if (c.ListarAlCambiar) Listar();
  // The window's keys are caught on the grid, so the focus goes back there after a control is
  // used.
  vista_->setFocus();
}

// ---- Loading and listing --------------------------------------------------------------------

void VentanaInforme::Cargar() {
  PunteroEspera espera;
  // A window that was closed and is loaded again must do its closing work again.
  cerrada_ = false;
  setWindowTitle(def_.Caption);
  if (!controlesCargados_) CargarControles();
  franja_->Disponer(def_);
  // Each button carries its key of the gate's table.
  for (int i = 1; i <= int(def_.Botones.size()); ++i)
    if (QLabel* b = franja_->imgTool(i)) MarcarOrden(b, ClaveBoton(def_.Botones[size_t(i - 1)]));
  DisponerControles();
  // The window is never narrower than its strip.
  if (const int derecha = franja_->DerechaControles(); derecha > 0)
    def_.AnchoMinimo = std::max(def_.AnchoMinimo, derecha + 12);

  // The report.
  QPalette pg = vista_->palette();
  pg.setColor(QPalette::Base, ColorDesdeValor(Config().FondoInformes));
  vista_->setPalette(pg);
  grilla_.BackColor(uint32_t(Config().FondoInformes));
  Listar();
  for (int i = 1; i <= int(def_.Botones.size()); ++i) {
    const BotonInforme& k = def_.Botones[size_t(i - 1)];
    // The current order's button is lit here because ElegirModo, which lights them afterwards,
    // returns at once for the mode already shown.
    if (k.Accion == AccionBotonInforme::Orden && k.Modo == def_.NumeroListado) Encender(i, true);
  }
  // The direction is shared between windows, so a report opens searching forward whatever the last
  // search left.
  OpcionesBuscar().BuscarHaciaAtras = false;
  vista_->setFocus();
}

void VentanaInforme::Listar() {
  PunteroEspera espera;
  // Both are read before anything changes: the end of the method compares with them to choose
  // between centring, bringing back inside the screen and leaving the window alone.
  const bool mostrada = isVisible();
  const QSize antes = size();
  // Settings go by listing number, so this comes after ElegirModo has set the new one and before
  // the fill, which takes its font from Impresion().
  LeerConfigListado(def_.NumeroListado);
  // The listing says which of its sheet columns hold codes: the first, unless the window's
  // own listing says otherwise; nothing of another window's print stays.
  ConfigImpresionActual().ColumnasTexto = {0, 1};
  if (def_.Listado) {
    DefinicionListado l = def_.Listado();
    l.Fuente = Impresion().FuenteListado;
    l.TamanoFuente = Impresion().TamanoFuenteListado;
    l.Negrita = false;
    // GenerarInforme shows its own error box, so its result is not asked for, and CompletarListado
    // runs in either case.
    GenerarInforme(l, grilla_, true);
    if (def_.CompletarListado) def_.CompletarListado();
  }
  if (def_.Listar) def_.Listar();
  // Taken after both fills, since either may have named other columns. AplicarColumnasTexto puts
  // this copy back at print time.
  columnasTexto_ = ConfigImpresionActual().ColumnasTexto;
  ++vecesListado_;
  // The font as the listing's settings give it, or as the window's own fill chose it.
  grilla_.FontName(Impresion().FuenteListado);
  grilla_.FontSize(Impresion().TamanoFuenteListado > 0 ? Impresion().TamanoFuenteListado : 8);
  grilla_.FontBold(false);
  if (def_.AutoajusteSinFactor) {
    AvancePorcentaje ajuste(avanceListado_);
    // Left empty when no progress is wanted. Otherwise the fitting continues the bar where the
    // fill ended: if the fill had 3 parts of 4, then 5 of 10 steps would give 3 * 10 + 5 = 35 of
    // 40.
    std::function<void(int64_t, int64_t)> medidas;
    if (avanceListado_)
      medidas = [&](int64_t hecho, int64_t total) { ajuste.Poner(ParteRellenoListado * total + hecho, PartesListado * total); };
    AutoajustarColumnasListado(0, grilla_.Cols() - 1, grilla_, medidas);
    if (Config().SombrasInformes != 0) AplicarEstilosCeldas(grilla_);
  } else if (def_.SinEstilosListado) {
    AutoajustarColumnasGrilla(0, grilla_.Cols() - 1, grilla_);
  } else {
    AutoajustarColumnas(0, grilla_.Cols() - 1, grilla_);
  }
  if (def_.EstilosVentana && Config().SombrasInformes != 0) AplicarEstilosCeldasVentana(grilla_);
  // Ajustar measures the view, so the view must take the grid's new rows, columns and widths
  // first.
  vista_->Sincronizar();
  Ajustar();
  // Listed again, a window on the screen stays where the user sees it, its corner where the
  // desktop put its frame (centred anew, a frame counted otherwise than when it was first
  // placed moved it some pixels at every listing); a new size only brings it back inside
  // the screen where it would leave it.
  if (!mostrada)
    CentrarFormulario(this);
  else if (size() != antes)
    MantenerEnPantalla(this);
  TrasListar();
}

void VentanaInforme::Ajustar() {
  // The strip at its own height first: every listing measures the window from it alike.
  franja_->resize(franja_->width(), def_.AltoFranja);
  // Never narrower than the caption either, which the desktop would cut in the middle.
  filasMostradas_ =
      AjustarVentanaInforme(*this, franja_, *vista_, std::max(def_.AnchoMinimo, AnchoParaTitulo(*this)));
  // The fitting may have changed the window's width, and the strip spans all of it.
  franja_->setGeometry(0, 0, width(), def_.AltoFranja);
  // A grid narrower than the window's least width takes the whole width.
  if (vista_->width() < width()) vista_->resize(width(), vista_->height());
  vista_->Sincronizar();
}

bool VentanaInforme::Acortar(int pixeles) {
  const int filas = vista_->model() ? vista_->model()->rowCount() : 0;
  if (pixeles <= 0 || filas <= 0) return false;
  // The last row's height stands for every row, headings included, in the sums below.
  const int altoFila = std::max(1, vista_->rowHeight(filas - 1));
  // Rounded up to whole rows: with rows of 20, a request for 50 gives (50 + 19) / 20 = 3 rows, 60
  // pixels.
  const int menos = (pixeles + altoFila - 1) / altoFila * altoFila;
  const int fijas = grilla_.FixedRows() * altoFila;
  // Refused before anything is resized when the headings, one row and two pixels more would not
  // fit. With one heading row and rows of 20, at least 42 pixels must remain.
  if (vista_->height() - menos < fijas + altoFila + 2) return false;
  vista_->resize(vista_->width(), vista_->height() - menos);
  resize(width(), height() - menos);
  // Kept in step with the height because Buscar takes its page from it: 60 pixels less at 20 a row
  // is 3 rows fewer, with 1 as the least.
  filasMostradas_ = std::max(1, filasMostradas_ - menos / altoFila);
  vista_->Sincronizar();
  return true;
}

void VentanaInforme::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  franja_->setGeometry(0, 0, width(), def_.AltoFranja);
}

void VentanaInforme::PulsarBoton(int i) {
  if (i < 1 || i > int(def_.Botones.size())) return;
  // A copy, so that k stays valid whatever the command does to def_.
  const BotonInforme k = def_.Botones[size_t(i - 1)];
  // The gate first: a new listing, or the window's own command, reads the store and may
  // write beside it; finding, printing what is shown, the font and the help do not.
  // (A store closed under the window takes it along: the closing closes its windows.)
  const OrdenEnCurso orden(ClaveBoton(k));
  if (!orden) return;
  franja_->Pulsar(i, k.Accion == AccionBotonInforme::Orden && k.Modo == def_.NumeroListado);
  switch (k.Accion) {
    case AccionBotonInforme::Orden: ElegirModo(k.Modo); break;
    case AccionBotonInforme::Buscar: Buscar(false); break;
    case AccionBotonInforme::Imprimir: ImprimirInforme(); break;
    case AccionBotonInforme::Fuente: ElegirFuenteInforme(); break;
    case AccionBotonInforme::Ayuda: AyudaInforme(); break;
    case AccionBotonInforme::Propia:
      if (k.Propia) k.Propia();
      break;
  }
  if (vista_) vista_->setFocus();
}

QString VentanaInforme::ClaveBoton(const BotonInforme& k) const {
  switch (k.Accion) {
    case AccionBotonInforme::Orden: return QStringLiteral("Informe|Orden");
    case AccionBotonInforme::Buscar: return QStringLiteral("Informe|Buscar");
    case AccionBotonInforme::Imprimir: return QStringLiteral("Informe|Imprimir");
    case AccionBotonInforme::Fuente: return QStringLiteral("Informe|Fuente");
    case AccionBotonInforme::Ayuda: return QStringLiteral("Informe|Ayuda");
    case AccionBotonInforme::Propia: break;
  }
  // A window's own: by the window and what its tooltip says.
  return def_.Nombre + u'|' + k.Tooltip.simplified();
}

void VentanaInforme::ElegirModo(int modo) {
  // The order already shown is not listed again.
  if (modo == def_.NumeroListado) return;
  // Asked before any button is lit, so a refused mode leaves strip, number and listing as they
  // were.
  if (def_.ModoPermitido && !def_.ModoPermitido(modo)) return;
  for (int i = 1; i <= int(def_.Botones.size()); ++i) {
    const BotonInforme& k = def_.Botones[size_t(i - 1)];
    if (k.Accion != AccionBotonInforme::Orden) continue;
    Encender(i, k.Modo == modo);
  }
  // Set before Listar, which reads the settings under this number.
  def_.NumeroListado = modo;
  Listar();
}

void VentanaInforme::Buscar(bool siguiente) {
  // The first argument is 1 to go on with the last search and 0 to start one. The page is one row
  // less than is shown, at least 1: 12 rows give 11.
  BuscarEnCuadricula(siguiente ? 1 : 0, grilla_, std::max(1, filasMostradas_ - 1));
  vista_->Sincronizar();
}

void VentanaInforme::FijarTitulosImpresion() {
  LimpiarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[1] = def_.TituloImpresion ? def_.TituloImpresion() : def_.Caption;
  c.Titulos[2] = CabeceraAlmacen().NombreObra;
  c.Titulos[3] = CabeceraAlmacen().PropietarioObra;
}

void VentanaInforme::ImprimirInforme() {
  // Both settings are put back at each print rather than once at loading, because another window
  // may have changed them in between.
  AplicarColumnasTexto();
  FijarTitulosImpresion();
  const QString archivo = CarpetaPrograma() + def_.NombreExportacion + QStringLiteral(".TXT");
  ImprimirCuadriculaInforme(archivo, grilla_, def_.NumeroListado, this);
}

void VentanaInforme::AplicarColumnasTexto() {
  // A window opened over this one (a history, an editor's list) may have printed since.
  ConfigImpresionActual().ColumnasTexto = columnasTexto_;
}

void VentanaInforme::ElegirFuenteInforme() {
  // The dialog works on copies, so the comparison below can tell whether anything changed; with
  // the same font and size nothing is saved or asked.
  QString nombre = Impresion().FuenteListado;
  int tamano = Impresion().TamanoFuenteListado;
  ElegirFuente(nombre, tamano, this);
  if (nombre == Impresion().FuenteListado && tamano == Impresion().TamanoFuenteListado) return;
  Impresion().FuenteListado = nombre;
  Impresion().TamanoFuenteListado = tamano;
  // A failed save is told but does not stop the change: the grid still takes the new font for this
  // showing.
  if (!GrabarConfigListado(def_.NumeroListado))
    MsgBox(TextoFalloReemplazo(RutaConfigListado(def_.NumeroListado),
                               QStringLiteral("No fue posible grabar el archivo ") + RutaConfigListado(def_.NumeroListado)),
           Msg::Exclamacion);
  // Asked before the font changes, while the answer is used after it, since the widths must be
  // measured with the new font.
  const int r = MsgBox(QStringLiteral("Desea ajustar las filas y columnas \rde la tabla a su contenido? "),
                       Msg::SiNo | Msg::Pregunta, QStringLiteral("Autoajuste"));
  grilla_.FontName(nombre);
  grilla_.FontSize(tamano);
  grilla_.FontBold(false);
  // Only the grid takes the font: the strip's captions and buttons keep theirs, as when the
  // window opens with this font (at a larger one they were cut).
  vista_->Sincronizar();
  if (r == RespSi) {
    PunteroEspera espera;
    if (def_.AutoajusteSinFactor)
      AutoajustarColumnasListado(0, grilla_.Cols() - 1, grilla_);
    else
      AutoajustarColumnasGrilla(0, grilla_.Cols() - 1, grilla_);
    const QSize antes = size();
    Ajustar();
    // Where the user sees it, as a listing again keeps it.
    if (size() != antes) MantenerEnPantalla(this);
  }
}

void VentanaInforme::AyudaInforme() { MostrarAyuda(def_.ContextoAyuda, def_.Nombre); }

void VentanaInforme::AutoajustarSeleccion() {
  // The current cell is noted here and set again at the end, so that fitting and styling do not
  // move the user's place.
  const int fila = grilla_.Row(), col = grilla_.Col();
  int primera = 0, ultima = grilla_.Cols() - 1;
  // One column selected from the first row under the headings to the last is fitted alone; any
  // other selection fits them all. With 1 heading row and 50 rows, column 3 selected from row 1 to
  // row 49 fits column 3.
  if (grilla_.SelStartCol() == grilla_.SelEndCol() && grilla_.SelStartRow() == grilla_.FixedRows() &&
      grilla_.SelEndRow() == grilla_.Rows() - 1)
    primera = ultima = grilla_.SelStartCol();
  if (def_.AutoajusteSinFactor) {
    AutoajustarColumnasListado(primera, ultima, grilla_);
    if (Config().SombrasInformes != 0) AplicarEstilosCeldas(grilla_);
  } else {
    AutoajustarColumnasGrilla(primera, ultima, grilla_);
  }
  if (def_.EstilosVentana && Config().SombrasInformes != 0) AplicarEstilosCeldasVentana(grilla_);
  Ajustar();
  grilla_.Row(fila);
  grilla_.Col(col);
  vista_->Sincronizar();
}

void VentanaInforme::DobleClickDatos() {
  // A heading row holds no data to open, so a double click there fits the columns instead.
  if (grilla_.Row() < grilla_.FixedRows()) {
    AutoajustarSeleccion();
    return;
  }
  if (def_.Profundizar) def_.Profundizar();
}

void VentanaInforme::AbrirEditorFila(int area, const QString& nombreArea, int codigoVentana, const QString& rutaArchivo) {
  if (!TieneDerecho(area, DerechoAccesoGeneral)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite acceder a ") + nombreArea.toUpper(), Msg::Critico);
    return;
  }
  const int col = grilla_.Col();
  // Column 0 must hold the code that finds the record; a row with none there opens nothing.
  const QString codigo = grilla_.TextMatrix(grilla_.Row(), 0).trimmed();
  grilla_.Col(col);
  if (codigo.isEmpty()) return;
  NumeroRegistro registro = 0;
  {
    // The inner braces end the wait cursor before the editor opens.
    PunteroEspera espera;
    registro = BuscarCodigoAlmacen(rutaArchivo, ACp1252(codigo));
  }
  if (registro <= 0) return;
  // The editor's remembered place is borrowed to open it on the record found, and put back
  // afterwards so that the user's own place is kept. EditorDesdeInforme is likewise set just while
  // AbrirEditorInforme runs.
  const VistaVentana guardada = EstadoVentanas()[codigoVentana];
  VistaVentana& v = EstadoVentanas()[codigoVentana];
  v.Modo = 1;
  v.PrimerRegistro = 1;
  v.RegistroActual = int32_t(registro);
  v.LineaActual = 1;
  VentanasDatos().EditorDesdeInforme = true;
  AbrirEditorInforme(codigoVentana);
  VentanasDatos().EditorDesdeInforme = false;
  EstadoVentanas()[codigoVentana] = guardada;
}

void VentanaInforme::ProfundizarFila() {
  // Heading rows and reports without a drill-down do nothing. Unlike the double click, which gets
  // its ContinuarInforme from the connection, this path makes its own, after asking whether the
  // store is still there.
  if (grilla_.Row() < grilla_.FixedRows() || !def_.Profundizar) return;
  if (!AlmacenSigue()) return;
  ContinuarInforme continuar(this);
  def_.Profundizar();
}

void DescartarVentanaInforme(QWidget* ventana) {
  ventana->close();
  // Done by hand because closing enables the main window just when the definition asks for it, and
  // not again once the closing work has run.
  if (QWidget* principal = VentanaPrincipal()) principal->setEnabled(true);
}

void ContinuarVentana(QWidget* ventana) {
  if (!ventana || !ventana->isVisible()) return;
  // Enabled first, since a disabled window cannot take the focus.
  ventana->setEnabled(true);
  ventana->raise();
  ventana->activateWindow();
  // A report gives the focus to its grid, where its keys are caught; another window gives it to
  // the field that last had it, or takes it itself.
  if (auto* informe = qobject_cast<VentanaInforme*>(ventana); informe && informe->Vista())
    informe->Vista()->setFocus(Qt::ActiveWindowFocusReason);
  else if (QWidget* campo = ventana->focusWidget())
    campo->setFocus(Qt::ActiveWindowFocusReason);
  else
    ventana->setFocus(Qt::ActiveWindowFocusReason);
}

ContinuarInforme::~ContinuarInforme() {
  VentanaInforme* v = ventana_;
  // A window that was closed or disabled in the meantime is left as it is.
  if (!v || !v->isVisible() || !v->isEnabled()) return;
  // Another work window on top keeps the focus, for instance one that the drill-down left open.
  if (QWidget* arriba = VentanaTrabajoSuperior(); arriba && arriba != v) return;
  ContinuarVentana(v);
}

// The base answer: no key is the window's own, so eventFilter goes on to the common ones.
bool VentanaInforme::TeclaPropia(QKeyEvent*) { return false; }

bool VentanaInforme::AlmacenSigue() {
  // False tells the caller to stop at once. The close is queued, so it happens after the handler
  // that asked has returned and not underneath it.
  if (AlmacenEnSuLugar()) return true;
  // Renamed or deleted elsewhere: the store has been closed, and the window goes with it.
  QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
  return false;
}

bool VentanaInforme::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == vista_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Asked first, so a window's own keys can take the place of the common ones below.
    if (TeclaPropia(k)) return true;
    // The keys of the pattern, each with exactly the shift state of its row.
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    // With the keypad flag dropped, a digit on the keypad counts as the same key as in the main
    // row.
    const bool ctrl = m == Qt::ControlModifier, sin = m == Qt::NoModifier;
    if (k->key() == Qt::Key_F3 && m == Qt::ShiftModifier) {
      Buscar(true);
      return true;
    }
    // The strip goes before the plain F3 and F1 below, so a button that has the key is pressed
    // like a click and passes the gate; those two serve when no button answers.
    if (const int i = franja_->BotonDeTecla(*k)) {
      PulsarBoton(i);
      return true;
    }
    if (k->key() == Qt::Key_F3 && sin) {
      Buscar(false);
      return true;
    }
    if (k->key() == Qt::Key_F1 && sin) {
      AyudaInforme();
      return true;
    }
    // Keys of buttons the window does not show do nothing.
    if (ctrl && ((k->key() >= Qt::Key_1 && k->key() <= Qt::Key_9) || k->key() == Qt::Key_P || k->key() == Qt::Key_F))
      return true;
    if (ctrl && k->key() == Qt::Key_C) {
      CopiarSeleccionPortapapeles(grilla_);
      return true;
    }
    if (k->key() == Qt::Key_Escape && sin) {
      close();
      return true;
    }
  }
  return QDialog::eventFilter(objeto, e);
}

void VentanaInforme::keyPressEvent(QKeyEvent* e) {
  // Reached when the focus is outside the grid, on a strip control for instance. Going through
  // close() lets closeEvent save the controls, instead of leaving Escape to QDialog's own reject.
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

void VentanaInforme::closeEvent(QCloseEvent* e) {
  // A second close does none of this work again: the controls are not saved twice and Cerrada is
  // not repeated.
  if (!cerrada_) {
    cerrada_ = true;
    // Saved before AlCerrar and the signal, so whoever they call finds the final values.
    GuardarControles();
    controlesCargados_ = false;
    if (def_.AlCerrar) def_.AlCerrar();
    if (def_.HabilitarPrincipalAlCerrar) HabilitarVentanaPrincipal();
    emit Cerrada();
  }
  e->accept();
  hide();
}

bool GenerarInforme(const DefinicionListado& l, Cuadricula& grilla, bool mostrarAvance) {
  // Without progress a null pointer is passed, and the progress window is not touched.
  const ResultadoInforme r = ListarInforme(l, grilla, mostrarAvance ? &AvanceProceso() : nullptr);
  // The error is told here, so callers may ignore the result without hiding a failure from the
  // user.
  if (!r.Correcto) MsgBox(r.Mensaje, Msg::Aceptar | Msg::Critico, QStringLiteral("Error en el informe"));
  return r.Correcto;
}

}  // namespace velmara
