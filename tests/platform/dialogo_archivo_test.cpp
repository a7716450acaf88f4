// The file chooser: each kind's question, what a choice leaves in the value, cancelling
// and a folder that does not exist.
#include <QDir>

#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class DialogoArchivoPrueba : public prueba::EntornoPrueba {
 protected:
  // The recorded question: "title|first folder|name first shown".
  QStringList Pregunta() const {
    for (auto it = GuionUsuario::Mostrados().rbegin(); it != GuionUsuario::Mostrados().rend(); ++it)
      if (it->clase == QLatin1String("ElegirArchivo")) return it->texto.split(u'|');
    return {};
  }
};

TEST_F(DialogoArchivoPrueba, CancelarDejaElValor) {
  QString valor = QStringLiteral("/algo/Obra");
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_FALSE(ElegirArchivo(1, &valor, Datos()));
  EXPECT_EQ(valor, QStringLiteral("/algo/Obra"));
  EXPECT_EQ(Pregunta().value(0), QStringLiteral("Abrir Almacén"));
  // Kind 1 shows no name and falls back to the data folder when the value has none.
  valor.clear();
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_FALSE(ElegirArchivo(1, &valor, Datos()));
  EXPECT_EQ(Pregunta(), (QStringList{QStringLiteral("Abrir Almacén"), Datos(), QString()}));
}

TEST_F(DialogoArchivoPrueba, ElCaminoElegidoConservaSusMayusculas) {
  QDir().mkpath(Datos() + QStringLiteral("Obras"));
  QString valor;
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("Obras/Obra1.cao"));
  EXPECT_TRUE(ElegirArchivo(1, &valor, Datos()));
  EXPECT_EQ(valor, Datos() + QStringLiteral("Obras/Obra1"));

  // Kinds 12, 20 and 24 keep the extension.
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("Obras/mo.xlsx"));
  EXPECT_TRUE(ElegirArchivo(20, &valor, Datos()));
  EXPECT_EQ(valor, Datos() + QStringLiteral("Obras/mo.xlsx"));
}

TEST_F(DialogoArchivoPrueba, CarpetaInicialYNombreMostrado) {
  // Kind 2 with an empty value opens in the data folder.
  QString valor;
  GuionUsuario::ResponderTexto(QString(), false);
  ElegirArchivo(2, &valor, Datos());
  EXPECT_EQ(Pregunta(), (QStringList{QStringLiteral("Grabar Almacén"), Datos(), QString()}));
  // With a value, its folder and its name.
  valor = QStringLiteral("/obras/2024/Puente");
  GuionUsuario::ResponderTexto(QString(), false);
  ElegirArchivo(2, &valor, Datos());
  EXPECT_EQ(Pregunta(), (QStringList{QStringLiteral("Grabar Almacén"), QStringLiteral("/obras/2024/"), valor}));
  // Kind 6 starts in the open store's folder; kind 3 has no fallback.
  valor.clear();
  GuionUsuario::ResponderTexto(QString(), false);
  ElegirArchivo(6, &valor, Datos(), QStringLiteral("/obras/Actual"));
  EXPECT_EQ(Pregunta().value(1), QStringLiteral("/obras/"));
  GuionUsuario::ResponderTexto(QString(), false);
  ElegirArchivo(3, &valor, Datos());
  EXPECT_EQ(Pregunta().value(1), QString());
}

TEST_F(DialogoArchivoPrueba, CarpetaInexistenteYTiposFueraDeRango) {
  QString valor = QStringLiteral("antes");
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("no/hay/Obra.CAO"));
  EXPECT_FALSE(ElegirArchivo(1, &valor, Datos()));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La carpeta indicada no existe")));
  EXPECT_EQ(valor, QStringLiteral("antes"));
  EXPECT_FALSE(ElegirArchivo(0, &valor, Datos()));
  EXPECT_FALSE(ElegirArchivo(25, &valor, Datos()));
  for (int k = 1; k <= 24; ++k) {
    const TipoDialogoArchivo t = DescribirDialogoArchivo(k);
    EXPECT_EQ(t.numero, k);
    EXPECT_FALSE(t.titulo.isEmpty());
    EXPECT_TRUE(t.filtro.contains(u'|'));
  }
  EXPECT_EQ(DescribirDialogoArchivo(15).filtro, QStringLiteral("Copia de Seguridad (*.ZIP)|*.ZIP"));
}

}  // namespace
}  // namespace velmara
