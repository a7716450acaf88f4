/*
 * Formats stored texts for a cell, judges typed characters and proposes codes for new records. A
 * typed character passes from FiltrarTeclaCelda to ValidarTeclaFormato, which sorts it by the kind
 * of format, and for number masks on to ValidarTeclaNumero; the code travels by reference and
 * comes back as 0 when dropped. The code functions scan an index for the highest number and fall
 * back on the first free one when the result grows past nine characters. Nothing is kept between
 * calls.
 */
#include "contracts/celdas_registro.h"

#include <cmath>

#include "documents/celdas_documento.h"
#include "kernel/numeros.h"
#include "kernel/textos.h"

namespace velmara {
namespace {

bool Contiene(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

bool EsFormatoTexto(std::string_view f) { return f.empty() || f == "X" || f == "A" || f == "B" || f == "T" || f == "C"; }

std::string SinGuion(std::string_view f) { return std::string(!f.empty() && f.front() == '-' ? f.substr(1) : f); }

// A number written with "0"s: the number itself when it fits in `ancho` characters, else
// longer (the caller sees it did not fit).
std::string ConCeros(long long n, int ancho) {
  std::string t = std::to_string(n);
  if (int(t.size()) < ancho) t.insert(0, size_t(ancho - int(t.size())), '0');
  return t;
}

bool Existe(const IndiceCodigos& indice, const std::string& codigo) { return IndiceBuscarCodigo(indice, codigo, 0) > 0; }

std::string PrimerLibre(const IndiceCodigos& indice, std::string_view prefijo, long long desde) {
  // The number takes what the prefix leaves of nine characters: a two-character prefix leaves
  // seven, so 42 becomes 0000042. The search ends at the first free code, or with a ten-character
  // one once the numbers are used up, which the caller receives as it is.
  const int ancho = 9 - int(prefijo.size());
  for (long long k = std::max(1LL, desde);; ++k) {
    const std::string codigo = std::string(prefijo) + ConCeros(k, ancho);
    if (codigo.size() > 9 || !Existe(indice, codigo)) return codigo;
  }
}

std::string Siguiente(const IndiceCodigos& indice, std::string_view prefijo, bool excluirLetras) {
  double mayor = 0;
  const size_t n = prefijo.size();
  for (NumeroRegistro i = 1; i <= indice.Capacidad(); ++i) {
    const std::string_view ranura = indice.Ranura(i);
    if (excluirLetras && (Contiene(ranura, 'E') || Contiene(ranura, 'e') || Contiene(ranura, 'D') || Contiene(ranura, 'd')))
      continue;
    const double v = ValorInicial(ranura.substr(std::min(n, ranura.size())));
    if (v > mayor) mayor = v;
  }
  // Codes 000000007 and 000000041 give 41, so 000000042 is proposed. From 1e15 on the number is
  // not converted: ten nines, too long for a code, take its place and lead to the search for a
  // free number.
  const std::string codigo =
      mayor + 1 < 1e15 ? std::string(prefijo) + ConCeros((long long)std::floor(mayor) + 1, 9 - int(n)) : std::string(10, '9');
  if (codigo.size() <= 9) return codigo;
  return PrimerLibre(indice, prefijo, 1);
}

}  // namespace

double ValorCelda(std::string_view texto, bool* error) { return ValorNumericoDocumento(texto, error); }

std::string TextoCelda(std::string_view texto, std::string_view formato, bool* error) {
  if (error) *error = false;
  const std::string_view f = RecortarEspacios(formato);
  if (EsFormatoTexto(f)) return std::string(texto);
  const std::string_view s = RecortarEspacios(texto);
  bool fallo = false;
  const double v = ValorCelda(s, &fallo);
  if (fallo) {
    if (error) *error = true;
    return {};
  }
  if (v == 0) return {};
  if (f.back() == '%') {
    const std::string patron = SinGuion(f.substr(0, f.size() - 1));
    // ValorCelda has already divided by 100, so 12.5% reads as 0.125; the figure before the sign
    // is read again to show 12.50% and not a fraction.
    if (Contiene(s, '%')) return FormatearPatron(ValorInicial(s.substr(0, s.size() - 1)), patron) + "%";
    return FormatearPatron(v, patron);
  }
  const std::string patron = SinGuion(f);
  // The sign needs one place of the mask, so the pattern gives up its first character: with
  // ######0.00 the absolute value is formatted by #####0.00.
  if (v < 0) return "-" + FormatearPatron(-v, std::string_view(patron).substr(patron.empty() ? 0 : 1));
  return FormatearPatron(v, patron);
}

bool CambiaTextoCelda(std::string_view anterior, std::string_view nuevo, std::string_view formato) {
  return CambiaCeldaDocumento(anterior, nuevo, formato);
}

bool ValidarTeclaNumero(const QString& texto, int& codigo, std::string_view mascara, int cursor, int separador) {
  auto Rechazar = [&] {
    codigo = 0;
    return false;
  };
  const size_t punto = mascara.find('.');
  // For ######0.00 the point is at index 7 of 10 characters, so d is 2. The positions q, r and s
  // count from 1 and are 0 when the character is absent.
  const int d = punto == std::string_view::npos ? 0 : int(mascara.size()) - int(punto + 1);
  const int q = int(texto.indexOf(QChar(separador))) + 1;
  const int e = q > 0 ? int(texto.size()) - q : 0;
  const int r = int(texto.indexOf(QLatin1Char('%'))) + 1;
  const int s = int(texto.indexOf(QLatin1Char('-'))) + 1;
  if (codigo == separador) {
    if ((r > 0 && cursor >= r) || punto == std::string_view::npos || q > 0) return Rechazar();
    return true;
  }
  if (codigo == '%') {
    if (!Contiene(mascara, '%') || r > 0 || cursor < int(texto.size())) return Rechazar();
    return true;
  }
  if (codigo == '-') {
    if (!Contiene(mascara, '-') || s > 0 || cursor > 0) return Rechazar();
    return true;
  }
  if (codigo < '0' || codigo > '9') return Rechazar();
  if (r > 0 && cursor >= r) return Rechazar();
  // With both decimals typed, as in 12.50, q is 3 and e is 2: one more digit is refused from caret
  // 3 on, yet accepted before the point.
  if (q > 0 && e == d && cursor >= q) return Rechazar();
  return true;
}

void ValidarTeclaFormato(const QString& texto, int cursor, int& codigo, std::string_view formato, int separador) {
  std::string_view f = RecortarEspacios(formato);
  if (f.empty()) return;
  if (f == "FFFFFFFF") f = "########";
  // Backspace, Tab, Enter and Escape have to leave here, since the number check refuses whatever
  // is not a digit, a percent sign, a minus or the separator.
  if (codigo == 8 || codigo == 9 || codigo == 13 || codigo == 27) return;
  if (codigo == '-' && f.front() == '-' && cursor == 0 && !texto.contains(QLatin1Char('-'))) return;
  // The flag letters take the same rules as the document window's.
  if (f == "A" || f == "B" || f == "T" || f == "X" || f == "C") return FiltrarTeclaDocumento(texto, cursor, codigo, f, separador);
  if (f.back() == '/') {
    const int barra = int(texto.indexOf(QLatin1Char('/'))) + 1;
    if (codigo == '/') {
      if (barra > 0 || cursor == 0) codigo = 0;
      return;
    }
    const std::string_view mascara = f.substr(0, f.size() - 1);
    // Each side of the bar is checked as a number of its own. In 12/5 the bar is at 3: caret 2
    // checks 12 at caret 2, caret 3 checks 5 at caret 0.
    if (barra > 0 && cursor < barra) ValidarTeclaNumero(texto.left(barra - 1), codigo, mascara, cursor, separador);
    else if (barra > 0) ValidarTeclaNumero(texto.mid(barra), codigo, mascara, cursor - barra, separador);
    else ValidarTeclaNumero(texto, codigo, mascara, cursor, separador);
    return;
  }
  ValidarTeclaNumero(texto, codigo, f, cursor, separador);
}

void FiltrarTeclaCelda(const QString& texto, int cursor, int& codigo, std::string_view formato, int separador) {
  if (codigo == 13 || codigo == 9) {
    codigo = 0;
    return;
  }
  ValidarTeclaFormato(texto, cursor, codigo, formato, separador);
}

std::string CalcularCodigoSiguiente(const IndiceCodigos& indice) { return Siguiente(indice, {}, true); }

std::string CalcularCodigoSiguiente(const IndiceCodigos& indice, std::string_view prefijo) {
  return Siguiente(indice, prefijo, false);
}

std::string CalcularCodigoDesde(const IndiceCodigos& indice, long long inicio) { return PrimerLibre(indice, {}, inicio); }

std::string CalcularCodigoDesde(const IndiceCodigos& indice, std::string_view prefijo, long long inicio) {
  return PrimerLibre(indice, prefijo, inicio);
}

}  // namespace velmara
