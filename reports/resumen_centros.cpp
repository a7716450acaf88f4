/*
 * Builds four summaries of what was charged to cost centres and fronts, and describes how they are
 * listed. RecorrerConsumos turns exits and payments into charged lines, GenerarResumenCentros
 * makes a fixed-width record of each, and ConsolidarResumen sorts and adds those records once per
 * output file. The files and the marks on the centres go through one transaction, confirmed last.
 * The listing half reads the same byte positions the builder writes, so a change of layout has to
 * be made in both.
 */
#include "reports/resumen_centros.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"

namespace velmara {

namespace {

// Positions count from 1. The amounts are six adjacent fields of 12 bytes: budget 117, the three
// sources 129, 141 and 153, consumed 165 and remaining 177, which ends at byte 188.
constexpr CampoRegistro kFrente{1, 9};
constexpr CampoRegistro kCentro{11, 9};
constexpr int kPresupuesto = 117;
constexpr int kSalidas = 129;
constexpr int kConsumido = 165;
constexpr int kRestante = 177;
constexpr int kAncho = 12;

// The replacements swap exactly kAncho bytes for this text, so it must have that length or every
// later field would shift.
std::string Numero(double v) { return AjustarLongitud(v, kAncho); }

double Campo(std::string_view r, int inicio) { return ConvertirEnNumero(LeerCampo(r, {inicio, kAncho})); }

// The remaining value of a group: its budget less what it consumed. In the files by
// front a group of centres without consumption gives no record.
bool CerrarCentros(std::string& r) {
  // A budget of 1000 with 350 consumed leaves 650; a centre charged beyond its budget gets a
  // negative value. The totals must already be in the record, and the true result keeps every
  // group.
  r.replace(size_t(kRestante - 1), kAncho, Numero(RedondearDinero(Campo(r, kPresupuesto) - Campo(r, kConsumido))));
  return true;
}
bool CerrarFrentes(std::string& r) {
  if (LeerCampoRecortado(r, kFrente).empty()) {
    double suma = 0;
    // Adds the three sources and the consumed field, 129 to 165. A group that has a front skips
    // this test and is kept even at zero.
    for (int k = 0; k < 4; ++k) suma += Campo(r, kSalidas + kAncho * k);
    if (suma == 0) return false;
  }
  return CerrarCentros(r);
}

}  // namespace

// Ratio of net to nominal, which spreads a payment's deductions or additions over its lines:
// nominal 1000 and net 900 give 1 + (-100 / 1000) = 0.9. A blank, zero or negative nominal gives
// 1, which also avoids the division by zero.
double FactorPago(std::string_view pago) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  const double nominal = ConvertirEnNumero(LeerCampo(pago, d.Campo(RegPago::TotalNominal)));
  if (!(nominal > 0)) return 1;
  const double neto = ConvertirEnNumero(LeerCampo(pago, d.Campo(RegPago::TotalNeto)));
  return 1 + (neto - nominal) / nominal;
}

// Rounds once, after all three factors: 2 units at 500 with factor 0.9 give 900.
double ValorLinea(double cantidad, double valorUnitario, double factor) {
  return RedondearDinero(cantidad * valorUnitario * factor);
}

double ValorPresupuestoCentro(std::string_view centro) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  return RedondearDinero(ConvertirEnNumero(LeerCampo(centro, d.Campo(RegCentro::ValorUnitario))) *
                         ConvertirEnNumero(LeerCampo(centro, d.Campo(RegCentro::Cantidad))));
}

// Gives one record per group. It starts as a copy of the group's first record in sort order, so
// fields outside the sums, such as description and budget, come from that one. Grouped by centre,
// charges of 100 on front F1 and 50 on F2 become one record with 150 that still says F1. The sort
// keys must begin with the group fields, since a group is recognised only while its records are
// adjacent. A null closing function keeps every group.
std::vector<std::string> ConsolidarResumen(std::vector<std::string> registros,
                                           const std::vector<CampoSuma>& claves,
                                           const std::vector<CampoSuma>& grupo,
                                           const std::vector<CampoSuma>& sumas,
                                           bool (*cerrar)(std::string& registro)) {
  // The fields are joined without a separator, which relies on LeerCampo giving each one at its
  // full width.
  auto clave = [](const std::string& r, const std::vector<CampoSuma>& campos) {
    std::string k;
    for (const CampoSuma& c : campos) k += LeerCampo(r, {c.inicio, c.largo});
    return k;
  };
  // Each key built once, not at every comparison.
  std::vector<std::pair<std::string, size_t>> orden;
  orden.reserve(registros.size());
  for (size_t i = 0; i < registros.size(); ++i) orden.emplace_back(clave(registros[i], claves), i);
  // Stable, so records with equal keys keep their input order and the first of a group is
  // predictable.
  std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> ordenados;
  ordenados.reserve(registros.size());
  // Empties the source strings; the vector is replaced right after, so nothing reads them again.
  for (const auto& o : orden) ordenados.push_back(std::move(registros[o.second]));
  registros = std::move(ordenados);
  std::vector<std::string> salida;
  std::vector<double> total(sumas.size(), 0.0);
  std::string actual, grupoActual;
  // The totals go into the record before the closing function runs, because that function computes
  // from them and may reject the group.
  auto cerrarGrupo = [&] {
    for (size_t k = 0; k < sumas.size(); ++k)
      actual.replace(size_t(sumas[k].inicio - 1), size_t(sumas[k].largo), AjustarLongitud(total[k], sumas[k].largo));
    if (!cerrar || cerrar(actual)) salida.push_back(std::move(actual));
  };
  for (size_t i = 0; i < registros.size(); ++i) {
    const std::string& r = registros[i];
    std::string g = clave(r, grupo);
    // The first record is tested by its index because grupoActual starts empty and could equal a
    // real key.
    if (i == 0 || g != grupoActual) {
      if (i > 0) cerrarGrupo();
      actual = r;
      grupoActual = std::move(g);
      std::fill(total.begin(), total.end(), 0.0);
    }
    for (size_t k = 0; k < sumas.size(); ++k) total[k] += ConvertirEnNumero(LeerCampo(r, {sumas[k].inicio, sumas[k].largo}));
  }
  // No later record closes the last group, so it is closed here; empty input has no group and
  // gives an empty result.
  if (!registros.empty()) cerrarGrupo();
  return salida;
}

QString TextoInconsistenciasImputaciones() {
  return QStringLiteral(
      "Durante la generación del informe se encontraron\n"
      "imputaciones a Centros de Costos que no existen,\n"
      "situación que implica que la información del mismo \n"
      "podría no ser precisa.\n\n"
      "Por favor utilice el comando HERRAMIENTAS -> VERIFICAR ALMACEN \n"
      "para identificar los documentos que causan esta situación y \n"
      "realice las modificaciones correspondientes.");
}

// The index counts from 0, and the view points into bytes, so it lasts only while that buffer is
// unchanged.
std::string_view CentrosResumen::Centro(size_t i) const {
  return std::string_view(bytes).substr(i * RegCentro::Largo, RegCentro::Largo);
}

// Gives the centre's position in the file, which also indexes marca, or -1 for an unknown code.
long CentrosResumen::Buscar(std::string_view codigo) const {
  const auto it = indice.find(codigo);
  return it == indice.end() ? -1 : long(it->second);
}

bool CargarCentrosResumen(TransaccionAlmacen& tx, CentrosResumen* c, QString* error) {
  const QString cen = ResolverNombre(RutasAlmacen().RutaCentros);
  // A negative length is a failure; zero is a valid file with no centres, and nothing is read.
  const int64_t largo = tx.Largo(cen);
  if (largo < 0 || (largo > 0 && !tx.Leer(cen, 0, size_t(largo), &c->bytes))) {
    *error = tx.Resultado().Mensaje();
    return false;
  }
  // Whole division, so a trailing partial record is not counted as a centre.
  const size_t n = c->bytes.size() / RegCentro::Largo;
  c->marca.assign(n, ' ');
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  // If a code appears twice, the first centre keeps the entry and receives the charges.
  for (size_t i = 0; i < n; ++i) c->indice.emplace(LeerCampoRecortado(c->Centro(i), dc.Campo(RegCentro::Codigo)), i);
  return true;
}

// Compares with the bytes as loaded, so centres whose mark is already right cost no write. As
// marca starts blank, an old mark on a centre no longer charged is cleared.
bool EscribirMarcasResumen(TransaccionAlmacen& tx, const CentrosResumen& c, QString* error) {
  const QString cen = ResolverNombre(RutasAlmacen().RutaCentros);
  for (size_t i = 0; i < c.Cantidad(); ++i) {
    if (LeerByte(c.Centro(i), RegCentro::PosMarcaResumen) == c.marca[i]) continue;
    // The mark's position counts from 1 within the record, hence the 1 taken off the file offset.
    if (!tx.Escribir(cen, int64_t(i) * RegCentro::Largo + RegCentro::PosMarcaResumen - 1, std::string(1, c.marca[i]))) {
      *error = tx.Resultado().Mensaje();
      return false;
    }
  }
  return true;
}

// Calls linea once per charged line, source by source in the order given. The views in the line
// point into the record being read, so the callback must copy what it wants to keep. False means a
// read error; lines already delivered are not taken back.
bool RecorrerConsumos(const std::vector<FuenteConsumo>& fuentes, const std::string& desde, const std::string& hasta,
                      const QString& caption, Progreso* avance, QString* error,
                      const std::function<void(const LineaConsumo&)>& linea) {
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  for (const FuenteConsumo fuente : fuentes) {
    const bool pago = fuente != FuenteConsumo::Salidas;
    const QString ruta = ResolverNombre(fuente == FuenteConsumo::Salidas         ? rutas.RutaSalidas
                                        : fuente == FuenteConsumo::PagosGenerales ? rutas.RutaPagosGenerales
                                                                                  : rutas.RutaPagosMO);
    const QString nombre = fuente == FuenteConsumo::Salidas         ? QStringLiteral("Salidas de Almacén")
                           : fuente == FuenteConsumo::PagosGenerales ? QStringLiteral("Pagos Generales")
                                                                     : QStringLiteral("Pagos de Mano de Obra");
    // A source file that does not exist simply contributes nothing.
    if (!ExisteArchivo(ruta)) continue;
    const DisenoRegistro& d = Diseno(pago ? TipoRegistro::Pago : TipoRegistro::Documento);
    const int largo = pago ? RegPago::Largo : RegDocumento::Largo;
    const int fecha = pago ? int(RegPago::Fecha) : int(RegDocumento::Fecha);
    const int frente = pago ? int(RegPago::Frente) : int(RegDocumento::Frente);
    const int anulado = pago ? int(RegPago::Anulado) : int(RegDocumento::Anulado);
    const int renglones = pago ? RegPago::Renglones : RegDocumento::Renglones;
    if (avance) avance->Mostrar(caption, QStringLiteral("Recorriendo ") + nombre + QStringLiteral("..."));
    const int64_t total = ContarRegistros(ruta, largo);
    AvancePorcentaje paso(avance);
    int64_t n = 0;
    const bool leido = RecorrerRegistros(ruta, largo, error, [&](std::string_view reg) {
      // Counted before any filter, so skipped records also move the bar.
      paso.Poner(++n, total);
      // Annulled records count nowhere, whatever their flag holds.
      if (!LeerCampoRecortado(reg, d.Campo(anulado)).empty()) return;
      const std::string_view f = LeerCampoRecortado(reg, d.Campo(fecha));
      // Both limits are inclusive and an empty one does not apply. Dates are compared as text,
      // which needs a form that sorts by time. A record with a blank date passes the upper limit
      // but fails a lower one.
      if (!hasta.empty() && f > std::string_view(hasta)) return;
      if (!desde.empty() && f < std::string_view(desde)) return;
      LineaConsumo l{fuente, reg, LeerCampoRecortado(reg, d.Campo(frente)), {}, {}, 0};
      // The factor belongs to the whole payment, so it is worked out once for all its lines; exits
      // carry no such adjustment.
      const double factor = pago ? FactorPago(reg) : 1.0;
      for (int i = 1; i <= renglones; ++i) {
        if (pago) {
          l.centro = LeerCampoRecortado(reg, d.CampoRenglon(i, RegPago::RenglonCentro));
          l.cantidad = LeerCampoRecortado(reg, d.CampoRenglon(i, RegPago::RenglonCantidad));
          // Until the line passes the checks below, valor holds the unit value; the line value
          // replaces it just before the callback.
          l.valor = ConvertirEnNumero(LeerCampo(reg, d.CampoRenglon(i, RegPago::RenglonValorUnitario)));
        } else {
          if (LeerCampoRecortado(reg, d.CampoRenglon(i, RegDocumento::RenglonInsumo)).empty()) continue;
          l.centro = LeerCampoRecortado(reg, RegDocumento::CampoCentro(i));
          l.cantidad = LeerCampoRecortado(reg, d.CampoRenglon(i, RegDocumento::RenglonCantidad));
          l.valor = ConvertirEnNumero(LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonValorUnitario)));
        }
        const double cantidad = ConvertirEnNumero(l.cantidad);
        // Lines without centre, quantity or value charge nothing. Negative amounts go through and
        // reduce the totals.
        if (l.centro.empty() || cantidad == 0 || l.valor == 0) continue;
        l.valor = ValorLinea(cantidad, l.valor, factor);
        linea(l);
      }
    });
    // Closed before the result is tested, so a read error does not leave the progress window open.
    if (avance) {
      avance->Paso(100);
      avance->Cerrar();
    }
    if (!leido) return false;
  }
  return true;
}

// Reads the cut-off date from the store header, so the caller sets it there first; a blank date
// means no limit. A nonempty error in the result means failure, while an unknown centre only
// raises its flag.
ResultadoResumenCentros GenerarResumenCentros(Progreso* avance) {
  ResultadoResumenCentros r;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const std::string corte = CabeceraAlmacen().FechaCorteResumenCentros.trimmed().toStdString();
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);

  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  CentrosResumen centros;
  if (!CargarCentrosResumen(tx, &centros, &r.error)) return r;

  std::vector<std::string> detalle;
  // Starts a detail record for a centre with its whole budget as remaining. The amount fields by
  // source stay blank until a charge fills them, and the newline takes the record's last byte.
  auto registro = [&](std::string_view frente, std::string_view codigo, std::string_view c) {
    std::string d = RegistroEnBlanco(LargoResumenCentro);
    PonerTexto(d, 1, 9, frente);
    PonerTexto(d, 11, 9, codigo);
    PonerTexto(d, 21, 90, LeerCampo(c, dc.Campo(RegCentro::Descripcion)));
    PonerTexto(d, 111, 6, LeerCampo(c, dc.Campo(RegCentro::Unidad)));
    const std::string presupuesto = Numero(ValorPresupuestoCentro(c));
    d.replace(size_t(kPresupuesto - 1), kAncho, presupuesto);
    d.replace(size_t(kRestante - 1), kAncho, presupuesto);
    d.back() = '\n';
    return d;
  };
  const bool leido = RecorrerConsumos(
      {FuenteConsumo::Salidas, FuenteConsumo::PagosGenerales, FuenteConsumo::PagosManoObra}, {}, corte,
      QStringLiteral(" Resumen Centros / Frentes"), avance, &r.error, [&](const LineaConsumo& l) {
        const long i = centros.Buscar(l.centro);
        // The charge is left out of all four files and the run goes on; the flag lets the caller
        // tell the user.
        if (i < 0) {
          r.centroDesconocido = true;
          return;
        }
        // Serves twice: it is written to the centre file at the end, and it tells the loop below
        // which centres were charged.
        centros.marca[size_t(i)] = 'M';
        std::string d = registro(l.frente, l.centro, centros.Centro(size_t(i)));
        // The source's enum value picks the column, so the enum must follow the column order:
        // value 1 lands on 129 + 12 = 141.
        const int campo = kSalidas + kAncho * int(l.fuente);
        d.replace(size_t(campo - 1), kAncho, Numero(l.valor));
        // The same amount goes into the consumed field, so after adding up, it equals the sum of
        // the three sources.
        d.replace(size_t(kConsumido - 1), kAncho, Numero(l.valor));
        detalle.push_back(std::move(d));
      });
  if (!leido) return r;

  // Centres nothing was charged to: their budget, all of it remaining.
  for (size_t i = 0; i < centros.Cantidad(); ++i) {
    if (centros.marca[i] != ' ') continue;
    const std::string_view c = centros.Centro(i);
    const std::string_view codigo = LeerCampoRecortado(c, dc.Campo(RegCentro::Codigo));
    if (codigo.empty()) continue;
    // The blank front is what CerrarFrentes looks for to drop these records from the files that
    // use it.
    detalle.push_back(registro("", codigo, c));
  }

  const std::vector<CampoSuma> centroFrente{{11, 9}, {1, 9}}, frenteCentro{{1, 9}, {11, 9}};
  // The budget at 117 is not added: each detail record of a centre repeats it, so two charges
  // would double it.
  const std::vector<CampoSuma> sumas{{129, 12}, {141, 12}, {153, 12}, {165, 12}};
  // Ties an output file to its sort keys, group fields and closing rule. In each entry below the
  // keys begin with the group fields, as ConsolidarResumen needs.
  struct Salida {
    QString ruta;
    const std::vector<CampoSuma>* claves;
    std::vector<CampoSuma> grupo;
    bool (*cerrar)(std::string&);
  };
  const Salida salidas[] = {
      {rutas.RutaResumenCentros, &centroFrente, {{11, 9}}, CerrarCentros},
      {rutas.RutaResumenFrentes, &frenteCentro, {{1, 9}}, CerrarFrentes},
      {rutas.RutaResumenCentrosDetallado, &centroFrente, {{11, 9}, {1, 9}}, CerrarFrentes},
      {rutas.RutaResumenFrentesDetallado, &frenteCentro, {{1, 9}, {11, 9}}, CerrarFrentes},
  };
  for (const Salida& s : salidas) {
    // The detail is passed by value because the function moves its records away, and the next file
    // needs them whole.
    const std::vector<std::string> grupos = ConsolidarResumen(detalle, *s.claves, s.grupo, sumas, s.cerrar);
    // The count reported is that of the summary by centre, not of the four files together.
    if (s.ruta == rutas.RutaResumenCentros) r.registros = int64_t(grupos.size());
    if (!GrabarResumenEnTransaccion(tx, s.ruta, grupos, &r.error)) return r;
  }
  // The summary mark alone, in place, and only where it changes.
  if (!EscribirMarcasResumen(tx, centros, &r.error)) return r;
  // Comes after all files and marks, as every earlier failure returns without confirming.
  if (!tx.Confirmar()) r.error = tx.Resultado().Mensaje();
  return r;
}

// An empty list is written too, replacing the old file with one without records.
bool GrabarResumenEnTransaccion(TransaccionAlmacen& tx, const QString& ruta, const std::vector<std::string>& registros,
                                QString* error) {
  std::string bytes;
  for (const std::string& g : registros) bytes += g;
  if (tx.Reemplazar(ResolverNombre(ruta), std::move(bytes))) return true;
  *error = tx.Resultado().Mensaje();
  return false;
}

}  // namespace velmara

#include "kernel/permisos.h"
#include "reporting/informe.h"

namespace velmara {

// The mode chooses between fronts and centres and the flag between the two levels; the paths are
// the four that GenerarResumenCentros writes.
QString RutaVistaResumenCentros(int modo, bool detallado) {
  const TablaRutasAlmacen& t = RutasAlmacen();
  if (modo == ModoResumenPorFrentes) return detallado ? t.RutaResumenFrentesDetallado : t.RutaResumenFrentes;
  return detallado ? t.RutaResumenCentrosDetallado : t.RutaResumenCentros;
}

// Copies the user's choice from the centre file to byte posicion of each work record with a known
// centre. The work file must hold the centre code at bytes 11 to 19. The count is of records whose
// centre was found, marked or not.
ResultadoTrabajo MarcarElegidosTrabajo(const QString& ruta, int largo, int posicion) {
  ResultadoTrabajo r;
  MaestroPorCodigo centros;
  if (!centros.Cargar(RutasAlmacen().RutaCentros, RegCentro::Largo, &r.error)) return r;
  const QString archivo = ResolverNombre(ruta);
  std::string bytes;
  if (ExisteArchivo(archivo) && !LeerArchivoCompleto(archivo, &bytes)) {
    r.error = TextoErrorLectura(archivo, EIO);
    return r;
  }
  // A trailing partial record is left unmarked but is written back with the rest.
  for (size_t i = 0; i + size_t(largo) <= bytes.size(); i += size_t(largo)) {
    const std::string_view reg = std::string_view(bytes).substr(i, size_t(largo));
    const std::string_view c = centros.Buscar(LeerCampoRecortado(reg, kCentro));
    // A record whose centre is not found keeps the mark it had.
    if (c.empty()) continue;
    bytes[i + size_t(posicion) - 1] = LeerByte(c, RegCentro::PosMarcaEnUso) != ' ' ? 'M' : ' ';
    ++r.registros;
  }
  r.error = GrabarArchivoTrabajo(archivo, bytes);
  return r;
}

ResultadoTrabajo MarcarElegidosResumenCentros(const QString& ruta) {
  return MarcarElegidosTrabajo(ruta, LargoResumenCentro, PosMarcaListadoResumen);
}

// Field numbers below are places in Campos counted from 1, so the order of the insertions decides
// what Visibles, Totales, Orden and Grupos refer to.
DefinicionListado ListadoResumenCentros(int modo, bool detallado, bool discriminado, bool marcados) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Titulo = QStringLiteral(" Resumen de Centros de Costos ");
  l.Ruta = ResolverNombre(RutaVistaResumenCentros(modo, detallado));
  l.LargoRegistro = LargoResumenCentro;
  l.ColumnasFijas = 1;
  // Amounts only for who may see the budget reports.
  const std::string v = TieneDerecho(AreaInformesPresupuesto, DerechoAccesoGeneral) &&
                                TieneDerecho(AreaInformesPresupuesto, DerechoCrear)
                            ? "V"
                            : "-";
  l.Campos = {{1, 9, {QStringLiteral(" Frente ")}},
              {11, 9, {QStringLiteral(" Código ")}},
              {21, 90, {QStringLiteral(" Centro ")}},
              {111, 6, {QStringLiteral(" Unidad ")}},
              {117, 12, {QStringLiteral(" Valor Presupuesto ")}, v, 1}};
  std::vector<int> partes;
  if (discriminado) {
    l.Campos.push_back({129, 12, {QStringLiteral(" Salidas ")}, v, 1});
    l.Campos.push_back({141, 12, {QStringLiteral(" Pagos Generales ")}, v, 1});
    l.Campos.push_back({153, 12, {QStringLiteral(" Pagos Mano Obra")}, v, 1});
    partes = {6, 7, 8};
  }
  // The three source columns push the last two along: consumed goes from 6 to 9 and remaining from
  // 7 to 10.
  const int d = discriminado ? 3 : 0;
  l.Campos.push_back({165, 12, {QStringLiteral(" Valor Consumido ")}, v, 1});
  l.Campos.push_back({177, 12, {QStringLiteral(" Valor Restante ")}, v, 1});
  const int consumido = 6 + d, restante = 7 + d;
  auto con = [&](std::vector<int> a, std::vector<int> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  l.Subtotales = true;
  if (modo == ModoResumenPorFrentes) {
    l.Orden = {1, 2};
    if (detallado) {
      l.Grupos = {1};
      l.TotalGeneral = true;
      l.ColumnasEtiquetaSubtotal = 1;
      l.Visibles = con(con({2, 3, 4, 5}, partes), {consumido});
    } else {
      l.ColumnasEtiquetaSubtotal = 2;
      // Each record stands for a whole front, and its centre, unit and budget are just those of
      // the first record added, so they are not shown.
      l.Visibles = con(con({1}, partes), {consumido});
    }
    l.Totales = con(partes, {consumido});
  } else if (detallado) {
    l.Orden = {2, 1};
    // Sorted by code but broken by description, which the builder copies from the centre, so the
    // records of a centre share it.
    l.Grupos = {3};
    l.TotalGeneral = true;
    l.ColumnasEtiquetaSubtotal = 1;
    l.Visibles = con(con({1, 3, 4, 5}, partes), {consumido});
    // The budget is shown but not totalled here: a centre with budget 1000 on two fronts has two
    // records and would add up to 2000.
    l.Totales = con(partes, {consumido});
  } else {
    l.Orden = {2};
    l.ColumnasEtiquetaSubtotal = 0;
    // Only this view has one record per centre, so only here can budget and remaining be shown and
    // totalled.
    l.Visibles = con(con({2, 3, 4, 5}, partes), {consumido, restante});
    l.Totales = con(con({5}, partes), {consumido, restante});
  }
  // The filter reads the byte that MarcarElegidosResumenCentros writes, so that has to run on this
  // same file first.
  if (marcados) l.Filtro = PosMarcaListadoResumen;
  return l;
}

}  // namespace velmara
