// The name of a case of a table as a parameterised test shows it: each word of the
// case's description capitalised and joined, the accents dropped ("historial de pagos de
// mano de obra" gives HistorialDePagosDeManoDeObra, "1 x 1" gives 1X1). Each case is then
// its own test (and its own CTest entry), e.g. Suite/Prueba/HistorialDePagosDeManoDeObra.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <string>

namespace velmara::prueba {

inline std::string NombreCaso(const QString& descripcion) {
  std::string nombre;
  bool inicio = true;
  for (QChar c : descripcion.normalized(QString::NormalizationForm_D)) {
    if (c.category() == QChar::Mark_NonSpacing) continue;  // the accent of a letter
    const char16_t u = c.unicode();
    const bool letra = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    if (!letra && !(u >= '0' && u <= '9')) {
      inicio = true;
      continue;
    }
    nombre += inicio && letra ? char(QChar::toUpper(u)) : char(u);
    inicio = false;
  }
  return nombre;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a table whose cases have a
// `nombre` (anything QString takes).
struct NombrePorCaso {
  template <typename Caso>
  std::string operator()(const ::testing::TestParamInfo<Caso>& info) const {
    return NombreCaso(QString::fromUtf8(info.param.nombre));
  }
};

}  // namespace velmara::prueba
