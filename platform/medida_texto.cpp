#include "platform/medida_texto.h"

#include "platform/cp1252.h"

namespace velmara {

double MedidorTexto::AnchoTextoCp1252(std::string_view texto) const { return AnchoTexto(DeCp1252(texto)); }

double MedidorAproximado::AnchoTexto(const QString& texto) const {
  return double(texto.size()) * fuente_.tamano * 20.0 * 0.55 * (fuente_.negrita ? 1.1 : 1.0);
}

double MedidorAproximado::AnchoTextoCp1252(std::string_view texto) const {
  return double(texto.size()) * fuente_.tamano * 20.0 * 0.55 * (fuente_.negrita ? 1.1 : 1.0);
}

double MedidorAproximado::AltoTexto() const { return fuente_.tamano * 20.0 * 1.2; }

namespace {
FabricaMedidor& Fabrica() {
  static FabricaMedidor f;
  return f;
}
}  // namespace

std::unique_ptr<MedidorTexto> CrearMedidorPantalla(const FuenteTexto& fuente) {
  if (Fabrica()) return Fabrica()(fuente);
  return std::make_unique<MedidorAproximado>(fuente);
}

void InstalarFabricaMedidorPantalla(FabricaMedidor fabrica) { Fabrica() = std::move(fabrica); }

QString MapearFuente(const QString& nombre) {
  const QString n = nombre.trimmed().toUpper();
  if (n == QLatin1String("MS SANS SERIF")) return QString();
  if (n == QLatin1String("ARIAL")) return QStringLiteral("Liberation Sans");
  if (n == QLatin1String("COURIER NEW") || n == QLatin1String("COURIER")) return QStringLiteral("Liberation Mono");
  if (n == QLatin1String("MS SERIF") || n == QLatin1String("TIMES NEW ROMAN")) return QStringLiteral("Liberation Serif");
  return nombre.trimmed();
}

}  // namespace velmara
