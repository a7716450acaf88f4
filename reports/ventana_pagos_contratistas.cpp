/*
 * Lists what was paid to contractors up to a cut-off date, by payment class or by contractor. The
 * window works on its own temporary copy of the summary, made again for each listing, so sorting
 * does not disturb the shared work file. The constructor reserves the name of that copy and sets
 * the callbacks; CargarResumen fills the cut-off label and starts the first listing.
 */
#include "reports/ventana_pagos_contratistas.h"

#include <QLabel>

#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reports/resumen_pagos_contratistas.h"

namespace velmara {

namespace {

// Serves both the label and the print title, so the two show the header's cut-off date in the same
// form.
QString TextoCorte() {
  return QStringLiteral("[CORTE: ") +
         QString::fromStdString(FormatearFecha(CabeceraAlmacen().FechaCorteResumenContratistas.toStdString(), "/")) +
         u']';
}

}  // namespace

ResuPagosK::ResuPagosK(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("ResuPagosK");
  d.Caption = QStringLiteral("RESUMEN DE PAGOS - ") + CabeceraAlmacen().NombreObra;
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools17");
  d.AnchoMinimo = 580;
  d.ContextoAyuda = 56;
  d.NumeroListado = ModoPagosPorTipo;
  d.Botones = {BotonOrden(QStringLiteral(" Tipo [Ctrl+1] "), 1, ModoPagosPorTipo),
               BotonOrden(QStringLiteral(" Contratista [Ctrl+2] "), 2, ModoPagosPorContratista),
               BotonBuscarInforme(3),
               BotonImprimirInforme(4),
               BotonFuenteInforme(5),
               BotonAyudaInforme(6)};
  d.BotonSegundaFila = 3;
  ControlFranja corte = RotuloFranja(QStringLiteral("lblPeriodo"));
  corte.TrasBoton = 4;
  corte.Izquierda = 6;
  d.Controles = {corte};
  // The copy is made anew before every listing: the work file keeps its order.
  d.Listado = [this] {
    const ResultadoTrabajo r = CopiarResumenPagosContratistas(RutaCopia());
    // An error is shown but does not stop the listing, which reads RutaCopia either way.
    if (!r.Correcto()) MsgBox(r.error, Msg::Critico, QStringLiteral("Error en el informe"));
    ConfigImpresionActual().ColumnasTexto[1] = 1;
    return ListadoPagosContratistas(def_.NumeroListado, RutaCopia());
  };
  d.Profundizar = [this] { VerContratista(); };
  d.TituloImpresion = [] { return TituloInforme(11) + TextoCorte(); };
  d.NombreExportacion = QStringLiteral("RESUPAGK");
  setObjectName(d.Nombre);
  // Created now, by exclusive create, under a name no other window has.
  copia_.setFileTemplate(PlantillaCopiaResumenPagos());
  // QTemporaryFile has no name until open succeeds, and RutaCopia depends on that name. Closing
  // keeps the file on disk; it is removed when copia_ is destroyed with the window.
  if (copia_.open()) copia_.close();
}

void ResuPagosK::CargarResumen() {
  CargarControles();
  lblPeriodo()->setText(TextoCorte());
  lblPeriodo()->adjustSize();
  Cargar();
}

void ResuPagosK::VerContratista() {
  // In the listing by contractor the drill-down ends here without a message.
  if (def_.NumeroListado != ModoPagosPorTipo) return;
  AbrirEditorFila(AreaProveedores, QStringLiteral("PROVEEDORES"), VentanaProveedores, RutasAlmacen().RutaProveedores);
}

void MostrarVentanaPagosContratistas() {
  MostrarVentanaInforme<ResuPagosK>([](ResuPagosK* v) { v->CargarResumen(); });
}

ResuPagosK* VentanaPagosContratistasAbierta() { return VentanaInformeAbierta<ResuPagosK>(); }

}  // namespace velmara
