// What the comparison builders share: a store or budget file read whole (a missing one
// reads as empty), and its records found by code, the first record of each code as the
// key indexes find it, over the bytes just read.
#pragma once
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "budget/costeo.h"
#include "kernel/archivos.h"

namespace velmara {

// Hashing for maps keyed by a code that are searched with a view of it (no string made).
struct HashTexto {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// False, with the text to show, when the file exists and cannot be read.
bool LeerArchivoComparativo(const QString& ruta, std::string* bytes, QString* error);
// The same of a budget record file of `largo`-byte records, which is also refused when
// damaged (TextoDanoArchivoPresupuesto: cut short, a control byte in a code, or emptied
// while other files name its records): no comparison is made from part of a budget.
bool LeerArchivoPresupuesto(const QString& ruta, int largo, std::string* bytes, QString* error);
// The linked budget's resources, analyses, items and activities, and its resources by
// item (.RIT), each read so.
bool LeerPresupuestoComparativo(ImagenPresupuesto* img, std::string* rit, QString* error);

class TablaCodigos {
 public:
  // sinMayusculas: codes are found without regard to case.
  TablaCodigos(std::string bytes, int largo, bool sinMayusculas = false);
  size_t Cantidad() const { return bytes_.size() / size_t(largo_); }
  std::string_view Registro(size_t i) const { return {bytes_.data() + i * size_t(largo_), size_t(largo_)}; }
  // Number (0-based) of the record of that code; -1 when none or the code is blank.
  int64_t Numero(std::string_view codigo) const;
  // Its record; empty when none.
  std::string_view Buscar(std::string_view codigo) const {
    const int64_t n = Numero(codigo);
    return n < 0 ? std::string_view() : Registro(size_t(n));
  }

 private:
  std::string Clave(std::string_view codigo) const;
  std::string bytes_;
  int largo_;
  bool sinMayusculas_;
  std::unordered_map<std::string, size_t> indice_;
};

// Keys of N bytes numbered 0, 1, ... in the order first given, found again by hashing
// into open slots: the consolidations look up hundreds of thousands of keys, and a key
// kept inline costs no allocation.
template <size_t N>
class ClavesFijas {
 public:
  // The number of the key at clave (N bytes), and whether it is new (numbered now).
  std::pair<uint32_t, bool> Numerar(const char* clave) {
    if ((cantidad_ + 1) * 2 > ranuras_.size()) Crecer();
    const size_t mascara = ranuras_.size() - 1;
    for (size_t i = Hash(clave) & mascara;; i = (i + 1) & mascara) {
      const uint32_t r = ranuras_[i];
      if (r == 0) {
        ranuras_[i] = uint32_t(++cantidad_);
        claves_.insert(claves_.end(), clave, clave + N);
        return {uint32_t(cantidad_ - 1), true};
      }
      if (std::memcmp(Clave(r - 1), clave, N) == 0) return {r - 1, false};
    }
  }
  // The number of the key; -1 when it has none.
  int64_t Buscar(const char* clave) const {
    if (ranuras_.empty()) return -1;
    const size_t mascara = ranuras_.size() - 1;
    for (size_t i = Hash(clave) & mascara;; i = (i + 1) & mascara) {
      const uint32_t r = ranuras_[i];
      if (r == 0) return -1;
      if (std::memcmp(Clave(r - 1), clave, N) == 0) return int64_t(r - 1);
    }
  }
  const char* Clave(uint32_t n) const { return claves_.data() + size_t(n) * N; }
  size_t Cantidad() const { return cantidad_; }

 private:
  static size_t Hash(const char* c) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 8 <= N; i += 8) {
      uint64_t x;
      std::memcpy(&x, c + i, 8);
      h = (h ^ x) * 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    for (; i < N; ++i) h = (h ^ static_cast<unsigned char>(c[i])) * 0x100000001B3ull;
    h ^= h >> 29;
    h *= 0x94D049BB133111EBull;
    return size_t(h ^ (h >> 32));
  }
  void Crecer() {
    std::vector<uint32_t> nuevas(std::max<size_t>(64, ranuras_.size() * 2), 0);
    const size_t mascara = nuevas.size() - 1;
    for (size_t n = 0; n < cantidad_; ++n) {
      size_t i = Hash(Clave(uint32_t(n))) & mascara;
      while (nuevas[i] != 0) i = (i + 1) & mascara;
      nuevas[i] = uint32_t(n + 1);
    }
    ranuras_.swap(nuevas);
  }
  std::vector<char> claves_;
  std::vector<uint32_t> ranuras_;  // 0: free; else the key's number + 1
  size_t cantidad_ = 0;
};

// A work file written whole through ReemplazoArchivo a block at a time, from one buffer
// used over and over: a single buffer the size of the file costs more to come by than
// the writing. The target changes only on Confirmar; until then it is as it was.
class SalidaEnBloques {
 public:
  explicit SalidaEnBloques(const QString& ruta) : archivo_(ruta), bien_(archivo_.Abierto()) {
    archivo_.SinSincronizar();
    if (bien_) bloque_.reserve(kBloque + 1024);
  }
  void Agregar(std::string_view datos) {
    if (!bien_) return;
    bloque_ += datos;
    if (bloque_.size() >= kBloque) Vaciar();
  }
  // Everything written and in place; false when any write failed.
  bool Confirmar() {
    if (bien_) Vaciar();
    return bien_ && archivo_.Confirmar();
  }

 private:
  static constexpr size_t kBloque = size_t(1) << 20;
  void Vaciar() {
    bien_ = archivo_.Escribir(bloque_);
    bloque_.clear();
  }
  ReemplazoArchivo archivo_;
  bool bien_;
  std::string bloque_;
};

}  // namespace velmara
