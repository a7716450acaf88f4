// The contracts whose end date falls on or before today plus the minimum validity of
// the settings (those already past included), with their contractor and the days left:
// the work file .KPV, rebuilt at every opening of the report and, when the setting asks
// for it, at every opening of a store.
#pragma once
#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;

// RegContratoPorVencer (160 bytes, no mark byte): code 1/9, number 10/20, labour flag
// 30/1, contractor 31/9, company 41/40, names 81/20, surnames 101/20, identification
// 121/15, end date 136/10, days left 146/12.
inline constexpr int LargoContratoPorVencer = 160;

inline constexpr int ModoVencerContratista = 70;
inline constexpr int ModoVencerFecha = 71;

// Rewrites .KPV with the contracts that end by today + VigenciaMinContratos days, are not
// annulled and have a line with a centre whose executed quantity has reached the
// contracted one. Without contract or supplier file, or without contracts, .KPV is
// removed and nothing is listed. registros: how many were listed.
ResultadoTrabajo GenerarContratosPorVencer(Progreso* avance = nullptr);

DefinicionListado ListadoContratosPorVencer(int modo);

// An answer to the minimum-validity question: the days, or the refusal's text.
struct VigenciaLeida {
  int dias = 0;
  QString rechazo;  // empty when accepted
};
VigenciaLeida LeerVigenciaMinima(const QString& respuesta);

}  // namespace velmara
