// Printing a master or document list from its editor: the editor's whole table goes into
// a grid, the print settings are prepared for it and the grid print dialog is shown;
// afterwards the margins chosen are kept in the settings.
#pragma once
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "kernel/disenos.h"

#include "platform/cuadricula.h"
#include "reporting/config_impresion.h"

namespace velmara {

struct ListaExportable {
  QString Titulo;         // printed as title line 5
  QString ArchivoTexto;   // proposed export file, in the program folder
};
// Kinds 1 to 15 (INSUMOS ... CONTRATOS); an empty entry for any other kind.
ListaExportable ListaDeTipo(int tipo);

// What the layers above provide: the print dialog (in its grid mode) and the writing of
// the settings file. Unset hooks do nothing.
struct EnganchesImpresionListado {
  std::function<void()> MostrarDialogoImpresion;
  std::function<void()> GrabarConfiguracion;
};
EnganchesImpresionListado& EnganchesListado();

// The code columns of a list, for ColumnasTexto of the print settings, so that its export
// keeps the leading zeros of codes: `columnas` are the list's columns as record fields,
// shown from grid column `primera` on; a column is a code when the layout of the file
// (by its extension) has a code field there. Spreadsheet numbers (1-based), at most ten.
ColumnasTextoHoja ColumnasCodigoLista(const QString& rutaArchivo, const std::vector<CampoRegistro>& columnas,
                                       int primera);

// copiarTabla fills the grid with the editor's whole table; fuente and tamano are the
// editor's font. Margins come from row `tipo` of MargenesBasesDatos (kinds 1 to 11; the
// setting has no row for kinds 12 to 15, which print with 2 cm and keep nothing).
void ExportarListadoTexto(int tipo, Cuadricula& grilla, const std::function<void(Cuadricula&)>& copiarTabla,
                          const QString& fuente, int tamano, int numeroListado);

}  // namespace velmara
