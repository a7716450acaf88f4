// The real unit analyses: what the store really consumed (goods exits, and general and
// labour payments spread over the resources of the centre's budget item) against what the
// linked budget carries for each pair of insumo and cost centre, with the projected and
// advanced parts of the budget and the budgeted and real yields. One record per pair in
// the program folder's APUSR2.TMP (RegAnalisisReal), for the real-analyses and breakdown
// windows.
#pragma once
#include <QString>
#include <string>

#include "kernel/disenos.h"

namespace velmara {

// The work file's record (340 bytes, the last a line feed).
struct RegAnalisisReal {
  static constexpr int Largo = 340;
  static constexpr CampoRegistro Insumo{1, 9};
  static constexpr CampoRegistro Descripcion{11, 90};
  static constexpr CampoRegistro Unidad{101, 6};
  static constexpr CampoRegistro Grupo{107, 3};
  static constexpr CampoRegistro Clasificacion{110, 8};
  static constexpr CampoRegistro CantidadPresupuestada{118, 12};
  static constexpr CampoRegistro CantidadProyectada{130, 12};
  static constexpr CampoRegistro CantidadAvanzada{142, 12};
  static constexpr CampoRegistro CantidadReal{154, 12};
  static constexpr CampoRegistro RendimientoPresupuesto{166, 10};
  static constexpr CampoRegistro RendimientoReal{176, 10};
  static constexpr CampoRegistro Centro{186, 9};
  static constexpr CampoRegistro CantidadObra{196, 10};
  static constexpr CampoRegistro CantidadRestante{206, 12};
  static constexpr CampoRegistro ValorPresupuestado{218, 12};
  static constexpr CampoRegistro ValorProyectado{230, 12};
  static constexpr CampoRegistro ValorAvanzado{242, 12};
  static constexpr CampoRegistro ValorReal{254, 12};
  static constexpr CampoRegistro ValorRestante{266, 12};
  static constexpr CampoRegistro Recurso{288, 9};
  static constexpr CampoRegistro Factor{298, 4};
  static constexpr CampoRegistro Item{302, 9};
  static constexpr CampoRegistro Avance{312, 10};
};

// Rebuilds RutaTrabajoApusReales whole from the store's exits and payments (annulled ones
// count nowhere) and the linked budget (its paths assigned; its files are read here and
// its indexes rebuilt from them); the progress comes from the schedule at
// FechaFinComparacion, or from the centres themselves when OpcionAvanceDesglose is on.
// The budget's .RIT is left sorted by item and resource. Empty when done; otherwise the
// text to show, and the work file is as it was.
QString GenerarAnalisisReales();

}  // namespace velmara
