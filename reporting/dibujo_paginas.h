// Drawing the pages of a grid print job. One routine draws a page of the page table on
// any painter whose logical units are twips of the printer's printable area (x from its
// left edge, y from its top): the printer itself, a preview picture or a test image.
// It draws the page-number and date line, the credit line, the logo and the titles, then
// the page's block of grid cells with shading, lines and header cells.
#pragma once
#include <QImage>
#include <QString>

class QLabel;
class QPainter;
class QPrinter;
class QWidget;

namespace velmara {

struct SuperficiePagina {
  double Escala = 1;        // font scale: 1 on the printer, the preview scale on a picture
  double PixelTwips = 15;   // one device pixel in twips
  bool Impresora = true;    // double lines are 2 pixels on the printer, 3 in the preview
  double GrosorPixel = 1;   // device pixels of a line of width 1
};

// The logo of the job, loaded by the print dialog (null: none).
QImage& LogoImpresion();

// Draws page p (1-based) of the page table. The painter's font and pen are left changed.
void DibujarPagina(QPainter& p, int pagina, const SuperficiePagina& superficie);

// Maps twips to the printer's device and returns the surface of that printer.
SuperficiePagina PrepararPintorImpresora(QPainter& p, QPrinter& impresora);

// Draws the whole image at (x, y), stretched to ancho x alto when both are above 0, else
// at its natural size (pixels as twips at 15 to the pixel). Errors are ignored.
void ImprimirLogo(QPainter& p, double x, double y, double ancho, double alto, const QImage& logo);

// Where the progress of a job is shown ("Pag k/N (p%)"); nullptr: nowhere.
void FijarEtiquetaProgresoImpresion(QLabel* etiqueta);
QString TextoProgresoPagina(int k, int total, int porcentaje);

// Prints the included pages on the process's printer and ends the job. False (after
// telling the user) when the printer could not be started.
bool ImprimirPaginas();
// Lays out and draws every page in the preview window and shows it modally.
void PresentarPaginas(QWidget* padre);

}  // namespace velmara
