// Small text services for record fields and typed texts (Windows-1252 bytes).
//
// Lists that the rest of the program numbers from 1 are std::vectors here: entry k of
// the list is element k - 1 of the vector. Positions passed as arguments (for example to
// CompararEntradaLista) count from 1.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmara {

// The text without leading and trailing spaces (other blanks, such as tabs, stay).
inline std::string_view RecortarEspacios(std::string_view texto) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  return texto;
}

// The value left-aligned in a field of n characters: cut to n, filled with blanks.
// A number is first written plainly (TextoDeNumero).
std::string AjustarLongitud(std::string_view valor, int n);
std::string AjustarLongitud(double valor, int n);

// The value right-aligned in n characters; a longer value loses its LEADING characters
// ("ABCDEFG" in 5 gives "CDEFG").
std::string AlinearDerecha(std::string_view valor, int n);
std::string AlinearDerecha(double valor, int n);

// Every character below code 32 replaced by a blank / removed.
std::string ReemplazarCaracteresNoImprimibles(std::string_view texto);
std::string QuitarCaracteresNoImprimibles(std::string_view texto);

// The trimmed text without surrounding double quotes, repeatedly ("\" \"a\" \"" -> "a").
std::string QuitarComillas(std::string_view texto);

// The trimmed text with every run of blanks reduced to one.
std::string CompactarBlancos(std::string_view texto);

// The text without any occurrence of the character.
std::string QuitarCaracter(std::string_view texto, char c);

// Each blank-separated word with its first letter upper-case and the rest lower-case;
// runs of blanks are kept ("hOLA  mundo" -> "Hola  Mundo").
std::string CapitalizarPalabras(std::string_view texto);

// Fields of a line: every separator ends a field and the text after the last one is the
// last field, so there is always at least one field ("" -> {""}, "a,,b," -> {"a","","b",""}).
std::vector<std::string> DividirLinea(std::string_view linea, char separador);
std::vector<std::string> DividirTexto(std::string_view texto, char separador);

// Words (split at single blanks) gathered into lines shorter than the width; a word
// longer than the width stands alone. An empty text gives one empty line.
std::vector<std::string> DividirEnRenglones(std::string_view texto, int ancho);

// Removes the first entry equal to the text; nothing when there is none.
void EliminarDeLista(std::vector<std::string>& lista, std::string_view texto);

// True unless some entry at positions desde..hasta (from 1) is smaller than the entry at
// position n, byte by byte. Positions outside the list are not compared.
bool CompararEntradaLista(const std::vector<std::string>& lista, int n, int desde, int hasta);

// The two values change places.
template <typename T>
void IntercambiarValores(T& a, T& b) {
  using std::swap;
  swap(a, b);
}

}  // namespace velmara
