// What a copy of the program killed while it rewrote one of the program's own files (the
// recent stores, the permissions) leaves in the program and system folders: the next start
// removes it, as the opening of a store removes what was left beside the store, and keeps
// the work of a copy still running.
#include <QDir>
#include <QFile>
#include <map>
#include <string>

#include "tests/shell/copia_que_cambia.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {
namespace {

class RestosPrograma : public EntornoPrincipal {
 protected:
  // Every file of the program, temporary and system folders with its bytes, hidden ones too.
  std::map<QString, std::string> Carpetas() const {
    std::map<QString, std::string> a;
    for (const QString& c : {Programa(), Programa() + QStringLiteral("Temp/"), Sistema()})
      for (const QString& n : QDir(c).entryList(QDir::Files | QDir::Hidden | QDir::System)) a[c + n] = LeerBytes(c + n);
    return a;
  }
};

// Two other copies at their work on the same files: one killed half-way (a recent-stores
// list, the permissions and the settings each being rewritten, the lock of the permissions
// held, a work group of a program table), one still running with the same kinds of work.
// The start removes every file the killed one left and nothing else: the running one's
// work and every other file keep their bytes.
TEST_F(RestosPrograma, AlArrancarSeBorraLoQueDejoUnaCopiaMuertaYNoLoDeUnaViva) {
  ASSERT_NE(Arrancar(), nullptr);  // the folders as a first start leaves them
  ventana.reset();
  Reiniciar();
  ASSERT_TRUE(EscribirBytes(Programa() + QStringLiteral("RECIENTE.DAT"), "/datos/OBRA\r\n"));

  CopiaQueCambia muerta, viva;
  ASSERT_TRUE(muerta.Iniciar());
  ASSERT_TRUE(viva.Iniciar());
  QStringList dejados, enCurso;
  const auto ordenar = [](CopiaQueCambia& c, QStringList& en, const std::string& verbo, const QString& ruta) {
    const std::string r = c.Ordenar(verbo, {ruta});
    ASSERT_FALSE(r.empty()) << verbo;
    en << QString::fromStdString(r);
  };
  for (const auto& [verbo, archivo] : std::initializer_list<std::pair<std::string, QString>>{
           {"REESCRIBIR", Programa() + QStringLiteral("RECIENTE.DAT")},
           {"REESCRIBIR", Programa() + QStringLiteral("VELMARA.INI")},
           {"REESCRIBIR", Sistema() + QStringLiteral("VLMAUTHZ.DAT")},
           {"CANDADO", Sistema() + QStringLiteral("VLMAUTHZ.DAT")},
           {"GRUPO", Programa() + QStringLiteral("PUC")}})
    ordenar(muerta, dejados, verbo, archivo);
  for (const auto& [verbo, archivo] : std::initializer_list<std::pair<std::string, QString>>{
           {"REESCRIBIR", Programa() + QStringLiteral("RECIENTE.DAT")},
           {"REESCRIBIR", Sistema() + QStringLiteral("VLMAUTHZ.DAT")},
           {"CANDADO", Programa() + QStringLiteral("NOTAS.DAT")},
           {"GRUPO", Programa() + QStringLiteral("GRUPOS")}})
    ordenar(viva, enCurso, verbo, archivo);
  EXPECT_TRUE(muerta.Ordenar("MORIR").empty());
  const std::map<QString, std::string> antes = Carpetas();
  for (const QString& d : dejados) ASSERT_TRUE(antes.count(d)) << d.toStdString();
  ASSERT_TRUE(antes.count(dejados.back() + QStringLiteral(".TMP")));

  ASSERT_NE(Arrancar(), nullptr);
  std::map<QString, std::string> esperado = antes;
  for (const QString& d : dejados) esperado.erase(d);
  esperado.erase(dejados.back() + QStringLiteral(".TMP"));
  EXPECT_EQ(Carpetas(), esperado);
  for (const QString& e : enCurso) EXPECT_TRUE(QFile::exists(e)) << e.toStdString();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();

  // Once the running copy has ended its work, nothing of it is left either.
  EXPECT_TRUE(viva.Terminar());
  for (const QString& e : enCurso) EXPECT_FALSE(QFile::exists(e)) << e.toStdString();
}

}  // namespace
}  // namespace velmara::prueba
