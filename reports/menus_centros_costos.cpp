#include "reports/menus_centros_costos.h"

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "reporting/menus_informes.h"
#include "reports/resumen_centros.h"
#include "reports/resumen_cuentas_salida.h"
#include "reports/ventana_resumen_centros.h"
#include "reports/ventana_resumen_cuentas.h"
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

namespace {

bool Existe(const QString& ruta) { return ExisteArchivo(ResolverNombre(ruta)); }

LineasPregunta PreguntaReconstruir(const QString& titulo) {
  LineasPregunta l;
  l.W = QStringLiteral("Resumen");
  l.V = QStringLiteral("imputaciones grabadas");
  l.titulo = titulo;
  return l;
}

}  // namespace

void ClickResumenCuentas() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1), Msg::Informacion);
    return;
  }
  if (!Existe(r.RutaSalidas) && !Existe(r.RutaPagosMO) && !Existe(r.RutaPagosGenerales)) {
    MsgBox(TextoAviso(AvisoInforme::N5), Msg::Informacion);
    return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  QString fecha;
  if (!PasoFechaCorte(c.FechaCorteResumenCentros, &fecha)) return;
  const bool seguir = PasosTrasFechaCorte(
      fecha, c.FechaCorteResumenCentros, true, r.RutaResumenCuentas,
      {r.RutaSalidas, r.RutaPagosGenerales, r.RutaPagosMO, r.RutaCuentasSalida},
      PreguntaReconstruir(QStringLiteral("Reconstruir Resumen de Cuentas")), [] {
        return GenerarArchivoTrabajo([] { return GenerarResumenCuentasSalida(&AvanceProceso()).error; });
      });
  if (!seguir) return;
  MostrarVentanaResumenCuentas();
}

void RegistrarMenusCentrosCostos() {
  ServiciosMenusInformes().GenerarResumenCentros = [] { return ConstruirResumenCentros(); };
  RegistrarOrdenMenu(QStringLiteral("mnuResumenCentros"), [] { ClickResumenCentros(); });
  RegistrarOrdenMenu(QStringLiteral("mnuResumenCuentas"), [] { ClickResumenCuentas(); });
}

}  // namespace velmara
