// Numbers as the program reads and writes them.
//
// Amounts, quantities, prices and percentages live in record fields as texts, and users
// type them as texts that may be fractions ("3/4") or percentages ("15%"). Number texts
// always use "." as decimal point and "," as thousands separator, whatever the locale.
//
// Rounding for display works on the value's 15 significant decimal digits (the digits
// that a double carries reliably), halving away from zero, so that 2.675 shown with two
// decimals is 2.68 although its binary value is slightly below 2.675.
#pragma once
#include <QString>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmara {

// --- Reading -------------------------------------------------------------------------

// The value of a typed or stored number text: surrounding blanks ignored; a plain number
// (sign before or after the digits, "," thousands, "." decimals, exponent); a fraction
// "a/b" (3/4/2 is 3 / (4 / 2); a zero divisor gives 0); a percentage "12.5%" (0.125).
// Anything else, "%" alone and the empty text give 0.
double ConvertirEnNumero(std::string_view valor);
inline double ConvertirEnNumero(double valor) { return valor; }
// The text of a box on screen (only a QString binds here, so literals stay unambiguous).
double ConvertirTextoEnNumero(const QString& valor);
template <typename T>
  requires std::same_as<T, QString>
double ConvertirEnNumero(const T& valor) {
  return ConvertirTextoEnNumero(valor);
}

// As ConvertirEnNumero but without trimming first: "%" must be the last character
// ("5% " gives 0).
double ValorNumerico(std::string_view valor);
inline double ValorNumerico(double valor) { return valor; }

// The leading number of a text, the rest ignored ("12abc" is 12, "abc" is 0); blanks
// between the digits are skipped. Used where a text begins with a number.
double ValorInicial(std::string_view texto);

// --- Rounding ------------------------------------------------------------------------

// The value rounded to the decimals as it would be shown (half away from zero);
// 0 for values not above 0.
double RedondearConFormato(std::string_view valor, int decimales);
double RedondearConFormato(double valor, int decimales);

// Money rounding: the value formatted with the money decimals (FormatearCifra) and read back.
double RedondearDinero(double v);

// Int(x * 10^(d+1) + 0.5) / 10^(d+1): rounded half up at one decimal MORE than d.
// Chart builders rely on this and then show the result with d decimals.
double RedondearDecimales(double x, int d);

// Amount less the discount plus the tax. A discount or tax text holding "%" is a share
// (of the amount, of the discounted amount); otherwise it is an absolute amount.
double AplicarDescuentoImpuesto(double importe, std::string_view descuento,
                                std::string_view impuesto);

// a / (b + adjustment), the adjustment being b * c when c holds "%", else c, rounded to
// the money decimals. 1 when a is not above 0 or the divisor is 0.
float CalcularFactorAjuste(std::string_view a, std::string_view b, std::string_view c);

// --- Display texts (ASCII, except the currency sign) --------------------------------

// "1,234.50": the value with the decimals, thousands separated when the report setting
// SeparadorMilesInformes is on; "---" for zero, an empty or a non-numeric text.
std::string FormatearCifra(double valor, int decimales);
std::string FormatearCifra(std::string_view valor, int decimales);

// As FormatearCifra, thousands after SeparadorMilesAnalisis; zero gives the empty text.
std::string FormatearNumero(double valor, int decimales);
std::string FormatearNumero(std::string_view valor, int decimales);

// As many decimals as the value needs, at most 3 (1.2 -> "1.2", 1.23456 -> "1.235");
// "---" for zero.
std::string FormatearNumeroVariable(double valor);
std::string FormatearNumeroVariable(std::string_view valor);

// FormatearCifra with the currency sign SignoMonedaInformes before the digits
// ("$1,234.50", "-$5.00"); "---" stays. Windows-1252 (the sign may be "€").
std::string FormatearMoneda(double valor, int decimales);
std::string FormatearMoneda(std::string_view valor, int decimales);

// The value written with a number pattern of "#" (optional digit), "0" (digit always
// written), "," (thousands separators), "." (decimal point, always written when the pattern
// has one) and a trailing "%" (the value times 100): "######0.00", "##0.#######" (25 gives
// "25."), "#######.#0" (0.5 gives ".50"), "##########" (0 gives ""), "#######0.00%".
// Rounds like FormatearCifra. An empty pattern gives TextoDeNumero.
std::string FormatearPatron(double valor, std::string_view patron);

// The number as a plain text with up to 15 significant digits and no thousands
// separators: 12.5 -> "12.5", -3 -> "-3", 0.25 -> "0.25", 1e20 -> "1E+20".
std::string TextoDeNumero(double valor);

// A whole number alone on its line of a text file: a blank in place of the plus sign
// (" 0", "-1", " 12").
std::string TextoNumeroLinea(long long v);

// The amount in Spanish words, Windows-1252 ("Dos millones quinientos mil",
// "Doce punto cero cinco"). The sign is not worded. Amounts from one million million up
// give the empty text.
std::string ConvertirNumeroEnLetras(double numero);

// Roman numeral of the leading number of the text ("1994" -> "MCMXCIV"); empty for values
// not above 0. Thousands beyond three are written "M?" and from 10,000 up not at all.
std::string ConvertirNumeroRomano(std::string_view valor);
std::string ConvertirNumeroRomano(double valor);

// The next outline number. Mode 0: same level ("1.2" -> "1.3"); 1: one level down
// ("1.2" -> "1.2.1"); 2: one level up ("1.2.5" -> "1.3"; empty without any "."). Any other
// mode gives the empty text.
std::string SiguienteNumeracion(std::string_view texto, int modo);

// Low 16 bits of a 32-bit value as a signed number (0xFFFF -> -1).
int16_t ObtenerPalabraBaja(int32_t valor);

}  // namespace velmara
