/*
 * Turns eight-digit date texts into year, month and day numbers, and those into a serial day count
 * from which weekdays, shifted dates and differences are worked out. DiaSerie does the carrying,
 * so impossible months and days roll over instead of failing; ValidarFecha is the strict test. The
 * holiday half keeps one process-wide sorted list of date texts, which EsDiaNoHabil loads from
 * disk on first need. VerificarDiaLaborable consults the same list without loading it, so a caller
 * who wants holidays skipped must have it loaded beforehand.
 */
#include "kernel/fechas.h"

#include <QDate>
#include <algorithm>
#include <cstdio>

#include "kernel/archivos.h"
#include "kernel/textos.h"
#include "platform/carpetas.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

const char* const kMeses[12] = {"Enero",  "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// The literal of Saturday is split after \xE1 because the b and a that follow are hexadecimal
// digits and would be taken into the escape.
const char* const kDias[7] = {"Domingo", "Lunes",   "Martes", "Mi\xE9rcoles",
                              "Jueves",  "Viernes", "S\xE1" "bado"};

// The leading whole number of a part of the text (blanks first, then an optional sign
// and digits); 0 when it has none or the part lies outside the text.
long long ParteNumero(std::string_view t, size_t desde, size_t largo) {
  // substr throws when its start lies beyond the end of the text, so short dates are caught here.
  if (desde >= t.size()) return 0;
  std::string_view p = t.substr(desde, largo);
  size_t i = 0;
  while (i < p.size() && p[i] == ' ') ++i;
  bool negativo = false;
  if (i < p.size() && (p[i] == '-' || p[i] == '+')) negativo = p[i++] == '-';
  long long v = 0;
  while (i < p.size() && p[i] >= '0' && p[i] <= '9' && v < 100000000) v = v * 10 + (p[i++] - '0');
  return negativo ? -v : v;
}

struct Partes {
  long long anio, mes, dia;
};

Partes LeerPartes(std::string_view fecha) {
  return {ParteNumero(fecha, 0, 4), ParteNumero(fecha, 4, 2), ParteNumero(fecha, 6, 2)};
}

// Division rounded down, where C++ rounds towards zero: DivPiso(-1, 12) is -1, not 0. The carrying
// of months and the 400-year eras need this below zero.
long long DivPiso(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DiasCivil(long long y, long long m, long long d) {
  // The year is taken to start in March, which puts the leap day at its very end; January and
  // February count with the year before. For 1970-01-01 that gives year 1969, era 4, year of era
  // 369 and day of year 306, so 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = DivPiso(y, 400);
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DiasCivil, with the same March-based year. Serial 0 gives era 4, day of era
// 135080, year of era 369 and day 306; mp is then 10, which is January, and the last line adds the
// year back to reach 1970.
void CivilDeDias(long long z, long long* y, long long* m, long long* d) {
  z += 719468;
  const long long era = DivPiso(z, 146097);
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = yoe + era * 400 + (*m <= 2);
}

// The day number of (year, month, day) with the calendar's carrying: months beyond 12 or
// below 1 move the year, days beyond the month or below 1 move the month.
long long DiaSerie(long long y, long long m, long long d) {
  // Month 14 becomes February of the next year and month 0 December of the year before. The day is
  // then added as an offset from the first of the month, which carries days with no further test.
  y += DivPiso(m - 1, 12);
  m = m - 1 - DivPiso(m - 1, 12) * 12 + 1;
  return DiasCivil(y, m, 1) + (d - 1);
}

int DiaSemana(long long serie) {  // 0 = Sunday; 1970-01-01 was a Thursday
  // The remainder is negative before 1970 and must be lifted into 0..6, as it indexes kDias:
  // serial -5 gives -1, then 6, a Saturday.
  long long r = (serie + 4) % 7;
  return int(r < 0 ? r + 7 : r);
}

std::string NombreMes(long long m) { return m >= 1 && m <= 12 ? kMeses[m - 1] : ""; }

std::string Entero(long long v) { return std::to_string(v); }

std::string FechaDeSerie(long long serie) {
  long long y, m, d;
  CivilDeDias(serie, &y, &m, &d);
  // A year outside this range would not fit the four-digit form, and its text would no longer sort
  // by date.
  if (y < 0 || y > 9999) return {};
  char buf[48];  // month and day are 1..12 and 1..31; the size only quiets the compiler
  std::snprintf(buf, sizeof buf, "%04lld%02lld%02lld", y, m, d);
  return buf;
}

// Listed holiday? The table is ascending, so the scan stops at the first later entry.
bool EnTabla(std::string_view t) {
  // Stopping early is right only while the list is ascending, so code that adds to it must keep
  // the order.
  for (const std::string& f : EstadoFestivos().Festivos) {
    if (f > t) return false;
    if (f == t) return true;
  }
  return false;
}

// One character per pair of digits: "!" to "~" for 00 to 93, then "À" to "Å".
char LetraDePar(int par) { return par < 94 ? char(33 + par) : char(0xC0 + par - 94); }
// The inverse of LetraDePar; -1 marks a character that stands for no pair. The two ranges leave
// out the blank and codes 127 to 191.
int ParDeLetra(unsigned char c) {
  if (c >= 33 && c <= 126) return c - 33;
  if (c >= 0xC0 && c <= 0xC5) return 94 + (c - 0xC0);
  return -1;
}

}  // namespace

bool EsBisiesto(int anio) {
  if (anio % 4 != 0) return false;
  if (anio % 100 == 0) return anio % 400 == 0;
  return true;
}

bool ValidarFecha(std::string_view texto) {
  if (texto.size() != 8) return false;
  // Digits are tested before the parts are read because ParteNumero would also accept blanks and
  // signs.
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  Partes p = LeerPartes(texto);
  if (p.mes < 1 || p.mes > 12 || p.dia < 1) return false;
  static const int kLargo[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long long maximo = kLargo[p.mes - 1];
  if (p.mes == 2 && EsBisiesto(int(p.anio))) maximo = 29;
  return p.dia <= maximo;
}

std::string FormatearFecha(std::string_view fecha, std::string_view separador) {
  fecha = RecortarEspacios(fecha);
  if (fecha.size() != 8) return {};
  std::string s(separador);
  return std::string(fecha.substr(0, 4)) + s + std::string(fecha.substr(4, 2)) + s +
         std::string(fecha.substr(6, 2));
}

std::string ConvertirFechaTexto(std::string_view fecha) {
  if (fecha.size() != 8) return {};
  Partes p = LeerPartes(fecha);
  return NombreMes(p.mes) + " " + Entero(p.dia) + " de " + Entero(p.anio);
}

std::string FechaHoy() {
  return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
}

std::string ObtenerFechaHoyTexto() { return ConvertirFechaTexto(FechaHoy()); }

std::string FormatearFechaCorta(std::string_view fecha) {
  if (fecha.size() != 8) return {};
  Partes p = LeerPartes(fecha);
  return NombreMes(p.mes).substr(0, 3) + " " + Entero(p.dia) + " " + Entero(p.anio);
}

std::string FormatearFechaGuiones(std::string_view fecha) {
  // There is no length test here, unlike in FormatearFechaCorta: missing parts read as 0, so an
  // empty text gives "-0-0".
  Partes p = LeerPartes(fecha);
  return NombreMes(p.mes).substr(0, 3) + "-" + Entero(p.dia) + "-" + Entero(p.anio);
}

std::string ObtenerDiaSemana(std::string_view fecha) {
  if (fecha.size() != 8) return {};
  Partes p = LeerPartes(fecha);
  return kDias[DiaSemana(DiaSerie(p.anio, p.mes, p.dia))];
}

std::string SumarAFecha(std::string_view fecha, int anios, int meses, int dias) {
  if (fecha.size() != 8) return {};
  Partes p = LeerPartes(fecha);
  // The three shifts are added to the parts first and carried once. 20040131 plus one month is day
  // 31 of February, that is February 1 plus 30 days: 20040302.
  return FechaDeSerie(DiaSerie(p.anio + anios, p.mes + meses, p.dia + dias));
}

int32_t CalcularDiasEntreFechas(std::string_view fecha1, std::string_view fecha2) {
  // Text order is date order for eight-digit dates, so the later one ends up second.
  if (fecha1 > fecha2) std::swap(fecha1, fecha2);
  Partes a = LeerPartes(fecha1), b = LeerPartes(fecha2);
  if (a.anio < 100 || a.anio > 9999 || b.anio < 100 || b.anio > 9999) return 0;
  long long e = DiaSerie(b.anio, b.mes, b.dia) - DiaSerie(a.anio, a.mes, a.dia);
  // The difference can still be negative when a day carries: 20240140 sorts before 20240201 but
  // means February 9, giving -8 and so 8.
  return int32_t(e < 0 ? -e : e);
}

std::string CodificarFechaLetras(std::string_view texto, bool codificar) {
  std::string r;
  if (codificar) {
    if (texto.size() != 8) return {};
    // 20240315 splits into 20, 24, 03 and 15, which become the characters 53, 57, 36 and 48:
    // "59$0". Only digits are checked, not whether the date exists.
    for (size_t k = 0; k < 8; k += 2) {
      char a = texto[k], b = texto[k + 1];
      if (a < '0' || a > '9' || b < '0' || b > '9') return {};
      r += LetraDePar((a - '0') * 10 + (b - '0'));
    }
    return r;
  }
  if (texto.size() != 4) return {};
  for (char c : texto) {
    int par = ParDeLetra(static_cast<unsigned char>(c));
    if (par < 0) return {};
    r += char('0' + par / 10);
    r += char('0' + par % 10);
  }
  return r;
}

TablaFestivos& EstadoFestivos() {
  static TablaFestivos t;
  return t;
}

void ReiniciarFestivos() { EstadoFestivos() = TablaFestivos{}; }

QString RutaFestivos() { return CarpetaPrograma() + QStringLiteral("FIESTAS.DAT"); }

void CargarFestivos() {
  TablaFestivos& t = EstadoFestivos();
  // Set before the file is looked for, so a missing or unreadable file is not tried again at each
  // EsDiaNoHabil.
  t.FestivosCargados = true;
  const QString ruta = ResolverNombre(RutaFestivos());
  std::vector<std::string> lineas;
  if (!ExisteArchivo(ruta) || !LeerLineasTexto(ruta, &lineas)) return;
  for (const std::string& linea : lineas) {
    size_t desde = 0;
    // With <= an empty line or a trailing comma still gives one last, empty item, which is dropped
    // below. At the line end desde becomes size + 1 and the loop stops.
    while (desde <= linea.size()) {
      size_t coma = linea.find(',', desde);
      if (coma == std::string::npos) coma = linea.size();
      std::string_view item = RecortarEspacios(std::string_view(linea).substr(desde, coma - desde));
      if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        item = item.substr(1, item.size() - 2);
      if (!item.empty()) t.Festivos.emplace_back(item);
      desde = coma + 1;
    }
  }
  // A hand-edited file may list a date out of place; the scans need the order.
  std::stable_sort(t.Festivos.begin(), t.Festivos.end());
}

bool GrabarFestivos() { return GrabarLineasTexto(RutaFestivos(), EstadoFestivos().Festivos); }

bool EsDiaNoHabil(int16_t anio, int16_t mes, int16_t dia) {
  if (!EstadoFestivos().FestivosCargados) CargarFestivos();
  if (DiaSemana(DiaSerie(anio, mes, dia)) == 0) return true;
  char t[32];
  // Zero padding gives the same eight-character form as the list entries, which are compared as
  // text.
  std::snprintf(t, sizeof t, "%04d%02d%02d", int(anio), int(mes), int(dia));
  return EnTabla(t);
}

bool VerificarDiaLaborable(std::string_view fecha, bool saltarDomingos, bool saltarSabados,
                           bool saltarFestivos) {
  Partes p = LeerPartes(fecha);
  int ds = DiaSemana(DiaSerie(p.anio, p.mes, p.dia));
  if (saltarDomingos && ds == 0) return false;
  if (saltarSabados && ds == 6) return false;
  if (!saltarFestivos) return true;
  return !EnTabla(fecha);
}

int BuscarFestivo(const std::vector<std::string>& lista, int bajo, int alto, std::string_view fecha) {
  // Clamping keeps medio - 1 inside the list; with an empty list alto becomes 0 and the search
  // ends at once with 0.
  bajo = std::max(bajo, 1);
  alto = std::min(alto, int(lista.size()));
  while (bajo <= alto) {
    int suma = bajo + alto;
    int medio = suma / 2;
    // Positions 3 and 4 add up to 7, so medio goes from 3 to 4, while 2 and 3 give 2. An odd sum
    // means bajo < alto, so the step up cannot pass alto.
    if (suma % 2 != 0 && medio % 2 != 0) ++medio;  // a half goes to the even neighbour
    const std::string& entrada = lista[size_t(medio - 1)];
    if (entrada == fecha) return medio;
    if (fecha > entrada)
      bajo = medio + 1;
    else
      alto = medio - 1;
  }
  return 0;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "festivos", &ReiniciarFestivos);
}  // namespace

}  // namespace velmara
