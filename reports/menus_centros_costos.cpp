#include "reports/menus_centros_costos.h"

#include "kernel/avance.h"
#include "platform/mensajes.h"
#include "reporting/menus_informes.h"
#include "reports/resumen_centros.h"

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

void RegistrarMenusCentrosCostos() { ServiciosMenusInformes().GenerarResumenCentros = [] { return ConstruirResumenCentros(); }; }

}  // namespace velmara
