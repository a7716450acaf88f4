// What the comparison builders share: a store or budget file read whole (a missing one
// reads as empty), and its records found by code, the first record of each code as the
// key indexes find it, over the bytes just read.
#pragma once
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmara {

// Hashing for maps keyed by a code that are searched with a view of it (no string made).
struct HashTexto {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// False, with the text to show, when the file exists and cannot be read.
bool LeerArchivoComparativo(const QString& ruta, std::string* bytes, QString* error);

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

}  // namespace velmara
