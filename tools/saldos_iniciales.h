// "Borrar Saldos Iniciales" of Herramientas: blanks the initial balance and the initial
// value of every insumo of the open store.
#pragma once

namespace velmara {

// The menu entry: asks (OK/Cancel), then blanks both fields of every insumo record in one
// save, holding the whole-store lock, and tells the user to rebuild the store. True when
// the file was changed.
bool BorrarSaldosIniciales();

}  // namespace velmara
