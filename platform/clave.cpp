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

bool HashClaveBienFormado(const std::string& hash) {
  if (!IniciarCriptografia() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  // "$argon2id$v=..$m=..,t=..,p=..$salt$hash": the salt and the 32-byte hash that the
  // library writes, in unpadded base64, so that a line cut short does not pass for a
  // shorter hash.
  size_t partes = 0, desde = 0, ultimo = 0, penultimo = 0;
  for (size_t i = 0; i <= hash.size(); ++i)
    if (i == hash.size() || hash[i] == '$') {
      penultimo = ultimo;
      ultimo = i - desde;
      desde = i + 1;
      ++partes;
    }
  if (partes != 6 || hash.rfind("$argon2id$", 0) != 0) return false;
  if (penultimo != (crypto_pwhash_SALTBYTES * 4 + 2) / 3 || ultimo != (32 * 4 + 2) / 3)
    return false;
  char copia[crypto_pwhash_STRBYTES] = {};
  hash.copy(copia, hash.size());
  return crypto_pwhash_str_needs_rehash(copia, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != -1;
}

}  // namespace velmara
