/*
 * Answers small questions about the system and passes requests to the desktop. The locale, kernel,
 * host and user queries ask the platform afresh on each call and fall back to a substitute or an
 * empty text when it gives nothing. The calculator and the desktop opener share one state object,
 * and in a scripted run both record the request there instead of starting anything. Outside a
 * script, targets that pass the checks go to an opener function that must be installed beforehand;
 * until then every opening fails.
 */
#include "platform/entorno.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <algorithm>

#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <signal.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"

namespace velmara {
namespace {

struct EstadoEntorno {
  qint64 pidCalculadora = 0;
  QStringList peticiones;
  bool escritorioGuionAbre = true;
};

EstadoEntorno& Estado() {
  static EstadoEntorno e;
  return e;
}

// Kept apart from EstadoEntorno, so ReiniciarEntorno leaves the installed opener in place.
std::function<bool(const QUrl&)>& Abridor() {
  static std::function<bool(const QUrl&)> a;
  return a;
}

// One item of the user's locale as the environment names it (LC_ALL, LC_NUMERIC or
// LC_MONETARY, LANG). The process itself keeps the C numeric locale so that numbers
// written to files always carry ".", whatever the user's settings.
QString ItemLocale(int mascara, nl_item item) {
  // The empty name makes newlocale read the environment. If that names a locale the system lacks,
  // the "C" locale answers instead. Only the category in the mask is loaded, so it must be the one
  // the item belongs to.
  locale_t loc = newlocale(mascara, "", locale_t(0));
  if (loc == locale_t(0)) loc = newlocale(mascara, "C", locale_t(0));
  if (loc == locale_t(0)) return {};
  const char* texto = nl_langinfo_l(item, loc);
  // Copied before freelocale, because the text may belong to the locale object.
  QString r = texto ? QString::fromLocal8Bit(texto) : QString();
  freelocale(loc);
  return r;
}

// Desktop calculators, the most common first.
const char* const kCalculadoras[] = {"gnome-calculator", "kcalc", "qalculate-qt", "qalculate-gtk",
                                     "galculator", "mate-calc", "xcalc"};

// A process that exists and has not ended (an ended one may linger unreaped as a zombie).
bool ProcesoVivo(qint64 pid) {
  // Signal 0 delivers nothing; it only tests that the process can be signalled.
  if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray linea = stat.readAll();
  // The last parenthesis is sought because a command name may itself contain one. In "812 (kcalc)
  // Z 1" it is at index 10, so the state is at 12. An unreadable or too short line counts as
  // alive.
  const qsizetype fin = linea.lastIndexOf(')');  // the state follows the command name
  return fin < 0 || fin + 2 >= linea.size() || linea.at(fin + 2) != 'Z';
}

}  // namespace

// ---------------------------------------------------------------- screen arithmetic

int AlturaUtilTwips(int altoPantalla, int altoBarra, bool autoOcultar) {
  // With a 768 pixel screen and a 40 pixel bar this gives 728 * 15 = 10920 twips, or 11520 when
  // the bar hides itself.
  return autoOcultar ? altoPantalla * TwipsPorPixel : (altoPantalla - altoBarra) * TwipsPorPixel;
}

QPoint PosicionCentrada(const QSize& pantalla, int alturaUtilTwips, const QSize& ventana) {
  // A 400 x 300 window on a 1024 pixel wide screen with 10920 usable twips gets x = 312 and y =
  // (10920 - 4500) / 2 / 15 = 214. A window larger than the room starts at 0, so its top left
  // corner stays in view.
  const int x = (pantalla.width() - ventana.width()) / 2;
  const int yTwips = (alturaUtilTwips - ventana.height() * TwipsPorPixel) / 2;
  return QPoint(std::max(0, x), std::max(0, yTwips / TwipsPorPixel));
}

// ---------------------------------------------------------------- folders

void ObtenerCarpetasWindows(QString* carpetaWindows, QString* carpetaSistema) {
  if (carpetaWindows) *carpetaWindows = CarpetaSistema();
  if (carpetaSistema) *carpetaSistema = CarpetaSistema();
}

// ---------------------------------------------------------------- regional settings

QString LeerConfigRegional(int item) {
  switch (item) {
    case ItemRegional::SeparadorDecimal: return ItemLocale(LC_NUMERIC_MASK, RADIXCHAR);
    case ItemRegional::SeparadorMiles: return ItemLocale(LC_NUMERIC_MASK, THOUSEP);
    case ItemRegional::SimboloMoneda: return ItemLocale(LC_MONETARY_MASK, CURRENCY_SYMBOL);
    default: return {};
  }
}

// ---------------------------------------------------------------- system version

QString TextoVersionWindows(int mayor, int menor) { return QString::number(mayor + menor / 100.0, 'f', 2); }

QString VersionDeLanzamiento(const QString& lanzamiento) {
  // The minor part is optional: "6" alone captures an empty text, which converts to 0 and gives
  // "6.00".
  static const QRegularExpression numeros(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
  const QRegularExpressionMatch m = numeros.match(lanzamiento.trimmed());
  if (!m.hasMatch()) return {};
  return TextoVersionWindows(m.captured(1).toInt(), m.captured(2).toInt());
}

namespace {
utsname Sistema() {
  utsname u{};
  // A failed call leaves empty texts, so the version comes out empty and the short name falls back
  // to Qt's kernel type.
  if (uname(&u) != 0) u = utsname{};
  return u;
}
}  // namespace

QString ObtenerVersionWindows() { return VersionDeLanzamiento(QString::fromLocal8Bit(Sistema().release)); }

QString ObtenerSiglaSistema() {
  const QString nombre = QString::fromLocal8Bit(Sistema().sysname).trimmed();
  return nombre.isEmpty() ? QSysInfo::kernelType() : nombre;
}

QString NombreWindowsPorVersion(int mayor) {
  switch (mayor) {
    case 3: return QStringLiteral("NT 3.51");
    case 4: return QStringLiteral("95/98/Me/NT 4.0");
    case 5: return QStringLiteral("2000/XP/Server 2003/Server 2003 R2");
    case 6: return QStringLiteral("Vista/Server 2008/Server 2008 R2/7/Server 2012/8/Server 2012 R2/8.1");
    case 10: return QStringLiteral("10/Server 2016");
    default: return QStringLiteral("?");
  }
}

QString ObtenerNombreWindows() {
  const QString nombre = QSysInfo::prettyProductName().trimmed();
  return nombre.isEmpty() ? QStringLiteral("?") : nombre;
}

// ---------------------------------------------------------------- programs

void AbrirCalculadora() {
  if (GuionUsuario::Activo()) {
    Estado().peticiones << QStringLiteral("CALCULADORA");
    return;
  }
  qint64& pid = Estado().pidCalculadora;
  // The pid is that of the last calculator started here; one the user opened otherwise is not
  // noticed.
  if (ProcesoVivo(pid)) return;  // ours is still open
  pid = 0;
  for (const char* nombre : kCalculadoras) {
    const QString programa = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
    if (programa.isEmpty()) continue;
    qint64 nuevo = 0;
    // The first installed calculator ends the search even if it fails to start; the pid then stays
    // 0 and the next call tries again.
    if (QProcess::startDetached(programa, {}, QString(), &nuevo)) pid = nuevo;
    return;
  }
}

bool AbrirConEscritorio(const QString& rutaODireccion) {
  const QString t = rutaODireccion.trimmed();
  if (t.isEmpty()) return false;
  QUrl url;
  const QUrl leida(t, QUrl::StrictMode);
  const QString esquema = leida.scheme().toLower();
  if (esquema == QLatin1String("http") || esquema == QLatin1String("https") || esquema == QLatin1String("mailto")) {
    if (!leida.isValid()) return false;
    url = leida;
  } else {
    const QString ruta = esquema == QLatin1String("file") ? leida.toLocalFile() : t;
    const QFileInfo fi(ruta);
    if (!fi.isAbsolute() || !fi.exists()) return false;
    // A program or a launcher would be run rather than opened: the desktop never gets one.
    if (fi.isFile() && (fi.isExecutable() || fi.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0))
      return false;
    url = QUrl::fromLocalFile(QDir::cleanPath(fi.absoluteFilePath()));
  }
  // Comes after the checks, so a refused target is never recorded.
  if (GuionUsuario::Activo()) {
    Estado().peticiones << url.toString();
    return Estado().escritorioGuionAbre;
  }
  return Abridor() && Abridor()(url);
}

void FijarAbridorEscritorio(std::function<bool(const QUrl&)> abridor) { Abridor() = std::move(abridor); }

void EsperarSegundos(float segundos) {
  // Written as a negation so that NaN returns at once too.
  if (!(segundos > 0)) return;
  const qint64 limite = qint64(double(segundos) * 1e9);
  const qint64 inicio = RelojNanosegundos();  // monotonic: midnight and clock changes do not matter
  // Sleeps in naps of 1 microsecond to 2 milliseconds and measures the elapsed time again after
  // each, so naps that run long do not add up. A wait of 5 ms asks for 2 ms, 2 ms and then what is
  // left.
  for (qint64 pasado = 0; pasado <= limite; pasado = RelojNanosegundos() - inicio)
    PausarNanosegundos(std::clamp<qint64>(limite - pasado, 1000, 2000000));
}

// ---------------------------------------------------------------- identity

QString NombreComputador() {
  char nombre[256] = {};
  // The last byte is held back and stays zero, so a truncated name is still terminated.
  if (::gethostname(nombre, sizeof nombre - 1) != 0) return {};
  return QString::fromLocal8Bit(nombre);
}

QString NombreUsuario() {
  long largo = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may return -1 when it has no figure. The buffer must outlive the use of r, whose texts
  // point into it.
  std::vector<char> buffer(size_t(largo > 0 ? largo : 16384));
  passwd pw{};
  passwd* r = nullptr;
  // A zero result with a null r means the user has no entry; the environment and then the numeric
  // id answer instead.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &r) == 0 && r && r->pw_name)
    return QString::fromLocal8Bit(r->pw_name);
  for (const char* v : {"USER", "LOGNAME"}) {
    const QString e = qEnvironmentVariable(v);
    if (!e.isEmpty()) return e;
  }
  return QString::number(::getuid());
}

// ---------------------------------------------------------------- for tests

const QStringList& PeticionesEscritorio() { return Estado().peticiones; }

void EscritorioGuionAbre(bool abre) { Estado().escritorioGuionAbre = abre; }

// Also forgets the calculator's pid, so one still open no longer prevents another start.
void ReiniciarEntorno() { Estado() = EstadoEntorno{}; }

}  // namespace velmara
