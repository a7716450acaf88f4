#include "tests/apoyo/apoyo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <cerrno>
#include <clocale>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "kernel/estado_proceso.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"

namespace velmara::prueba {

void EstadoInicial() {
  std::setlocale(LC_NUMERIC, "C");
  UsarRelojSimulado(true);
  EstadoProceso::ReiniciarTodo();
  GuionUsuario::Activar();
  GuionUsuario::Estricto(true);
  GuionUsuario::Limpiar();
}

void EntornoPrueba::SetUp() {
  ASSERT_TRUE(raiz_.isValid());
  for (const QString& c : {Programa(), Sistema(), Datos()}) QDir().mkpath(c);
  qputenv("VELMARA_PROGRAMA", Programa().toUtf8());
  qputenv("VELMARA_SISTEMA", Sistema().toUtf8());
  qputenv("VELMARA_DATOS", Datos().toUtf8());
  // Again now that the folders are these: some start values are taken from them.
  EstadoInicial();
}

void EntornoPrueba::TearDown() {
  for (const char* v : {"VELMARA_PROGRAMA", "VELMARA_SISTEMA", "VELMARA_DATOS"}) qunsetenv(v);
}

std::string LeerBytes(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}

bool EscribirBytes(const QString& ruta, const std::string& bytes) {
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

void CapturarPantalla(const QString& nombre) {
  const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
  if (carpeta.isEmpty()) return;
  // The display maps and paints new windows over several rounds of events; only when a
  // capture is asked for, the events of a short while are handled first.
  const QDeadlineTimer plazo(400);
  while (!plazo.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                               QString::fromLocal8Bit(carpeta) + u'/' + nombre + QStringLiteral(".png")});
}

SinPrivilegios::SinPrivilegios(const QString& raiz, const QStringList& accesibles) {
  if (::geteuid() != 0) {
    vale_ = true;
    return;
  }
  const passwd* pw = ::getpwnam("nobody");
  uid_ = pw ? pw->pw_uid : 65534;
  gid_ = pw ? pw->pw_gid : 65534;
  const QString tope = QDir::cleanPath(raiz);
  for (const QString& a : accesibles)
    for (QString c = QDir::cleanPath(a); c.startsWith(tope); c = QFileInfo(c).path()) {
      QFile::setPermissions(c, QFile::permissions(c) | QFile::ReadOther | QFile::ExeOther);
      if (c == tope) break;
    }
  ::getresuid(&antes_[0], &antes_[1], &antes_[2]);
  ::getresgid(&gantes_[0], &gantes_[1], &gantes_[2]);
  const int n = ::getgroups(0, nullptr);
  grupos_.resize(size_t(std::max(n, 0)));
  if (n > 0 && ::getgroups(n, grupos_.data()) != n) grupos_.clear();
  // Groups first: once the user is "nobody", they can no longer be changed. The real ids
  // change too (access(2) checks those); root stays the saved id, to come back.
  if (::setgroups(1, &gid_) != 0 || ::setresgid(gid_, gid_, 0) != 0 || ::setresuid(uid_, uid_, 0) != 0) {
    ADD_FAILURE() << "cannot work as the user nobody: " << std::strerror(errno);
    Volver();
    return;
  }
  cambiado_ = true;
  vale_ = true;
  for (const QString& a : accesibles)
    if (::access(QFile::encodeName(a).constData(), R_OK | X_OK) != 0) {
      ADD_FAILURE() << "the user nobody cannot reach " << a.toStdString() << " (a folder above it is closed)";
      vale_ = false;
    }
  if (vale_ && !accesibles.isEmpty()) {
    carpetaAntes_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpetaAntes_ < 0 || ::chdir(QFile::encodeName(accesibles.front()).constData()) != 0) {
      ADD_FAILURE() << "cannot work in " << accesibles.front().toStdString() << ": " << std::strerror(errno);
      vale_ = false;
    }
  }
}

SinPrivilegios::~SinPrivilegios() {
  if (cambiado_) Volver();
}

void SinPrivilegios::Volver() {
  if (::setresuid(antes_[0], antes_[1], antes_[2]) != 0 || ::setresgid(gantes_[0], gantes_[1], gantes_[2]) != 0 ||
      ::setgroups(grupos_.size(), grupos_.data()) != 0)
    ADD_FAILURE() << "cannot work as root again: " << std::strerror(errno);
  if (carpetaAntes_ >= 0) {
    if (::fchdir(carpetaAntes_) != 0) ADD_FAILURE() << "cannot go back to the test's folder: " << std::strerror(errno);
    ::close(carpetaAntes_);
    carpetaAntes_ = -1;
  }
}

SinEscritura::SinEscritura(const QString& raiz, const QString& carpeta) : carpeta_(carpeta) {
  QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::ExeOther);
  usuario_.emplace(raiz, QStringList{carpeta});
  QFile f(QDir(carpeta).filePath(QStringLiteral("escritura.tmp")));
  vale_ = usuario_->Vale() && !f.open(QIODevice::WriteOnly);
  if (f.isOpen()) f.remove();
}

SinEscritura::~SinEscritura() {
  usuario_.reset();  // root again, to give the folder back
  QFile::setPermissions(carpeta_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace velmara::prueba
