/*
 * Reads and writes the line-by-line text of budget files. The reader loads the lines at once and
 * hands them out through one shared position; its numeric methods all go through Numero and narrow
 * the result. A refused value leaves the position where it was, so the same line can be read again
 * another way. The writer only gathers text in memory, for the caller to take.
 */
#include "budget/texto_presupuesto.h"

#include <QByteArray>
#include <cmath>
#include <limits>
#include <utility>

#include "kernel/archivos.h"
#include "kernel/numeros.h"
#include "kernel/textos.h"

namespace velmara {

bool LectorSecuencial::Abrir(const QString& ruta) {
  lineas_.clear();
  pos_ = 0;
  return !ruta.isEmpty() && LeerLineasTexto(ResolverNombre(ruta), &lineas_);
}

bool LectorSecuencial::AbrirPorItems(const QString& ruta) {
  if (!Abrir(ruta)) return false;
  std::vector<std::string> items;
  for (const std::string& l : lineas_) {
    std::string actual;
    bool comillas = false;
    for (char c : l) {
      // A comma inside quotes does not split: a,"b,c",d gives a, then b,c, then d. The quote state
      // starts afresh on each line.
      if (c == '"') comillas = !comillas;
      else if (c == ',' && !comillas) items.push_back(std::exchange(actual, {}));
      else actual += c;
    }
    items.push_back(actual);
  }
  lineas_ = std::move(items);
  return true;
}

bool LectorSecuencial::Linea(std::string* t) {
  if (Fin()) return false;
  *t = lineas_[pos_++];
  return true;
}

bool LectorSecuencial::Item(std::string* t) {
  if (Fin()) return false;
  // The whole line is used up, so what follows the comma is dropped: "12,AB" gives "12".
  const std::string& l = lineas_[pos_++];
  *t = l.substr(0, l.find(','));
  return true;
}

bool LectorSecuencial::Numero(double* v) {
  if (Fin()) return false;
  const std::string& l = lineas_[pos_];
  const std::string_view t = RecortarEspacios(std::string_view(l).substr(0, l.find(',')));
  double x = 0;
  // A blank item counts as 0 and is used up like a number.
  if (!t.empty()) {
    bool ok = false;
    x = QByteArray(t.data(), qsizetype(t.size())).toDouble(&ok);
    if (!ok || !std::isfinite(x)) return false;
  }
  ++pos_;
  *v = x;
  return true;
}

bool LectorSecuencial::Doble(double* v) { return Numero(v); }

bool LectorSecuencial::Simple(float* v) {
  double x = 0;
  if (!Numero(&x)) return false;
  // Numero has already moved on, so the position steps back before refusing.
  if (std::fabs(x) > double(std::numeric_limits<float>::max())) return --pos_, false;
  *v = float(x);
  return true;
}

bool LectorSecuencial::Entero(int16_t* v) {
  double x = 0;
  if (!Numero(&x)) return false;
  // The range is tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5 becomes
  // 32768 and is refused.
  x = std::nearbyint(x);  // half to even
  if (x < -32768 || x > 32767) return --pos_, false;
  *v = int16_t(x);
  return true;
}

bool LectorSecuencial::Largo(int32_t* v) {
  double x = 0;
  if (!Numero(&x)) return false;
  x = std::nearbyint(x);
  if (x < -2147483648.0 || x > 2147483647.0) return --pos_, false;
  *v = int32_t(x);
  return true;
}

std::string NumeroImpreso(double v, int digitos) {
  if (digitos < 15) {
    // A single-precision value: its shortest decimal text, as 7 digits give it.
    v = QByteArray::number(v, 'g', digitos).toDouble();
  }
  std::string t = TextoDeNumero(v);
  // rfind from position 0 tests the beginning only: "0.5" becomes ".5", but "10.5" stays.
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  return t;
}

void EscritorSecuencial::Linea(std::string_view t) {
  texto_ += t;
  texto_ += "\r\n";
}

void EscritorSecuencial::Numero(double v, int digitos) {
  if (!(v < 0)) texto_ += ' ';
  texto_ += NumeroImpreso(v, digitos);
  texto_ += " \r\n";
}

void EscritorSecuencial::Lista(double v, int digitos) { Linea(NumeroImpreso(v, digitos)); }

}  // namespace velmara
