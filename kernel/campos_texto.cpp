/*
 * Cuts fields and paths out of text lines and formats numbers, with no shared state; only spaces
 * and tabs are trimmed.
 */
#include "kernel/campos_texto.h"

#include <charconv>
#include <cmath>

#include "kernel/numeros.h"
#include "platform/cp1252.h"

namespace velmara {
namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string RecortarBlancos(std::string_view s) {
  size_t i = 0, f = s.size();
  while (i < f && EsBlanco(s[i])) ++i;
  while (f > i && EsBlanco(s[f - 1])) --f;
  return std::string(s.substr(i, f - i));
}

std::string CampoLista(std::string_view linea) {
  size_t i = 0;
  while (i < linea.size() && EsBlanco(linea[i])) ++i;
  if (i < linea.size() && linea[i] == '"') {
    // Without a closing quote the field runs to the end of the line; blanks inside quotes stay.
    size_t fin = linea.find('"', i + 1);
    if (fin == std::string_view::npos) fin = linea.size();
    return std::string(linea.substr(i + 1, fin - i - 1));
  }
  size_t coma = linea.find(',', i);
  if (coma == std::string_view::npos) coma = linea.size();
  return RecortarBlancos(linea.substr(i, coma - i));
}

double NumeroInicial(std::string_view texto) { return ValorInicial(texto); }

// nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives 4.
double RedondearPar(double v) { return std::nearbyint(v); }

std::string TextoNumeroCorto(double v) {
  if (v == 0 || !std::isfinite(v)) return "0";
  // Tiny values need over 320 characters in fixed notation; 400 holds any finite double.
  char b[400];
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(b, r.ptr);
}

QString RutaDeArchivo(std::string_view bytes) {
  QString r = DeCp1252(bytes);
  // Must precede the drive test, which looks for "/" after the colon; "D:Datos" keeps its letter.
  r.replace(u'\\', u'/');
  // A drive letter has no meaning here: "D:/Datos" is "/Datos", "D:" the root.
  if (r.size() >= 2 && r[1] == u':' && r[0].isLetter() && r[0].unicode() < 128 && (r.size() == 2 || r[2] == u'/'))
    r = r.size() == 2 ? QStringLiteral("/") : r.mid(2);
  return r;
}

}  // namespace velmara
