// Number texts checked whole, and the money pattern of the settings. Apart from
// kernel/numeros.h, which most of the program includes, so that these few callers alone
// depend on them.
#pragma once
#include <QString>
#include <string_view>

namespace velmara {

// Whether the whole text (blanks around it aside) reads as one of the numbers
// ConvertirEnNumero takes: plain, a fraction of such numbers or a percentage. "doce",
// "1x500", "%" and the empty text do not.
bool EsTextoNumerico(std::string_view valor);

// The money pattern of `decimales` money decimals (the settings' FormatoDinero): ten
// placeholders, no thousands separator, no digit forced before the point. "##########"
// for none, else 9 - D "#", ".", D - 1 "#" and "0" (D at most 9): 2 gives "#######.#0".
QString CalcularFormatoDinero(int decimales);

}  // namespace velmara
