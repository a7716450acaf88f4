// What posting works on: the store's record files seen through one interface, the code
// indexes it looks codes up in, and the settings it rounds with.
//
// A document save posts onto the files themselves, record by record (TablaRegistros in
// file mode). The store rebuild loads every file into memory once, posts all documents
// and payments onto those images (memory mode) and writes the results out at the end,
// so the same posting code serves both.
//
// A read or write failure inside posting throws ErrorArchivoImputacion; the public
// posting functions catch it, leave its text in ContextoImputacion::Error and stop.
#pragma once
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"

namespace velmara {

class TransaccionAlmacen;

struct ErrorArchivoImputacion {
  QString mensaje;
};

// A record file on disk or in memory. In file mode the file is opened on first use (a
// missing file reads as empty and is created by the first write). Memory mode works on
// a byte image owned by the caller; a write one past the last record appends.
class TablaRegistros {
 public:
  void Preparar(const QString& ruta, int largo);
  void UsarMemoria(std::string* datos, int largo);
  // File mode through a save's transaction (kernel/transaccion.h): reads see its
  // buffered writes, and nothing reaches the file before it is confirmed. Null: direct.
  void UsarTransaccion(TransaccionAlmacen* transaccion) { transaccion_ = transaccion; }
  void Cerrar();

  bool EnMemoria() const { return memoria_ != nullptr; }
  int Largo() const { return largo_; }
  int64_t NumRegistros();
  // Throw ErrorArchivoImputacion on failure.
  void Leer(int64_t n, std::string* reg);
  void Escribir(int64_t n, std::string_view reg);
  // Memory mode: the bytes of record n (1..NumRegistros()); nullptr in file mode.
  const char* Datos(int64_t n) const;
  // The same, to be edited where they lie.
  char* DatosEscribibles(int64_t n) { return const_cast<char*>(Datos(n)); }

 private:
  bool AbrirSiExiste(bool crear);

  ArchivoRegistros archivo_;
  std::string* memoria_ = nullptr;
  TransaccionAlmacen* transaccion_ = nullptr;
  QString ruta_;
  int largo_ = 0;
  bool intentado_ = false;
};

struct TablaIndicesAlmacen;

// The code indexes posting looks codes up in: the open store's loaded indexes
// (UsarIndicesAlmacen, nothing copied), or indexes of its own, loaded from the files
// (Cargar) or built by the rebuild from its images.
struct IndicesImputacion {
  IndiceCodigos Insumos, Centros, Proveedores, Contratos;
  IndiceCodigos Solicitudes, Ordenes, Ingresos, Entradas;
  const TablaIndicesAlmacen* Almacen = nullptr;  // when set, used instead of the own ones

  // Loads its own indexes from the store's files (code at 1 / 9).
  void Cargar(const TablaRutasAlmacen& rutas);
  // Looks codes up in the open store's indexes (kernel/indices_almacen.h).
  void UsarIndicesAlmacen();

  // The index in use for each file.
  const IndiceCodigos& DeInsumos() const;
  const IndiceCodigos& DeCentros() const;
  const IndiceCodigos& DeProveedores() const;
  const IndiceCodigos& DeContratos() const;
  const IndiceCodigos& DeSolicitudes() const;
  const IndiceCodigos& DeOrdenes() const;
  const IndiceCodigos& DeIngresos() const;
  const IndiceCodigos& DeEntradas() const;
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
  struct Ranura {
    const IndiceCodigos* indice = nullptr;  // null: free slot
    Codigo9 codigo;
    bool exacto = false;
    NumeroRegistro registro = 0;
  };
  static size_t Hash(const IndiceCodigos* indice, const Codigo9& codigo, bool exacto);
  void Crecer();
  std::vector<Ranura> ranuras_;  // a power of two, at most half used
  size_t usadas_ = 0;
};

// For the costing walk in memory: per insumo code, the entry ("E") or income ("I")
// records that take part in the walk and hold that code, ascending, each with the lines
// that hold it (bit i - 1 for line i), so the walk reads only those.
struct CandidatoCosteo {
  int32_t registro;
  uint32_t renglones;
};
struct CandidatosCosteo {
  std::unordered_map<Codigo9, std::vector<CandidatoCosteo>, HashCodigo9> Entradas;
  std::unordered_map<Codigo9, std::vector<CandidatoCosteo>, HashCodigo9> Ingresos;
};

// Memory mode: the running balances of the insumo records (fields 11 to 21) kept as the
// numbers their texts would hold, and written into the texts once, at the end
// (VolcarSaldos in imputacion.h). Entry n - 1 is record n.
struct CacheSaldos {
  struct Entrada {
    std::array<double, 10> v{};  // 11..17 and 19..21, in that order
    std::string fecha;           // 18 Fecha del Precio
    char estado = 0;             // 0 not read yet, 1 read, 2 changed
  };
  std::vector<Entrada> registros;
};

struct ContextoImputacion {
  const IndicesImputacion* Indices = nullptr;
  TablaRegistros Insumos, Centros, Proveedores, Contratos, Imputaciones;
  TablaRegistros Solicitudes, Ordenes, Ingresos, Entradas;
  // Copy of the insumo file that receives the same movement (.INV / .MOV), or nullptr.
  TablaRegistros* Detalle = nullptr;
  const CandidatosCosteo* Candidatos = nullptr;
  // Rebuild only: remembered code lookups (null: every lookup asks the index).
  MemoriaCodigos* Codigos = nullptr;
  // Memory mode only: balances of the insumos and of the detail copy (may be null).
  CacheSaldos* SaldosInsumos = nullptr;
  CacheSaldos* SaldosDetalle = nullptr;

  int DecimalesDinero = 0;
  int DireccionarSolicitudes = 0;
  int AmortizacionCostoTotal = 0;
  int RetegarantiaCostoTotal = 0;

  // Imputation detail: key (insumo + centre, 18 characters) to record number; read from
  // the file on first use and kept in step with every record appended.
  struct ClaveImputacion {
    Codigo9 insumo, centro;
    bool operator==(const ClaveImputacion&) const = default;
  };
  struct HashClaveImputacion {
    size_t operator()(const ClaveImputacion& c) const noexcept {
      return HashCodigo9{}(c.insumo) * 31 ^ HashCodigo9{}(c.centro);
    }
  };
  TablaPlana<ClaveImputacion, int64_t, HashClaveImputacion> ClavesImputacion;
  bool ClavesCargadas = false;

  // Text of the last file failure; empty while none.
  QString Error;

  // IndiceBuscarCodigo, through the remembered answers when the rebuild keeps them.
  NumeroRegistro Buscar(const IndiceCodigos& indice, std::string_view codigo, int exacto = -1) const {
    return Codigos ? Codigos->Buscar(indice, codigo, exacto) : IndiceBuscarCodigo(indice, codigo, exacto);
  }

  // File mode on the store's files of these paths; settings taken from Config() and the
  // store header.
  void PrepararArchivos(const TablaRutasAlmacen& rutas);
  // Every table of the context (and the detail copy) through the transaction.
  void UsarTransaccion(TransaccionAlmacen* transaccion);
  void TomarConfiguracion();
};

// ---- Numbers as posting reads and writes them ----

// Half away from zero at d decimals, on the value's 15 significant digits (2.675 -> 2.68).
double RedondearImputacion(double x, int decimales);
// Plain decimal text of x rounded to at most `decimales` decimals, trailing zeros
// dropped ("12.5", "-3", "0").
std::string TextoCifra(double x, int decimales);
// The number a field holds (blank reads 0; fractions and percentages as ConvertirEnNumero).
double LeerNumeroCampo(std::string_view reg, CampoRegistro campo);
// Writes x rounded to `decimales`, left-justified and blank-padded. A text too wide for
// the field loses decimals, never digits of its whole part.
void EscribirNumeroCampo(std::string& reg, CampoRegistro campo, double x, int decimales);
// The same on a record edited where it lies (largo bytes from reg).
void EscribirNumeroEn(char* reg, size_t largo, CampoRegistro campo, double x, int decimales);
// The same right-aligned in the field.
void EscribirNumeroDerecha(std::string& reg, CampoRegistro campo, double x, int decimales);

}  // namespace velmara
