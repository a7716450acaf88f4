// Paths, files and folders shared by the whole program.
// Paths are QStrings with "/" between folders; a folder path ends in "/".
// Store file names are looked up without regard to case (see ResolverNombre).
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "platform/archivos_trabajo.h"  // BloquearArchivoTrabajo, BorrarArchivosTrabajoAbandonados
#include "platform/nombres_archivo.h"  // ResolverNombre

namespace velmara {

// True when a normal, not hidden file matches the path ("*" and "?" allowed in the
// file name). Errors give false.
bool ExisteArchivo(const QString& ruta);

// Deletes the file when it exists and waits (a bounded time) until its name is gone.
// Returns false when the file is still there.
bool BorrarArchivo(const QString& ruta);

// Renames old to new, replacing an existing new. Nothing when old is missing.
// Returns false when the rename failed.
bool RenombrarArchivo(const QString& viejo, const QString& nuevo);

// Last-written time "yyyymmddhhnnss", empty when the file is missing.
QString ObtenerFechaArchivo(const QString& ruta);

// Folder part including the last "/", empty when none.
QString CarpetaDeRuta(const QString& ruta);
// Text before the last "." of the whole path; the whole path when it has none. A "." in
// a folder name counts when the file name has none: for a path that may lack an
// extension use QuitarExtensionNombre.
QString QuitarExtension(const QString& ruta);
// The path without the extension of its file name; the whole path when the file name
// has no "." (a "." in a folder name, as in /home/j.perez/OBRA, is no extension).
QString QuitarExtensionNombre(const QString& ruta);

// A folder path with its final "/" added when missing (an empty path stays empty), and
// without any final "/" ("/" alone, the root, stays).
QString CarpetaConBarra(const QString& carpeta);

// For a file this user may not read or write (e: the system's reason): when another user
// of the computer owns it, a line that names that user and what to do; else empty.
QString ConsejoArchivoAjeno(const QString& ruta, int e);

// What a backup, restore or combination tells, after its own first line, when the zip
// layer refused it (platform/zip.h: its result and the file it names): the reason, the
// file when one is to blame and, for a file this user may not read, the user who owns it
// and what to do. Every line ends in a line break.
QString TextoFalloZip(int codigo, const QString& detalle);
// For a backup, whose failure box says no more than that it failed: after `antes`, the
// lines of TextoFalloZip when the file to blame is one this user may not read; else empty.
QString DetalleFalloCopia(int codigo, const QString& detalle, const QString& antes = QString());
QString CarpetaSinBarra(QString carpeta);

// True when the file name of the path (with an extension of up to three letters added
// when sumarExtension) or the whole path is longer than the file system takes: a copy or
// a save under that name can only fail, whatever the space or the permissions.
bool NombreDemasiadoLargo(const QString& ruta, bool sumarExtension);

// True when the folder exists or the path is blank.
bool ExisteCarpeta(const QString& ruta);
// True when every level exists or was created; a failure is reported to the user here.
bool CrearCarpetas(const QString& ruta);

// Whole-file reads and writes. Writes go through a temporary file beside the target
// that replaces it only once complete, so a failure leaves the old file whole.
bool LeerArchivoCompleto(const QString& ruta, std::string* bytes);
// Room for n bytes in s. A buffer of many megabytes asks the system for large pages:
// touching it page by page for the first time can cost more than filling it.
void ReservarBytes(std::string& s, size_t n);
bool GrabarArchivoCompleto(const QString& ruta, const std::string& bytes);
// What a failed whole-file write tells the user: for a file this user may not read or
// write, the refusal that names it and its owner (NegativaReemplazo); otherwise `texto`.
QString TextoFalloReemplazo(const QString& ruta, const QString& texto);

// A new content for a file, written to a file of its own beside it (CrearTemporalDe:
// "<target>.~re" and six characters, locked until it is in place or gone) that replaces
// the target by one rename only when complete and on disk. Every write is checked to its
// last byte: a full disk or a size limit fails the whole replacement and the target stays
// as it was. The new file takes the target's permission bits (or the ones given to
// Permisos). One left by a writer that was killed goes at the next opening of the store
// (BorrarTemporalesAbandonados). A target this user may not read or write is refused
// before anything is made (NegativaReemplazo): not Abierto, errno EACCES, and Negativa()
// holds the text for the user.
class ReemplazoArchivo {
 public:
  explicit ReemplazoArchivo(const QString& destino);
  ~ReemplazoArchivo();
  ReemplazoArchivo(const ReemplazoArchivo&) = delete;
  ReemplazoArchivo& operator=(const ReemplazoArchivo&) = delete;

  bool Abierto() const { return fd_ >= 0; }
  // Empty unless the target was refused (see above).
  const QString& Negativa() const { return negativa_; }
  // The temporary file's path (encoded for the file system).
  const QByteArray& Temporal() const { return temporal_; }
  void Permisos(unsigned modo);
  // For a work file, which is built again whenever it is needed: the new file replaces
  // the target without waiting for it to reach the disk first. Every write is still
  // checked; only the flush is left to the system.
  void SinSincronizar() { sincronizar_ = false; }
  bool Escribir(std::string_view datos);
  // Flushed and closed, but not yet in place (another task may work on it first).
  bool Cerrar();
  // Puts the new file in place of the target.
  bool Confirmar();
  // Removes the new file; the target is untouched.
  void Descartar();

 private:
  QString destino_;
  QString negativa_;
  QByteArray temporal_;
  int fd_ = -1;
  int candado_ = -1;  // holds the new file's lock from its making to its end
  bool cerrado_ = false;
  bool sincronizar_ = true;
};

// Held around a read-change-write of a file that several users share, so that two of
// them never write over each other's changes. The lock is a file beside it (its path and
// ".~LK") that is locked (released by the system should the process die) and removed on
// release; a contender that locked a lock file already removed tries again on the new
// one. Tomado() is false when the lock file cannot be made (the folder is not there or
// not writable); on a share that keeps no locks at all it is taken unguarded.
class CandadoArchivo {
 public:
  explicit CandadoArchivo(const QString& ruta);
  ~CandadoArchivo();
  CandadoArchivo(const CandadoArchivo&) = delete;
  CandadoArchivo& operator=(const CandadoArchivo&) = delete;
  bool Tomado() const { return fd_ >= 0; }

 private:
  QByteArray ruta_;
  int fd_ = -1;
};

// Work files of one task beside a store, all named after one anchor file that stays
// locked while the task runs: "<base>.~gt" and six characters (the anchor), and for each
// work file the anchor's name, a point and an extension. The group is removed when the
// object goes; a later opening removes the whole group of a task that was killed
// (BorrarGruposTrabajoAbandonados), never one still at work in this or another process.
class GrupoTrabajo {
 public:
  explicit GrupoTrabajo(const QString& base);
  ~GrupoTrabajo();
  GrupoTrabajo(const GrupoTrabajo&) = delete;
  GrupoTrabajo& operator=(const GrupoTrabajo&) = delete;
  // False when the folder cannot take the anchor (not writable, full).
  bool Creado() const { return fd_ >= 0; }
  // The group's work file with that extension ("TMP": "<anchor>.TMP").
  QString Ruta(const QString& extension) const;

 private:
  QString ancla_;
  int fd_ = -1;
};
void BorrarGruposTrabajoAbandonados(const QString& base);

// Removes from the folder of `base` (a store's or a budget's path without extension) the
// new files of whole-file rewrites and copies (CrearTemporalDe) and the locks of shared
// files (CandadoArchivo) whose writer was killed: those of the files of that base, and of
// files that belong to no store (exports, a store being copied in); never those of
// another store of the folder, nor those of a writer still at work in any process.
void BorrarTemporalesAbandonados(const QString& base);
// The same in a folder of the program's own files (the program folder, the system folder):
// those of every file there that belongs to no store.
void BorrarTemporalesAbandonadosCarpeta(const QString& carpeta);

// Text files: Windows-1252 bytes, one item a line. Reading accepts CR LF or LF line
// ends (a final line without end counts); writing ends every line with CR LF.
bool LeerLineasTexto(const QString& ruta, std::vector<std::string>* lineas);
// The lines of such a text already read, the same way.
std::vector<std::string> LineasDeTexto(std::string_view texto);
bool GrabarLineasTexto(const QString& ruta, const std::vector<std::string>& lineas);

// Sends every file that matches the path to the desktop's trash; nothing when none
// matches. When the trash refuses one (a folder without a trash), the user is told and
// the file stays where it is: nothing is ever deleted for good here. True when no
// matching file is left.
bool EnviarAPapelera(const QString& ruta);

// Files a task sends to the trash before it writes their new contents, sent as
// EnviarAPapelera sends them (a refusal told the same way), and put back under their own
// names when the task fails afterwards: the old files stay in the trash only once the task
// stands.
class PapeleraDeTarea {
 public:
  PapeleraDeTarea() = default;
  PapeleraDeTarea(const PapeleraDeTarea&) = delete;
  PapeleraDeTarea& operator=(const PapeleraDeTarea&) = delete;
  // One file (no pattern); true when it went, or was not there.
  bool Enviar(const QString& ruta);
  // Every file sent, back where it was, and its entry gone from the trash's list. False
  // when one could not be (it is still in the trash).
  bool Devolver();

 private:
  std::vector<std::pair<QString, QString>> enviados_;  // the file, and where it is in the trash
};

// Appends the source's bytes to the target (created when missing). False, with the
// target unchanged, when the source is missing or a read or write fails.
bool AnexarArchivo(const QString& destino, const QString& origen);

// The program's temporary folder: the given folder followed by "Temp/", created when
// missing. CarpetaTemporal() is empty until it has been set.
bool CrearCarpetaTemporal(const QString& carpeta);
QString CarpetaTemporal();

// Tips of the tips window, from PISTAS.DAT in the program folder: pairs of lines, the
// tip's title and its text, "|" standing for a line break. A missing file leaves the
// table as it was; a last title without its text gets an empty text.
struct Pista {
  QString Titulo;
  QString Texto;
};
QString RutaPistas();
void CargarPistas();
const std::vector<Pista>& TablaPistas();  // tip n is element n - 1
int NumeroPistas();

// --- Whole record files (fixed-length records, record n at byte (n - 1) * largo) ----
// Each rewrite goes through a temporary file that replaces the file once complete; on
// failure the user is told "No fue posible grabar el archivo ..." and the file stays as
// it was. Bytes after the last whole record are kept at the end.

// Moves the records with a non-blank character at posicionMarca (1-based) in front of
// record posicionDestino, keeping the order within marked and unmarked records; the
// marks stay. With verificar and no marked record: "No hay registros marcados" and false.
// True when the file was rewritten.
bool MoverMarcados(const QString& ruta, int largo, int posicionMarca, int posicionDestino, bool verificar);
// The same order on records in memory (each at least posicionMarca long).
std::vector<std::string> OrdenMoverMarcados(const std::vector<std::string>& registros, int posicionMarca,
                                            int posicionDestino);

// Sorts the source in place by the key fields (1-based starts and lengths, compared
// without regard to case; records of blanks leave it) and writes to the target one
// record per run of equal keys: the run's first record with each sum field holding the
// sum of the run, written plainly and left-aligned in the field. An empty or missing
// source gives an empty target. With mostrarAvance the progress window follows it.
bool ConsolidarRegistros(const QString& origen, const QString& destino, int largo,
                         const std::vector<int>& iniciosClave, const std::vector<int>& largosClave,
                         const std::vector<int>& iniciosSuma, const std::vector<int>& largosSuma,
                         bool mostrarAvance);

// Opens a gap at record posicion (1 to the record count + 1; later records move one
// place on) and fills it with a copy of record origen as numbered after the move
// (origen 0: the gap keeps the record that was at posicion, or blanks at the end).
bool InsertarCopiaRegistro(const QString& ruta, int largo, int posicion, int origen);

// Every record whose number in characters 1 to 9 exceeds umbral gets that number plus
// incremento written there as nine digits with leading zeros.
bool DesplazarCodigos(const QString& ruta, int largo, long long umbral, long long incremento);

// Record n (2048 characters) of the linked budget's .TIT file (titulo) or .TAP file,
// control characters turned into blanks; blanks when the file or the record is missing.
std::string LeerRegistroPresupuesto(int numero, bool titulo);

// The remembered window views of the open store in <store>.LMD: the 69 values of
// EstadoVentanas, one number a line. Nothing (false) while the store is untitled.
// Reading takes the values only when all 69 are there and numbers.
QString RutaUltimasPosiciones();
bool GrabarUltimasPosiciones();
bool LeerUltimasPosiciones();

// Tips and temporary folder back to the start state (tests).
void ReiniciarArchivos();

}  // namespace velmara
