// The sequential text files of a budget (main file, AIU.DAT, schedule settings): one item
// a line, Windows-1252, lines ended by CR LF. A line item is the whole line; a list item
// ends at the first comma; a number item is one number with "." as decimal point,
// surrounding blanks ignored. Numbers are written as a print statement writes them: a
// blank before a number that is not negative, one blank after, no digit before the point
// of a fraction (" .5 "); list numbers without the blanks (".5").
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

class LectorSecuencial {
 public:
  // False when the file cannot be read.
  bool Abrir(const QString& ruta);
  // The same, each line split further at its commas (a text between double quotes is one
  // item, without the quotes): files written item after item on one line.
  bool AbrirPorItems(const QString& ruta);
  bool Fin() const { return pos_ >= lineas_.size(); }
  // Each false, reading nothing, past the end or for an item of the wrong form.
  bool Linea(std::string* t);
  bool Item(std::string* t);
  bool Doble(double* v);
  bool Simple(float* v);
  bool Entero(int16_t* v);
  bool Largo(int32_t* v);

 private:
  bool Numero(double* v);
  std::vector<std::string> lineas_;
  size_t pos_ = 0;
};

// The number as a print statement writes it, without the blanks ("-.25", "12", "1E+20");
// `digitos` significant digits (7 for single precision, 15 for double).
std::string NumeroImpreso(double v, int digitos = 15);

class EscritorSecuencial {
 public:
  void Linea(std::string_view t);
  // A number item: " 5 ", " .5 ", "-3 ".
  void Numero(double v, int digitos = 15);
  void Simple(float v) { Numero(double(v), 7); }
  // A number list item, bare: "5", ".5".
  void Lista(double v, int digitos = 15);
  const std::string& Texto() const { return texto_; }

 private:
  std::string texto_;
};

}  // namespace velmara
