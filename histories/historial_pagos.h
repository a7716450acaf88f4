// The payment histories' work file: for the contractors (suppliers) the user has marked,
// one 200-byte record per line of every general (kind 4, .HSG) or labour (kind 5, .HSA)
// payment made against a contract of theirs, with the line's direct, indirect and total
// cost (RegHistorialPagos).
#pragma once
#include <QString>

#include "histories/historial_maestro.h"
#include "kernel/disenos.h"

namespace velmara {

class Progreso;

enum TipoHistorialPagos : int { HistorialPagosGenerales = 4, HistorialPagosManoObra = 5 };

struct RegHistorialPagos {
  static constexpr int Largo = 200;
  enum Campo : int {
    Documento = 1, PagoNo, Contratista, Fecha, Tipo, Centro, Cantidad, ValorUnitario, Directo, Indirecto, Total,
    Contrato,
  };
  static constexpr CampoRegistro Campos[13] = {
      {0, 0}, {1, 9}, {11, 9}, {21, 9}, {31, 10}, {41, 1}, {42, 9}, {52, 10}, {62, 12}, {74, 12}, {86, 12}, {98, 12},
      {110, 9},
  };
  static constexpr CampoRegistro Posicion(int campo) { return campo >= 1 && campo <= 12 ? Campos[campo] : Campos[0]; }
  static constexpr int PosFinLinea = 120;
};

// The kind's work file (.HSG for 4, .HSA for 5).
QString RutaHistorialPagos(int tipo);

// Writes the kind's work file (4 general, digit "5"; 5 labour, digit "6") for the marked
// contractors (byte 499): every line with a centre of every payment whose contract
// belongs to one of them, annulled payments left out, within the payments' period
// (both ends included) unless todasFechas. The contractor comes from the payment's
// contract; unit, direct, indirect and total are each rounded to the money decimals,
// total = factor x direct, indirect = total - direct. Missing files read as empty; the
// work file replaces the old one whole.
ResultadoHistorial GenerarHistorialPagos(int tipo, bool todasFechas, Progreso* avance);

}  // namespace velmara
