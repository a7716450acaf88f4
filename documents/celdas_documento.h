// Cell values of the document window: how a stored field text shows in its column, when
// a typed text counts as a change, how numbers (plain, fractions, percentages) are read
// from cell texts, the document's totals from its lines, and which keys each column's
// edit box takes. The rules depend only on the column's format text:
//   blanks   free text          "X"   a flag, "X" or blank
//   "A"      letters            "B"   "S"/"N"      "T"  "E"/"S"     "C"  E B R M P
//   "######0.00", "#######0.00%"  numbers; a trailing "%" also takes percentages,
//   a trailing "/" fractions    "************"  an amount the user may not see
#pragma once
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "documents/columnas_documento.h"

namespace velmara {

// The value of a cell text: "%" alone 0; a number (sign, "," thousands, "." decimals,
// exponent); "a/b" (0 when b reads 0); "n%" n / 100; anything else 0. *error is set
// when the text before a "%" is not a number (a corrupt stored value).
double ValorNumericoDocumento(std::string_view texto, bool* error = nullptr);

// The text a cell shows; numbers not above 0 show empty. *error as above (the window
// says so once and the cell shows empty).
std::string TextoCeldaDocumento(std::string_view texto, std::string_view formato, bool* error = nullptr);

// Whether storing nuevo over anterior in a column of this format is a change: texts and
// letter columns by trimmed text, number columns by value (1.0 over 1 is none).
bool CambiaCeldaDocumento(std::string_view anterior, std::string_view nuevo, std::string_view formato);

// The shortest decimal text of a value, no leading zero before the point (".5", "-.25",
// "144", "1E+20").
std::string TextoDecimalCorto(double valor);

// A text ending in "%" rewritten with the shortest text of its number ("12.50%" gives
// "12.5%", "0.5%" gives ".5%"); any other text unchanged.
std::string TextoPorcentaje(std::string_view texto);

// A document's totals from the lines of one row of cells (index c - 1 is column c) with
// the columns' formats. A line counts when its quantity shows; its amount and tax are
// rounded to the money decimals, its discount is not. Lines whose fourth field is a cost
// centre carry no discount.
struct TotalesDocumento {
  double Subtotal = 0, Descuento = 0, Impuesto = 0, Total = 0;
};
TotalesDocumento CalcularTotalesDocumento(const std::vector<std::string>& fila, const std::vector<ColumnaDocumento>& cols,
                                          bool cuartoEsCentro, int decimalesDinero);
// The four totals as the cells 9..12 hold them: each with as many decimals as its field
// takes; one whose whole part does not fit keeps every digit (the save refuses it).
void TextosTotalesDocumento(const TotalesDocumento& t, std::string salida[4]);
// A stored document of kind 1..6 with its totals (fields 9..12) computed again from its
// lines as a save writes them: the window's totals with the kind's columns, the directed
// requisitions and money decimals of the settings; for an exit or a transfer, its lines at
// cost with Descuento and Impuesto blank. A total whose whole part does not fit
// its field is not written: the message naming it comes back (empty when all were).
QString RecalcularTotalesRegistroDocumento(std::string& registro, int tipo);

// The edit box's key filter by the column's format: codigo is the character typed,
// changed in place (0 refuses it, or the letter it becomes); texto the box's text and
// cursor the characters before its caret; separador the decimal point's code.
void FiltrarTeclaDocumento(const QString& texto, int cursor, int& codigo, std::string_view formato, int separador = '.');
// The number rules alone (digits, one decimal point within the format's decimals, a
// final "%" where the format has one). Refusing also sets codigo to 0.
bool FiltrarTeclaNumero(const QString& texto, int& codigo, std::string_view formato, int cursor, int separador = '.');

}  // namespace velmara
