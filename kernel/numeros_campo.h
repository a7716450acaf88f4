// Numbers in fixed-width record fields.
//
// A number field of `ancho` characters holds a value whose whole part (with its sign)
// fits in it. Decimals are dropped (rounded) to make room; a digit of the whole part is
// never cut. A value whose whole part does not fit is refused: the cell that takes it
// says the field's largest value, and a save that would write it stops, naming the
// record and the field, before anything is written.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "kernel/disenos.h"

namespace velmara {

// The value as plain decimal text ("." point, no separators, ".5" for a half, or "0.5"
// with ceroInicial, as TextoDeNumero writes it) in at most `ancho` characters: decimals
// are dropped (rounded) until it fits; false when the whole part alone does not fit.
bool TextoNumeroCampo(double v, int ancho, std::string* texto, bool ceroInicial = false);

// A figure of a work file the reports read back as a number: the value with `decimales`
// decimals as plain decimal text ("9999999900.00": never a thousands separator, whatever
// the reports' setting, which would cost digits of a full field), decimals dropped until
// it fits `ancho`; false when its whole part does not fit.
bool TextoCifraCampo(double v, int decimales, int ancho, std::string* texto);

// The text a number field of `ancho` characters stores for a cell text (a plain number,
// a fraction "a/b" or a percentage "n%"): the text itself, trimmed, when it fits; else
// its value as TextoNumeroCampo writes it (a percentage keeping its "%"). False when the
// whole part does not fit, or a text too long is no number at all.
bool TextoNumeroParaCampo(std::string_view texto, int ancho, std::string* salida);

// The value as TextoNumeroCampo writes it when it fits; else the value in full (see
// TextoNumeroCompleto), longer than the field, for the save's check to refuse.
std::string TextoNumeroAjustado(double v, int ancho, bool ceroInicial = false);

// The largest and the smallest value a number field of `ancho` characters holds:
// 9999999999 and -999999999 for 10.
double MayorValorCampo(int ancho);
double MenorValorCampo(int ancho);

// The value with every digit of its whole part, for messages and for a text that must
// not fit where it does not belong: 1.5e18 gives "1500000000000000000", never "1.5E+18".
std::string TextoNumeroCompleto(double v);

// A typed or computed text refused by a number cell of `ancho` characters (the field
// `campo`): "El valor ... no cabe en el campo [...], de N caracteres." and the field's
// largest value (its smallest for a negative one; a percentage's with its "%").
QString MensajeCeldaNoCabe(std::string_view texto, const QString& campo, int ancho);

// A text that is no number given to a number cell of the field `campo` (a paste: the keys
// would not type it): "El valor ... no es un número válido para el campo [...]."
QString MensajeCeldaNoNumerica(std::string_view texto, const QString& campo);

// A value a save would write where it does not fit: "El valor ... del campo [...] del
// registro " `registro` (the code in brackets, maybe with the record's kind) and how many
// characters the field has.
QString MensajeCampoNoCabe(double v, const QString& campo, int ancho, const QString& registro);
// The value of a cell text; a percentage by the number before its "%" (15% is 15 here).
double ValorTexto(std::string_view t);

// ---- Percentages ----
// A share of the whole lies between 0% and 100%.
//
// A cell of a field that takes percentages holds a value, or a share written with a final
// "%" ("16%"): true unless the text holds a "%" and is not a plain number from 0 to 100
// followed by it (no fraction, nothing after the "%"). A value is judged as any number.
bool PorcentajeDeCeldaValido(std::string_view texto);
// The refusal of such a text by the field `campo`: the text, the field and the range.
QString MensajePorcentajeNoValido(std::string_view texto, const QString& campo);
// A percentage box of its own (the store's retention, the default tax): a plain number
// from 0 to 100, with or without a final "%" ("5%" is 5). False for anything else, an
// empty box included.
bool LeerPorcentaje(std::string_view texto, double* valor);

// The name of the field at `campo` of a record `reg` long as the layouts give it, with
// its line ("Cantidad del renglón 3"), and the record's kind and code ("C1 de Centros de
// Costos"): for messages about a record the caller holds only as bytes. The kind is the
// first one of that length with a field at that place; the code, the first nine bytes.
struct LugarCampo {
  QString Campo;     // "" when no layout has a field there
  QString Registro;  // "[C1] de Centros de Costos"
};
LugarCampo UbicarCampo(std::string_view reg, CampoRegistro campo);

// Writes v into a number field of the record (left-aligned, or right-aligned), as
// TextoNumeroCampo writes it with its zero before the point ("0.5").
// When its whole part does not fit nothing is written and ErrorTablaRegistros is thrown
// naming the value, the field and the record: the callers are saves inside a store
// transaction, which then write nothing.
void FijarNumeroCampo(std::string& reg, CampoRegistro campo, double v, bool derecha = false);

}  // namespace velmara
