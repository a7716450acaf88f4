#include "reports/menus_centros_costos.h"

#include "kernel/avance.h"
#include "platform/mensajes.h"
#include "reporting/menus_informes.h"
#include "reports/resumen_centros.h"
#include "reports/ventana_resumen_centros.h"
#include "shell/velmaraf.h"

namespace velmara {

bool ConstruirResumenCentros() {
  bool desconocido = false;
  const bool hecho = GenerarArchivoTrabajo([&] {
    const ResultadoResumenCentros r = GenerarResumenCentros(&AvanceProceso());
    desconocido = r.centroDesconocido;
    return r.error;
  });
  if (!hecho) return false;
  if (desconocido)
    MsgBox(TextoInconsistenciasImputaciones(), Msg::Critico, QStringLiteral("Inconsistencias en Imputaciones"));
  return true;
}

void ClickResumenCentros() {
  // The same steps as before a composition chart: cut-off date, rebuild, summary files.
  if (!PreviosComposicionProyecto()) return;
  MostrarVentanaResumenCentros();
}

void RegistrarMenusCentrosCostos() {
  ServiciosMenusInformes().GenerarResumenCentros = [] { return ConstruirResumenCentros(); };
  RegistrarOrdenMenu(QStringLiteral("mnuResumenCentros"), [] { ClickResumenCentros(); });
}

}  // namespace velmara
