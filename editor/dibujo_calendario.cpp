/*
 * Draws a month grid in two ways: as a pixmap measured in digits of its font, and as a page
 * measured in centimetres of its device. On screen the whole month is painted once and ResaltarDia
 * then paints single days over it; both share the same cell arithmetic, so they need the same
 * font. On paper the printer is set up first, the page is drawn through a painter, and the output
 * is finished last. In both, a day of 0 is an empty cell and NoHabil turns the number red.
 */
#include "editor/dibujo_calendario.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "platform/impresora.h"

namespace velmara {

namespace {

const QColor kRojo(255, 0, 0);
const QColor kAzulOscuro(0, 0, 128);
const QColor kAzulClaro(0, 0, 255);
const QColor kGris(192, 192, 192);
const QColor kFondo(Qt::white);

const char* const kIniciales[7] = {"D", "L", "M", "M", "J", "V", "S"};
// Indexed by grid column, with Sunday at 0. The accents are why the texts are read as UTF-8.
const char* const kDias[7] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};

// The cell box of a day on the screen picture: the two digit places left of the
// column's right edge, a little wider.
QRect CajaDia(int fila, int columna, int cw, int ch) {
  // Columns are three digits wide, and two text rows stand above the first week. With cw 7 and ch
  // 14, the first cell's right edge is 21 and its box runs from x 5 for 18 pixels, at y 28.
  const int derecha = 3 * (columna + 1) * cw;
  return QRect(derecha - 2 * cw - 2, (2 + fila) * ch, 2 * cw + 4, ch);
}

void TextoDia(QPainter& p, const MesCalendario& m, int fila, int columna, int cw, int ch) {
  const int derecha = 3 * (columna + 1) * cw;
  // Right-aligned to the same edge that CajaDia uses, so a two-digit number sits in its box with 2
  // pixels to spare on each side.
  p.drawText(QRect(derecha - 3 * cw, (2 + fila) * ch, 3 * cw, ch), Qt::AlignRight | Qt::AlignVCenter,
             QString::number(m.Dia[fila][columna]));
}

}  // namespace

QSize MedirCaracter(const QFont& fuente) {
  QFontMetrics fm(fuente);
  return {fm.horizontalAdvance(QLatin1Char('0')), fm.height()};
}

QPixmap DibujarCalendario(const MesCalendario& m, const QFont& fuente) {
  const QSize c = MedirCaracter(fuente);
  const int cw = c.width(), ch = c.height();
  const QSize tam = TamanoCalendario(cw, ch, m.Compacto);
  QPixmap imagen(tam);
  imagen.fill(kFondo);
  QPainter p(&imagen);
  p.setFont(fuente);
  const int ancho = tam.width();

  // Title band: month at the left, year ending one row before the closing button.
  p.fillRect(QRect(0, 0, ancho, ch), kAzulClaro);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, ancho, ch), Qt::AlignLeft | Qt::AlignVCenter, u' ' + NombreMes(m.Mes));
  p.drawText(QRect(0, 0, ancho - ch, ch), Qt::AlignRight | Qt::AlignVCenter, QString::number(m.Anio) + u' ');

  // The closing button: raised grey square with an "X".
  const QRect boton(ancho - ch, 0, ch - 1, ch - 1);
  p.fillRect(boton, kGris);
  p.setPen(Qt::black);
  p.drawRect(boton);
  p.setPen(Qt::white);
  // White lines inside the top and left borders give the raised look.
  p.drawLine(boton.left() + 1, boton.top() + 1, boton.right() - 1, boton.top() + 1);
  p.drawLine(boton.left() + 1, boton.top() + 1, boton.left() + 1, boton.bottom() - 1);
  p.setPen(Qt::black);
  p.drawText(boton, Qt::AlignCenter, QStringLiteral("X"));

  // Weekday initials, Sunday in red.
  p.fillRect(QRect(0, ch, ancho, ch), kGris);
  for (int j = 0; j < 7; ++j) {
    p.setPen(j == 0 ? kRojo : kAzulOscuro);
    p.drawText(QRect(3 * j * cw, ch, 3 * cw, ch), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(kIniciales[j]));
  }

  for (int f = 0; f < m.Filas; ++f)
    for (int j = 0; j < 7; ++j) {
      if (m.Dia[f][j] == 0) continue;
      p.setPen(m.NoHabil[f][j] ? kRojo : kAzulOscuro);
      TextoDia(p, m, f, j, cw, ch);
    }
  return imagen;
}

void ResaltarDia(QPixmap* imagen, const MesCalendario& m, int fila, int columna, bool rojo, const QFont& fuente) {
  // A negative row or column means no day and must be caught before Dia is indexed. The caller
  // keeps both within the grid at the upper end.
  if (fila < 0 || columna < 0 || m.Dia[fila][columna] == 0) return;
  const QSize c = MedirCaracter(fuente);
  QPainter p(imagen);
  p.setFont(fuente);
  // This paints over the picture for good; to move the highlight, start again from a picture
  // without it.
  p.fillRect(CajaDia(fila, columna, c.width(), c.height()), rojo ? kRojo : kAzulOscuro);
  p.setPen(kFondo);
  TextoDia(p, m, fila, columna, c.width(), c.height());
}

PaginaCalendario DibujarPaginaCalendario(QPainter& p, int anio, int mes) {
  const MesCalendario m = ArmarMes(anio, mes, false);
  QPaintDevice* hoja = p.device();
  // At 600 dots per inch a centimetre is about 236 units, so the 1.5 cm margin is about 354.
  const double ppcX = hoja->logicalDpiX() / 2.54;  // device units per centimetre
  const double ppcY = hoja->logicalDpiY() / 2.54;
  const double ancho = hoja->width(), alto = hoja->height();
  const double izquierda = 1.5 * ppcX, arriba = 1.5 * ppcY;
  const double anchoUtil = ancho - 2 * 1.5 * ppcX;
  const double altoUtil = alto - arriba - 4 * ppcY;

  QFont titulo(QString::fromLatin1(FuenteCalendarioImpreso), 24, QFont::Bold);
  QFont semana(QString::fromLatin1(FuenteCalendarioImpreso), 14);
  QFont numeros(QString::fromLatin1(FuenteCalendarioImpreso), 20, QFont::Bold);
  // Measured for the sheet's device: a point size covers more units on a printer than on a screen,
  // and screen metrics would make the bands too low.
  const double altoDigito = QFontMetricsF(titulo, hoja).height();
  const double anchoColumna = anchoUtil / 7;
  // At least one row, as the height is divided by this number below.
  const int semanas = std::max(m.SemanasUsadas, 1);
  // Two bands of the title's height are set aside, for the title and the weekday names. A usable
  // height of 3000 with bands of 100 and five weeks gives rows of 560.
  const double altoFila = (altoUtil - 2 * altoDigito) / semanas;

  p.setPen(Qt::black);
  p.setFont(titulo);
  p.drawText(QRectF(izquierda, arriba, anchoUtil, altoDigito), Qt::AlignHCenter | Qt::AlignTop,
             NombreMes(mes) + u' ' + QString::number(anio));

  p.setFont(semana);
  for (int j = 0; j < 7; ++j) {
    p.setPen(j == 0 ? kRojo : QColor(Qt::black));
    p.drawText(QRectF(izquierda + j * anchoColumna, arriba + altoDigito, anchoColumna, altoDigito),
               Qt::AlignHCenter | Qt::AlignBottom, QString::fromUtf8(kDias[j]));
  }

  const double arribaSemanas = arriba + 2 * altoDigito;
  p.setFont(numeros);
  for (int f = 0; f < semanas; ++f)
    for (int j = 0; j < 7; ++j) {
      if (m.Dia[f][j] == 0) continue;
      p.setPen(m.NoHabil[f][j] ? kRojo : QColor(Qt::black));
      // The shift of one millimetre keeps the number off the column's left rule.
      p.drawText(QRectF(izquierda + j * anchoColumna + 0.1 * ppcX, arribaSemanas + f * altoFila, anchoColumna, altoFila),
                 Qt::AlignLeft | Qt::AlignTop, QString::number(m.Dia[f][j]));
    }

  QPen linea(Qt::black);
  // Three dots at 600 per inch, kept in proportion elsewhere: 1.5 at 300.
  linea.setWidthF(hoja->logicalDpiX() * 3.0 / 600.0);
  p.setPen(linea);
  // One rule more than there are rows, to close the grid at the bottom; the columns below do the
  // same.
  for (int f = 0; f <= semanas; ++f)
    p.drawLine(QPointF(izquierda, arribaSemanas + f * altoFila), QPointF(izquierda + anchoUtil, arribaSemanas + f * altoFila));
  for (int j = 0; j <= 7; ++j)
    p.drawLine(QPointF(izquierda + j * anchoColumna, arribaSemanas),
               QPointF(izquierda + j * anchoColumna, arribaSemanas + semanas * altoFila));
  // The values follow the order in which PaginaCalendario declares its members; a change there
  // must be made here too.
  return {izquierda, arriba, anchoUtil, altoUtil, anchoColumna, altoFila, altoDigito, semanas};
}

bool DibujarCalendario(int anio, int mes, QPrinter* impresora, PaginaCalendario* pagina) {
  // Full page with no margins makes the painter's origin the corner of the paper and the device's
  // size the whole sheet, which the page's own margins count on. Both are set before painting
  // begins.
  impresora->setFullPage(true);
  impresora->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter p;
  if (!p.begin(impresora)) return false;
  const PaginaCalendario pg = DibujarPaginaCalendario(p, anio, mes);
  // Ending the painter completes the output, so it comes before AjustarArchivoImpreso. A failure
  // here still fills pagina, unlike a failure to begin.
  const bool bien = p.end();
  AjustarArchivoImpreso(*impresora);
  if (pagina) *pagina = pg;
  return bien;
}

}  // namespace velmara
