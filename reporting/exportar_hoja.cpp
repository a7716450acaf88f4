#include "reporting/exportar_hoja.h"

#include "kernel/estado_proceso.h"
#include "platform/mensajes.h"

namespace velmara {

ValoresExportacion& Exportacion() {
  static ValoresExportacion v;
  return v;
}
void ReiniciarExportacion() { Exportacion() = {}; }

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "exportar_hoja", ReiniciarExportacion);
}  // namespace

void ExportarCuadricula(const QString&, bool) {
  MsgBox(QStringLiteral("La exportación no está disponible."), Msg::Exclamacion);
}

bool ExportarGrillaExcel(const QString&, const Cuadricula&, const std::array<int, 6>&, bool, bool,
                         const std::array<QString, 6>&, bool) {
  MsgBox(QStringLiteral("La exportación no está disponible."), Msg::Exclamacion);
  return false;
}

QString ExportarTablaPlantilla(const QString&) {
  MsgBox(QStringLiteral("La exportación no está disponible."), Msg::Exclamacion);
  return QString();
}

void ExportarTablaTexto(Cuadricula&, const QString&) {
  MsgBox(QStringLiteral("La exportación no está disponible."), Msg::Exclamacion);
}

QString ExtraerCarpetaRuta(const QString& ruta) {
  const int i = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
  return i < 0 ? QString() : ruta.left(i + 1);
}

QString SuprimirComillas(const QString& texto) {
  QString t = texto;
  return t.remove(u'"');
}

}  // namespace velmara
