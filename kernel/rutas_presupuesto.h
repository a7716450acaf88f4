// The linked budget's file set: one base path (the budget's path without extension) and
// one extension per file. The budget link fills the paths from the base; every part of
// the program reads them here, also those that do not link the budget library. Empty
// while no budget is linked.
#pragma once
#include <QString>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/mensajes.h"

namespace velmara {

struct RutasPresupuestoVinculado {
  QString RutaPresupuesto;          // .ZLT main file
  QString RutaRecursosPresupuesto;  // .REC resources, 255-byte records
  QString RutaAPU;                  // .APU unit analyses, 2815
  QString RutaITM;                  // .ITM items and chapters, 2815
  QString RutaPresupuestoTAP;       // .TAP, 2048-byte records
  QString RutaPresupuestoTIT;       // .TIT, 2048-byte records
  QString RutaFRN;                  // .FRN fronts, 45
  QString RutaACT;                  // .ACT schedule activities, 180
  QString RutaFCP;                  // .FCP factors, 200
  QString RutaCRN;                  // .CRN schedule settings
  QString RutaCLF, RutaCLI, RutaUND, RutaLMO, RutaREF, RutaPRM;
  QString RutaRAC, RutaBAC;                                      // result listings, 170
  QString RutaRIT, RutaRCL, RutaRCP, RutaBIT, RutaBCL, RutaBCP;  // result listings, 180
  QString RutaCCP, RutaPCL;                                      // quantities and prices, 300
  QString RutaIGR;  // share of each resource class in each item's price, 100
  QString RutaINV;
  QString RutaDET;  // resources by item, 180
  QString RutaDUR;  // durations, 128
};

RutasPresupuestoVinculado& RutasPresupuesto();
void ReiniciarRutasPresupuesto();

// The version line a budget must carry to be linked, and the one the link writes.
inline constexpr const char* VersionPresupuestoCompatible = "OBRA 1.8.4";

// First line of the main file of the budget that the path names (its file name's
// extension, if any, replaced by ".ZLT"); "" when the file does not exist or cannot be read.
// With `error`, a file that exists but cannot be read sets it to a text for the user.
QString LeerVersionPresupuesto(const QString& ruta, QString* error = nullptr);

// The box text (titled "Versión Zelto incompatible") for a budget or resource database
// whose main file carries another version line.
QString TextoVersionIncompatible(const QString& version);

// The one test of whether the store's linked budget is usable: a link is set, its main
// file exists and its first line is VersionPresupuestoCompatible. A refusal sets *aviso
// (when given) to the box the window shows. Nothing is changed.
bool ValidarPresupuestoAsociado(Aviso* aviso = nullptr);
// The same test of a budget base path that is not (yet) the store's link.
bool ValidarPresupuesto(const QString& base, Aviso* aviso = nullptr);

// A record file of a budget: its extension and the length of its records.
struct ArchivoRegistrosPresupuesto {
  const char* Extension;
  int Largo;
};
// The files that hold the budget itself, which every budget feature reads: resources,
// analyses, items and chapters, fronts, activities and factors.
extern const std::array<ArchivoRegistrosPresupuesto, 6> ArchivosDatosPresupuesto;

// The one test of a budget's record files: each of `archivos` of the budget whose base
// path is `base` that is damaged (cut short, a control byte in a code, or emptied while
// other files name its records: TextoDanoArchivoPresupuesto) is named with its path and
// what is wrong, in the text the user is shown; empty when every one is sound or missing.
// A budget read in part would be taken for a smaller one, so a damaged one is refused
// whole before anything is read from it or written. A file that cannot be read is left to
// its reader, which says so. With `centros`, an emptied items file is damaged while any
// centre of the open store links to an item, whether or not the store links this budget
// (for a command that would replace those centres).
QString DanoPresupuesto(const QString& base,
                        std::span<const ArchivoRegistrosPresupuesto> archivos = ArchivosDatosPresupuesto,
                        bool centros = false);
// The same of the store's linked budget; empty when none is linked.
QString DanoPresupuestoAsociado();
// The same test of one record file of a budget (of `largo`-byte records) that its reader
// has read into `bytes`: the text of the box that names it (TextoPresupuestoDanado), or
// empty when it is sound or missing. Damaged is what DanoArchivoRegistros finds, or a file
// of 0 bytes of which another file names a record: a resource named by the analyses or
// items, an analysis by the items, an activity by the items, the composition (.IGR) of an
// item costed and, in the store's linked budget, an item by the store's cost centres.
QString TextoDanoArchivoPresupuesto(const QString& ruta, int largo, std::string_view bytes);
// The same test of the items file (.ITM) of a budget whose items are to replace the store's
// cost centres: emptied, it is damaged while any centre of the store is linked to an item,
// whatever budget the header names, since the import would replace those centres with none.
QString TextoDanoItemsReemplazados(const QString& ruta, std::string_view bytes);
// That text for damaged files already found: each file's path and what is wrong.
QString TextoPresupuestoDanado(const std::vector<std::pair<QString, QString>>& archivos);
inline constexpr const char* TituloPresupuestoDanado = "Presupuesto dañado";
// The box that names the damaged files of that text, as every feature shows it.
Aviso AvisoPresupuestoDanado(const QString& texto);
// The box that names the budget files this user may not read (another user keeps them to
// himself), each with its owner, titled "Acceso Denegado" as the store's unreadable files
// are (AvisoArchivosSinLectura); empty when every one can be read or is missing.
Aviso AvisoPresupuestoSinLectura(const QStringList& rutas);
// Whether a refusal a builder returned as text is that text (its box is then
// AvisoPresupuestoDanado's).
bool EsTextoPresupuestoDanado(const QString& texto);

}  // namespace velmara
