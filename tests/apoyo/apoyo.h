// Test support: every test that touches files or asks the user something derives from
// EntornoPrueba, which gives it fresh program, system and data folders in a temporary
// folder. Every test, fixture or not, starts from the process's start state (see main.cpp):
// each value group reset, the simulated clock at 0, strict scripted answers.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

class QWidget;

namespace velmara::prueba {

class EntornoPrueba : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Raiz() const { return raiz_.path() + u'/'; }
  QString Programa() const { return Raiz() + QStringLiteral("programa/"); }
  QString Sistema() const { return Raiz() + QStringLiteral("sistema/"); }
  QString Datos() const { return Raiz() + QStringLiteral("datos/"); }

 private:
  QTemporaryDir raiz_;
};

// Whole-file helpers for assertions on bytes.
std::string LeerBytes(const QString& ruta);
bool EscribirBytes(const QString& ruta, const std::string& bytes);

// With VELMARA_CAPTURAS set (a folder), saves the whole screen as the display shows it
// now as <nombre>.png there (`import -window root`, for runs under Xvfb); else nothing.
void CapturarPantalla(const QString& nombre);
// With VELMARA_CAPTURAS set, saves the widget as it paints itself as <nombre> (extension
// included) there; else nothing.
void Capturar(QWidget& w, const QString& nombre);

// Has LibreOffice Calc (soffice --headless, installed by scripts/setup) convert the files
// with the filter ("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false",
// "xlsx:Calc MS Excel 2007 XML"), as an ordinary user with its profile in <raiz>calc/.
// `accesibles`: the folders of the files. Returns the folder of the converted files
// (same base names); on failure the test has failed and the text is empty.
QString ConvertirConCalc(const QString& raiz, const QStringList& archivos, const QString& filtro,
                         const QStringList& accesibles);
// The rows of a CSV text (quoted fields, doubled quotes).
std::vector<QStringList> LeerCsv(const QString& texto);

// Puts every process-wide value back to its start state and the scripted user in
// strict mode: what each test starts from (the shared main runs it before each test).
void EstadoInicial();

// The body of every test program's main: a QApplication on the platform QT_QPA_PLATFORM
// names, then every test, each from EstadoInicial with the scripted user strict.
int EjecutarPruebas(int argc, char** argv);

// For the rest of its scope the test works as the ordinary user "nobody" when it runs as
// root (root ignores permission bits, and CI runs as root): the effective user, group and
// supplementary groups are switched, and given back when the guard goes. `accesibles`
// are folders (with every folder above them up to `raiz`) that user must be able to go
// through and read. Not as root, the guard changes nothing: permissions already hold.
// A guard that cannot switch fails the test; Vale() then tells the test to stop.
// While switched, the working directory is the first of `accesibles` (given back at the
// end): the test's own folder may be closed to that user (a checkout in a private
// folder), and a child started meanwhile, or a relative path, would fail there.
class SinPrivilegios {
 public:
  SinPrivilegios(const QString& raiz, const QStringList& accesibles);
  // The same as the named ordinary user (with his first group as his only one), the
  // process's umask set to `mascara` while the guard lasts. Not as root it fails the test.
  SinPrivilegios(const QString& raiz, const QStringList& accesibles, const char* usuario, mode_t mascara);
  ~SinPrivilegios();
  SinPrivilegios(const SinPrivilegios&) = delete;
  SinPrivilegios& operator=(const SinPrivilegios&) = delete;

  bool Vale() const { return vale_; }

 private:
  void Volver();

  bool cambiado_ = false;
  uid_t antes_[3] = {0, 0, 0};   // real, effective, saved
  gid_t gantes_[3] = {0, 0, 0};
  bool vale_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::vector<gid_t> grupos_;
  int carpetaAntes_ = -1;  // the working directory before, to go back to
  mode_t mascaraAntes_ = 0;
  bool mascara_ = false;
};

// Two ordinary users of the computer, kUsuarioUno and kUsuarioDos, whose first group is
// kGrupoObra, made when missing (useradd, groupadd). Only root can make them, and CI runs
// as root: elsewhere, or when the system's tools fail, false with the reason.
inline constexpr char kUsuarioUno[] = "velmara-uno";
inline constexpr char kUsuarioDos[] = "velmara-dos";
inline constexpr char kGrupoObra[] = "velmara-obra";
bool UsuariosDelEquipo(QString* motivo);

// Makes a folder read-only for the rest of the scope, for a user who is stopped by that
// (as root, through SinPrivilegios, as "nobody"). Vale() tells whether writing there
// really fails now; the folder is given back writable at the end.
class SinEscritura {
 public:
  SinEscritura(const QString& raiz, const QString& carpeta);
  ~SinEscritura();
  SinEscritura(const SinEscritura&) = delete;
  SinEscritura& operator=(const SinEscritura&) = delete;

  bool Vale() const { return vale_; }

 private:
  QString carpeta_;
  std::optional<SinPrivilegios> usuario_;
  bool vale_ = false;
};

// f() run as on a full disk: no file may grow past `bytes` (the signal that limit raises
// is ignored, so a write fails instead). The limit and the signal are restored after.
template <typename F>
auto ConDiscoLleno(rlim_t bytes, F&& f) {
  rlimit antes{};
  if (getrlimit(RLIMIT_FSIZE, &antes) != 0) ADD_FAILURE() << "getrlimit failed";
  rlimit ahora = antes;
  ahora.rlim_cur = bytes;
  auto senal = std::signal(SIGXFSZ, SIG_IGN);
  if (setrlimit(RLIMIT_FSIZE, &ahora) != 0) ADD_FAILURE() << "setrlimit failed";
  auto resultado = f();
  setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, senal);
  return resultado;
}

}  // namespace velmara::prueba
