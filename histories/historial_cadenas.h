// The chain histories: chosen base records followed into the records made from them.
//
// The associated-documents history (kinds 7, 8, 9) follows chosen requisitions into the
// purchase orders made from them, orders into the goods entries that received them, or
// entries into the exits that consumed them; the contract history follows chosen
// contracts into their general and labour payments. Both write, per base line (insumo or
// cost centre), the base line, each linked line and, after each linked record, what is
// still pending of it; and the listings of their windows (Hasociados, Hcontras).
#pragma once
#include <QString>

#include "histories/historial_maestro.h"
#include "kernel/disenos.h"

namespace velmara {

class Progreso;

// History kinds of the chains and of the document summary (TipoHistorial).
enum TipoHistorialCadena : int {
  HistorialSolicitudes = 7, HistorialOrdenes = 8, HistorialEntradas = 9, HistorialContratos = 10,
  HistorialDocumentos = 11,
};
inline bool EsHistorialAsociados(int tipo) { return tipo >= HistorialSolicitudes && tipo <= HistorialEntradas; }

// One line of an associated-documents history: 200 bytes, a line feed at 86.
struct RegHistorialAsociados {
  static constexpr int Largo = 200;
  enum Campo : int { Base = 1, Documento, Referencia, Imputacion, Fecha, Nivel, Insumo, Cantidad, Pendiente };
  static constexpr CampoRegistro Campos[10] = {
      {0, 0}, {1, 9}, {11, 9}, {21, 9}, {31, 9}, {41, 10}, {51, 1}, {52, 9}, {62, 10}, {72, 10},
  };
  static constexpr CampoRegistro Posicion(int campo) { return campo >= 1 && campo <= 9 ? Campos[campo] : Campos[0]; }
  static constexpr int PosFinLinea = 86;
};

// One line of the contract history: 200 bytes, a line feed at 85.
struct RegHistorialContratos {
  static constexpr int Largo = 200;
  enum Campo : int { Contrato = 1, Codigo, Numero, Fecha, Tipo, Centro, Cantidad, ValorUnitario, Pendiente };
  static constexpr CampoRegistro Campos[10] = {
      {0, 0}, {1, 9}, {11, 9}, {21, 9}, {31, 10}, {41, 1}, {42, 9}, {52, 10}, {62, 12}, {74, 10},
  };
  static constexpr CampoRegistro Posicion(int campo) { return campo >= 1 && campo <= 9 ? Campos[campo] : Campos[0]; }
  static constexpr int PosFinLinea = 85;
};

// The chain's work file (.HSSO, .HSO, .HED; .HKO for the contracts).
QString RutaHistorialCadena(int tipo);
// The level digits of a chain of documents: base and linked ("1" "2" for 7, "2" "3" for 8 and 9).
char DigitoBaseAsociados(int tipo);
char DigitoVinculadoAsociados(int tipo);

// Writes the chain's work file for the base documents marked at byte 3898 (kind 7
// requisitions, 8 purchase orders, 9 goods entries): per base document its lines, the
// lines of every document whose Doc asociado is its number, a blank-quantity record for
// each of its insumos a linked document leaves out, and the pending quantity after each
// record. Annulled documents count nowhere; unless todasFechas only base documents dated
// within the kind's period are followed. Missing files read as empty; the work file
// replaces the old one whole.
ResultadoHistorial GenerarHistorialAsociados(int tipo, bool todasFechas, Progreso* avance);

// The same for the contracts marked at byte 14012: their lines per cost centre, then the
// lines of their general (digit "8") and labour (digit "9") payments, the unit value with
// the payment's share of its additions and deductions, money decimals.
ResultadoHistorial GenerarHistorialContratos(bool todasFechas, Progreso* avance);

// ---- Contract history (Hcontras) ---------------------------------------------------------

inline constexpr int PrimerModoHcontras = 55;  // 55 by contract, 56 by cost centre

DefinicionListado ListadoHcontras(const QString& ruta, int modo);
// Kind words and centre names for their codes; then the last column (kind or centre,
// shown on the group rows) leaves the grid.
void NombrarHcontras(Cuadricula& grilla, int modo);
// "CONTRATO", "PAGO GENERAL", "PAGO M.O."; the text itself otherwise.
QString PalabraTipoContrato(const QString& digito);

// ---- Associated-documents history (Hasociados) ---------------------------------------------

inline constexpr int PrimerModoHasociados = 53;  // 53 by document, 54 by insumo

DefinicionListado ListadoHasociados(const QString& ruta, int tipo, int modo);
// Level words, companies and insumo names ("[code] " in front with codigos) for their
// codes; then the last column (level or insumo, shown on the group rows) leaves the grid.
void NombrarHasociados(Cuadricula& grilla, int tipo, int modo, bool codigos);

}  // namespace velmara
