// A master file written from a few records given field by field, its code index loaded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/registros.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {

// Each row holds the record's fields 1, 2, ... in order; the fields not given stay blank.
inline void LlenarMaestro(TipoRegistro tipo, const QString& ruta, IndiceCodigos* indice,
                          const std::vector<std::vector<std::string>>& filas) {
  const DisenoRegistro& d = Diseno(tipo);
  std::string todo;
  for (const auto& f : filas) {
    std::string r = RegistroEnBlanco(d.Largo);
    for (size_t k = 0; k < f.size(); ++k) FijarCampo(r, d.Campo(int(k) + 1), f[k]);
    todo += r;
  }
  EXPECT_TRUE(EscribirBytes(ruta, todo));
  IndiceCargar(false, ruta, d.Largo, 1, 9, indice);
}

}  // namespace velmara::prueba
