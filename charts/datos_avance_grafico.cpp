/*
 * Turns the fixed-length records of the linked budget and of the store into the working data of
 * the budget charts. One builder follows each centre's link to a budget item, and from there to an
 * activity, and leaves four totals in the series. The other two cut the schedule into equal
 * periods: one spreads each activity's amount day by day over a matrix, the other places exits and
 * payments by date and accumulates them. They share EstadoGrafico() as output and Cronograma() as
 * calendar, so the chart's dates must be set in Cronograma() before they run.
 */
#include "charts/datos_avance_grafico.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "budget/cronograma.h"
#include "charts/datos_grafico.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/fechas.h"
#include "kernel/indice.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

bool Existe(const QString& ruta) { return !ruta.isEmpty() && ExisteArchivo(ResolverNombre(ruta)); }

bool CostoTotal() { return Config().GraficosCostoTotal != 0; }

// Reads the schedule's settings; the period the chart was asked for stays.
void LeerCronogramaConservandoPeriodo() {
  // The reference points at the shared state that the read below overwrites, so the two dates are
  // kept as string copies; views or references would change along with it.
  EstadoCronograma& c = Cronograma();
  const std::string inicio = c.FechaInicioAvance, corte = c.FechaCorteAvance;
  LeerCronogramaPresupuesto();
  c.FechaInicioAvance = inicio;
  c.FechaCorteAvance = corte;
}

struct Actividad {
  // The schedule position and amount of one activity: s is its first day counted from the
  // schedule's start (day 0), d its duration in working days, P the percentage done and B the
  // amount.
  int32_t s = 0, d = 0;
  double P = 0, B = 0;
};

Actividad LeerActividad(std::string_view r) {
  Actividad a;
  a.s = int32_t(std::lround(ConvertirEnNumero(LeerCampo(r, RegActividad::Inicio))));
  a.d = int32_t(std::lround(ConvertirEnNumero(LeerCampo(r, RegActividad::Duracion))));
  a.P = ConvertirEnNumero(LeerCampo(r, RegActividad::Avance));
  // The "total cost" setting picks the column here, so everything computed from B follows the same
  // choice. DatosConsumoPeriodos applies the setting separately to the actual cost.
  a.B = ConvertirEnNumero(LeerCampo(r, CostoTotal() ? RegActividad::Valor : RegActividad::ValorDirecto));
  return a;
}

// Codes looked up by view, without a copy per line.
struct HashTexto {
  using is_transparent = void;
  // Lookup by view needs both this is_transparent hash and the std::equal_to<> of the table.
  // Inserting with operator[] still takes a std::string key.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TablaCodigos = std::unordered_map<std::string, bool, HashTexto, std::equal_to<>>;

// Periods of the schedule: length over days per period, rounded up; none for a period
// length that is not positive.
int NumeroPeriodos(const EstadoCronograma& c) {
  if (c.DiasPorPeriodoCronograma <= 0 || c.DiasCronograma <= 0) return 0;
  // Adding the period length less one rounds the division up: 95 days in periods of 30 give (95 +
  // 29) / 30 = 4. The sum is made in 64 bits so that it cannot overflow.
  return int((int64_t(c.DiasCronograma) + c.DiasPorPeriodoCronograma - 1) / c.DiasPorPeriodoCronograma);
}

}  // namespace

// Walks centres by record number and follows two links, centre to item and item to activity,
// through indexes on columns 1 to 9. Cronograma() is used as it stands, without the settings read
// that the two period builders do, so the schedule's length must already be loaded.
void DatosAvance(bool todoProyecto, bool /*inversion*/) {
  EstadoGraficos& g = EstadoGrafico();
  g.Serie.Limpiar();
  const TablaRutasAlmacen& r = RutasAlmacen();
  const RutasPresupuestoVinculado& rp = RutasPresupuesto();
  ArchivoRegistros act, itm, cen;
  act.Abrir(rp.RutaACT, RegActividad::Largo);
  itm.Abrir(rp.RutaITM, RegItemPresupuesto::Largo);
  if (Existe(r.RutaCentros)) cen.Abrir(r.RutaCentros, RegCentro::Largo);
  g.NumeroActividades = int(ContarRegistros(ResolverNombre(rp.RutaACT), RegActividad::Largo));
  int64_t desde = 1, hasta = cen.NumRegistros();
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  if (todoProyecto) {
    g.SubtituloGrafico = QStringLiteral("Avance e Inversión del Proyecto");
  } else {
    std::string reg;
    // A centre that is not chosen or cannot be read ends the work with the series empty and the
    // previous subtitle in place; only NumeroActividades has been renewed by then.
    if (g.CentroElegido <= 0 || !cen.Leer(g.CentroElegido, &reg)) return;
    desde = hasta = g.CentroElegido;
    g.SubtituloGrafico = DeCp1252(LeerCampoRecortado(reg, dc.Campo(RegCentro::Descripcion)));
  }
  double presupuesto = 0, proyectado = 0, avanzado = 0, consumido = 0;
  EstadoCronograma& c = Cronograma();
  ConstruirCalendario(c.FechaInicioAvance, c.DiasCronograma);
  // The cut-off becomes a day offset on the same scale as an activity's start, which lets the loop
  // compare them directly.
  const int32_t corte = CalcularDiasEntreFechas(c.FechaInicioAvance, c.FechaCorteAvance);
  IndiceCodigos indAct, indItm;
  IndiceCargar(false, rp.RutaACT, RegActividad::Largo, 1, 9, &indAct);
  IndiceCargar(false, rp.RutaITM, RegItemPresupuesto::Largo, 1, 9, &indItm);
  std::string centro, item, actividad;
  // Several items, and so several centres, often share one activity: the whole project
  // counts each activity's amounts once, while every centre's consumption adds.
  std::unordered_set<NumeroRegistro> contadas;
  for (int64_t n = desde; n <= hasta; ++n) {
    if (!cen.Leer(n, &centro)) break;
    // Consumption is added before the links are followed, so a centre without a valid item or
    // activity still counts what it spent.
    consumido += ValorInicial(LeerCampoRecortado(centro, dc.Campo(RegCentro::ValorEjecutado)));
    const NumeroRegistro ni = IndiceBuscarCodigo(indItm, LeerCampo(centro, dc.Campo(RegCentro::Vinculo)));
    if (ni <= 0 || !itm.Leer(ni, &item)) continue;
    const NumeroRegistro na = IndiceBuscarCodigo(indAct, LeerCampo(item, RegItemPresupuesto::Actividad));
    if (na <= 0 || !act.Leer(na, &actividad)) continue;
    // insert() reports false for an activity already seen, whose amounts are then skipped. With a
    // single centre there is nothing to repeat.
    if (todoProyecto && !contadas.insert(na).second) continue;
    const Actividad a = LeerActividad(actividad);
    // The end day counts the non-working days over the activity's span, as the schedule does.
    const int32_t e = a.s + a.d - 1 + ContarDiasNoLaborables(a.s, a.s + a.d, false);
    presupuesto += a.B;
    if (a.B > 0) avanzado += a.B * a.P / 100;
    // With a start of 10, a duration of 5 and no days off, the end day is 14: a cut-off of 10
    // projects nothing, 12 projects 2/5 of the amount and 15 the whole. The cut-off day itself is
    // not counted as worked.
    if (corte <= a.s) {
    } else if (corte > e) {
      proyectado += a.B;
    } else if (a.d > 0) {
      // Days off before the cut-off are taken out, because the duration counts working days. From
      // day 10 to a cut-off on day 15 with two days off, 15 - 10 - 2 = 3 of 5 days are projected.
      const int32_t nl = corte - a.s < 1 ? 0 : ContarDiasNoLaborables(a.s, corte, false);
      proyectado += a.B * double(corte - a.s - nl) / a.d;
    }
  }
  // The order of the four entries matters: PrepararGraficoCorona reads the projected, advanced and
  // consumed amounts by position, as categories 2, 3 and 4.
  g.Serie.Agregar(QStringLiteral("Presupuesto"), presupuesto);
  g.Serie.Agregar(QStringLiteral("Proyectado"), proyectado);
  g.Serie.Agregar(QStringLiteral("Avanzado"), avanzado);
  g.Serie.Agregar(QStringLiteral("Consumido"), consumido);
}

// Spreads each activity's amount evenly over its working days and adds each day's share to the
// period holding that day. With avance on, the spread stops at the percentage done, which gives
// the earned value in place of the planned one.
void DatosInversionPeriodos(bool avance) {
  EstadoGraficos& g = EstadoGrafico();
  g.SubtituloGrafico = QStringLiteral("Gráfico de Valor Ganado");
  LeerCronogramaConservandoPeriodo();
  const EstadoCronograma& c = Cronograma();
  const int N = NumeroPeriodos(c);
  const int32_t D = c.DiasPorPeriodoCronograma;
  g.NumeroPeriodos = N;
  ConstruirCalendario(c.FechaInicioAvance, c.DiasCronograma);
  g.EtiquetasPeriodo.assign(size_t(N + 2), QString());
  // Each label is the first day of its period: with 30-day periods, period 3 is labelled with the
  // date 60 days after the start.
  for (int p = 1; p <= N; ++p)
    g.EtiquetasPeriodo[size_t(p + 1)] =
        QString::fromStdString(FormatearFecha(SumarAFecha(c.FechaInicioAvance, 0, 0, D * (p - 1)), "/"));
  const RutasPresupuestoVinculado& rp = RutasPresupuesto();
  std::string bytes;
  if (Existe(rp.RutaACT)) LeerArchivoCompleto(ResolverNombre(rp.RutaACT), &bytes);
  // The division drops an incomplete record at the end of the file; a missing file leaves no bytes
  // and so no activities.
  const int A = int(bytes.size() / RegActividad::Largo);
  g.NumeroActividades = A;
  // Row 1 holds each activity's whole amount and row p + 1 its share in period p; column A + 1
  // takes the sum of the row. Row 0 and column 0 stay unused.
  g.InversionPeriodos.assign(size_t(N + 2), std::vector<double>(size_t(A + 2), 0.0));
  g.UltimoPeriodoAvanzado = 0;
  const bool algunoNoLaborable = c.DomingoNoLaborable || c.SabadoNoLaborable || c.FestivoNoLaborable;
  auto laborable = [&](int32_t t) {
    return !algunoNoLaborable ||
           VerificarDiaLaborable(SumarAFecha(c.FechaInicioAvance, 0, 0, t), c.DomingoNoLaborable,
                                 c.SabadoNoLaborable, c.FestivoNoLaborable);
  };
  auto sumar = [&](int col, int32_t t, double v) {
    // The test of D comes before the division below. With 30-day periods, day 29 falls in period 1
    // and day 30 in period 2.
    if (t < 0 || D <= 0) return;
    const int64_t p = 1 + t / D;
    if (p > N || !laborable(t)) return;  // after the schedule's last period: nowhere
    g.InversionPeriodos[size_t(p + 1)][size_t(col)] += v;
    // Only the earned value moves the last advanced period, and only by a positive amount, so
    // planned work does not lengthen it.
    if (avance && v > 0 && p > g.UltimoPeriodoAvanzado) g.UltimoPeriodoAvanzado = int(p);
  };
  for (int i = 1; i <= A; ++i) {
    const std::string_view reg(bytes.data() + size_t(i - 1) * RegActividad::Largo, RegActividad::Largo);
    const Actividad a = LeerActividad(reg);
    // The amount passes through its formatted text, so the daily share is taken from the figure at
    // DecimalesDinero decimals and not from the raw one.
    const double B = ConvertirEnNumero(FormatearCifra(a.B, Config().DecimalesDinero));
    g.InversionPeriodos[1][size_t(i)] = B;
    // A zero duration has no amount per day.
    if (a.d <= 0) continue;
    // The last day may be fractional. With start 0, duration 10 and 55 percent done, it is 0 + 5.5
    // - 1 = 4.5: days 0 to 4 get a full share and day 5 gets half of one, 5.5 shares in all.
    const double f = avance ? a.s + a.d * a.P / 100 - 1 : a.s + a.d - 1;
    const double r = B / a.d;
    // The days off in the activity's span push the end back, since sumar drops the share of a day
    // that is not worked.
    const int32_t n = f - a.s < 1 ? 0 : ContarDiasNoLaborables(a.s, a.s + a.d, false);
    const double ult = f + n;
    // floor and not a cast, because the end can be negative: start 0, duration 10 and 3 percent
    // give -0.7, whose floor is -1, so the remaining 0.3 of a share lands on day 0.
    const double entero = std::floor(ult);
    for (int32_t t = a.s; t <= int32_t(entero); ++t) sumar(i, t, r);
    if (ult > entero) sumar(i, int32_t(entero) + 1, (ult - entero) * r);
  }
  for (int p = 1; p <= N + 1; ++p) {
    double s = 0;
    for (int i = 1; i <= A; ++i) s += g.InversionPeriodos[size_t(p)][size_t(i)];
    g.InversionPeriodos[size_t(p)][size_t(A + 1)] = s;
  }
}

// Sorts the exits and both kinds of payments into the schedule's periods by date, then turns the
// amounts into running totals. With the total cost setting off, the amounts come from the document
// lines charged to direct-cost centres.
void DatosConsumoPeriodos() {
  EstadoGraficos& g = EstadoGrafico();
  LeerCronogramaConservandoPeriodo();
  const EstadoCronograma& c = Cronograma();
  const int N = NumeroPeriodos(c);
  g.NumeroPeriodos = N;
  g.ValoresSerie3.assign(size_t(N + 1), 0.0);
  g.UltimoPeriodoConsumido = 0;
  if (N == 0) return;
  // The bounds ascend because N above 0 implies a positive period length; the binary search below
  // depends on that order.
  std::vector<std::string> cotas(size_t(N + 1));
  cotas[0] = SumarAFecha(c.FechaInicioAvance, 0, 0, -1);
  for (int p = 1; p <= N; ++p) cotas[size_t(p)] = SumarAFecha(c.FechaInicioAvance, 0, 0, p * c.DiasPorPeriodoCronograma);
  // The period holding a date: after bound p - 1, up to bound p; 0 outside every period.
  auto periodo = [&](std::string_view fecha) -> int {
    // Dates are compared as text, which matches calendar order only for a fixed-width form with
    // the year first. A date that is not 8 characters long belongs to no period.
    if (fecha.size() != 8 || fecha <= std::string_view(cotas[0])) return 0;
    const auto it = std::lower_bound(cotas.begin() + 1, cotas.end(), fecha,
                                     [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
    return it == cotas.end() ? 0 : int(it - cotas.begin());
  };
  const bool total = CostoTotal();
  // Which centres charge direct cost: those whose exit account is of type "D".
  TablaCodigos directo;
  if (!total) {
    const TablaRutasAlmacen& r = RutasAlmacen();
    TablaCodigos cuentas;
    const DisenoRegistro& dcs = Diseno(TipoRegistro::CuentaSalida);
    RecorrerRegistros(ResolverNombre(r.RutaCuentasSalida), RegCuentaSalida::Largo, nullptr, [&](std::string_view reg) {
      const std::string codigo(LeerCampoRecortado(reg, {1, 9}));
      // The first record with a given code decides; later duplicates are ignored, here and in the
      // centres' table.
      if (!codigo.empty() && !cuentas.count(codigo))
        cuentas[codigo] = LeerCampoRecortado(reg, dcs.Campo(RegCuentaSalida::Tipo)) == "D";
    });
    const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
    RecorrerRegistros(ResolverNombre(r.RutaCentros), RegCentro::Largo, nullptr, [&](std::string_view reg) {
      const std::string codigo(LeerCampoRecortado(reg, {1, 9}));
      if (codigo.empty() || directo.count(codigo)) return;
      const auto it = cuentas.find(LeerCampoRecortado(reg, dc.Campo(RegCentro::CuentaSalida)));
      // A centre whose exit account is not found is entered as not direct, so its lines are left
      // out.
      directo[codigo] = it != cuentas.end() && it->second;
    });
  }
  auto esDirecto = [&](std::string_view centro) {
    // The code is trimmed because the table's keys were trimmed when they were stored.
    const auto it = directo.find(RecortarEspacios(centro));
    return it != directo.end() && it->second;
  };
  auto acumular = [&](int p, double v) {
    g.ValoresSerie3[size_t(p)] += v;
    // A negative amount is added to its period but does not make that period the last one with
    // consumption.
    if (v > 0 && p > g.UltimoPeriodoConsumido) g.UltimoPeriodoConsumido = p;
  };
  const TablaRutasAlmacen& r = RutasAlmacen();
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  const CampoRegistro fechaDoc = dd.Campo(RegDocumento::Fecha), totalDoc = dd.Campo(RegDocumento::Total);
  const int anuladoDoc = dd.Inicio(RegDocumento::Anulado);
  RecorrerRegistros(ResolverNombre(r.RutaSalidas), RegDocumento::Largo, nullptr, [&](std::string_view reg) {
    // An annulled exit consumed nothing.
    if (LeerByte(reg, anuladoDoc) == 'X') return;
    const int p = periodo(LeerCampoRecortado(reg, fechaDoc));
    if (p == 0) return;
    double v = 0;
    if (total) {
      v = ConvertirEnNumero(LeerCampo(reg, totalDoc));
    } else {
      for (int k = 1; k <= RegDocumento::Renglones; ++k) {
        const CampoRegistro cc = RegDocumento::CampoCentro(k);
        if (LeerCampoRecortado(reg, cc).empty() || !esDirecto(LeerCampo(reg, cc))) continue;
        // A document may mix direct and other centres, so its total cannot be used here and each
        // qualifying line adds quantity times unit value.
        v += ConvertirEnNumero(LeerCampo(reg, dd.CampoRenglon(k, RegDocumento::RenglonCantidad))) *
             ConvertirEnNumero(LeerCampo(reg, dd.CampoRenglon(k, RegDocumento::RenglonValorUnitario)));
      }
    }
    acumular(p, v);
  });
  const DisenoRegistro& dp = Diseno(TipoRegistro::Pago);
  const CampoRegistro fechaPago = dp.Campo(RegPago::Fecha), totalPago = dp.Campo(RegPago::TotalNeto);
  const int anuladoPago = dp.Inicio(RegPago::Anulado);
  for (const QString& ruta : {r.RutaPagosGenerales, r.RutaPagosMO}) {
    if (!Existe(ruta)) continue;
    RecorrerRegistros(ResolverNombre(ruta), RegPago::Largo, nullptr, [&](std::string_view reg) {
      if (LeerByte(reg, anuladoPago) == 'X') return;
      const int p = periodo(LeerCampoRecortado(reg, fechaPago));
      if (p == 0) return;
      double v = 0;
      if (total) {
        // The whole cost takes the payment's net total, while the direct cost below is built from
        // the lines' quantities and unit values.
        v = ConvertirEnNumero(LeerCampo(reg, totalPago));
      } else {
        for (int k = 1; k <= RegPago::Renglones; ++k) {
          const std::string_view centro = LeerCampo(reg, dp.CampoRenglon(k, RegPago::RenglonCentro));
          if (RecortarEspacios(centro).empty() || !esDirecto(centro)) continue;
          v += ConvertirEnNumero(LeerCampo(reg, dp.CampoRenglon(k, RegPago::RenglonCantidad))) *
               ConvertirEnNumero(LeerCampo(reg, dp.CampoRenglon(k, RegPago::RenglonValorUnitario)));
        }
      }
      acumular(p, v);
    });
  }
  // Runs after all documents are in and in ascending order, so each period adds a finished total:
  // 100, 0 and 50 become 100, 100 and 150. Slot 0 stays zero and starts the sum.
  for (int p = 1; p <= N; ++p) g.ValoresSerie3[size_t(p)] += g.ValoresSerie3[size_t(p - 1)];
}

}  // namespace velmara
