// A stored document of any of the six kinds laid out as printed pages (reporting/
// paginas_impresas.h): header, party, lines with their looked-up descriptions, totals
// worked out again from the lines, tax type, account, observations and signatures, once
// per copy. Qt Core only; the painter and the print runs are in the window library.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "documents/columnas_documento.h"
#include "reporting/paginas_impresas.h"

namespace velmara {

// The page's font sizes: the body, and the title and code lines (bold).
inline constexpr double PuntosDocumento = 9;
inline constexpr double PuntosTituloDocumento = 12;

// The program folder's tables a page reads names from.
struct TablasImpresionDocumento {
  QString RutaPuc, RutaTiposIva;
};

// Every copy of the document `registro` (3900 bytes) of kind o.Tipo. Each copy starts a
// page; a copy longer than the paper goes on over further pages.
std::vector<PaginaImpresa> ComponerDocumento(const std::string& registro, const OpcionesDocumento& o, int copias,
                                             const HojaImpresion& hoja, const TablasImpresionDocumento& tablas = {});

// What a print run of documents of kind `tipo` is called, for the file it may go to: the
// kind's printed title and the code of the first document, followed by "-" and the code of
// the last one when there are several ("ORDEN DE COMPRA ODC000007").
QString NombreDocumentosImpresos(int tipo, const std::string& primero, const std::string& ultimo);

// The totals a printed document shows, worked out from its lines: each line's value is
// quantity × unit value rounded to the money decimals; a "%" discount is that share of
// the rounded value, a "%" tax that share of value less discount, rounded.
struct TotalesImpresion {
  double Subtotal = 0, Descuento = 0, Impuesto = 0, Total = 0;
};
TotalesImpresion TotalesDocumentoImpreso(const std::string& registro);

}  // namespace velmara
