// External merge sort of fixed-length record files.
//
// Report work files, histories, pick lists, the table editor's sort and many builders
// sort a record file in place by key fields with SortFileGeneralConList. The file is
// sorted in runs of at most 32,766 records: each run is ordered and written to a work
// file, and the runs are then merged into the sorted file. The sort also purges:
// records marked "M" at the mark position and records of blanks only leave the file.
// When the file took several runs, each marked record dropped is replaced by a record
// of blanks at the end, so the file keeps its length.
//
// Keys compare without regard to case (Windows-1252 upper-casing, then byte order);
// records with equal keys keep their order, ascending or descending.
//
// The work files are created beside the file under unique names ("SF_TMP." followed by
// a unique part and the run number), so that two users sorting in one folder never
// share one; the sorted result replaces the file by one rename, only once it is
// complete. On any failure the file is left as it was and the work files are removed.
#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

namespace velmara {

// Records per run; a file of more records is merged from several runs.
inline constexpr int kRegistrosPorBloque = 32766;
// Longest key, all key fields together.
inline constexpr int kLargoMaximoClave = 1024;

// Sorts the file of records of largoRegistro bytes in place.
//  iniciosClave, largosClave: the key fields (1-based start, length), in order of
//    precedence; their lengths may add up to at most 1024.
//  posicionMarca: 1-based position of the mark character, 0 for none.
//  orden: 1 ascending, any other value descending.
//  claveNumerica: 1-based number of the key field that holds a number (0 for none); its
//    text is read as a number and written with formatoNumero (e.g. "000000000000")
//    before it joins the key, so that numbers order by value.
//  tituloAvance, mostrarAvance: heading and use of the shared progress window.
// Returns true when the file is sorted, or missing, or empty. Returns false, with the
// file untouched and the user told, when the key is too long, when the file ends in a
// partial record, when it cannot be replaced (not writable) or on a read or write error
// (a full disk).
bool SortFileGeneralConList(const QString& ruta, int largoRegistro, const std::vector<int>& iniciosClave,
                            const std::vector<int>& largosClave, int posicionMarca, int orden,
                            int claveNumerica = 0, const QString& formatoNumero = QString(),
                            const QString& tituloAvance = QString(), bool mostrarAvance = false);

// The same sort for a work file that is rebuilt rather than kept (a report's): the same
// result byte for byte, but a file that fits the memory budget is ordered in one run and
// written once, and the result takes the file's place by exchange, so that the file
// system is not made to write it to disk at once; only a bigger file is merged from runs.
bool OrdenarArchivoTrabajo(const QString& ruta, int largoRegistro, const std::vector<int>& iniciosClave,
                           const std::vector<int>& largosClave, int posicionMarca, int orden,
                           int claveNumerica = 0, const QString& formatoNumero = QString(),
                           const QString& tituloAvance = QString(), bool mostrarAvance = false);

// What a sort finds before it reads the file: nothing to sort (no file, an empty one, no
// record length), a file it may sort, or one it refuses, *motivo then saying why for the
// user: a size that is not whole records (rewriting would lose the partial one), or a
// file that cannot be written (replacing it by rename would get past its protection).
enum class ArchivoAOrdenar { Nada, Ordenable, Rechazado };
ArchivoAOrdenar RevisarArchivoAOrdenar(const QString& ruta, int largoRegistro, QString* motivo);

// Removes the work files that sorts killed before their end left in the folder; those
// of sorts still running (in this or another process) stay.
void BorrarTrabajoOrdenAbandonado(const QString& carpeta);

namespace detalle_orden {
// For tests: files above this many bytes are read again record by record instead of
// being kept in memory while sorted; a negative value restores the machine's own limit.
void FijarMemoriaOrdenamiento(qint64 bytes);
}  // namespace detalle_orden

}  // namespace velmara
