/*
 * Sums the payments of a period per cost centre and, as a separate step, writes shares of budget
 * into the schedule's activities. The build turns each payment line into a detail record holding
 * the centre's whole budget, adds a record for each coded centre left unpaid, and lets
 * ConsolidarResumen merge them before CerrarCentro works out the means. Work file and centre marks
 * share one transaction. AplicarAvancesCronograma does not read that file: it takes rows from its
 * caller, checks the budget and the right to write, changes the activity file in memory and
 * replaces it whole.
 */
#include "reports/resumen_pagos_centros.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "budget/actualizar_presupuesto.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/reemplazo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/tabla_registros.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "reports/resumen_centros.h"

namespace velmara {

namespace {

constexpr int kAncho = 12;
// Each payment kind has value, quantity and mean side by side, 12 bytes each and counted from 1:
// 153, 165, 177, then 189, 201, 213. ListadoPagosCentros holds the same positions as literals.
constexpr int kValorGeneral = 153, kCantidadGeneral = 165, kMedioGeneral = 177;
constexpr int kValorManoObra = 189, kCantidadManoObra = 201, kMedioManoObra = 213;

double Campo(std::string_view r, int inicio) { return ConvertirEnNumero(LeerCampo(r, {inicio, kAncho})); }

// The average unit value paid: the value over the quantity's size, blank for no quantity.
// Plain decimal text, as every figure of the file: the listing reads it back as a number.
// A mean whose whole part does not fit stops the report, naming the centre.
void PonerMedio(std::string& r, int valor, int cantidad, int medio, const char* nombre) {
  const double q = Campo(r, cantidad);
  std::string t;
  if (q != 0) {
    // Dividing by the absolute quantity keeps the sign of the value: -300 paid for -10 units gives
    // -30, where a plain division would give 30.
    const double v = Campo(r, valor) / std::fabs(q);
    // The caller is a callback whose result can only keep or drop a record, so the failure leaves
    // as an exception; GenerarResumenPagosCentros catches it before anything is written to the
    // transaction.
    if (!TextoCifraCampo(v, Config().DecimalesDinero, kAncho, &t))
      throw ErrorTablaRegistros{MensajeCampoNoCabe(v, QString::fromUtf8(nombre), kAncho,
                                                   QStringLiteral("[") + DeCp1252(LeerCampoRecortado(r, {11, 9})) +
                                                       u']') +
                                    QStringLiteral("\n\nNo se generó el informe."),
                                true};
  }
  r.replace(size_t(medio - 1), kAncho, AjustarLongitud(t, kAncho));
}

// Runs once the sums are in the record, so each mean is weighted by quantity: 100 paid for 1 unit
// and 300 for 9 give 400 / 10 = 40, not the average of the two unit prices.
bool CerrarCentro(std::string& r) {
  PonerMedio(r, kValorGeneral, kCantidadGeneral, kMedioGeneral, "Valor U. Medio Pagos Grales");
  PonerMedio(r, kValorManoObra, kCantidadManoObra, kMedioManoObra, "Valor U. Medio Pagos M.O.");
  return true;
}

}  // namespace

ResultadoTrabajo GenerarResumenPagosCentros(Progreso* avance) {
  ResultadoTrabajo r;
  const DatosCabecera& cab = CabeceraAlmacen();
  // Trimming matters: a bound holding only spaces becomes empty, and an empty bound does not limit
  // the walk.
  const std::string desde = cab.DesdePagosCentros.trimmed().toStdString();
  const std::string hasta = cab.HastaPagosCentros.trimmed().toStdString();
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);

  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  CentrosResumen centros;
  if (!CargarCentrosResumen(tx, &centros, &r.error)) return r;

  std::vector<std::string> detalle;
  // Builds the budget half of a record for centre i and leaves the payment fields blank for the
  // caller to fill.
  auto registro = [&](std::string_view frente, size_t i) {
    const std::string_view c = centros.Centro(i);
    std::string d = RegistroEnBlanco(LargoResumenPagoCentro);
    PonerTexto(d, 1, 9, frente);
    PonerTexto(d, 11, 9, LeerCampo(c, dc.Campo(RegCentro::Codigo)));
    PonerTexto(d, 21, 90, LeerCampo(c, dc.Campo(RegCentro::Descripcion)));
    PonerTexto(d, 111, 12, LeerCampo(c, dc.Campo(RegCentro::Cantidad)));
    PonerTexto(d, 123, 6, "[" + std::string(LeerCampoRecortado(c, dc.Campo(RegCentro::Unidad))) + "]");
    PonerTexto(d, 129, 12, LeerCampo(c, dc.Campo(RegCentro::ValorUnitario)));
    // Offset 140 is byte 141. The budget is repeated on every detail record of the centre, which
    // is harmless because it is not among the sum fields below: the merged record keeps the first
    // one's value. Adding it to the sums would multiply it by the number of payment lines.
    d.replace(140, kAncho, AjustarLongitud(ValorPresupuestoCentro(c), kAncho));
    d.back() = '\n';
    return d;
  };
  const bool leido = RecorrerConsumos(
      {FuenteConsumo::PagosGenerales, FuenteConsumo::PagosManoObra}, desde, hasta,
      QStringLiteral(" Resumen Pagos x Centro"), avance, &r.error, [&](const LineaConsumo& l) {
        const long i = centros.Buscar(l.centro);
        // A line charged to a code the centre file does not hold counts nowhere.
        if (i < 0) return;
        centros.marca[size_t(i)] = 'M';
        std::string d = registro(l.frente, size_t(i));
        const bool general = l.fuente == FuenteConsumo::PagosGenerales;
        d.replace(size_t((general ? kValorGeneral : kValorManoObra) - 1), kAncho, AjustarLongitud(l.valor, kAncho));
        // The quantity is copied as stored, while the value was already worked out by the walk.
        // Only the fields of this line's kind are filled, so one centre's general and labour
        // payments meet in the merged record.
        PonerTexto(d, general ? kCantidadGeneral : kCantidadManoObra, kAncho, l.cantidad);
        detalle.push_back(std::move(d));
      });
  if (!leido) return r;
  // Centres without payments in the period: their budget, the payment fields blank.
  for (size_t i = 0; i < centros.Cantidad(); ++i)
    if (centros.marca[i] == ' ' && !LeerCampoRecortado(centros.Centro(i), dc.Campo(RegCentro::Codigo)).empty())
      detalle.push_back(registro("", i));

  std::vector<std::string> grupos;
  try {
    // Records are split by centre alone; the front is just a second sort key. The front left in a
    // merged record is therefore the lowest one paid on that centre, not a sign that all its
    // payments belong there.
    grupos = ConsolidarResumen(
        std::move(detalle), {{11, 9}, {1, 9}}, {{11, 9}},
        {{kValorGeneral, kAncho}, {kCantidadGeneral, kAncho}, {kValorManoObra, kAncho}, {kCantidadManoObra, kAncho}},
        CerrarCentro);
  } catch (const ErrorTablaRegistros& e) {
    r.error = e.mensaje;
    return r;
  }
  r.registros = int64_t(grupos.size());
  if (!GrabarResumenEnTransaccion(tx, RutasAlmacen().RutaResumenPagosCentros, grupos, &r.error)) return r;
  if (!EscribirMarcasResumen(tx, centros, &r.error)) return r;
  if (!tx.Confirmar()) r.error = tx.Resultado().Mensaje();
  return r;
}

DefinicionListado ListadoPagosCentros(int modo, bool generales, bool manoObra, bool marcados) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Negrita = false;
  l.Titulo = QStringLiteral(" Resumen de Pagos por Centros ");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaResumenPagosCentros);
  l.LargoRegistro = LargoResumenPagoCentro;
  l.FilasTitulo = 2;
  l.ColumnasFijas = 1;
  const QString presupuesto = QStringLiteral(" Presupuesto ");
  l.Campos = {{1, 9, {QStringLiteral(" Frente "), QString()}},
              {11, 9, {QStringLiteral(" Código "), QString()}},
              {21, 90, {QStringLiteral(" Centro "), QString()}},
              {111, 12, {QStringLiteral(" Cantidad "), presupuesto}, "C", 1},
              {123, 6, {QStringLiteral(" Unidad "), QString()}, "", 2},
              {129, 12, {QStringLiteral(" Valor Unit. "), presupuesto}, "V", 1},
              {141, 12, {QStringLiteral(" Valor Total "), presupuesto}, "V", 1},
              {153, 12, {QStringLiteral(" Valor Total "), QStringLiteral(" Pagos Grales. ")}, "V", 1},
              {165, 12, {QStringLiteral(" Cantidad "), QStringLiteral(" Pagos Grales ")}, "C", 1},
              {177, 12, {QStringLiteral(" Valor U. Medio "), QStringLiteral(" Pagos Grales ")}, "V", 1},
              {189, 12, {QStringLiteral(" Valor Total "), QStringLiteral(" Pagos M.O. ")}, "V", 1},
              {201, 12, {QStringLiteral(" Cantidad "), QStringLiteral(" Pagos M.O.")}, "C", 1},
              {213, 12, {QStringLiteral(" Valor U. Medio "), QStringLiteral(" Pagos M.O. ")}, "V", 1}};
  l.Orden = {modo == ModoPagosCentrosCentro ? 2 : 3};
  // The front, field 1, is not shown, since a merged record can cover several.
  l.Visibles = {2, 3, 4, 5, 6, 7};
  l.Totales = {7};
  // One kind at least is always shown.
  if (generales || !manoObra) {
    l.Visibles.insert(l.Visibles.end(), {8, 9, 10});
    // Only value columns are totalled; quantities are in each centre's own unit and would not add
    // up to anything.
    l.Totales.push_back(8);
  }
  if (manoObra) {
    l.Visibles.insert(l.Visibles.end(), {11, 12, 13});
    l.Totales.push_back(11);
  }
  l.Subtotales = true;
  l.ColumnasEtiquetaSubtotal = 1;
  if (marcados) l.Filtro = PosMarcaPagosCentros;
  return l;
}

// The budget must not be zero; AplicarAvancesCronograma skips such rows first. The share is not
// capped: 25 of 80 gives "31.25" and 3 of 2 gives "150.00", padded on the left to 12.
std::string TextoAvance(double pagado, double presupuesto) {
  char t[64];
  std::snprintf(t, sizeof t, "%.2f", 100.0 * pagado / presupuesto);
  return AlinearDerecha(std::string_view(t), kAncho);
}

ResultadoAvances AplicarAvancesCronograma(const std::vector<AvanceCentro>& filas) {
  ResultadoAvances r;
  const QString zlt = RutasPresupuesto().RutaPresupuesto;
  const QString act = ResolverNombre(RutasPresupuesto().RutaACT);
  // Ends the work with the text for an errno value; refused access or a read-only file system also
  // sets bloqueado, so the caller can tell a locked file from other failures.
  auto fallar = [&](const QString& archivo, int codigo) {
    r.bloqueado = codigo == EACCES || codigo == EPERM || codigo == EROFS;
    r.error = TextoErrorLectura(archivo, codigo);
    return r;
  };
  // The last four characters of the path are cut off below to get the budget's base name, so a
  // path no longer than that names no budget.
  if (zlt.size() <= 4 || act.isEmpty()) return fallar(act, ENOENT);
  // Progress written into a budget that is damaged elsewhere would stand beside items,
  // resources or analyses read in part: the whole budget is checked before anything.
  if (QString dano = DanoPresupuesto(zlt.chopped(4)); !dano.isEmpty()) {
    r.error = std::move(dano);
    r.danado = true;
    return r;
  }
  // The file and its folder must take the write: the budget's program may hold them
  // read-only.
  const int fd = ::open(act.toLocal8Bit().constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return fallar(act, errno);
  ::close(fd);
  const QString carpeta = QFileInfo(act).absolutePath();
  // Putting a new file in a folder needs both write and search permission on it.
  if (::access(carpeta.toLocal8Bit().constData(), W_OK | X_OK) != 0) return fallar(carpeta, errno);
  std::string bytes;
  // Cleared first so that a code left by an earlier call is not blamed; a failure that sets none
  // is reported as EIO.
  errno = 0;
  if (!LeerArchivoCompleto(act, &bytes)) return fallar(act, errno != 0 ? errno : EIO);
  // A file cut short would lose its last activities when written back; one emptied while
  // the items name activities would report that no centre matches one.
  if (QString dano = TextoDanoArchivoPresupuesto(act, RegActividad::Largo, bytes); !dano.isEmpty()) {
    r.error = std::move(dano);
    r.danado = true;
    return r;
  }

  // The keys are views into bytes, so bytes must not change until the last lookup is done. For a
  // repeated code emplace keeps the first activity.
  std::unordered_map<std::string_view, size_t> indice;
  const size_t n = bytes.size() / RegActividad::Largo;
  for (size_t i = 0; i < n; ++i) {
    const std::string_view reg = std::string_view(bytes).substr(i * RegActividad::Largo, RegActividad::Largo);
    indice.emplace(LeerCampoRecortado(reg, RegActividad::Codigo), i);
  }
  // Offset and new text of each change, held back until the whole list has been walked, because
  // writing at once would alter the buffer the index points into.
  std::vector<std::pair<size_t, std::string>> cambios;
  bool conPresupuesto = false;
  for (const AvanceCentro& f : filas) {
    // Written as a negation so that a value that is not a number is skipped too.
    if (!(f.presupuesto > 0)) continue;
    // Tells the two messages below apart: no row had a budget, or some had one but none matched an
    // activity.
    conPresupuesto = true;
    const auto it = indice.find(RecortarEspacios(f.codigo));
    if (it == indice.end()) continue;
    cambios.emplace_back(it->second * RegActividad::Largo + RegActividad::Avance.inicio - 1,
                         TextoAvance(f.pagado, f.presupuesto));
  }
  if (cambios.empty()) {
    r.ninguno = conPresupuesto
                    ? QStringLiteral("Ningún centro de costos del informe tiene el mismo código de una\r"
                                     "actividad del presupuesto asociado.\r\r"
                                     "No se aplicó ningún avance al cronograma.")
                    : QStringLiteral("Ningún centro de costos del informe tiene cantidad presupuestada.\r\r"
                                     "No se aplicó ningún avance al cronograma.");
    return r;
  }
  // The text must be exactly as wide as the field; another length would shift the later records
  // and spoil the offsets already worked out.
  for (const auto& [desde, texto] : cambios) bytes.replace(desde, size_t(RegActividad::Avance.largo), texto);
  // The replacement gets a pointer to this buffer, so it must outlive the call; a deque does not
  // move its elements when it grows at the end. Once bytes is moved from, the index may no longer
  // be used.
  std::deque<BytesArchivo> datos;
  datos.emplace_back().Asignar(std::move(bytes));
  FalloArchivo fallo;
  if (!ReemplazarArchivos(zlt.chopped(4), RutaDiarioPresupuesto(), {{act, &datos.back(), false, nullptr}}, nullptr,
                          nullptr, &fallo)) {
    r.error = QStringLiteral("No fue posible grabar el archivo:\n%1\n%2").arg(fallo.archivo, fallo.motivo);
    return r;
  }
  r.aplicados = int(cambios.size());
  return r;
}

}  // namespace velmara
