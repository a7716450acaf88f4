// Cost centres against budget items: per cost centre of the store, the value budgeted for
// it, the value projected to date by the budget's schedule, the value advanced, consumed
// and remaining, in money and in percent, into the program folder's IVC.TMP (record i
// for centre i). The progress comes from the schedule at Cronograma().FechaCorteAvance,
// or from the centres themselves when OpcionAvanceItems is on.
#pragma once
#include <QString>
#include <array>

#include "kernel/disenos.h"

namespace velmara {

struct RegCentroVsItem {
  static constexpr int Largo = 260;
  static constexpr int NumeroCampos = 14;
  static constexpr CampoRegistro Codigo{1, 9};
  static constexpr CampoRegistro Descripcion{11, 90};
  static constexpr CampoRegistro Unidad{101, 6};
  static constexpr CampoRegistro Clasificacion{110, 8};
  static constexpr CampoRegistro Presupuestado{118, 12};
  static constexpr CampoRegistro Proyectado{130, 12};
  static constexpr CampoRegistro PorcentajeProyectado{142, 12};
  static constexpr CampoRegistro Avanzado{154, 12};
  static constexpr CampoRegistro PorcentajeAvanzado{166, 12};
  static constexpr CampoRegistro Consumido{178, 12};
  static constexpr CampoRegistro PorcentajeConsumido{190, 12};
  static constexpr CampoRegistro Restante{202, 12};
  static constexpr CampoRegistro PorcentajeRestante{214, 12};
  static constexpr CampoRegistro Vinculo{226, 9};
  static constexpr int PosFinLinea = 236;
  static constexpr std::array<CampoRegistro, NumeroCampos + 1> Campos{
      CampoRegistro{}, Codigo,     Descripcion,        Unidad,    Clasificacion,       Presupuestado,
      Proyectado,      PorcentajeProyectado, Avanzado, PorcentajeAvanzado, Consumido, PorcentajeConsumido,
      Restante,        PorcentajeRestante,   Vinculo};
};

// Rewrites RutaTrabajoItemsCentros whole. Empty when done; otherwise the text to show (a
// file that cannot be read or written, a figure whose whole part does not fit its field),
// and the work file is as it was.
QString GenerarCentrosVsItems();

}  // namespace velmara
