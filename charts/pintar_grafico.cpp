/*
 * Replays the steps of a calculated drawing on a QPainter, one step at a time and in list order,
 * so later steps cover earlier ones. Steps are in chart pixels, and DibujarGrafico scales them to
 * the target rectangle. Text is measured and painted with fonts from the same FuenteGrafico, which
 * keeps the engine's layout in line with what is drawn. The image and the printer output both
 * describe the current chart, calculate it and then draw it; they differ in the page height and
 * font factor they supply.
 */
#include "charts/pintar_grafico.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <cmath>
#include <numbers>

#include "charts/preparar_grafico.h"
#include "platform/aspecto.h"
#include "platform/impresora.h"
#include "platform/medida_texto.h"

namespace velmara {

namespace {

// The steps carry angles in radians, while QPainterPath::arcTo expects degrees.
constexpr double kGrados = 180.0 / std::numbers::pi;

// Converts points to pixels at 96 per inch, so 12 points give 16. Text marked sinFactor is divided
// by the print factor first: with a factor of 2 the same 12 points give 8 pixels. A factor of zero
// or less counts as 1.
double PixelesFuente(const FuenteDibujo& f, double factor) {
  const double puntos = f.sinFactor ? f.puntos / (factor > 0 ? factor : 1) : f.puntos;
  return puntos * 96.0 / 72.0;
}

// Qt measures in pixels and the engine expects twips, so both measures are converted on the way
// out.
class MedidorQt : public MedidorTexto {
 public:
  explicit MedidorQt(const QFont& f) : m_(f) {}
  double AnchoTexto(const QString& t) const override { return m_.horizontalAdvance(t) * kTwipsPorPixel; }
  double AltoTexto() const override { return m_.height() * kTwipsPorPixel; }

 private:
  QFontMetricsF m_;
};

QColor Color(int v) { return ColorDesdeValor(v); }

// The pie's side band: the lower ellipse and the rectangle between the two middles, less
// the top ellipse.
QPainterPath Banda(const QRectF& c, double g) {
  QPainterPath abajo;
  abajo.addEllipse(c.translated(0, g));
  // With a box from 10 to 50 and g of 8, the lower ellipse spans 18 to 58 and the rectangle 30 to
  // 38, which closes the gaps at the sides between the two ellipses.
  const double m = std::round((c.top() + c.bottom()) / 2);
  QPainterPath rect;
  rect.addRect(QRectF(c.left(), m, c.width(), g));
  QPainterPath arriba;
  arriba.addEllipse(c);
  return abajo.united(rect).subtracted(arriba);
}

// The radii may come in either order. The odd-even rule makes the inner circle a hole; with the
// winding rule the two circles would fill as one disc.
QPainterPath Anillo(const QPointF& centro, double r1, double r2) {
  const double r = std::min(r1, r2), R = std::max(r1, r2);
  QPainterPath p;
  p.setFillRule(Qt::OddEvenFill);
  p.addEllipse(centro, R, R);
  p.addEllipse(centro, r, r);
  return p;
}

// A negative colour means no pen or no brush. The painter keeps its settings between steps, so
// each case sets what it draws with instead of relying on the step before.
void Pintar(QPainter& p, const PasoDibujo& s, double factor) {
  auto pluma = [&](int color, double grosor = 1, int estilo = 0) {
    if (color < 0) return QPen(Qt::NoPen);
    QPen pen(Color(color), grosor);
    pen.setStyle(estilo == 1 ? Qt::DashLine : estilo == 2 ? Qt::DotLine : Qt::SolidLine);
    return pen;
  };
  auto brocha = [&](int color) { return color < 0 ? QBrush(Qt::NoBrush) : QBrush(Color(color)); };
  switch (s.tipo) {
    case PasoDibujo::Rectangulo:
      p.setPen(Qt::NoPen);
      // The fill goes first so that it cannot cover the border.
      if (s.relleno >= 0) p.fillRect(s.caja, Color(s.relleno));
      if (s.borde >= 0) {
        p.setPen(pluma(s.borde));
        p.setBrush(Qt::NoBrush);
        p.drawRect(s.caja);
      }
      break;
    case PasoDibujo::Linea:
      p.setPen(pluma(s.borde, s.grosor));
      p.drawLine(s.puntos[0], s.puntos[1]);
      break;
    case PasoDibujo::Poligono:
      p.setPen(pluma(s.borde));
      p.setBrush(brocha(s.relleno));
      p.drawPolygon(s.puntos.data(), int(s.puntos.size()));
      // The hatch is a second pass over the solid fill, which shows between its lines because the
      // pattern leaves the gaps unpainted.
      if (s.trama > 1) {
        p.setBrush(QBrush(Color(8421504), Qt::BDiagPattern));
        p.drawPolygon(s.puntos.data(), int(s.puntos.size()));
      }
      break;
    case PasoDibujo::Polilinea:
      p.setPen(pluma(s.borde, s.grosor, s.estilo));
      // A polyline of one point has no segment to draw, so a lone value is painted as a point.
      if (s.puntos.size() == 1) p.drawPoint(s.puntos[0]);
      else p.drawPolyline(s.puntos.data(), int(s.puntos.size()));
      break;
    case PasoDibujo::Elipse:
      p.setPen(pluma(s.borde));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(s.caja);
      break;
    case PasoDibujo::Porcion: {
      // Clockwise on the screen is a negative angle for the painter.
      double barrido = s.b - s.a;
      while (barrido <= 0) barrido += 2 * std::numbers::pi;
      // The sweep is positive by now: from 3π/2 to π/2 the difference of -π becomes π, half a
      // turn, and equal angles become a full turn. Starting at the centre makes arcTo add the
      // first straight side, and closing the path adds the other.
      QPainterPath camino;
      camino.moveTo(s.caja.center());
      camino.arcTo(s.caja, -s.a * kGrados, -barrido * kGrados);
      camino.closeSubpath();
      p.setPen(pluma(s.borde));
      p.setBrush(brocha(s.relleno));
      p.drawPath(camino);
      break;
    }
    case PasoDibujo::BandaTorta: {
      // A cut that reaches the pie's side reaches past it: an edge laid exactly on the
      // ellipse's extreme point leaves the path operations nothing to keep.
      double x0 = std::min(s.x0, s.x1), x1 = std::max(s.x0, s.x1);
      // With the left side at 100, a cut at 100.4 moves out to 98, while one at 101 stays where it
      // is.
      if (x0 <= s.caja.left() + 0.5) x0 = s.caja.left() - 2;
      if (x1 >= s.caja.right() - 0.5) x1 = s.caja.right() + 2;
      QPainterPath corte;
      corte.addRect(QRectF(QPointF(x0, s.caja.top()), QPointF(x1, s.caja.bottom() + s.g + 2)));
      const QPainterPath banda = Banda(s.caja, s.g);
      // With diferencia set, the part of the band outside the cut is painted; otherwise the part
      // inside it.
      p.fillPath(s.diferencia ? banda.subtracted(corte) : banda.intersected(corte), Color(s.relleno));
      break;
    }
    case PasoDibujo::MarcoBanda:
      p.setPen(pluma(s.borde));
      p.setBrush(Qt::NoBrush);
      p.drawPath(Banda(s.caja, s.g));
      break;
    case PasoDibujo::Anillo:
      p.fillPath(Anillo(s.centro, s.r1, s.r2), Color(s.relleno));
      break;
    case PasoDibujo::SectorAnillo: {
      QPainterPath cuna;
      cuna.setFillRule(Qt::OddEvenFill);
      cuna.addPolygon(QPolygonF(QList<QPointF>(s.puntos.begin(), s.puntos.end())));
      cuna.closeSubpath();
      // The polygon only bounds the sector's sides; its curved edges come from the ring.
      p.fillPath(Anillo(s.centro, s.r1, s.r2).intersected(cuna), Color(s.relleno));
      break;
    }
    case PasoDibujo::Texto: {
      const QFont f = FuenteGrafico(s.fuente, factor);
      p.setFont(f);
      p.setPen(Color(s.borde));
      const QFontMetricsF m(f);
      // The step gives the top of the text, but drawText places the baseline. With a top of 40 and
      // an ascent of 12, the baseline goes to 52.
      p.drawText(QPointF(s.puntos[0].x(), s.puntos[0].y() + m.ascent()), s.texto);
      break;
    }
  }
}

}  // namespace

QFont FuenteGrafico(const FuenteDibujo& f, double factorImpresion) {
  QFont q(MapearFuente(f.nombre));
  // Sizing in pixels keeps the font independent of the device's resolution, so growth comes from
  // the painter's scale alone. Qt accepts only sizes above zero, hence the minimum of 1.
  q.setPixelSize(std::max(1, int(std::lround(PixelesFuente(f, factorImpresion)))));
  q.setBold(f.negrita);
  q.setItalic(f.cursiva);
  q.setStyleStrategy(QFont::PreferAntialias);
  return q;
}

MedidorFuente MedidorGrafico(double /*factorImpresion*/) {
  // The engine hands the size already divided for the steps that do not grow.
  return [](const FuenteTexto& t) -> std::unique_ptr<MedidorTexto> {
    FuenteDibujo f;
    f.nombre = t.nombre;
    f.puntos = t.tamano;
    f.negrita = t.negrita;
    f.cursiva = t.cursiva;
    return std::make_unique<MedidorQt>(FuenteGrafico(f, 1));
  };
}

void DibujarGrafico(QPainter& p, const QRectF& destino, const GraficoCalculado& g, double factorImpresion) {
  // The size divides the scale below, so an empty drawing must leave here.
  if (g.ancho <= 0 || g.alto <= 0) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.translate(destino.topLeft());
  // Each axis has its own scale: a 400 by 300 drawing on an 800 by 900 target is stretched by 2
  // and 3. Proportions hold only if the engine was given a matching height.
  p.scale(destino.width() / g.ancho, destino.height() / g.alto);
  p.setBackgroundMode(Qt::TransparentMode);
  for (const PasoDibujo& s : g.pasos) Pintar(p, s, factorImpresion);
  p.restore();
}

QImage ImagenGrafico(int ancho, int alto) {
  // A QImage without width or height is null and cannot be painted on, so each side is at least
  // one pixel. New pixels are uninitialised, which is why the white fill follows.
  QImage img(std::max(1, ancho), std::max(1, alto), QImage::Format_RGB32);
  img.fill(Qt::white);
  const DescripcionDibujo dd = DescripcionGrafico(ancho, alto);
  const GraficoCalculado g = CalcularGrafico(dd, MedidorGrafico(1));
  QPainter p(&img);
  DibujarGrafico(p, QRectF(0, 0, ancho, alto), g);
  return img;
}

bool SeleccionarSalidaGrafico(QPrinter& impresora, double anchoCaja, double altoCaja) {
  QPainter p;
  if (!p.begin(&impresora)) return false;
  const QRect pagina = p.viewport();
  DescripcionDibujo dd = DescripcionGrafico(anchoCaja, altoCaja);
  // Replaces the screen height set by DescripcionGrafico; it must be in place before the
  // calculation, which lays the drawing out by it.
  dd.AltoEscala = AltoEscalaImpresion(anchoCaja, altoCaja, pagina.width(), pagina.height());
  // Page width over resolution is the width in inches: 4800 pixels at 600 per inch are 8. The
  // minimum of 1 avoids a division by zero.
  dd.FactorImpresion =
      FactorImpresionDe(double(pagina.width()) / std::max(1, impresora.resolution()), anchoCaja);
  const GraficoCalculado g = CalcularGrafico(dd, MedidorGrafico(dd.FactorImpresion));
  FijarFondoTransparente(p, true);
  DibujarGrafico(p, QRectF(pagina), g, dd.FactorImpresion);
  // The output is complete only after end(), so the printed file is adjusted afterwards. A failure
  // while finishing also makes the result false.
  const bool bien = p.end();
  AjustarArchivoImpreso(impresora);
  return bien;
}

}  // namespace velmara
