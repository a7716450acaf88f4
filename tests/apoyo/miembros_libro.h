// The members of a workbook's archive, for tests that compare them before and after.
#pragma once
#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace velmara::prueba {

// The members of a zip archive (a workbook) in their order, each with its inflated bytes;
// empty when it cannot be opened.
std::vector<std::pair<std::string, std::string>> MiembrosLibro(const QString& ruta);

}  // namespace velmara::prueba
