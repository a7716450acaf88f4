/*
 * Merges the extracted files of a backup into a store, kind by kind, inside one transaction. The
 * header kind replaces its file whole; the others are files of fixed-length records matched by
 * code, where an unknown code is appended and a known one is overwritten only on request. Both
 * sides are read, and the store's codes indexed, before the first record of a kind is combined.
 * The transaction is confirmed only after the last chosen kind, and a failure on the way discards
 * it all.
 */
#include "tools/combinar_respaldo.h"

#include <QDir>
#include <algorithm>
#include <unordered_map>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/registros.h"

namespace velmara {
namespace {

// The length is the record size in bytes, from which all offsets are computed; 0 marks a file that
// is replaced whole. The order must match the check boxes of the dialog.
constexpr TipoCombinar kTipos[TiposCombinar] = {
    {"CAO", 0, "Generales"},          {"ISU", 400, "Insumos"},
    {"EMP", 400, "Empleados"},        {"PRO", 500, "Proveedores"},
    {"CEN", 300, "Centros de Costos"}, {"CON", 14014, "Contratos"},
    {"CE", 150, "Cuentas de Entrada"}, {"CS", 160, "Cuentas de Salida"},
    {"COT", 180, "Cotizaciones"},     {"SOL", 3900, "Solicitudes"},
    {"ODC", 3900, "Ordenes"},         {"EDA", 3900, "Entradas"},
    {"SDA", 3900, "Salidas"},         {"TRA", 3900, "Traslados"},
    {"ING", 3900, "Ingresos"},        {"PGR", 14014, "Pagos Generales"},
    {"PMO", 14014, "Pagos M.O"}};

// The code of a record: characters 1 to 9 without the blanks around it.
std::string Codigo(std::string_view reg) {
  std::string_view c = reg.substr(0, 9);
  while (!c.empty() && c.front() == ' ') c.remove_prefix(1);
  while (!c.empty() && c.back() == ' ') c.remove_suffix(1);
  return std::string(c);
}

}  // namespace

// Counts from 1: 17 gives the last row, while a number outside the range, such as 0 or 18, gives
// the first.
const TipoCombinar& DescribirTipoCombinar(int k) { return kTipos[(k >= 1 && k <= TiposCombinar ? k : 1) - 1]; }

// Prefers the name of the header lying beside the archive: with OBRA.CAO there, OBRA.CAO is looked
// for in the folder. Failing that, the first header by name is taken; with none at all the result
// is empty.
QString BaseRespaldoExtraido(const QString& w, const QString& cabeceraJunto) {
  const QString dir = CarpetaSinBarra(w);
  if (!cabeceraJunto.isEmpty()) {
    const QString nombre = QuitarExtensionNombre(cabeceraJunto.mid(CarpetaDeRuta(cabeceraJunto).size()));
    const QString base = dir + u'/' + nombre;
    if (ExisteArchivo(ResolverNombre(base + QStringLiteral(".CAO")))) return base;
  }
  const QStringList cabeceras =
      QDir(dir).entryList({QStringLiteral("*.CAO"), QStringLiteral("*.cao")}, QDir::Files, QDir::Name);
  if (cabeceras.isEmpty()) return {};
  return dir + u'/' + QuitarExtensionNombre(cabeceras.first());
}

ResultadoTransaccion CombinarAlmacen(const QString& respaldo, const QString& almacen,
                                     const std::array<bool, TiposCombinar>& elegidos, bool actualizar,
                                     const std::function<void(const QString&)>& avance, Progreso* progreso) {
  auto decir = [&](const QString& t) {
    if (avance) avance(t);
  };
  // Each kind fills the bar from 0 to 100 under its own heading.
  auto empezar = [&](const QString& nombre) {
    const QString titulo = QStringLiteral("Combinando %1 ...").arg(nombre);
    decir(titulo);
    if (!progreso) return;
    progreso->Titulo(titulo);
    progreso->Paso(0);
  };
  auto completado = [&](const QString& nombre) {
    decir(QStringLiteral("Combinando %1 [Completado]").arg(nombre));
    if (progreso) progreso->Paso(100);
  };
  TransaccionAlmacen tx(almacen);
  auto fallo = [&](const QString& archivo, const QString& motivo) {
    ResultadoTransaccion r = tx.Resultado();
    // An error recorded by the transaction itself wins; `archivo` and `motivo` are used only when
    // it has none.
    if (r.Correcto) {
      r.Correcto = false;
      r.Archivo = archivo;
      r.Motivo = motivo;
    }
    tx.Descartar();
    return r;
  };
  for (int k = 1; k <= TiposCombinar; ++k) {
    if (!elegidos[size_t(k - 1)]) continue;
    const TipoCombinar& t = kTipos[k - 1];
    const QString nombre = QString::fromUtf8(t.nombre);
    empezar(nombre);
    const QString s = ResolverNombre(respaldo + u'.' + QLatin1String(t.extension));
    const QString destino = ResolverNombre(almacen + u'.' + QLatin1String(t.extension));
    std::string origen;
    if (!ExisteArchivo(s)) {
      // A kind the backup lacks adds nothing.
      completado(nombre);
      continue;
    }
    if (t.largo == 0) {
      if (!LeerArchivoCompleto(s, &origen)) return fallo(s, QStringLiteral("No se pudo leer el archivo."));
      if (!tx.Reemplazar(destino, std::move(origen))) return fallo(destino, QString());
      completado(nombre);
      continue;
    }
    const size_t L = size_t(t.largo);
    const int64_t largo = tx.Largo(destino);
    if (largo < 0) return fallo(destino, QString());
    // The division ignores a partial record at the end. With 1000 bytes and records of 400, m is 2
    // and the first new record is written at 800.
    int64_t m = largo / int64_t(L);
    // Reading both files and indexing the store's codes take a while on a large store: the
    // bar moves under the kind's heading, a block of records at a time, before the first
    // record is combined. Only whole records of the backup count.
    const int64_t enRespaldo = ContarRegistros(s, t.largo);
    AvancePorcentaje preparado(progreso);
    int64_t hechos = 0;
    // Backup records count once and store records twice, for reading and for indexing: 10 and 100
    // make 210 steps.
    const int64_t pasos = enRespaldo + 2 * m;
    origen.reserve(size_t(enRespaldo) * L);
    QString error;
    if (!RecorrerRegistros(s, t.largo, &error, [&](std::string_view r) {
          origen.append(r);
          preparado.Poner(++hechos, pasos);
        }))
      return fallo(s, QStringLiteral("No se pudo leer el archivo."));
    std::string actual;
    actual.reserve(size_t(m) * L);
    // About 1 MiB at a time: 2621 records of 400 bytes, or 74 of 14014. The minimum of 1 keeps the
    // loop advancing.
    const int64_t porBloque = std::max<int64_t>(1, (int64_t(1) << 20) / int64_t(L));
    std::string bloque;
    for (int64_t j = 0; j < m; j += porBloque) {
      const int64_t cuantos = std::min(porBloque, m - j);
      if (!tx.Leer(destino, j * int64_t(L), size_t(cuantos) * L, &bloque)) return fallo(destino, QString());
      actual.append(bloque);
      hechos += cuantos;
      preparado.Poner(hechos, pasos);
    }
    std::unordered_map<std::string, int64_t> indice;  // code -> record number (1-based)
    // Goes backwards so that a lower number overwrites a higher one: a code in records 3 and 7
    // ends up pointing to 3.
    for (int64_t j = m; j >= 1; --j) {
      const std::string c = Codigo(std::string_view(actual).substr(size_t(j - 1) * L, L));
      if (!c.empty()) indice[c] = j;  // the first record of a code wins
      preparado.Poner(++hechos, pasos);
    }
    const int64_t n = int64_t(origen.size() / L);
    AvancePorcentaje paso(progreso, QStringLiteral("Combinando ") + nombre);
    for (int64_t i = 1; i <= n; ++i) {
      decir(QStringLiteral("Combinando %1... [%2/%3]").arg(nombre).arg(i).arg(n));
      paso.Poner(i, n);
      const std::string_view reg = std::string_view(origen).substr(size_t(i - 1) * L, L);
      const std::string c = Codigo(reg);
      // The final 'M' is tested only in the backup's record; a store record ending in it is still
      // indexed and can be matched.
      if (c.empty() || reg.back() == 'M') continue;
      const auto it = indice.find(c);
      if (it == indice.end()) {
        ++m;
        // With m at 100, a new record becomes number 101 and starts at 100 * L, which is 40000 for
        // records of 400 bytes.
        if (!tx.Escribir(destino, (m - 1) * int64_t(L), reg)) return fallo(destino, QString());
        // A code repeated within the backup now counts as existing, so its later record overwrites
        // this one when `actualizar` is set and is skipped otherwise.
        indice[c] = m;
      } else if (actualizar) {
        // Replaces the whole record in place, so its number does not change.
        if (!tx.Escribir(destino, (it->second - 1) * int64_t(L), reg)) return fallo(destino, QString());
      }
    }
    completado(nombre);
  }
  tx.InformarAvance(progreso, QStringLiteral("Grabando el almacén..."));
  // The return value is not needed here, since Resultado() gives the caller the outcome.
  tx.Confirmar();
  return tx.Resultado();
}

}  // namespace velmara
