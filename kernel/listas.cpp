/*
 * Maintains the store's value lists in two ways: a rebuild gathers the distinct values of a source
 * field, replaces the list file whole and sorts it, while an append adds one new value at the end.
 * The five 20-byte lists share Agregar and Reconstruir, driven by a table, and use their index in
 * IndicesAlmacen to recognise known values, so that index must match the file before an append.
 * The indirect-cost list has no index and searches its file or a vector instead. Whether a rebuild
 * runs depends on file sizes and modification times.
 */
#include "kernel/listas.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {
namespace {

constexpr int kLargoLista = 20;
constexpr int kLargoIndirectos = 30;
constexpr int kAnchoIndirecto = 25;

struct DescripcionLista {
  QString TablaRutasAlmacen::*ruta;
  IndiceCodigos TablaIndicesAlmacen::*indice;
  int ancho;                                 // value width within the record
  QString TablaRutasAlmacen::*fuente;        // source file
  TipoRegistro tipoFuente;
  // Field number within the layout of tipoFuente, resolved to a position through Diseno.
  int campoFuente;
  bool siempre;  // rebuilt also when the source is missing (fronts)
};

// The enum value is the row number, so the rows must keep the order of ListaAuxiliar. Indirectos
// comes after the five rows and has none; it must be routed to its own functions before reaching
// this point.
const DescripcionLista& Descripcion(ListaAuxiliar l) {
  static const DescripcionLista kListas[] = {
      {&TablaRutasAlmacen::RutaFrentes, &TablaIndicesAlmacen::IndiceFrentes, 9, &TablaRutasAlmacen::RutaSalidas,
       TipoRegistro::Documento, RegDocumento::Frente, true},
      {&TablaRutasAlmacen::RutaClasesInsumos, &TablaIndicesAlmacen::IndiceClasesInsumos, 8,
       &TablaRutasAlmacen::RutaInsumos, TipoRegistro::Insumo, 5, false},
      {&TablaRutasAlmacen::RutaUnidadesInsumos, &TablaIndicesAlmacen::IndiceUnidadesInsumos, 6,
       &TablaRutasAlmacen::RutaInsumos, TipoRegistro::Insumo, 3, false},
      {&TablaRutasAlmacen::RutaClasesCentros, &TablaIndicesAlmacen::IndiceClasesCentros, 8,
       &TablaRutasAlmacen::RutaCentros, TipoRegistro::Centro, 5, false},
      {&TablaRutasAlmacen::RutaUnidadesCentros, &TablaIndicesAlmacen::IndiceUnidadesCentros, 6,
       &TablaRutasAlmacen::RutaCentros, TipoRegistro::Centro, 3, false},
  };
  return kListas[int(l)];
}

// The field is given as a start counted from 1 and a width: with ancho 9 and largo 20, the value
// occupies characters 1 to 9 and characters 10 to 20 stay blank.
std::string RegistroLista(std::string_view valor, int ancho, int largo) {
  std::string r = RegistroEnBlanco(largo);
  FijarCampo(r, {1, ancho}, valor);
  return r;
}

// Negative means that the file is missing, zero that it exists but is empty; the callers rely on
// the difference.
qint64 Tamano(const QString& ruta) {
  const HuellaArchivo h = LeerHuellaArchivo(ruta);
  return h.tamano;
}

// The source was written after the list (finer than seconds, so a save made in the
// second after a rebuild still counts).
bool MasReciente(const QString& fuente, const QString& lista) {
  // False when either file is missing, so callers must test for a missing list separately with
  // Vacia. Equal times count as up to date.
  const HuellaArchivo f = LeerHuellaArchivo(fuente);
  const HuellaArchivo l = LeerHuellaArchivo(lista);
  return f.tamano >= 0 && l.tamano >= 0 && f.modificado > l.modificado;
}

// A missing list counts as empty too.
bool Vacia(const QString& lista) { return Tamano(lista) <= 0; }

// Calls f(record) for every record of the file, read in large batches. A missing file
// gives nothing and is not created: an empty source written now would look newer than
// every report built from it.
template <typename F>
void RecorrerArchivo(const QString& ruta, int largo, F&& f) {
  if (ruta.isEmpty() || Tamano(ruta) < 0) return;
  ArchivoRegistros a;
  if (!a.Abrir(ruta, largo, ArchivoRegistros::Lectura)) return;
  const int64_t n = a.NumRegistros();
  // Batches of about 4 MiB: 209715 records of 20 bytes, or 1075 of 3900. The lower bound of 1
  // keeps the loop advancing should a record be larger than a batch.
  const int64_t porLectura = std::max<int64_t>(1, (int64_t(4) << 20) / largo);
  std::string bloque;
  for (int64_t i = 1; i <= n; i += porLectura) {
    // The last batch is shortened to what remains. With 250000 records of 20 bytes, the second
    // batch starts at 209716 and takes 40285.
    const int64_t cuantos = std::min(porLectura, n - i + 1);
    if (!a.LeerVarios(i, cuantos, &bloque)) return;
    // The view points into the batch buffer, which the next read overwrites, so f must copy
    // whatever it wants to keep.
    for (int64_t k = 0; k < cuantos; ++k) f(std::string_view(bloque).substr(size_t(k * largo), size_t(largo)));
  }
}

void Agregar(ListaAuxiliar l, std::string_view valor) {
  const DescripcionLista& d = Descripcion(l);
  // Trimmed before cutting, so leading blanks do not use up the width: with ancho 6, two blanks
  // followed by UNIDADES give UNIDAD.
  const std::string v(RecortarEspacios(valor).substr(0, size_t(d.ancho)));
  if (v.empty()) return;
  IndiceCodigos& indice = IndicesAlmacen().*d.indice;
  if (IndiceBuscarCodigo(indice, v, -1) != 0) return;
  const QString& ruta = RutasAlmacen().*d.ruta;
  ArchivoRegistros a;
  if (!a.Abrir(ruta, kLargoLista, ArchivoRegistros::Crear)) return;
  const int64_t n = a.NumRegistros();
  if (!a.Escribir(n + 1, RegistroLista(v, d.ancho, kLargoLista))) return;
  // Reached only once the record is written, so slot and record keep the same number and a failed
  // write leaves no code in the index without its record.
  IndiceGrabarCodigo(&indice, NumeroRegistro(n + 1), v);
}

// Rebuilds one indexed list if it is stale. The index doubles as the set of values already seen
// while the source is read, which gives each distinct value once, in order of first appearance.
void Reconstruir(ListaAuxiliar l) {
  const DescripcionLista& d = Descripcion(l);
  const QString& ruta = RutasAlmacen().*d.ruta;
  const QString& fuente = RutasAlmacen().*d.fuente;
  if (ruta.isEmpty()) return;
  const bool hayFuente = Tamano(fuente) >= 0;
  if (!d.siempre && !hayFuente) return;
  // With the source missing, MasReciente is false, so a fronts list that has content is kept. An
  // empty one goes on, finds no values and ends with an emptied index and no file written.
  if (!Vacia(ruta) && !MasReciente(fuente, ruta)) return;

  // Held by pointer because it is created only for fronts yet must last until the function
  // returns.
  std::unique_ptr<PunteroEspera> espera;
  if (l == ListaAuxiliar::Frentes) espera = std::make_unique<PunteroEspera>();
  // The old list stays until the new one replaces it whole.
  IndiceCodigos& indice = IndicesAlmacen().*d.indice;
  // Must be emptied before the walk; codes left from the old list would be taken as seen and
  // dropped from the new one.
  indice = IndiceCodigos{};

  const DisenoRegistro& diseno = Diseno(d.tipoFuente);
  const CampoRegistro campo = diseno.Campo(d.campoFuente);
  std::vector<std::string> valores;
  RecorrerArchivo(fuente, diseno.Largo, [&](std::string_view reg) {
    const std::string v(LeerCampoRecortado(reg, campo));
    if (v.empty() || IndiceBuscarCodigo(indice, v, -1) != 0) return;
    valores.push_back(v);
    // The size after the push is the value's position counted from 1, so the first value gets slot
    // 1.
    IndiceGrabarCodigo(&indice, NumeroRegistro(valores.size()), v);
  });

  // A list that is missing or empty already stays so: nothing is written for no values.
  if (valores.empty() && Vacia(ruta)) return;
  // When the source no longer yields values but the old list has some, this stays empty and the
  // list is replaced by an empty file.
  std::string bytes;
  for (const auto& v : valores) bytes += RegistroLista(v, d.ancho, kLargoLista);
  if (!GrabarArchivoCompleto(ruta, bytes)) return;
  // The sort key is the value itself: it starts at character 1 and is as wide as the list's value.
  SortFileGeneralConList(ruta, kLargoLista, {1}, {d.ancho}, 0, 1);
}

// The eight concept-name fields of contracts and payments.
std::vector<CampoRegistro> CamposConceptos(TipoRegistro tipo) {
  // Takes every second field number, from primero to primero + 14, skipping the field between one
  // concept name and the next.
  const int primero = tipo == TipoRegistro::Contrato ? int(RegContrato::ConceptoDescuento1) : int(RegPago::ConceptoDescuento1);
  std::vector<CampoRegistro> c;
  for (int k = 0; k < 8; ++k) c.push_back(Diseno(tipo).Campo(primero + 2 * k));
  return c;
}

}  // namespace

void AgregarFrente(std::string_view valor) { Agregar(ListaAuxiliar::Frentes, valor); }
void AgregarClaseInsumo(std::string_view valor) { Agregar(ListaAuxiliar::ClasesInsumos, valor); }
void AgregarUnidadInsumo(std::string_view valor) { Agregar(ListaAuxiliar::UnidadesInsumos, valor); }
void AgregarClaseCentro(std::string_view valor) { Agregar(ListaAuxiliar::ClasesCentros, valor); }
void AgregarUnidadCentro(std::string_view valor) { Agregar(ListaAuxiliar::UnidadesCentros, valor); }

void AgregarIndirecto(std::string_view nombre) {
  const std::string v = MayusculasCp1252(RecortarEspacios(nombre).substr(0, size_t(kAnchoIndirecto)));
  // Trimmed a second time because the cut at 25 characters can fall just after a blank inside the
  // name. The result is a view into v, which must stay alive until the record is written.
  const std::string_view buscado = RecortarEspacios(v);
  if (buscado.empty()) return;
  const QString& ruta = RutasAlmacen().RutaListaIKP;
  if (ruta.isEmpty()) return;
  bool esta = false;
  RecorrerArchivo(ruta, kLargoIndirectos, [&](std::string_view reg) {
    // The walk cannot be stopped from here, so once the name is found the flag only spares the
    // remaining comparisons.
    if (!esta && RecortarEspacios(MayusculasCp1252(reg.substr(0, size_t(kAnchoIndirecto)))) == buscado) esta = true;
  });
  if (esta) return;
  ArchivoRegistros a;
  if (!a.Abrir(ruta, kLargoIndirectos, ArchivoRegistros::Crear)) return;
  a.Agregar(RegistroLista(buscado, kAnchoIndirecto, kLargoIndirectos));
}

void ReconstruirListaFrentes() { Reconstruir(ListaAuxiliar::Frentes); }
void ReconstruirListaClasesInsumos() { Reconstruir(ListaAuxiliar::ClasesInsumos); }
void ReconstruirListaUnidadesInsumos() { Reconstruir(ListaAuxiliar::UnidadesInsumos); }
void ReconstruirListaClasesCentros() { Reconstruir(ListaAuxiliar::ClasesCentros); }
void ReconstruirListaUnidadesCentros() { Reconstruir(ListaAuxiliar::UnidadesCentros); }

void ReconstruirListaIndirectos() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString& ruta = r.RutaListaIKP;
  if (ruta.isEmpty()) return;
  const struct {
    const QString& ruta;
    TipoRegistro tipo;
    int largo;
  } fuentes[] = {
      {r.RutaContratos, TipoRegistro::Contrato, RegContrato::Largo},
      {r.RutaPagosGenerales, TipoRegistro::Pago, RegPago::Largo},
      {r.RutaPagosMO, TipoRegistro::Pago, RegPago::Largo},
  };
  // One newer source is enough, and the names are then gathered again from all three, since the
  // list does not record where a name came from.
  bool vieja = Vacia(ruta);
  for (const auto& f : fuentes) vieja = vieja || MasReciente(f.ruta, ruta);
  if (!vieja) return;

  PunteroEspera espera;
  std::vector<std::string> nombres;
  for (const auto& f : fuentes) {
    const std::vector<CampoRegistro> campos = CamposConceptos(f.tipo);
    RecorrerArchivo(f.ruta, f.largo, [&](std::string_view reg) {
      for (const CampoRegistro& c : campos) {
        std::string v(LeerCampoRecortado(reg, c));
        // Without an index, a linear search through the names gathered so far drops repeats.
        if (!v.empty() && std::find(nombres.begin(), nombres.end(), v) == nombres.end()) nombres.push_back(std::move(v));
      }
    });
  }
  if (nombres.empty() && Vacia(ruta)) return;
  std::string bytes;
  for (const auto& n : nombres) bytes += RegistroLista(n, kAnchoIndirecto, kLargoIndirectos);
  if (!GrabarArchivoCompleto(ruta, bytes)) return;
  SortFileGeneralConList(ruta, kLargoIndirectos, {1}, {kAnchoIndirecto}, 0, 1);
}

void ReconstruirListasAuxiliares() {
  ReconstruirListaFrentes();
  ReconstruirListaClasesInsumos();
  ReconstruirListaUnidadesInsumos();
  ReconstruirListaClasesCentros();
  ReconstruirListaUnidadesCentros();
  ReconstruirListaIndirectos();
}

void AgregarValorLista(ListaAuxiliar lista, std::string_view valor) {
  // Indirectos has no row in the table behind Agregar, so it has to branch off here.
  if (lista == ListaAuxiliar::Indirectos) {
    AgregarIndirecto(valor);
  } else {
    Agregar(lista, valor);
  }
}

void ReconstruirListaAuxiliar(ListaAuxiliar lista) {
  switch (lista) {
    case ListaAuxiliar::Indirectos: ReconstruirListaIndirectos(); break;
    default: Reconstruir(lista); break;
  }
}

}  // namespace velmara
