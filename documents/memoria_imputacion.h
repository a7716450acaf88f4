// Internal to the posting engine (documents/ and contracts/ sources only): the lookup
// tables and caches a posting run keeps beside its record tables. A save on the files
// uses none but the imputation detail's keys; the rebuild, which posts every document
// and payment of the store in memory, keeps all of them (MemoriaReconstruccion).
#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "documents/contexto_imputacion.h"
#include "documents/registros_documento.h"
#include "platform/memoria_grande.h"

namespace velmara {

// Memory for the rebuild's large working arrays: from a megabyte on, fresh memory in large
// pages of its own, given back to the system when freed (its first touch costs a fault per
// large page, not one per small page of a heap grown on the spot); smaller, the heap's.
template <class T>
struct AsignadorGrande {
  using value_type = T;
  static constexpr size_t kDesde = size_t(1) << 20;
  AsignadorGrande() = default;
  template <class U>
  AsignadorGrande(const AsignadorGrande<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    if (n * sizeof(T) < kDesde) return std::allocator<T>().allocate(n);
    const BloqueGrande b = TomarBloqueGrande(n * sizeof(T), 0);
    if (!b.datos) throw std::bad_alloc();
    return reinterpret_cast<T*>(b.datos);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) < kDesde) return std::allocator<T>().deallocate(p, n);
    DevolverBloqueGrande({reinterpret_cast<char*>(p), (n * sizeof(T) + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande}, 0);
  }
  template <class U>
  bool operator==(const AsignadorGrande<U>&) const noexcept { return true; }
};

// A code as a fixed key of 9 bytes, blank-padded (longer texts cut): hash maps keyed by
// it look codes up without building a string per lookup.
struct Codigo9 {
  std::array<char, 9> b;
  Codigo9() { b.fill(' '); }
  explicit Codigo9(std::string_view codigo);
  bool operator==(const Codigo9&) const = default;
};
struct HashCodigo9 {
  size_t operator()(const Codigo9& c) const noexcept;
};

// A hash table in one array (open addressing, linear probing) for the lookups posting
// makes on every line: a lookup mostly reads one slot, an insertion allocates nothing.
template <class Clave, class Valor, class Hash>
class TablaPlana {
 public:
  // The value of the key; null when absent.
  const Valor* Buscar(const Clave& clave) const {
    if (ranuras_.empty()) return nullptr;
    const size_t mascara = ranuras_.size() - 1;
    for (size_t i = Hash{}(clave) & mascara;; i = (i + 1) & mascara) {
      const Ranura& r = ranuras_[i];
      if (!r.usada) return nullptr;
      if (r.clave == clave) return &r.valor;
    }
  }
  // Adds the key with the value, unless the key is there already (which keeps its own).
  void Poner(const Clave& clave, const Valor& valor) {
    if ((usadas_ + 1) * 2 > ranuras_.size()) Crecer();
    const size_t mascara = ranuras_.size() - 1;
    for (size_t i = Hash{}(clave) & mascara;; i = (i + 1) & mascara) {
      Ranura& r = ranuras_[i];
      if (!r.usada) {
        r = Ranura{clave, valor, true};
        ++usadas_;
        return;
      }
      if (r.clave == clave) return;
    }
  }
  void Vaciar() {
    ranuras_.clear();
    usadas_ = 0;
  }
  // Room for n keys without growing.
  void Reservar(size_t n) {
    size_t t = 1024;
    while (t < 2 * n + 2) t *= 2;
    if (t <= ranuras_.size()) return;
    std::vector<Ranura> viejas;
    viejas.swap(ranuras_);
    ranuras_.resize(t);
    usadas_ = 0;
    for (const Ranura& r : viejas)
      if (r.usada) Poner(r.clave, r.valor);
  }

 private:
  struct Ranura {
    Clave clave{};
    Valor valor{};
    bool usada = false;
  };
  void Crecer() {
    std::vector<Ranura> viejas;
    viejas.swap(ranuras_);
    ranuras_.resize(std::max<size_t>(1024, viejas.size() * 2));
    const size_t mascara = ranuras_.size() - 1;
    for (const Ranura& r : viejas) {
      if (!r.usada) continue;
      size_t i = Hash{}(r.clave) & mascara;
      while (ranuras_[i].usada) i = (i + 1) & mascara;
      ranuras_[i] = r;
    }
  }
  std::vector<Ranura> ranuras_;  // a power of two, at most half used
  size_t usadas_ = 0;
};

// Code lookups of the rebuild, whose indexes stay as they are from start to end: each
// answer IndiceBuscarCodigo gave is remembered by index, kind of lookup and code.
// One flat table (open addressing): a lookup reads one slot, mostly.
class MemoriaCodigos {
 public:
  NumeroRegistro Buscar(const IndiceCodigos& indice, std::string_view codigo, int exacto);

 private:
  // One table per index and kind of lookup (exact or not): few of them, each small
  // enough to stay in the cache while the documents are replayed.
  struct Tabla {
    const IndiceCodigos* indice = nullptr;
    bool exacta = false;
    TablaPlana<Codigo9, NumeroRegistro, HashCodigo9> respuestas;
  };
  std::vector<Tabla> tablas_;
  Tabla* ultima_ = nullptr;
};

// For the costing walk in memory: per insumo code, the lines of the entry ("E") or
// income ("I") records that take part in the walk and hold that code, in file order,
// each with its quantity and unit cost worked out once (they do not change while the
// rebuild replays the documents).
struct CandidatoCosteo {
  int32_t registro;
  int32_t renglon;
  double cantidad;  // a
  double unitario;  // u: the line's value after discount and tax, over a (0 when a <= 0)
  Codigo9 documento;  // the document's code, as the cursor names it
};
// The candidates of one source file, by insumo code.
class CandidatosFuente {
 public:
  // The candidates of the code, in file order; null when none.
  const std::vector<CandidatoCosteo>* De(const Codigo9& codigo) const {
    const int32_t* i = indice_.Buscar(codigo);
    return i ? &listas_[size_t(*i)] : nullptr;
  }
  void Agregar(const Codigo9& codigo, const CandidatoCosteo& c) {
    const int32_t* i = indice_.Buscar(codigo);
    if (!i) {
      indice_.Poner(codigo, int32_t(listas_.size()));
      listas_.emplace_back();
      listas_.back().push_back(c);
    } else {
      listas_[size_t(*i)].push_back(c);
    }
  }

 private:
  TablaPlana<Codigo9, int32_t, HashCodigo9> indice_;
  std::vector<std::vector<CandidatoCosteo>> listas_;
};
struct CandidatosCosteo {
  CandidatosFuente Entradas, Ingresos;
};

// A date text of at most 10 bytes kept in place (no allocation, plain copies).
struct FechaCorta {
  std::array<char, 10> b{};
  uint8_t n = 0;
  FechaCorta() = default;
  explicit FechaCorta(std::string_view t) { Asignar(t); }
  void Asignar(std::string_view t) {
    n = uint8_t(std::min(t.size(), b.size()));
    std::copy_n(t.data(), n, b.data());
  }
  std::string_view Vista() const { return {b.data(), n}; }
  bool operator==(const FechaCorta& o) const { return Vista() == o.Vista(); }
};

// Memory mode: the running balances of the insumo records (fields 11 to 21) kept as the
// numbers their texts would hold, and written into the texts once, at the end
// (VolcarSaldos). Entry n - 1 is record n.
struct CacheSaldos {
  struct Entrada {
    std::array<double, 10> v{};  // 11..17 and 19..21, in that order
    FechaCorta fecha;            // 18 Fecha del Precio
    char estado = 0;             // 0 not read yet, 1 read, 2 changed
    bool equipo = false;         // Grupo "EQU" (read with the balances; it does not change)
    double valorInicial = 0;     // 10 Valor Inicial (likewise)
    // Insumo cache only: the detail copy's balances are still these very ones (it has
    // taken every movement the insumo took), so its own entry is not kept up.
    bool detalleIgual = true;
  };
  std::vector<Entrada, AsignadorGrande<Entrada>> registros;
};

// Imputation detail: key (insumo + centre) to record number.
struct ClaveImputacion {
  Codigo9 insumo, centro;
  bool operator==(const ClaveImputacion&) const = default;
};
struct HashClaveImputacion {
  size_t operator()(const ClaveImputacion& c) const noexcept {
    return HashCodigo9{}(c.insumo) * 31 ^ HashCodigo9{}(c.centro);
  }
};
// Every key of the detail and its record. A slot holds only a check of the key's hash
// and the record number (8 bytes); the keys lie apart, by record. A lookup reads mostly
// one slot, and the slots of a detail of many keys stay small enough for the cache.
// Record numbers are kept in 32 bits: a record past them (a detail of some 400 GB) is
// refused as a failed write (ErrorArchivoImputacion), never numbered wrongly.
class TablaClavesDetalle {
 public:
  // The record of the key; 0 when absent.
  int64_t Buscar(const ClaveImputacion& clave) const {
    if (ranuras_.empty()) return 0;
    const uint64_t h = HashClaveImputacion{}(clave);
    const uint32_t marca = uint32_t(h >> 32);
    const size_t mascara = ranuras_.size() - 1;
    for (size_t i = size_t(h) & mascara;; i = (i + 1) & mascara) {
      const Ranura r = ranuras_[i];
      if (r.n == 0) return 0;
      if (r.marca == marca && claves_[r.n - 1] == clave) return r.n;
    }
  }
  // Starts loading the slot a lookup of the key reads first.
  void Anticipar(const ClaveImputacion& clave) const {
    if (!ranuras_.empty()) __builtin_prefetch(&ranuras_[size_t(HashClaveImputacion{}(clave)) & (ranuras_.size() - 1)]);
  }
  // Adds the key with record n (1 .. 2^32 - 1), unless the key is there already (which
  // keeps its own).
  void Poner(const ClaveImputacion& clave, int64_t n) {
    if (n < 1 || uint64_t(n) > std::numeric_limits<uint32_t>::max()) throw ErrorArchivoImputacion{};
    if ((usadas_ + 1) * 2 > ranuras_.size()) Crecer();
    const uint64_t h = HashClaveImputacion{}(clave);
    const uint32_t marca = uint32_t(h >> 32);
    const size_t mascara = ranuras_.size() - 1;
    for (size_t i = size_t(h) & mascara;; i = (i + 1) & mascara) {
      Ranura& r = ranuras_[i];
      if (r.n == 0) {
        if (claves_.size() < size_t(n)) claves_.resize(size_t(n));
        claves_[size_t(n - 1)] = clave;
        r = Ranura{marca, uint32_t(n)};
        ++usadas_;
        return;
      }
      if (r.marca == marca && claves_[r.n - 1] == clave) return;
    }
  }
  void Vaciar() {
    ranuras_.clear();
    claves_.clear();
    usadas_ = 0;
  }
  // Room for n keys of records up to n without growing, its memory written here.
  void Reservar(size_t n) {
    if (claves_.size() < n) claves_.resize(n);
    size_t t = 1024;
    while (t < 2 * n + 2) t *= 2;
    if (t > ranuras_.size()) Redistribuir(t);
  }

 private:
  struct Ranura {
    uint32_t marca = 0;
    uint32_t n = 0;  // 0: free
  };
  void Crecer() { Redistribuir(std::max<size_t>(1024, ranuras_.size() * 2)); }
  void Redistribuir(size_t t) {
    std::vector<Ranura, AsignadorGrande<Ranura>> viejas(t);
    viejas.swap(ranuras_);
    const size_t mascara = ranuras_.size() - 1;
    for (const Ranura& r : viejas) {
      if (r.n == 0) continue;
      size_t i = size_t(HashClaveImputacion{}(claves_[r.n - 1])) & mascara;
      while (ranuras_[i].n != 0) i = (i + 1) & mascara;
      ranuras_[i] = r;
    }
  }
  std::vector<Ranura, AsignadorGrande<Ranura>> ranuras_;  // a power of two, at most half used
  std::vector<ClaveImputacion, AsignadorGrande<ClaveImputacion>> claves_;  // entry n - 1: the key of record n (when a slot names it)
  size_t usadas_ = 0;
};
struct ClavesImputacion {
  TablaClavesDetalle tabla;
};

// Amounts of a record file kept as numbers while the documents are replayed (up to four
// fields a record), each as its text would hold it, and written into the records once
// (Volcar). Entry n - 1 is record n.
class ImportesEnMemoria {
 public:
  void Activar(TablaRegistros* tabla, std::array<CampoRegistro, 4> campos, std::array<int, 4> decimales) {
    tabla_ = tabla;
    campos_ = campos;
    decimales_ = decimales;
    importes_.clear();
  }
  ImportesEnMemoria* Activos() { return tabla_ ? this : nullptr; }
  // Field k (of those given to Activar) of record n, read from the record on first use
  // (blank reads 0); the caller changes it, and it is written at Volcar.
  double& Valor(int64_t n, int k) {
    if (importes_.size() < size_t(n)) importes_.resize(size_t(n));
    Importes& x = importes_[size_t(n - 1)];
    if (!(x.leidos & (1u << k))) {
      const char* p = tabla_->Datos(n);
      x.v[size_t(k)] = p ? LeerNumeroCampo(std::string_view(p, size_t(tabla_->Largo())), campos_[size_t(k)]) : 0;
      x.leidos |= uint8_t(1u << k);
    }
    x.escritos |= uint8_t(1u << k);
    return x.v[size_t(k)];
  }
  // Writes every amount changed into its record and stops keeping them.
  void Volcar();
  // Room for records 1 .. n, so that Valor grows nothing: then the cores may each work
  // on records of their own at once.
  void Dimensionar(int64_t n) {
    if (importes_.size() < size_t(n)) importes_.resize(size_t(n));
  }
  // Memory for records 1 .. n written here, so that the records appended later neither
  // move the amounts kept nor fault their memory in. Activar keeps it.
  void Reservar(size_t n) {
    if (importes_.capacity() >= n) return;
    const size_t antes = importes_.size();
    importes_.resize(n);
    importes_.resize(antes);
  }
  // A record appended to the table (its amounts blank).
  void Agregado(int64_t n) {
    if (importes_.size() < size_t(n)) importes_.resize(size_t(n));
    importes_[size_t(n - 1)].leidos = 0x0F;
  }

 private:
  struct Importes {
    std::array<double, 4> v{};
    uint8_t leidos = 0, escritos = 0;  // bit k: field k
  };
  TablaRegistros* tabla_ = nullptr;
  std::array<CampoRegistro, 4> campos_{};
  std::array<int, 4> decimales_{};
  std::vector<Importes, AsignadorGrande<Importes>> importes_;
};

// What the rebuild keeps for the whole run. Candidatos and the balance caches are set
// while the documents are replayed, null otherwise.
// The coded lines of each contract (record nk at entry nk - 1), read once for all the
// payments that post onto it: a contract's codes do not change while payments replay.
// The views point into the contract's record in the rebuild's image.
class CodigosContratos {
 public:
  const std::vector<CodigoRenglon>& De(int64_t nk, std::string_view contrato) {
    if (leidos_.size() < size_t(nk)) leidos_.resize(size_t(nk));
    std::unique_ptr<std::vector<CodigoRenglon>>& c = leidos_[size_t(nk - 1)];
    if (!c) {
      constexpr const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
      std::array<CodigoRenglon, size_t(d.Renglones)> lineas;
      const int n = LeerCodigosRenglones(contrato, d, lineas.data());
      c = std::make_unique<std::vector<CodigoRenglon>>(lineas.begin(), lineas.begin() + n);
    }
    return *c;
  }

 private:
  std::vector<std::unique_ptr<std::vector<CodigoRenglon>>> leidos_;
};

struct MemoriaReconstruccion {
  MemoriaCodigos Codigos;  // the indexes stay as they are until the end
  const CandidatosCosteo* Candidatos = nullptr;
  // The codes of the goods entries' and incomes' indexes as exact look-ups find them, in
  // flat tables, for the costing cursors while the documents are replayed (null otherwise).
  const CodigosDeIndice* CodigosEntradas = nullptr;
  const CodigosDeIndice* CodigosIngresos = nullptr;
  CacheSaldos* SaldosInsumos = nullptr;
  CacheSaldos* SaldosDetalle = nullptr;
  // The detail copy's table, also while a document outside its period is replayed.
  TablaRegistros* DetalleCompleto = nullptr;

  // Requisitions, orders and goods entries start the replay with no coverage and no
  // "Cumplido". Rather than clearing every record first (and then writing most of them
  // back as they were), a record is cleared when a derived document first covers it
  // (TomarCoberturaPendiente), and the records never covered are cleared at the end.
  struct CoberturaPendiente {
    const TablaRegistros* tabla = nullptr;
    std::vector<char> pendiente;  // entry n - 1: record n not cleared yet
  };
  std::array<CoberturaPendiente, 3> Coberturas;
  // True, once, when record n of the table still awaits its clearing.
  bool TomarCoberturaPendiente(const TablaRegistros* tabla, int64_t n) {
    for (CoberturaPendiente& c : Coberturas) {
      if (c.tabla != tabla || n < 1 || size_t(n) > c.pendiente.size() || !c.pendiente[size_t(n - 1)]) continue;
      c.pendiente[size_t(n - 1)] = 0;
      return true;
    }
    return false;
  }

  // Executed value of the cost centres and the imputation detail's amounts.
  ImportesEnMemoria Ejecutados, Imputados;
  CodigosContratos Contratos;
};

inline const CandidatosCosteo* CandidatosDe(const ContextoImputacion& ctx) {
  return ctx.Memoria ? ctx.Memoria->Candidatos : nullptr;
}
inline CacheSaldos* SaldosInsumosDe(const ContextoImputacion& ctx) {
  return ctx.Memoria ? ctx.Memoria->SaldosInsumos : nullptr;
}
inline CacheSaldos* SaldosDetalleDe(const ContextoImputacion& ctx) {
  return ctx.Memoria ? ctx.Memoria->SaldosDetalle : nullptr;
}

// The lines of a document as LeerRenglonesImputables gives them, read by the caller
// ahead of the posting (views into the same record).
// `insumos` and `centros` (may be null): each line's insumo record number (the look-up
// that ignores case) and cost centre record number (exact), found ahead as well: the
// indexes do not change while the rebuild replays the documents.
struct LineasLeidas {
  const RenglonImputable* renglones = nullptr;
  int cuantos = 0;
  const NumeroRegistro* insumos = nullptr;
  const NumeroRegistro* centros = nullptr;
};

// The rebuild's imputation detail, kept as numbers (null when it is not).
ImportesEnMemoria* DetalleEnMemoria(ContextoImputacion& ctx);
// The detail record of (insumo, centre), appended with blank amounts when the key is new
// (memory mode: DetalleEnMemoria not null).
int64_t RegistroDetalle(std::string_view insumo, std::string_view centro, ContextoImputacion& ctx);
// Adds one line to detail record n kept as numbers, as ImputarDetalle adds it.
void SumarDetalle(ImportesEnMemoria& e, int64_t n, int tipo, double s, double q, double c, int dec);

// Applies a requisition, order, income or goods entry read where it lies (the rebuild's
// image): those kinds write nothing into the document itself. False for other kinds.
// `leidas` (may be null): its lines, already read.
bool ImputarDocumentoEnImagen(std::string_view registro, int tipo, ContextoImputacion& ctx,
                              const LineasLeidas* leidas = nullptr);
// Applies an exit or transfer read where it lies (the rebuild's image, which posting
// leaves alone meanwhile); its costs (and an exit's total) go to *salida, a copy of it
// that the caller stores back. False for other kinds.
bool ImputarSalidaEnImagen(std::string_view registro, std::string* salida, int tipo, ContextoImputacion& ctx,
                           const LineasLeidas* leidas = nullptr);

// A record edited where it lies: a std::string's bytes, or a record of the rebuild's
// image (which is then not copied out and back). Writes as FijarCampo, FijarByte and
// EscribirNumeroCampo write.
struct RegistroEditable {
  char* p = nullptr;
  size_t n = 0;
  std::string_view Vista() const { return {p, n}; }
  void Fijar(CampoRegistro c, std::string_view valor) {
    if (c.inicio < 1 || c.largo <= 0 || size_t(c.inicio - 1) >= n) return;
    const size_t desde = size_t(c.inicio - 1);
    const size_t ancho = std::min(size_t(c.largo), n - desde);
    const size_t copia = std::min(ancho, valor.size());
    std::copy_n(valor.data(), copia, p + desde);
    std::fill_n(p + desde + copia, ancho - copia, ' ');
  }
  void Byte(int posicion, char c) {
    if (posicion >= 1 && size_t(posicion) <= n) p[posicion - 1] = c;
  }
  void Numero(CampoRegistro c, double x, int decimales) { EscribirNumeroEn(p, n, c, x, decimales); }
};

// CostearLineaSalida on a record edited where it lies. `codigos` (may be null): the
// remembered lookups of one core, in place of the context's shared ones.
double CostearLineaSalidaEn(RegistroEditable insumo, double q, ContextoImputacion& ctx,
                            MemoriaCodigos* codigos = nullptr);

// The rebuild's replay of the documents in two passes. The first moves the insumos on
// all the cores, each core walking every document in replay order and taking only the
// lines of its own insumos (NucleoDeInsumo): costing, balances, equipment, the detail
// copy. Nothing of it reads what the second pass writes. The second, in replay order on
// one core with every line's cost known, posts what several insumos add to: the
// imputation detail, the centres' executed values, the coverage, the suppliers.
struct NucleoInsumos {
  int numero = 0, nucleos = 1;
  MemoriaCodigos codigos;  // the core's own remembered lookups
  bool escribio = false;   // it edited insumo records where they lie
};
// The core (0 .. nucleos - 1) that moves insumo record nr.
int NucleoDeInsumo(NumeroRegistro nr, int nucleos);
// First pass over one document read where it lies (not annulled), with its lines read
// ahead (leidas.insumos required): the lines of the core's insumos, each line's cost
// into costos[x] (0 for kinds without cost); `detalle` as ctx.Detalle would be. Returns
// the lines (bit x) of an exit or transfer that left their insumo's stock below zero.
uint32_t MoverInsumosEnImagen(std::string_view registro, int tipo, const LineasLeidas& leidas, TablaRegistros* detalle,
                              ContextoImputacion& ctx, NucleoInsumos& nucleo, double* costos);
// Lists those lines, in line order, as the exits left below zero.
void AnotarSalidasBajoCero(std::string_view registro, int tipo, const LineasLeidas& leidas, uint32_t lineas);
// Second pass over the same document with every line's cost, in replay order: what
// several insumos add to, the imputation detail and the centres' executed values.
// False on a file failure (ctx.Error).
bool ImputarCostosEnImagen(std::string_view registro, int tipo, const LineasLeidas& leidas, const double* costos,
                           ContextoImputacion& ctx);
// The same split in two: first, in replay order, each line's charges with their records
// (a detail key first seen gets its record here, appended as ImputarDetalle appends it);
// then the amounts added per record, the records shared among `partes` cores, each
// taking its own records' charges in replay order (so each sum adds in the same order).
struct CargoLinea {
  int64_t detalle = 0;        // the detail record (0: none)
  NumeroRegistro centro = 0;  // the cost centre whose executed value takes it (0: none)
  int tipo = 0;
  double s = 1, q = 0, c = 0;
};
using CargosLinea = std::vector<CargoLinea, AsignadorGrande<CargoLinea>>;
// Appends the document's charges to *cargos. False on a file failure (ctx.Error).
bool NumerarCargosEnImagen(std::string_view registro, int tipo, const LineasLeidas& leidas, const double* costos,
                           ContextoImputacion& ctx, CargosLinea* cargos);
// Gives the kept amounts room for every record the charges name (before SumarCargos).
void PrepararCargos(ContextoImputacion& ctx);
// Adds the charges of the records that fall to part `parte` of `partes`.
void SumarCargos(const CargosLinea& cargos, size_t parte, size_t partes, ContextoImputacion& ctx);
// And, in replay order too, what the document posts as a whole: the coverage of the
// document it derives from and a goods entry's supplier. It touches nothing the
// previous one does, so the two may run side by side. Throws ErrorArchivoImputacion.
void ImputarCabeceraEnImagen(std::string_view registro, int tipo, const LineasLeidas& leidas, ContextoImputacion& ctx);
// An exit's or transfer's unit values, from its lines' costs, into `salida` (a copy of
// its record); nothing for the other kinds. Documents apart from one another: any core.
void EscribirCostosSalida(std::string& salida, int tipo, const LineasLeidas& leidas, const double* costos);

// Gives the detail's cache the balances of the insumos whose detail stayed equal to them.
void IgualarDetalle(const CacheSaldos& insumos, CacheSaldos& detalle);

// Writes the balances a cache holds into the records of the table (memory mode).
void VolcarSaldos(CacheSaldos& cache, TablaRegistros& tabla, int decimales);

}  // namespace velmara
