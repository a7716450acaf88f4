// Paths of the linked budget's files that the kernel reads. The budget link sets them
// from the budget's base path; empty while no budget is linked.
#pragma once
#include <QString>

namespace velmara {

struct RutasPresupuestoVinculado {
  QString RutaPresupuestoTAP;  // <budget>.TAP, 2048-byte records
  QString RutaPresupuestoTIT;  // <budget>.TIT, 2048-byte records
};

RutasPresupuestoVinculado& RutasPresupuesto();
void ReiniciarRutasPresupuesto();

}  // namespace velmara
