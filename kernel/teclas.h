// Keystroke filters of the edit boxes that take a value of a known kind. Each one gets
// the character typed (its code, changed in place: 0 swallows the key) and either lets
// it through, changes it (upper case, the other answer of a yes/no field) or swallows it.
#pragma once
#include <QString>

namespace velmara {

struct ValoresTeclado {
  // Character code of the decimal point as the number formatter writes it.
  int CodigoSeparadorDecimal = '.';
};
ValoresTeclado& Teclado();
void ReiniciarTeclado();

// By a column mask: "A" letters made upper case; "B" S/N (a blank answers the other
// way); "V", "T", "S", "Z" their two or three letters of either case; "FFFFFFFF" a date
// (eight digits); any other text a number pattern ("#########", "######0.00", a
// leading "-" allows a sign, a "%" allows a percentage). An empty mask lets every key
// through. Backspace, Tab, Enter and Esc always pass a mask.
// textoCaja is the box's current text and cursor the number of characters before the caret
// (an edit box's own overloads: shell/teclas_caja.h).
void FiltrarTecla(const QString& textoCaja, int cursor, int& codigo, const QString& mascara);

// By a one-letter field kind: "D", "P" numbers with one decimal point, "E" whole
// numbers, "S" a sign ("+" or "-"), "M" upper case, any other no change; Enter and Tab
// are swallowed for every kind.
void FiltrarTeclaTipoCampo(const QString& textoCaja, int& codigo, const QString& tipo);

}  // namespace velmara
