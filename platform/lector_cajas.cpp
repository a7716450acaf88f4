/*
 * Keeps one reader pointer for the whole program; a later install replaces the earlier.
 */
#include "platform/lector_cajas.h"

namespace velmara {

namespace {
LectorCajas instalado = nullptr;
}  // namespace

void InstalarLectorCajas(LectorCajas lector) { instalado = lector; }
LectorCajas LectorCajasInstalado() { return instalado; }

}  // namespace velmara
