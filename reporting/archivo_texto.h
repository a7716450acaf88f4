// The text file last exported from a grid (the print dialog's export, a report's text
// export) or chosen for a text import, its case kept: the next text import's file dialog
// starts on it. Cleared with the process's print values.
#pragma once
#include <QString>

namespace velmara {

QString& ArchivoTexto();

}  // namespace velmara
