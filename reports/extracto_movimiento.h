// The movement extract and the special movement report: the work files .EXT and .ALA,
// one record per document line of the period DesdeExtracto..HastaExtracto (store
// header), built by merging the document files by date, and their listings through the
// report engine in three sort modes, with codes turned into names.
//
// The store's document files are never sorted nor written: each is read once and put in
// date and number order in memory, and the merge runs over those orders. A missing
// document file reads as empty and is not created. The work file is written whole beside
// its old self and replaces it only when complete, so a failed build leaves the old one.
//
// Nothing here shows anything: the windows (reports/ventana_extracto.h) ask, show and
// write the settings file after a build.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/bytes_archivo.h"
#include "reporting/config_impresion.h"
#include "reporting/informe.h"

namespace velmara {

class Progreso;

// ---- The date merge -------------------------------------------------------------------------

// One document file taking part in a merge, in kind order.
struct FuenteFusion {
  QString Ruta;        // the store file (looked up without regard to case)
  char Digito = '1';   // the document kind "1".."6"
  QString Nombre;      // "Solicitudes" ... for the progress titles
};

// The document files of a merge, each held in memory, and the order in which the merge
// takes their records: by trimmed date (compared as text), equal dates in the order of
// the sources, and within one source by date and number (without regard to case), equal
// keys in file order. Records of blanks only take no part.
struct FusionDocumentos {
  std::vector<BytesArchivo> Archivos;  // one per source; empty when the file is missing
  struct Paso {
    uint32_t fuente;    // index into the sources
    uint32_t registro;  // 0-based record of that file
  };
  std::vector<Paso> Orden;
};

// Reads the sources and merges them. False with the reason when a file cannot be read.
bool FusionarPorFecha(const std::vector<FuenteFusion>& fuentes, FusionDocumentos* fusion, Progreso* avance,
                      QString* error);

// The six kinds of the extract (SOL ODC ING EDA SDA TRA) and the four of the special
// report (ING EDA SDA TRA), in the store's paths.
std::vector<FuenteFusion> FuentesExtracto();
std::vector<FuenteFusion> FuentesInformeEspecial();

// ---- Builders --------------------------------------------------------------------------------

inline constexpr int LargoRegExtracto = 230;
inline constexpr int LargoRegInformeEspecial = 230;

// Rebuilds .EXT for DesdeExtracto..HastaExtracto (both included). False with the reason
// when a source cannot be read or the work file cannot be written (the old one stays).
bool GenerarExtractoMovimiento(Progreso* avance, QString* error = nullptr);
// Rebuilds .ALA for the same period.
bool GenerarInformeEspecial(Progreso* avance, QString* error = nullptr);

// The quantity of the special report in its 6 characters: the value with decimals
// dropped to fit; "******" when its whole part alone does not fit.
std::string CantidadInformeEspecial(std::string_view cantidad);

// ---- Listings -----------------------------------------------------------------------------

// Sort modes, also the listing numbers of LST045.CFG .. LST047.CFG.
inline constexpr int PrimerModoExtracto = 45;
inline constexpr int UltimoModoExtracto = 47;

// The kind word of a kind digit ("1" "SOLICITUD" ... "6" "TRASLADO"); "" for any other.
QString PalabraTipoExtracto(const QString& digito);

struct OpcionesExtracto {
  int Modo = PrimerModoExtracto;
  bool Codigos = false;  // "&Códigos": codes, not names
  bool Cuentas = false;  // "C&uentas": the account column
};

DefinicionListado DefinicionListadoExtracto(const OpcionesExtracto& o, bool verPrecios);
// Turns the codes of the listed rows into names (when o.Codigos is off): kinds, insumos,
// employees, suppliers, centres and accounts, each looked up in its code index and read
// from its file, one record per cell; a code not found stays.
void NombresExtracto(const OpcionesExtracto& o, Cuadricula& grilla);
// The grid columns of the extract's number and kind.
int ColumnaDocumentoExtracto();
int ColumnaTipoExtracto();
// The sheet columns (from 1) that its spreadsheet export keeps as text: the codes of the
// work file (document, associated document, insumo, counterpart, account and front), so
// that "000000002" does not turn into 2.
ColumnasTextoHoja ColumnasTextoExtracto(bool cuentas);

DefinicionListado DefinicionListadoInformeEspecial(int modo);
// The counterpart by subtype: suppliers for "EA", "DVEA", "EADV", centres for "SA", "AID".
void NombresInformeEspecial(Cuadricula& grilla);
// Its sheet columns kept as text: number, insumo, counterpart and sector.
ColumnasTextoHoja ColumnasTextoInformeEspecial();

// Every data row of the grid, columns ColumnaInicial..ColumnaFinal of the print
// selection rows FilaInicial..FilaFinal, as lines of cells separated by ";" (quotes
// removed), CR LF after each line; written whole through a file of its own that replaces
// `ruta`. False with the reason.
bool ExportarTextoPuntoComa(const Cuadricula& grilla, int filaInicial, int filaFinal, int columnaInicial,
                            int columnaFinal, const QString& ruta, QString* error);

}  // namespace velmara
