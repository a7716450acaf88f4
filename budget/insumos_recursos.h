// Budget resources against insumos: per insumo of the store, the quantity the linked
// budget carries for its resource in every item (in the insumo's unit), the parts of it
// projected by the schedule and reached by the progress, what exits and payments consumed,
// the remainder and what is still required with its value at the insumo's net price.
// Insumos the budget does not reach keep their own "Cantidad de Obra". One record per
// insumo in the program folder's RVI.TMP (RegInsumoVsRecurso), for the comparison and the
// supply plan.
#pragma once
#include <QString>

#include "kernel/disenos.h"

namespace velmara {

struct RegInsumoVsRecurso {
  static constexpr int Largo = 300;
  static constexpr CampoRegistro Insumo{1, 9};
  static constexpr CampoRegistro Descripcion{11, 90};
  static constexpr CampoRegistro Unidad{101, 6};
  static constexpr CampoRegistro Grupo{107, 3};
  static constexpr CampoRegistro Clasificacion{110, 8};
  static constexpr CampoRegistro Presupuestado{118, 12};
  static constexpr CampoRegistro Proyectado{130, 12};
  static constexpr CampoRegistro Avanzado{142, 12};
  static constexpr CampoRegistro Consumido{154, 12};
  static constexpr CampoRegistro Restante{166, 12};
  static constexpr CampoRegistro Requerido{178, 12};
  static constexpr CampoRegistro Recurso{190, 9};
  static constexpr CampoRegistro PrecioNeto{200, 10};
  static constexpr CampoRegistro ValorRequerido{210, 12};
  static constexpr CampoRegistro Centro{222, 9};
  static constexpr CampoRegistro CantidadObra{232, 10};
  static constexpr CampoRegistro Factor{242, 4};
  static constexpr CampoRegistro Item{246, 9};
  static constexpr CampoRegistro Avance{256, 10};
};

// Rebuilds RutaTrabajoRecursosInsumos whole from the store's insumos, centres, exits and
// payments (annulled ones count nowhere) and the linked budget (paths assigned); the
// progress comes from the schedule at FechaFinComparacion, or from the centres when
// OpcionAvanceRecursos is on, in which case the required quantity is the remainder. The
// store's files are only read; the budget's .RIT is left sorted by item and resource.
// Empty when done; otherwise the text to show, and the work file is as it was.
QString GenerarInsumosVsRecursos();

}  // namespace velmara
