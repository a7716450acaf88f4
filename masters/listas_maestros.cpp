/*
 * Builds the paths of the files that the pick lists read: two value tables in the program folder
 * and, for the shared database, one base path to which the kind's extension is added. The base is
 * a single value for the whole process. While it is empty the setting BaseDatos is read at each
 * call, and once re-pointed it takes precedence over the setting until it is cleared.
 */
#include "masters/listas_maestros.h"

#include <QFileInfo>
#include <QPoint>

#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/textos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {

struct EstadoListas {
  QString base;  // without its last "."; empty: BaseDatos
};
EstadoListas& Estado() {
  static EstadoListas e;
  return e;
}

void Reiniciar() { Estado() = EstadoListas{}; }
[[maybe_unused]] const bool kRegistrado = EstadoProceso::Registrar(CapaEstado::Ventanas, "listas_maestros", &Reiniciar);

const char* Extension(MaestroBaseDatos m) {
  switch (m) {
    case MaestroBaseDatos::Insumos: return "ISU";
    case MaestroBaseDatos::Centros: return "CEN";
    case MaestroBaseDatos::Proveedores: return "PRO";
    case MaestroBaseDatos::Empleados: return "EMP";
    case MaestroBaseDatos::CuentasSalida: return "CS";
    case MaestroBaseDatos::CuentasEntrada: return "CE";
    case MaestroBaseDatos::Cotizaciones: return "COT";
  }
  return "";
}

}  // namespace

QString RutaGrupos() { return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("GRUPOS.DAT"); }
QString RutaTiposCosto() { return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("TIPOCOST.DAT"); }

QString RutaBaseDatosLista(MaestroBaseDatos maestro) {
  const QString base = Estado().base.isEmpty() ? Config().BaseDatos : Estado().base;
  return base + u'.' + QLatin1String(Extension(maestro));
}

void ReapuntarBaseDatos(const QString& rutaListada) {
  // The last dot ends the base: after "C:\BD\Norte.ISU" was listed, "C:\BD\Norte" is kept, and the
  // suppliers' list then shows "C:\BD\Norte.PRO".
  const qsizetype punto = rutaListada.lastIndexOf(u'.');
  if (punto < 0) return;
  const QString base = rutaListada.left(punto + 1);
  if (base.trimmed().isEmpty()) return;
  Estado().base = base.left(base.size() - 1);
}

void ReiniciarBaseDatosListas() { Estado().base.clear(); }

}  // namespace velmara
