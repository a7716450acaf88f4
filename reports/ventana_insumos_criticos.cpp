/*
 * Sets up the critical insumos report on the common report window, from its two sorts to the
 * drill-down that opens the insumos editor. The constructor only fills def_ through d, and the
 * lambdas work later through this; MostrarVentanaInsumosCriticos() then loads the window.
 */
#include "reports/ventana_insumos_criticos.h"

#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "reporting/config_impresion.h"
#include "reports/insumos_criticos.h"

namespace velmara {

Criticos::Criticos(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("Criticos");
  d.Caption = CaptionInforme(TituloInforme(34));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools16");
  d.AnchoMinimo = 640;
  d.ContextoAyuda = 51;
  d.NumeroListado = ModoCriticosCodigo;
  d.Botones = {BotonOrden(QStringLiteral(" Código [Ctrl+1] "), 1, ModoCriticosCodigo),
               BotonOrden(QStringLiteral(" Insumo [Ctrl+2] "), 2, ModoCriticosInsumo),
               BotonBuscarInforme(3),
               BotonImprimirInforme(4),
               BotonFuenteInforme(5),
               BotonAyudaInforme(6)};
  d.BotonSegundaFila = 3;
  d.Listado = [this] {
    // Column 1 is marked as text whenever the listing is defined, so that an export keeps its
    // leading zeros.
    ConfigImpresionActual().ColumnasTexto[1] = 1;
    return ListadoInsumosCriticos(def_.NumeroListado);
  };
  d.Profundizar = [this] {
    AbrirEditorFila(AreaInsumos, QStringLiteral("INSUMOS"), VentanaInsumos, RutasAlmacen().RutaInsumos);
  };
  d.TituloImpresion = [] {
    // Today's date is taken when the title is asked for, not when the window was opened.
    return TituloInforme(34) + QStringLiteral(" [") + QString::fromStdString(FormatearFecha(FechaHoy(), "/")) + u']';
  };
  d.NombreExportacion = QStringLiteral("CRITICOS");
  setObjectName(d.Nombre);
}

void MostrarVentanaInsumosCriticos() {
  MostrarVentanaInforme<Criticos>([](Criticos* v) { v->Cargar(); });
}

Criticos* VentanaInsumosCriticosAbierta() { return VentanaInformeAbierta<Criticos>(); }

}  // namespace velmara
