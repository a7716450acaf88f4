/*
 * Lists the exit accounts up to the cut-off date, by account or grouped by type, and puts words in
 * place of the type codes. Listado fills the grid and CompletarListado then rewrites the type
 * cells, whose place depends on the order chosen. CargarResumen sets the label before the first
 * listing.
 */
#include "reports/ventana_resumen_cuentas.h"

#include <QLabel>

#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "reporting/config_impresion.h"
#include "reports/resumen_cuentas_salida.h"

namespace velmara {

namespace {

// Takes the cut-off date of the cost-centre summary, so the two reports share one date and a
// change to it moves both.
QString FechaCorte() {
  return QString::fromStdString(FormatearFecha(CabeceraAlmacen().FechaCorteResumenCentros.toStdString(), "/"));
}

}  // namespace

ResuCuentas::ResuCuentas(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("ResuCuentas");
  d.Caption = TituloInforme(25) + QStringLiteral(" - ") + CabeceraAlmacen().NombreObra;
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools25");
  d.AnchoMinimo = 440;
  d.ContextoAyuda = 57;
  d.NumeroListado = ModoCuentasPorCuenta;
  d.Botones = {BotonOrden(QStringLiteral(" Cuenta [Ctrl+1] "), 1, ModoCuentasPorCuenta),
               BotonOrden(QStringLiteral(" Tipo [Ctrl+2] "), 2, ModoCuentasPorTipo),
               BotonBuscarInforme(3),
               BotonImprimirInforme(4),
               BotonFuenteInforme(5),
               BotonAyudaInforme(6)};
  d.BotonSegundaFila = 3;
  ControlFranja corte = RotuloFranja(QStringLiteral("lblPeriodo"));
  corte.TrasBoton = 4;
  corte.Izquierda = 6;
  d.Controles = {corte};
  d.Listado = [this] {
    ConfigImpresionActual().ColumnasTexto[1] = 1;
    return ListadoResumenCuentas(def_.NumeroListado);
  };
  // The type as words: by account in its column, by type on the group headings.
  d.CompletarListado = [this] {
    const bool porTipo = def_.NumeroListado == ModoCuentasPorTipo;
    // Codes are overwritten by words in the grid itself, so this must run once for each filling: a
    // second pass would hand words to TextoTipoCuenta where it expects a code.
    for (int f = grilla_.FixedRows(); f < grilla_.Rows(); ++f) {
      if (porTipo) {
        // An empty column 1 tells a group heading from an account row. The heading has its type in
        // column 0, where an account row keeps a text that must not change.
        if (grilla_.TextMatrix(f, 1).trimmed().isEmpty())
          grilla_.TextMatrix(f, 0, TextoTipoCuenta(grilla_.TextMatrix(f, 0), true));
      } else if (grilla_.Cols() > 5 && !grilla_.TextMatrix(f, 5).trimmed().isEmpty()) {
        // Reached only if the grid has a sixth column and the cell holds something, so a blank
        // type stays blank.
        grilla_.TextMatrix(f, 5, TextoTipoCuenta(grilla_.TextMatrix(f, 5), false));
      }
    }
  };
  d.TituloImpresion = [] { return TituloInforme(25) + QStringLiteral(" [") + FechaCorte() + u']'; };
  d.NombreExportacion = QStringLiteral("RESUCAPI");
  setObjectName(d.Nombre);
}

void ResuCuentas::CargarResumen() {
  CargarControles();
  lblPeriodo()->setText(QStringLiteral("[CORTE: ") + FechaCorte() + QStringLiteral("] "));
  lblPeriodo()->adjustSize();
  Cargar();
}

void MostrarVentanaResumenCuentas() {
  MostrarVentanaInforme<ResuCuentas>([](ResuCuentas* v) { v->CargarResumen(); });
}

ResuCuentas* VentanaResumenCuentasAbierta() { return VentanaInformeAbierta<ResuCuentas>(); }

}  // namespace velmara
