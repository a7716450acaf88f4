/*
 * Gives the tests their common ground: a known process state, temporary folders, whole-file
 * access, conversions through Calc, screen captures and work as an ordinary user. Two scope guards
 * carry the last part: one switches ids, umask and working directory and gives them back when it
 * goes, the other closes a folder to writing and relies on the first, since root ignores
 * permission bits. The Calc conversion runs its child process under the same switch. What the
 * guards change belongs to the whole process, so nested guards must end in the reverse order of
 * their start.
 */
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/miembros_libro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <cerrno>
#include <clocale>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <zip.h>

#include "kernel/avisos.h"
#include "kernel/estado_proceso.h"
#include "kernel/puerta.h"
#include "platform/clave.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"

namespace velmara::prueba {

void EstadoInicial() {
  std::setlocale(LC_NUMERIC, "C");
  UsarRelojSimulado(true);
  EstadoProceso::ReiniciarTodo();
  // Passwords a test sets are hashed at the least cost (each hash keeps its own): what
  // is tested is the login, not the hash's strength, which its own test checks.
  UsarCostoMinimoHashClave(true);
  GuionUsuario::Activar();
  GuionUsuario::Estricto(true);
  GuionUsuario::SiATodo(false);
  GuionUsuario::FijarAlPreguntar(nullptr);
  GuionUsuario::Limpiar();
  // The engine's notices are shown as the program shows them, to the scripted user.
  RegistrarVistaAvisos([](const Aviso& aviso) { MostrarAviso(aviso); });
  // A command the gate's table does not hold fails the test that runs it.
  FijarAvisoOrdenSinFila([](const QString& clave) {
    ADD_FAILURE() << "orden sin fila en la tabla de la puerta: " << clave.toStdString();
  });
}

void EntornoPrueba::SetUp() {
  // A fatal failure here leaves SetUp at once and GoogleTest skips the test's body, so no test
  // runs without its folders.
  ASSERT_TRUE(raiz_.isValid());
  for (const QString& c : {Programa(), Sistema(), Datos()}) QDir().mkpath(c);
  qputenv("VELMARA_PROGRAMA", Programa().toUtf8());
  qputenv("VELMARA_SISTEMA", Sistema().toUtf8());
  qputenv("VELMARA_DATOS", Datos().toUtf8());
  // Again now that the folders are these: some start values are taken from them.
  EstadoInicial();
}

void EntornoPrueba::TearDown() {
  // The temporary folder is deleted with the fixture; left set, the variables would point a later
  // test without a fixture at folders that are gone.
  for (const char* v : {"VELMARA_PROGRAMA", "VELMARA_SISTEMA", "VELMARA_DATOS"}) qunsetenv(v);
}

std::string LeerBytes(const QString& ruta) {
  QFile f(ruta);
  // A file that cannot be opened looks the same as an empty one; a test that cares about the
  // difference must check that the file exists.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b = f.readAll();
  // Built with its length, so zero bytes inside the file do not cut the text short.
  return std::string(b.constData(), size_t(b.size()));
}

bool EscribirBytes(const QString& ruta, const std::string& bytes) {
  QFile f(ruta);
  // Truncate drops the old content, so a shorter text leaves no tail of the previous one.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

QString ConvertirConCalc(const QString& raiz, const QStringList& archivos, const QString& filtro,
                         const QStringList& accesibles) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    ADD_FAILURE() << "soffice is missing: scripts/setup installs libreoffice-calc-nogui";
    return QString();
  }
  // Calc runs as an ordinary user, with its profile and output in a folder of its own.
  const QString lo = raiz + QStringLiteral("calc/");
  const QString salida = lo + QStringLiteral("salida/");
  if (!QDir().mkpath(salida)) {
    ADD_FAILURE() << "no folder for Calc";
    return QString();
  }
  // As root these folders would belong to root, and the ordinary user has to create the profile
  // and the converted files in them.
  for (const QString& c : {lo, salida})
    QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                 QFile::WriteOther | QFile::ExeOther);
  // Declared outside the block so that its exit code and output can be read once the guard has
  // ended. On an early return the guard goes first, and the destructor of QProcess then kills a
  // child that is still running.
  QProcess calc;
  {
    // The calc folder goes first in the list because the guard makes the first one the working
    // directory.
    SinPrivilegios usuario(raiz, QStringList{lo} + accesibles);
    if (!usuario.Vale()) return QString();
    // A profile that says it has already met a later version: Calc then skips the
    // drawing self-test it runs on a new one, most of what a start costs.
    const QString perfil = lo + QStringLiteral("perfil/user/");
    const QString registro = perfil + QStringLiteral("registrymodifications.xcu");
    // Written under the guard, so the profile belongs to the user Calc runs as. A second call with
    // the same raiz finds it and keeps it.
    if (!QFile::exists(registro) &&
        (!QDir().mkpath(perfil) ||
         !EscribirBytes(registro,
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                       "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                       "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
                       "oor:op=\"fuse\"><value>99.9</value></prop></item>\n"
                       "</oor:items>\n"))) {
      ADD_FAILURE() << "no profile for Calc";
      return QString();
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited home may be closed to the switched user.
    env.insert(QStringLiteral("HOME"), lo);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // A preloaded library and sanitizer options are meant for the test program and must not act on
    // Calc.
    env.remove(QStringLiteral("LD_PRELOAD"));
    env.remove(QStringLiteral("ASAN_OPTIONS"));
    calc.setProcessEnvironment(env);
    // Merged so that the failure message below also carries what Calc writes to its error output.
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.setWorkingDirectory(lo);  // its start script changes into it: one that user can enter
    // With a profile of its own, this Calc does not hand the work to an office instance already
    // running under another profile.
    calc.start(soffice, QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                    QStringLiteral("-env:UserInstallation=") +
                                        QUrl::fromLocalFile(lo + QStringLiteral("perfil")).toString(),
                                    QStringLiteral("--convert-to"), filtro, QStringLiteral("--outdir"), salida} +
                           archivos);
    if (!calc.waitForStarted()) {
      ADD_FAILURE() << calc.errorString().toStdString();
      return QString();
    }
    if (!calc.waitForFinished(100000)) {
      ADD_FAILURE() << "soffice did not finish";
      return QString();
    }
  }
  if (calc.exitCode() != 0) {
    ADD_FAILURE() << QString::fromUtf8(calc.readAll()).toStdString();
    return QString();
  }
  // Ends in a slash, so the caller can append the file name directly.
  return salida;
}

// Lists the members in archive order with their uncompressed bytes. An archive that cannot be
// opened gives an empty list; a member that cannot be opened keeps its place with empty data.
std::vector<std::pair<std::string, std::string>> MiembrosLibro(const QString& ruta) {
  std::vector<std::pair<std::string, std::string>> miembros;
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &err);
  if (!z) return miembros;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    std::string datos;
    if (zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0)) {
      char pieza[4096];
      // A member of 10000 bytes arrives as 4096, 4096 and 1808; then 0 ends the loop, as does the
      // -1 of a read error.
      for (zip_int64_t n; (n = zip_fread(f, pieza, sizeof pieza)) > 0;) datos.append(pieza, size_t(n));
      zip_fclose(f);
    }
    miembros.emplace_back(zip_get_name(z, zip_uint64_t(i), 0), datos);
  }
  // Closes the archive without writing anything back, as it was only read.
  zip_discard(z);
  return miembros;
}

// Goes through the text once, with citado telling whether commas and line ends are data or
// separators. The line a,"b ""x"", c" gives two fields: a and b "x", c.
std::vector<QStringList> LeerCsv(const QString& texto) {
  std::vector<QStringList> filas;
  QStringList fila;
  QString campo;
  bool citado = false;
  for (int i = 0; i < texto.size(); ++i) {
    const QChar ch = texto[i];
    if (citado) {
      // Tested before the closing quote: two quotes in a row stand for one, and the second must be
      // skipped or it would end the field.
      if (ch == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
        campo += u'"';
        ++i;
      } else if (ch == u'"') {
        citado = false;
      } else {
        campo += ch;
      }
    } else if (ch == u'"') {
      citado = true;
    } else if (ch == u',') {
      fila << campo;
      campo.clear();
    } else if (ch == u'\n') {
      fila << campo;
      filas.push_back(fila);
      fila.clear();
      campo.clear();
    } else if (ch != u'\r') {
      // Carriage returns outside quotes never get here, so CRLF and LF files give the same rows;
      // inside quotes they are kept.
      campo += ch;
    }
  }
  // Adds a last row that has no line end: for "a,b", fila holds a and campo holds b. After a final
  // line end both are empty and no extra row appears.
  if (!campo.isEmpty() || !fila.isEmpty()) filas.push_back(fila << campo);
  return filas;
}

void CapturarPantalla(const QString& nombre) {
  const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
  if (carpeta.isEmpty()) return;
  // The display maps and paints new windows over several rounds of events; only when a
  // capture is asked for, the events of a short while are handled first.
  const QDeadlineTimer plazo(400);
  while (!plazo.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Blocks until import has ended, so the test does not move on while the picture is being taken.
  QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                               QString::fromLocal8Bit(carpeta) + u'/' + nombre + QStringLiteral(".png")});
}

void Capturar(QWidget& w, const QString& nombre) {
  const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
  if (carpeta.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(carpeta));
  // The picture format is chosen from the extension, which is why nombre must include it.
  w.grab().save(QString::fromLocal8Bit(carpeta) + u'/' + nombre);
}

// Without a user name the guard means "nobody", leaves the umask alone and accepts a process that
// is not root.
SinPrivilegios::SinPrivilegios(const QString& raiz, const QStringList& accesibles)
    : SinPrivilegios(raiz, accesibles, nullptr, 0) {}

SinPrivilegios::SinPrivilegios(const QString& raiz, const QStringList& accesibles, const char* usuario,
                               mode_t mascara) {
  if (usuario) {
    // Set before the checks that may return early; mascara_ lets the destructor restore it even
    // when the ids were never switched.
    mascaraAntes_ = ::umask(mascara);
    mascara_ = true;
  }
  if (::geteuid() != 0) {
    if (usuario) {
      ADD_FAILURE() << "only root can work as the user " << usuario;
      return;
    }
    vale_ = true;
    return;
  }
  const passwd* pw = ::getpwnam(usuario ? usuario : "nobody");
  if (usuario && !pw) {
    ADD_FAILURE() << "the computer has no user " << usuario;
    return;
  }
  // Where the computer has no account "nobody", the id customary for it is used.
  uid_ = pw ? pw->pw_uid : 65534;
  gid_ = pw ? pw->pw_gid : 65534;
  // Cleaned of its final slash so that it can be compared with the folders walked below. With raiz
  // /t/x/ and the folder /t/x/a/b, the loop opens /t/x/a/b, /t/x/a and /t/x, then stops, leaving
  // /t untouched.
  const QString tope = QDir::cleanPath(raiz);
  for (const QString& a : accesibles)
    for (QString c = QDir::cleanPath(a); c.startsWith(tope); c = QFileInfo(c).path()) {
      // Only where missing: setting them again would take a folder's setgid bit away.
      const auto abierta = QFile::ReadOther | QFile::ExeOther;
      if ((QFile::permissions(c) & abierta) != abierta) QFile::setPermissions(c, QFile::permissions(c) | abierta);
      if (c == tope) break;
    }
  ::getresuid(&antes_[0], &antes_[1], &antes_[2]);
  ::getresgid(&gantes_[0], &gantes_[1], &gantes_[2]);
  // Asked first with 0 for the count, then again to fill the list, which Volver needs to give the
  // supplementary groups back.
  const int n = ::getgroups(0, nullptr);
  grupos_.resize(size_t(std::max(n, 0)));
  if (n > 0 && ::getgroups(n, grupos_.data()) != n) grupos_.clear();
  // Groups first: once the user is "nobody", they can no longer be changed. The real ids
  // change too (access(2) checks those); root stays the saved id, to come back.
  if (::setgroups(1, &gid_) != 0 || ::setresgid(gid_, gid_, 0) != 0 || ::setresuid(uid_, uid_, 0) != 0) {
    ADD_FAILURE() << "cannot work as the user nobody: " << std::strerror(errno);
    // Some of the three calls may have worked before one failed, so they are undone here.
    // cambiado_ is still false, which keeps the destructor from doing it a second time.
    Volver();
    return;
  }
  cambiado_ = true;
  vale_ = true;
  // Checked as the switched user, to report a closed folder here and not as a puzzling failure
  // later in the test. cambiado_ stays true, so the destructor still goes back to root.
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
  // Apart from Volver because the umask may have been changed without any switch of ids.
  if (mascara_) ::umask(mascaraAntes_);
}

bool UsuariosDelEquipo(QString* motivo) {
  if (::geteuid() != 0) {
    *motivo = QStringLiteral("only root can make the users of the computer");
    return false;
  }
  // Success means ended within a minute, without a crash and with code 0; otherwise motivo gets
  // the command, its output and Qt's own error text.
  auto correr = [&](const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    *motivo = programa + u' ' + argumentos.join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) +
              p.errorString();
    return false;
  };
  // The group comes first because useradd names it. Whatever already exists is skipped, so
  // repeated calls run no tool.
  if (!::getgrnam(kGrupoObra) && !correr(QStringLiteral("groupadd"), {QString::fromLatin1(kGrupoObra)})) return false;
  // The option -N stops useradd from making a group named after the user, so kGrupoObra is his
  // first group, the one SinPrivilegios switches to.
  for (const char* u : {kUsuarioUno, kUsuarioDos})
    if (!::getpwnam(u) && !correr(QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-g"),
                                                            QString::fromLatin1(kGrupoObra), QStringLiteral("-s"),
                                                            QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(u)}))
      return false;
  return true;
}

void SinPrivilegios::Volver() {
  // The user id goes first: root, kept as the saved id, is needed again before the group ids and
  // the supplementary groups can be set.
  if (::setresuid(antes_[0], antes_[1], antes_[2]) != 0 || ::setresgid(gantes_[0], gantes_[1], gantes_[2]) != 0 ||
      ::setgroups(grupos_.size(), grupos_.data()) != 0)
    ADD_FAILURE() << "cannot work as root again: " << std::strerror(errno);
  if (carpetaAntes_ >= 0) {
    // Done after the ids are back, since the switched user might not be allowed to enter that
    // folder.
    if (::fchdir(carpetaAntes_) != 0) ADD_FAILURE() << "cannot go back to the test's folder: " << std::strerror(errno);
    ::close(carpetaAntes_);
    // Marks the descriptor as closed, so another call would not close it again.
    carpetaAntes_ = -1;
  }
}

SinEscritura::SinEscritura(const QString& raiz, const QString& carpeta) : carpeta_(carpeta) {
  // Done before the switch: the ordinary user does not own the folder and could not change its
  // permissions.
  QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::ExeOther);
  // Held in an optional so that it can start after the permissions are set and end before they are
  // given back.
  usuario_.emplace(raiz, QStringList{carpeta});
  QFile f(QDir(carpeta).filePath(QStringLiteral("escritura.tmp")));
  // Tries a real write instead of trusting the permission bits. If the switch failed, the file is
  // not even opened.
  vale_ = usuario_->Vale() && !f.open(QIODevice::WriteOnly);
  // When the write was possible after all, the trial file must not stay among the test's files.
  if (f.isOpen()) f.remove();
}

SinEscritura::~SinEscritura() {
  usuario_.reset();  // root again, to give the folder back
  QFile::setPermissions(carpeta_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace velmara::prueba
