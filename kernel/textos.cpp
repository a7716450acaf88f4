/*
 * Fits, cleans, splits and compares short byte strings, keeping no state between calls. The
 * splitting functions, word capitalising and line wrapping all rest on one local splitter, so they
 * share its treatment of empty fields. The numeric overloads turn the number into text and then
 * follow the text path.
 */
#include "kernel/textos.h"

#include <algorithm>

#include "kernel/numeros.h"
#include "platform/cp1252.h"

namespace velmara {
namespace {

std::vector<std::string> Dividir(std::string_view texto, char separador) {
  std::vector<std::string> r;
  size_t desde = 0;
  for (size_t p; (p = texto.find(separador, desde)) != std::string_view::npos; desde = p + 1)
    r.emplace_back(texto.substr(desde, p - desde));
  // The start may equal the text's length, which substr accepts; that is how "a," gets its final
  // empty field.
  r.emplace_back(texto.substr(desde));
  return r;
}

}  // namespace

std::string AjustarLongitud(std::string_view valor, int n) {
  // A negative width cast to size_t would become huge and make resize throw.
  if (n <= 0) return {};
  std::string r(valor.substr(0, size_t(n)));
  r.resize(size_t(n), ' ');
  return r;
}
std::string AjustarLongitud(double valor, int n) { return AjustarLongitud(TextoDeNumero(valor), n); }

std::string AlinearDerecha(std::string_view valor, int n) {
  if (n <= 0) return {};
  size_t ancho = size_t(n);
  if (valor.size() >= ancho) return std::string(valor.substr(valor.size() - ancho));
  return std::string(ancho - valor.size(), ' ') + std::string(valor);
}
std::string AlinearDerecha(double valor, int n) { return AlinearDerecha(TextoDeNumero(valor), n); }

std::string ReemplazarCaracteresNoImprimibles(std::string_view texto) {
  std::string r(texto);
  // Through a signed char, codes from 128 up would be negative and accented letters would be
  // blanked too.
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return r;
}

std::string QuitarCaracteresNoImprimibles(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto)
    if (static_cast<unsigned char>(c) >= 32) r += c;
  return r;
}

std::string QuitarComillas(std::string_view texto) {
  std::string t(RecortarEspacios(texto));
  // A lone quote is both front and back, so it counts as a pair and leaves an empty text.
  while (!t.empty() && t.front() == '"' && t.back() == '"') {
    t.front() = ' ';
    t.back() = ' ';
    t = std::string(RecortarEspacios(t));
  }
  return t;
}

std::string CompactarBlancos(std::string_view texto) {
  std::string r;
  for (char c : RecortarEspacios(texto)) {
    if (c == ' ' && !r.empty() && r.back() == ' ') continue;
    r += c;
  }
  return r;
}

std::string QuitarCaracter(std::string_view texto, char c) {
  std::string r;
  for (char x : texto)
    if (x != c) r += x;
  return r;
}

std::string CapitalizarPalabras(std::string_view texto) {
  std::string r;
  bool primera = true;
  for (const std::string& parte : Dividir(texto, ' ')) {
    if (!primera) r += ' ';
    primera = false;
    std::string p = MinusculasCp1252(parte);
    // Adjacent blanks yield empty parts, which have no first letter but still add their separator.
    if (!p.empty()) p[0] = char(MayusculaCp1252(static_cast<unsigned char>(p[0])));
    r += p;
  }
  return r;
}

std::vector<std::string> DividirLinea(std::string_view linea, char separador) {
  return Dividir(linea, separador);
}

std::vector<std::string> DividirTexto(std::string_view texto, char separador) {
  return Dividir(texto, separador);
}

std::vector<std::string> DividirEnRenglones(std::string_view texto, int ancho) {
  if (texto.empty()) return {std::string()};
  std::vector<std::string> palabras = Dividir(texto, ' ');
  std::vector<std::string> lineas{palabras[0]};
  for (size_t k = 1; k < palabras.size(); ++k) {
    // Taken afresh each round, since push_back may move the lines.
    std::string& actual = lineas.back();
    // The 1 is the joining blank. With width 10, words of 4 and 4 join (9), but 4 and 5 (10)
    // break.
    if (int(actual.size() + 1 + palabras[k].size()) < ancho)
      actual += ' ' + palabras[k];
    else
      lineas.push_back(palabras[k]);
  }
  return lineas;
}

void EliminarDeLista(std::vector<std::string>& lista, std::string_view texto) {
  auto it = std::find(lista.begin(), lista.end(), texto);
  // Later entries move down one position.
  if (it != lista.end()) lista.erase(it);
}

bool CompararEntradaLista(const std::vector<std::string>& lista, int n, int desde, int hasta) {
  const int total = int(lista.size());
  if (n < 1 || n > total) return true;
  const std::string& referencia = lista[size_t(n - 1)];
  // Equal entries pass, so a range that includes n itself does no harm.
  for (int k = std::max(desde, 1); k <= std::min(hasta, total); ++k)
    if (lista[size_t(k - 1)] < referencia) return false;
  return true;
}

}  // namespace velmara
