// The report work files a store's closing purges, for those who must know what a closing
// leaves behind.
#pragma once
#include <QStringList>

namespace velmara {

// The report work files of the current paths (in the store's folder and the program's),
// which every closing of a store deletes (EliminarArchivosTrabajo).
QStringList ArchivosTrabajoInformes();

}  // namespace velmara
