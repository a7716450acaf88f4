/*
 * Decides what the date dialogs offer and accept, with no widget involved: an opening date becomes
 * list texts, and the texts chosen become a checked date again. FilaDeFecha and LeerFila are the
 * two directions of that path and rely on the same day, month and year lists. Dates travel as
 * eight-character YYYYMMDD text and periods as two of them joined by a dash, so plain text
 * comparison puts them in order. A check answers with a message and the row to correct, or with an
 * empty message and the accepted value.
 */
#include "editor/fechas_dialogos.h"

#include <utility>

#include "editor/calendario.h"
#include "kernel/archivos.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/fechas.h"
#include "platform/carpetas.h"

namespace velmara {

namespace {
constexpr int PrimerAnioLista = 1980;
constexpr int UltimoAnioLista = 2040;

bool Valida(const QString& f) { return f.size() == 8 && ValidarFecha(f.toStdString()); }
}  // namespace

QStringList ListaDias() {
  QStringList l;
  for (int d = 1; d <= 31; ++d) l << QString::number(d);
  return l;
}

QStringList ListaMeses() {
  QStringList l;
  for (int m = 1; m <= 12; ++m) l << NombreMes(m);
  return l;
}

// An extra of 1975 goes before 1980 and one of 2050 after 2040, keeping the list ascending; 2000
// or 0 adds nothing.
QStringList ListaAnios(int extra) {
  QStringList l;
  if (extra > 0 && extra < PrimerAnioLista) l << QString::number(extra);
  for (int a = PrimerAnioLista; a <= UltimoAnioLista; ++a) l << QString::number(a);
  if (extra > UltimoAnioLista) l << QString::number(extra);
  return l;
}

int ElegidoEnLista(const QStringList& lista, const QString& texto) { return int(lista.indexOf(texto)); }

// Going through numbers drops leading zeros, as the lists have none: 20240305 gives day 5, the
// third month's name and year 2024. Text that is no number reads as 0, so the date should be
// normalised first.
FilaFecha FilaDeFecha(const QString& fecha) {
  FilaFecha f;
  const int anio = fecha.left(4).toInt();
  f.Anio = QString::number(anio);
  f.Mes = NombreMes(fecha.mid(4, 2).toInt());
  f.Dia = QString::number(fecha.mid(6, 2).toInt());
  f.Anios = ListaAnios(anio);
  return f;
}

QString FechaONormal(const QString& fecha, const QString& hoy) { return Valida(fecha) ? fecha : hoy; }

QString NormalizarPeriodo(const QString& periodo, const QString& hoy) {
  // Seventeen is 8 + 1 + 8. A period of another length becomes today to today; with the right
  // length, each half is judged alone.
  QString p = periodo.size() == 17 ? periodo : hoy + u'-' + hoy;
  QString desde = FechaONormal(p.left(8), hoy);
  QString hasta = FechaONormal(p.right(8), hoy);
  if (desde > hasta) std::swap(desde, hasta);
  return desde + u'-' + hasta;
}

namespace {

// The selected year, month and day of a row (0 for a list without selection).
struct Elegidos {
  int anio = 0, mes = 0, dia = 0;
};

Elegidos LeerFila(const FilaFecha& f) {
  Elegidos e;
  // A row filled without its year list is read against the standard years.
  const QStringList anios = f.Anios.isEmpty() ? ListaAnios() : f.Anios;
  const int ia = ElegidoEnLista(anios, f.Anio);
  const int im = ElegidoEnLista(ListaMeses(), f.Mes);
  const int id = ElegidoEnLista(ListaDias(), f.Dia);
  if (ia >= 0) e.anio = anios[ia].toInt();
  // Position gives the number, so month names need no parsing; the year is read from its text
  // because an extra year can shift positions.
  if (im >= 0) e.mes = im + 1;
  if (id >= 0) e.dia = id + 1;
  return e;
}

QString Componer(const Elegidos& e) { return DiaCalendario{e.anio, e.mes, e.dia}.Texto(); }

const QString kDebeAnio = QStringLiteral("Debe elegir un Año");
const QString kDebeMes = QStringLiteral("Debe elegir un Mes");
const QString kDebeDia = QStringLiteral("Debe elegir un Día");

}  // namespace

ComprobacionFechas ComprobarFechaProceso(const FilaFecha& fila) {
  const Elegidos e = LeerFila(fila);
  if (e.anio == 0) return {kDebeAnio, {}, 0, CampoFecha::Anio};
  if (e.mes == 0) return {kDebeMes, {}, 0, CampoFecha::Mes};
  if (e.dia == 0) return {kDebeDia, {}, 0, CampoFecha::Dia};
  const QString f = Componer(e);
  // The lists allow combinations such as 31 February; they are refused here.
  if (!Valida(f)) return {QStringLiteral("La fecha indicada [") + f + QStringLiteral("] no es válida"), {}};
  return {{}, f};
}

ComprobacionFechas ComprobarPeriodo(const FilaFecha& desde, const FilaFecha& hasta) {
  const Elegidos a = LeerFila(desde), b = LeerFila(hasta);
  // The kind of list goes before the row: with no day in row 0 and no year in row 1, the year of
  // row 1 is reported first.
  if (a.anio == 0 || b.anio == 0) return {kDebeAnio, {}, a.anio == 0 ? 0 : 1, CampoFecha::Anio};
  if (a.mes == 0 || b.mes == 0) return {kDebeMes, {}, a.mes == 0 ? 0 : 1, CampoFecha::Mes};
  if (a.dia == 0 || b.dia == 0) return {kDebeDia, {}, a.dia == 0 ? 0 : 1, CampoFecha::Dia};
  QString inicio = Componer(a), fin = Componer(b);
  if (!Valida(inicio))
    return {QStringLiteral("La fecha inicial indicada [") + inicio + QStringLiteral("] no es válida"), {}, 0,
            CampoFecha::Dia};
  if (!Valida(fin))
    return {QStringLiteral("La fecha final indicada [") + fin + QStringLiteral("] no es válida"), {}, 1, CampoFecha::Dia};
  // Swapped after both checks, so a refusal names the row the user actually filled.
  if (inicio > fin) std::swap(inicio, fin);
  return {{}, inicio + u'-' + fin};
}

ComprobacionFechas ComprobarFechasCronograma(const QString& inicio, const QString& fin) {
  // Both boxes through the table of the dialogs' boxes, in order.
  const ValorCaja a = LeerCaja("FechasCrono", "Text1(0)", inicio);
  if (!a.Valido) return {a.Rechazo.Texto, {}};
  const ValorCaja b = LeerCaja("FechasCrono", "Text1(1)", fin);
  if (!b.Valido) return {b.Rechazo.Texto, {}, 1};
  return {{}, a.Texto + u'-' + b.Texto};
}

QString RutaPeriodo() { return CarpetaPrograma() + QStringLiteral("PERIODO.DAT"); }

bool GrabarPeriodo(const QString& periodo) {
  return GrabarLineasTexto(RutaPeriodo(), {periodo.toStdString()});
}

QPoint UbicacionJuntoBoton(const QRect& exterior, const QRect& interior, const QRect& boton) {
  // With an outer width of 306 and an inner one of 300 the border is 3. If the heights are 240 and
  // 211, the difference of 29 less the bottom border leaves 26 for the title bar and top border,
  // which lowers the button's y to its place on the screen.
  const int borde = (exterior.width() - interior.width()) / 2;
  const int izquierda = exterior.x() + boton.x() + boton.width() + borde + 2;
  const int arriba = exterior.y() + boton.y() + (exterior.height() - interior.height()) - borde;
  return {izquierda * TwipsPorPixel, arriba * TwipsPorPixel};
}

}  // namespace velmara
