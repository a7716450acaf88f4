// Tables of the program folder shared by every store:
//   SUBTIPO.DAT   movement subtypes, records of 110 bytes: code 1/5, description 6/100
//   SECTORES.DAT  sectors,           records of 120 bytes: code 1/9, description 10/100
//   TIPOIVA.DAT   tax types,         records of 70 bytes:  code 1/9, description 10/60
//   GRUPOS.DAT    insumo groups,     records of 30 bytes:  code 1/3, description 4/27
//   TIPOCOST.DAT  exit-account types, records of 30 bytes: code 1/3, description 4/27
// fixed-length records without line ends, each field left-aligned and blank-padded; a
// table that is missing or shorter than one record gets its default rows.
//   GENERAL.DAT   the general data a new store starts with: work name, owner and
//                 contractor, the count 36 (" 36") and the 36 report titles, CR LF lines.
// The default rows also ship as built-in resources, copied into the program folder on
// first start.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

namespace velmara {

inline constexpr int LargoSubtipo = 110;
inline constexpr int LargoSector = 120;
inline constexpr int LargoTipoIva = 70;
inline constexpr int LargoTablaCodigos = 30;
inline constexpr int CantidadTitulosInformes = 36;

struct EstadoTablasPrograma {
  QString RutaSubtipos;
  QString RutaSectores;
  QString RutaTiposIVA;
  // One row per record of SUBTIPO.DAT: code and description (Windows-1252), blanks
  // removed at both ends; a trailing partial record gives an empty row.
  std::vector<std::array<std::string, 2>> SubtiposMovimiento;
  // Captions of the report and history windows, 36 entries.
  QStringList TitulosInformes;
};

EstadoTablasPrograma& TablasPrograma();
void ReiniciarTablasPrograma();

// Paths of the three look-up tables in the program folder.
void AsignarRutasTablasPrograma();

// Each rewrites its file whole with the default rows. False (and a message) when the
// file cannot be written.
bool CrearSubtiposPredeterminados();
bool CrearSectoresPredeterminados();
bool CrearTiposIvaPredeterminados();

// The default rows as file bytes.
std::string SubtiposPredeterminados();
std::string SectoresPredeterminados();
std::string TiposIvaPredeterminados();

// Reads SUBTIPO.DAT into SubtiposMovimiento, replacing it.
void LeerSubtipos();

// Whether a code is one of the table's, compared exactly with blanks trimmed: the sectors
// and tax types read from their files at each call (small tables; a blank code is none of
// theirs), the subtypes from SubtiposMovimiento (a blank code matches an empty row).
bool ExisteSector(const std::string& codigo);
bool ExisteTipoIva(const std::string& codigo);
bool ExisteSubtipo(const std::string& codigo);

// The start-up step: paths set, each table missing or shorter than one record given its
// default rows (SUBTIPO, SECTORES, TIPOIVA in this order), GRUPOS.DAT and TIPOCOST.DAT
// (insumo groups and exit-account types, records of LargoTablaCodigos) the copies that
// ship with the program, then LeerSubtipos.
void PrepararTablasPrograma();

// The general data of a new store: work name, owner and contractor from GENERAL.DAT
// (built-in texts for lines it lacks), comments and linked budget empty, the report
// periods today, the store options at their start values, the 36 built-in report
// titles; then GrabarDatosGenerales.
void DatosGeneralesPredeterminados();

// Rewrites GENERAL.DAT whole from the current values. False (and a message) on failure.
bool GrabarDatosGenerales();

QString RutaDatosGenerales();

// The 36 built-in report titles.
const QStringList& TitulosInformesPredeterminados();

}  // namespace velmara
