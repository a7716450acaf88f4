// The explorer's special places under the user's own desktop: the desktop and documents
// folders go by the names the desktop gave their folders, in whatever language, and by
// their Spanish names where the desktop names none.
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "kernel/configuracion.h"
#include "shell/explorador.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// HOME and XDG_CONFIG_HOME inside the test folder while it lasts.
class EscritorioPropio : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    // Saved before the first qputenv below, or TearDown would put back the test's own paths.
    // Whether the variable existed is kept apart because qgetenv gives an empty array both for an
    // unset variable and for an empty one.
    for (const char* v : {"HOME", "XDG_CONFIG_HOME"}) antes_.push_back({v, qgetenv(v), qEnvironmentVariableIsSet(v)});
    casa_ = Raiz() + QStringLiteral("casa");
    QDir().mkpath(casa_ + QStringLiteral("/.config"));
    qputenv("HOME", casa_.toUtf8());
    qputenv("XDG_CONFIG_HOME", (casa_ + QStringLiteral("/.config")).toUtf8());
    Config().DirectorioDatos = Datos();
    QDir().mkpath(Datos());
  }
  // Puts the environment back by hand because it belongs to the whole process, so later tests in
  // the same run would see the test folder's paths. A variable that was absent is removed again,
  // not left set to an empty text.
  void TearDown() override {
    for (const auto& a : antes_) {
      if (a.habia)
        qputenv(a.nombre, a.valor);
      else
        qunsetenv(a.nombre);
    }
    EntornoPrueba::TearDown();
  }
  struct Anterior {
    const char* nombre;
    QByteArray valor;
    bool habia;
  };
  std::vector<Anterior> antes_;
  QString casa_;
};

TEST_F(EscritorioPropio, CadaCarpetaEspecialConElNombreQueLeDaElEscritorio) {
  const QString fuera = Raiz() + QStringLiteral("papeles");
  struct Caso {
    const char* nombre;
    const char* userDirs;  // nullptr: the desktop wrote no file
    QStringList carpetas;  // created under HOME (or at their absolute path)
    QString escritorio, nombreEscritorio, documentos, nombreDocumentos;
  };
  const QString c = casa_;
  // In the third case the file names folders that were not created, so both paths fall back to
  // HOME and the names to the Spanish ones: "Mis papeles" is expected as "Documentos". The fourth
  // leaves userDirs null although a file is written for it, because its text needs the path in
  // fuera, known only at run time.
  const std::vector<Caso> casos = {
      {"escritorio en español", "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n",
       {c + QStringLiteral("/Escritorio"), c + QStringLiteral("/Documentos")}, c + QStringLiteral("/Escritorio"),
       QStringLiteral("Escritorio"), c + QStringLiteral("/Documentos"), QStringLiteral("Documentos")},
      {"otro idioma", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       {c + QStringLiteral("/Schreibtisch"), c + QStringLiteral("/Dokumente")}, c + QStringLiteral("/Schreibtisch"),
       QStringLiteral("Schreibtisch"), c + QStringLiteral("/Dokumente"), QStringLiteral("Dokumente")},
      {"nombradas pero borradas", "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\nXDG_DOCUMENTS_DIR=\"$HOME/Mis papeles\"\n",
       {}, c, QStringLiteral("Escritorio"), c, QStringLiteral("Documentos")},
      {"escritorio en la carpeta personal, documentos fuera de ella",
       nullptr, {fuera}, c, QStringLiteral("Escritorio"), fuera, QStringLiteral("papeles")},
      {"sin archivo del escritorio", nullptr, {}, c, QStringLiteral("Escritorio"), c, QStringLiteral("Documentos")},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    // Removing the folder takes the previous case's user-dirs.dirs with it; otherwise the last
    // case, which writes no file, would still find an earlier one.
    QDir(casa_).removeRecursively();
    QDir(fuera).removeRecursively();
    QDir().mkpath(casa_ + QStringLiteral("/.config"));
    for (const QString& d : k.carpetas) ASSERT_TRUE(QDir().mkpath(d));
    // A std::string cannot be built from a null pointer, so null becomes empty, and empty means
    // that no file is written below.
    std::string dirs = k.userDirs ? k.userDirs : "";
    if (k.carpetas.contains(fuera))  // the desktop's way of saying "no desktop folder": HOME itself
      dirs = "XDG_DESKTOP_DIR=\"$HOME/\"\nXDG_DOCUMENTS_DIR=\"" + fuera.toStdString() + "\"\n";
    if (!dirs.empty()) ASSERT_TRUE(prueba::EscribirBytes(casa_ + QStringLiteral("/.config/user-dirs.dirs"), dirs));

    const std::vector<EntradaArbol> t = DatosDirTree();
    // Guards the positions read below: with five entries they are 0, 1, 3 and 4, four different
    // ones. Documents and HOME are counted from the end, so the number of entries between them and
    // the start may vary.
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[0].ruta, k.escritorio);
    EXPECT_EQ(DisplayName(t[0]), k.nombreEscritorio);
    EXPECT_EQ(DisplayName(t[1]), QStringLiteral("datos"));
    const EntradaArbol& documentos = t[t.size() - 2];
    EXPECT_EQ(documentos.ruta, k.documentos);
    EXPECT_EQ(DisplayName(documentos), k.nombreDocumentos);
    EXPECT_EQ(t.back().ruta, casa_);
    EXPECT_EQ(DisplayName(t.back()), QStringLiteral("Carpeta personal"));
  }
}

}  // namespace
}  // namespace velmara
