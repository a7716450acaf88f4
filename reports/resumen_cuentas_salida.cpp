/*
 * Turns consumption lines into one budget record per exit account. Each counted line, and then
 * each coded centre that no line reached, becomes a detail record naming its account;
 * ConsolidarResumen sorts and sums these, and CerrarCuenta works out what remains. The centres'
 * marks are gathered in memory during the walk and go out with the work file through one
 * transaction, with Confirmar as the last step.
 */
#include "reports/resumen_cuentas_salida.h"

#include <unordered_set>

#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "reports/resumen_centros.h"

namespace velmara {

namespace {

// Starts are 1-based and the three amounts stand end to end: 101 + 12 = 113, 113 + 12 = 125.
// ListadoResumenCuentas repeats these numbers as literals, so both must change together.
constexpr int kPresupuesto = 101;
constexpr int kConsumido = 113;
constexpr int kRestante = 125;
constexpr int kAncho = 12;
constexpr int kCentro = 138;

const char* const kSinCuenta = "*** CENTROS SIN CUENTA DE SALIDA ***";

double Campo(std::string_view r, int inicio) { return ConvertirEnNumero(LeerCampo(r, {inicio, kAncho})); }

// The account's record: remaining = budget - consumed; no centre.
bool CerrarCuenta(std::string& r) {
  // Worked out from the run's sums, already in the record: 1000 budgeted and 1200 consumed leave
  // -200. The positions count from 1 and replace from 0, hence the - 1.
  r.replace(size_t(kRestante - 1), kAncho,
            AjustarLongitud(RedondearDinero(Campo(r, kPresupuesto) - Campo(r, kConsumido)), kAncho));
  // An account can gather several centres, and the code kept from the run's first record would
  // seem to stand for all of them.
  r.replace(size_t(kCentro - 1), 9, 9, ' ');
  return true;
}

}  // namespace

ResultadoTrabajo GenerarResumenCuentasSalida(Progreso* avance) {
  ResultadoTrabajo r;
  const std::string corte = CabeceraAlmacen().FechaCorteResumenCentros.trimmed().toStdString();
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  const DisenoRegistro& dk = Diseno(TipoRegistro::CuentaSalida);

  MaestroPorCodigo cuentas;
  if (!cuentas.Cargar(RutasAlmacen().RutaCuentasSalida, RegCuentaSalida::Largo, &r.error)) return r;
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  CentrosResumen centros;
  if (!CargarCentrosResumen(tx, &centros, &r.error)) return r;

  // Each centre's budget enters its account once, on its first record.
  std::vector<bool> presupuestoPuesto(centros.Cantidad(), false);
  std::vector<std::string> detalle;
  // Adds one detail record for centre i; a null valor means nothing was charged, and the consumed
  // field stays blank. A centre budgeted at 1000 with lines of 300 and 200 gives 1000/300 and
  // blank/200, which add up to 1000 and 500.
  auto anotar = [&](size_t i, const double* valor) {
    const std::string_view c = centros.Centro(i);
    const std::string_view cuenta = LeerCampoRecortado(c, dc.Campo(RegCentro::CuentaSalida));
    const std::string_view k = cuentas.Buscar(cuenta);
    std::string d = RegistroEnBlanco(LargoResumenCuenta);
    PonerTexto(d, 1, 9, cuenta);
    // The code that was not found stays in bytes 1 to 9, so these centres are still grouped by it;
    // the type stays blank.
    if (k.empty()) {
      PonerTexto(d, 11, 90, kSinCuenta);
    } else {
      PonerTexto(d, 11, 90, LeerCampo(k, dk.Campo(RegCuentaSalida::Descripcion)));
      PonerTexto(d, 137, 1, LeerCampo(k, dk.Campo(RegCuentaSalida::Tipo)));
    }
    const std::string presupuesto = AjustarLongitud(ValorPresupuestoCentro(c), kAncho);
    if (!presupuestoPuesto[i]) d.replace(size_t(kPresupuesto - 1), kAncho, presupuesto);
    presupuestoPuesto[i] = true;
    d.replace(size_t(kRestante - 1), kAncho, presupuesto);
    if (valor) d.replace(size_t(kConsumido - 1), kAncho, AjustarLongitud(*valor, kAncho));
    PonerTexto(d, kCentro, 9, LeerCampo(c, dc.Campo(RegCentro::Codigo)));
    d.back() = '\n';
    detalle.push_back(std::move(d));
  };
  const bool leido = RecorrerConsumos(
      {FuenteConsumo::Salidas, FuenteConsumo::PagosGenerales, FuenteConsumo::PagosManoObra}, {}, corte,
      QStringLiteral(" Resumen Cuentas de Salida"), avance, &r.error, [&](const LineaConsumo& l) {
        const long i = centros.Buscar(l.centro);
        if (i < 0) return;
        // The mark also tells the loop after the walk which centres have no record yet.
        centros.marca[size_t(i)] = 'M';
        anotar(size_t(i), &l.valor);
      });
  if (!leido) return r;
  // Centres nothing was charged to still bring their budget to their account.
  for (size_t i = 0; i < centros.Cantidad(); ++i)
    if (centros.marca[i] == ' ' && !LeerCampoRecortado(centros.Centro(i), dc.Campo(RegCentro::Codigo)).empty())
      anotar(i, nullptr);

  const std::vector<std::string> grupos = ConsolidarResumen(
      std::move(detalle), {{1, 9}, {kCentro, 9}}, {{1, 9}}, {{kPresupuesto, kAncho}, {kConsumido, kAncho}}, CerrarCuenta);
  r.registros = int64_t(grupos.size());
  if (!GrabarResumenEnTransaccion(tx, RutasAlmacen().RutaResumenCuentas, grupos, &r.error)) return r;
  if (!EscribirMarcasResumen(tx, centros, &r.error)) return r;
  if (!tx.Confirmar()) r.error = tx.Resultado().Mensaje();
  return r;
}

DefinicionListado ListadoResumenCuentas(int modo) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Negrita = false;
  l.Titulo = QStringLiteral(" Resumen de Cuentas de Salida ");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaResumenCuentas);
  l.LargoRegistro = LargoResumenCuenta;
  l.ColumnasFijas = 1;
  l.Campos = {{1, 9, {QStringLiteral(" Código ")}},
              {11, 90, {QStringLiteral(" Cuenta ")}},
              {101, 12, {QStringLiteral(" Valor Presupuesto ")}, "V", 1},
              {113, 12, {QStringLiteral(" Valor Ejecutado ")}, "V", 1},
              {125, 12, {QStringLiteral(" Valor Restante ")}, "V", 1},
              {137, 1, {QStringLiteral(" Tipo ")}},
              {138, 9, {QStringLiteral(" Centro ")}}};
  l.Subtotales = true;
  l.Totales = {3, 4, 5};
  // Field numbers count from 1 in Campos. By type, field 6 heads the groups and is left out of the
  // columns; field 7 is shown in neither mode, since CerrarCuenta blanks it.
  if (modo == ModoCuentasPorTipo) {
    l.Orden = {6, 1};
    l.Grupos = {6};
    l.Visibles = {1, 2, 3, 4, 5};
    l.ColumnasEtiquetaSubtotal = 1;
  } else {
    l.Orden = {1};
    l.Visibles = {1, 2, 3, 4, 5, 6};
    l.ColumnasEtiquetaSubtotal = 0;
  }
  return l;
}

QString TextoTipoCuenta(const QString& tipo, bool encabezado) {
  const QString t = tipo.trimmed();
  if (t == u"I") return encabezado ? QStringLiteral("COSTO INDIRECTO") : QStringLiteral("INDIRECTO");
  if (t == u"D") return encabezado ? QStringLiteral("COSTO DIRECTO") : QStringLiteral("DIRECTO");
  return {};
}

}  // namespace velmara
