/*
 * Lists the summary of cost centres or fronts up to a cut-off date and opens the history of a
 * centre from its row. CargarResumen finds out first whether the store has fronts, because the
 * listing, the colouring, the change of view and the drill-down all depend on hayFrentes_. Those
 * steps are callbacks set in the constructor. AbrirHistorialCentroFila also serves the window of
 * payments by centre: it turns a row's code into a record, marks it and calls the history hook.
 */
#include "reports/ventana_resumen_centros.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>

#include "contracts/planilla_pagos.h"
#include "editor/listas_estandar.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reporting/menus_informes.h"
#include "reports/resumen_centros.h"
#include "shell/menus_logica.h"

namespace velmara {

namespace {

QString TextoCorte() {
  return QStringLiteral("[CORTE: ") +
         QString::fromStdString(FormatearFecha(CabeceraAlmacen().FechaCorteResumenCentros.toStdString(), "/")) + u']';
}

}  // namespace

ResuCentros::ResuCentros(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("ResuCentros");
  d.Caption = QStringLiteral("RESUMEN DE CENTROS DE COSTOS - ") + CabeceraAlmacen().NombreObra;
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools23");
  d.AnchoMinimo = 600;
  d.ContextoAyuda = 25;
  d.NumeroListado = ModoResumenPorCentros;
  d.Botones = {BotonOrden(QStringLiteral(" Centros [Ctrl+1] "), 1, ModoResumenPorCentros),
               BotonOrden(QStringLiteral(" Frentes [Ctrl+2] "), 2, ModoResumenPorFrentes),
               BotonPropio(QStringLiteral(" Elegir [Ctrl+Tab] "), 3, [this] { ElegirCentros(); }),
               BotonBuscarInforme(4),
               BotonImprimirInforme(5),
               BotonFuenteInforme(6),
               BotonAyudaInforme(7)};
  d.BotonSegundaFila = 3;
  ControlFranja corte = RotuloFranja(QStringLiteral("lblPeriodo"));
  corte.TrasBoton = 3;
  corte.Izquierda = 6;
  ControlFranja detallado = CasillaFranja(QStringLiteral("chkDetallado"), QStringLiteral("&Detallado "),
                                          &OpcionesInformes::OpcionDetalladoCentros);
  detallado.TrasBoton = 2;
  ControlFranja discriminado = CasillaFranja(QStringLiteral("chkDiscriminado"), QStringLiteral("Di&scriminado"),
                                             &OpcionesInformes::OpcionCodigosDiscriminado);
  ControlFranja marcados =
      CasillaFranja(QStringLiteral("chkMarcados"), QStringLiteral("&Marcados"), &OpcionesInformes::MarcadosResumen);
  marcados.AlargaLinea = true;
  d.Controles = {corte, detallado, discriminado, marcados};
  d.Listado = [this] {
    // The box may be checked by a saved option in a store without fronts, where CargarResumen
    // disables it but does not uncheck it. Testing hayFrentes_ too keeps the detail off there.
    const bool det = hayFrentes_ && chkDetallado()->isChecked();
    const int modo = def_.NumeroListado;
    if (chkMarcados()->isChecked()) {
      // The file to mark depends on the view and on the detail, so the marks are written again at
      // each listing, into the file of the view about to be shown.
      const ResultadoTrabajo r = MarcarElegidosResumenCentros(RutaVistaResumenCentros(modo, det));
      if (!r.Correcto()) MsgBox(r.error, Msg::Critico, QStringLiteral("Error en el informe"));
    }
    // Every view begins with a centre or front code, which the pattern's first text
    // column keeps with its zeros in an export.
    return ListadoResumenCentros(modo, det, chkDiscriminado()->isChecked(), chkMarcados()->isChecked());
  };
  d.CompletarListado = [this] {
    // Just the undetailed view by centres is coloured; the fronts' view and the detailed one are
    // left as listed.
    if (def_.NumeroListado != ModoResumenPorCentros || (hayFrentes_ && chkDetallado()->isChecked())) return;
    if (Config().SombrasInformes == 0) return;
    // A centre that consumed more than its budget: its remaining value in the totals colours.
    const int ultima = grilla_.Cols() - 1;
    for (int f = grilla_.FixedRows(); f < grilla_.Rows(); ++f) {
      const QString t = grilla_.TextMatrix(f, ultima).trimmed();
      // The sign is read from the text of the cell: "-350" is coloured, "350" is not, and a lone
      // "-" is passed over because it has no figure after it.
      if (t.startsWith(u'-') && t.size() > 1)
        RegistrarEstiloCelda(f, ultima, uint32_t(Config().PrimerPlanoTotales), uint32_t(Config().SegundoPlanoTotales),
                             false, 1);
    }
    // The loop only registers the styles; they reach the grid here, in one pass.
    AplicarEstilosCeldas(grilla_);
  };
  // Without fronts the fronts' view is refused (button and Ctrl+2); the window stays by centres.
  d.ModoPermitido = [this](int modo) {
    // The other view passes at once, and so does the fronts' view when there are fronts.
    if (modo != ModoResumenPorFrentes || hayFrentes_) return true;
    MsgBox(QStringLiteral("No hay Frentes en este almacén"), Msg::Informacion);
    return false;
  };
  d.Profundizar = [this] { VerHistorialCentro(); };
  d.TituloImpresion = [] {
    return TituloInforme(15) + QStringLiteral(" [") +
           QString::fromStdString(FormatearFecha(CabeceraAlmacen().FechaCorteResumenCentros.toStdString(), "/")) + u']';
  };
  d.NombreExportacion = QStringLiteral("RESUCENT");
  setObjectName(d.Nombre);
}

void ResuCentros::CargarResumen() {
  // Must come before Cargar: the callbacks read this flag, and its initial false would refuse the
  // fronts' view and hide the detail in a store that has fronts.
  hayFrentes_ = !IndicesAlmacen().IndiceFrentes.Vacio();
  CargarControles();
  lblPeriodo()->setText(TextoCorte());
  lblPeriodo()->adjustSize();
  chkDetallado()->setEnabled(hayFrentes_);
  Cargar();
}

void ResuCentros::ElegirCentros() {
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Centros);
  l.NumeroVentana = 30;
  l.PosicionMarca = RegCentro::PosMarcaEnUso;
  // The pick window's state is the same one the window of payments by centre uses. A false result
  // means there is nothing new to list.
  if (ElegirMarcados(l, this, &ValoresInformes().VentanaCentros)) Listar();
}

void ResuCentros::VerHistorialCentro() {
  const bool det = hayFrentes_ && chkDetallado()->isChecked();
  const bool porCentros = def_.NumeroListado == ModoResumenPorCentros;
  // Only the summary by centres and the fronts' detail carry a centre on each row.
  if (porCentros && det) return;
  const int fila = grilla_.Row();
  // The detailed view by centres has already returned. The plain view by centres and the detailed
  // fronts read the unit from column 2, while the plain fronts' view gets an empty text and so
  // ends in the message below.
  const QString unidad = porCentros || det ? grilla_.TextMatrix(fila, 2).trimmed() : QString();
  if (unidad.isEmpty()) {
    MsgBox(QStringLiteral("El centro de costos elegido no tiene UNIDAD"), Msg::Informacion,
           QStringLiteral("Resumen de Centros"));
    return;
  }
  AbrirHistorialCentroFila(grilla_, fila, QStringLiteral("RESUCENTROS"));
}

// Works on the grid it is given and not on a window's own, so that different report windows can
// use it. Column 0 must hold the centre's code.
void AbrirHistorialCentroFila(const Cuadricula& grilla, int fila, const QString& palabra) {
  // The centre is found by the row's code, marked for the history and the history opened
  // with the caller's word, so that closing it comes back here.
  const std::string codigo = ACp1252(grilla.TextMatrix(fila, 0).trimmed());
  const NumeroRegistro n = IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, codigo, -1);
  // Zero or a negative number is taken as no such centre: the call ends without a message and
  // before any mark is changed.
  if (n <= 0) return;
  const ResultadoTransaccion r = MarcarCentroHistorial(n);
  // The history relies on the mark to know its centre, so it is not opened when marking fails.
  if (!r.Correcto) {
    MsgBox(r.Mensaje(), Msg::Critico);
    return;
  }
  // The history is reached through a hook that may be unset; the user is then told that it is not
  // available.
  if (EnganchesInforme().AbrirHistorial)
    EnganchesInforme().AbrirHistorial(palabra);
  else
    AvisarNoDisponible();
}

// Ctrl+Tab takes the same path as a click on button 3, "Elegir"; other keys are returned
// unhandled.
bool ResuCentros::TeclaPropia(QKeyEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_Tab) {
    PulsarBoton(3);
    return true;
  }
  return false;
}

void MostrarVentanaResumenCentros() {
  MostrarVentanaInforme<ResuCentros>([](ResuCentros* v) { v->CargarResumen(); });
}

ResuCentros* VentanaResumenCentrosAbierta() { return VentanaInformeAbierta<ResuCentros>(); }

}  // namespace velmara
