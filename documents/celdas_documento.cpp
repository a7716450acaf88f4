/*
 * Turns stored field texts into what a document cell shows, reads numbers back from cell texts,
 * and works out a document's totals from its lines. TextoCeldaDocumento builds on
 * ValorNumericoDocumento, and the totals take each line as TextoCeldaDocumento shows it rather
 * than as stored, so the format's decimals count in the sums. RecalcularTotalesRegistroDocumento
 * joins these to the column table and writes the result into the record. The key filters stand
 * apart: they judge one typed character against the column's format and the box's text, and keep
 * no state between keys.
 */
#include "documents/celdas_documento.h"

#include <cmath>

#include "documents/reconstruccion.h"
#include "documents/registros_documento.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/registros.h"
#include "kernel/textos.h"

namespace velmara {
namespace {

// A text the number conversion reads whole: a sign, digits with "," thousands, one ".",
// an exponent.
bool EsNumero(std::string_view t) {
  t = RecortarEspacios(t);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digitos = false, punto = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    // A comma is taken only before the point: "1,234.5" is a number, while "1.234,5" stops the
    // loop at the comma and fails the end check.
    if (c >= '0' && c <= '9') digitos = true;
    else if (c == ',' && !punto) continue;
    else if (c == '.' && !punto) punto = true;
    else break;
  }
  if (!digitos) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t inicio = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    // An exponent needs at least one digit, so "1e" is not a number and its cell reads 0.
    if (i == inicio) return false;
  }
  return i == t.size();
}

// Expects a text EsNumero accepted. The commas go first because strtod stops at one: "1,234.5"
// would read as 1.
double LeerNumero(std::string_view t) {
  std::string s;
  for (char c : RecortarEspacios(t))
    if (c != ',') s += c;
  return std::strtod(s.c_str(), nullptr);
}

bool EsLetra(std::string_view f) { return f == "A" || f == "B" || f == "C" || f == "T" || f == "X"; }

bool Contiene(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

}  // namespace

double ValorNumericoDocumento(std::string_view texto, bool* error) {
  if (error) *error = false;
  const std::string_view t = RecortarEspacios(texto);
  if (t == "%") return 0;
  if (EsNumero(t)) return LeerNumero(t);
  if (const size_t barra = t.find('/'); barra != std::string_view::npos) {
    // The divisor is read first: a corrupt one gives 0 and leaves at the next line with *error
    // still set, before the numerator's call could clear it. The split is at the first bar, so
    // "8/4/2" is 8 over "4/2", that is 4.
    const double divisor = ValorNumericoDocumento(t.substr(barra + 1), error);
    if (divisor == 0) return 0;
    return ValorNumericoDocumento(t.substr(0, barra), error) / divisor;
  }
  // Reached only by texts without a bar, so in "10%/4" the percentage belongs to the numerator:
  // 0.1 / 4 = 0.025.
  if (!t.empty() && t.back() == '%') {
    const std::string_view n = t.substr(0, t.size() - 1);
    if (!EsNumero(n)) {
      if (error) *error = true;
      return 0;
    }
    return LeerNumero(n) / 100;
  }
  return 0;
}

std::string TextoCeldaDocumento(std::string_view texto, std::string_view formato, bool* error) {
  if (error) *error = false;
  const std::string_view f = RecortarEspacios(formato);
  if (f.empty() || f == "A" || f == "C" || f == "X") return std::string(texto);
  if (f == "B" || f == "T") {
    // A flag is stored as 1 or something else, not as its letter; whatever does not read 1 shows
    // the other letter, a blank included.
    const bool uno = ValorInicial(RecortarEspacios(texto)) == 1;
    return uno ? "S" : (f == "B" ? "N" : "E");
  }
  const double v = ValorNumericoDocumento(texto, error);
  if (error && *error) return {};
  // Written as a negation so that a value that is not a number shows empty too, along with zero
  // and negatives.
  if (!(v > 0)) return {};
  const std::string_view s = RecortarEspacios(texto);
  if (f.back() == '%') {
    const std::string_view sin = f.substr(0, f.size() - 1);
    // v already holds the percentage divided by 100 (0.19 for "19%"), so the number before the
    // sign is formatted instead and the sign put back. A text without "%" is a plain amount and
    // shows without one.
    if (Contiene(s, '%')) return FormatearPatron(ValorInicial(s.substr(0, s.size() - 1)), sin) + "%";
    return FormatearPatron(v, sin);
  }
  // A pattern with optional decimals can leave a bare point after a whole number; "3." becomes "3"
  // before the bar is joined.
  auto SinPunto = [](std::string x) {
    if (!x.empty() && x.back() == '.') x.pop_back();
    return x;
  };
  if (f.back() == '/') {
    const std::string_view sin = f.substr(0, f.size() - 1);
    // Each side is formatted by itself so that the cell keeps the fraction and not its quotient.
    if (const size_t b = s.find('/'); b != std::string_view::npos)
      return SinPunto(FormatearPatron(ValorNumericoDocumento(s.substr(0, b)), sin)) + "/" +
             SinPunto(FormatearPatron(ValorNumericoDocumento(s.substr(b + 1)), sin));
    return SinPunto(FormatearPatron(v, sin));
  }
  // The mask is reached only by values above 0; an empty total stays empty even for a user who may
  // not see amounts.
  if (f == "************") return std::string(f);
  return FormatearPatron(v, f);
}

bool CambiaCeldaDocumento(std::string_view anterior, std::string_view nuevo, std::string_view formato) {
  const std::string_view a = RecortarEspacios(anterior), n = RecortarEspacios(nuevo);
  if (a == n) return false;
  const std::string_view f = RecortarEspacios(formato);
  if (f.empty() || EsLetra(f)) return true;
  // Blank and "0" both read 0, so putting one over the other is no change.
  return ValorNumericoDocumento(a) != ValorNumericoDocumento(n);
}

std::string TextoDecimalCorto(double valor) {
  std::string t = TextoDeNumero(valor);
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  return t;
}

std::string TextoPorcentaje(std::string_view texto) {
  if (texto.empty() || texto.back() != '%') return std::string(texto);
  // The sign is cut before reading, otherwise the value would come back divided by 100.
  return TextoDecimalCorto(ValorNumericoDocumento(texto.substr(0, texto.size() - 1))) + "%";
}

// With two money decimals, quantity 3 at 33.33 gives 99.99; a "10%" discount is 9.999, kept
// unrounded; a "19%" tax on the remaining 89.991 is 17.09829, rounded to 17.10; the total is
// 107.091. Rounding the discount as well would change both tax and total.
TotalesDocumento CalcularTotalesDocumento(const std::vector<std::string>& fila, const std::vector<ColumnaDocumento>& cols,
                                          bool cuartoEsCentro, int decimalesDinero) {
  TotalesDocumento t;
  auto Texto = [&](int c) {
    // Columns count from 1. A row or column table that is too short reads as blank cells, so its
    // missing lines are skipped.
    if (size_t(c) > fila.size() || size_t(c) > cols.size()) return std::string();
    return TextoCeldaDocumento(fila[size_t(c - 1)], cols[size_t(c - 1)].Formato);
  };
  // Rounds by formatting and reading back, so an amount equals its own shown text; 2 decimals use
  // the pattern "0.00", none uses "0".
  auto Redondear = [&](double v) { return ValorNumericoDocumento(FormatearPatron(v, decimalesDinero > 0 ? "0." + std::string(size_t(decimalesDinero), '0') : "0")); };
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    const std::string cantidad = Texto(ColumnaRenglon(k, 2));
    if (cantidad.empty()) continue;
    const double importe = Redondear(ValorNumericoDocumento(cantidad) * ValorNumericoDocumento(Texto(ColumnaRenglon(k, 3))));
    t.Subtotal += importe;
    double descuento = 0;
    if (!cuartoEsCentro) {
      const std::string d = Texto(ColumnaRenglon(k, 4));
      // Without "%" the discount is an amount for the whole line, not for each unit.
      descuento = Contiene(d, '%') ? ValorNumericoDocumento(d) * importe : ValorNumericoDocumento(d);
    }
    t.Descuento += descuento;
    const std::string i = Texto(ColumnaRenglon(k, 5));
    // A percentage applies to the amount after the discount; a plain number is the line's tax
    // itself.
    t.Impuesto += Redondear(Contiene(i, '%') ? ValorNumericoDocumento(i) * (importe - descuento) : ValorNumericoDocumento(i));
  }
  t.Total = t.Subtotal - t.Descuento + t.Impuesto;
  return t;
}

void TextosTotalesDocumento(const TotalesDocumento& t, std::string salida[4]) {
  const double v[4] = {t.Subtotal, t.Descuento, t.Impuesto, t.Total};
  // Relies on the four total fields being consecutive in the record, in the order of v.
  for (int k = 0; k < 4; ++k)
    salida[k] = TextoNumeroAjustado(v[k], Diseno(TipoRegistro::Documento).LargoCampo(RegDocumento::Subtotal + k));
}

QString RecalcularTotalesRegistroDocumento(std::string& registro, int tipo) {
  // An exit or a transfer is saved with the totals of its lines at cost, with no discount
  // or tax, as the rebuild writes it; its totals only shrink when lines go.
  if (tipo == DocSalidas || tipo == DocTraslados) {
    RecalcularTotalesSalida(registro, Config().DecimalesDinero);
    return {};
  }
  OpcionesDocumento o;
  o.Tipo = tipo;
  o.DireccionarSolicitudes = Config().DireccionarSolicitudes != 0;
  const std::vector<ColumnaDocumento> cols = DefinirColumnasDocumento(o);
  std::vector<std::string> fila;
  fila.reserve(cols.size());
  // Each cell is cut from the place its own column gives, so fila and cols share their index as
  // CalcularTotalesDocumento requires.
  for (const ColumnaDocumento& c : cols) fila.emplace_back(RecortarEspacios(LeerCampo(registro, {c.Inicio, c.Largo})));
  std::string totales[4];
  TextosTotalesDocumento(CalcularTotalesDocumento(fila, cols, o.CuartoEsCentro(), Config().DecimalesDinero), totales);
  // All four are checked before any is written: when one does not fit, the record keeps its four
  // old totals.
  for (int k = 0; k < 4; ++k) {
    const CampoRegistro campo = Diseno(TipoRegistro::Documento).Campo(RegDocumento::Subtotal + k);
    if (int(totales[k].size()) > campo.largo) {
      const LugarCampo l = UbicarCampo(registro, campo);
      return MensajeCampoNoCabe(ConvertirEnNumero(totales[k]), l.Campo, campo.largo, l.Registro);
    }
  }
  for (int k = 0; k < 4; ++k) FijarCampoDocumento(registro, RegDocumento::Subtotal + k, totales[k]);
  return {};
}

bool FiltrarTeclaNumero(const QString& texto, int& codigo, std::string_view formato, int cursor, int separador) {
  auto Rechazar = [&] {
    codigo = 0;
    return false;
  };
  const std::string_view f = RecortarEspacios(formato);
  const size_t pf = f.find('.');
  // F is the length after the point in the format, T the same in the box. P and Q are positions
  // counted from 1, with 0 for no point or no sign.
  const int F = pf == std::string_view::npos ? 0 : int(f.size() - pf - 1);
  const int P = int(texto.indexOf(QLatin1Char('.'))) + 1;
  const int T = P > 0 ? int(texto.size()) - P : 0;
  const int Q = int(texto.indexOf(QLatin1Char('%'))) + 1;
  const int c = cursor;
  if (codigo >= '0' && codigo <= '9') {
    // With "######0.00" and "3.14" in the box (P 2, T 2, F 2), a digit at cursor 4 is refused,
    // while one at cursor 1, in the whole part, is taken.
    if ((Q > 0 && c > Q) || (P > 0 && T == F && c > P)) return Rechazar();
    return true;
  }
  if (codigo == separador) {
    if ((Q > 0 && c > Q) || pf == std::string_view::npos || P > 0) return Rechazar();
    return true;
  }
  if (codigo == '%') {
    if (!Contiene(f, '%') || Q > 0 || c != int(texto.size())) return Rechazar();
    return true;
  }
  return Rechazar();
}

void FiltrarTeclaDocumento(const QString& texto, int cursor, int& codigo, std::string_view formato, int separador) {
  const std::string_view f = RecortarEspacios(formato);
  if (f.empty()) return;
  // Backspace, Tab, Enter and Escape pass in every format; the rules below would turn them into 0.
  if (codigo == 8 || codigo == 9 || codigo == 13 || codigo == 27) return;
  // A minus is taken only as the first character, once, and only where the format itself starts
  // with one.
  if (codigo == '-' && f.front() == '-' && cursor == 0 && !texto.contains(QLatin1Char('-'))) return;
  const int mayuscula = (codigo >= 'a' && codigo <= 'z') ? codigo - 32 : codigo;
  if (f == "X") {
    if (mayuscula == 'X') codigo = 'X';
    else if (codigo == ' ') codigo = texto == QLatin1String("X") ? ' ' : 'X';
    else codigo = 0;
    return;
  }
  if (f == "A") {
    codigo = (mayuscula >= 'A' && mayuscula <= 'Z') ? mayuscula : 0;
    return;
  }
  if (f == "B" || f == "T") {
    const char a = f == "B" ? 'S' : 'E', b = f == "B" ? 'N' : 'S';
    // Space switches between the two letters: in a "B" column "S" becomes "N", and anything else,
    // an empty box included, becomes "S".
    if (mayuscula == a || mayuscula == b) codigo = mayuscula;
    else if (codigo == ' ') codigo = texto == QString(QLatin1Char(a)) ? b : a;
    else codigo = 0;
    return;
  }
  if (f == "C") {
    if (!(mayuscula == 'E' || mayuscula == 'B' || mayuscula == 'R' || mayuscula == 'M' || mayuscula == 'P')) codigo = 0;
    return;
  }
  if (f.back() == '/') {
    const int barra = int(texto.indexOf(QLatin1Char('/')));
    if (codigo == '/') {
      if (barra >= 0 || cursor == 0) codigo = 0;
      return;
    }
    const std::string_view sin = f.substr(0, f.size() - 1);
    // Each side of the bar is filtered as a number of its own, with the caret counted from that
    // side's start: in "3/4" cursor 3 becomes cursor 1 of "4". The returned bool is not needed,
    // since a refusal already sets codigo to 0.
    if (barra >= 0 && cursor > barra)
      FiltrarTeclaNumero(texto.mid(barra + 1), codigo, sin, cursor - barra - 1, separador);
    else
      FiltrarTeclaNumero(barra >= 0 ? texto.left(barra) : texto, codigo, sin, cursor, separador);
    return;
  }
  FiltrarTeclaNumero(texto, codigo, f, cursor, separador);
}

}  // namespace velmara
