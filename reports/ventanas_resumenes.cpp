/*
 * Runs the three store summaries from menu click to filled window. Each Click function checks its
 * preconditions, rebuilds the work file when it is out of date or a rebuild is forced, and then
 * opens its window, which fills the grid from its own def_ lambdas. The general and periodic
 * summaries are modal and still open after a refused or failed build, while the one by insumo
 * stops there. The period lives in the store header, shared by the menu entry, the window's label
 * and title, and the period button.
 */
#include "reports/ventanas_resumenes.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

#include "editor/dialogo_periodo.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

// Titles are numbered from 1, so 28 reads t[27]. A number outside the table, or a blank title,
// gives the built-in text instead, so callers need not check the table's size.
QString TituloResumen(int n, const char* predeterminado) {
  const QStringList& t = TablasPrograma().TitulosInformes;
  if (n >= 1 && n <= t.size() && !t[n - 1].trimmed().isEmpty()) return t[n - 1];
  return QString::fromUtf8(predeterminado);
}

QString Hoy() { return QString::fromStdString(FormatearFecha(FechaHoy(), "/")); }
QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.trimmed().toStdString(), "/")); }

// Find, print, font and help on the first row from x = izquierda, the window's hidden
// buttons after them (they take no place).
std::vector<BotonInforme> BotonesComunes(int primeraCelda) {
  // The four take consecutive cells: from 3 they stand in 3, 4, 5 and 6.
  return {BotonBuscarInforme(primeraCelda), BotonImprimirInforme(primeraCelda + 1),
          BotonFuenteInforme(primeraCelda + 2), BotonAyudaInforme(primeraCelda + 3)};
}

// Keeps an entry and its cell number in the button list while showing nothing; its action is an
// empty lambda, so pressing it would do nothing.
BotonInforme Oculto(const char* tooltip, int celda) {
  BotonInforme b = BotonPropio(QString::fromUtf8(tooltip), celda, [] {});
  b.Visible = false;
  return b;
}

// Speaks up only for a blocked or failed build, the blocked one under its own title. Any other
// state passes in silence, so callers can hand over each result unchecked.
void AvisarResultado(const ResultadoResumen& r) {
  if (r.estado == ResultadoResumen::Bloqueado)
    MsgBox(r.Mensaje, Msg::Informacion, kTituloProcesoBloqueado);
  else if (r.estado == ResultadoResumen::Fallido)
    MsgBox(r.Mensaje, Msg::Exclamacion);
}

// A modal summary window over the main window, which stays enabled.
template <typename V, typename Carga>
void MostrarResumenModal(Carga&& carga) {
  // The window lives on the stack and is gone when this returns, so nothing may keep a pointer to
  // it. The load runs before the modal loop, so the grid is already filled when the user gets
  // control.
  V v(VentanaPrincipal());
  v.Definicion().HabilitarPrincipalAlCerrar = false;
  carga(v);
  EjecutarDialogo(v);
}

bool Existe(const QString& ruta) { return ExisteArchivo(ResolverNombre(ruta)); }

// Operators need "Acceso general" of the budget reports.
bool DerechoResumen(const char* nombre) {
  if (TieneDerecho(AreaInformesPresupuesto, DerechoAccesoGeneral)) return true;
  MsgBox(QStringLiteral("Su nivel de acceso no le permite acceder al ") + QString::fromUtf8(nombre), Msg::Critico);
  return false;
}

// One of the three movement files is enough to go on; the notice appears only when all of them are
// missing.
bool HayMovimientos() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  if (Existe(r.RutaSalidas) || Existe(r.RutaPagosMO) || Existe(r.RutaPagosGenerales)) return true;
  MsgBox(TextoAviso(AvisoInforme::N5), Msg::Informacion);
  return false;
}

// The files against which the general and periodic work files are checked for being out of date. A
// new source of either summary belongs here, or a change in it would not call for a rebuild.
QStringList FuentesResumenes() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  return {r.RutaInsumos, r.RutaPagosGenerales, r.RutaPagosMO, r.RutaContratos};
}

}  // namespace

// ---- ResuGral ----------------------------------------------------------------------------------

ResuGral::ResuGral(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("ResuGral");
  d.Caption = CaptionInforme(TituloResumen(28, "RESUMEN GENERAL"));
  d.Tira = QStringLiteral("tools18");
  d.AltoFranja = 40;
  d.IzquierdaFila1 = 10;
  d.AnchoMinimo = 300;
  d.NumeroListado = ListadoResumenGeneral;
  d.Botones = BotonesComunes(3);
  d.Botones.push_back(Oculto(" Fecha [Ctrl+1] ", 1));
  d.Botones.push_back(Oculto(" Documento [Ctrl+2] ", 2));
  d.SinEstilosListado = true;
  d.EstilosVentana = true;
  // Fills the grid directly instead of describing a listing. The figures come from
  // LeerResumenGeneral, which the menu entry calls before it opens the window.
  d.Listar = [this] {
    LlenarResumenGeneral(grilla_);
    return true;
  };
  d.TituloImpresion = [] { return TituloResumen(28, "RESUMEN GENERAL") + QStringLiteral(" [") + Hoy() + u']'; };
  d.NombreExportacion = QStringLiteral("RESUGRAL");
  // d is moved from here, so the object name below has to be read from def_.
  def_ = std::move(d);
  setObjectName(def_.Nombre);
}

void ResuGral::DisponerControles() {
  Label1()->hide();
  Line1()->hide();
}

// ---- ResuPeriodo -------------------------------------------------------------------------------

ResuPeriodo::ResuPeriodo(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("ResuPeriodo");
  d.Caption = TituloResumen(36, "RESUMEN PERIODICO") + QStringLiteral(" - ") + CabeceraAlmacen().NombreObra;
  d.Tira = QStringLiteral("tools6");
  d.AltoFranja = 66;
  d.IzquierdaFila1 = 20;
  d.AnchoMinimo = 470;
  d.NumeroListado = ListadoResumenPeriodico;
  // The period, the place of the hidden supplier choice, then find, print, font, help.
  d.Botones = {BotonPropio(QStringLiteral(" Período de Consulta [Ctrl+I] "), 4, [this] { CambiarPeriodo(); }),
               Oculto(" Elegir Proveedores [Ctrl+Tab] ", 5)};
  // The common buttons start at cell 6, after the period button in 4 and the hidden one in 5.
  // Cells 1 to 3 belong to the hidden order buttons added last.
  for (BotonInforme& b : BotonesComunes(6)) d.Botones.push_back(std::move(b));
  d.Botones.push_back(Oculto(" Fecha [Ctrl+1] ", 1));
  d.Botones.push_back(Oculto(" Insumo [Ctrl+2] ", 2));
  d.Botones.push_back(Oculto(" Tipo de Documento [Ctrl+3] ", 3));
  ControlFranja periodo = RotuloFranja(QStringLiteral("lblPeriodo"));
  periodo.Izquierda = 20;
  periodo.LineaInferior = true;
  d.Controles = {periodo};
  d.SinEstilosListado = true;
  d.EstilosVentana = true;
  d.Listar = [this] { return Llenar(); };
  d.TituloImpresion = [this] { return TituloResumen(36, "RESUMEN PERIODICO") + QStringLiteral(" [") + TextoPeriodo() + u']'; };
  d.NombreExportacion = QStringLiteral("RESUPERI");
  def_ = std::move(d);
  setObjectName(def_.Nombre);
}

QString ResuPeriodo::TextoPeriodo() const {
  const DatosCabecera& c = CabeceraAlmacen();
  return Fecha(c.DesdeResumenPeriodo) + QStringLiteral(" - ") + Fecha(c.HastaResumenPeriodo);
}

// Also called by CambiarPeriodo to refresh the label, so it must stay harmless when repeated. The
// label is resized because the new text may be wider than the old one.
void ResuPeriodo::DisponerControles() {
  Label1()->hide();
  Line1()->hide();
  if (QLabel* l = Rotulo(QStringLiteral("lblPeriodo"))) {
    l->setText(TextoPeriodo());
    l->adjustSize();
  }
}

// Keeps the outcome of the fill for TrasListar, which decides on the grid's visibility and tells
// any notice. It returns true even when there is a notice, which is not treated as a failed
// listing here.
bool ResuPeriodo::Llenar() {
  estado_ = LlenarGrillaResumenPeriodico(grilla_);
  avisar_ = !estado_.Aviso.isEmpty();
  return true;
}

void ResuPeriodo::TrasListar() {
  // A file of no months shows no grid.
  if (vista_) vista_->setVisible(estado_.Meses > 0 || !estado_.Aviso.isEmpty());
  // The flag is cleared before the box opens, so a notice is told once per fill even if this
  // method is entered again meanwhile.
  if (avisar_) {
    avisar_ = false;
    MsgBox(estado_.Aviso, Msg::Informacion, TituloResumen(36, "RESUMEN PERIODICO"));
  }
}

// The order matters: the new dates go into the header and are saved, the label is refreshed, and
// only then is the file rebuilt and listed. GenerarResumenPeriodico is given no period, so a
// rebuild before the header changes would not know the new one.
void ResuPeriodo::CambiarPeriodo() {
  ValoresMenusInformes& v = ValoresInformes();
  const QString guardado = v.PeriodoElegido;
  DatosCabecera& c = CabeceraAlmacen();
  const ResultadoPeriodo r =
      PedirPeriodo(c.DesdeResumenPeriodo + u'-' + c.HastaResumenPeriodo, false, this);
  // A cancelled dialog puts back the shared chosen period and leaves header, file and grid as they
  // were.
  if (r.DialogoAceptado == 0) {
    v.PeriodoElegido = guardado;
    return;
  }
  v.PeriodoElegido = r.PeriodoElegido;
  // The period is two dates of eight characters around a separator: "20240101-20240331" gives
  // "20240101" and "20240331".
  c.DesdeResumenPeriodo = r.PeriodoElegido.left(8);
  c.HastaResumenPeriodo = r.PeriodoElegido.right(8);
  GrabarCabeceraAlmacen();
  DisponerControles();
  AvisarResultado(GenerarResumenPeriodico());
  Listar();
}

bool ResuPeriodo::TeclaPropia(QKeyEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_I) {
    PulsarBoton(1);
    return true;
  }
  return false;
}

// ---- ResuInsu ----------------------------------------------------------------------------------

ResuInsu::ResuInsu(QWidget* padre) : VentanaInforme({}, padre) {
  // Looked up once, when the window is built; ModoPermitido relies on this value for as long as
  // the window lives.
  hayFrentes_ = !IndicesAlmacen().IndiceFrentes.Vacio();
  DefinicionInforme d;
  d.Nombre = QStringLiteral("ResuInsu");
  d.Caption = CaptionInforme(TituloResumen(26, "RESUMEN DE INSUMOS"));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools21");
  d.AnchoMinimo = 480;
  d.NumeroListado = ModoResumenInsumoCentro;
  d.Botones = {BotonOrden(QStringLiteral(" Insumo - Centro [Ctrl+1] "), 1, ModoResumenInsumoCentro),
               BotonOrden(QStringLiteral(" Centro - Insumo [Ctrl+2] "), 2, ModoResumenCentroInsumo),
               BotonOrden(QStringLiteral(" Frente - Insumo [Ctrl+3] "), 3, ModoResumenFrenteInsumo)};
  for (BotonInforme& b : BotonesComunes(4)) d.Botones.push_back(std::move(b));
  d.BotonSegundaFila = 4;
  // Answers whether an order may be chosen. Only the order by front can be refused, when the store
  // has no fronts, and the user is told why.
  d.ModoPermitido = [this](int modo) {
    if (modo != ModoResumenFrenteInsumo || hayFrentes_) return true;
    MsgBox(QStringLiteral("No hay Frentes en este almacén"), Msg::Informacion);
    return false;
  };
  d.Listado = [this] { return DefinicionListadoResumenInsumos(def_.NumeroListado); };
  d.CompletarListado = [this] {
    // The group's name (a front's code when it has none) and the codes beside it keep
    // their zeros in an export.
    ConfigImpresionActual().ColumnasTexto = {0, 1, 2};
    CompletarResumenInsumos(def_.NumeroListado, grilla_);
  };
  d.TituloImpresion = [this] { return def_.Caption; };
  d.NombreExportacion = QStringLiteral("RESUINSU");
  def_ = std::move(d);
  setObjectName(def_.Nombre);
}

// ---- The menus ---------------------------------------------------------------------------------

void ClickResumenGeneral() {
  // The checks stop at the first refusal, so a user without the right gets a single message and is
  // not asked about rebuilding.
  if (!DerechoResumen("RESUMEN GENERAL") || !HayMovimientos() || !ConfirmarReconstruccion()) return;
  bool forzar = false;
  // Cancel leaves the command, Yes recalculates the budget and forces a rebuild, and No goes on
  // with a rebuild only if the file is out of date.
  if (ValidarPresupuestoAsociado()) {
    const int r = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta,
                         QStringLiteral("Resúmen General"));
    if (r == RespCancelar) return;
    if (r == RespSi) {
      // Nothing is computed after a refused or failed recalculation (told already).
      if (Servicios().ActualizarPresupuestoVinculado && !Servicios().ActualizarPresupuestoVinculado(true, true)) return;
      forzar = true;
    }
  }
  if (forzar || ArchivoTrabajoVencido(RutasAlmacen().RutaResumenGeneral, FuentesResumenes()))
    AvisarResultado(CalcularResumenGeneral());
  // A refused computation shows what the kept file holds.
  LeerResumenGeneral();
  MostrarResumenModal<ResuGral>([](ResuGral& v) { v.Cargar(); });
}

void ClickResumenPeriodico() {
  if (!DerechoResumen("RESUMEN PERIODICO") || !HayMovimientos() || !ConfirmarReconstruccion()) return;
  DatosCabecera& c = CabeceraAlmacen();
  QString desde = c.DesdeResumenPeriodo, hasta = c.HastaResumenPeriodo;
  bool cambio = false;
  // Works on copies of the dates, so the header takes the new period only once this step has been
  // accepted.
  if (!PasoPeriodo(desde, hasta, &cambio)) return;
  c.DesdeResumenPeriodo = desde;
  c.HastaResumenPeriodo = hasta;
  GrabarCabeceraAlmacen();
  // A changed period forces a rebuild even when no source file is newer, because the stored months
  // belong to the old dates.
  if (cambio || ArchivoTrabajoVencido(RutasAlmacen().RutaResumenPeriodico, FuentesResumenes()))
    AvisarResultado(GenerarResumenPeriodico());
  MostrarResumenModal<ResuPeriodo>([](ResuPeriodo& v) { v.Cargar(); });
}

void ClickResumenInsumos() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N2), Msg::Informacion);
    return;
  }
  if (!HayCentros()) {
    MsgBox(TextoAviso(AvisoInforme::N3), Msg::Informacion);
    return;
  }
  const TablaRutasAlmacen& r = RutasAlmacen();
  if (!Existe(r.RutaSalidas)) {
    MsgBox(TextoAviso(AvisoInforme::N7), Msg::Informacion);
    return;
  }
  // Only an out-of-date file leads to the question; a current one is shown at once. Any answer but
  // Yes opens nothing, so old figures are not shown as if they were current.
  if (ArchivoTrabajoVencido(r.RutaResumenInsumos, {r.RutaInsumos, r.RutaCentros, r.RutaSalidas})) {
    LineasPregunta l;
    l.W = QStringLiteral("Resumen");
    l.V = QStringLiteral("documentos grabados");
    l.titulo = QStringLiteral("Reconstruir Resumen ");
    if (MsgBox(TextoPregunta(PreguntaInforme::C, l), Msg::SiNo | Msg::Pregunta, TituloPregunta(PreguntaInforme::C, l)) !=
        RespSi)
      return;
    const ResultadoResumen hecho = GenerarResumenInsumos(&AvanceProceso());
    if (!hecho) {
      AvisarResultado(hecho);
      return;
    }
  }
  MostrarVentanaInforme<ResuInsu>([](ResuInsu* v) { v->Cargar(); });
}

// Until this has run, the three menu names are not tied to these handlers.
void RegistrarMenusResumenes() {
  RegistrarOrdenMenu(QStringLiteral("mnuResumenGeneral"), [] { ClickResumenGeneral(); });
  RegistrarOrdenMenu(QStringLiteral("mnuResumenPeriodico"), [] { ClickResumenPeriodico(); });
  RegistrarOrdenMenu(QStringLiteral("mnuResumenInsumos"), [] { ClickResumenInsumos(); });
}

}  // namespace velmara
