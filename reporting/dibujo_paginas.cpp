/*
 * Draws the pages of a grid print job in twips and runs the two jobs that need them, printing and
 * previewing. ImprimirPaginas opens a painter on the system printer, scales it with
 * PrepararPintorImpresora and hands each page that is not excluded to DibujarPagina;
 * PresentarPaginas leaves the drawing to the preview window. Settings, page table and metrics come
 * from shared state and must be worked out before a page is drawn. The logo and the progress label
 * are process-wide as well, and the reset registered at the end clears them.
 */
#include "reporting/dibujo_paginas.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/servicios_cuadricula.h"
#include "platform/dibujo_texto.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reporting/paginas.h"
#include "reporting/vista_preliminar.h"

namespace velmara {

QImage& LogoImpresion() {
  static QImage logo;
  return logo;
}

namespace {

// Held through QPointer and not owned: when the label's window is destroyed the pointer turns
// null, and later progress calls do nothing.
QPointer<QLabel>& Progreso() {
  static QPointer<QLabel> l;
  return l;
}

const QColor kGrisClaro(192, 192, 192);

// A font whose size is given in twips, so that the painter's mapping scales it.
QFont FuenteTwips(const QString& nombre, double puntos, bool negrita, bool cursiva) {
  QFont f;
  const QString familia = MapearFuente(nombre);
  if (!familia.isEmpty()) f.setFamily(familia);
  // A point is 20 twips, so 9 points become 180 logical units. Qt refuses a pixel size of 0 or
  // less, hence the floor of 1.
  f.setPixelSize(std::max(1, int(std::lround(puntos * 20))));
  f.setBold(negrita);
  f.setItalic(cursiva);
  return f;
}

// Text with its top at y.
void Texto(QPainter& p, double x, double y, const QString& texto) {
  const QFontMetricsF fm(p.font(), p.device());
  p.drawText(QPointF(x, y + fm.ascent()), texto);
}

double AnchoTexto(const QPainter& p, const QString& texto) {
  return QFontMetricsF(p.font(), p.device()).horizontalAdvance(texto);
}
double AltoTexto(const QPainter& p) { return QFontMetricsF(p.font(), p.device()).height(); }

// A cosmetic pen is measured in device pixels and ignores the painter's scale. With GrosorPixel 4,
// a line of width 2 is 8 pixels wide on paper.
void Pluma(QPainter& p, const SuperficiePagina& s, double ancho) {
  QPen pen(Qt::black);
  pen.setCosmetic(true);
  pen.setWidthF(ancho * s.GrosorPixel);
  p.setPen(pen);
}
double Doble(const SuperficiePagina& s) { return s.Impresora ? 2 : 3; }

void Linea(QPainter& p, double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

}  // namespace

// Returns without drawing when there is no print grid or the page is outside the table. The steps
// paint over one another, so their order counts: shading, column lines, rows with their text, then
// the frame.
void DibujarPagina(QPainter& p, int pagina, const SuperficiePagina& sup) {
  const ConfigImpresion& ci = ConfigImpresionActual();
  const EstadoPaginas& e = Paginas();
  const Cuadricula* grilla = Impresion().GrillaImpresion;
  if (!grilla || pagina < 1 || pagina > int(e.TablaPaginas.size())) return;
  const Cuadricula& g = *grilla;
  const MetricasPagina& m = e.Metricas;
  const PaginaTabla& t = e.TablaPaginas[size_t(pagina - 1)];
  const double L = m.MargenIzquierdo, T = m.MargenSuperior, R = m.MargenDerecho, B = m.MargenInferior;
  const double W = m.AnchoPagina, H = m.AltoPagina, h = m.AltoFila, z = m.AmpliacionHorizontal, s = sup.Escala;
  const int FR = g.FixedRows(), FC = g.FixedCols();
  const double lw = m.HayLogo ? m.AnchoLogo : 0, lh = m.HayLogo ? m.AltoLogo : 0, gl = m.HayLogo ? 170.1 : 0;
  // A column takes its grid width plus one pixel, times the enlargement. Shading, column lines,
  // cells and frame all step by this one function, which keeps them aligned.
  auto cw = [&](int c) { return (g.ColWidth(c) + kTwipsPorPixel) * z; };
  p.setBrush(Qt::NoBrush);
  FijarFondoTransparente(p, true);
  const bool conTitulos = ci.RepetirTitulos || t.FilaInicial == ci.FilaInicial;
  // The block's top depends on the row band alone, so all column strips of a band start at the
  // same height although only the first strip shows the titles.
  const double y0 = T + (conTitulos ? m.AltoCabeceraPrimera : m.AltoCabeceraSiguientes);
  const bool titulosAqui = conTitulos && t.ColumnaInicial == ci.ColumnaInicial;

  // Where the band's last line ends, and how much higher its lines go so that they stand
  // clear of the table's frame: taken from the top margin, never from the rows.
  const double elevacion = [&] {
    double fondo = T;
    if (ci.NumerarPaginas || ci.FechaImpresion) {
      p.setFont(FuenteTwips(ci.FuenteNumeracion, ci.TamanoNumeracion, ci.NegritaNumeracion, ci.CursivaNumeracion));
      fondo = T + AltoTexto(p);
    }
    if (titulosAqui) {
      // This loop only measures. It must add up heights exactly as the drawing loop of step 3
      // does, or the lift no longer matches the printed titles.
      double y = (m.HayLogo && ci.PosicionLogo == 1) ? T + lh + 170.1 : T;
      for (size_t i = 1; i <= 5; ++i) {
        const QString titulo = ci.Titulos[i].trimmed();
        if (titulo.isEmpty()) continue;
        p.setFont(FuenteTwips(ci.FuenteTitulos[i], ci.TamanoTitulos[i], ci.NegritaTitulos[i], ci.CursivaTitulos[i]));
        const MedidorPintor med(p);
        y += AltoTexto(p) * ci.Interlineado * double(AjustarTextoAncho(titulo, m.AnchoTitulo, med).size());
        // Taken before the space after the title is added, so that space counts only when another
        // title follows.
        fondo = std::max(fondo, y);
        y += AltoTexto(p) * ci.LineasTrasTitulo[i];
      }
    }
    if (fondo <= T) return 0.0;
    // With a gap of kSeparacionCabecera or more between band and block nothing is lifted; with a
    // third of it, the lines go up by the other two thirds. The lift stops at T, so the top line
    // does not leave the printable area.
    return std::clamp(kSeparacionCabecera - (y0 - fondo), 0.0, std::min(kSeparacionCabecera, T));
  }();

  // 1. Page number and date, on the top line.
  QString numero;
  if (ci.NumerarPaginas) numero = QStringLiteral("Pag. %1 de %2").arg(pagina).arg(e.TotalPaginas);
  if (ci.FechaImpresion) {
    const QString hoy = QString::fromStdString(FechaHoy());
    // FechaHoy is cut into four, two and two characters, so it has to give eight digits without
    // separators. With both options on, page 2 of 5 reads as the bracketed date followed by "Pag.
    // 2 de 5".
    numero = u'[' + hoy.left(4) + u'/' + hoy.mid(4, 2) + u'/' + hoy.mid(6, 2) + QStringLiteral("] ") + numero;
  }
  // Text that would come out at 1 point or less is left out, here and in the steps below. With z
  // at 1, a 9 point body on a picture at scale 0.1 gives 0.9, so this line is skipped.
  if (!numero.trimmed().isEmpty() && ci.TamanoCuerpo * z * s > 1) {
    p.setFont(FuenteTwips(ci.FuenteNumeracion, ci.TamanoNumeracion, ci.NegritaNumeracion, ci.CursivaNumeracion));
    const double a = AnchoTexto(p, numero);
    double x = L;
    // The titles and the cells use the same codes: 1 is right, 2 is centred and anything else is
    // left.
    if (ci.AlineacionNumeracion == 1) x = W - R - a;
    else if (ci.AlineacionNumeracion == 2) x = L + (W - L - R - a) / 2;
    p.setPen(Qt::black);
    Texto(p, x, T - elevacion, numero);
  }

  // 2. Credit line, on every page.
  if (!ci.Creditos.trimmed().isEmpty() && 6 * s > 1) {
    p.setFont(FuenteTwips(QStringLiteral("Arial"), 6, false, false));
    const double a = AnchoTexto(p, ci.Creditos), at = AltoTexto(p);
    // By default, and for position 1, the line stands two text heights above the page's end;
    // positions 2 and 3 put it where the bottom margin begins. Positions 1 and 3 align it right.
    double x = L, y = H - 2 * at;
    switch (ci.PosicionCreditos) {
      case 1: x = W - R - a; break;
      case 2: y = H - B; break;
      case 3: x = W - R - a; y = H - B; break;
      default: break;
    }
    p.setPen(Qt::black);
    Texto(p, x, y, ci.Creditos);
  }

  // 3. Logo and titles: on the first row band (every band when repeated), only on the
  // first column strip; the other strips leave their room empty.
  if (titulosAqui) {
    if (m.HayLogo) ImprimirLogo(p, m.IzquierdaLogo, m.ArribaLogo, lw, lh, LogoImpresion());
    double y = ((m.HayLogo && ci.PosicionLogo == 1) ? T + lh + 170.1 : T) - elevacion;
    const bool logoIzquierda = m.HayLogo && ci.PosicionLogo == 0;
    const double izquierdaArea = logoIzquierda ? L + lw : L;
    const double derechaArea = W - R - gl;
    p.setPen(Qt::black);
    for (size_t i = 1; i <= 5; ++i) {
      const QString titulo = ci.Titulos[i].trimmed();
      if (titulo.isEmpty()) continue;
      const double tam = ci.TamanoTitulos[i] * s;
      p.setFont(FuenteTwips(ci.FuenteTitulos[i], ci.TamanoTitulos[i], ci.NegritaTitulos[i], ci.CursivaTitulos[i]));
      const MedidorPintor med(p);
      const double alto = AltoTexto(p);
      for (const QString& linea : AjustarTextoAncho(titulo, m.AnchoTitulo, med)) {
        const double a = AnchoTexto(p, linea);
        double x = logoIzquierda ? L + lw + gl : L;
        if (ci.AlineacionTitulos[i] == 1) x = derechaArea - a;
        else if (ci.AlineacionTitulos[i] == 2) x = izquierdaArea + (derechaArea - izquierdaArea - a) / 2;
        // y advances even when the text is too small to draw, so the layout is the same at every
        // scale.
        if (tam > 1) Texto(p, x, y, linea);
        y += alto * ci.Interlineado;
      }
      y += alto * ci.LineasTrasTitulo[i];
    }
  }

  // 4. The block.
  const double x0 = L;
  double x1 = L;
  const std::vector<int> columnas = ColumnasPagina(t);
  for (const int c : columnas) x1 += cw(c);

  // 5. Rows drawn: the header rows when repeated, then the page's rows.
  std::vector<int> filas;
  // With 2 header rows and a page of rows 10 to 12, this gives 0, 1, 10, 11, 12 when headers
  // repeat, else 10, 11, 12. The single condition keeps a page that starts inside the headers from
  // listing a row twice.
  for (int r = 0; r <= t.FilaFinal; ++r)
    if ((ci.RepetirCabeceras && r < FR) || r >= t.FilaInicial) filas.push_back(r);
  const double y1 = y0 + h * double(filas.size());

  // 6. Shading, only with lines.
  if (ci.Lineas && ci.Sombreado) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGrisClaro);
    double ancho = 0;
    for (const int c : columnas)
      if (c < FC) ancho += cw(c);
    if (ancho > 0) p.drawRect(QRectF(x0, y0, ancho, y1 - y0));
    if (ci.RepetirCabeceras || t.FilaInicial < FR) p.drawRect(QRectF(x0, y0, x1 - x0, FR * h));
    p.setBrush(Qt::NoBrush);
  }

  // 7. Column lines, double after the last fixed column.
  if (ci.Lineas) {
    double x = x0;
    for (const int c : columnas) {
      x += cw(c);
      Pluma(p, sup, c == FC - 1 ? Doble(sup) : 1);
      Linea(p, x, y0, x, y1);
    }
  }

  // 8. The rows.
  FijarFondoTransparente(p, true);
  double y = y0;
  for (const int r : filas) {
    if (ci.Lineas) {
      Pluma(p, sup, 1);
      Linea(p, x0, y, x1, y);
      // The double line belongs to the top of the previous row, hence y - h. With one repeated
      // header row and a page starting at row 10, it is drawn on reaching row 11, between the
      // header and row 10, and so lies over row 10's shading.
      if (r == FR + 1 || r == t.FilaInicial + 1) {
        Pluma(p, sup, Doble(sup));
        Linea(p, x0, y - h, x1, y - h);
      }
    }
    double izquierda = x0;
    for (const int c : columnas) {
      const double ancho = cw(c);
      const AspectoCelda aspecto = AspectoDeCelda(g, r, c);
      // Unlike step 6, this does not depend on ci.Lineas. The fill covers part of the lines
      // already drawn around the cell, and its own outline puts them back.
      if (ci.Sombreado && aspecto.Sombreada) {
        Pluma(p, sup, 1);
        p.setBrush(kGrisClaro);
        p.drawRect(QRectF(izquierda, y, ancho, h));
        p.setBrush(Qt::NoBrush);
      }
      // On paper a header cell prints bold and a styled one only shaded.
      const bool cabecera = aspecto.Cabecera;
      const double tam = cabecera ? ci.TamanoCabeceras : ci.TamanoCuerpo;
      if (tam * z * s > 1) {
        p.setFont(cabecera ? FuenteTwips(ci.FuenteCabeceras, tam * z, true, false)
                           : FuenteTwips(ci.FuenteCuerpo, tam * z, false, false));
        const double arriba = y + (h - AltoTexto(p)) / 2;
        const int alineacion = aspecto.Alineacion;
        const MedidorPintor med(p);
        // Up to a blank of the cell's font between the text and the column lines, as the
        // grid shows it on the screen: neither a code nor an amount touches a line. A text
        // that fits the column is never cut for that room (a bold header is wider on paper
        // than the grid measured it); one pixel stays.
        const QString completo = g.TextMatrix(r, c);
        const double libre = (ancho - AnchoTexto(p, completo)) / 2;
        // Take a column of 1000, a blank of 60 and a pixel of 15. A text of 700 leaves 150 a side
        // and gets the blank, 60; one of 900 gets 50 and still has its 900; one of 1100 gets 15
        // and is cut to 970 at most.
        const double margen = std::max(sup.PixelTwips, std::min(AnchoTexto(p, QStringLiteral(" ")), libre));
        const QString texto =
            RecortarTextoAncho(completo, std::min(g.ColWidth(c) * z, ancho - 2 * margen), med);
        const double a = AnchoTexto(p, texto);
        double x = izquierda + margen;
        if (alineacion == 1) x = izquierda + ancho - a - margen;
        else if (alineacion == 2) x = izquierda + (ancho - a) / 2;
        p.setPen(Qt::black);
        Texto(p, x, arriba, texto);
      }
      izquierda += ancho;
    }
    y += h;
  }

  // 9. The frame.
  if (ci.Lineas) {
    // Drawn last so that the thick border covers the ends of the thin row and column lines.
    Pluma(p, sup, Doble(sup));
    p.drawRect(QRectF(x0, y0, x1 - x0, y1 - y0));
    Pluma(p, sup, 1);
  }
}

// Call it after the painter has begun, since begin resets the transform. At 600 dpi the scale is
// 600/1440, a pixel is 2.4 twips and a thin line is 2 pixels. A printer that reports no resolution
// is taken as 1200 dpi.
SuperficiePagina PrepararPintorImpresora(QPainter& p, QPrinter& impresora) {
  const double dpi = impresora.resolution() > 0 ? impresora.resolution() : 1200;
  p.scale(dpi / 1440.0, dpi / 1440.0);
  SuperficiePagina s;
  s.Escala = 1;
  s.Impresora = true;
  s.PixelTwips = 1440.0 / dpi;
  // Lines of one printer pixel vanish at high resolutions: at least 1/300 inch.
  s.GrosorPixel = std::max(1.0, std::round(dpi / 300.0));
  return s;
}

void ImprimirLogo(QPainter& p, double x, double y, double ancho, double alto, const QImage& logo) {
  if (logo.isNull()) return;
  const QRectF destino = (ancho > 0 && alto > 0)
                             ? QRectF(x, y, ancho, alto)
                             : QRectF(x, y, logo.width() * double(kTwipsPorPixel), logo.height() * double(kTwipsPorPixel));
  p.save();
  p.drawImage(destino, logo);
  p.restore();
}

void FijarEtiquetaProgresoImpresion(QLabel* etiqueta) { Progreso() = etiqueta; }

QString TextoProgresoPagina(int k, int total, int porcentaje) {
  return QStringLiteral("Pag %1/%2 (%3%)").arg(k).arg(total).arg(porcentaje);
}

namespace {
void MostrarProgreso(const QString& texto) {
  QLabel* l = Progreso();
  if (!l) return;
  l->setText(texto);
  l->setVisible(true);
  // Paints at once: the drawing loops do not return to the event loop, so a queued update would
  // show too late.
  l->repaint();
}
void OcultarProgreso() {
  if (QLabel* l = Progreso()) l->setVisible(false);
}
}  // namespace

// Excluded pages keep their number. With 5 pages and page 2 excluded, the third prints "Pag. 3 de
// 5" while the label shows "Pag 2/4 (50%)". When every page is excluded no job is started and the
// result is true.
bool ImprimirPaginas() {
  EstadoPaginas& e = Paginas();
  int incluidas = 0;
  for (const PaginaTabla& t : e.TablaPaginas)
    if (t.Excluida != -1) ++incluidas;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MostrarProgreso(QStringLiteral("0%"));
  QPrinter& impresora = ImpresoraSistema();
  impresora.setCopyCount(1);
  impresora.setDocName(QStringLiteral("VELMARA"));
  bool correcto = true;
  if (incluidas > 0) {
    QPainter p;
    if (!p.begin(&impresora)) {
      correcto = false;
    } else {
      const SuperficiePagina s = PrepararPintorImpresora(p, impresora);
      int cuenta = 0;
      for (int k = 1; k <= e.TotalPaginas; ++k) {
        if (e.TablaPaginas[size_t(k - 1)].Excluida == -1) continue;
        // Starting the painter already opens the first sheet, so a new one is asked for only from
        // the second printed page on; otherwise the job would begin with a blank sheet.
        if (cuenta > 0 && !impresora.newPage()) {
          correcto = false;
          break;
        }
        ++cuenta;
        MostrarProgreso(TextoProgresoPagina(cuenta, incluidas, 100 * cuenta / incluidas));
        DibujarPagina(p, k, s);
      }
      FijarFondoTransparente(p, false);
      if (!p.end()) correcto = false;
      AjustarArchivoImpreso(impresora);
    }
  }
  OcultarProgreso();
  // Undone before the message box, so that the user does not answer it under a wait cursor. Each
  // path through the function comes by here.
  QApplication::restoreOverrideCursor();
  if (!correcto)
    MsgBox(QStringLiteral("No fue posible imprimir en ") + DescripcionImpresora(), Msg::Exclamacion,
           QStringLiteral("Error de Impresión"));
  return correcto;
}

// The pages are laid out before the logo is placed and anything is drawn. The window is a local
// object, so Mostrar must not return until the user has closed it.
void PresentarPaginas(QWidget* padre) {
  frmPreview v(padre);
  v.DisponerPaginas();
  UbicarLogo();
  MostrarProgreso(QStringLiteral("0%"));
  v.DibujarPaginas([](int k, int total) { MostrarProgreso(TextoProgresoPagina(k, total, 100 * k / total)); });
  OcultarProgreso();
  v.Mostrar();
}

namespace {
// The constant exists for its initialiser, which registers the reset at program start. The reset
// drops the logo and forgets the label without deleting it.
[[maybe_unused]] const bool kReinicioRegistrado = EstadoProceso::Registrar(CapaEstado::Ventanas, "dibujo_paginas", [] {
  LogoImpresion() = QImage();
  Progreso() = nullptr;
  ReiniciarImpresora();
  ReiniciarValoresImpresionDocumento();
});
}  // namespace

}  // namespace velmara
