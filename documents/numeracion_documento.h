// Document numbers: the kind's prefix followed by a zero-padded number, 9 characters in
// all ("SOL000010"; with an empty prefix 9 digits). Looked up in the window's index of
// its file without regard to letter case.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/indice.h"

namespace velmara {

// prefix + n zero-padded to 9 characters; empty when n does not fit in the digits the
// prefix leaves.
std::string NumeroDocumento(std::string_view prefijo, int64_t n);

// The number after the highest in use (every slot read from the prefix's length on,
// whatever its own prefix); when that would not fit, the first free number from 1. Empty,
// after telling the user, when no number of the prefix's width is free.
std::string ObtenerSiguienteNumeroDocumento(std::string_view prefijo, const IndiceCodigos& indice);

// The first free number from `inicio` upward. Empty, after telling the user, when it
// would run past the prefix's width.
std::string ObtenerNumeroLibreDesde(std::string_view prefijo, int64_t inicio, const IndiceCodigos& indice);

}  // namespace velmara
