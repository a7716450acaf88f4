/*
 * Sets up the report window of pending quantities and opens it. The constructor only fills the
 * definition that the base window works from: sort buttons, check boxes and the callbacks for
 * listing, drilling down and titling. Loading is a separate step, run by the opening function,
 * because the price right has to be applied to the money box before the first listing.
 */
#include "reports/ventana_cantidades_pendientes.h"

#include <QCheckBox>
#include <QKeyEvent>

#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "reporting/config_impresion.h"
#include "reporting/protocolo_informes.h"
#include "reports/cantidades_pendientes.h"
#include "shell/menus_logica.h"

namespace velmara {

CantiPendientes::CantiPendientes(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("CantiPendientes");
  d.Caption = CaptionInforme(TituloInforme(2));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools4");
  d.AnchoMinimo = 790;
  d.ContextoAyuda = 27;
  d.NumeroListado = PrimerModoPendientes;
  const std::vector<QString>& modos = TextosModosPendientes();
  // Button i + 1 selects mode PrimerModoPendientes + i. The shared buttons that follow are
  // numbered from 13, so the numbering has no clash or gap only while there are twelve mode texts.
  for (int i = 0; i < int(modos.size()); ++i) d.Botones.push_back(BotonOrden(modos[size_t(i)], i + 1, PrimerModoPendientes + i));
  d.Botones.insert(d.Botones.end(),
                   {BotonBuscarInforme(13), BotonImprimirInforme(14), BotonFuenteInforme(15), BotonAyudaInforme(16)});
  d.BotonSegundaFila = 10;
  ControlFranja dinero = CasillaDinero(&OpcionesInformes::DineroPendientes);
  dinero.TrasBoton = 16;
  ControlFranja grupo =
      CasillaFranja(QStringLiteral("chkGrupoClf"), QStringLiteral("&Grupo/Clasif."), &OpcionesInformes::GrupoPendientes);
  grupo.AlargaLinea = true;
  d.Controles = {dinero, grupo};
  d.Listado = [this] {
    ConfigImpresionActual().ColumnasTexto[1] = 1;
    // Both boxes are read each time the listing is built, and the price right is tested again
    // here, so a checked box alone does not bring up the money columns.
    return ListadoPendientes(def_.NumeroListado, chkGrupoClf()->isChecked(),
                             chkDinero()->isChecked() && PuedeVerPreciosInformes());
  };
  d.Profundizar = [this] {
    AbrirEditorFila(AreaInsumos, QStringLiteral("INSUMOS"), VentanaInsumos, RutasAlmacen().RutaInsumos);
  };
  d.TituloImpresion = [] { return TituloInforme(2); };
  d.NombreExportacion = QStringLiteral("PENDIENTES");
  setObjectName(d.Nombre);
}

void CantiPendientes::CargarPendientes() {
  if (!PuedeVerPreciosInformes()) {
    // The stored option is cleared as well as the box disabled, since a value left from before
    // could otherwise still ask for money.
    OpcionesVentanasInforme().DineroPendientes = 0;
    chkDinero()->setEnabled(false);
  }
  Cargar();
}

bool CantiPendientes::TeclaPropia(QKeyEvent* e) {
  // Qt tells the main Return key from the keypad's Enter, so both are tested.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    ProfundizarFila();
    return true;
  }
  return false;
}

void MostrarVentanaCantidadesPendientes() {
  MostrarVentanaInforme<CantiPendientes>([](CantiPendientes* v) { v->CargarPendientes(); });
}

CantiPendientes* VentanaCantidadesPendientesAbierta() { return VentanaInformeAbierta<CantiPendientes>(); }

}  // namespace velmara
