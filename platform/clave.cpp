#include "platform/clave.h"

#include <sodium.h>

namespace velmara {

namespace {
bool costoMinimo = false;
}  // namespace

bool IniciarCriptografia() {
  static const bool lista = sodium_init() >= 0;
  return lista;
}

void UsarCostoMinimoHashClave(bool minimo) { costoMinimo = minimo; }

std::string CalcularHashClave(std::string_view clave) {
  if (!IniciarCriptografia()) return {};
  char salida[crypto_pwhash_STRBYTES];
  // Interactive limits: a login must answer at once, yet every guess stays expensive.
  const unsigned long long operaciones = costoMinimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t memoria = costoMinimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash_str(salida, clave.data(), clave.size(), operaciones, memoria) != 0) return {};
  return std::string(salida);
}

bool VerificarHashClave(const std::string& hash, std::string_view clave) {
  if (!IniciarCriptografia() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  char copia[crypto_pwhash_STRBYTES] = {};
  hash.copy(copia, hash.size());
  return crypto_pwhash_str_verify(copia, clave.data(), clave.size()) == 0;
}

}  // namespace velmara
