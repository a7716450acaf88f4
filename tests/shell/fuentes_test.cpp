/*
 * Drives the font chooser with scripted answers and checks the name and size it hands back through
 * its reference arguments, then checks that measuring a window's font scale leaves that window's
 * font alone.
 */
#include "shell/fuentes.h"

#include <QFont>
#include <QWidget>

#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class EleccionFuente : public prueba::EntornoPrueba {};

TEST_F(EleccionFuente, DevuelveLoElegidoConElTamanoRedondeadoAlPar) {
  struct Caso {
    const char* respuesta;
    const char* nombre;
    int tamano;
  };
  // Halves go to the even neighbour: 10.5 gives 10 and 11.5 gives 12. An empty name with size 0
  // keeps the starting Liberation Sans 8.
  for (const Caso& k : {Caso{"Liberation Mono|10", "Liberation Mono", 10}, Caso{"Liberation Mono|10.5", "Liberation Mono", 10},
                        Caso{"Liberation Serif|11.5", "Liberation Serif", 12}, Caso{"|0", "Liberation Sans", 8}}) {
    // Clears the previous case's dialog, or the count of one shown below would fail.
    GuionUsuario::Limpiar();
    GuionUsuario::ResponderTexto(QString::fromLatin1(k.respuesta));
    QString nombre = QStringLiteral("Liberation Sans");
    int tamano = 8;
    ElegirFuente(nombre, tamano);
    EXPECT_EQ(nombre, QString::fromLatin1(k.nombre)) << k.respuesta;
    EXPECT_EQ(tamano, k.tamano) << k.respuesta;
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].clase, QStringLiteral("Fuente"));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Elección de la Fuente")));
  }
}

TEST_F(EleccionFuente, CancelarDejaNombreYTamano) {
  GuionUsuario::ResponderTexto(QStringLiteral("Liberation Mono|20"), false);
  QString nombre = QStringLiteral("Arial");
  int tamano = 9;
  ElegirFuente(nombre, tamano);
  EXPECT_EQ(nombre, QStringLiteral("Arial"));
  EXPECT_EQ(tamano, 9);
}

TEST_F(EleccionFuente, LaMedidaNoCambiaLaFuenteDeLaVentana) {
  QWidget w;
  QFont f(QStringLiteral("Liberation Sans"), 8);
  f.setBold(true);
  w.setFont(f);
  const double escala = MedirEscalaFuente(&w);
  RecordProperty("escala", std::to_string(escala));
  // The scale depends on the screen and installed fonts, so only a wide range is required.
  EXPECT_GT(escala, 0.5);
  EXPECT_LT(escala, 2.0);
  EXPECT_EQ(w.font().family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(w.font().pointSize(), 8);
  EXPECT_TRUE(w.font().bold());
  EXPECT_FALSE(w.font().italic());
}

}  // namespace
}  // namespace velmara
