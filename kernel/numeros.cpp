/*
 * Converts CP1252 text to doubles and doubles back to figures, money, words, Roman numerals and
 * outline numbers. Reading goes from Evaluar, which splits on "/", to ValorSimple, which handles
 * "%", to LeerNumeroPlano, and an operand that is not a number counts as 0. Writing breaks the
 * double into 15 significant decimal digits, rounds those digits as text and then adds separators,
 * so halves are judged on the decimal figure and not on its binary approximation. Several
 * functions round by writing a figure and reading it back, so the writers and the readers must
 * keep agreeing on "," and "." and on "---" reading as 0. Separators, money decimals and the
 * currency sign come from Config() at the time of the call.
 */
#include "kernel/numeros.h"
#include "kernel/numeros_texto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/configuracion.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {
namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t'; }

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Reads the whole text as one plain number: blanks around it, a sign before or after
// the digits, "," between digits of the whole part, "." before the decimals, an exponent.
bool LeerNumeroPlano(std::string_view s, double* valor) {
  size_t i = 0, n = s.size();
  while (i < n && EsBlanco(s[i])) ++i;
  while (n > i && EsBlanco(s[n - 1])) --n;
  // The number is rebuilt here without separators or plus sign, because std::from_chars accepts
  // neither a "," nor a leading "+".
  std::string limpio;
  bool negativo = false, conSigno = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negativo = s[i] == '-';
    conSigno = true;
    ++i;
  }
  // A trailing sign counts only when there was no leading one: "5-" is -5, while "-5-" keeps its
  // last sign and is refused at the end.
  if (!conSigno && n > i && (s[n - 1] == '+' || s[n - 1] == '-')) {
    negativo = s[n - 1] == '-';
    --n;
  }
  int digitos = 0;
  // Whole part with thousands separators between digits.
  while (i < n) {
    if (EsDigito(s[i])) {
      limpio += s[i++];
      ++digitos;
    } else if (s[i] == ',' && digitos > 0 && i + 1 < n && EsDigito(s[i + 1]) &&
               EsDigito(s[i - 1])) {
      // Group lengths are not checked, so "1,2" reads as 12. A doubled or final comma leaves the
      // loop instead and makes the whole text fail.
      ++i;
    } else {
      break;
    }
  }
  if (i < n && s[i] == '.') {
    limpio += '.';
    ++i;
    while (i < n && EsDigito(s[i])) {
      limpio += s[i++];
      ++digitos;
    }
  }
  // Counting digits on both sides of the point lets ".5" and "5." through but refuses "." or a
  // lone sign.
  if (digitos == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    limpio += 'e';
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      if (s[i] == '-') limpio += '-';
      ++i;
    }
    int exp = 0;
    while (i < n && EsDigito(s[i])) {
      limpio += s[i++];
      ++exp;
    }
    if (exp == 0) return false;
  }
  // Anything left over, such as a letter or an inner blank, refuses the whole text. ValorInicial
  // is the reader that accepts a number followed by other text.
  if (i != n) return false;
  double x = 0;
  auto r = std::from_chars(limpio.data(), limpio.data() + limpio.size(), x);
  // A value too large for a double, such as "1e999", is refused too. On every failure *valor keeps
  // what the caller had in it.
  if (r.ec != std::errc() || r.ptr != limpio.data() + limpio.size() || !std::isfinite(x))
    return false;
  *valor = negativo ? -x : x;
  return true;
}

// One operand without "/": "%" alone, a plain number, or a percentage.
double ValorSimple(std::string_view v, bool recortar) {
  // Blanks around a plain number are skipped by LeerNumeroPlano anyway; the trim matters for "%".
  // Without it "12% " does not end in "%" and gives 0 instead of 0.12.
  if (recortar) v = RecortarEspacios(v);
  if (v == "%") return 0;
  double x = 0;
  if (LeerNumeroPlano(v, &x)) return x;
  if (!v.empty() && v.back() == '%' && LeerNumeroPlano(v.substr(0, v.size() - 1), &x))
    return x / 100;
  return 0;
}

// One operand as ValorSimple reads it, true only when it is a number.
bool EsOperandoNumerico(std::string_view v) {
  v = RecortarEspacios(v);
  double x = 0;
  if (LeerNumeroPlano(v, &x)) return true;
  // A lone "%" has no digits before the sign, so it is not numeric here although ValorSimple gives
  // it the value 0.
  return !v.empty() && v.back() == '%' && LeerNumeroPlano(v.substr(0, v.size() - 1), &x);
}

double Evaluar(std::string_view v, bool recortar) {
  if (recortar) v = RecortarEspacios(v);
  if (v.find('/') == std::string_view::npos) return ValorSimple(v, false);
  // a/b/c is a / (b / c): evaluated from the right, without recursion, so a long run of
  // slashes cannot exhaust the stack.
  std::vector<std::string_view> partes;
  size_t desde = 0;
  for (size_t p; (p = v.find('/', desde)) != std::string_view::npos; desde = p + 1)
    partes.push_back(v.substr(desde, p - desde));
  partes.push_back(v.substr(desde));
  // "8/4/2" starts with r = 2, then 4 / 2 = 2, then 8 / 2 = 4; working from the left would give 1.
  double r = ValorSimple(partes.back(), recortar);
  for (size_t k = partes.size() - 1; k-- > 0;) {
    double a = ValorSimple(partes[k], recortar);
    // A zero divisor yields 0 instead of infinity, and that 0 is the divisor of the next step:
    // "6/5/0" gives 5/0 = 0 and then 6/0 = 0. An empty operand, as in "5/", acts the same way.
    r = r != 0 ? a / r : 0;
    if (!std::isfinite(r)) r = 0;
  }
  return r;
}

// A double as its 15 significant decimal digits: whole part and decimals, no leading
// zeros in the whole part (but "0"), no trailing zeros in the decimals.
struct Digitos {
  bool negativo = false;
  std::string entero = "0";
  std::string fraccion;
  // Redondear changes only entero, fraccion and negativo. This exponent and the mantissa keep
  // describing the unrounded value, which is what TextoDeNumero needs.
  int exponente = 0;  // of the first significant digit
  std::string mantisa;  // significant digits, trailing zeros dropped
};

// The exponent written after the "e" of std::to_chars' scientific form ([sign] digits up to fin).
int ExponenteCientifico(const char* p, const char* fin) {
  const bool negativo = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int exp = 0;
  for (; p < fin; ++p) exp = exp * 10 + (*p - '0');
  return negativo ? -exp : exp;
}

Digitos Descomponer(double x) {
  Digitos d;
  // Zero, infinity and NaN come back as a plain "0" with an empty mantissa, so callers that write
  // them differently must test before calling.
  if (!std::isfinite(x) || x == 0) return d;
  d.negativo = x < 0;
  // "d.dddddddddddddde±xx", taken apart in place: reports write millions of numbers.
  char buf[64];
  // Precision 14 means one digit before the point and 14 after it, 15 in all. That drops binary
  // noise: 0.1 + 0.2 becomes 3.00000000000000e-01 and so "0.3".
  const char* fin = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14).ptr;
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', size_t(fin - buf)));
  char mant[24];
  size_t m = 0;
  mant[m++] = buf[0];
  for (const char* p = buf + 2; p < e; ++p) mant[m++] = *p;
  while (m > 1 && mant[m - 1] == '0') --m;
  const int exp = ExponenteCientifico(e + 1, fin);
  d.exponente = exp;
  d.mantisa.assign(mant, m);
  if (exp >= 0) {
    // For 1234.5 the digits are "12345" and exp is 3, so four go to the whole part and "5" to the
    // decimals. For 1200 the digits "12" are filled up with two zeros.
    const size_t enteros = size_t(exp) + 1;
    if (m <= enteros) {
      d.entero.assign(mant, m);
      d.entero.append(enteros - m, '0');
    } else {
      d.entero.assign(mant, enteros);
      d.fraccion.assign(mant + enteros, m - enteros);
    }
  } else {
    // For 0.05 exp is -2, so one zero goes before the digit and the decimals are "05".
    d.fraccion.assign(size_t(-exp - 1), '0');
    d.fraccion.append(mant, m);
  }
  while (!d.fraccion.empty() && d.fraccion.back() == '0') d.fraccion.pop_back();
  return d;
}

// Adds one to the last of n decimal digits, carrying to the left; true when the carry runs
// out of the first digit (every digit was 9 and is now 0).
bool SumarUnoDigitos(char* digitos, size_t n) {
  // "199" becomes "200" and the answer is false; "99" becomes "00" and the answer is true, which
  // obliges the caller to put a "1" in front.
  while (n > 0) {
    --n;
    if (digitos[n] != '9') {
      ++digitos[n];
      return false;
    }
    digitos[n] = '0';
  }
  return true;
}

// Rounds to the decimals, halving away from zero; leaves exactly that many decimals.
void Redondear(Digitos& d, int decimales) {
  if (decimales < 0) decimales = 0;
  size_t k = size_t(decimales);
  // The digit must be looked at before the resize cuts it off. The first dropped digit alone
  // decides, since later ones cannot bring a value below the half. 1.005 at two decimals has the
  // digits "005" and goes up to 1.01, although the stored double lies slightly below the half.
  bool subir = d.fraccion.size() > k && d.fraccion[k] >= '5';
  d.fraccion.resize(k, '0');
  if (subir) {
    std::string todo = d.entero + d.fraccion;
    if (SumarUnoDigitos(todo.data(), todo.size())) todo.insert(todo.begin(), '1');
    // The point is placed by counting k digits from the right, which stays correct when the carry
    // made the row longer: 9.99 at one decimal goes from "99" to "100", that is "10" and "0".
    d.entero = todo.substr(0, todo.size() - k);
    d.fraccion = todo.substr(todo.size() - k);
  }
  if (d.entero.find_first_not_of('0') == std::string::npos &&
      d.fraccion.find_first_not_of('0') == std::string::npos)
    d.negativo = false;  // never "-0.00"
}

std::string AgruparMiles(const std::string& entero) {
  std::string r;
  int n = int(entero.size());
  // A comma goes before a digit when the digits still to write are a multiple of three: in
  // "1234567" that is at i = 1 and i = 4.
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r += ',';
    r += entero[size_t(i)];
  }
  return r;
}

// The digits rounded to the decimals, written with "###,###,###,##0.00" (miles) or "0.00".
std::string EscribirDigitos(Digitos& d, int decimales, bool miles) {
  Redondear(d, decimales);
  std::string r = d.negativo ? "-" : "";
  r += miles ? AgruparMiles(d.entero) : d.entero;
  if (decimales > 0) {
    r += '.';
    r += d.fraccion;
  }
  return r;
}

// The value written with "###,###,###,##0.00" (miles) or "0.00".
std::string EscribirConPatron(double x, int decimales, bool miles) {
  Digitos d = Descomponer(x);
  return EscribirDigitos(d, decimales, miles);
}

// Number of decimals that "#.###" shows for the digits.
int DecimalesNecesarios(Digitos d) {
  // The digits arrive as a copy because the caller still has to write the unrounded ones. 2.5
  // needs 1 decimal and 2.0004 needs none.
  Redondear(d, 3);
  while (!d.fraccion.empty() && d.fraccion.back() == '0') d.fraccion.pop_back();
  return int(d.fraccion.size());
}

std::string MonedaDeCifra(const std::string& t) {
  // The sign is decided by the written text, not by the amount, so "---" and figures rounded to
  // "0.00" stay without a currency sign. With "$", "-12.50" becomes "-$12.50".
  double y = ConvertirEnNumero(t);
  std::string signo = ACp1252(Config().SignoMonedaInformes);
  if (y > 0) return signo + t;
  if (y < 0) return "-" + signo + t.substr(1);
  return t;
}

// Words of a whole number of at most 12 digits, without leading zeros.
std::string LetrasEnteras(const std::string& s) {
  static const char* const kUnidades[] = {"",      "",      "Dos ",  "Tres ", "Cuatro ",
                                          "Cinco ", "Seis ", "Siete ", "Ocho ", "Nueve "};
  static const char* const kDiez[] = {"Diez ", "Once ", "Doce ", "Trece ", "Catorce ", "Quince "};
  static const char* const kDecenas[] = {"", "", "", "Treinta ", "Cuarenta ", "Cincuenta ",
                                         "Sesenta ", "Setenta ", "Ochenta ", "Noventa "};
  static const char* const kDecenasY[] = {"", "", "", "Treinta y ", "Cuarenta y ", "Cincuenta y ",
                                          "Sesenta y ", "Setenta y ", "Ochenta y ", "Noventa y "};
  static const char* const kCentenas[] = {"",
                                          "Ciento ",
                                          "Doscientos ",
                                          "Trescientos ",
                                          "Cuatrocientos  ",
                                          "Quinientos ",
                                          "Seiscientos ",
                                          "Setecientos ",
                                          "Ochocientos ",
                                          "Novecientos "};
  if (s == "0") return "Cero";
  const int n = int(s.size());
  // Places count from the right, 1 being the last digit. Places beyond the number read as 0, so
  // the checks on whole groups below need no bounds of their own.
  auto digito = [&](int lugar) { return lugar <= n && lugar >= 1 ? s[size_t(n - lugar)] - '0' : 0; };
  std::string w;
  int lugar = n;
  while (lugar >= 1) {
    int c = digito(lugar);
    // Words such as "Once " or "Cien " use up several digits at once. parada then moves to the
    // last digit used, so that the scale word still follows and the walk does not say those digits
    // again.
    int parada = lugar;  // the place the walk stands on after consuming digits
    // The remainder gives the position inside a group of three: 1 for units, 2 for tens, 0 for
    // hundreds.
    switch (lugar % 3) {
      case 1:
        // "Uno " is used only at the very end of the number; before "Mil " or a million word it is
        // shortened to "Un ".
        if (c == 1)
          w += lugar == 1 ? "Uno " : "Un ";
        else
          w += kUnidades[c];
        break;
      case 2: {
        int u = digito(lugar - 1);
        if (c == 1) {
          if (u <= 5) {
            w += kDiez[u];
            parada = lugar - 1;
          } else {
            // The unit is left for the next turn: 16 gives "Dieci" and then "Seis ". The capital
            // in the middle disappears later in MayusculaInicial.
            w += "Dieci";
          }
        } else if (c == 2) {
          if (u == 0) {
            w += "Veinte ";
            parada = lugar - 1;
          } else {
            w += "Veinti";
          }
        } else if (c >= 3) {
          if (u == 0) {
            w += kDecenas[c];
            parada = lugar - 1;
          } else {
            w += kDecenasY[c];
          }
        }
        break;
      }
      default:
        // Only an exact hundred within its group is "Cien "; 116 takes the other branch and starts
        // with "Ciento ".
        if (c == 1 && digito(lugar - 1) == 0 && digito(lugar - 2) == 0) {
          w += "Cien ";
          parada = lugar - 2;
        } else {
          w += kCentenas[c];
        }
        break;
    }
    // An empty thousands group must stay silent, or 1000000 would also say "Mil ".
    if (parada == 4 && (digito(4) || digito(5) || digito(6))) w += "Mil ";
    if (parada == 7) w += (s.substr(0, size_t(n - 6)) == "1") ? "Mill\xF3n " : "Millones ";
    // No test for zeros is needed here: with at most 12 digits and no leading zeros, a group that
    // reaches place 10 has a digit other than 0.
    if (parada == 10) w += "Mil ";
    lugar = parada - 1;
  }
  return std::string(RecortarEspacios(w));
}

std::string MayusculaInicial(const std::string& w) {
  std::string r = MinusculasCp1252(w);
  if (!r.empty()) r[0] = char(MayusculaCp1252(static_cast<unsigned char>(r[0])));
  return r;
}

std::string EnteroComoTexto(double v) {
  // The largest double has 309 whole digits, so the buffer holds any finite value, and fixed
  // notation keeps an exponent out of the text.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
  return std::string(buf, r.ptr);
}

}  // namespace

double ConvertirEnNumero(std::string_view valor) { return Evaluar(valor, true); }
double ConvertirTextoEnNumero(const QString& valor) { return Evaluar(ACp1252(valor), true); }

// Blanks around the text are not trimmed here, which shows only with "%": "12% " gives 0, while
// ConvertirEnNumero is meant for text that may carry such blanks.
double ValorNumerico(std::string_view valor) { return Evaluar(valor, false); }

bool EsTextoNumerico(std::string_view valor) {
  for (size_t desde = 0;;) {
    const size_t barra = valor.find('/', desde);
    // Every part between slashes has to be a number, so "5/" is refused. "4/0" passes, because
    // only the form is judged and not the result.
    if (!EsOperandoNumerico(valor.substr(desde, barra == std::string_view::npos ? barra : barra - desde))) return false;
    if (barra == std::string_view::npos) return true;
    desde = barra + 1;
  }
}

double ValorInicial(std::string_view texto) {
  // Blanks are removed even between digits, so "1 2ab" reads as 12. A comma ends the number: "1,5"
  // gives 1, unlike in LeerNumeroPlano.
  std::string t;
  for (char c : texto)
    if (c != ' ' && c != '\t' && c != '\n') t += c;
  size_t i = 0;
  std::string limpio;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') limpio += '-';
    ++i;
  }
  int digitos = 0;
  while (i < t.size() && EsDigito(t[i])) limpio += t[i++], ++digitos;
  if (i < t.size() && t[i] == '.') {
    limpio += t[i++];
    while (i < t.size() && EsDigito(t[i])) limpio += t[i++], ++digitos;
  }
  if (digitos == 0) return 0;
  // The exponent is gathered apart and added only if digits follow it, so "3e" and "3E+" both read
  // as 3.
  if (i + 1 < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (t[j] == '+' || t[j] == '-') {
      if (t[j] == '-') exp += '-';
      ++j;
    }
    size_t inicio = exp.size();
    while (j < t.size() && EsDigito(t[j])) exp += t[j++];
    if (exp.size() > inicio) limpio += exp;
  }
  double x = 0;
  auto r = std::from_chars(limpio.data(), limpio.data() + limpio.size(), x);
  if (r.ec != std::errc() || !std::isfinite(x)) return 0;
  return x;
}

double RedondearConFormato(double valor, int decimales) {
  // Written as a negated comparison so that NaN gives 0 as well, together with zero and negative
  // values.
  if (!(valor > 0)) return 0;
  return ConvertirEnNumero(EscribirConPatron(valor, decimales, true));
}
double RedondearConFormato(std::string_view valor, int decimales) {
  return RedondearConFormato(ConvertirEnNumero(valor), decimales);
}

double RedondearDecimales(double x, int d) {
  // The scale is 10 to the d + 1, so d = 2 turns 1.23456 into 1.235. Halves go towards plus
  // infinity, whereas Redondear takes them away from zero.
  double p = std::pow(10.0, d + 1);
  return std::floor(x * p + 0.5) / p;
}

double AplicarDescuentoImpuesto(double importe, std::string_view descuento,
                                std::string_view impuesto) {
  // A "%" anywhere makes the text a share, otherwise it is a fixed amount. The tax applies to the
  // discounted amount: 200 with "10%" and "18%" gives 180 net plus 32.4, that is 212.4.
  double dto = descuento.find('%') != std::string_view::npos
                   ? importe * ConvertirEnNumero(descuento)
                   : ConvertirEnNumero(descuento);
  double neto = importe - dto;
  double imp = impuesto.find('%') != std::string_view::npos ? neto * ConvertirEnNumero(impuesto)
                                                           : ConvertirEnNumero(impuesto);
  return neto + imp;
}

float CalcularFactorAjuste(std::string_view a, std::string_view b, std::string_view c) {
  double x = ConvertirEnNumero(a);
  if (!(x > 0)) return 1;
  double y = ConvertirEnNumero(b);
  double ajuste = c.find('%') != std::string_view::npos ? y * ConvertirEnNumero(c)
                                                       : ConvertirEnNumero(c);
  // The adjustment is rounded to the money decimals before it enters the divisor, and a zero one
  // passes through as "---" and returns as 0. With "220", "100" and "10%" the result is 220 / 110
  // = 2.
  ajuste = ConvertirEnNumero(FormatearCifra(ajuste, Config().DecimalesDinero));
  double divisor = y + ajuste;
  // A zero base leaves the quantity as it is rather than dividing by zero.
  if (divisor == 0) return 1;
  return float(x / divisor);
}

std::string FormatearCifra(double valor, int decimales) {
  // Only an exact zero is written as dashes; 0.001 at two decimals comes out as "0.00".
  if (valor == 0 || !std::isfinite(valor)) return "---";
  return EscribirConPatron(valor, decimales, Config().SeparadorMilesInformes != 0);
}
std::string FormatearCifra(std::string_view valor, int decimales) {
  return FormatearCifra(ValorNumerico(valor), decimales);
}

std::string FormatearNumero(double valor, int decimales) {
  // Zero leaves the cell text empty here instead of dashes, and the separator follows the analysis
  // setting, not the report one.
  if (valor == 0 || !std::isfinite(valor)) return {};
  return EscribirConPatron(valor, decimales, Config().SeparadorMilesAnalisis != 0);
}
std::string FormatearNumero(std::string_view valor, int decimales) {
  return FormatearNumero(ConvertirEnNumero(valor), decimales);
}

std::string FormatearNumeroVariable(double valor) {
  if (valor == 0 || !std::isfinite(valor)) return "---";
  // One breakdown serves both the decimals needed and the writing.
  Digitos d = Descomponer(valor);
  // The decimals are counted on a copy before EscribirDigitos rounds d itself. 1234.5 is written
  // with one decimal and 0.0004 as "0".
  return EscribirDigitos(d, DecimalesNecesarios(d), Config().SeparadorMilesInformes != 0);
}
std::string FormatearNumeroVariable(std::string_view valor) {
  return FormatearNumeroVariable(ValorNumerico(valor));
}

std::string FormatearMoneda(double valor, int decimales) {
  return MonedaDeCifra(FormatearCifra(valor, decimales));
}
std::string FormatearMoneda(std::string_view valor, int decimales) {
  return MonedaDeCifra(FormatearCifra(valor, decimales));
}

std::string FormatearPatron(double valor, std::string_view patron) {
  // An empty pattern means the plain text of the number, and infinity or NaN are written as "0"
  // whatever the pattern.
  if (patron.empty() || !std::isfinite(valor)) return TextoDeNumero(std::isfinite(valor) ? valor : 0);
  bool porcentaje = patron.back() == '%';
  if (porcentaje) patron.remove_suffix(1);
  size_t punto = patron.find('.');
  std::string_view ent = patron.substr(0, punto);
  std::string_view dec = punto == std::string_view::npos ? std::string_view() : patron.substr(punto + 1);
  bool miles = ent.find(',') != std::string_view::npos;
  // Whole digits always written: from the first "0" to the point.
  int minEnt = 0;
  bool visto = false;
  for (char c : ent) {
    if (c == '0') visto = true;
    if (visto && (c == '0' || c == '#')) ++minEnt;
  }
  // Decimals: up to the last "0" always written, "#" after it only when not zero.
  int maxDec = 0, minDec = 0;
  for (char c : dec) {
    if (c == '0' || c == '#') ++maxDec;
    if (c == '0') minDec = maxDec;
  }
  // With "0.0#%" the value 0.125 becomes 12.5; it is rounded to two decimals as "50", then cut
  // back to the one obligatory decimal, giving "12.5%".
  Digitos d = Descomponer(porcentaje ? valor * 100 : valor);
  Redondear(d, maxDec);
  while (int(d.fraccion.size()) > minDec && d.fraccion.back() == '0') d.fraccion.pop_back();
  // A zero whole part is dropped and comes back only through the pattern's obligatory digits, so
  // "#.00" writes 0.5 as ".50".
  std::string entero = d.entero == "0" ? std::string() : d.entero;
  // The zeros go in before grouping so that they get separators too: "0,000" writes 12 as "0,012".
  if (int(entero.size()) < minEnt) entero.insert(0, size_t(minEnt) - entero.size(), '0');
  std::string r = d.negativo ? "-" : "";
  r += miles ? AgruparMiles(entero) : entero;
  // The point depends on the pattern, not on the decimals left: "0.##" writes 3 as "3.".
  if (punto != std::string_view::npos) r += '.' + d.fraccion;
  if (porcentaje) r += '%';
  return r;
}

QString CalcularFormatoDinero(int d) {
  if (d <= 0) return QString(10, u'#');
  // The cap keeps the repeat count 9 - d from going negative. The pattern has ten characters for
  // any d: 2 gives "#######.#0".
  d = std::min(d, 9);
  return QString(9 - d, u'#') + u'.' + QString(d - 1, u'#') + u'0';
}

std::string TextoNumeroLinea(long long v) {
  std::string r = std::to_string(v);
  if (v >= 0) r.insert(r.begin(), ' ');  // a blank stands in for the plus sign
  return r;
}

std::string TextoDeNumero(double valor) {
  if (valor == 0 || !std::isfinite(valor)) return "0";
  Digitos d = Descomponer(valor);
  std::string r = d.negativo ? "-" : "";
  // Plain notation covers exponents -5 to 14: 0.00001 is written out, 0.000001 becomes "1E-06" and
  // 1e15 becomes "1E+15".
  if (d.exponente >= 15 || d.exponente < -5) {
    r += d.mantisa.substr(0, 1);
    if (d.mantisa.size() > 1) r += '.' + d.mantisa.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", d.exponente < 0 ? '-' : '+', std::abs(d.exponente));
    return r + exp;
  }
  r += d.entero;
  if (!d.fraccion.empty()) r += '.' + d.fraccion;
  return r;
}

std::string ConvertirNumeroEnLetras(double numero) {
  if (numero == 0) return "Cero";
  if (!std::isfinite(numero)) return {};
  Digitos d = Descomponer(numero);  // the sign is not worded
  // LetrasEnteras has words for 12 digits at most, so a longer whole part, or longer decimals
  // after their leading zeros, gives an empty text.
  if (d.entero.size() > 12) return {};
  if (d.fraccion.empty()) return MayusculaInicial(LetrasEnteras(d.entero));
  // Descomponer drops trailing zeros, so non-empty decimals hold a digit other than 0 and the
  // search succeeds. 3.05 has one leading zero and the rest "5": "Tres punto cero cinco".
  size_t ceros = d.fraccion.find_first_not_of('0');
  std::string resto = d.fraccion.substr(ceros);
  if (resto.size() > 12) return {};
  std::string w = LetrasEnteras(d.entero) + " Punto ";
  for (size_t k = 0; k < ceros; ++k) w += "Cero ";
  w += LetrasEnteras(resto);
  return MayusculaInicial(w);
}

std::string ConvertirNumeroRomano(double valor) {
  if (!(valor > 0) || !std::isfinite(valor)) return {};
  // Only the last four places matter: the thousands stop being written from 10,000 on.
  double entero = std::floor(valor);
  // Very large values would not fit the integer, so only their last four digits are kept. The
  // added 10000 makes the thousands count 10 or more, which matches no branch below and writes
  // nothing.
  long long v = entero < 1e15 ? static_cast<long long>(entero)
                              : 10000 + static_cast<long long>(std::fmod(entero, 10000.0));
  // Each row holds the symbols for one, five and ten of its place. The thousands have only "M", so
  // 4000 comes out as "M?".
  static const char* const kSimbolos[4][3] = {
      {"M", "?", "?"}, {"C", "D", "M"}, {"X", "L", "C"}, {"I", "V", "X"}};
  static const long long kLugares[4] = {1000, 100, 10, 1};
  std::string r;
  for (int k = 0; k < 4; ++k) {
    long long c = v / kLugares[k];
    v %= kLugares[k];
    const char* uno = kSimbolos[k][0];
    const char* cinco = kSimbolos[k][1];
    const char* diez = kSimbolos[k][2];
    if (c >= 1 && c <= 3) {
      for (long long j = 0; j < c; ++j) r += uno;
    } else if (c == 4) {
      r += uno;
      r += cinco;
    } else if (c >= 5 && c <= 8) {
      r += cinco;
      for (long long j = 5; j < c; ++j) r += uno;
    } else if (c == 9) {
      r += uno;
      r += diez;
    }
  }
  return r;
}
std::string ConvertirNumeroRomano(std::string_view valor) {
  return ConvertirNumeroRomano(ValorInicial(valor));
}

std::string SiguienteNumeracion(std::string_view texto, int modo) {
  size_t a = texto.rfind('.');
  if (modo == 1) return std::string(texto) + ".1";
  if (modo == 2) {
    if (a == std::string_view::npos) return {};
    texto = texto.substr(0, a);
    a = texto.rfind('.');
    modo = 0;
  }
  if (modo != 0) return {};
  std::string_view prefijo = a == std::string_view::npos ? std::string_view() : texto.substr(0, a + 1);
  std::string_view resto = a == std::string_view::npos ? texto : texto.substr(a + 1);
  // The last part counts as a whole number, so "2.9" goes to "2.10". Its leading zeros are lost,
  // and a part that does not begin with a number counts as 0 and becomes 1.
  return std::string(prefijo) + EnteroComoTexto(std::floor(ValorInicial(resto)) + 1);
}

int16_t ObtenerPalabraBaja(int32_t valor) {
  // The low 16 bits are reread as a signed number: 40000 gives -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(valor) & 0xFFFFu));
}

namespace {

// ConvertirEnNumero(FormatearCifra(x, decimales)) worked on the digits in place: the 15
// significant digits, rounded half away from zero at the decimals, read back as the plain
// text those digits make (the thousands separators the written text may hold are not read
// either way). Money is rounded hundreds of thousands of times in a budget's refresh. A
// value with a very large or very small exponent takes the written path.
double RedondearEnCifras(double x, int decimales) {
  if (x == 0 || !std::isfinite(x)) return 0;  // written "---", read as 0
  if (decimales < 0) decimales = 0;
  char buf[64];
  const char* fin = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14).ptr;
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', size_t(fin - buf)));
  const int exp = ExponenteCientifico(e + 1, fin);
  // These limits also keep the fixed buffers below large enough: at most 41 whole digits and 40
  // decimals, plus one for a carry.
  if (exp > 40 || exp < -40 || decimales > 40) return ConvertirEnNumero(FormatearCifra(x, decimales));
  // The mantissa's digits, trailing zeros dropped.
  char mant[24];
  size_t m = 0;
  mant[m++] = buf[0];
  for (const char* q = buf + 2; q < e; ++q) mant[m++] = *q;
  while (m > 1 && mant[m - 1] == '0') --m;
  // The whole part's digits, then the decimals', in one row; the point after `enteros`.
  char d[128];
  size_t n = 0, enteros;
  if (exp >= 0) {
    enteros = size_t(exp) + 1;
    std::memcpy(d, mant, m);
    n = m;
    while (n < enteros) d[n++] = '0';
  } else {
    enteros = 1;
    d[n++] = '0';
    for (int z = 0; z < -exp - 1; ++z) d[n++] = '0';
    std::memcpy(d + n, mant, m);
    n += m;
  }
  const size_t k = size_t(decimales);
  // This has to be read before n is cut to the wanted length. For 2.345 at two decimals the row is
  // "2345", d[3] is "5", and "234" goes up to "235", read back as 2.35.
  const bool subir = n > enteros + k && d[enteros + k] >= '5';
  while (n < enteros + k) d[n++] = '0';
  n = enteros + k;
  char* digitos = d;
  if (subir) {
    if (SumarUnoDigitos(digitos, n)) {
      // After a full carry the row is all zeros and needs one more whole digit: 9.999 at two
      // decimals goes from "999" to "000" to "1000", with the point now after two digits. The
      // ranges overlap, hence memmove.
      std::memmove(d + 1, d, n);
      d[0] = '1';
      ++n;
      ++enteros;
    }
  }
  bool cero = true;
  for (size_t i = 0; i < n && cero; ++i) cero = digitos[i] == '0';
  char texto[130];
  std::memcpy(texto, digitos, enteros);
  size_t t = enteros;
  if (k > 0) {
    texto[t++] = '.';
    std::memcpy(texto + t, digitos + enteros, k);
    t += k;
  }
  double v = 0;
  const auto r = std::from_chars(texto, texto + t, v);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0;
  // The sign was left out of the digits and returns here, except for a result of zero, so -0.001
  // at two decimals gives 0 and not -0.
  return x < 0 && !cero ? -v : v;
}

}  // namespace

double RedondearDinero(double v) { return RedondearEnCifras(v, Config().DecimalesDinero); }

}  // namespace velmara
