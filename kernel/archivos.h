// Paths, files and folders shared by the whole program.
// Paths are QStrings with "/" between folders; a folder path ends in "/".
// Store file names are looked up without regard to case (see ResolverNombre).
#pragma once
#include <QString>
#include <string>
#include <vector>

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
// Text before the last "." of the whole path; the whole path when it has none.
QString QuitarExtension(const QString& ruta);

// True when the folder exists or the path is blank.
bool ExisteCarpeta(const QString& ruta);
// True when every level exists or was created.
bool CrearCarpetas(const QString& ruta);

// The existing name that differs from ruta only in the case of its file name, or ruta
// itself when the file exists as written or no such name exists. Old stores copied from
// other systems may carry their extensions in another case.
QString ResolverNombre(const QString& ruta);

// Whole-file reads and writes. Writes go through a temporary file beside the target
// that replaces it only once complete, so a failure leaves the old file whole.
bool LeerArchivoCompleto(const QString& ruta, std::string* bytes);
bool GrabarArchivoCompleto(const QString& ruta, const std::string& bytes);

// Text files: Windows-1252 bytes, one item a line. Reading accepts CR LF or LF line
// ends (a final line without end counts); writing ends every line with CR LF.
bool LeerLineasTexto(const QString& ruta, std::vector<std::string>* lineas);
bool GrabarLineasTexto(const QString& ruta, const std::vector<std::string>& lineas);

}  // namespace velmara
