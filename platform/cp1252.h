// Windows-1252 text, the encoding of every store and program file.
// Record data stays as Windows-1252 bytes in std::string; it becomes a QString only
// where it meets a widget, a message or a file that wants UTF-8.
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace velmara {

// Every byte 0x00-0xFF maps to one character; the five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
QString DeCp1252(std::string_view bytes);

// Characters outside Windows-1252 become "?".
std::string ACp1252(const QString& texto);

// Upper case as the Windows-1252 table gives it (á -> Á, ñ -> Ñ, ÿ -> Ÿ); other bytes unchanged.
unsigned char MayusculaCp1252(unsigned char c);
std::string MayusculasCp1252(std::string_view bytes);
std::string MinusculasCp1252(std::string_view bytes);

// Comparison "without regard to case": both sides upper-cased, then byte order.
int CompararSinMayusculas(std::string_view a, std::string_view b);

}  // namespace velmara
