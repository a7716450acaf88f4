// Names of files looked up without regard to case: stores and program files copied from
// other systems may carry their names in another case.
#pragma once
#include <QString>

namespace velmara {

// The existing name that differs from ruta only in the case of its file name, or ruta
// itself when the file exists as written or no such name exists. Old stores copied from
// other systems may carry their extensions in another case.
QString ResolverNombre(const QString& ruta);

}  // namespace velmara
