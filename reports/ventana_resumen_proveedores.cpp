/*
 * Lists suppliers and contractors by name or by classification, optionally narrowed by the
 * "Movidos" box, and opens a supplier's record from a row. Each listing first makes a fresh copy
 * of the supplier data and then sorts that. The constructor holds the whole behaviour as
 * callbacks, so opening the window needs no more than Cargar.
 */
#include "reports/ventana_resumen_proveedores.h"

#include <QCheckBox>

#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reports/resumen_proveedores.h"
#include "shell/menus_logica.h"

namespace velmara {

ResuProv::ResuProv(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("ResuProv");
  d.Caption = CaptionInforme(QStringLiteral("RESUMEN DE PROVEEDORES / CONTRATISTAS"));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools12");
  d.AnchoMinimo = 640;
  d.ContextoAyuda = 26;
  d.NumeroListado = ModoProveedoresEmpresa;
  d.Botones = {BotonOrden(QStringLiteral(" Proveedor [Ctrl+1] "), 1, ModoProveedoresEmpresa),
               BotonOrden(QStringLiteral(" Clasificación [Ctrl+2] "), 2, ModoProveedoresClasificacion),
               BotonBuscarInforme(3),
               BotonImprimirInforme(4),
               BotonFuenteInforme(5),
               BotonAyudaInforme(6)};
  d.BotonSegundaFila = 3;
  // At Label1's left, centred on the second row.
  ControlFranja movidos = CasillaFranja(QStringLiteral("chkMovidos"), QStringLiteral("&Movidos "),
                                        &OpcionesInformes::OpcionMovidosProveedores);
  movidos.TrasBoton = 3;
  movidos.Izquierda = 10;
  d.Controles = {movidos};
  d.Listado = [this] {
    // The store's supplier file keeps its order: the listing sorts a copy.
    const ResultadoTrabajo r = CopiarResumenProveedores();
    // A failed copy is reported and the listing is still asked for.
    if (!r.Correcto()) MsgBox(r.error, Msg::Critico, QStringLiteral("Error en el informe"));
    ConfigImpresionActual().ColumnasTexto[1] = 1;
    // The order and the box are read at the moment of listing, so one callback serves both orders,
    // with the box on or off.
    return ListadoResumenProveedores(def_.NumeroListado, chkMovidos()->isChecked());
  };
  // The editor only for who may open suppliers, as every report's drill-down.
  d.Profundizar = [this] {
    AbrirEditorFila(AreaProveedores, QStringLiteral("PROVEEDORES"), VentanaProveedores, RutasAlmacen().RutaProveedores);
  };
  // This report has no cut-off date: the title carries today's, worked out when the title is asked
  // for and not when the window opens.
  d.TituloImpresion = [] {
    return TituloInforme(11) + QStringLiteral(" [") + QString::fromStdString(FormatearFecha(FechaHoy(), "/")) + u']';
  };
  d.NombreExportacion = QStringLiteral("RESUPROV");
  setObjectName(d.Nombre);
}

// With no period label to fill, Cargar is called directly, without a loading step of the window's
// own.
void MostrarVentanaResumenProveedores() {
  MostrarVentanaInforme<ResuProv>([](ResuProv* v) { v->Cargar(); });
}

ResuProv* VentanaResumenProveedoresAbierta() { return VentanaInformeAbierta<ResuProv>(); }

}  // namespace velmara
