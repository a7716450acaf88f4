// The insumos whose stock has fallen to or below their critical balance while the work
// still needs more of them, with the quantity that brings the stock back to it: the
// work file .CRI and its listing in two orders.
#pragma once
#include "reporting/informe.h"
#include "reports/archivos_existencias.h"

namespace velmara {

class Progreso;

// RegInsumoCritico: code 1/9, description 11/90, unit 101/6, balance 107/12, critical
// balance 119/12, quantity required 131/12, a line feed at 150.
inline constexpr int LargoInsumoCritico = 150;

inline constexpr int ModoCriticosCodigo = 46;
inline constexpr int ModoCriticosInsumo = 47;

// Critical: a positive critical balance, the balance at or below it, and either no
// quantity of work set or more still to issue than the store holds.
bool EsInsumoCritico(double saldo, double saldoCritico, double cantidadObra, double salidas);

// Rewrites .CRI from the insumo file, in its order.
ResultadoTrabajo GenerarInsumosCriticos(Progreso* avance);

DefinicionListado ListadoInsumosCriticos(int modo);

}  // namespace velmara
