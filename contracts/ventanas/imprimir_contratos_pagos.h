// The print runs of contracts and payments: each record laid out (contracts/
// imprimir_registros.h) and drawn by one painter on the printer (a real one or a PDF
// file) or, page by page, on the preview page VPrinter. A record printed on paper is
// marked as printed in its file.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "contracts/imprimir_registros.h"

class QPainter;
class QWidget;

namespace velmara {

// Draws a page's items; the painter's units are centimetres of the printable area.
void DibujarPaginaImpresa(QPainter& p, const PaginaImpresa& pagina);

// The sheet of the printer in use: its printable area, the top margin of the settings less
// the printer's own offset on paper, and the logo choice of the confirmation.
HojaImpresion HojaImpresora(bool papel);

// The print runs: the records (numbers of the contracts file, or of the payments file of
// the kind), in copies, on paper (true) or in the preview. Nothing is printed without a
// printer ("No hay impresora instalada!").
void ImprimirContratos(const std::vector<int64_t>& numeros, bool papel, int copias, QWidget* padre = nullptr);
void ImprimirPagos(int tipoPago, const std::vector<int64_t>& numeros, bool papel, int copias, QWidget* padre = nullptr);

// The print-once right of each window (range 1 reads the current record's printed flag).
bool PermitirImpresionContrato(int rango, const std::string& actual, bool mostrar);
bool PermitirImpresionPago(int tipoPago, int rango, const std::string& actual, bool mostrar);

}  // namespace velmara
