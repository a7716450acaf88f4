// Store backups: zip archives <folder>/<store>_<YYYYMMDD>.ZIP holding the store's files
// under their bare names.
//
//   AbrirBackup             the "Crear Copia de Seguridad (Backup)" menu entry: the save
//                           question, the defaults, then the backup dialog.
//   IniciarCopiaSeguridad   what the dialog's "Iniciar" does with the store and folder
//                           it shows.
//   GrabarBackupAutomatico  the automatic backup of the open store into the backup folder
//                           of the settings; the shell calls it before it leaves the store
//                           (close, open another, new, exit). It acts only when the store
//                           changed since its last automatic backup (CambiosSinRespaldo).
//   EliminarBackupsAntiguos the purge at start-up of automatic backups older than the age
//                           chosen in the settings. Only archives that the automatic backup
//                           itself wrote (it marks them in the archive comment) and that
//                           still carry the name it gave them are deleted; manual backups
//                           and any other file of the folder are left alone.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/zip.h"

namespace velmara {

// Values shared by the backup and restore dialogs.
struct EstadoRespaldo {
  QString AlmacenRespaldo;  // store (backup) or archive (restore) of the last choice, no extension
  QString CarpetaRespaldo;  // folder of the last choice
};
EstadoRespaldo& Respaldo();
void ReiniciarRespaldo();

// For the data windows: the store changed and wants an automatic backup
// (Almacen().CambiosSinRespaldo).
void MarcarCambiosSinRespaldo();

// The shell hands over how the open store is saved (its save command in save mode);
// true when the store was saved. Without it the backup menu cannot save first.
void FijarGrabarAlmacen(std::function<bool()> grabar);

// Remembered entries of a dialog: a text file in the program folder, one entry a line,
// most recent first, at most 6. A missing file is an empty list.
inline constexpr int MaximoRecordados = 6;
QStringList LeerRecordados(const QString& nombreArchivo);
bool GrabarRecordados(const QString& nombreArchivo, const QStringList& entradas);
// Moves the text to the front of the file's list and rewrites the file.
void RecordarEntrada(const QString& nombreArchivo, const QString& texto);

// "<store name>_<YYYYMMDD>" for the store's base path and the day.
QString NombreCopiaSeguridad(const QString& almacen, const QDate& dia);

// The menu entry: asks to save unsaved changes, fills the defaults, opens the dialog.
void AbrirBackup();

// The dialog's "Iniciar" for store S and folder F as the dialog shows them. ocupado (may
// be empty) is told when the archive is being written and when that is over. Returns
// true when the archive was written; the messages are shown here.
bool IniciarCopiaSeguridad(const QString& almacen, const QString& carpeta,
                           const std::function<void(bool)>& ocupado = {});

// The automatic backup of the open store (see above). No result; a failure shows its
// error box and leaves CambiosSinRespaldo set, so it is tried again next time.
void GrabarBackupAutomatico();

// The purge at start-up; EliminarBackupsAntiguosAl takes "today" from the caller.
void EliminarBackupsAntiguos();
void EliminarBackupsAntiguosAl(const QDate& hoy);

// The cut-off date of the purge for EliminarAnterioresA (1 to 6) on that day: the day,
// month and year are taken back at once and the result normalised as a calendar date
// (31 May minus three months is 2 March in a leap year). Invalid date for other values.
QDate LimitePurgaBackups(const QDate& hoy, int eliminarAnterioresA);

// An archive written or read under the shared progress window ("Backup" and the heading
// given, or the caption and "Extrayendo..."): the bar follows the zip layer (0 to 100),
// the user's input is held back while it runs, the window is closed on every way out.
// Questions of the zip layer are shown as boxes. The zip layer's result.
int ComprimirConAvance(const QString& titulo, const QString& archivo, const QStringList& lista, const QString& carpeta,
                       QString* detalle);
int DescomprimirConAvance(const QString& caption, const QString& archivo, const QString& destino, OpcionesZip opciones,
                          QString* detalle);

}  // namespace velmara
