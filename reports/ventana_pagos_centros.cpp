/*
 * Shows what was paid on cost centres in a period and can write the paid quantities as progress
 * into the linked budget's schedule. The constructor fills def_ with buttons, check boxes and
 * callbacks; CargarResumen then restores the controls, settles whether progress may be applied and
 * loads the listing. The period lives in the store header, so a new one is saved there and the
 * work file generated again, while newly marked centres need just a new listing. Progress is read
 * back from the grid, so what is on screen decides what is written.
 */
#include "reports/ventana_pagos_centros.h"

#include <QCheckBox>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>

#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "contracts/planilla_pagos.h"
#include "editor/dialogo_periodo.h"
#include "editor/listas_estandar.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/nombres_archivo.h"
#include "reporting/config_impresion.h"
#include "reporting/menus_informes.h"
#include "reports/resumen_centros.h"
#include "reports/resumen_pagos_centros.h"
#include "reports/ventana_resumen_centros.h"
#include "shell/menus_logica.h"

namespace velmara {

namespace {

QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

// Reads the header at each call, so the print title follows a new period by itself, while the
// label has to be set again.
QString TextoPeriodo() {
  const DatosCabecera& c = CabeceraAlmacen();
  return Fecha(c.DesdePagosCentros) + QStringLiteral(" - ") + Fecha(c.HastaPagosCentros);
}

const QString kTituloAvances = QStringLiteral("Aplicar Avances");

}  // namespace

ResuPagosC::ResuPagosC(QWidget* padre) : VentanaInforme({}, padre) {
  // The base is built with an empty definition and filled here, since the callbacks below capture
  // this.
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("ResuPagosC");
  d.Caption = TituloInforme(27) + QStringLiteral(" - ") + CabeceraAlmacen().NombreObra;
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools24");
  d.AnchoMinimo = 500;
  d.ContextoAyuda = 25;
  d.NumeroListado = ModoPagosCentrosCodigo;
  // Other code counts on these positions: CargarResumen replaces Botones[3], which is button 4,
  // and TeclaPropia presses buttons 3 and 5. A button that moves must be changed there too.
  d.Botones = {BotonOrden(QStringLiteral(" Código Ctrl+1] "), 1, ModoPagosCentrosCodigo),
               BotonOrden(QStringLiteral(" Centro [Ctrl+2] "), 2, ModoPagosCentrosCentro),
               BotonPropio(QStringLiteral(" Período [Ctrl+I] "), 3, [this] { CambiarPeriodo(); }),
               BotonPropio(QStringLiteral(" Aplicar Avances al Cronograma "), 4, [this] { AplicarAvances(); }),
               BotonPropio(QStringLiteral(" Elegir [Ctrl+Tab] "), 5, [this] { ElegirCentros(); }),
               BotonBuscarInforme(6),
               BotonImprimirInforme(7),
               BotonFuenteInforme(8),
               BotonAyudaInforme(9)};
  d.BotonSegundaFila = 5;
  d.IzquierdaFila1 = 150;
  ControlFranja generales = CasillaFranja(QStringLiteral("chkPGR"), QStringLiteral("Pagos Generales"),
                                          &OpcionesInformes::ResumenPagosGenerales);
  generales.TrasBoton = 4;
  ControlFranja manoObra =
      CasillaFranja(QStringLiteral("chkPMO"), QStringLiteral("Pagos M.O."), &OpcionesInformes::ResumenPagosManoObra);
  manoObra.AlargaLinea = true;
  // Never both off: the other comes back on, quietly.
  generales.AlCambiar = [this] {
    if (!chkPGR()->isChecked() && !chkPMO()->isChecked()) {
      // The blocker lasts to the end of this block, so the slots of chkPMO do not run for the
      // correction and the user's click on chkPGR stays the one change handled.
      const QSignalBlocker b(chkPMO());
      chkPMO()->setChecked(true);
    }
    return true;
  };
  manoObra.AlCambiar = [this] {
    if (!chkPGR()->isChecked() && !chkPMO()->isChecked()) {
      const QSignalBlocker b(chkPGR());
      chkPGR()->setChecked(true);
    }
    return true;
  };
  ControlFranja marcados =
      CasillaFranja(QStringLiteral("chkMarcados"), QStringLiteral("&Marcados"), &OpcionesInformes::MarcadosResumen);
  marcados.TrasBoton = 9;
  ControlFranja periodo = RotuloFranja(QStringLiteral("lblPeriodo"));
  periodo.TrasBoton = 8;
  periodo.Izquierda = 6;
  d.Controles = {generales, manoObra, marcados, periodo};
  // The marks go into the work file before the listing, which is told to filter by them. A failure
  // to mark is shown, but the listing still follows.
  d.Listado = [this] {
    if (chkMarcados()->isChecked()) {
      const ResultadoTrabajo r = MarcarElegidosTrabajo(RutasAlmacen().RutaResumenPagosCentros, LargoResumenPagoCentro,
                                                       PosMarcaPagosCentros);
      if (!r.Correcto()) MsgBox(r.error, Msg::Critico, QStringLiteral("Error en el informe"));
    }
    // The print configuration is shared with the other report windows, which write this entry too,
    // so it is set at each listing and not once in the constructor.
    ConfigImpresionActual().ColumnasTexto[1] = 1;
    return ListadoPagosCentros(def_.NumeroListado, chkPGR()->isChecked(), chkPMO()->isChecked(),
                               chkMarcados()->isChecked());
  };
  d.Profundizar = [this] { VerHistorialCentro(); };
  d.TituloImpresion = [] { return TituloInforme(27) + QStringLiteral(" [") + TextoPeriodo() + u']'; };
  d.NombreExportacion = QStringLiteral("RESUPAGC");
  setObjectName(d.Nombre);
}

// Controls come first because the check boxes and the label are used right after, and Cargar comes
// once def_ has its final margins and buttons.
void ResuPagosC::CargarResumen() {
  CargarControles();
  // The restored options may have both boxes off. General payments are then switched on, so the
  // first listing has a kind of payment to show.
  if (!chkPGR()->isChecked() && !chkPMO()->isChecked()) {
    const QSignalBlocker b(chkPGR());
    chkPGR()->setChecked(true);
  }
  // The text goes in before the width is measured for the margin: a label 200 wide puts the
  // buttons at 6 + 200 + 8 = 214, while one 100 wide leaves them at the minimum of 150.
  lblPeriodo()->setText(TextoPeriodo());
  lblPeriodo()->adjustSize();
  // The buttons start far enough right for the whole period to show before them.
  def_.IzquierdaFila1 = def_.IzquierdaFila2 = std::max(150, 6 + lblPeriodo()->sizeHint().width() + 8);
  const DatosCabecera& c = CabeceraAlmacen();
  ValoresInformes().PeriodoElegido = c.DesdePagosCentros + u'-' + c.HastaPagosCentros;
  // Progress goes only to a usable linked budget whose schedule exists.
  avances_ = ValidarPresupuestoAsociado();
  // The budget's file paths have to be assigned before its schedule can be read. A failed read
  // turns avances_ off again, so it ends true only when both steps succeed.
  if (avances_) {
    AsignarArchivosPresupuesto(CabeceraAlmacen().PresupuestoAsociado);
    avances_ = LeerCronogramaPresupuesto();
  }
  // Emptying the action makes button 4 do nothing even if it is pressed by code; greying its image
  // has to wait until Cargar has run.
  if (!avances_) def_.Botones[3].Propia = [] {};
  Cargar();
  if (!avances_ && imgTool(4)) imgTool(4)->setEnabled(false);
}

// Saves the new period in the header before generating, because the generator is handed no dates.
// Listing comes last, as it reads the work file just made.
void ResuPagosC::CambiarPeriodo() {
  ValoresMenusInformes& v = ValoresInformes();
  // Kept so that a cancelled dialog leaves the shared period as it was, whatever happened to it
  // meanwhile.
  const QString guardado = v.PeriodoElegido;
  DatosCabecera& c = CabeceraAlmacen();
  const ResultadoPeriodo r = PedirPeriodo(c.DesdePagosCentros + u'-' + c.HastaPagosCentros, false, this);
  if (r.DialogoAceptado == 0) {
    v.PeriodoElegido = guardado;
    return;
  }
  v.PeriodoElegido = r.PeriodoElegido;
  // The cut counts on two dates of eight characters joined by one hyphen, 17 in total, so left(8)
  // and right(8) drop just the hyphen.
  c.DesdePagosCentros = r.PeriodoElegido.left(8);
  c.HastaPagosCentros = r.PeriodoElegido.right(8);
  GrabarCabeceraAlmacen();
  lblPeriodo()->setText(TextoPeriodo());
  lblPeriodo()->adjustSize();
  GenerarArchivoTrabajo([] { return GenerarResumenPagosCentros(&AvanceProceso()).error; });
  Listar();
}

// The choice is made on the centres' catalogue, not on the work file. The marks reach the listing
// through the Listado callback, and there only while chkMarcados is on.
void ResuPagosC::ElegirCentros() {
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Centros);
  l.NumeroVentana = 30;
  l.PosicionMarca = RegCentro::PosMarcaEnUso;
  if (ElegirMarcados(l, this, &ValoresInformes().VentanaCentros)) Listar();
}

// Goes from the cheapest refusal to the write: flag, damage, file owner, question, owner again,
// and only then the rows are gathered and applied.
void ResuPagosC::AplicarAvances() {
  // The flag dates from the loading of the window, so the state of the budget is examined again
  // below.
  if (!avances_) return;
  // A damaged budget is named before the question, which would offer to write into it.
  if (const QString dano = DanoPresupuestoAsociado(); !dano.isEmpty()) {
    MostrarAviso(AvisoPresupuestoDanado(dano));
    return;
  }
  const QString pregunta = QStringLiteral(
      "En realidad desea aplicar las cantidades de obra pagadas como "
      "Avances en el cronograma del presupuesto asociado?\r\r"
      "(Tenga presente que el período incluido en el informe debe\r"
      "corresponder al desarrollo TOTAL actual del proyecto).\r");
  // The activities' file another user keeps from this one is named with its owner, before
  // the question and again after the answer (this user's own, held read-only, is told below).
  const auto negado = [] {
    const QString act = ResolverNombre(RutasPresupuesto().RutaACT);
    // When no owner is named the text stays empty, and an empty text means the work may go on.
    const QString negativa = DuenoArchivo(act).isEmpty() ? QString() : NegativaReemplazo(act);
    if (!negativa.isEmpty()) MsgBox(negativa, Msg::Critico);
    return !negativa.isEmpty();
  };
  if (negado()) return;
  // The second check runs only after a yes, because || stops at the first true. It catches a file
  // taken by someone else while the question stood open.
  if (MsgBox(pregunta, Msg::SiNo | Msg::Pregunta, kTituloAvances) != RespSi || negado()) return;
  // The paid quantity of a row: that of the kind shown, or of both kinds together.
  const bool generales = chkPGR()->isChecked(), manoObra = chkPMO()->isChecked();
  std::vector<AvanceCentro> filas;
  for (int f = grilla_.FixedRows(); f < grilla_.Rows(); ++f) {
    AvanceCentro a;
    a.codigo = ACp1252(grilla_.TextMatrix(f, 0).trimmed());
    // A row without a code in column 0 cannot be matched to an activity, so it is left out.
    if (a.codigo.empty()) continue;
    a.presupuesto = ConvertirEnNumero(ACp1252(grilla_.TextMatrix(f, 2)));
    a.pagado = ConvertirEnNumero(ACp1252(grilla_.TextMatrix(f, 7)));
    // Column 10 exists only in a grid of 11 columns or more, hence the test. With both boxes on,
    // 12 in column 7 and 5 in column 10 give 17 paid; with one box on, column 7 alone counts.
    if (generales && manoObra && grilla_.Cols() > 10) a.pagado += ConvertirEnNumero(ACp1252(grilla_.TextMatrix(f, 10)));
    filas.push_back(std::move(a));
  }
  const ResultadoAvances r = AplicarAvancesCronograma(filas);
  // A lock and a damaged budget are tested before the general error, so that each gets its own
  // message.
  if (r.bloqueado) {
    MsgBox(QStringLiteral("Al parecer el cronograma y/o la tabla de actividades están bloqueados.\r"
                          "No es posible aplicar los avances."),
           Msg::Exclamacion, kTituloAvances);
    return;
  }
  if (r.danado) {
    MostrarAviso(AvisoPresupuestoDanado(r.error));
    return;
  }
  if (!r.Correcto()) {
    MsgBox(r.error + QStringLiteral("\r\rNo es posible aplicar los avances."), Msg::Exclamacion, kTituloAvances);
    return;
  }
  // A text in ninguno is itself the message to show, and it takes the place of the one for
  // success.
  if (!r.ninguno.isEmpty()) {
    MsgBox(r.ninguno, Msg::Informacion, kTituloAvances);
    return;
  }
  MsgBox(QStringLiteral("Los avances se aplicaron exitosamente"), Msg::Informacion, kTituloAvances);
}

void ResuPagosC::VerHistorialCentro() {
  const int fila = grilla_.Row();
  // Heading, subtotal and empty rows carry no unit.
  if (grilla_.TextMatrix(fila, 3).trimmed().isEmpty()) return;
  AbrirHistorialCentroFila(grilla_, fila, QStringLiteral("RESUPAGOSC"));
}

bool ResuPagosC::TeclaPropia(QKeyEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  if (e->key() == Qt::Key_I) {
    PulsarBoton(3);
    return true;
  }
  if (e->key() == Qt::Key_Tab) {
    PulsarBoton(5);
    return true;
  }
  return false;
}

// The window is loaded through CargarResumen, not Cargar, since the period label and avances_ are
// set there.
void MostrarVentanaPagosCentros() {
  MostrarVentanaInforme<ResuPagosC>([](ResuPagosC* v) { v->CargarResumen(); });
}

ResuPagosC* VentanaPagosCentrosAbierta() { return VentanaInformeAbierta<ResuPagosC>(); }

}  // namespace velmara
