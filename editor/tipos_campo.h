// Field types of the editor's columns. A column's format text is also its type: it
// decides which keys the edit box takes, how a stored value is shown, whether a typed
// value counts as a change, and how the value goes into a grid for printing and export.
//
//   blanks            free text
//   "A"               letters, made capitals
//   "B"               yes or no: "S" / "N"
//   "C" "V" "T" "S" "Z"  one-letter codes (D/I, B/E/I, E/S, M/F, R/U)
//   "#0.00", "######0.00%", "-####" ...  numbers (a trailing "%" takes percentages)
//   "FFFFFFFF"        a date "YYYYMMDD", read as the number pattern "########"
//   "************"    a hidden amount
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace velmara {

enum class ClaseFormato { Texto, Letras, SiNo, Codigo, Numero };

// The kind of a format text (trimmed first; "FFFFFFFF" is a number).
ClaseFormato ClaseDeFormato(std::string_view formato);

// The cell text as the column shows it. *error is set when a number cannot be read (the
// caller shows its message once and the cell shows blank).
std::string TextoSegunFormato(std::string_view texto, std::string_view formato, bool* error = nullptr);

// Whether the column's field holds a number text: a number pattern of "#" and "0"
// (amounts, quantities, percentages) or a hidden amount; not a date or a flag.
bool EsFormatoCifra(std::string_view formato);

// Whether typing nuevo over anterior changes the value: free text and the letter types
// (except "S") by trimmed text, the others by their numeric value.
bool CambiaValor(std::string_view anterior, std::string_view nuevo, std::string_view formato);

// The cell text as a grid copy of the table shows it.
std::string TextoParaGrilla(std::string_view texto, std::string_view formato);

// The editor's keystroke filter: codigo is the character typed (set to 0 to refuse it,
// or replaced by its capital), textoCaja the edit box's text and cursor the characters
// before its caret. Backspace, Tab, Enter and Esc always pass.
void FiltrarTeclaCampo(const QString& textoCaja, int cursor, int& codigo, const std::string& formato);

}  // namespace velmara
