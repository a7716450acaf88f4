// The pick lists of the master windows' columns: the program folder's value tables
// (groups, exit-account types), the paths of the shared master database that the
// database lists show, and their re-pointing after a database list closed.
#pragma once
#include <QString>

#include "masters/base_datos.h"

namespace velmara {

// GRUPOS.DAT and TIPOCOST.DAT of the program folder (30-character records: the code in
// characters 1 to 3, a description in 4 to 27).
QString RutaGrupos();
QString RutaTiposCosto();

// The database file a database list shows for the kind: the base the lists were last
// pointed at, or BaseDatos, followed by the kind's extension.
QString RutaBaseDatosLista(MaestroBaseDatos maestro);
// After a database list: the base is the listed file's path up to and including its
// last "."; a blank base changes nothing. The path keeps its case. Lasts until the
// program ends (the setting BaseDatos is not changed).
void ReapuntarBaseDatos(const QString& rutaListada);
void ReiniciarBaseDatosListas();

}  // namespace velmara
