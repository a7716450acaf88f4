/*
 * Keeps the prices of an external resource database in step with the store's insumos, and links
 * each insumo to its resource. InsumosParaRecursosDocumento turns a document's lines into rows
 * that pair an insumo with a resource; ActualizacionRecursosBD marks the rows worth applying, lets
 * a caller change them, and writes the marked ones in Actualizar. The shared state holds the
 * database's code index and the record layout it was loaded with, and PrepararRecursosBD must
 * succeed before either is used. In a row, columns 1 to 4 come from the insumo side and 5 to 9
 * from the resource.
 */
#include "budget/recursos_bd.h"

#include <QFileInfo>
#include <set>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/estado_proceso.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "kernel/transaccion_enlazada.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// Copies the field positions of one version's record type into a common runtime layout, so the
// rest of the code reads and writes either version through the same pointer.
template <typename R>
constexpr DisenoRecursosBD DisenoDe(const char* version) {
  return {version, R::Largo, R::Codigo, R::Descripcion, R::Unidad, R::Clase, R::Clasificacion, R::Precio, R::FechaPrecio};
}

// A version absent from this table is treated as incompatible. Pointers to these elements are kept
// in the shared state and compared by address, so the table must have static storage.
constexpr DisenoRecursosBD kDisenos[] = {
    DisenoDe<RegRecursoBasico>(VersionPresupuestoCompatible),
    DisenoDe<RegRecursoBaseDatos>("ZELTO 2.0.1"),
};

// The variable is never read; it exists so that its initializer registers the reset function at
// program start.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "recursos_bd", &ReiniciarRecursosBD);

// Comparison key for descriptions and units: outer spaces and letter case do not count as a
// difference.
QString Clave(const QString& texto) { return texto.trimmed().toUpper(); }

std::string Bytes(const QString& texto) { return ACp1252(texto.trimmed()); }

// A price as plain decimal text that fits the field: decimals are dropped to fit, digits
// of the whole part never; false when even those do not fit.
bool PrecioEnCampo(double valor, int largo, std::string* texto) {
  *texto = TextoDeNumero(valor);
  // Example: 1234.56789 in a field of 8 characters. Six, five and four decimals give 11, 10 and 9
  // characters; three give 8, which fits, and the loop stops.
  for (int d = 6; int(texto->size()) > largo && d >= 0; --d)
    *texto = FormatearPatron(valor, d > 0 ? "0." + std::string(size_t(d), '0') : std::string("0"));
  return int(texto->size()) <= largo;
}

}  // namespace

// The match is exact. The pointer returned stays valid for the life of the process; null means the
// version is not supported.
const DisenoRecursosBD* DisenoRecursosBDVersion(const QString& version) {
  for (const DisenoRecursosBD& d : kDisenos)
    if (version == QLatin1String(d.Version)) return &d;
  return nullptr;
}

EstadoRecursosBD& RecursosBD() {
  static EstadoRecursosBD e;
  return e;
}
// Assigns over the same object, so references already obtained from RecursosBD() remain valid but
// see the emptied state.
void ReiniciarRecursosBD() { RecursosBD() = {}; }

QString RutaPrincipalRecursosBD() { return ResolverNombre(Config().BaseDatosZelto.trimmed() + QStringLiteral(".ZLT")); }
QString RutaRecursosBD() { return ResolverNombre(Config().BaseDatosZelto.trimmed() + QStringLiteral(".REC")); }

// The state is emptied first, so each early return leaves no index from an earlier database
// behind.
void CargarIndiceRecursosBD(bool mostrarAvance) {
  EstadoRecursosBD& e = RecursosBD();
  e = {};
  const Configuracion& c = Config();
  if (c.ActualizarRecursosZelto == 0 || c.BaseDatosZelto.trimmed().isEmpty() || !ExisteArchivo(RutaRecursosBD()))
    return;
  const DisenoRecursosBD* d = DisenoRecursosBDVersion(LeerVersionPresupuesto(RutaPrincipalRecursosBD()));
  if (!d) return;
  if (mostrarAvance) MostrarAvance(QStringLiteral("VELMARA"), QStringLiteral("Leyendo Recursos Zelto..."));
  IndiceCargar(mostrarAvance, RutaRecursosBD(), d->Largo, 1, 9, &e.IndiceRecursosBD);
  // Set only after the index is loaded, because PrepararRecursosBD takes a matching layout to mean
  // that the index is ready.
  e.Diseno = d;
}

// Reads the version from the database on each call, and hands it out even when the result is null
// so the caller can show it. The index is loaded again only when the layout differs from the one
// held; same-layout changes to the file are not noticed here, which is why Actualizar reloads it
// itself.
const DisenoRecursosBD* PrepararRecursosBD(QString* version) {
  const QString v = LeerVersionPresupuesto(RutaPrincipalRecursosBD());
  if (version) *version = v;
  const DisenoRecursosBD* d = DisenoRecursosBDVersion(v);
  EstadoRecursosBD& e = RecursosBD();
  if (d && e.Diseno != d) {
    IndiceCargar(false, RutaRecursosBD(), d->Largo, 1, 9, &e.IndiceRecursosBD);
    e.Diseno = d;
  }
  return d;
}

ResultadoRecursosBD VersionRecursosBDIncompatible(const QString& version) {
  ResultadoRecursosBD r;
  r.Correcto = false;
  r.Advertencia = true;
  r.Titulo = QStringLiteral("Versión Zelto incompatible");
  r.Texto = TextoVersionIncompatible(version);
  return r;
}

// The marks run parallel to the rows, one per row at the same position. They are computed from
// filas_, since the parameter has already been moved from.
ActualizacionRecursosBD::ActualizacionRecursosBD(TablaInsumosRecursos filas, QString fecha)
    : filas_(std::move(filas)), fecha_(std::move(fecha)) {
  marcas_.reserve(filas_.size());
  for (const FilaInsumoRecurso& f : filas_) marcas_.push_back(Propuesta(f));
}

// Proposes a row when the resource has the same description and unit but another price, or when
// there is no resource yet. With equal texts, 500 against 480 is proposed and 500 against 500 is
// not; with different units it is not proposed whatever the prices.
bool ActualizacionRecursosBD::Propuesta(const FilaInsumoRecurso& f) {
  bool x = true;
  if (Clave(f[7]) != Clave(f[3])) x = false;
  if (Clave(f[6]) != Clave(f[2])) x = false;
  if (Clave(f[6]) == Clave(f[2]) && Clave(f[7]) == Clave(f[3]) && ConvertirEnNumero(f[8]) == ConvertirEnNumero(f[4]))
    x = false;
  // Comes last because it overrides the comparisons above: without a resource code the empty
  // columns would otherwise look like a mismatch.
  if (f[5].trimmed().isEmpty()) x = true;
  return x;
}

// Drops the resource chosen for the row, so Actualizar has no code from it to update. The row
// number is not checked and must be valid.
void ActualizacionRecursosBD::DefinirNuevo(int r) {
  FilaInsumoRecurso& f = filas_[size_t(r)];
  for (int c = 5; c <= 8; ++c) f[size_t(c)].clear();
  marcas_[size_t(r)] = true;
}

// Replaces the resource side of a row with the record of the given code. On failure the row and
// its mark stay untouched; on success the row is marked even if Propuesta would have rejected it,
// since the choice is explicit.
bool ActualizacionRecursosBD::ElegirRecurso(int r, const QString& codigo) {
  const DisenoRecursosBD* d = PrepararRecursosBD();
  if (!d) return false;
  const EstadoRecursosBD& e = RecursosBD();
  const NumeroRegistro n = IndiceBuscarCodigo(e.IndiceRecursosBD, Bytes(codigo), -1);
  std::string reg;
  if (n <= 0 || !LeerRegistro(RutaRecursosBD(), d->Largo, n, &reg)) return false;
  FilaInsumoRecurso& f = filas_[size_t(r)];
  f[5] = DeCp1252(LeerCampoRecortado(reg, d->Codigo));
  f[6] = DeCp1252(LeerCampoRecortado(reg, d->Descripcion));
  f[7] = DeCp1252(LeerCampoRecortado(reg, d->Unidad));
  f[8] = DeCp1252(LeerCampoRecortado(reg, d->Precio));
  f[9] = DeCp1252(LeerCampoRecortado(reg, d->FechaPrecio));
  marcas_[size_t(r)] = true;
  return true;
}

// Applies the marked rows to in-memory copies of the database and its index, queues the writes,
// and confirms both stores together. The updated index and the cleared marks are published only
// after that confirmation, so after a failed run the same rows are still marked.
ResultadoRecursosBD ActualizacionRecursosBD::Actualizar() {
  const QString titulo = QStringLiteral("Actualizar Recursos Básicos");
  auto fallo = [&titulo](const QString& texto) {
    ResultadoRecursosBD r;
    r.Correcto = false;
    r.Titulo = titulo;
    r.Texto = texto;
    return r;
  };
  QString version;
  const DisenoRecursosBD* d = PrepararRecursosBD(&version);
  if (!d) return VersionRecursosBDIncompatible(version);
  EstadoRecursosBD& e = RecursosBD();
  const QString rec = RutaRecursosBD();
  const QString isu = ResolverNombre(RutasAlmacen().RutaInsumos);
  // The store's insumos and the database's resources change together or not at all: the
  // database through a change of another store linked to the store's transaction.
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  if (!tx.Resultado().Correcto) return fallo(tx.Resultado().Mensaje());
  CambioOtroAlmacen bd(Config().BaseDatosZelto.trimmed());
  if (!bd.Resultado().Correcto) return fallo(bd.Resultado().Mensaje());
  const int64_t largoIsu = tx.Largo(isu);
  if (largoIsu < 0) return fallo(tx.Resultado().Mensaje());
  std::string original;
  const int64_t largoRec = bd.Largo(rec);
  if (largoRec < 0 || (largoRec > 0 && !bd.Leer(rec, 0, size_t(largoRec), &original)))
    return fallo(bd.Resultado().Ocupado ? bd.Resultado().Mensaje()
                                        : QStringLiteral("No fue posible leer el archivo:\n") + rec);
  const size_t largo = size_t(d->Largo);
  // The budget program may have changed the database since the index was loaded.
  IndiceCargar(false, rec, d->Largo, 1, 9, &e.IndiceRecursosBD);
  // Whole records; a partial record after them stays unless new ones are added over it.
  const size_t completos = original.size() / largo;
  // Example: 250 bytes with records of 100 give two whole records, 200 bytes kept here and a tail
  // of 50 left out.
  std::string bytes = original.substr(0, completos * largo);
  std::set<size_t> cambiados;  // whole records found and changed in place
  bool agregados = false, enlazados = false;
  // A private copy, so that codes added by earlier rows are found by later ones while the shared
  // index stays as loaded until the commit.
  IndiceCodigos indice;
  IndiceCopiar(e.IndiceRecursosBD, &indice);

  const IndiceCodigos& insumos = IndicesAlmacen().IndiceInsumos;
  const CampoRegistro descripcion = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Descripcion),
                      unidad = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Unidad),
                      grupo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Grupo),
                      vinculo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo);
  const std::string fecha = Bytes(fecha_);

  for (size_t i = 0; i < filas_.size(); ++i) {
    if (!marcas_[i]) continue;
    const FilaInsumoRecurso& f = filas_[i];
    std::string precio;
    // Checked before any lookup: one price that does not fit abandons the whole run, not just its
    // row.
    if (!PrecioEnCampo(ConvertirEnNumero(f[4]), d->Precio.largo, &precio))
      return fallo(QStringLiteral("El precio del Insumo [") + f[1].trimmed() +
                   QStringLiteral("] no cabe en la base de datos de Recursos Básicos."));
    // The insumo as the store holds it; none when it is no longer there.
    std::string insumo;
    NumeroRegistro ni = IndiceBuscarCodigo(insumos, Bytes(f[1]), -1);
    // Record n ends at byte n times the record length; an index entry pointing past the end of the
    // file counts as not found.
    if (int64_t(ni) * RegInsumo::Largo > largoIsu) ni = 0;
    if (ni > 0 && !tx.Leer(isu, int64_t(ni - 1) * RegInsumo::Largo, size_t(RegInsumo::Largo), &insumo))
      return fallo(tx.Resultado().Mensaje());
    // An index behind the file must not link another insumo.
    if (!insumo.empty() && RecortarEspacios(CodigoRegistro(insumo)) != Bytes(f[1])) insumo.clear();
    std::string codigo;
    const NumeroRegistro nr = IndiceBuscarCodigo(indice, Bytes(f[5]), -1);
    // The record may also be one appended by an earlier row of this run, since bytes grows with
    // each addition; it is then changed in memory.
    if (nr > 0 && size_t(nr) * largo <= bytes.size()) {
      std::string reg = bytes.substr(size_t(nr - 1) * largo, largo);
      FijarCampo(reg, d->Precio, precio);
      FijarCampo(reg, d->FechaPrecio, fecha);
      bytes.replace(size_t(nr - 1) * largo, largo, reg);
      // Appended records are left out because they are written later as one block.
      if (size_t(nr) <= completos) cambiados.insert(size_t(nr));
      codigo = std::string(RecortarEspacios(LeerCampo(reg, d->Codigo)));
    } else {
      // With neither a resource to change nor an insumo to copy from, the row is skipped without
      // an error.
      if (insumo.empty()) continue;
      codigo = std::string(RecortarEspacios(CodigoRegistro(insumo)));
      // The new resource takes the insumo's own code when it is free in the database, otherwise
      // the next one the index offers.
      if (IndiceBuscarCodigo(indice, codigo, -1) > 0) codigo = ObtenerSiguienteCodigo(indice);
      if (codigo.empty()) return fallo(QStringLiteral("No quedan códigos libres en la base de datos de Recursos Básicos."));
      std::string reg = RegistroEnBlanco(d->Largo);
      FijarCampo(reg, d->Codigo, codigo);
      FijarCampo(reg, d->Descripcion, RecortarEspacios(LeerCampo(insumo, descripcion)));
      FijarCampo(reg, d->Unidad, RecortarEspacios(LeerCampo(insumo, unidad)));
      FijarCampo(reg, d->Clase, RecortarEspacios(LeerCampo(insumo, grupo)));
      FijarCampo(reg, d->Clasificacion, Bytes(f[11]));
      FijarCampo(reg, d->Precio, precio);
      FijarCampo(reg, d->FechaPrecio, fecha);
      bytes += reg;
      agregados = true;
      // Must follow the append: record numbers start at 1, so the size after it gives the new
      // record's number. Two records plus one gives 3.
      IndiceGrabarCodigo(&indice, NumeroRegistro(bytes.size() / largo), codigo);
    }
    // Done for found and added resources alike, so the insumo ends up pointing to the code
    // actually used.
    if (!insumo.empty()) {
      FijarCampo(insumo, vinculo, codigo);
      if (!tx.Escribir(isu, int64_t(ni - 1) * RegInsumo::Largo, insumo)) return fallo(tx.Resultado().Mensaje());
      enlazados = true;
    }
  }

  // The records found change in place; the added ones follow the whole records, over the
  // partial one if there is one (it is never longer than a record).
  for (size_t n : cambiados) {
    const size_t desde = (n - 1) * largo;
    const std::string_view reg = std::string_view(bytes).substr(desde, largo);
    // A record whose bytes did not change is not written, so a run that repeats the same price and
    // date leaves it alone.
    if (reg != std::string_view(original).substr(desde, largo) && !bd.Escribir(rec, int64_t(desde), reg))
      return fallo(bd.Resultado().Mensaje());
  }
  // In the example of 250 bytes, writing starts at 200 and the first new record ends at 300,
  // covering the tail.
  if (agregados && !bd.Escribir(rec, int64_t(completos * largo), std::string_view(bytes).substr(completos * largo)))
    return fallo(bd.Resultado().Mensaje());
  const bool cambiada = !bd.Vacio();
  ResultadoTransaccion resultado;
  if (!ConfirmarEnlazadas(tx, {&bd}, &resultado)) return fallo(resultado.Mensaje());
  if (cambiada) IndiceCopiar(indice, &e.IndiceRecursosBD);
  // Only the link field of the insumos changed, not their codes, so the index entries still hold
  // and need no reload.
  if (enlazados) IndicesAlmacen().IndiceInsumos.AnotarHuella(isu);
  for (size_t i = 0; i < marcas_.size(); ++i) marcas_[i] = false;
  ResultadoRecursosBD r;
  r.Titulo = titulo;
  r.Texto = QStringLiteral("La actualización se completo exitosamente");
  return r;
}

// Makes one row per document line that has an insumo code, in line order. A line whose insumo is
// not found still gets a row, with only its code and unit value. When the version is incompatible
// the rows are left empty and the date is not touched.
ResultadoRecursosBD InsumosParaRecursosDocumento(const std::string& documento, TablaInsumosRecursos* filas,
                                                 QString* fecha) {
  filas->clear();
  QString version;
  const DisenoRecursosBD* d = PrepararRecursosBD(&version);
  if (!d) return VersionRecursosBDIncompatible(version);
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  *fecha = DeCp1252(LeerCampoRecortado(documento, dd.Campo(RegDocumento::Fecha)));
  std::string recursos;
  bool leidos = false;
  auto Recurso = [&](FilaInsumoRecurso& f, std::string_view reg) {
    f[5] = DeCp1252(LeerCampoRecortado(reg, d->Codigo));
    f[6] = DeCp1252(LeerCampoRecortado(reg, d->Descripcion));
    f[7] = DeCp1252(LeerCampoRecortado(reg, d->Unidad));
    f[8] = DeCp1252(LeerCampoRecortado(reg, d->Precio));
    f[9] = DeCp1252(LeerCampoRecortado(reg, d->FechaPrecio));
  };
  for (int k = 1; k <= RegDocumento::Renglones; ++k) {
    auto Linea = [&](int campo) {
      return LeerCampoRecortado(documento, dd.Campo(RegDocumento::PrimerCampoRenglon + 5 * (k - 1) + campo - 1));
    };
    const std::string codigo(Linea(RegDocumento::RenglonInsumo));
    if (codigo.empty()) continue;
    FilaInsumoRecurso f;
    f[1] = DeCp1252(codigo);
    f[4] = DeCp1252(Linea(RegDocumento::RenglonValorUnitario));
    std::string insumo, vinculo, descripcion;
    const NumeroRegistro n = IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, codigo);
    if (n > 0 && LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n, &insumo)) {
      descripcion = LeerCampoRecortado(insumo, di.Campo(RegInsumo::Descripcion));
      vinculo = LeerCampoRecortado(insumo, di.Campo(RegInsumo::Vinculo));
      f[2] = DeCp1252(descripcion);
      f[3] = DeCp1252(LeerCampoRecortado(insumo, di.Campo(RegInsumo::Unidad)));
      f[11] = DeCp1252(LeerCampoRecortado(insumo, di.Campo(RegInsumo::Clasificacion)));
    }
    std::string reg;
    // The stored link is tried first. A missing link, or one whose record cannot be found or read,
    // falls back to the search by description.
    const NumeroRegistro r = vinculo.empty() ? 0 : IndiceBuscarCodigo(RecursosBD().IndiceRecursosBD, vinculo);
    if (r > 0 && LeerRegistro(RutaRecursosBD(), d->Largo, r, &reg)) {
      Recurso(f, reg);
    } else if (!descripcion.empty()) {
      // A blank description would be held by every resource.
      if (!leidos) {
        // Set before reading, so the file is read at most once per document even if that fails;
        // the text is then empty and the search finds nothing.
        leidos = true;
        if (!LeerArchivoCompleto(ResolverNombre(RutaRecursosBD()), &recursos)) recursos.clear();
      }
      for (size_t p = 0; p + size_t(d->Largo) <= recursos.size(); p += size_t(d->Largo)) {
        const std::string_view rr(recursos.data() + p, size_t(d->Largo));
        // Takes the first record in file order whose description contains the insumo's, with
        // letter case counting. "ARENA" would pair with "ARENA FINA"; Propuesta then leaves that
        // row unmarked because the full descriptions differ.
        if (LeerCampo(rr, d->Descripcion).find(descripcion) == std::string_view::npos) continue;
        Recurso(f, rr);
        break;
      }
    }
    filas->push_back(std::move(f));
  }
  return {};
}

}  // namespace velmara
