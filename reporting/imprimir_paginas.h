// The painter of laid-out pages (reporting/paginas_impresas.h), the same on the printer,
// a PDF file and the preview page, and the sheet of the printer in use.
#pragma once
#include "reporting/paginas_impresas.h"

class QPainter;

namespace velmara {

// Draws a page's items; the painter's units are centimetres of the printable area.
void DibujarPaginaImpresa(QPainter& p, const PaginaImpresa& pagina);

// The sheet of the printer in use: its printable area, the top margin of the settings less
// the printer's own offset on paper, and the logo choice of the confirmation.
HojaImpresion HojaImpresora(bool papel);

}  // namespace velmara
