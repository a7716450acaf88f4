/*
 * Builds the comparison in memory, one record per cost centre in the order of the centres file,
 * and writes it in a single step at the end. Progress comes either from the centre's own field or
 * from the schedule, which is reached from the centre through its linked item to the item's
 * activity. Figures go into the record through Poner, which throws when one does not fit, and that
 * ends the loop before anything is written. The source files are loaded whole and wrapped in code
 * tables first, because the loop looks codes up for one centre after another.
 */
#include "budget/centros_items.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "budget/costeo.h"
#include "budget/cronograma.h"
#include "budget/tabla_codigos.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

using V = RegCentroVsItem;
using R = RegAnalisisBasico;

// A figure into its field without losing digits; throws when its whole part cannot fit.
void Poner(std::string& reg, CampoRegistro campo, const std::string& texto, double valor, size_t n) {
  std::string t;
  // The formatted text is kept when it is short enough; otherwise the field is filled from valor
  // itself, so both arguments must stand for the same figure. The error message reads the code out
  // of reg, which is why the code has to be in the record before any figure.
  if (!TextoCabeEnCampo(texto, valor, campo.largo, &t))
    throw ErrorPresupuesto(QStringLiteral("El valor %1 no cabe en el registro %2 [%3] de\n%4\n\n"
                                          "No se generó el comparativo.")
                               .arg(QString::fromStdString(TextoDeNumero(valor)))
                               .arg(qulonglong(n))
                               .arg(DeCp1252(RecortarEspacios(LeerCampo(reg, V::Codigo))),
                                    RutasAlmacen().RutaTrabajoItemsCentros));
  FijarCampo(reg, campo, t);
}

// A percentage as "##0.00", then (variable) as the window reads it.
std::string Porcentaje(double v) { return FormatearPatron(v, "##0.00"); }

}  // namespace

QString GenerarCentrosVsItems() {
  PunteroEspera espera;
  const TablaRutasAlmacen& ra = RutasAlmacen();
  const RutasPresupuestoVinculado& rp = RutasPresupuesto();
  const bool almacen = CabeceraAlmacen().OpcionAvanceItems != 0;
  const int decimales = Config().DecimalesDinero;

  struct Actividad {
    double programado = 0, avance = 0;
  };
  // Indexed later by the record number that codigosActividades gives for an activity, so its order
  // has to match the records of .ACT.
  std::vector<Actividad> actividades;
  if (!almacen) {
    std::vector<ActividadCronograma> tabla;
    CalcularInversionActividades(&tabla, Cronograma().FechaCorteAvance, false, true);
    // The scheduled percentage is capped at 100 and cut to two decimals by passing through text:
    // 33.333 becomes 33.33 and 120 becomes 100. The advance is taken as it comes.
    for (const ActividadCronograma& a : tabla)
      actividades.push_back(
          {ConvertirEnNumero(FormatearPatron(std::min<double>(a.Programado, 100), "#########.00")), a.Avance});
  }
  std::string cen, cs, itm, act;
  QString error;
  // The budget's item and activity files are read only when the schedule is the source. An error
  // returns here, before the progress window is shown.
  if (!LeerArchivoComparativo(ra.RutaCentros, &cen, &error) || !LeerArchivoComparativo(ra.RutaCuentasSalida, &cs, &error) ||
      (!almacen && (!LeerArchivoPresupuesto(rp.RutaITM, R::Largo, &itm, &error) ||
                    !LeerArchivoPresupuesto(rp.RutaACT, RegActividad::Largo, &act, &error))))
    return error;
  // The tables take over the loaded buffers, so cs, itm and act must not be read after this point.
  const TablaCodigos cuentas(std::move(cs), RegCuentaSalida::Largo);
  const TablaCodigos items(std::move(itm), R::Largo, true);
  const TablaCodigos codigosActividades(std::move(act), RegActividad::Largo, true);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  const DisenoRegistro& ds = Diseno(TipoRegistro::CuentaSalida);

  Progreso& av = AvanceProceso();
  av.Mostrar(QStringLiteral("Centros vs Items"), QStringLiteral("Calculando... "));
  AvancePorcentaje paso(&av);
  const size_t total = cen.size() / RegCentro::Largo;
  std::string salida;
  salida.reserve(total * V::Largo);
  try {
    for (size_t i = 0; i < total; ++i) {
      paso.Poner(int64_t(i + 1), int64_t(total));
      const std::string_view c(cen.data() + i * RegCentro::Largo, RegCentro::Largo);
      std::string reg = RegistroEnBlanco(V::Largo);
      FijarCampo(reg, V::Codigo, LeerCampo(c, dc.Campo(RegCentro::Codigo)));
      FijarCampo(reg, V::Descripcion, LeerCampo(c, dc.Campo(RegCentro::Descripcion)));
      FijarCampo(reg, V::Unidad, LeerCampo(c, dc.Campo(RegCentro::Unidad)));
      FijarCampo(reg, V::Clasificacion, LeerCampo(c, dc.Campo(RegCentro::Clasificacion)));
      FijarCampo(reg, V::Vinculo, LeerCampo(c, dc.Campo(RegCentro::Vinculo)));
      const std::string_view ejecutadoTexto = LeerCampo(c, dc.Campo(RegCentro::ValorEjecutado));
      // The consumed value is copied as text, keeping its format; the number read from it serves
      // only the calculations below.
      FijarCampo(reg, V::Consumido, ejecutadoTexto);
      const double ejecutado = ConvertirEnNumero(ejecutadoTexto);
      const double q = ConvertirEnNumero(LeerCampo(c, dc.Campo(RegCentro::Cantidad)));
      const double unitario = ConvertirEnNumero(LeerCampo(c, dc.Campo(RegCentro::ValorUnitario)));
      std::optional<double> b, p, pp;  // budget, projected, projected percentage: empty when not computed
      double a = 0;
      if (q > 0) {
        if (almacen) {
          // Without a "%" the field is already an advanced quantity. With one, the number read is
          // a share of the centre's quantity: 0.25 of 200 gives 50.
          const std::string_view avance = LeerCampo(c, dc.Campo(RegCentro::Avance));
          const double cantidad = ConvertirEnNumero(avance);
          const double avanzada = avance.find('%') == std::string_view::npos ? cantidad : cantidad * q;
          b = RedondearDinero(q * unitario);
          a = RedondearDinero(unitario * avanzada);
        } else {
          // A centre whose item is not found keeps b empty, so its budget field stays blank
          // instead of showing 0.
          const std::string_view item = items.Buscar(LeerCampo(c, dc.Campo(RegCentro::Vinculo)));
          if (!item.empty()) {
            b = RedondearDinero(q * ConvertirEnNumero(LeerCampo(item, R::PrecioUnitario)));
            const int64_t na = codigosActividades.Numero(LeerCampo(item, R::Actividad));
            if (na >= 0 && size_t(na) < actividades.size()) {
              // With a budget of 2000 and 33.33 scheduled, p is 666.6 and pp returns to 33.33. The
              // test on *b avoids dividing by zero for an item without a price.
              p = *b * actividades[size_t(na)].programado / 100;
              if (*b > 0) pp = 100 * *p / *b;
              a = *b * actividades[size_t(na)].avance / 100;
            }
          }
        }
        // An indirect-cost centre is budgeted at its own unit value with either source.
        const std::string_view cuenta = cuentas.Buscar(LeerCampo(c, dc.Campo(RegCentro::CuentaSalida)));
        // This comes after the item lookup because it replaces the budget found there, and it also
        // gives a budget to an indirect-cost centre with no linked item.
        if (!cuenta.empty() && LeerCampoRecortado(cuenta, ds.Campo(RegCuentaSalida::Tipo)) == "I")
          b = RedondearDinero(q * unitario);
      }
      if (b) Poner(reg, V::Presupuestado, FormatearCifra(*b, decimales), *b, i + 1);
      if (p) Poner(reg, V::Proyectado, FormatearNumeroVariable(*p), *p, i + 1);
      if (pp) Poner(reg, V::PorcentajeProyectado, Porcentaje(*pp), *pp, i + 1);
      Poner(reg, V::Avanzado, FormatearNumeroVariable(a), a, i + 1);
      // Without a budget the base is 0, and porcentajes keeps the divisions from running. With a
      // base of 1000, 250 advanced and 400 consumed, the results are 25, 40 and a remainder of
      // 600, or 60 percent.
      const double base = b.value_or(0);
      const bool porcentajes = q > 0 && base > 0;
      const double pa = porcentajes ? 100 * a / base : 0;
      const double pc = porcentajes ? ejecutado / base * 100 : 0;
      Poner(reg, V::PorcentajeAvanzado, FormatearNumeroVariable(Porcentaje(pa)), pa, i + 1);
      Poner(reg, V::PorcentajeConsumido, FormatearNumeroVariable(Porcentaje(pc)), pc, i + 1);
      // The remainder turns negative when more was consumed than budgeted; with no budget it is
      // the consumed value with its sign changed.
      const double restante = base - ejecutado;
      Poner(reg, V::Restante, FormatearNumeroVariable(restante), restante, i + 1);
      if (porcentajes) Poner(reg, V::PorcentajeRestante, Porcentaje(restante / base * 100), restante / base * 100, i + 1);
      // Positions in the record layout count from 1, hence the subtraction.
      reg[V::PosFinLinea - 1] = '\n';
      salida += reg;
    }
  } catch (const ErrorPresupuesto& e) {
    av.Cerrar();
    return e.Texto;
  }
  av.Paso(100);
  av.Cerrar();
  // Written only once every centre has its record, so a figure that does not fit leaves the
  // previous file in place.
  if (!GrabarArchivoCompleto(ra.RutaTrabajoItemsCentros, salida))
    return QStringLiteral("No fue posible grabar el archivo:\n%1").arg(ra.RutaTrabajoItemsCentros);
  return {};
}

}  // namespace velmara
