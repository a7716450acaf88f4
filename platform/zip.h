// Zip archives: the program's only road to them (backups, restore, combining a backup).
// Archives are standard zip files that Info-ZIP's zip/unzip read and write; members are
// bare file names, never folders.
//
//   ComprimirArchivos    writes a list of files into one archive. Each listed file is read
//                        from its own path and stored under its bare name; files that do
//                        not exist are skipped (a backup always passes the whole list of
//                        store extensions). The archive is written under a temporary name
//                        beside the target and replaces it only when complete; it takes the
//                        bits of a new file there (in a store's folder, those its header
//                        gives). An archive of that name this user may not read is never
//                        replaced: it may be another user's only copy.
//   DescomprimirArchivos extracts every member into a folder. Every member name is checked
//                        before anything is written, and so is the room the members
//                        declare against the target's free space; a member is read no
//                        further than its declared size. The members are extracted into a
//                        private staging folder inside the target and moved into place only
//                        when the whole archive was read without error, so a damaged or
//                        hostile archive leaves the folder as it was. A file of the folder
//                        this user may not read is never replaced by a member.
// Both return 0 on success and one of the ResultadoZip codes otherwise.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/mensajes.h"

namespace velmara {

enum ResultadoZip : int {
  ZipCorrecto = 0,
  ZipSinArchivos = 1,       // none of the listed files exists: nothing to archive
  ZipErrorLectura = 2,      // a listed file exists but could not be read
  ZipErrorEscritura = 3,    // the archive or an extracted file could not be written
  ZipNoEncontrado = 4,      // the archive does not exist
  ZipDanado = 5,            // not a zip archive, truncated, or a member fails its check
  ZipMiembroInseguro = 6,   // a member name with a folder part, "..", a drive or a leading separator
  ZipMiembroRechazado = 7,  // a member refused by the caller's filter
  ZipCifrado = 8,           // a member needs a password
  ZipMovidoEnParte = 9,     // the archive was read whole, but not every member could be put in place
  ZipMiembroEnlace = 10,    // a member is a symbolic link
  ZipSinEspacio = 11,       // the members declare more bytes than the target's disk has free
  ZipMetodoDesconocido = 12,  // a member is compressed by a method this program cannot read
  ZipSinPermiso = 13,         // this user may not read the archive, or a file to archive
  ZipReemplazoSinPermiso = 14,  // the archive, or an extracted member, would replace a file this user may not read or write
};

// True for the two results that name a file this user may not read.
bool ErrorZipDePermiso(int codigo);

// The Spanish description of a result code, for messages.
QString DescripcionErrorZip(int codigo);

struct OpcionesZip {
  // Advance 0..100 while the archive is written or read; may be empty.
  std::function<void(int)> avance;
  // Archive comment written by ComprimirArchivos (UTF-8); empty writes none.
  QString comentario;
  // DescomprimirArchivos: called for each (already safe) member name before anything is
  // extracted; false refuses the whole archive (ZipMiembroRechazado).
  std::function<bool(const QString&)> aceptarMiembro;
  // ComprimirArchivos, given more than 2000 files: the warning titled "Backup", told before
  // anything is written, for the window to show. The first 2000 are taken either way.
  std::function<void(const Aviso&)> aviso;
};

// Zips the files of `lista` into `archivo`. A list entry without a folder is looked up in
// `carpeta`. More than 2000 entries: the warning goes to opciones.aviso and only the
// first 2000 are taken. *detalle (optional) receives the file or member name a failure concerns.
int ComprimirArchivos(const QString& archivo, const QStringList& lista, const QString& carpeta,
                      const OpcionesZip& opciones = {}, QString* detalle = nullptr);

// Extracts every member of `archivo` into `carpeta` (created when missing), replacing files
// of the same name. A path that does not exist is tried with ".ZIP" added.
int DescomprimirArchivos(const QString& archivo, const QString& carpeta, const OpcionesZip& opciones = {},
                         QString* detalle = nullptr);

// Removes from the folder what backups (the archive being written) and extractions (their
// staging folder) left when they were killed; never the work of one still running, in this
// or another process. Backups do it in their target folder, the opening of a store in its.
void BorrarTrabajoZipAbandonado(const QString& carpeta);

// A private work folder of one archive task (an extraction's staging, a package being
// built), hidden inside `carpeta` and anchored: the opening of a store there removes it
// once its task was killed (BorrarTrabajoZipAbandonado), never while its task runs.
// Removed with all it holds when the object goes. Vale() is false when it could not be made.
class CarpetaTrabajoZip {
 public:
  explicit CarpetaTrabajoZip(const QString& carpeta);
  ~CarpetaTrabajoZip();
  CarpetaTrabajoZip(const CarpetaTrabajoZip&) = delete;
  CarpetaTrabajoZip& operator=(const CarpetaTrabajoZip&) = delete;
  bool Vale() const { return !ruta_.isEmpty(); }
  QString Ruta() const { return ruta_; }

 private:
  int ancla_ = -1;
  QString rutaAncla_;
  QString ruta_;
};

// Member names and comment of an archive, without extracting. Returns a ResultadoZip code.
int LeerIndiceZip(const QString& archivo, QStringList* miembros, QString* comentario);

// True for a name that can only land in the extraction folder itself: not empty, no "/" or
// "\", no "..", no drive letter, not "." .
bool NombreMiembroSeguro(const QString& nombre);

}  // namespace velmara
