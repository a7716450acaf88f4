// In-memory code index of a fixed-length record file.
//
// The index keeps the key field (characters 1 to 9) of every record in record order,
// 50 codes to a block of 450 characters: slot k of block b holds the code of record
// 50 x (b - 1) + k, left-aligned and blank-filled to 9 characters; a slot without a code
// is 9 blanks. Record order is index order; codes are never kept sorted.
//
// Lookups do not scan the blocks: beside them the index keeps a hash from slot text to
// the lowest record holding it (one for exact lookups and, once asked, one for lookups
// that ignore case). Every answer is the one a scan of the blocks would give: the first
// slot, in record order, equal to the blank-padded probe.
//
// Copies share the blocks and the hashes until one of them is written: an editor window
// takes the store's index of 100,000 codes without copying it, and the first change it
// makes gives it its own copy (the store's stays as it was). A hash built by a lookup on
// any copy serves every copy that still shares the blocks it was built from. Copies may
// live on different threads; one object is not shared between threads.
//
// Record numbers are 32-bit; an index serves any file this program can hold.
#pragma once
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmara {

using NumeroRegistro = std::int32_t;

inline constexpr int kLargoRanura = 9;                          // characters of a slot
inline constexpr int kRanurasPorBloque = 50;                    // slots of a block
inline constexpr int kLargoBloque = kLargoRanura * kRanurasPorBloque;  // 450

// One block: 50 slots of 9 characters, Windows-1252 bytes.
using BloqueIndice = std::array<char, kLargoBloque>;

// What a file looked like when an index was loaded from it: another user's save changes
// its size or its modification time even when the record count and last code stay.
struct HuellaArchivo {
  QString ruta;            // empty: the index was not loaded from a file
  qint64 tamano = -1;
  qint64 modificado = 0;   // nanoseconds since the epoch
  quint64 inodo = 0;       // a rewrite through a temporary file gives a new one
  bool operator==(const HuellaArchivo&) const = default;
};
// The file's present state; tamano -1 when it does not exist.
HuellaArchivo LeerHuellaArchivo(const QString& ruta);

class IndiceCodigos {
 public:
  // Number of blocks; blocks are numbered from 1.
  NumeroRegistro Bloques() const { return datos_ ? NumeroRegistro(datos_->bloques.size()) : 0; }
  // The 450 characters of block b (1 to Bloques()).
  std::string_view Bloque(NumeroRegistro b) const {
    return {datos_->bloques[size_t(b - 1)].data(), size_t(kLargoBloque)};
  }
  // Records the blocks can hold: 50 x Bloques().
  NumeroRegistro Capacidad() const { return Bloques() * kRanurasPorBloque; }
  // Slot of record n (1 to Capacidad()), unchecked; IndiceLeerCodigo checks.
  std::string_view Ranura(NumeroRegistro n) const {
    return {datos_->bloques[size_t((n - 1) / kRanurasPorBloque)].data() +
                size_t((n - 1) % kRanurasPorBloque) * kLargoRanura,
            size_t(kLargoRanura)};
  }
  bool Vacio() const { return Bloques() == 0; }
  // The file as IndiceCargar last found it (empty ruta when never loaded).
  const HuellaArchivo& Huella() const { return huella_; }
  // After this program wrote the file and kept the index in step with
  // IndiceGrabarCodigo, the index describes the file as it is now.
  void AnotarHuella(const QString& ruta) { huella_ = LeerHuellaArchivo(ruta); }

 private:
  friend NumeroRegistro IndiceCargar(bool, const QString&, int, int, int, IndiceCodigos*);
  friend NumeroRegistro IndiceBuscarCodigo(const IndiceCodigos&, std::string_view, int);
  friend void IndiceGrabarCodigo(IndiceCodigos*, NumeroRegistro, std::string_view);
  friend void IndiceCopiar(const IndiceCodigos&, IndiceCodigos*);

  // Lowest record holding a slot text, and how many records hold it.
  struct Entrada {
    NumeroRegistro primero = 0;
    NumeroRegistro cuantos = 0;
  };
  using Mapa = std::unordered_map<std::string, Entrada>;

  // What the copies share: the blocks and the hashes built from them. A hash is built
  // once, under the lock, by the first lookup of its kind on any sharing copy; after
  // that only a copy holding the data alone changes it (see Escribibles).
  struct Datos {
    std::vector<BloqueIndice> bloques;
    Mapa exacto, mayusculas;
    std::atomic<bool> hayExacto{false}, hayMayusculas{false};
    std::mutex construir;
  };

  void Vaciar();
  // The data this copy may write: its own, copied first when another copy shares it.
  Datos& Escribibles();
  void Crecer(NumeroRegistro bloques);
  char* RanuraEscribible(NumeroRegistro n) {
    return Escribibles().bloques[size_t((n - 1) / kRanurasPorBloque)].data() +
           size_t((n - 1) % kRanurasPorBloque) * kLargoRanura;
  }
  const Mapa& MapaExacto() const;
  const Mapa& MapaMayusculas() const;
  void Quitar(Mapa* mapa, const std::string& texto, NumeroRegistro n, bool mayusculas);
  static void Poner(Mapa* mapa, std::string texto, NumeroRegistro n);

  std::shared_ptr<Datos> datos_;  // null: no blocks
  HuellaArchivo huella_;
};

// Builds the index of the file from the key field (1-based start, length) of every
// record. Returns the number of codes loaded; 0, with the index empty, when the file is
// missing, empty or cannot be read. A trailing partial record is not loaded. With
// mostrarAvance the shared progress window advances record by record (the caller sets
// its caption and title first) and is hidden at the end.
NumeroRegistro IndiceCargar(bool mostrarAvance, const QString& ruta, int largoRegistro, int inicioClave,
                            int largoClave, IndiceCodigos* indice);

// Record number of the first record whose slot equals the code blank-padded to 9
// characters; 0 when absent. exacto -1 compares exactly; any other value ignores case
// (Windows-1252 upper-casing of both sides). A probe of nine "*" or nine blanks, or a
// code longer than 9 characters, is never found.
NumeroRegistro IndiceBuscarCodigo(const IndiceCodigos& indice, std::string_view codigo, int exacto = -1);

// Every answer IndiceBuscarCodigo(indice, codigo, exacto) gives, in one flat table built
// once from the index's slots: for many look-ups from several threads at once while the
// index does not change (it never goes to the index's hash of strings).
class CodigosDeIndice {
 public:
  void Construir(const IndiceCodigos& indice, int exacto = -1);
  NumeroRegistro Buscar(std::string_view codigo) const {
    if (codigo.size() > size_t(kLargoRanura) || ranuras_.empty()) return 0;
    char clave[kLargoRanura];
    std::memset(clave, ' ', sizeof clave);
    std::memcpy(clave, codigo.data(), codigo.size());
    if (!exacta_) Mayusculas(clave);
    const Ranura r = Hacer(clave, 0);
    for (size_t i = Dispersar(r) & mascara_;; i = (i + 1) & mascara_) {
      const Ranura& e = ranuras_[i];
      if (!e.n) return 0;
      if (e.a == r.a && e.b == r.b) return e.n;
    }
  }

 private:
  struct Ranura {
    uint64_t a = 0;        // bytes 1 to 8
    uint32_t b = 0;        // byte 9
    NumeroRegistro n = 0;  // 0: free
  };
  static Ranura Hacer(const char* clave, NumeroRegistro n) {
    Ranura r;
    std::memcpy(&r.a, clave, 8);
    r.b = uint8_t(clave[8]);
    r.n = n;
    return r;
  }
  static size_t Dispersar(const Ranura& r) {
    uint64_t h = r.a ^ uint64_t(r.b) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return size_t(h);
  }
  // Windows-1252 upper-casing of the 9 bytes, as the index's case-blind look-ups do it.
  static void Mayusculas(char* clave);
  std::vector<Ranura> ranuras_;
  size_t mascara_ = 0;
  bool exacta_ = true;
};

// The 9 characters of record n's slot, blanks included. A record number below 1 or past
// the last block is a fault of the caller: a message names it ("Registro 0" or "Registro
// excedido"), 9 blanks come back and *fuera (when given) is set true; the program goes
// on. A number inside the last block but past the last code gives its blank slot.
std::string IndiceLeerCodigo(const IndiceCodigos& indice, NumeroRegistro n, bool* fuera = nullptr);

// Writes the code (cut to, or blank-padded to, 9 characters) into record n's slot,
// growing the index with blank blocks when n lies past its last block. n below 1 does
// nothing.
void IndiceGrabarCodigo(IndiceCodigos* indice, NumeroRegistro n, std::string_view codigo);

// Fills the index with the codes (characters 1 to 9) of records held in memory, record n
// in slot n; a partial record at the end is left out.
void IndexarImagen(std::string_view datos, int largo, IndiceCodigos* indice);

// 50 x (blocks - 1) plus the slots of the last block before its first blank one.
NumeroRegistro IndiceContarCodigos(const IndiceCodigos& indice);

// The destination describes what the origin describes; the two share their blocks until
// either is written (no copy of the codes is made here).
void IndiceCopiar(const IndiceCodigos& origen, IndiceCodigos* destino);

// The highest value among the slots read as numbers (their leading number); slots holding
// "E" or "D" are skipped, they would read as exponents. 0 for an index without any.
double IndiceMayorCodigoNumerico(const IndiceCodigos& indice);

// A free 9-digit code: one more than the highest numeric slot (slots holding "E" or "D"
// are skipped, they would read as exponents). When that would not fit in 9 digits, the
// lowest free code from 000000001 on. Empty only when every 9-digit code is taken.
// The table editor passes its own index (IndiceCodigosEditor).
std::string IndiceSiguienteCodigo(const IndiceCodigos& indice);

// The first 9-digit code, counting up from inicio, that the index does not hold
// (ignoring case). Empty when none is left below 1,000,000,000.
std::string IndiceCodigoLibreDesde(const IndiceCodigos& indice, std::int64_t inicio);

}  // namespace velmara
