// The chart drawing as numbers: for a target of a given size, the scale, ticks, angles,
// colours, shares and the place of every text are worked out here and kept as a list of
// drawing steps (GraficoCalculado). One paint routine of the window layer
// (charts/pintar_grafico.h) draws that list onto any painter, so that the screen, the
// printer, the PDF file, the image and the clipboard show one drawing.
//
// Coordinates are the target's pixels (x right, y down). Angles are radians, 0 pointing
// right and growing clockwise on the screen, so 0 to pi is the lower half.
#pragma once
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

#include "charts/datos_grafico.h"
#include "platform/medida_texto.h"

namespace velmara {

struct FuenteDibujo {
  QString nombre = QStringLiteral("Arial");
  double puntos = 8;
  bool negrita = false;
  bool cursiva = false;
  // Not grown with FactorImpresion on paper (the pie's slice labels).
  bool sinFactor = false;
};

// What a style's preparation sets for its renderer.
struct DescripcionDibujo {
  double FactorImpresion = 1;
  int IzquierdaCaja = 10, ArribaCaja = 50;
  double AnchoCaja = 0, AltoCaja = 0;
  // The target's height in chart pixels: AltoCaja, or more on a portrait page.
  double AltoEscala = 0;
  double MargenX = 0, MargenY = 0;
  int ColorFondoTotal = 0, ColorFondoArea = 0;
  bool Es3D = false;
  int Profundidad3D = 10;
  double UnidadEscala = 0;
  bool EsPoligono = false;
  FuenteDibujo FuenteValoresDibujo, FuenteTituloDibujo, FuenteEjesDibujo, FuenteLeyendaDibujo, FuenteEtiquetasDibujo;
  int ColorTituloDibujo = 0, ColorEjesDibujo = 0;
  int AlineacionTituloDibujo = 2;
  QString TituloGrafico, SubtituloGrafico, NombreEjeX, NombreEjeY;
  int AlineacionEjeX = 1;
  QString NotaPieDibujo;
  bool MostrarNotaPieDibujo = false;
  QString PalabraCategoria, PalabraSerie, PalabraAporte;
  QString FormatoValores = QStringLiteral("###,###,###,###"), FormatoPorcentaje;
  int SeparacionEje = 4;
  int AnchoMaximoBarra = 50;
  int PasoEtiquetas = 1;
  bool AlternarEtiquetasDibujo = false;
  bool LineasHorizontalesDibujo = false, LineasVerticalesDibujo = false;
  bool ColorPorCategoria = true;
  bool FondoLeyenda = true;
  std::array<int, 4> ColorSerie{};
  std::array<bool, 4> MostrarValoresSerie{};
  std::array<bool, 4> SerieEnLeyenda{};
  std::array<int, 4> RellenoSerie{};
  std::array<int, 4> EstiloLineaSerie{};
  std::array<int, 4> GrosorLineaSerie{};
  int GrosorTorta = 20;
  int ModoLeyenda = 0;
  bool BordeTorta = true;
  int ColorBordeTorta = 0, ColorTextoTorta = 0;
  bool MostrarClaseDibujo = true;
  int UbicacionEtiquetas = 2;
  QString SignoMoneda;
};

// One drawing step.
struct PasoDibujo {
  enum Tipo {
    Rectangulo,    // caja filled with relleno (when >= 0), outlined with borde (when >= 0)
    Linea,         // puntos[0] to puntos[1] in borde, grosor
    Poligono,      // puntos, filled with relleno, outlined with borde; trama > 1 lays a hatch over it
    Polilinea,     // puntos joined in borde, grosor, estilo
    Elipse,        // caja outlined with borde
    Porcion,       // the wedge of the ellipse caja from angle a clockwise to b, relleno and borde
    BandaTorta,    // the pie's side band below caja, g high, cut by the x range [x0, x1]
                   // (kept, or taken out with diferencia), filled with relleno
    MarcoBanda,    // the outline of that whole band in borde
    Anillo,        // between radii r1 and r2 about centro, relleno
    SectorAnillo,  // that ring within the polygon puntos (odd-even), relleno
    Texto,         // texto with its top left at puntos[0], fuente, borde as its colour
  };
  Tipo tipo = Linea;
  std::vector<QPointF> puntos;
  QRectF caja;
  QPointF centro;
  double a = 0, b = 0, g = 0, r1 = 0, r2 = 0, x0 = 0, x1 = 0;
  bool diferencia = false;
  int relleno = -1, borde = -1;
  double grosor = 1;
  int estilo = 0, trama = 0;
  QString texto;
  FuenteDibujo fuente;
};

struct GraficoCalculado {
  double ancho = 0, alto = 0;  // the whole target, chart pixels
  std::vector<PasoDibujo> pasos;
  // The last bars or polygon scale, for the pointer read-out.
  bool EsPoligono = false;
  int NumeroCategorias = 0;
  double EscalaX = 0, EscalaY = 0, IzquierdaArea = 0, BaseArea = 0, MinimoEje = 0, MaximoEje = 0, Desplazamiento = 0;
  // The plot area (bars and polygon), the pie's ellipse or the ring's centre and outer
  // radius, for tests that look at the drawing.
  QRectF Area, Elipse;
  QPointF Centro;
  // The legend (the pie's table of shares) and the footnote below the drawing, which the
  // reader reads the drawing by; empty when the chart has neither.
  QRectF Leyenda;
  double RadioExterior = 0, AnchoBanda = 0;
  double AnguloInicio = 0;
};

// Text measures of a font: the window layer's real fonts, or the approximate one.
using MedidorFuente = FabricaMedidor;

// ---- Scale -----------------------------------------------------------------------------

// The decimal logarithm of x when x > 0, else 0.
double Logaritmo10(double x);
// 10 to the power (Logaritmo10 of the maximum, rounded, minus 1).
double UnidadEscalaDe(double maximo);
// The data's minimum and maximum (the axis always holds 0), then with a positive unit:
// a unit above the maximum becomes 0 (no ticks); otherwise both ends move out to whole
// multiples of the unit.
void CalcularMinimoMaximo(const DatosGrafico& d, double* unidad, double* minimo, double* maximo);

// ---- Angles ------------------------------------------------------------------------------

double NormalizarAngulo(double t);
double PorcentajeAAngulo(double porcentaje);
QPointF PuntoEnElipse(double porcentaje, double cx, double cy, double ancho, double alto, double inicio);

// ---- Preparations (fill the description from the options and the palette) -------------

// The box of the chart in a window of that inner size (under the 40-pixel strip).
void UbicarCajaGrafico(DescripcionDibujo& dd, double anchoInterior, double altoInterior);
void PrepararGraficoBarrasPoligono(DescripcionDibujo& dd);
void PrepararGraficoTorta(DescripcionDibujo& dd);
void PrepararGraficoCorona(DescripcionDibujo& dd);

// ---- Renderers as numbers ----------------------------------------------------------------

GraficoCalculado CalcularBarrasPoligono(const DescripcionDibujo& dd, const DatosGrafico& d, const MedidorFuente& m);
GraficoCalculado CalcularTorta(const DescripcionDibujo& dd, const DatosGrafico& d, const MedidorFuente& m);
GraficoCalculado CalcularSectores(const DescripcionDibujo& dd, const DatosGrafico& d, const MedidorFuente& m);

// ---- Pointer read-out (polygon only) ------------------------------------------------------

double ValorAPixelY(const GraficoCalculado& g, double valor);
// Fractional category under x; 0 off the polygon's categories or for another style.
double PixelACategoria(const GraficoCalculado& g, double x);
double InterpolarValorSerie(const DatosGrafico& d, double p, int serie);

// Printer mapping: the height of the chart's scale on a page of that size (portrait keeps
// the chart's ratio, landscape fills), and the font factor.
double AltoEscalaImpresion(double anchoCaja, double altoCaja, double anchoPagina, double altoPagina);
double FactorImpresionDe(double anchoPaginaPulgadas, double anchoCaja);

}  // namespace velmara
