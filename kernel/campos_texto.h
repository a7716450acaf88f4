// Reading and writing the items of the program's small text files (settings, recent
// stores, prefixes, signatures): one item a line, Windows-1252 bytes.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "kernel/numeros.h"  // TextoNumeroLinea, shared with the kernel's files

namespace velmara {

// One delimited field of a line, as older files were read: leading and trailing blanks
// skipped; a field that begins with a double quote runs to the next double quote;
// otherwise it ends at the first comma or at the end of the line.
std::string CampoLista(std::string_view linea);

// The leading numeric part of a text (sign, digits, point, exponent; blanks skipped);
// 0 when the text does not begin with a number.
double NumeroInicial(std::string_view texto);

// Rounds to the nearest whole number, halves to even.
double RedondearPar(double v);

// Shortest plain decimal form with "." as decimal point and no blanks (2, 1.5, 0.25).
std::string TextoNumeroCorto(double v);

// A path taken from a file written on another system: "\" between folders becomes "/"
// and a drive letter is dropped ("D:\Datos" is "/Datos", "D:\" the root).
QString RutaDeArchivo(std::string_view bytes);

// Blanks removed at both ends.
std::string RecortarBlancos(std::string_view s);

}  // namespace velmara
