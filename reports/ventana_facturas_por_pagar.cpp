/*
 * Describes the list of unpaid invoices to the common report window: two sorts, the listing for
 * the current one, and a step that puts supplier names in the grid. The constructor only fills
 * def_; the listing waits until MostrarVentanaFacturasPorPagar() calls Cargar().
 */
#include "reports/ventana_facturas_por_pagar.h"

#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reports/facturas_por_pagar.h"

namespace velmara {

FxPagar::FxPagar(QWidget* padre) : VentanaInforme({}, padre) {
  // d is def_ itself under a shorter name. The lambdas capture this and read def_, so they see the
  // sort mode in force when they run.
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("FxPagar");
  d.Caption = CaptionInforme(TituloInforme(17));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools28");
  d.AnchoMinimo = 640;
  d.ContextoAyuda = 0;
  d.NumeroListado = ModoFacturasFecha;
  d.Botones = {BotonOrden(QStringLiteral(" Fecha [Ctrl+1] "), 1, ModoFacturasFecha),
               BotonOrden(QStringLiteral(" Proveedor [Ctrl+2] "), 2, ModoFacturasProveedor),
               BotonBuscarInforme(3),
               BotonImprimirInforme(4),
               BotonFuenteInforme(5),
               BotonAyudaInforme(6)};
  d.BotonSegundaFila = 3;
  d.Listado = [this] {
    // The entry's number, the invoice's and the order's keep their zeros in an export.
    ConfigImpresionActual().ColumnasTexto = {0, 1, 4, 7};
    return ListadoFacturasPorPagar(def_.NumeroListado);
  };
  d.CompletarListado = [this] {
    QString error;
    // A failure to find the names is reported and nothing is undone.
    if (!NombresProveedoresFacturas(grilla_, &error)) MsgBox(error, Msg::Exclamacion);
  };
  d.TituloImpresion = [] { return CaptionInforme(TituloInforme(17)); };
  d.NombreExportacion = QStringLiteral("FxPagar");
  setObjectName(d.Nombre);
}

void MostrarVentanaFacturasPorPagar() {
  MostrarVentanaInforme<FxPagar>([](FxPagar* v) { v->Cargar(); });
}

FxPagar* VentanaFacturasPorPagarAbierta() { return VentanaInformeAbierta<FxPagar>(); }

}  // namespace velmara
