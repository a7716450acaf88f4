/*
 * Measures text in twips without needing a window. The base class learns the widest character and
 * whether digits match by measuring single characters through the virtual width calls. The
 * approximate measurer works from the length alone, and a replaceable factory decides which
 * measurer callers get.
 */
#include "platform/medida_texto.h"

#include <algorithm>

#include "platform/cp1252.h"

namespace velmara {

double MedidorTexto::AnchoTextoCp1252(std::string_view texto) const { return AnchoTexto(DeCp1252(texto)); }

// A negative anchoMaximo_ means not measured yet. Measuring on first use rather than in a
// constructor lets the calls reach the derived class's AnchoTexto.
void MedidorTexto::Caracteres() const {
  if (anchoMaximo_ >= 0) return;
  double maximo = 0;
  for (int c = 0x20; c <= 0xFF; ++c) {
    // DEL and the five codes that Windows-1252 leaves unassigned have no glyph to measure.
    if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) continue;
    const char b = char(c);
    maximo = std::max(maximo, AnchoTextoCp1252(std::string_view(&b, 1)));
  }
  const double cero = AnchoTextoCp1252("0");
  digitosIguales_ = true;
  for (char d = '1'; d <= '9'; ++d)
    if (AnchoTextoCp1252(std::string_view(&d, 1)) != cero) digitosIguales_ = false;
  anchoMaximo_ = maximo;
}

double MedidorTexto::AnchoMaximoCaracter() const {
  Caracteres();
  return anchoMaximo_;
}

bool MedidorTexto::DigitosDeIgualAncho() const {
  Caracteres();
  return digitosIguales_;
}

double MedidorAproximado::AnchoTexto(const QString& texto) const {
  // At 10 points, 3 characters give 3 * 10 * 20 * 0.55 = 330 twips, or 363 in bold.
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
  // Matching ignores case and outer spaces, so " arial " also becomes Liberation Sans.
  const QString n = nombre.trimmed().toUpper();
  if (n == QLatin1String("MS SANS SERIF")) return QString();
  if (n == QLatin1String("ARIAL")) return QStringLiteral("Liberation Sans");
  if (n == QLatin1String("COURIER NEW") || n == QLatin1String("COURIER")) return QStringLiteral("Liberation Mono");
  if (n == QLatin1String("MS SERIF") || n == QLatin1String("TIMES NEW ROMAN")) return QStringLiteral("Liberation Serif");
  return nombre.trimmed();
}

}  // namespace velmara
