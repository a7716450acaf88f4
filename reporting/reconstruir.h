// The commands that rebuild the store's balances ("Reconstruir Almacén") and write the
// movement summary ("Generar Resumen del Movimiento"): they run the rebuild of the
// engine (contracts/reconstruccion_almacen.h) with the progress window up and the
// user's input blocked, tell the user what happened, and save the settings.
#pragma once
#include "contracts/reconstruccion_almacen.h"

namespace velmara {

// modo as ReconstruirAlmacen; aviso non-zero: tell the user when exits found no stock
// ("Inconsistencias en Salidas"). True when the store was rebuilt. Files that ended in a
// partial record had it kept beside them: with `restos` the caller gets their names for
// its own closing message; without, the user is told here.
bool EjecutarReconstruccion(int modo, int aviso, std::vector<QString>* restos = nullptr);

// What the user is told of a result that is not a success ("" for none: the lock and a
// cancel have said it already). Only a file that failed is told as a read or write error.
QString TextoResultadoReconstruccion(const ResultadoReconstruccion& r);

}  // namespace velmara
