// The one paint routine of the charts: the drawing worked out by the engine
// (charts/dibujo_grafico.h) painted onto any painter, mapped onto a target rectangle:
// the chart widget, the printer's or a PDF file's page, an image for the clipboard.
#pragma once
#include <QFont>
#include <QImage>
#include <QRectF>

#include "charts/dibujo_grafico.h"

class QPainter;
class QPrinter;

namespace velmara {

// The font of a drawing step as the screen draws it: the mapped family at the size in
// chart pixels (grown or not with FactorImpresion as the step says).
QFont FuenteGrafico(const FuenteDibujo& f, double factorImpresion);
// Measures in those fonts, for the engine.
MedidorFuente MedidorGrafico(double factorImpresion);

// Paints the drawing with its chart pixels mapped onto `destino`.
void DibujarGrafico(QPainter& p, const QRectF& destino, const GraficoCalculado& g, double factorImpresion = 1);

// The current chart drawn for a box of that size, as an image.
QImage ImagenGrafico(int ancho, int alto);

// Prints the current chart for the screen box of that size on the printer (a whole page):
// a portrait page keeps the chart's ratio, a landscape page is filled; fonts grow with
// the page (FactorImpresion). False when the printer would not start.
bool SeleccionarSalidaGrafico(QPrinter& impresora, double anchoCaja, double altoCaja);

}  // namespace velmara
