// The month calendar without widgets: the request and answer of the calendar window, the
// month grid it shows, its key steps, where the window goes and what a click touches.
// The window (editor/ventana_calendario.h) and the drawing (editor/dibujo_calendario.h)
// build on this; tests call it directly.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

#include "platform/entorno.h"  // TwipsPorPixel
#include "platform/medida_texto.h"

namespace velmara {

// Request and answer of the calendar window, filled by the caller before showing it.
struct PeticionFechaReg {
  QString Fecha;        // in: "YYYYMMDD" to show (blank or invalid: today); out: chosen date, "" cancelled
  QString Fuente;       // calendar font; "" = the screen font
  int Tamano = 0;       // points; 0 = 8
  bool Negrita = false;
  int Izquierda = 0;    // wanted screen position of the window, in twips
  int Arriba = 0;
  int Compacto = 0;     // -1: seven text rows (title, weekday row, five week rows)
  bool EditarFestivos = false;  // a double click adds or takes out the day in the holidays table
};

// What the calendar and the date dialogs take from the program around them. The main
// window fills it at start-up; by default the calendar uses the application's font,
// the serif face below and no help.
struct ServiciosCalendario {
  QString FuentePantalla;                    // "" = the application's font
  QString FuenteSerif = MapearFuente(QStringLiteral("MS Serif"));  // what this system draws it with
  std::function<void(int tema, const QString& ventana)> MostrarAyuda;  // F1: the help topic and the window's name
};
ServiciosCalendario& ServiciosFechas();
void ReiniciarServiciosFechas();

// "Enero" .. "Diciembre"; empty outside 1..12.
QString NombreMes(int mes);
// 28/29, 30 or 31.
int DiasDelMes(int anio, int mes);

// One month as the calendar shows it: week rows from the top, weekday columns from
// Sunday. Indexes are 0-based here (row 0 is the first week row, column 0 is Sunday).
struct MesCalendario {
  int Anio = 0, Mes = 0;
  int DiasMes = 0;
  bool Compacto = false;
  int Filas = 6;            // week rows of the grid: 6, or 5 in the compact layout
  int SemanasUsadas = 0;    // week rows that hold days
  int Dia[6][7] = {};       // day number, 0 for an empty cell
  bool NoHabil[6][7] = {};  // Sunday or a listed holiday
  // Cell of a day of the month; false when the day is not in the grid.
  bool Celda(int dia, int* fila, int* columna) const;
};

// Fills the grid of the month: day 1 under its weekday, a new row after Saturday; in the
// compact layout a sixth week continues in the first row's empty cells. Holidays come
// from the program folder's table (EsDiaNoHabil).
MesCalendario ArmarMes(int anio, int mes, bool compacto);

// Adds the date to the holidays table in memory (kept ascending), or takes it out when it
// is there. The caller writes the table (GrabarFestivos).
void AlternarFestivo(const QString& fecha);

// The shown date of the calendar.
struct DiaCalendario {
  int Anio = 0, Mes = 0, Dia = 0;
  QString Texto() const;  // "YYYYMMDD"
};
// The request's date when valid, else today.
DiaCalendario DiaInicialCalendario(const QString& fecha, const QString& hoy);

enum class PasoCalendario {
  DiaAnterior, DiaSiguiente,      // Left, Right: wrap inside the month
  SemanaAnterior, SemanaSiguiente,  // Up, Down: same weekday, wrapping between first and last rows
  MesAnterior, MesSiguiente,      // Page Up, Page Down
  AnioAnterior, AnioSiguiente,    // Ctrl+Up, Ctrl+Down
  Hoy,                            // Home
};
// One key step on the shown date (mes is the grid of the shown month). After a change of
// month or year the day is lowered until it exists; the year wraps from 100 to 9999.
DiaCalendario DarPaso(const DiaCalendario& d, PasoCalendario paso, const MesCalendario& mes, const QString& hoy);

// Size of the calendar picture for the width and height of the digit "0" of its font.
QSize TamanoCalendario(int anchoCaracter, int altoCaracter, bool compacto);

// Top-left corner in pixels of a window of the given size asked at (left, top) twips:
// moved left (up) so that it ends at the screen's right (bottom) edge when it would not
// fit, and never left of (above) the screen's corner.
QPoint UbicarCalendario(int izquierdaTwips, int arribaTwips, const QSize& ventana, const QRect& pantalla);

// What a click on the calendar picture touches.
struct ToqueCalendario {
  enum Tipo { Nada, Cerrar, Arrastrar, Dia } tipo = Nada;
  int fila = -1, columna = -1;  // for Dia: the grid cell
};
ToqueCalendario TocarCalendario(QPoint punto, int anchoCaracter, int altoCaracter, int anchoImagen,
                                const MesCalendario& mes);

}  // namespace velmara
