/*
 * Turns chart data and options into a list of drawing steps with pixel positions, without painting
 * anything. A preparation copies the shared options into a DescripcionDibujo and fixes the fonts,
 * colours and formats of its style; the matching calculation then measures texts, reserves room
 * for titles, legend and footnote, and appends steps from the background forward. The result also
 * carries the scale and geometry, which the functions at the end use to turn pixels into
 * categories and values into pixels. The chart data must be in place before a preparation, since
 * scale and colours are derived from it.
 */
#include "charts/dibujo_grafico.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/servicios_cuadricula.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

constexpr double kPi = std::numbers::pi;
// The smallest size a legend line shrinks to so as to fit its box.
constexpr double kPuntosMinimosLeyenda = 4;

int Paleta(int i) { return PaletaGraficoFija()[size_t(i)]; }
// Packs a colour with red in the lowest byte, the same form as the palette: Rgb(248, 195, 0) is
// 248 + 256 * 195 = 50168.
int Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Text measures in chart pixels for one font.
class Medidas {
 public:
  // Only references to the factory and the description are kept, so both must outlive this object.
  // Fuente has to be called before W, H or Recortar, because there is no measurer until then.
  Medidas(const MedidorFuente& fabrica, const DescripcionDibujo& dd) : fabrica_(fabrica), dd_(dd) {}
  void Fuente(const FuenteDibujo& f) {
    FuenteTexto t;
    t.nombre = f.nombre;
    // A font marked sinFactor is measured at its points divided by the print factor, so 12 points
    // at factor 2 measure as 6. The lower limit keeps a zero factor from dividing.
    t.tamano = f.sinFactor ? f.puntos / std::max(dd_.FactorImpresion, 1e-6) : f.puntos;
    t.negrita = f.negrita;
    t.cursiva = f.cursiva;
    // Without a factory the text is measured for the screen.
    medidor_ = fabrica_ ? fabrica_(t) : CrearMedidorPantalla(t);
    actual_ = f;
  }
  double W(const QString& t) const { return medidor_->AnchoTexto(t) / kTwipsPorPixel; }
  double H() const { return medidor_->AltoTexto() / kTwipsPorPixel; }
  QString Recortar(const QString& t, double ancho) const {
    return RecortarTextoAncho(t, ancho * kTwipsPorPixel, *medidor_);
  }
  const FuenteDibujo& Actual() const { return actual_; }

 private:
  const MedidorFuente& fabrica_;
  const DescripcionDibujo& dd_;
  std::unique_ptr<MedidorTexto> medidor_;
  FuenteDibujo actual_;
};

struct Lienzo {
  // Steps are appended in painting order, so a later step covers an earlier one where they
  // overlap.
  GraficoCalculado g;
  void Caja(double x0, double y0, double x1, double y1, int relleno, int borde = -1) {
    PasoDibujo p;
    p.tipo = PasoDibujo::Rectangulo;
    // The corners are sorted, so callers may give them in either order and still get a rectangle
    // of positive size.
    p.caja = QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)), QPointF(std::max(x0, x1), std::max(y0, y1)));
    p.relleno = relleno;
    p.borde = borde;
    g.pasos.push_back(p);
  }
  void Linea(double x0, double y0, double x1, double y1, int color, double grosor = 1) {
    PasoDibujo p;
    p.tipo = PasoDibujo::Linea;
    p.puntos = {{x0, y0}, {x1, y1}};
    p.borde = color;
    p.grosor = grosor;
    g.pasos.push_back(p);
  }
  void Poligono(std::vector<QPointF> pts, int relleno, int borde, int trama = 0) {
    PasoDibujo p;
    p.tipo = PasoDibujo::Poligono;
    p.puntos = std::move(pts);
    p.relleno = relleno;
    p.borde = borde;
    p.trama = trama;
    g.pasos.push_back(p);
  }
  void Texto(double x, double y, const QString& t, const FuenteDibujo& f, int color) {
    // An empty text leaves no step, which lets callers pass optional names and titles without
    // testing them.
    if (t.isEmpty()) return;
    PasoDibujo p;
    p.tipo = PasoDibujo::Texto;
    p.puntos = {{x, y}};
    p.texto = t;
    p.fuente = f;
    p.borde = color;
    g.pasos.push_back(p);
  }
};

QString SinPuntoFinal(QString t) {
  if (t.endsWith(u'.')) t.chop(1);
  return t;
}

QString Patron(double v, const QString& patron) { return DeCp1252(FormatearPatron(v, patron.toStdString())); }

// Title and subtitle from MargenY down, aligned at MargenX, at `derecha` or centred.
void Titulos(Lienzo& z, Medidas& m, const DescripcionDibujo& dd, double derecha) {
  m.Fuente(dd.FuenteTituloDibujo);
  double y = dd.MargenY;
  for (const QString& t : {dd.TituloGrafico, dd.SubtituloGrafico}) {
    // A blank line takes no height. AltoTitulos uses the same test and must keep doing so, because
    // the plot area starts below the height it returns.
    if (t.trimmed().isEmpty()) continue;
    const double w = m.W(t);
    // Centring uses the full width of the box, while right alignment uses the edge passed by the
    // caller.
    const double x = dd.AlineacionTituloDibujo == 0 ? dd.MargenX
                     : dd.AlineacionTituloDibujo == 1 ? derecha - w
                                                      : (dd.AnchoCaja - w) / 2;
    z.Texto(x, y, t, dd.FuenteTituloDibujo, dd.ColorTituloDibujo);
    y += m.H();
  }
}

double AltoTitulos(Medidas& m, const DescripcionDibujo& dd) {
  // Leaves the title font selected in the measurer, so callers choose their own font again before
  // measuring further.
  m.Fuente(dd.FuenteTituloDibujo);
  double h = 0;
  if (!dd.TituloGrafico.trimmed().isEmpty()) h += m.H();
  if (!dd.SubtituloGrafico.trimmed().isEmpty()) h += m.H();
  return h;
}

bool HayNotaPie(const DescripcionDibujo& dd) { return dd.MostrarNotaPieDibujo && !dd.NotaPieDibujo.trimmed().isEmpty(); }

void ComunesDescripcion(DescripcionDibujo& dd) {
  const EstadoGraficos& e = EstadoGrafico();
  const OpcionesGrafico& o = e.Opciones;
  // Margins are stored in centimetres and go through twips to whole pixels.
  dd.MargenX = std::round(o.MargenHorizontal * kTwipsPorCm / kTwipsPorPixel);
  dd.MargenY = std::round(o.MargenVertical * kTwipsPorCm / kTwipsPorPixel);
  dd.ColorFondoTotal = Paleta(15);
  dd.FuenteTituloDibujo = {o.FuenteTitulo, double(o.TamanoTitulo), o.NegritaTitulo};
  dd.ColorTituloDibujo = o.ColorTitulo;
  dd.AlineacionTituloDibujo = o.AlineacionTitulo;
  dd.FuenteEjesDibujo = {o.FuenteEjes, double(o.TamanoEjes), o.NegritaEjes};
  dd.ColorEjesDibujo = o.ColorEjes;
  dd.TituloGrafico = e.TituloGrafico;
  dd.SubtituloGrafico = e.SubtituloGrafico;
  dd.NotaPieDibujo = o.NotaPie;
  dd.MostrarNotaPieDibujo = o.MostrarNotaPie;
  // A single option governs the values of the three series.
  for (int s = 1; s <= 3; ++s) dd.MostrarValoresSerie[size_t(s)] = o.MostrarValores;
  dd.SignoMoneda = Config().SignoMonedaInformes;
}

// The pie's colour cycle: fills palette 9 to 15, sides 1 to 7; a last category that would
// look like the first takes the next pair.
void ColoresCiclo(DatosGrafico& d) {
  // The counter k runs from 1 to 7 and starts over. With 8 categories the eighth would repeat
  // entry 9 beside the first, so it takes entries 10 and 2 instead. A single category is equal to
  // itself and ends with that same second pair.
  int k = 1;
  for (int i = 1; i <= d.NumeroCategorias; ++i) {
    d.ColoresCategoriaGrafico[size_t(i)] = Paleta(8 + k);
    d.ColoresSombraCategoria[size_t(i)] = Paleta(k);
    if (++k > 7) k = 1;
  }
  const int n = d.NumeroCategorias;
  if (n >= 1 && d.ColoresCategoriaGrafico[size_t(n)] == d.ColoresCategoriaGrafico[1]) {
    d.ColoresCategoriaGrafico[size_t(n)] = Paleta(8 + k);
    d.ColoresSombraCategoria[size_t(n)] = Paleta(k);
  }
}

}  // namespace

// ---- Scale ----------------------------------------------------------------------------------

double Logaritmo10(double x) { return x > 0 ? std::log10(x) : 0; }

// Takes a power of ten one step below the rounded magnitude of the maximum. For 45000 the
// logarithm 4.65 rounds to 5 and the unit is 10000; for 20000 it is 4.30, rounds to 4 and gives
// 1000. A maximum of 0 gives 0.1.
double UnidadEscalaDe(double maximo) { return std::pow(10.0, RedondearConFormato(Logaritmo10(maximo), 0) - 1); }

// The range starts from 0 on both sides, so the axis always includes zero. Passing no unit returns
// the raw extremes, which is how the bar preparation obtains the maximum it derives the unit from.
void CalcularMinimoMaximo(const DatosGrafico& d, double* unidad, double* minimo, double* maximo) {
  double mn = 0, mx = 0;
  for (int s = 1; s <= d.NumeroSeries; ++s)
    for (int c = 1; c <= d.NumeroCategorias; ++c) {
      mn = std::min(mn, d.Valor(c, s));
      mx = std::max(mx, d.Valor(c, s));
    }
  if (unidad) {
    // A unit larger than the maximum is set to 0 for the caller too, who then draws no scale
    // marks.
    if (*unidad > mx) *unidad = 0;
    const double u = *unidad;
    if (u > 0) {
      // The maximum is raised to the next multiple of the unit: 20500 with a unit of 1000 becomes
      // (20 + 1) * 1000 = 21000, while an exact multiple stays.
      if (std::fmod(mx, u) != 0) mx = (std::floor(mx / u) + 1) * u;
      if (std::fmod(mn, u) != 0) mn = (std::floor(mn / u) - 1) * u;
    }
  }
  *minimo = mn;
  *maximo = mx;
}

// ---- Angles -----------------------------------------------------------------------------------

double NormalizarAngulo(double t) {
  while (t < 0) t += 2 * kPi;
  while (t > 2 * kPi) t -= 2 * kPi;
  // Both ends of the range 0 to 2 pi are kept, so an exact full turn is not folded back to 0.
  return t;
}

double PorcentajeAAngulo(double porcentaje) { return NormalizarAngulo(2 * kPi * porcentaje / 100); }

QPointF PuntoEnElipse(double porcentaje, double cx, double cy, double ancho, double alto, double inicio) {
  // The start is added after the percentage is normalised, so the sum may pass a full turn, which
  // sine and cosine accept. As y grows downwards, angles advance clockwise on the screen: 25
  // percent from a start of 0 is the lowest point.
  const double t = PorcentajeAAngulo(porcentaje) + inicio;
  return {cx + ancho / 2 * std::cos(t), cy + alto / 2 * std::sin(t)};
}

// ---- Preparations -------------------------------------------------------------------------------

void UbicarCajaGrafico(DescripcionDibujo& dd, double anchoInterior, double altoInterior) {
  // Leaves 10 pixels around the box and 40 more above it. An interior of 800 by 600 gives a box of
  // 780 by 540 at (10, 50). The drawing height starts equal to the box height.
  dd.IzquierdaCaja = 10;
  dd.ArribaCaja = 10 + 40;
  dd.AnchoCaja = anchoInterior - 20;
  dd.AltoCaja = altoInterior - dd.ArribaCaja - 10;
  dd.AltoEscala = dd.AltoCaja;
}

// Sets up bars and lines alike; the style option decides between them. The chart data has to be
// filled first, because the scale unit comes from its maximum.
void PrepararGraficoBarrasPoligono(DescripcionDibujo& dd) {
  ComunesDescripcion(dd);
  const EstadoGraficos& e = EstadoGrafico();
  const OpcionesGrafico& o = e.Opciones;
  dd.ColorFondoArea = o.ColorFondoGrafico;
  dd.Es3D = o.Barras3D;
  dd.Profundidad3D = 10;
  dd.EsPoligono = o.EstiloGrafico == EstiloPoligono;
  double mn = 0, mx = 0;
  CalcularMinimoMaximo(e.Datos, nullptr, &mn, &mx);
  dd.UnidadEscala = UnidadEscalaDe(mx);
  dd.FuenteValoresDibujo = {QStringLiteral("Arial"), 8, false};
  dd.FuenteLeyendaDibujo = {QStringLiteral("Arial"), 8, false};
  dd.FuenteEtiquetasDibujo = {QStringLiteral("Arial"), 9, false};
  dd.AlineacionEjeX = 1;
  dd.FormatoValores = QStringLiteral("###,###,###,###");
  dd.SeparacionEje = 4;
  dd.AnchoMaximoBarra = 50;
  dd.PasoEtiquetas = 1;
  dd.AlternarEtiquetasDibujo = o.AlternarEtiquetas;
  dd.LineasHorizontalesDibujo = o.LineasHorizontales;
  dd.LineasVerticalesDibujo = o.LineasVerticales;
  dd.ColorPorCategoria = true;
  dd.FondoLeyenda = true;
  // Position 0 is a filler, since series are numbered from 1.
  dd.ColorSerie = {0, Paleta(2), Paleta(9), Paleta(12)};
  for (int s = 1; s <= 3; ++s) {
    // Bars are coloured by category, so a legend of series would not match them; the other styles
    // get one.
    dd.SerieEnLeyenda[size_t(s)] = o.EstiloGrafico != EstiloBarras;
    dd.RellenoSerie[size_t(s)] = 0;
    dd.EstiloLineaSerie[size_t(s)] = 0;
    dd.GrosorLineaSerie[size_t(s)] = 2;
  }
  // The series names go into the shared chart data and not into the description, and the legend
  // reads them from there.
  EstadoGrafico().Datos.NombresSerie = {QString(), QStringLiteral("Presupuesto"), QStringLiteral("Avanzado (Valor Ganado)"),
                                   QStringLiteral("Consumido (Costo Real)")};
}

void PrepararGraficoTorta(DescripcionDibujo& dd) {
  ComunesDescripcion(dd);
  const OpcionesGrafico& o = EstadoGrafico().Opciones;
  dd.ColorFondoArea = Paleta(15);
  dd.FuenteValoresDibujo = {QStringLiteral("Arial"), 10, true};
  dd.FuenteLeyendaDibujo = {QStringLiteral("Arial"), 8, false};
  dd.FuenteEtiquetasDibujo = {QStringLiteral("Arial"), 8, false};
  // Writes the colours into the shared chart data, replacing whatever the categories had before.
  ColoresCiclo(EstadoGrafico().Datos);
  dd.ColorBordeTorta = Paleta(8);
  dd.BordeTorta = true;
  dd.GrosorTorta = 20;
  // The option that alternates labels in a bar chart serves here as the switch of the table under
  // the pie.
  dd.ModoLeyenda = o.AlternarEtiquetas ? 2 : 0;
  dd.ColorTextoTorta = Paleta(0);
  dd.MostrarClaseDibujo = o.MostrarClase;
  dd.UbicacionEtiquetas = 2;
  dd.FormatoPorcentaje = QStringLiteral("##0.00");
  dd.FormatoValores = QStringLiteral("###,###,###,##0");
}

void PrepararGraficoCorona(DescripcionDibujo& dd) {
  ComunesDescripcion(dd);
  EstadoGraficos& e = EstadoGrafico();
  DatosGrafico& d = e.Datos;
  dd.TituloGrafico = e.TituloGrafico;
  // The rings read one value per category, so the series count in the shared data is forced to 1.
  d.NumeroSeries = 1;
  dd.ColorFondoArea = Paleta(15);
  dd.FuenteValoresDibujo = {QStringLiteral("Arial"), 20, true};
  dd.FuenteLeyendaDibujo = {QStringLiteral("Arial"), 40, false};
  dd.FuenteEtiquetasDibujo = {QStringLiteral("Arial"), 8, false};
  ColoresCiclo(d);
  // The categories are taken by position, in the order in which DatosAvance adds them.
  const double proyectado = d.Valor(2, 1), avanzado = d.Valor(3, 1), consumido = d.Valor(4, 1);
  const bool inversion = e.TipoGrafico == 7 || e.TipoGrafico == 8;
  // These assignments must follow ColoresCiclo, which would otherwise overwrite them.
  d.ColoresCategoriaGrafico[1] = Rgb(182, 182, 182);
  d.ColoresCategoriaGrafico[2] = Rgb(248, 195, 0);
  // For kinds 7 and 8 the colour gives a verdict, green or red. With 500 projected, 450 advanced
  // and 400 consumed, the advanced ring is red because 450 is below 500, and the consumed ring is
  // green because 450 covers 400. Other kinds use fixed palette colours.
  d.ColoresCategoriaGrafico[3] =
      inversion ? (avanzado >= proyectado ? Rgb(36, 172, 0) : Rgb(248, 9, 0)) : Paleta(11);
  d.ColoresCategoriaGrafico[4] =
      inversion ? (avanzado >= consumido ? Rgb(27, 132, 0) : Rgb(221, 5, 0)) : Paleta(12);
  dd.GrosorTorta = 30;
  dd.ModoLeyenda = 2;
  dd.UbicacionEtiquetas = 2;
  dd.FormatoPorcentaje = QStringLiteral("##0");
  dd.FormatoValores = QStringLiteral("###,###,###,##0");
}

// ---- Bars and polygon -----------------------------------------------------------------------

GraficoCalculado CalcularBarrasPoligono(const DescripcionDibujo& dd, const DatosGrafico& d, const MedidorFuente& f) {
  // Measures first, shrinks the plot area by everything that goes around it, then draws from back
  // to front. The same steps serve both styles up to the data, where bars and lines part.
  Lienzo z;
  z.g.ancho = dd.AnchoCaja;
  z.g.alto = dd.AltoEscala > 0 ? dd.AltoEscala : dd.AltoCaja;
  Medidas m(f, dd);
  const int N = d.NumeroCategorias, NS = std::max(1, d.NumeroSeries);
  double unidad = dd.UnidadEscala, mn = 0, mx = 0;
  CalcularMinimoMaximo(d, &unidad, &mn, &mx);
  const int sep = dd.SeparacionEje;
  const int gris = Paleta(8);
  const bool alternar = dd.AlternarEtiquetasDibujo;
  bool leyenda = false;
  // The style arrays have entries for series 1 to 3, hence the limit of 3 here and in the legend
  // loops.
  for (int s = 1; s <= std::min(NS, 3); ++s) leyenda = leyenda || dd.SerieEnLeyenda[size_t(s)];

  // 1. Measures.
  m.Fuente(dd.FuenteValoresDibujo);
  // The room left of the axis is the width of the highest scale label plus the tick.
  const double a = sep + m.W(SinPuntoFinal(Patron(mx, dd.FormatoValores)));
  const double hX = m.H();
  const double hT = AltoTitulos(m, dd);
  m.Fuente(dd.FuenteEjesDibujo);
  const double wXn = m.W(dd.NombreEjeX), hXn = m.H(), hYn = m.H();
  m.Fuente(dd.FuenteEtiquetasDibujo);
  const double hH = m.H();
  // 2, 3. The plot area.
  double L = dd.MargenX + a, R = dd.AnchoCaja - dd.MargenX, T = dd.MargenY + hT + hYn, B = dd.AltoCaja - dd.MargenY;
  // Each line taken from the bottom matches something drawn later under the axis: footnote, legend
  // row, axis name and one or two rows of labels. The position yl further down adds the same
  // heights back, so both places must change together.
  if (HayNotaPie(dd)) B -= 1.5 * hH;
  if (leyenda) B -= hH + 6;
  B -= hXn;
  B -= hX + sep;
  if (alternar) B -= hX;
  double dp = 0;
  // In 3D the back wall lies dp pixels up and to the right of the front, and that room is taken
  // from the top and right edges. With a depth of 10 the shift is 20.
  if (dd.Es3D) {
    T += 2 * dd.Profundidad3D;
    R -= 2 * dd.Profundidad3D;
    dp = 2 * dd.Profundidad3D;
  }
  // 4. Scale; an empty value range counts as 1.
  const double sx = (R - L) / (N + 1);
  // Avoids a division by zero when all values are zero.
  const double rango = mx - mn == 0 ? 1 : mx - mn;
  const double sy = (B - T) / rango;
  GraficoCalculado& g = z.g;
  g.EsPoligono = dd.EsPoligono;
  g.NumeroCategorias = N;
  // These figures let ValorAPixelY and PixelACategoria repeat the drawing's mapping later. The
  // horizontal scale divides the width into N + 1 parts, so the first and last categories stay one
  // part away from the edges.
  g.EscalaX = sx;
  g.EscalaY = sy;
  g.IzquierdaArea = L;
  g.BaseArea = B;
  g.MinimoEje = mn;
  g.MaximoEje = mx;
  g.Desplazamiento = dp;
  g.Area = QRectF(QPointF(L, T), QPointF(R, B));

  // Drawing: background, plot area, axes.
  z.Caja(0, 0, z.g.ancho, z.g.alto, dd.ColorFondoTotal);
  if (dd.Es3D) z.Caja(L + dp, T - dp, R + dp, B - dp, dd.ColorFondoArea);
  else z.Caja(L, T, R, B, dd.ColorFondoArea);
  z.Linea(L, B, R, B, gris);
  z.Linea(L, T, L, B, gris);
  if (dd.Es3D) {
    z.Caja(L + dp, T - dp, R + dp - 1, B - dp, -1, gris);
    z.Linea(L, T, L + dp, T - dp, gris);
    z.Linea(R, B, R + dp, B - dp, gris);
    z.Linea(L, B, L + dp, B - dp, gris);
  }
  for (int c = 0; c <= N; ++c) {
    const double x = L + sx * c;
    z.Linea(x, B, x, B + sep, gris);
    if (dp > 0) z.Linea(x, B, x + dp, B - dp, gris);
    if (dd.LineasVerticalesDibujo) z.Linea(x + dp, B - dp, x + dp, T - dp, gris);
  }
  // Pixels grow downwards, so a higher value gives a smaller y; the axis minimum falls on B.
  auto yDe = [&](double v) { return B - (v - mn) * sy; };
  // A unit of 0 would make the loop endless. The small tolerance in its condition keeps the mark
  // at the maximum when repeated additions overshoot it slightly.
  if (unidad > 0) {
    for (double v = mn; v <= mx + unidad / 1e6; v += unidad) {
      const double y = yDe(v);
      z.Linea(L, y, L - sep, y, gris);
      if (dp > 0) z.Linea(L, y, L + dp, y - dp, gris);
      if (dd.LineasHorizontalesDibujo) z.Linea(L + dp, y - dp, R + dp, y - dp, gris);
    }
  }
  // 6. Category labels.
  m.Fuente(dd.FuenteValoresDibujo);
  // The width each label may take when they share one row, keeping about two letters free between
  // neighbours. Alternating labels are not cut.
  const double sitio = N > 0 ? ((R - L) - N * m.W(QStringLiteral("XX"))) / N : 0;
  // fila switches between 0 and 1, placing consecutive labels in two rows. The step is at least 1,
  // so the loop always advances.
  for (int c = 1, fila = 0; c <= N; c += std::max(1, dd.PasoEtiquetas)) {
    QString t = d.EtiquetasGrafico[size_t(c)].trimmed();
    if (t.isEmpty()) t = QString::number(c);
    t = SinPuntoFinal(t);
    if (!alternar) t = m.Recortar(t, sitio);
    const double x = L + sx * c - m.W(t) / 2;
    z.Texto(x, B + sep + hX * fila, t, dd.FuenteValoresDibujo, 0);
    if (alternar) fila = 1 - fila;
  }
  // 7. Value labels.
  if (unidad > 0) {
    for (double v = mn; v <= mx + unidad / 1e6; v += unidad) {
      const QString t = SinPuntoFinal(Patron(v, dd.FormatoValores));
      z.Texto(L - sep - m.W(t), yDe(v) - hX / 2, t, dd.FuenteValoresDibujo, 0);
    }
  }
  // 8. Titles.
  Titulos(z, m, dd, R);
  // 9. Axis names.
  m.Fuente(dd.FuenteEjesDibujo);
  z.Texto(L + dp, T - hYn - dp, dd.NombreEjeY, dd.FuenteEjesDibujo, dd.ColorEjesDibujo);
  {
    double y = B + sep + hX;
    // With an even number of categories and a step of 1, the last label sits in the second row, so
    // the axis name goes one row lower to clear it.
    if (alternar && N % 2 == 0) y += hX;
    const double x = dd.AlineacionEjeX == 0 ? L : dd.AlineacionEjeX == 1 ? R - wXn : (L + R - wXn) / 2;
    z.Texto(x, y, dd.NombreEjeX, dd.FuenteEjesDibujo, dd.ColorEjesDibujo);
  }
  // 10. Bar width.
  double w = (R - L) / (N + 1) / NS;
  // The bars of a category together give up the depth of the 3D effect, so that the side faces
  // have room.
  if (dd.Es3D) w -= double(dd.Profundidad3D) / NS;
  // A limit of 0 means no limit. With 600 pixels, 5 categories and one series, the width is 100,
  // less 10 for the depth, and is then cut to the limit of 50.
  if (!(w < dd.AnchoMaximoBarra || dd.AnchoMaximoBarra == 0)) w = dd.AnchoMaximoBarra;
  // 11, 12. Data and values.
  m.Fuente(dd.FuenteLeyendaDibujo);
  if (!dd.EsPoligono) {
    for (int c = 1; c <= N; ++c)
      for (int s = 1; s <= NS; ++s) {
        // The palette cycles through entries 1 to 14, so category 15 has the colour of the first.
        const int color = dd.ColorPorCategoria ? Paleta(1 + (c - 1) % 14) : dd.ColorSerie[size_t(std::min(s, 3))];
        // The group of bars is centred on the category's mark: two series 30 pixels wide run from
        // 30 pixels left of it to 30 right.
        const double x0 = L + sx * c - NS * w / 2 + (s - 1) * w, x1 = x0 + w;
        const double yt = yDe(d.Valor(c, s)), yb = B - 1;
        const int trama = s <= 3 && dd.RellenoSerie[size_t(s)] > 1 ? dd.RellenoSerie[size_t(s)] : 0;
        z.Poligono({{x0, yb}, {x0, yt}, {x1, yt}, {x1, yb}}, color, 0, trama);
        if (dd.Es3D) {
          // The side and top faces join the front's edges to the same edges moved by dp, and come
          // after the front of their own bar.
          z.Poligono({{x1, yb}, {x1 + dp, yb - dp}, {x1 + dp, yt - dp}, {x1, yt}}, color, 0, trama);
          z.Poligono({{x1, yt}, {x1 + dp, yt - dp}, {x0 + dp, yt - dp}, {x0, yt}}, color, 0, trama);
        }
        if (s <= 3 && dd.MostrarValoresSerie[size_t(s)]) {
          const QString t = SinPuntoFinal(Patron(d.Valor(c, s), dd.FormatoValores));
          z.Texto((x0 + x1) / 2 + dp - m.W(t) / 2, yt - dp - m.H(), t, dd.FuenteLeyendaDibujo, 0);
        }
      }
  } else {
    // The kind is read from the shared state and not from the arguments, so the result depends on
    // EstadoGrafico() too. For kind 11, each of the first three lines stops after its own
    // PuntosSerie, limited to N.
    const bool valorGanado = EstadoGrafico().TipoGrafico == 11;
    for (int s = 1; s <= NS; ++s) {
      const int puntos = valorGanado && s <= 3 ? std::min(d.PuntosSerie[size_t(s)], N) : N;
      PasoDibujo p;
      p.tipo = PasoDibujo::Polilinea;
      // A series beyond the third borrows the style of the third.
      p.borde = dd.ColorSerie[size_t(std::min(s, 3))];
      p.grosor = dd.GrosorLineaSerie[size_t(std::min(s, 3))];
      p.estilo = dd.EstiloLineaSerie[size_t(std::min(s, 3))];
      // Lines are drawn on the back wall, moved by dp in both directions. PixelACategoria and
      // ValorAPixelY take the same displacement into account.
      for (int c = 1; c <= puntos; ++c) p.puntos.push_back({L + sx * c + dp, yDe(d.Valor(c, s)) - dp});
      if (!p.puntos.empty()) z.g.pasos.push_back(p);
      if (s <= 3 && dd.MostrarValoresSerie[size_t(s)])
        for (int c = 1; c <= puntos; ++c) {
          const QString t = SinPuntoFinal(Patron(d.Valor(c, s), dd.FormatoValores));
          z.Texto(L + sx * c + dp - m.W(t) / 2, yDe(d.Valor(c, s)) - dp - m.H(), t, dd.FuenteLeyendaDibujo, 0);
        }
    }
  }
  // 13. Legend row.
  m.Fuente(dd.FuenteEtiquetasDibujo);
  const double yl = B + sep + hX + (alternar ? hX : 0) + hXn;
  if (leyenda) {
    if (dd.FondoLeyenda) z.Caja(L, yl, R, yl + hH + 6, Rgb(215, 215, 215), gris);
    int n = 0;
    // n is at least 1 here, because the legend is drawn only if some series asks for it; the
    // division below relies on that.
    for (int s = 1; s <= std::min(NS, 3); ++s) n += dd.SerieEnLeyenda[size_t(s)] ? 1 : 0;
    double x = L + dp;
    for (int s = 1; s <= std::min(NS, 3); ++s) {
      if (!dd.SerieEnLeyenda[size_t(s)]) continue;
      if (dd.EsPoligono) {
        PasoDibujo p;
        p.tipo = PasoDibujo::Polilinea;
        p.borde = dd.ColorSerie[size_t(s)];
        p.grosor = dd.GrosorLineaSerie[size_t(s)];
        p.estilo = dd.EstiloLineaSerie[size_t(s)];
        p.puntos = {{x, yl + 3 + hH / 2}, {x + hH, yl + 3 + hH / 2}};
        z.g.pasos.push_back(p);
      } else {
        z.Caja(x, yl + 3, x + hH, yl + 3 + hH, dd.ColorSerie[size_t(s)], gris);
      }
      // Each entry gets an equal part of the row, less its sample, the spacing and the width of
      // one letter; longer names are cut to it.
      const QString nombre =
          m.Recortar(d.NombresSerie[size_t(s)], ((R - L) - n * (m.W(QStringLiteral("W")) + 2 * hH)) / n) + u' ';
      z.Texto(x + hH + 1, yl + 3, nombre, dd.FuenteEtiquetasDibujo, 0);
      x += m.W(nombre) + 2 * hH;
    }
  }
  // 14. Footnote.
  if (HayNotaPie(dd))
    z.Texto(L, leyenda ? yl + 1.5 * hH + 6 : yl, m.Recortar(dd.NotaPieDibujo, R - L), dd.FuenteEtiquetasDibujo, 0);
  if (leyenda || HayNotaPie(dd)) z.g.Leyenda = QRectF(QPointF(L, yl), QPointF(R, dd.AltoCaja - dd.MargenY));
  return z.g;
}

// ---- Pie --------------------------------------------------------------------------------------

GraficoCalculado CalcularTorta(const DescripcionDibujo& dd, const DatosGrafico& d, const MedidorFuente& f) {
  // Places the pie between the titles and an optional table, then adds outline, slices, front band
  // and labels in that order. Shares are computed from the first series.
  Lienzo z;
  z.g.ancho = dd.AnchoCaja;
  z.g.alto = dd.AltoEscala > 0 ? dd.AltoEscala : dd.AltoCaja;
  Medidas m(f, dd);
  const int N = d.NumeroCategorias;
  const int gris = Paleta(8);
  const double hT = AltoTitulos(m, dd);
  m.Fuente(dd.FuenteEtiquetasDibujo);
  const double hH = m.H();
  const double L = dd.MargenX, R = dd.AnchoCaja - dd.MargenX, T = dd.MargenY + hT + 10;
  double B = dd.AltoCaja - dd.MargenY;
  if (HayNotaPie(dd)) B -= 2 * hH;
  const double filas = hH * N;
  QString etiquetaLarga, valorLargo;
  if (dd.ModoLeyenda == 2) {
    // Reserves a blank line, a row per category and the heading row. The table starts one line
    // below B, so it ends exactly at the bottom of the reserved space.
    B -= hH + filas + hH;
    for (int i = 1; i <= N; ++i) {
      const QString e = d.EtiquetasGrafico[size_t(i)];
      const QString v = Patron(d.Valor(i, 1), dd.FormatoValores);
      // The longest texts are chosen by number of characters, and their pixel width is measured
      // later to size the columns.
      if (e.size() > etiquetaLarga.size()) etiquetaLarga = e;
      if (v.size() > valorLargo.size()) valorLargo = v;
    }
  }
  z.Caja(0, 0, z.g.ancho, z.g.alto, dd.ColorFondoTotal);
  z.Caja(L, T, R, B, dd.ColorFondoArea);
  Titulos(z, m, dd, R);
  z.Linea(L, T, R, T, dd.ColorTituloDibujo, 3);
  // 5. Geometry.
  const double g = dd.GrosorTorta;
  // The centre goes up by half the band's thickness, so that the ellipse and the band beneath it
  // are centred together.
  const double cx = (L + R) / 2, cy = (T + B - g) / 2;
  const double w = 0.8 * (R - L), h = 0.8 * (B - T - g);
  // The first slice begins at three eighths of a turn, which with y growing downwards is the lower
  // left.
  const double inicio = 3 * kPi / 4;
  z.g.Elipse = QRectF(cx - w / 2, cy - h / 2, w, h);
  z.g.Centro = {cx, cy};
  z.g.AnguloInicio = inicio;
  z.g.AnchoBanda = g;
  // 6. The slices.
  {
    const QString formato = dd.FormatoPorcentaje;
    const int punto = formato.indexOf(u'.');
    // The decimals come from the pattern itself: "##0.00" has 6 characters with the point at
    // position 3, so 6 - 3 - 1 = 2.
    const int dec = punto < 0 ? 0 : int(formato.size()) - punto - 1;
    double total = 0;
    for (int i = 1; i <= N; ++i) total += d.Valor(i, 1);
    std::vector<double> C(size_t(N + 1), 0.0), parte(size_t(N + 1), 0.0);
    if (total > 0)
      for (int i = 1; i <= N; ++i) {
        // Shares are rounded before they are accumulated, so the angles agree with the percentages
        // printed beside the slices.
        parte[size_t(i)] = RedondearDecimales(100 * d.Valor(i, 1) / total, dec);
        C[size_t(i)] = C[size_t(i - 1)] + parte[size_t(i)];
      }
    const double x1 = std::round(cx - w / 2), x2 = std::round(cx + w / 2), y1 = std::round(cy - h / 2),
                 y2 = std::round(cy + h / 2);
    const QRectF caja(QPointF(x1, y1), QPointF(x2, y2));
    {
      PasoDibujo p;
      p.tipo = PasoDibujo::MarcoBanda;
      p.caja = caja;
      p.g = g;
      p.borde = dd.ColorBordeTorta;
      z.g.pasos.push_back(p);
      PasoDibujo e;
      e.tipo = PasoDibujo::Elipse;
      e.caja = caja;
      e.borde = dd.ColorBordeTorta;
      z.g.pasos.push_back(e);
    }
    if (total > 0) {
      FuenteDibujo fl = dd.FuenteEjesDibujo;
      // Labels are measured with the print factor divided out, and the steps carry the same mark
      // so that drawing and measuring agree.
      fl.sinFactor = true;
      m.Fuente(fl);
      for (int i = 1; i <= N; ++i) {
        if (parte[size_t(i)] <= 0) continue;
        // After normalising, the end may be smaller than the start, when the slice passes through
        // angle 0.
        const double a = NormalizarAngulo(PorcentajeAAngulo(C[size_t(i - 1)]) + inicio);
        const double b = NormalizarAngulo(PorcentajeAAngulo(C[size_t(i)]) + inicio);
        // Angles between 0 and pi are the lower half on the screen, where the band is visible. A
        // slice that starts or ends there needs a piece of it.
        const bool frente = (0 <= a && a < kPi) || (0 < b && b < kPi);
        PasoDibujo p;
        p.tipo = PasoDibujo::Porcion;
        p.caja = caja;
        p.a = a;
        p.b = b;
        // A slice of the whole pie.
        if (std::abs(parte[size_t(i)] - 100) < 1e-9) p.b = a + 2 * kPi;
        p.relleno = d.ColoresCategoriaGrafico[size_t(i)];
        p.borde = dd.BordeTorta ? dd.ColorBordeTorta : p.relleno;
        z.g.pasos.push_back(p);
        if (frente || std::abs(parte[size_t(i)] - 100) < 1e-9) {
          double aa = a, bb = b;
          // The whole pie colours the whole front; its two ends meet and must not be read
          // as a slice that passes behind.
          const bool completa = std::abs(parte[size_t(i)] - 100) < 1e-9;
          // Recognises a slice that starts in front, goes round the back and returns to the front.
          // A share of 75 percent from 3 pi / 4 ends at pi / 4: it owns both ends of the band but
          // not the middle, which the diferencia flag records.
          const bool vuelta = !completa && bb < aa && bb > 0 && aa < kPi;
          if (!vuelta) {
            // Other slices are clipped to the front half: one from 3 pi / 4 to 5 pi / 4 keeps its
            // band only up to pi, and one from 7 pi / 4 to pi / 4 has it from 0.
            if (aa > kPi) aa = 0;
            if (bb > kPi) bb = kPi;
          }
          if (completa) {
            aa = 0;
            bb = kPi;
          }
          PasoDibujo bnd;
          bnd.tipo = PasoDibujo::BandaTorta;
          bnd.caja = caja;
          bnd.g = g;
          // Two x positions are enough to delimit the band, because the front half of the ellipse
          // has a single point for each x.
          bnd.x0 = cx + w / 2 * std::cos(aa);
          bnd.x1 = cx + w / 2 * std::cos(bb);
          bnd.diferencia = vuelta;
          bnd.relleno = d.ColoresSombraCategoria[size_t(i)];
          z.g.pasos.push_back(bnd);
        }
        QString t;
        const QString porcentaje = Patron(parte[size_t(i)], dd.FormatoPorcentaje) + u'%';
        const bool clase = dd.MostrarClaseDibujo, valores = dd.MostrarValoresSerie[1];
        if (clase && valores) t = d.EtiquetasGrafico[size_t(i)] + QStringLiteral(" (") + porcentaje + u')';
        else if (clase) t = d.EtiquetasGrafico[size_t(i)];
        else if (valores) t = porcentaje;
        if (t.isEmpty()) continue;
        // Labels follow a larger ellipse with the same proportions, 40 pixels wider in total and
        // so 20 beyond the pie at each side.
        const double k = 1 + 40 / w;
        const QPointF q = PuntoEnElipse((C[size_t(i - 1)] + C[size_t(i)]) / 2, cx, cy, w * k, h * k, inicio);
        double px = q.x(), py = q.y();
        const double ht = m.H(), wt = m.W(t);
        // Labels in the lower half go below the band and those above are raised; either way they
        // are held inside the plot area.
        if (py > cy) {
          py += g;
          if (py > B - ht) py = B - ht;
        } else {
          py = py - g - ht / 2;
          if (py < T) py = T;
        }
        // Left of the centre the text ends at the point, on the right it starts there, and both
        // are held within the margins.
        if (px < cx) px = std::max(L, px - wt);
        else if (px + wt > R) px = R - wt;
        z.Texto(px, py, t, fl, dd.ColorTextoTorta);
      }
    }
  }
  // 7, 8. Shares and the table of conventions.
  if (dd.ModoLeyenda == 2) {
    double total = 0;
    for (int i = 1; i <= N; ++i) total += d.Valor(i, 1);
    FuenteDibujo negrita = dd.FuenteEtiquetasDibujo;
    negrita.negrita = true;
    m.Fuente(negrita);
    double c3 = m.W(u' ' + dd.PalabraAporte + u' ');
    double c2 = m.W(u' ' + valorLargo + u' ');
    double c1 = (R - L) - c2 - c3;
    const double largo = m.W(etiquetaLarga + u' ');
    // Spare width in the first column is shared with the others. In 600 pixels with columns of 100
    // and 80, the first has 420; if its longest label needs 150 it keeps 300, and the other two
    // gain 60 each.
    if (c1 > largo) {
      const double X = std::max(largo, (R - L) / 2);
      c2 += (c1 - X) / 2;
      c3 += (c1 - X) / 2;
      c1 = X;
    }
    const double yt = B + hH;
    const double xb = R - c3, xa = xb - c2;
    z.Caja(L, yt, R, yt + hH, Rgb(215, 215, 215), gris);
    auto centrado = [&](const QString& t, double a, double b) {
      z.Texto((a + b - m.W(t)) / 2, yt, t, negrita, 0);
    };
    centrado(dd.PalabraCategoria, L, xa);
    centrado(dd.PalabraSerie, xa, xb);
    centrado(dd.PalabraAporte, xb, R);
    m.Fuente(dd.FuenteEtiquetasDibujo);
    double y = yt + hH;
    for (int i = 1; i <= N; ++i) {
      const double parte = total > 0 ? RedondearDecimales(100 * d.Valor(i, 1) / total, 2) : 0;
      z.Caja(L, y, L + hH, y + hH, d.ColoresCategoriaGrafico[size_t(i)], gris);
      // The colour square takes the first hH pixels of the column, so the label is cut to what
      // remains.
      z.Texto(L + hH, y, m.Recortar(d.EtiquetasGrafico[size_t(i)] + u' ', c1 - hH), dd.FuenteEtiquetasDibujo, 0);
      const QString v = u' ' + Patron(d.Valor(i, 1), dd.FormatoValores);
      z.Texto(xb - m.W(v), y, v, dd.FuenteEtiquetasDibujo, 0);
      const QString a = u' ' + Patron(parte, dd.FormatoPorcentaje) + QStringLiteral(" %");
      z.Texto(R - m.W(a), y, a, dd.FuenteEtiquetasDibujo, 0);
      y += hH;
      z.Linea(L, y, R, y, gris);
    }
    for (double x : {L, xa, xb, R}) z.Linea(x, yt, x, yt + filas + hH, gris);
    z.g.Leyenda = QRectF(QPointF(L, yt), QPointF(R, yt + filas + hH));
  }
  // 9. Footnote.
  if (HayNotaPie(dd)) {
    m.Fuente(dd.FuenteEtiquetasDibujo);
    z.Texto(L, dd.AltoCaja - dd.MargenY - hH, m.Recortar(dd.NotaPieDibujo, R - L), dd.FuenteEtiquetasDibujo, 0);
    // Uniting with a null rectangle returns the other one, so this works with or without the table
    // above.
    z.g.Leyenda = z.g.Leyenda.united(QRectF(QPointF(L, dd.AltoCaja - dd.MargenY - hH), QPointF(R, dd.AltoCaja - dd.MargenY)));
  }
  return z.g;
}

// ---- Rings -------------------------------------------------------------------------------------

GraficoCalculado CalcularSectores(const DescripcionDibujo& dd, const DatosGrafico& d, const MedidorFuente& f) {
  // Draws category 1 as a complete ring and each later category as an arc inside it, whose length
  // is its value relative to category 1. Each arc has a band of its own, from the outside inwards.
  Lienzo z;
  z.g.ancho = dd.AnchoCaja;
  z.g.alto = dd.AltoEscala > 0 ? dd.AltoEscala : dd.AltoCaja;
  Medidas m(f, dd);
  const int n = d.NumeroCategorias;
  const double hT = AltoTitulos(m, dd);
  m.Fuente(dd.FuenteEtiquetasDibujo);
  const double hH = m.H();
  const double hL = m.H();
  const double L = dd.MargenX, R = dd.AnchoCaja - dd.MargenX, T = dd.MargenY + hT + 10;
  double B = dd.AltoCaja - dd.MargenY - hL;
  if (HayNotaPie(dd)) B -= 2 * hH;
  if (dd.ModoLeyenda != 0) B -= hL;
  z.Caja(0, 0, z.g.ancho, z.g.alto, dd.ColorFondoTotal);
  z.Caja(L, T, R, B, dd.ColorFondoArea);
  Titulos(z, m, dd, R);
  z.Linea(L, T, R, T, dd.ColorTituloDibujo, 3);
  const double cx = (L + R) / 2, cy = (T + B) / 2;
  // The outer radius follows the height of the area, leaving a tenth of it free.
  const double Ro = 0.9 * (B - T) / 2;
  const double bw = dd.GrosorTorta;
  z.g.Centro = {cx, cy};
  z.g.RadioExterior = Ro;
  z.g.AnchoBanda = bw;
  if (n >= 1) {
    PasoDibujo base;
    base.tipo = PasoDibujo::Anillo;
    base.centro = {cx, cy};
    // The base ring is as thick as all the arcs together: four categories with bands of 30 make it
    // 90 pixels wide.
    base.r1 = Ro - bw * (n - 1);
    base.r2 = Ro;
    base.relleno = d.ColoresCategoriaGrafico[1];
    z.g.pasos.push_back(base);
  }
  const double V1 = n >= 1 ? d.Valor(1, 1) : 0;
  // Without a value in category 1 there is nothing to compare with, so the arcs are left out and
  // the division is avoided.
  if (V1 != 0) {
    double o = Ro;
    for (int i = 2; i <= n; ++i) {
      // A value of 250 against 1000 gives a quarter turn, pi / 2.
      const double b = 2 * kPi * d.Valor(i, 1) / V1;
      if (b > 0) {
        PasoDibujo p;
        p.tipo = PasoDibujo::SectorAnillo;
        p.centro = {cx, cy};
        p.r1 = o - bw;
        p.r2 = o;
        p.a = 0;
        p.b = b;
        p.relleno = d.ColoresCategoriaGrafico[size_t(i)];
        // The wedge: the centre, the point at angle a on the ring, points beyond it every
        // pi/18, the point at angle b; its arc edge is the ring's own circle.
        const double Rr = o;
        p.puntos.push_back({cx, cy});
        p.puntos.push_back({cx + Rr * std::cos(p.a), cy + Rr * std::sin(p.a)});
        // The outer points lie at 1.1 times the radius so that the straight edges between them
        // stay outside the circle: at steps of 10 degrees their nearest point is still about 1.096
        // radii away.
        for (double t = p.a; t <= b; t += kPi / 18)
          p.puntos.push_back({cx + 1.1 * Rr * std::cos(t), cy + 1.1 * Rr * std::sin(t)});
        p.puntos.push_back({cx + Rr * std::cos(b), cy + Rr * std::sin(b)});
        z.g.pasos.push_back(p);
      }
      // Moves inwards even if no arc was drawn, so each category keeps its own band.
      o -= bw;
    }
  }
  // 8. Legend line.
  if (dd.ModoLeyenda == 2 && n >= 2) {
    // This local font hides the measurer factory of the same name; the measuring object keeps its
    // reference to the factory.
    FuenteDibujo f = dd.FuenteValoresDibujo;
    m.Fuente(f);
    auto item = [&](int i, bool signo) {
      QString t = d.EtiquetasGrafico[size_t(i)];
      if (dd.MostrarValoresSerie[1])
        t += QStringLiteral(" (") + (signo ? dd.SignoMoneda : QString()) + Patron(d.Valor(i, 1), dd.FormatoValores) + u')';
      return t;
    };
    QString linea;
    for (int i = 2; i <= n; ++i) linea += QStringLiteral("   ") + item(i, true);
    // A line wider than the box is written smaller: cut, it would lose its first and last
    // figures.
    double ancho = m.W(linea);
    if (ancho > R - L && ancho > 0) {
      // The size is reduced in proportion and rounded down to half points: 40 points for a line of
      // 1000 pixels in 600 give floor(48) / 2 = 24. Text width does not scale exactly with size,
      // so the loop below takes off further half points until the line fits or the minimum is
      // reached.
      f.puntos = std::max(kPuntosMinimosLeyenda, std::floor(2 * f.puntos * (R - L) / ancho) / 2);
      m.Fuente(f);
      ancho = m.W(linea);
      while (ancho > R - L && f.puntos > kPuntosMinimosLeyenda) {
        f.puntos = std::max(kPuntosMinimosLeyenda, f.puntos - 0.5);
        m.Fuente(f);
        ancho = m.W(linea);
      }
    }
    double x = cx - ancho / 2;
    for (int i = 2; i <= n; ++i) {
      // Each piece is drawn separately to have the colour of its ring. The texts must be the ones
      // measured in the joined line, or the row would no longer be centred.
      const QString t = QStringLiteral("   ") + item(i, true);
      z.Texto(x, B, t, f, d.ColoresCategoriaGrafico[size_t(i)]);
      x += m.W(t);
    }
    z.g.Leyenda = QRectF(QPointF(L, B), QPointF(R, B + m.H()));
  }
  // 9. Percentages.
  if (dd.MostrarValoresSerie[1] && V1 != 0 && n >= 2) {
    m.Fuente(dd.FuenteLeyendaDibujo);
    const double hP = m.H();
    // The column of n - 1 percentages is centred on the middle of the rings: three lines of 40
    // pixels start 60 above it.
    double y = cy - (n - 1) * hP / 2;
    for (int i = 2; i <= n; ++i) {
      const QString t = Patron(RedondearDecimales(100 * d.Valor(i, 1) / V1, 0), dd.FormatoPorcentaje) + u'%';
      z.Texto(cx - m.W(t) / 2, y, t, dd.FuenteLeyendaDibujo, d.ColoresCategoriaGrafico[size_t(i)]);
      y += hP;
    }
  }
  if (HayNotaPie(dd)) {
    m.Fuente(dd.FuenteEtiquetasDibujo);
    z.Texto(dd.MargenX, dd.AltoCaja - dd.MargenY - hH, m.Recortar(dd.NotaPieDibujo, R - L), dd.FuenteEtiquetasDibujo,
            Paleta(8));
    z.g.Leyenda = z.g.Leyenda.united(QRectF(QPointF(L, dd.AltoCaja - dd.MargenY - hH), QPointF(R, dd.AltoCaja - dd.MargenY)));
  }
  return z.g;
}

// ---- Read-out and printer mapping ---------------------------------------------------------------

double ValorAPixelY(const GraficoCalculado& g, double valor) {
  // Applies the mapping used for the lines, including the shift to the back wall, so a marker
  // placed at this height falls on the drawn line.
  return g.BaseArea - (valor - g.MinimoEje) * g.EscalaY - g.Desplazamiento;
}

double PixelACategoria(const GraficoCalculado& g, double x) {
  // A result of 0 means that no category is under the pointer; bar charts give it for any
  // position.
  if (!g.EsPoligono || g.EscalaX == 0) return 0;
  const double p = (x - g.IzquierdaArea - g.Desplazamiento) / g.EscalaX;
  // The nearest category decides whether the position counts, but the fraction is returned. With
  // the area at 100, a shift of 20 and 50 pixels per category, x = 240 gives 2.4, which lies
  // nearest to category 2.
  const double cercano = std::floor(p + 0.5);
  if (cercano < 1 || cercano > g.NumeroCategorias) return 0;
  return p;
}

double InterpolarValorSerie(const DatosGrafico& d, double p, int serie) {
  // Interpolates linearly between the two neighbouring categories: at 2.4 with values 100 and 200
  // the result is 140. The limits on i and j keep the reading inside the table.
  const int i = int(std::floor(p));
  const int j = std::min(i + 1, kMaximoCategorias);
  const double vi = i >= 0 && i <= kMaximoCategorias ? d.Valor(i, serie) : 0;
  const double vj = j >= 0 ? d.Valor(j, serie) : 0;
  // The result is narrowed to single precision before it is returned.
  return float(vi + (vj - vi) * (p - i));
}

double AltoEscalaImpresion(double anchoCaja, double altoCaja, double anchoPagina, double altoPagina) {
  // On a page taller than wide, the height grows to the page's proportions: a box 700 wide on a
  // page of 8 by 10 gives 875. A wider page, or one without height, keeps the height of the box.
  if (altoPagina > 0 && anchoPagina / altoPagina < 1) return anchoCaja * altoPagina / anchoPagina;
  return altoCaja;
}

double FactorImpresionDe(double anchoPaginaPulgadas, double anchoCaja) {
  // Both widths are compared in twips, 1440 to the inch, so a factor of 2 means that the page is
  // twice as wide as the box. A box without width gives 1.
  return anchoCaja > 0 ? anchoPaginaPulgadas * 1440 / (anchoCaja * kTwipsPorPixel) : 1;
}

}  // namespace velmara
