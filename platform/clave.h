// Password hashing. Passwords are never kept: only a salted, deliberately slow hash
// (Argon2id through libsodium), which carries its own salt and cost parameters.
#pragma once
#include <string>
#include <string_view>

namespace velmara {

// Prepares the library once per process. False when it cannot be used.
bool IniciarCriptografia();

// The hash of the text as a printable string ("$argon2id$..."), empty on failure.
std::string CalcularHashClave(std::string_view clave);

// True only when the hash is well formed and was made from this text.
bool VerificarHashClave(const std::string& hash, std::string_view clave);

}  // namespace velmara
