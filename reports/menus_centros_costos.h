// The cost-centre summaries reached from the menus: the build of the four summary
// files under the progress window, with the unknown-centre message after it.
#pragma once

namespace velmara {

// Builds the summaries up to the stored cut-off date; false when the build failed (the
// failure has been shown).
bool ConstruirResumenCentros();

// "Res&umen de Centros": the cut-off date, the summaries built when needed, the window.
void ClickResumenCentros();

// "Resumen de Cuentas Salida": the cut-off date, the exit-account summary built when
// needed, the window.
void ClickResumenCuentas();

// "Pagos por Cen&tros": the period, the payments-by-centre summary built when needed,
// the window.
void ClickPagosCentros();

// "Pagos por Contratista": the cut-off date, the payments-by-contractor summary built
// when needed, the window.
void ClickPagosContratistas();

// Hands the build to the report menus (the composition chart's preparation among them).
void RegistrarMenusCentrosCostos();

}  // namespace velmara
