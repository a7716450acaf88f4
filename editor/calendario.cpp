/*
 * Works out the month grid, the effect of a key step, the window's place and the meaning of a
 * click, without touching a widget. ArmarMes builds the grid that DarPaso and TocarCalendario
 * read, so a step to another month or year calls for a new grid before the next one. Holiday marks
 * are copied into the grid, and a grid already built does not show a later AlternarFestivo.
 */
#include "editor/calendario.h"

#include <QDate>
#include <algorithm>

#include "kernel/fechas.h"
#include "kernel/estado_proceso.h"

namespace velmara {

// Built on first use, so code that runs during start-up can call it too.
ServiciosCalendario& ServiciosFechas() {
  static ServiciosCalendario s;
  return s;
}

void ReiniciarServiciosFechas() { ServiciosFechas() = ServiciosCalendario(); }

QString NombreMes(int mes) {
  static const char* const nombres[12] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                          "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  if (mes < 1 || mes > 12) return {};
  return QString::fromUtf8(nombres[mes - 1]);
}

int DiasDelMes(int anio, int mes) {
  switch (mes) {
    case 2: return EsBisiesto(anio) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    // A month outside 1 to 12 also ends here; it is not refused.
    default: return 31;
  }
}

// Empty cells hold 0, so the test for a positive day keeps 0 from matching one. The outputs are
// left untouched on false.
bool MesCalendario::Celda(int dia, int* fila, int* columna) const {
  for (int f = 0; f < Filas; ++f)
    for (int c = 0; c < 7; ++c)
      if (Dia[f][c] == dia && dia > 0) {
        *fila = f;
        *columna = c;
        return true;
      }
  return false;
}

MesCalendario ArmarMes(int anio, int mes, bool compacto) {
  MesCalendario m;
  m.Anio = anio;
  m.Mes = mes;
  m.Compacto = compacto;
  m.Filas = compacto ? 5 : 6;
  m.DiasMes = DiasDelMes(anio, mes);
  // Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday 0 and Saturday 6.
  int columna = QDate(anio, mes, 1).dayOfWeek() % 7;  // Sunday first
  int fila = 0;
  for (int d = 1; d <= m.DiasMes; ++d) {
    m.Dia[fila][columna] = d;
    m.NoHabil[fila][columna] = EsDiaNoHabil(int16_t(anio), int16_t(mes), int16_t(d));
    m.SemanasUsadas = std::max(m.SemanasUsadas, fila + 1);
    // In a 31-day month that starts on Saturday, day 29 ends the fifth row. The compact grid then
    // puts 30 and 31 in columns 0 and 1 of the first row, which are free because day 1 stands in
    // column 6.
    if (++columna == 7) {
      columna = 0;
      if (++fila == m.Filas) fila = 0;  // compact: the sixth week shares the first row
    }
  }
  return m;
}

void AlternarFestivo(const QString& fecha) {
  // Loaded first, so that the change is made to the full table.
  if (!EstadoFestivos().FestivosCargados) CargarFestivos();
  auto& l = EstadoFestivos().Festivos;
  const std::string f = fecha.toStdString();
  // The search needs the list in ascending order, and its result serves both as the place to erase
  // and as the place to insert. YYYYMMDD text sorts by date.
  auto i = std::lower_bound(l.begin(), l.end(), f);
  if (i != l.end() && *i == f)
    l.erase(i);
  else
    l.insert(i, f);
}

QString DiaCalendario::Texto() const {
  return QStringLiteral("%1%2%3")
      .arg(Anio, 4, 10, QLatin1Char('0'))
      .arg(Mes, 2, 10, QLatin1Char('0'))
      .arg(Dia, 2, 10, QLatin1Char('0'));
}

namespace {

DiaCalendario Partes(const QString& fecha) {
  return {fecha.left(4).toInt(), fecha.mid(4, 2).toInt(), fecha.mid(6, 2).toInt()};
}

// The years the calendar walks through; outside them the date functions do not reach.
constexpr int PrimerAnio = 100;
constexpr int UltimoAnio = 9999;

int AnioEnRango(int anio) {
  if (anio < PrimerAnio) return UltimoAnio;
  if (anio > UltimoAnio) return PrimerAnio;
  return anio;
}

}  // namespace

DiaCalendario DiaInicialCalendario(const QString& fecha, const QString& hoy) {
  QString f = fecha.trimmed();
  if (!f.isEmpty() && ValidarFecha(f.toStdString())) {
    DiaCalendario d = Partes(f);
    // A valid date before year 100 also gives way to today, since the steps do not reach such
    // years.
    if (d.Anio >= PrimerAnio) return d;
  }
  return Partes(hoy);
}

DiaCalendario DarPaso(const DiaCalendario& d, PasoCalendario paso, const MesCalendario& mes, const QString& hoy) {
  DiaCalendario r = d;
  const int dias = DiasDelMes(d.Anio, d.Mes);
  switch (paso) {
    case PasoCalendario::DiaAnterior:
      r.Dia = d.Dia > 1 ? d.Dia - 1 : dias;
      return r;
    case PasoCalendario::DiaSiguiente:
      r.Dia = d.Dia < dias ? d.Dia + 1 : 1;
      return r;
    case PasoCalendario::SemanaAnterior:
    case PasoCalendario::SemanaSiguiente: {
      int fila = 0, columna = 0;
      // A grid that does not hold the day leaves the date unchanged.
      if (!mes.Celda(d.Dia, &fila, &columna)) return r;
      const int paso1 = paso == PasoCalendario::SemanaAnterior ? -1 : 1;
      // The loop has no counter. It ends at the latest after a full lap, because the starting cell
      // holds a day. With day 1 on a Saturday, going down from 29 skips the empty sixth row and
      // lands on 1.
      for (int f = fila + paso1;; f += paso1) {
        if (f < 0) f = mes.Filas - 1;
        if (f >= mes.Filas) f = 0;
        if (mes.Dia[f][columna] > 0) {
          r.Dia = mes.Dia[f][columna];
          return r;
        }
      }
    }
    // Steps of a month or a year break instead of returning, so that they reach the loop that
    // lowers the day: 31 March 2024 goes to 29 February.
    case PasoCalendario::MesAnterior:
      if (--r.Mes < 1) {
        r.Mes = 12;
        r.Anio = AnioEnRango(r.Anio - 1);
      }
      break;
    case PasoCalendario::MesSiguiente:
      if (++r.Mes > 12) {
        r.Mes = 1;
        r.Anio = AnioEnRango(r.Anio + 1);
      }
      break;
    case PasoCalendario::AnioAnterior:
      r.Anio = AnioEnRango(r.Anio - 1);
      break;
    case PasoCalendario::AnioSiguiente:
      r.Anio = AnioEnRango(r.Anio + 1);
      break;
    case PasoCalendario::Hoy:
      return Partes(hoy);
  }
  while (r.Dia > DiasDelMes(r.Anio, r.Mes)) --r.Dia;
  return r;
}

QSize TamanoCalendario(int anchoCaracter, int altoCaracter, bool compacto) {
  // Seven columns of three characters plus one spare. A digit of 8 by 16 gives 179 by 131, or 179
  // by 115 when compact.
  return {(7 * 3 + 1) * anchoCaracter + 3, (compacto ? 7 : 8) * altoCaracter + 3};
}

QPoint UbicarCalendario(int izquierdaTwips, int arribaTwips, const QSize& ventana, const QRect& pantalla) {
  int x = izquierdaTwips / TwipsPorPixel;
  int y = arribaTwips / TwipsPorPixel;
  const int derecha = pantalla.x() + pantalla.width();
  const int abajo = pantalla.y() + pantalla.height();
  if (x + ventana.width() > derecha) x = derecha - ventana.width();
  if (y + ventana.height() > abajo) y = abajo - ventana.height();
  // Applied last, so a window larger than the screen keeps its top-left corner visible.
  return {std::max(x, pantalla.x()), std::max(y, pantalla.y())};
}

ToqueCalendario TocarCalendario(QPoint p, int anchoCaracter, int altoCaracter, int anchoImagen,
                                const MesCalendario& mes) {
  ToqueCalendario t;
  // The sizes are divisors below, so zero must be turned away here.
  if (p.x() < 0 || p.y() < 0 || anchoCaracter <= 0 || altoCaracter <= 0) return t;
  const int renglon = p.y() / altoCaracter;
  if (renglon == 0) {
    // The closing area is a square at the right end of the title row: with a height of 16 and a
    // width of 179 it starts at x 163.
    t.tipo = p.x() >= anchoImagen - altoCaracter ? ToqueCalendario::Cerrar : ToqueCalendario::Arrastrar;
    return t;
  }
  // The title and the weekday names take the first two rows, so a click on the names gives -1 and
  // touches nothing.
  const int fila = renglon - 2;
  const int columna = p.x() / (3 * anchoCaracter);
  if (fila < 0 || fila >= mes.Filas || columna > 6) return t;
  if (mes.Dia[fila][columna] == 0) return t;
  t.tipo = ToqueCalendario::Dia;
  t.fila = fila;
  t.columna = columna;
  return t;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The variable exists for its initialiser, which registers the reset during start-up; its value is
// not read.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "servicios_fechas", &ReiniciarServiciosFechas);
}  // namespace

}  // namespace velmara
