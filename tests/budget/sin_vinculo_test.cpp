#include "budget/sin_vinculo.h"

#include <QDir>

#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

using prueba::LeerBytes;

class SinVinculo : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    const QString almacen = Datos() + QStringLiteral("almacen/");
    ASSERT_TRUE(QDir().mkpath(almacen));
    AsignarRutasAlmacen(almacen + QStringLiteral("ALMACEN"));
  }
  // Records of code and Vínculo (and a mark in the last byte).
  template <typename R>
  static void Escribir(TipoRegistro tipo, const QString& ruta, const std::vector<std::array<std::string, 3>>& filas) {
    std::string bytes;
    for (const auto& f : filas) {
      std::string r = RegistroEnBlanco(R::Largo);
      FijarCampo(r, Diseno(tipo).Campo(R::Codigo), f[0]);
      FijarCampo(r, Diseno(tipo).Campo(R::Vinculo), f[1]);
      r.back() = f[2].empty() ? ' ' : f[2][0];
      bytes += r;
    }
    ASSERT_TRUE(prueba::EscribirBytes(ruta, bytes));
  }
  static std::string Registro(const char* codigo, const char* tipo) {
    std::string r(30, ' ');
    FijarCampo(r, {1, 9}, codigo);
    FijarCampo(r, {11, 10}, tipo);
    return r;
  }
};

// Linked elements stay out; a marked one is listed all the same; centres come first, each
// kind by code; a single element is written as it is; all linked gives an empty file, also
// over an older one.
TEST_F(SinVinculo, Casos) {
  const QString dsv = RutasAlmacen().RutaSinVinculo;
  Escribir<RegInsumo>(TipoRegistro::Insumo, RutasAlmacen().RutaInsumos,
                      {{"I9", "", ""}, {"I1", "R1", ""}, {"I2", " ", "M"}, {"A1", "", ""}});
  Escribir<RegCentro>(TipoRegistro::Centro, RutasAlmacen().RutaCentros, {{"C2", "", ""}, {"C1", "IT1", ""}, {"c0", "", ""}});
  EXPECT_TRUE(GenerarElementosSinVinculo().isEmpty());
  EXPECT_EQ(LeerBytes(dsv), Registro("c0", "CENTRO") + Registro("C2", "CENTRO") + Registro("A1", "INSUMO") +
                                Registro("I2", "INSUMO") + Registro("I9", "INSUMO"));

  Escribir<RegInsumo>(TipoRegistro::Insumo, RutasAlmacen().RutaInsumos, {{"I9", "", ""}});
  Escribir<RegCentro>(TipoRegistro::Centro, RutasAlmacen().RutaCentros, {{"C1", "IT1", ""}});
  EXPECT_TRUE(GenerarElementosSinVinculo().isEmpty());
  EXPECT_EQ(LeerBytes(dsv), Registro("I9", "INSUMO"));

  Escribir<RegInsumo>(TipoRegistro::Insumo, RutasAlmacen().RutaInsumos, {{"I9", "R9", ""}});
  EXPECT_TRUE(GenerarElementosSinVinculo().isEmpty());
  EXPECT_TRUE(QFile::exists(dsv));
  EXPECT_EQ(LeerBytes(dsv), "");

  // Without the masters' files nothing is unlinked.
  QFile::remove(RutasAlmacen().RutaInsumos);
  QFile::remove(RutasAlmacen().RutaCentros);
  EXPECT_TRUE(GenerarElementosSinVinculo().isEmpty());
  EXPECT_EQ(LeerBytes(dsv), "");
}

}  // namespace
}  // namespace velmara
