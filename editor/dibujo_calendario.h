// Drawing a month: on the calendar window's picture, or as a page on a printer or a PDF
// file. Both fill the month grid first (ArmarMes).
#pragma once
#include <QFont>
#include <QPixmap>

#include "editor/calendario.h"

class QPainter;
class QPrinter;

namespace velmara {

// The width and height in pixels of the digit "0" in the calendar font.
QSize MedirCaracter(const QFont& fuente);

// The screen picture of the month (TamanoCalendario of the font's digit): the title band
// with the month, the year and the closing "X", the weekday initials, the day numbers.
QPixmap DibujarCalendario(const MesCalendario& mes, const QFont& fuente);

// The highlighted day over the month's picture: a filled box, red or blue, with the day
// number in the background colour.
void ResaltarDia(QPixmap* imagen, const MesCalendario& mes, int fila, int columna, bool rojo, const QFont& fuente);

// Where the printed month put its rows, in device units (tests compare layouts).
struct PaginaCalendario {
  double Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;  // printable area
  double AnchoColumna = 0, AltoFila = 0;
  double AltoDigito = 0;   // of the 24-point title font
  int Semanas = 0;         // week rows drawn
};

// Prints the month as one page (margins 1.5 cm, 4 cm at the bottom). False when the
// device could not be drawn on (a PDF file that cannot be written, a missing printer).
// The full six-row layout is used on paper.
bool DibujarCalendario(int anio, int mes, QPrinter* superficie, PaginaCalendario* pagina = nullptr);
// The page itself on any painter whose device is the whole sheet.
PaginaCalendario DibujarPaginaCalendario(QPainter& p, int anio, int mes);

// The font of the printed month: a wide sans face that every Debian desktop has.
inline constexpr const char* FuenteCalendarioImpreso = "DejaVu Sans";

}  // namespace velmara
