#include "kernel/ordenar_memoria.h"

#include <QDir>
#include <string>
#include <vector>

#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

constexpr int L = 12;

// Key in characters 1 to 3, a serial number after it, the mark last.
std::string R(const std::string& clave, int serie, char marca = ' ') {
  std::string r = clave;
  r.resize(3, ' ');
  r += std::to_string(serie);
  r.resize(size_t(L - 1), ' ');
  return r + marca;
}

std::string Unir(const std::vector<std::string>& v) {
  std::string b;
  for (const auto& r : v) b += r;
  return b;
}

class OrdenarEnMemoria : public prueba::EntornoPrueba {
 protected:
  QString Ruta() const { return Datos() + QStringLiteral("LISTA.TMP"); }
  bool Ordenar(int marca, int orden) { return OrdenarArchivoEnMemoria(Ruta(), L, {1}, {3}, marca, orden, &aviso); }
  Aviso aviso;  // what the last refusal has for the user
};

TEST_F(OrdenarEnMemoria, MarcadosFueraBlancosAlFinalYMayusculasDistintas) {
  const std::string blanco(size_t(L), ' ');
  const std::vector<std::string> v = {R("C", 1), R("a", 2), R("A", 3, 'M'), blanco, R("B", 5), R("A", 6), R("C", 7)};
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Unir(v)));
  // Byte order: capitals before small letters; equal keys keep their order.
  ASSERT_TRUE(Ordenar(L, 1));
  EXPECT_EQ(prueba::LeerBytes(Ruta()), Unir({R("A", 6), R("B", 5), R("C", 1), R("C", 7), R("a", 2), blanco}));

  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Unir(v)));
  ASSERT_TRUE(Ordenar(L, 2));
  EXPECT_EQ(prueba::LeerBytes(Ruta()), Unir({R("a", 2), R("C", 1), R("C", 7), R("B", 5), R("A", 6), blanco}));

  // Without a mark position the marked record stays in its place among the keys.
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Unir(v)));
  ASSERT_TRUE(Ordenar(0, 1));
  EXPECT_EQ(prueba::LeerBytes(Ruta()),
            Unir({R("A", 3, 'M'), R("A", 6), R("B", 5), R("C", 1), R("C", 7), R("a", 2), blanco}));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), QStringList{QStringLiteral("LISTA.TMP")});
}

TEST_F(OrdenarEnMemoria, ArchivoExcesivoOIncompletoQuedaIntacto) {
  EXPECT_TRUE(Ordenar(L, 1));  // missing: nothing to do
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());

  std::string grande;
  for (int i = kMaximoRegistrosEnMemoria + 1; i > 0; --i) grande += R(std::to_string(i % 1000), i);
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), grande));
  EXPECT_FALSE(Ordenar(L, 1));
  EXPECT_EQ(aviso.Texto, QStringLiteral("El volumen de información a ordenar es excesivo"));
  EXPECT_EQ(aviso.Titulo, QStringLiteral("Imposible Ordenar"));
  EXPECT_EQ(aviso.Estilo, Msg::Critico);
  EXPECT_EQ(prueba::LeerBytes(Ruta()), grande);

  const std::string corto = R("B", 1) + R("A", 2) + "AB";
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), corto));
  EXPECT_FALSE(Ordenar(L, 1));
  EXPECT_TRUE(aviso.Texto.contains(QStringLiteral("no corresponde a registros completos"))) << aviso.Texto.toStdString();
  EXPECT_EQ(prueba::LeerBytes(Ruta()), corto);
  // The engine showed nothing: the window that sorts tells the user.
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

TEST(OrdenarListaEnSitio, SoloElTramoPedidoPorValorOPorCodigo) {
  std::vector<double> n = {5, 100, 9, 10, -1, 0};
  OrdenarLista(n, 1, 4);
  EXPECT_EQ(n, (std::vector<double>{5, -1, 9, 10, 100, 0}));
  OrdenarLista(n, -3, 99);  // cut to the list
  EXPECT_EQ(n, (std::vector<double>{-1, 0, 5, 9, 10, 100}));

  std::vector<std::string> t = {"b", "100", "9", "B", "a"};
  OrdenarLista(t, 0, 4);
  EXPECT_EQ(t, (std::vector<std::string>{"100", "9", "B", "a", "b"}));
  std::vector<std::string> vacia;
  OrdenarLista(vacia, 0, 3);
  EXPECT_TRUE(vacia.empty());
}

}  // namespace
}  // namespace velmara
