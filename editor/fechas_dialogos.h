// What the process-date, period and schedule-dates dialogs decide, without widgets: the
// lists they offer, the date they open on, the checks of their Aceptar buttons in order,
// where their ">>" buttons put the calendar, and the period file.
#pragma once
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace velmara {

// The day (1..31), month ("Enero".."Diciembre") and year (1980..2040) lists. A year
// outside the list (extra) is added in its place, so that a date given from outside
// those years is shown and kept as it is.
QStringList ListaDias();
QStringList ListaMeses();
QStringList ListaAnios(int extra = 0);

// What one row of lists holds: the texts shown (typed or chosen) and the year list.
struct FilaFecha {
  QString Dia, Mes, Anio;
  QStringList Anios;  // the row's year list (ListaAnios with its extra year)
};
// The list item identical to the text; -1 when none (the list then has no selection).
int ElegidoEnLista(const QStringList& lista, const QString& texto);
// The row's texts for a date "YYYYMMDD".
FilaFecha FilaDeFecha(const QString& fecha);

// A date given to a dialog: itself when 8 characters and valid, else today.
QString FechaONormal(const QString& fecha, const QString& hoy);
// The period given to the period dialog: 17 characters, each half valid (today in place
// of an invalid one), the earlier first.
QString NormalizarPeriodo(const QString& periodo, const QString& hoy);

// The answer of an Aceptar check: the message that refuses (empty when accepted) and
// the value accepted; on a refusal, the list the user must put right (row 0 or 1; list
// day, month or year), where the keyboard goes after the message.
enum class CampoFecha { Dia, Mes, Anio };
struct ComprobacionFechas {
  QString Mensaje;
  QString Valor;
  int Fila = 0;
  CampoFecha Lista = CampoFecha::Dia;
  bool Aceptada() const { return Mensaje.isEmpty(); }
};
// "Fecha de Proceso": year, month and day selected, then a valid date.
ComprobacionFechas ComprobarFechaProceso(const FilaFecha& fila);
// "Período de proceso": years, months and days of both rows, the start, the end; the
// value is start "-" end with the earlier first.
ComprobacionFechas ComprobarPeriodo(const FilaFecha& desde, const FilaFecha& hasta);
// "Fechas del Cronograma": both texts trimmed, present and valid; the value is
// start "-" end as typed (trimmed).
ComprobacionFechas ComprobarFechasCronograma(const QString& inicio, const QString& fin);

// The period file of the program folder, rewritten with the one accepted period (CR LF);
// the old file stays whole when the write fails.
QString RutaPeriodo();
bool GrabarPeriodo(const QString& periodo);

// Where a ">>" button puts the calendar, in twips: two pixels right of the button, level
// with its top. exterior and interior are the dialog's outer and inner rectangles on the
// screen, boton the button's rectangle inside the dialog's client area.
QPoint UbicacionJuntoBoton(const QRect& exterior, const QRect& interior, const QRect& boton);

}  // namespace velmara
