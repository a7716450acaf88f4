// Synchronisation archives: a list of store files packed by Info-ZIP's zip under numbered
// member names (n.TMP, n the file's position in the list) with the member list NAMES.DAT
// that gives each file its name back, and unpacked again by unzip.
//
// NAMES.DAT (CR LF lines): the number of entries of the list, then per packed entry its
// position n and its file name without folder; numbers carry one blank before and after.
//
// zip and unzip are started with argument lists (no shell), on absolute paths, with a
// time limit, and their exit status is checked. An archive is read whole into a private
// staging folder and checked before any file of the destination is touched: only the
// members n.TMP (1..16) and NAMES.DAT are accepted, and NAMES.DAT may name only bare
// names with one of the synchronisable extensions of one store.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velmara {

// Entries of a synchronisation list and the extensions of the files it may carry, in
// list order (CAO, ISU, EMP, PRO, CEN, CE, CS, COT, SOL, ODC, ING, EDA, SDA, TRA, PGR, PMO).
inline constexpr int EntradasSincronizacion = 16;
QString ExtensionSincronizacion(int n);  // 1..16; empty outside
bool NombreSincronizable(const QString& nombre);  // <base>.<ext> of the list, any case

// Results of DesempaquetarArchivos.
inline constexpr int PaqueteCorrecto = -1;
inline constexpr int PaqueteNoValido = 1;   // missing, no NAMES.DAT, or members refused
inline constexpr int PaqueteError = 2;      // reading, extracting or writing failed
inline constexpr int PaqueteBloqueado = 3;  // the destination store is in use (told by the caller)

// Adds file F to archive Z (created when missing) under its bare name. False with the
// reason in *mensaje when zip could not be run or failed.
bool AgregarAlPaquete(const QString& f, const QString& z, QString* mensaje);

// Packs the list (entry i of the list is position i + 1; empty entries and files that do
// not exist are left out) into D/N through a work archive under a unique name in W.
// -1 when D/N was written; 0 with the message for the user in *mensaje.
int EmpaquetarArchivos(const QStringList& lista, const QString& w, const QString& d, const QString& n,
                       QString* mensaje);

// Extracts every member of Z into folder F (both absolute). False with the reason.
bool ExtraerPaquete(const QString& z, const QString& f, QString* mensaje);

// What the unpacking asks of its caller.
struct PreguntasPaquete {
  // O exists: replace it? No keeps O and leaves the member copy n.TMP beside it.
  std::function<bool(const QString& ruta)> sobreescribir;
  // Called once the archive was read and checked, before anything moves, with the base
  // (folder and name without extension) of the store it updates. Returns what must live
  // while the files move in (the store's lock), or nullptr to stop (PaqueteBloqueado).
  std::function<std::shared_ptr<void>(const QString& base)> bloquear;
};

// Unpacks S/N into folder D. -1, 1, 2 or 3 as above; *mensaje says what failed.
// The files that replace or join the store move in as one transaction: all or none.
int DesempaquetarArchivos(const QString& n, const QString& s, const QString& d, const PreguntasPaquete& preguntas,
                          QString* mensaje);

}  // namespace velmara
