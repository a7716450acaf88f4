// What a history window is opened with: the history kind handed to the builders and the
// window, the work file the window lists, and the word of the window that opened it.
// Set by the history entries of the main window and by the history hook of the report
// windows before a history window opens; reset with the process's other values.
#pragma once
#include <QString>

namespace velmara {

struct EstadoHistoriales {
  int TipoHistorial = 0;           // 0 insumos, 1 employees, 2 suppliers, 3 cost centres, 6 transfers ...
  QString RutaHistorialActual;     // the work file the next history window lists
  QString VentanaOrigenHistorial;  // "IVSC", "RESUCENTROS", "RESUPAGOSC" ...; "" the main window
  QString InsumoHistorialPrecios;  // the insumo of the price history; "" before one is chosen
  int ClaseResumenDocumentos = 0;  // the document summary's kind: 0 requisitions ... 3 exits
};
EstadoHistoriales& Historiales();
void ReiniciarHistoriales();

}  // namespace velmara
