// The store's audit log <store>.LOG and the activity log LOGVELMARA.DAT of the system
// folder. Both are Windows-1252 text, CR LF line ends, only ever appended to, one line
// per event in one write so that users sharing a folder never interleave halves.
//
// Store log lines:
//   "[ACCESO INS] 2026/01/31-14:05:09"          a lock taken
//   "[SALIDA INS] 2026/01/31-14:20:00"          a lock released
//   "[RETOMA INS] 2026/01/31-14:05:09<TAB>computer<TAB>user"   a crashed run's lock taken
//                                               over: whose it was (before its ACCESO line)
//   "[GRABAR]<TAB>stamp<TAB>number<TAB>SOL<TAB>computer<TAB>user"   (or "[ELIMINAR]")
// Activity log lines: action<TAB>store base path<TAB>yyyy/mm/dd<TAB>HH:MM:SS<TAB>computer<TAB>user
#pragma once
#include <QDateTime>
#include <QString>
#include <string>
#include <string_view>

namespace velmara {

// "YYYY/MM/DD-HH:MM:SS" of the given moment (now when invalid).
QString SelloBitacora(const QDateTime& momento = QDateTime());

// AlmacenActual + ".LOG"; empty while the store is untitled.
QString RutaBitacoraAlmacen();
// System folder + "LOGVELMARA.DAT".
QString RutaLogUso();

// "[ACCESO x] stamp" (salida false) or "[SALIDA x] stamp" for the process's short name.
// A lock taken over from a run of the program that had ended without releasing it (a
// crash) names whose it was, equipoPrevio and usuarioPrevio: "[RETOMA x] stamp<TAB>computer
// <TAB>user" goes before the access line, in the same write. An untitled store writes
// nothing. False when the line could not be written.
bool RegistrarAccesoProceso(const QString& nombreCorto, bool salida, const QString& equipoPrevio = {},
                            const QString& usuarioPrevio = {});

// accion 0 "[GRABAR]", 1 "[ELIMINAR]"; tipo 1..9: SOL ODC ING EDA SDA TRA PGR PMO KON.
// numero is the document number as stored (Windows-1252).
bool RegistrarDocumento(int accion, std::string_view numero, int tipo);
// The same line with its CR LF, for a save that appends it inside its transaction.
std::string LineaDocumentoBitacora(int accion, std::string_view numero, int tipo);

inline constexpr int ActividadGrabar = 2;
inline constexpr int ActividadAbrir = 3;
inline constexpr int ActividadEliminar = 4;
// accion 2 "Grabar", 3 "Abrir", 4 "Eliminar"; objeto is the store's base path.
bool RegistrarActividad(const QString& rutaLog, const QString& objeto, int accion);

// The kind code of a document log line ("SOL" .. "KON"), empty outside 1..9.
QString CodigoTipoBitacora(int tipo);

}  // namespace velmara
