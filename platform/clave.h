// Password hashing. Passwords are never kept: only a salted, deliberately slow hash
// (Argon2id through libsodium), which carries its own salt and cost parameters.
#pragma once
#include <string>
#include <string_view>

namespace velmara {

// Prepares the library once per process. False when it cannot be used.
bool IniciarCriptografia();

// The hash of the text as a printable string ("$argon2id$v=19$m=65536,t=2,p=1$..."),
// empty on failure.
std::string CalcularHashClave(std::string_view clave);

// True only when the hash is well formed and was made from this text. The cost written in
// the hash is the one used, so hashes of any cost verify, those stored long ago included.
bool VerificarHashClave(const std::string& hash, std::string_view clave);

// True when the text has the form of a hash that CalcularHashClave makes (any cost): what
// a stored password line must hold unless it is damaged.
bool HashClaveBienFormado(const std::string& hash);

// For tests: true makes the hashes made from now on take the library's least cost, so that
// a test's password files cost next to nothing; false goes back to the program's cost.
void UsarCostoMinimoHashClave(bool minimo);

}  // namespace velmara
