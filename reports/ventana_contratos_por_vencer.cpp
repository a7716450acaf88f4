/*
 * Sets up the window of contracts close to their end, with its two sort orders and two actions of
 * its own. The constructor fills the definition for the base window, which calls back for the
 * listing and for the double-click. Changing the validity runs through the configuration, the work
 * file and then the grid, in that order. Opening a contract depends on the user's access right and
 * on the code in the first column of the current row.
 */
#include "reports/ventana_contratos_por_vencer.h"

#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reporting/menus_informes.h"
#include "reports/contratos_por_vencer.h"
#include "shell/configuracion_ini.h"

namespace velmara {

KontratosxVencer::KontratosxVencer(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("KontratosxVencer");
  d.Caption = CaptionInforme(TituloInforme(35));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools22");
  d.AnchoMinimo = 640;
  d.ContextoAyuda = 0;
  d.NumeroListado = ModoVencerContratista;
  // The validity stands one button's room apart from the sort buttons.
  BotonInforme hueco = BotonPropio(QString(), 3, [] {});
  hueco.Visible = false;
  d.Botones = {BotonOrden(QStringLiteral(" Contratista [Ctrl+1] "), 1, ModoVencerContratista),
               BotonOrden(QStringLiteral(" Fecha [Ctrl+2] "), 2, ModoVencerFecha),
               hueco,
               BotonPropio(QStringLiteral(" Modificar Vigencia "), 3, [this] { ModificarVigencia(); }),
               BotonBuscarInforme(4),
               BotonImprimirInforme(5),
               BotonFuenteInforme(6),
               BotonAyudaInforme(7)};
  d.BotonSegundaFila = 5;
  d.Listado = [this] {
    // The contract's code and number, the contractor's code and tax number keep their
    // zeros in an export.
    ConfigImpresionActual().ColumnasTexto = {0, 1, 2, 4, 8};
    return ListadoContratosPorVencer(def_.NumeroListado);
  };
  d.Profundizar = [this] { AbrirContratoPorVencer(); };
  // The title is put together when it is asked for, so a window left open past midnight prints the
  // new day's date.
  d.TituloImpresion = [] {
    return TituloInforme(35) + QStringLiteral(" [") + QString::fromStdString(FormatearFecha(FechaHoy(), "/")) + u']';
  };
  d.NombreExportacion = QStringLiteral("KXVENCER");
  setObjectName(d.Nombre);
}

// Asks with the current value as default, and touches the configuration only after the answer has
// been accepted by LeerVigenciaMinima.
void KontratosxVencer::ModificarVigencia() {
  bool aceptado = false;
  const QString respuesta =
      InputBox(QStringLiteral("Vigencia Mínima de Contrato [días]"), QStringLiteral("Vigencia Mínima"),
               QString::number(Config().VigenciaMinContratos), &aceptado);
  // Cancelling and a blank answer both leave everything as it was, without a message.
  if (!aceptado || respuesta.trimmed().isEmpty()) return;
  const VigenciaLeida v = LeerVigenciaMinima(respuesta);
  // A text in rechazo means the answer was refused; dias is used only when it is empty.
  if (!v.rechazo.isEmpty()) {
    MsgBox(v.rechazo, Msg::Informacion, QStringLiteral("Vigencia Mínima"));
    return;
  }
  // The generator is handed only the progress object, not the days, so the new value is put in the
  // configuration before it runs. Listar comes last because the grid shows the rebuilt work file.
  Config().VigenciaMinContratos = v.dias;
  GrabarConfiguracion();
  GenerarArchivoTrabajo([] { return GenerarContratosPorVencer(&AvanceProceso()).error; });
  Listar();
}

void KontratosxVencer::AbrirContratoPorVencer() {
  if (!TieneDerecho(AreaContratos, DerechoAccesoGeneral)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite acceder a CONTRATO"), Msg::Critico);
    return;
  }
  // The current column is kept and set back around the reading of column 0, so that the user's
  // place in the grid does not move.
  const int col = grilla_.Col();
  const QString codigo = grilla_.TextMatrix(grilla_.Row(), 0).trimmed();
  grilla_.Col(col);
  // A row without a code, as in an empty grid, opens nothing.
  if (codigo.isEmpty()) return;
  MostrarAviso(AbrirDocumentoDesdeInforme(ACp1252(codigo), "CONTRATO"));
}

void MostrarVentanaContratosPorVencer() {
  MostrarVentanaInforme<KontratosxVencer>([](KontratosxVencer* v) { v->Cargar(); });
}

KontratosxVencer* VentanaContratosPorVencerAbierta() { return VentanaInformeAbierta<KontratosxVencer>(); }

}  // namespace velmara
