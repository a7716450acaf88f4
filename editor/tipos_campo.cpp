/*
 * Turns a column's format text into behaviour: how a value is classed, shown, compared and typed.
 * The public functions keep no state between calls, and each trims the format before using it.
 * ClaseDeFormato makes the main split, on which the display, comparison and figure test build,
 * while Patron swaps the date format for a number pattern and Valor reads a trimmed text as a
 * number.
 */
#include "editor/tipos_campo.h"

#include <cmath>

#include "kernel/numeros.h"
#include "kernel/teclas.h"
#include "kernel/textos.h"

namespace velmara {
namespace {

constexpr std::string_view kFecha = "FFFFFFFF";
constexpr std::string_view kOculto = "************";

// The result views a literal or the caller's own text, so it must not outlive the format passed
// in.
std::string_view Patron(std::string_view formato) {
  formato = RecortarEspacios(formato);
  return formato == kFecha ? std::string_view("########") : formato;
}

bool EsLetraCodigo(std::string_view f) {
  return f == "C" || f == "V" || f == "T" || f == "S" || f == "Z";
}

double Valor(std::string_view texto) { return ValorNumerico(RecortarEspacios(texto)); }

}  // namespace

ClaseFormato ClaseDeFormato(std::string_view formato) {
  const std::string_view f = RecortarEspacios(formato);
  if (f.empty()) return ClaseFormato::Texto;
  if (f == "A") return ClaseFormato::Letras;
  if (f == "B") return ClaseFormato::SiNo;
  if (EsLetraCodigo(f)) return ClaseFormato::Codigo;
  // Whatever is left counts as a number, the hidden amount included, so a new letter type has to
  // be caught above.
  return ClaseFormato::Numero;
}

std::string TextoSegunFormato(std::string_view texto, std::string_view formato, bool* error) {
  if (error) *error = false;
  const std::string_view f = Patron(formato);
  switch (ClaseDeFormato(f)) {
    case ClaseFormato::Texto:
    case ClaseFormato::Letras:
    case ClaseFormato::Codigo:
      return std::string(texto);
    case ClaseFormato::SiNo: {
      const std::string_view t = RecortarEspacios(texto);
      if (t == "S" || t == "N") return std::string(t);
      // Any nonzero number is a yes here, so "2" gives "S"; TextoParaGrilla takes only 1 as yes
      // and gives "N".
      return Valor(t) != 0 ? "S" : "N";
    }
    case ClaseFormato::Numero:
      break;
  }
  const double v = Valor(texto);
  if (!std::isfinite(v)) {
    if (error) *error = true;
    return {};
  }
  // Tested before the hidden pattern, so a hidden zero shows blank and not asterisks.
  if (v == 0) return {};
  if (f == kOculto) return std::string(kOculto);
  if (f.back() == '%') {
    const std::string_view sinPorcentaje = f.substr(0, f.size() - 1);
    const std::string_view t = RecortarEspacios(texto);
    // The sign shows only if the text carries it: "12.5%" is formatted as 12.5 and gets its sign
    // back, while "12.5" stays without one.
    if (t.find('%') != std::string_view::npos)
      return FormatearPatron(ValorInicial(t.substr(0, t.size() - 1)), sinPorcentaje) + "%";
    return FormatearPatron(v, sinPorcentaje);
  }
  return FormatearPatron(v, f);
}

bool EsFormatoCifra(std::string_view formato) {
  const std::string_view f = RecortarEspacios(formato);
  if (f == kOculto) return true;
  if (f == kFecha || ClaseDeFormato(f) != ClaseFormato::Numero) return false;
  return f.find_first_of("#0") != std::string_view::npos;
}

bool CambiaValor(std::string_view anterior, std::string_view nuevo, std::string_view formato) {
  const std::string_view a = RecortarEspacios(anterior), n = RecortarEspacios(nuevo);
  if (a == n) return false;
  const std::string_view f = RecortarEspacios(formato);
  // "S" is a code by class but is compared as a number: "1" to "01" is no change there, yet is one
  // under "T".
  if (ClaseDeFormato(f) != ClaseFormato::Numero && f != "S") return true;
  return Valor(a) != Valor(n);
}

std::string TextoParaGrilla(std::string_view texto, std::string_view formato) {
  const std::string_view f = Patron(formato);
  const std::string_view t = RecortarEspacios(texto);
  if (f.empty() || f == "A" || f == "C" || f == "V") return std::string(texto);
  // The yes/no column keeps "S" as typed; stored numbers read 1 as yes.
  if (f == "B") return (t == "S" || Valor(t) == 1) ? "S" : "N";
  const double v = Valor(t);
  // The negated test also blanks a NaN, along with zero and negatives.
  if (!(v > 0)) return {};
  if (f == "T" || f == "S" || f == "Z") return TextoDeNumero(v);
  if (f == kOculto) return std::string(kOculto);
  return FormatearPatron(v, f);
}

void FiltrarTeclaCampo(const QString& textoCaja, int cursor, int& codigo, const std::string& formato) {
  const std::string_view f = RecortarEspacios(formato);
  if (f == "C") {
    if (codigo == 8 || codigo == 9 || codigo == 13 || codigo == 27) return;
    // Small letters lie 32 above their capitals: "d" is 100 and becomes 68, "D".
    const int m = (codigo >= 'a' && codigo <= 'z') ? codigo - 32 : codigo;
    codigo = (m == 'D' || m == 'I') ? m : 0;
    return;
  }
  // Every other type follows the shared keystroke filter of the dialogs' boxes.
  FiltrarTecla(textoCaja, cursor, codigo, QString::fromLatin1(f.data(), qsizetype(f.size())));
}

}  // namespace velmara
