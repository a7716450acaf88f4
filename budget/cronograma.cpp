/*
 * Keeps one schedule state for the whole process and computes activity figures from it.
 * LeerCronogramaPresupuesto puts the start date and the number of days in that state, so it has to
 * run before CalcularInversionActividades, which rebuilds the calendar from them and measures the
 * activities of .ACT at a cut-off. The table this fills follows the record order of .ACT, and
 * CalcularDuracionesActividades looks up the added days in it by record number when it writes
 * .DUR. The crew repair works on the bytes of .ACT and uses none of the state.
 */
#include "budget/cronograma.h"

#include <QDate>
#include <QFileInfo>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "budget/archivos_presupuesto.h"
#include "budget/texto_presupuesto.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/textos.h"

namespace velmara {

// A local static is built at the first call, so the state exists however early another initialiser
// asks for it.
EstadoCronograma& Cronograma() {
  static EstadoCronograma c;
  return c;
}

void ReiniciarCronograma() { Cronograma() = EstadoCronograma{}; }

bool LeerCronogramaPresupuesto() {
  EstadoCronograma& c = Cronograma();
  // The defaults go in before the file is looked for, so a budget without a .CRN does not keep the
  // dates of the one read before. CalendarioObra is not touched here: it stays until
  // ConstruirCalendario runs.
  c.DiasCronograma = 0;
  c.DiasPorPeriodoCronograma = 1;
  c.FechaInicioAvance.clear();
  c.FechaCorteAvance.clear();
  LectorSecuencial l;
  const QString ruta = ResolverNombre(RutasPresupuesto().RutaCRN);
  if (RutasPresupuesto().RutaCRN.isEmpty() || !QFileInfo(ruta).isFile()) return false;
  if (!l.AbrirPorItems(ruta)) return false;
  std::string texto;
  // numero and simple only take the items that must be read past to reach the next one wanted; the
  // calls follow the order of the items in the file. A file that stops early still gives true: the
  // result says that it was opened, not that it was complete.
  int32_t numero = 0;
  float simple = 0;
  // Items 1 to 13; the colours and the other settings are the budgeting program's.
  if (!l.Largo(&c.DiasCronograma) || !l.Item(&texto) || !l.Largo(&c.DiasPorPeriodoCronograma) ||
      !l.Largo(&numero) || !l.Simple(&simple) || !l.Item(&c.FechaInicioAvance))
    return true;
  c.FechaInicioAvance = std::string(RecortarEspacios(c.FechaInicioAvance));
  // Items 7 to 13 are read past to reach the cut-off date, item 14. A file may end before it, and
  // the date then stays blank.
  for (int i = 7; i <= 13; ++i)
    if (!l.Largo(&numero)) return true;
  if (!l.Fin() && l.Item(&c.FechaCorteAvance)) c.FechaCorteAvance = std::string(RecortarEspacios(c.FechaCorteAvance));
  return true;
}

void ConstruirCalendario(const std::string& fechaInicio, int32_t dias) {
  EstadoCronograma& c = Cronograma();
  // Cleared before the checks, so that a bad date or a count of 0 leaves an empty calendar and not
  // the previous one.
  c.CalendarioObra.clear();
  const std::string fecha(RecortarEspacios(fechaInicio));
  if (dias <= 0 || !ValidarFecha(fecha)) return;
  if (!EstadoFestivos().FestivosCargados) CargarFestivos();
  const std::vector<std::string>& festivos = EstadoFestivos().Festivos;
  const QDate inicio = QDate::fromString(QString::fromLatin1(fecha.c_str()), QStringLiteral("yyyyMMdd"));
  // The index into the holidays only moves forward, as the days do, so one pass serves the whole
  // schedule. This needs the holidays in ascending order; as \"yyyyMMdd\" texts they compare in
  // date order.
  size_t f = 0;
  for (int32_t i = 0; i < dias; ++i) {
    const QDate d = inicio.addDays(i);
    // Qt numbers Sunday 7 and Saturday 6, while the calendar's kinds are 1 and 7. A holiday on
    // Sunday, day 6, gives {6, 1} and then {6, 2}, next to each other, which the counting relies
    // on.
    if (d.dayOfWeek() == 7) c.CalendarioObra.push_back({i, 1});
    if (d.dayOfWeek() == 6) c.CalendarioObra.push_back({i, 7});
    const std::string t = d.toString(QStringLiteral("yyyyMMdd")).toStdString();
    while (f < festivos.size() && festivos[f] < t) ++f;
    if (f < festivos.size() && festivos[f] == t) c.CalendarioObra.push_back({i, 2});
  }
}

// Counts the active non-working days of the interval, extends the end by that number, then counts
// only the extension, until one adds nothing. With Sundays active and day 0 a Monday, [0, 13)
// holds Sunday 6, the extension [13, 14) holds Sunday 13 and [14, 15) none: the result is 2, or 1
// with unaPasada.
int32_t ContarDiasNoLaborables(int32_t inicio, int32_t fin, bool unaPasada) {
  const EstadoCronograma& c = Cronograma();
  auto cuenta = [&c](int32_t desde, int32_t hasta) {
    int32_t n = 0;
    int32_t ultimo = -1;
    bool hayUltimo = false;
    for (const EstadoCronograma::DiaNoLaborable& d : c.CalendarioObra) {
      // A second entry for the same day is skipped, so that a day counts once at most.
      const bool previo = hayUltimo && d.Dia == ultimo;
      ultimo = d.Dia;
      hayUltimo = true;
      if (d.Dia < desde || d.Dia >= hasta || previo) continue;
      const bool activo = (d.Tipo == 1 && c.DomingoNoLaborable) || (d.Tipo == 7 && c.SabadoNoLaborable) ||
                          (d.Tipo == 2 && c.FestivoNoLaborable);
      if (activo) ++n;
    }
    return n;
  };
  int32_t a = inicio, b = fin;
  for (;;) {
    const int32_t n = cuenta(a, b);
    a = b;
    b += n;
    if (n == 0 || unaPasada) break;
  }
  return std::max<int32_t>(0, b - fin);
}

namespace {

// The value is clamped before the cast, because converting one outside the range of int16_t is
// undefined: 40000 gives 32767. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int16_t EnteroRedondeado(std::string_view campo) {
  const double v = std::nearbyint(ConvertirEnNumero(campo));  // a half to the even number
  return int16_t(std::clamp(v, -32768.0, 32767.0));
}

}  // namespace

void CalcularInversionActividades(std::vector<ActividadCronograma>* tabla, const std::string& corte,
                                  bool conIndirectos, bool mostrarAvance) {
  const QString& rutaAct = RutasPresupuesto().RutaACT;
  ArchivoRegistros act;
  if (rutaAct.isEmpty() || !QFileInfo(ResolverNombre(rutaAct)).isFile() ||
      !act.Abrir(rutaAct, RegActividad::Largo))
    return;
  EstadoCronograma& c = Cronograma();
  // Must come before the loop, which counts added days from this calendar. It covers only
  // DiasCronograma days, so days beyond them extend nothing.
  ConstruirCalendario(c.FechaInicioAvance, c.DiasCronograma);
  const int64_t n = act.NumRegistros();
  // Entry i - 1 belongs to record i. If reading stops early, the remaining entries keep their
  // defaults and the positions still match.
  tabla->assign(size_t(n), ActividadCronograma{});
  Progreso& avance = AvanceProceso();
  if (mostrarAvance) avance.Mostrar(QStringLiteral(" Calculando Inversión"), QStringLiteral("Estudiando Items..."));
  std::string r;
  for (int64_t i = 1; i <= n; ++i) {
    if (mostrarAvance) {
      avance.Paso(std::floor(100.0 * double(i) / double(n)));
      avance.Titulo(QStringLiteral("Actividad... ") + QString::number(i));
    }
    if (!act.Leer(i, &r)) break;
    ActividadCronograma& a = (*tabla)[size_t(i - 1)];
    a.Codigo = std::string(LeerCampo(r, RegActividad::Codigo));
    a.Nombre = std::string(LeerCampoRecortado(r, RegActividad::Nombre));
    a.Inicio = EnteroRedondeado(LeerCampo(r, RegActividad::Inicio));
    a.Duracion = EnteroRedondeado(LeerCampo(r, RegActividad::Duracion));
    a.Avance = float(ConvertirEnNumero(LeerCampo(r, RegActividad::Avance)));
    a.Valor = ConvertirEnNumero(LeerCampo(r, RegActividad::Valor));
    a.Cantidad = ConvertirEnNumero(LeerCampo(r, RegActividad::Cantidad));
    a.ValorDirecto = ConvertirEnNumero(LeerCampo(r, RegActividad::ValorDirecto));
    a.DiasAgregados = int16_t(ContarDiasNoLaborables(a.Inicio, a.Inicio + a.Duracion, false));
    const std::string desde = SumarAFecha(c.FechaInicioAvance, 0, 0, a.Inicio);
    // The end is exclusive: start 10, duration 5 and no added days give day 15, the first one
    // after the activity.
    const std::string hasta = SumarAFecha(c.FechaInicioAvance, 0, 0, a.Inicio + a.Duracion + a.DiasAgregados);
    const double base = conIndirectos ? a.Valor : a.ValorDirecto;
    // The value of the work done comes from the recorded percentage alone; the cut-off affects
    // only the planned figures below.
    a.ValorAvance = base * a.Avance / 100;
    // e is the number of working days that should have passed at the cut-off. The dates compare as
    // text, so a blank cut-off comes before any start and leaves 0.
    int32_t e = 0;
    if (corte > hasta) {
      e = a.Duracion;
    } else if (corte > desde) {
      const int32_t dias = CalcularDiasEntreFechas(desde, corte);
      e = dias - ContarDiasNoLaborables(a.Inicio, a.Inicio + dias, false);
    }
    // Counting again over each extension can take more days off than have passed.
    e = std::clamp<int32_t>(e, 0, std::max<int32_t>(a.Duracion, 0));
    if (a.Duracion > 0) {
      // With a duration of 5 and e at 2, Programado is 40 and a base of 1000 gives 400 planned.
      a.Programado = float(100.0 * e / a.Duracion);
      a.ValorProgramado = base * e / a.Duracion;
    } else {
      // An activity without duration is done as soon as it has started.
      const bool empezada = corte > desde;
      a.Programado = empezada ? 100 : 0;
      a.ValorProgramado = empezada ? base : 0;
    }
  }
  act.Cerrar();
  if (mostrarAvance) {
    avance.Paso(100);
    avance.Cerrar();
  }
}

bool CalcularDuracionesActividades(const std::vector<ActividadCronograma>& tabla) {
  const RutasPresupuestoVinculado& rutas = RutasPresupuesto();
  ArchivoRegistros itm, rec, apu, act;
  if (!itm.Abrir(rutas.RutaITM, RegItemPresupuesto::Largo)) return false;
  rec.Abrir(rutas.RutaRecursosPresupuesto, RegRecursoBasico::Largo);
  apu.Abrir(rutas.RutaAPU, RegAnalisisBasico::Largo);
  act.Abrir(rutas.RutaACT, RegActividad::Largo);
  const TablaIndicesPresupuesto& indices = IndicesPresupuesto();
  Progreso& avance = AvanceProceso();
  avance.Mostrar(QStringLiteral(" Cálculo"), QStringLiteral(" Calculando Duraciones"));
  std::string salida, item, actividad;
  const int64_t n = itm.NumRegistros();
  auto numero = [](double v, int largo) { return AjustarLongitud(NumeroImpreso(v), largo); };
  auto patron = [](double v) { return FormatearPatron(v, "###0.#####"); };
  auto mayusculas = [](std::string t) {
    // std::toupper is undefined for negative values other than EOF, which accented letters are
    // where char is signed; hence the cast.
    for (char& ch : t) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return t;
  };
  for (int64_t i = 1; i <= n; ++i) {
    avance.Paso(std::floor(100.0 * double(i) / double(n)));
    if (!itm.Leer(i, &item)) break;
    using R = RegItemPresupuesto;
    const std::string_view nivel = LeerCampoRecortado(item, R::Nivel);
    // Only items with a blank level or level 0 give a duration record.
    if (!nivel.empty() && nivel != "0") continue;
    const std::string_view codigoActividad = LeerCampo(item, R::Actividad);
    const NumeroRegistro na = IndiceBuscarCodigo(indices.IndiceActividades, codigoActividad, -1);
    if (na <= 0) continue;
    // Participacion is a percentage: 200 units at 25 carry 50 to the activity.
    const double cantidad =
        ConvertirEnNumero(LeerCampo(item, R::Cantidad)) * ConvertirEnNumero(LeerCampo(item, R::Participacion)) / 100;
    std::string unidadMo, unidadEq;
    const double manoObra = CantidadManoObraAnalisis(item, &unidadMo, rec, apu, true, false);
    const double equipo = CantidadManoObraAnalisis(item, &unidadEq, rec, apu, true, true);
    // The crew count stays at least 1, also when the activity cannot be read, so the divisions
    // below never divide by 0. A quantity of 50 at 0.2 per unit with 2 crews gives a duration of
    // 5.
    double cuadrillas = 1;
    if (act.Leer(na, &actividad)) cuadrillas = ConvertirEnNumero(LeerCampo(actividad, RegActividad::Cuadrillas));
    if (cuadrillas < 1) cuadrillas = 1;
    std::string d = RegistroEnBlanco(RegDuracion::Largo);
    FijarCampo(d, RegDuracion::Actividad, codigoActividad);
    FijarCampo(d, RegDuracion::Item, LeerCampo(item, R::Codigo));
    FijarCampo(d, RegDuracion::Unidad, LeerCampo(item, R::Unidad));
    FijarCampo(d, RegDuracion::Cantidad, numero(cantidad, 12));
    FijarCampo(d, RegDuracion::Cuadrillas, numero(cuadrillas, 3));
    FijarCampo(d, RegDuracion::ManoObraUnidad, patron(manoObra));
    FijarCampo(d, RegDuracion::UnidadManoObra, mayusculas(unidadMo));
    FijarCampo(d, RegDuracion::DuracionManoObra, numero(cantidad * manoObra / cuadrillas, 12));
    FijarCampo(d, RegDuracion::EquipoUnidad, patron(equipo));
    FijarCampo(d, RegDuracion::UnidadEquipo, mayusculas(unidadEq));
    FijarCampo(d, RegDuracion::DuracionEquipo, numero(cantidad * equipo / cuadrillas, 12));
    // na counts from 1 and the table from 0. An activity beyond the end of the table, as with an
    // empty one, gets 0 added days.
    const double agregados = size_t(na) <= tabla.size() ? tabla[size_t(na - 1)].DiasAgregados : 0;
    FijarCampo(d, RegDuracion::DiasAgregados, numero(agregados, 12));
    salida += d;
  }
  avance.Paso(100);
  avance.Cerrar();
  QCoreApplication::processEvents();
  return GrabarArchivoCompleto(rutas.RutaDUR, salida);
}

// True also when there is no file or nothing to change; false when the file cannot be read, is
// damaged or cannot be written.
bool RepararCuadrillasActividades() {
  const QString ruta = ResolverNombre(RutasPresupuesto().RutaACT);
  std::string bytes;
  if (RutasPresupuesto().RutaACT.isEmpty() || !QFileInfo(ruta).isFile()) return true;
  if (!LeerArchivoCompleto(ruta, &bytes)) return false;
  // A damaged file (cut short, a control byte in a code) is not written back.
  if (!DanoArchivoRegistros(bytes, RegActividad::Largo).isEmpty()) return false;
  bool cambio = false;
  const size_t largo = RegActividad::Largo;
  for (size_t desde = 0; desde + largo <= bytes.size(); desde += largo) {
    std::string_view r(bytes.data() + desde, largo);
    if (ConvertirEnNumero(RecortarEspacios(LeerCampo(r, RegActividad::Cuadrillas))) != 0) continue;
    // Field positions count from 1, hence the - 1. Three characters replace three, so the records
    // after this one keep their offsets.
    bytes.replace(desde + size_t(RegActividad::Cuadrillas.inicio - 1), 3, "  1");
    cambio = true;
  }
  return !cambio || GrabarArchivoCompleto(ruta, bytes);
}

namespace {
// Initialising this constant is what registers the reset; its value is not read.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "cronograma_presupuesto", &ReiniciarCronograma);
}  // namespace

}  // namespace velmara
