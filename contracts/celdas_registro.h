// Cell rules of the contract and payment editors: how a stored field text shows in its
// cell, the number a cell text stands for, when a typed text changes the record, which
// typed characters a field takes, and the codes proposed for new records.
//
// Formats of these windows: blanks (codes, dates, texts, most flags), "X" (the approval
// flag) and number masks such as "######0.00", "-######0.00" or "#######0.00%": a
// leading "-" lets the field hold negative values, a trailing "%" percentages. The
// letter formats, "FFFFFFFF" and fraction masks ending in "/" are checked as well
// wherever a field carries them. "." is the decimal point whatever the locale.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "kernel/indice.h"

namespace velmara {

// The number a cell text stands for: "%" alone 0; a plain number; "a/b" the quotient
// (0 when b reads 0; "1/2/4" is 1 / (2/4)); "n%" n / 100; anything else 0. *error is
// set when the text before a final "%" is not a number (a corrupt stored value).
double ValorCelda(std::string_view texto, bool* error = nullptr);

// The text a cell of format `formato` shows for the stored text: blank and "X" formats
// the text itself; number formats an empty cell for zero, "-" before a negative value,
// "12.50%" for a stored "12.5%" and two decimals otherwise. *error as ValorCelda (the
// cell then shows empty; the editor says so once per record read).
std::string TextoCelda(std::string_view texto, std::string_view formato, bool* error = nullptr);

// Whether storing `nuevo` over `anterior` in a field of format `formato` changes the
// record: text and flag formats by the trimmed texts, number formats by value (1500
// over 1500.00 changes nothing).
bool CambiaTextoCelda(std::string_view anterior, std::string_view nuevo, std::string_view formato);

// The edit box's check of a typed character by the field's format: `codigo` is changed
// in place (0 drops it; a flag letter or a blank becomes the value the field stores);
// `texto` is the box's text and `cursor` the characters before its caret.
void ValidarTeclaFormato(const QString& texto, int cursor, int& codigo, std::string_view formato,
                         int separador = '.');
// As ValidarTeclaFormato, Enter and Tab dropped first (they only move between cells).
void FiltrarTeclaCelda(const QString& texto, int cursor, int& codigo, std::string_view formato,
                       int separador = '.');
// The check of a number mask: one decimal point within the mask's decimals, a "%" only
// at the end and only once, a "-" only in front and only once, and nothing behind the
// "%". False (and `codigo` 0) when refused.
bool ValidarTeclaNumero(const QString& texto, int& codigo, std::string_view mascara, int cursor,
                        int separador = '.');

// The code proposed for a new contract: one above the highest number among the codes
// of the index (codes holding an "E" or a "D" are passed over), nine digits with
// leading zeros; past nine digits, the first free number from 1.
std::string CalcularCodigoSiguiente(const IndiceCodigos& indice);
// For a payment of the kind's prefix: the prefix, then one above the highest number
// read after the prefix's length in every code, filled with zeros to nine characters;
// past nine characters, the first free number from 1.
std::string CalcularCodigoSiguiente(const IndiceCodigos& indice, std::string_view prefijo);
// The first code from `inicio` on that the index does not hold (a contract's nine
// digits, or the payment prefix and its number).
std::string CalcularCodigoDesde(const IndiceCodigos& indice, long long inicio);
std::string CalcularCodigoDesde(const IndiceCodigos& indice, std::string_view prefijo, long long inicio);

}  // namespace velmara
