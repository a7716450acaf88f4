/*
 * Sets up the equipment listing window: the constructor fills the inherited def_, whose lambdas
 * supply the listing and the print title when they are called. The chosen order reaches the
 * listing through def_.NumeroListado. The functions at the end open and load the window, or give
 * the one already open.
 */
#include "reports/ventana_salidas_equipos.h"

#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "reporting/config_impresion.h"
#include "reports/salidas_equipos.h"

namespace velmara {

namespace {
QString Hoy() { return QString::fromStdString(FormatearFecha(FechaHoy(), "/")); }
}  // namespace

SdaEqus::SdaEqus(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("SdaEqus");
  d.Caption = QStringLiteral("Salida de Equipos [") + Hoy() + QStringLiteral("] - ") + CabeceraAlmacen().NombreObra;
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools20");
  d.AnchoMinimo = 520;
  d.ContextoAyuda = 0;
  d.NumeroListado = ModoSalidasEquipo;
  d.Botones = {BotonOrden(QStringLiteral(" Equipo [Ctrl+1] "), 1, ModoSalidasEquipo),
               BotonOrden(QStringLiteral(" Centro de Costos [Ctrl+2] "), 2, ModoSalidasCentro),
               BotonOrden(QStringLiteral(" Fecha [Ctrl+3] "), 3, ModoSalidasFecha),
               BotonBuscarInforme(4),
               BotonImprimirInforme(5),
               BotonFuenteInforme(6),
               BotonAyudaInforme(7)};
  d.BotonSegundaFila = 4;
  // Reads def_.NumeroListado at call time, so a change of order is followed. The print settings
  // are shared, so text column 1 is set again for each listing: 2 by date, 1 otherwise.
  d.Listado = [this] {
    ConfigImpresionActual().ColumnasTexto[1] = def_.NumeroListado == ModoSalidasFecha ? 2 : 1;
    return ListadoSalidasEquipos(def_.NumeroListado);
  };
  // The date is taken when the title is asked for; the caption keeps the day the window was built.
  d.TituloImpresion = [] {
    return TituloInforme(23) + QStringLiteral(" [") + Hoy() + QStringLiteral("] - ") + CabeceraAlmacen().NombreObra;
  };
  d.NombreExportacion = QStringLiteral("SALIDAEQ");
  setObjectName(d.Nombre);
}

void MostrarVentanaSalidasEquipos() {
  MostrarVentanaInforme<SdaEqus>([](SdaEqus* v) { v->Cargar(); });
}

SdaEqus* VentanaSalidasEquiposAbierta() { return VentanaInformeAbierta<SdaEqus>(); }

}  // namespace velmara
