// How a dialog of this layer reads a box that takes a number: through the program's table of
// such boxes (kernel/cajas_dialogos.h), which installs its reader here as the program starts,
// so that the print confirmation's copies follow the same table as every other dialog.
#pragma once
#include <QString>

#include "platform/mensajes.h"

namespace velmara {

struct LecturaCajaDialogo {
  bool Valido = false;
  double Valor = 0;
  Aviso Rechazo;
};
using LectorCajas = LecturaCajaDialogo (*)(const QString& ventana, const QString& caja, const QString& texto);

void InstalarLectorCajas(LectorCajas lector);
// nullptr while the table is not linked into the program.
LectorCajas LectorCajasInstalado();

}  // namespace velmara
