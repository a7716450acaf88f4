#include "platform/clave.h"

#include <sodium.h>

namespace velmara {

bool IniciarCriptografia() {
  static const bool lista = sodium_init() >= 0;
  return lista;
}

std::string CalcularHashClave(std::string_view clave) {
  if (!IniciarCriptografia()) return {};
  char salida[crypto_pwhash_STRBYTES];
  // Interactive limits: a login must answer at once, yet every guess stays expensive.
  if (crypto_pwhash_str(salida, clave.data(), clave.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return std::string(salida);
}

bool VerificarHashClave(const std::string& hash, std::string_view clave) {
  if (!IniciarCriptografia() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  char copia[crypto_pwhash_STRBYTES] = {};
  hash.copy(copia, hash.size());
  return crypto_pwhash_str_verify(copia, clave.data(), clave.size()) == 0;
}

}  // namespace velmara
