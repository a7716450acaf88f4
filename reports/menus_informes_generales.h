// The general reports of the main window's menus: equipment exits, critical insumos,
// pending quantities, the supplier summary, the contracts about to expire and the
// invoices to pay. Each handler checks what its report needs, asks before a rebuild,
// runs its builder and shows its window over the disabled main window.
#pragma once

namespace velmara {

void ClickSalidasEquipos();
void ClickInsumosCriticos();
void ClickCantidadesPendientes();
void ClickResumenProveedores();
void ClickContratosPorVencer();
void ClickFacturasPorPagar();

// Connects the six menu entries to their handlers, and the contracts about to expire to
// the opening of a store.
void RegistrarMenusInformesGenerales();

}  // namespace velmara
