/*
 * Shows the payment sheet of one payment kind, general or labour, up to a cut-off date, for all
 * contracts or a chosen one. MostrarPlanilla generates the work files first and opens the window
 * only if that succeeds; CargarPlanilla then writes the list of dates and loads the grid. A new
 * date or contract comes back through Retorno, which runs Generar and then Listar, while the check
 * boxes for contracts and breakdown call Generar from their change hook. The chosen contract, the
 * date and the options live in the shared configuration, not in the window, so they outlast it.
 * The contract code is also kept in a file of the store, written on closing and read before the
 * next sheet is generated.
 */
#include "contracts/ventanas/ventana_planilla.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>

#include "contracts/llenar_planilla.h"
#include "contracts/pagos.h"
#include "contracts/planilla_pagos.h"
#include "contracts/registros_contrato.h"
#include "editor/listas_estandar.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/aspecto.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

// Where the contract pick window was left, for the next time.
struct PosicionContratos {
  // Both count from 1, so the first opening starts on the first record and the first row.
  int Tope = 1, Fila = 1;
};
// One position for the whole run of the program, shared by the sheets of both kinds and lost on
// exit.
PosicionContratos& VentanaContratos() {
  static PosicionContratos p;
  return p;
}

// Any kind other than labour gets the general payments file; RutaFechas makes the same choice for
// the list of dates.
QString RutaPagos(int tipo) {
  return ResolverNombre(tipo == TipoPagoManoObra ? RutasAlmacen().RutaPagosMO : RutasAlmacen().RutaPagosGenerales);
}

// A text file whose first line is the contract code; Descargar writes it and LeerContratoElegido
// reads it.
QString RutaContratoElegido() { return ResolverNombre(RutasAlmacen().RutaContratoPlanilla); }

// Tools (1-based buttons of the strip).
enum Herramienta { HFecha = 1, HContratos, HHistorial, HBuscar, HImprimir, HFuente, HAyuda };

constexpr int kArribaHerramientas = 16;
constexpr int kAltoHerramienta = 26;

}  // namespace

// The base is built with an empty definition because it is constructed before tipo_ has its value,
// and Definir needs tipo_ for the caption. The real definition is therefore assigned in the body,
// and the object name after it.
Planilla::Planilla(int tipoPlanilla, QWidget* padre) : VentanaInforme({}, padre), tipo_(tipoPlanilla) {
  def_ = Definir();
  setObjectName(def_.Nombre);
}

// Needs tipo_ already set. The hooks stored here capture this window, so the definition must not
// be used once the window is gone.
DefinicionInforme Planilla::Definir() {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("Planilla");
  d.Caption = tipo_ == TipoPagoManoObra ? QStringLiteral("PLANILLA DE PAGOS MANO DE OBRA")
                                        : QStringLiteral("PLANILLA DE PAGOS CONTRATOS GENERALES");
  d.Etiqueta = QString();
  d.Tira = QStringLiteral("tools14");
  d.IzquierdaFila1 = 20;
  d.ArribaFila1 = kArribaHerramientas;
  // Starting height only: DisponerControles raises it when the three information lines need more
  // room.
  d.AltoFranja = 100;
  d.AnchoLinea = 1;
  d.AnchoMinimo = 660;
  d.ContextoAyuda = 21;
  d.NumeroListado = 1;
  // The identifiers given here are the ones TeclaPropia presses and HabilitarHerramientas
  // switches, so a button and its key share one action.
  d.Botones = {
      BotonPropio(QStringLiteral(" Fecha de Corte [Ctrl+I] "), HFecha, [this] { ElegirFecha(); }),
      BotonPropio(QStringLiteral(" Elegir Contratos [Ctrl+Tab] "), HContratos, [this] { ElegirContrato(); }),
      BotonPropio(QStringLiteral(" Historial del Contrato [Ctrl+H] "), HHistorial, [this] { HistorialContrato(); }),
      BotonBuscarInforme(HBuscar),
      BotonPropio(QStringLiteral(" Imprimir el informe [Ctrl+P] "), HImprimir, [this] { TXT(); }),
      BotonFuenteInforme(HFuente),
      BotonAyudaInforme(HAyuda)};
  // The three options one under the other after the tools; all contracts and the breakdown
  // build the sheet again.
  ControlFranja centros = CasillaFranja(QStringLiteral("chkTodosCentros"), QStringLiteral("Todos los &Centros"),
                                        &OpcionesInformes::PlanillaTodosCentros);
  centros.TrasBoton = HAyuda;
  centros.Separacion = 24;
  ControlFranja contratos = CasillaFranja(QStringLiteral("chkTodosProveedores"), QStringLiteral("Todos los Con&tratos"),
                                          &OpcionesInformes::TodosContratistasPlanilla);
  ControlFranja desglosar = CasillaFranja(QStringLiteral("chkDesglosar"), QStringLiteral("&Desglosar Anteriores"),
                                          &OpcionesInformes::DesglosarAnterioresPlanilla);
  for (ControlFranja* c : {&contratos, &desglosar}) {
    c->Debajo = true;
    c->GuardarAlCambiar = true;
    // The tools are switched before the sheet is built, so they match the box even when Generar
    // fails and returns false.
    c->AlCambiar = [this] {
      HabilitarHerramientas();
      return Generar();
    };
  }
  d.Controles = {centros,
                 contratos,
                 desglosar,
                 RotuloFranja(QStringLiteral("lblInfo1")),
                 RotuloFranja(QStringLiteral("lblInfo2")),
                 RotuloFranja(QStringLiteral("lblInfo3"))};
  d.Listar = [this] { return Llenar(); };
  d.AlCerrar = [this] { Descargar(); };
  return d;
}

// The list of payment dates of this kind: CargarPlanilla writes it from the payments file and
// ElegirFecha shows it.
QString Planilla::RutaFechas() const {
  return ResolverNombre(tipo_ == TipoPagoManoObra ? RutasAlmacen().RutaFormatoPlanillaMO
                                                  : RutasAlmacen().RutaFormatoPlanillaGeneral);
}

// Reads the check box, so it needs the window built; MostrarPlanilla, which runs before there is
// one, reads the stored option instead.
bool Planilla::TodosContratos() { return chkTodosProveedores()->isChecked(); }

namespace {
// The record of the chosen contract, 0 for none: a blank code names no contract, as it
// gives the sheet no contract either.
NumeroRegistro ContratoElegido() {
  const std::string codigo = ACp1252(OpcionesVentanasInforme().PlanillaContratista.trimmed());
  return codigo.empty() ? 0 : IndiceBuscarCodigo(IndicesAlmacen().IndiceContratos, codigo, -1);
}
// The contract chosen last time in this store.
void LeerContratoElegido() {
  std::vector<std::string> kj;
  if (ExisteArchivo(RutaContratoElegido()) && LeerLineasTexto(RutaContratoElegido(), &kj) && !kj.empty())
    OpcionesVentanasInforme().PlanillaContratista = DeCp1252(RecortarEspacios(kj[0]));
}
}  // namespace

// Expects the work files of the sheet already generated, as MostrarPlanilla does. If the list of
// dates can't be written the user is told, and the sheet is loaded all the same.
void Planilla::CargarPlanilla() {
  LeerContratoElegido();
  {
    PunteroEspera espera;
    QString error;
    if (!GenerarFechas(RutaPagos(tipo_), RutaFechas(), &error)) MsgBox(error, Msg::Exclamacion);
  }
  Cargar();
  HabilitarHerramientas();
}

void Planilla::DisponerControles() {
  Label1()->hide();
  Line1()->hide();
  // The options and lines take the panel's colour as their background.
  for (QWidget* w : std::initializer_list<QWidget*>{chkTodosCentros(), chkTodosProveedores(), chkDesglosar(),
                                                    lblInfo(1), lblInfo(2), lblInfo(3)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorDesdeValor(Config().FondoPanel));
    w->setPalette(p);
  }
  // The information lines under the tools; the strip grows when the screen's font leaves
  // the third line no room.
  int yl = kArribaHerramientas + kAltoHerramienta + 8;
  for (int i = 1; i <= 3; ++i) {
    QLabel* l = lblInfo(i);
    l->move(BotonesHerramienta().front().left, yl);
    // At least 600 wide, because the texts are set later by Informacion, which also fits the width
    // to the room left by the options.
    l->resize(std::max(l->sizeHint().width(), 600), l->sizeHint().height());
    yl += l->sizeHint().height() + 4;
  }
  // The lines start at 16 + 26 + 8 = 50. With labels 16 high, yl ends at 50 + 3 * 20 = 110 and the
  // strip becomes 112; with labels 12 high it ends at 98 and the strip keeps its 100.
  def_.AltoFranja = std::max(100, yl + 2);
  // The bar already exists with its former height, so changing the definition alone would not
  // resize it.
  picBarra()->setFixedHeight(def_.AltoFranja);
}

// Choosing a contract, its history and the breakdown make sense for a single contract only. The
// breakdown box is disabled but keeps its tick, which is why Llenar and Generar also test that not
// all contracts are selected.
void Planilla::HabilitarHerramientas() {
  const bool uno = !TodosContratos();
  imgTool(HContratos)->setEnabled(uno);
  imgTool(HHistorial)->setEnabled(uno);
  chkDesglosar()->setEnabled(uno);
}

// Writes the cut-off date on the first line, the contract on the second and its contractor on the
// third. The second line has a text of its own for all contracts and for no valid choice; in both
// cases the third stays empty.
void Planilla::Informacion() {
  QLabel* lblInfo1 = lblInfo(1);
  QLabel* lblInfo2 = lblInfo(2);
  QLabel* lblInfo3 = lblInfo(3);
  lblInfo1->setText(QStringLiteral("[FECHA DE CORTE: ") +
                    DeCp1252(ConvertirFechaTexto(ACp1252(Config().FechaPlanillaGeneral))) + u']');
  lblInfo2->clear();
  lblInfo3->clear();
  // With all contracts selected the index isn't searched: the code kept from an earlier choice
  // must not appear.
  const NumeroRegistro n = TodosContratos() ? 0 : ContratoElegido();
  std::string k;
  if (TodosContratos()) {
    lblInfo2->setText(QStringLiteral("[Todos los Contratos]"));
  } else if (n <= 0 || !LeerRegistro(ResolverNombre(RutasAlmacen().RutaContratos), RegContrato::Largo, n, &k)) {
    lblInfo2->setText(QStringLiteral("[No hay selección]"));
  } else {
    const std::string contratista = CampoContrato(k, RegContrato::Contratista);
    lblInfo2->setText(QStringLiteral("[CONTRATO: ") + DeCp1252(CampoContrato(k, RegContrato::Codigo)) +
                      QStringLiteral(" - NUMERO: ") + DeCp1252(CampoContrato(k, RegContrato::ContratoNo)) +
                      QStringLiteral(" - ") + DeCp1252(CampoContrato(k, RegContrato::Observaciones)) + u']');
    std::string nombre;
    // A contractor missing from the index or its file leaves the name empty, and the line still
    // shows the code.
    const NumeroRegistro p = IndiceBuscarCodigo(IndicesAlmacen().IndiceProveedores, contratista, -1);
    std::string pr;
    if (p > 0 && LeerRegistro(ResolverNombre(RutasAlmacen().RutaProveedores), RegProveedor::Largo, p, &pr))
      nombre = LeerCampoRecortado(pr, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa));
    lblInfo3->setText(QStringLiteral("[CONTRATISTA: ") + DeCp1252(contratista) + QStringLiteral(" - ") +
                      DeCp1252(nombre) + u']');
  }
  // The lines end before the options at their right (a long contract line would run under
  // them): cut with "..." there, the whole line in the tip.
  const int opciones = chkTodosCentros()->x() > lblInfo1->x() ? chkTodosCentros()->x() - 8 : picBarra()->width();
  for (QLabel* l : {lblInfo1, lblInfo2, lblInfo3}) {
    const QString entera = l->text();
    // The floor of 40 keeps the width positive when the options stand very close to the start of
    // the lines.
    const int ancho = std::max(40, opciones - l->x());
    l->setToolTip(entera);
    if (l->fontMetrics().horizontalAdvance(entera) > ancho)
      l->setText(l->fontMetrics().elidedText(entera, Qt::ElideRight, ancho));
    // The usual minimum of 600 gives way to the limit: in the case of 372 above, the label is 372
    // wide and doesn't cover the options.
    l->resize(std::min(std::max(l->sizeHint().width(), 600), ancho), l->height());
  }
}

// Fills the grid from what Generar last built, without building it again. The information lines
// are renewed first, so they show the current choice even if the filling fails.
bool Planilla::Llenar() {
  Informacion();
  // The same condition Generar uses, so the grid is filled in the form the sheet was built in.
  const bool desglosar = chkDesglosar()->isChecked() && !TodosContratos();
  const ResultadoInforme r = LlenarPlanilla(grilla_, chkTodosCentros()->isChecked(), desglosar);
  if (!r.Correcto) MsgBox(r.Mensaje, Msg::Aceptar | Msg::Critico, QStringLiteral("Error en el informe"));
  return r.Correcto;
}

// Builds the work files from the current options and leaves the grid alone; Retorno lists
// afterwards only when this returns true.
bool Planilla::Generar() {
  const OpcionesInformes& o = OpcionesVentanasInforme();
  const bool todos = TodosContratos();
  ResultadoPlanilla r;
  {
    // The inner block ends the wait cursor before any message is shown.
    PunteroEspera espera;
    r = GenerarPlanillaPagos(tipo_, todos, ACp1252(o.PlanillaContratista),
                             ACp1252(Config().FechaPlanillaGeneral), chkDesglosar()->isChecked() && !todos);
  }
  // A failure leaves the former work files, and the grid shows them as it did.
  if (!r.Correcto) MsgBox(r.Mensaje, Msg::Exclamacion);
  return r.Correcto;
}

// Shows the file of dates as a list of one column that takes the whole record of 8 characters. The
// answer goes to Retorno with 2, the mark of a date.
void Planilla::ElegirFecha() {
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = RutaFechas();
  p.LargoRegistroVentana = 8;
  p.TituloVentana = QStringLiteral(" Fechas de Pagos ");
  p.ColumnaNumeroVentana = 0;
  p.FilasTituloVentana = 1;
  AgregarColumnaVentana(&p, {1, 8}, QStringLiteral(" Fecha "), 200, QStringLiteral("FFFFFFFF"), 0);
  p.IzquierdaVentana = x() + 20;
  p.ArribaVentana = y() + 50;
  p.FuenteVentana = QStringLiteral("Arial");
  p.TamanoFuenteVentana = 9;
  p.FuenteTitulosVentana = QStringLiteral("Arial");
  p.TamanoFuenteTitulosVentana = 9;
  p.NegrillaTitulosVentana = 0;
  p.CursivaTitulosVentana = 0;
  p.ColorTitulosVentana = 0x0000FF;       // light red
  p.ColorFondoTitulosVentana = 0xC0C0C0;  // light grey
  p.ColorDivisionesVentana = 0;
  p.ColorTextoVentana = 0;
  p.ColorLineasVentana = 0xC0C0C0;
  p.NumeroVentana = 47;
  p.AyudaVentana = 0;
  p.PermitirExplorar = 0;
  p.EtiquetaRetornoVentana = [this](const QString& t) { Retorno(2, t); };
  MostrarListaInforme(p, this);
}

// The button is disabled while all contracts are selected, but Ctrl+Tab still arrives here, and
// the message tells the user why there is no list.
void Planilla::ElegirContrato() {
  if (TodosContratos()) {
    MsgBox(QStringLiteral("Debe desactivar la opción <Todos los Contratos> para elegir uno"), Msg::Informacion);
    return;
  }
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Contratos);
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  AgregarColumnaLista(l, d.Campo(RegContrato::TotalNominal), QStringLiteral(" Total Nominal "), 80, 1,
                      QStringLiteral("#######0.00"));
  AgregarColumnaLista(l, d.Campo(RegContrato::TotalNeto), QStringLiteral(" Total Neto "), 80, 1,
                      QStringLiteral("#######0.00"));
  l.Ruta = [] { return ResolverNombre(RutasAlmacen().RutaContratos); };
  l.DesplazamientoX = 90;
  l.DesplazamientoY = 50;
  l.NumeroVentana = 4;
  l.ExtensionExplorar = QStringLiteral("CON");
  l.FiltroExplorar = QStringLiteral("Contratos (*.CON)|*.CON");
  ParametrosVentana p = ParametrosDeLista(l, QPoint(x(), y()));
  // The list opens where it was left; the position is stored again after it closes, whether or not
  // a contract was picked.
  p.PrimerRegistroVentana = VentanaContratos().Tope;
  p.RenglonActualVentana = VentanaContratos().Fila;
  p.EtiquetaRetornoVentana = [this](const QString& t) { Retorno(1, t); };
  const ResultadoVentana r = MostrarListaInforme(p, this);
  VentanaContratos().Tope = r.PrimerRegistroVentana;
  VentanaContratos().Fila = r.RenglonActualVentana;
}

// i is 1 for a contract code and 2 for a date. A blank answer or the Ctrl+Tab reply changes
// nothing and builds nothing.
void Planilla::Retorno(int i, const QString& texto) {
  if (texto.trimmed().isEmpty() || texto == kRespuestaControlTab) return;
  if (i == 1)
    OpcionesVentanasInforme().PlanillaContratista = texto;
  else
    Config().FechaPlanillaGeneral = texto;
  // After a failure the grid isn't listed again and keeps the rows it had.
  if (Generar()) Listar();
}

// Opens the history for the chosen contract, reached from the button, Ctrl+H or a double click on
// a data row.
void Planilla::HistorialContrato() {
  if (TodosContratos()) {
    MsgBox(QStringLiteral("Debe desactivar la opción <Todos los Contratos> para ver el historial de un solo Contrato"),
           Msg::Informacion);
    return;
  }
  // One of the two payment files is enough, whichever kind this sheet shows.
  if (!ExisteArchivo(RutaPagos(TipoPagoGeneral)) && !ExisteArchivo(RutaPagos(TipoPagoManoObra))) {
    MsgBox(QStringLiteral("No hay registrado ningún Pago\ren el almacén."), Msg::Aceptar | Msg::Informacion);
    return;
  }
  NumeroRegistro n = 0;
  {
    PunteroEspera espera;
    n = ContratoElegido();
  }
  // No contract chosen, or its code isn't in the index; the second information line already says
  // there is no selection.
  if (n <= 0) return;
  // The history hook receives only the name of its caller, so the contract has to be marked before
  // the hook is called.
  const ResultadoTransaccion r = MarcarContratoHistorial(n);
  if (!r.Correcto) {
    MsgBox(r.Mensaje(), Msg::Exclamacion);
    return;
  }
  if (EnganchesInforme().AbrirHistorial)
    EnganchesInforme().AbrirHistorial(QStringLiteral("PLANILLA"));
  else
    AvisarNoDisponible();
}

// Writes the grid to a text report headed by the names of the work and its owner. The titles are
// cleared first so that none from an earlier print remains.
void Planilla::TXT() {
  AplicarColumnasTexto();
  LimpiarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[1] = CabeceraAlmacen().NombreObra;
  c.Titulos[2] = CabeceraAlmacen().PropietarioObra;
  // The activity names each row: it prints again on every column strip.
  ImprimirCuadriculaInforme(CarpetaPrograma() + QStringLiteral("PLANILLA.TXT"), grilla_, 1, this, 1);
}

// Returns true for a key handled here and false for the rest, which are left to the caller.
bool Planilla::TeclaPropia(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (ctrl && e->key() == Qt::Key_I) {
    PulsarBoton(HFecha);
    return true;
  }
  // Qt reports Tab with Shift as Key_Backtab, so both are tested and Ctrl+Shift+Tab works as well.
  if (ctrl && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
    if (TodosContratos())
      ElegirContrato();  // tells why not
    else
      PulsarBoton(HContratos);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_H) {
    // The disabled button can't be pressed, so the method is called directly to show its message.
    if (TodosContratos())
      HistorialContrato();
    else
      PulsarBoton(HHistorial);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_P) {
    PulsarBoton(HImprimir);
    return true;
  }
  return false;
}

// A double click on the heading rows keeps the behaviour of the base window. On a data row it
// opens the history, and with all contracts selected it does nothing, without the message the key
// gives.
void Planilla::DobleClickDatos() {
  if (grilla_.Row() < grilla_.FixedRows()) {
    VentanaInforme::DobleClickDatos();
    return;
  }
  if (!TodosContratos()) HistorialContrato();
}

// Runs on closing. A blank code isn't written, so the file keeps the last contract that was really
// chosen.
void Planilla::Descargar() {
  OpcionesInformes& o = OpcionesVentanasInforme();
  const QString codigo = o.PlanillaContratista.trimmed();
  if (!codigo.isEmpty() && !GrabarLineasTexto(RutaContratoElegido(), {ACp1252(codigo)}))
    MsgBox(QStringLiteral("No fue posible grabar el archivo ") + RutaContratoElegido(), Msg::Exclamacion);
}

// Entry from the menus. Nothing opens when there are no payments of this kind or when the sheet
// can't be generated.
void MostrarPlanilla(int tipo) {
  const QString pagos = RutaPagos(tipo);
  // A file shorter than one record holds no payment and counts as missing.
  if (!ExisteArchivo(pagos) || QFileInfo(pagos).size() < RegPago::Largo) {
    MsgBox(tipo == TipoPagoManoObra ? QStringLiteral("No se han registrado Pagos por Contratos de Mano de Obra")
                                    : QStringLiteral("No se han registrado Pagos por Contratos Generales"),
           Msg::Informacion);
    return;
  }
  // A sheet already open keeps its options first; the new one starts from them.
  if (Planilla* v = VentanaPlanillaAbierta()) v->close();
  // The sheet is built for the contract the window will name.
  LeerContratoElegido();
  Configuracion& c = Config();
  // The date is shared by both kinds of sheet; today's is set only when none has been chosen yet.
  if (c.FechaPlanillaGeneral.trimmed().isEmpty()) c.FechaPlanillaGeneral = QString::fromStdString(FechaHoy());
  const OpcionesInformes& o = OpcionesVentanasInforme();
  const bool todos = o.TodosContratistasPlanilla != 0;
  ResultadoPlanilla r;
  {
    PunteroEspera espera;
    // Built before the window exists, so the options come from the configuration and not from the
    // check boxes. The breakdown is dropped for all contracts, as in Generar.
    r = GenerarPlanillaPagos(tipo, todos, ACp1252(o.PlanillaContratista),
                             ACp1252(c.FechaPlanillaGeneral), o.DesglosarAnterioresPlanilla != 0 && !todos);
  }
  if (!r.Correcto) {
    MsgBox(r.Mensaje, Msg::Exclamacion);
    return;
  }
  MostrarVentanaInforme<Planilla>([](Planilla* v) { v->CargarPlanilla(); }, tipo);
}

Planilla* VentanaPlanillaAbierta() { return VentanaInformeAbierta<Planilla>(); }

// Ties the two menu orders to the sheet of each kind; it has to run before those menu entries can
// open anything.
void RegistrarMenusPlanillas() {
  RegistrarOrdenMenu(QStringLiteral("mnuPlanillasGenerales"), [] { MostrarPlanilla(TipoPagoGeneral); });
  RegistrarOrdenMenu(QStringLiteral("mnuPlanillasMO"), [] { MostrarPlanilla(TipoPagoManoObra); });
}

}  // namespace velmara
