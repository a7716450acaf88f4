// What the program asks of the system that no store holds: the system folders, the
// regional separators, the system's name and version, the calculator, a short wait, the
// computer and user names, and opening a document or address with the desktop. Qt Core
// only; the screen and the folder chooser are in platform/entorno_ventanas.h.
#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

namespace velmara {

// Twips per pixel on every axis (96 dpi logical).
constexpr int TwipsPorPixel = 15;

// ---- screen arithmetic (the screen itself: platform/entorno_ventanas.h)

// Usable height in twips for a screen and a bar of the given pixels.
int AlturaUtilTwips(int altoPantalla, int altoBarra, bool autoOcultar);
// Where a window of that size is centred (pixels; usable height in twips).
QPoint PosicionCentrada(const QSize& pantalla, int alturaUtilTwips, const QSize& ventana);

// ---- folders

// The folders where the password file, the default permissions and the logs live: on
// this system both are the per-user system folder (CarpetaSistema), ending in "/".
void ObtenerCarpetasWindows(QString* carpetaWindows, QString* carpetaSistema);

// ---- regional settings

// Locale items the program asks for.
namespace ItemRegional {
enum : int { SeparadorDecimal = 14, SeparadorMiles = 15, SimboloMoneda = 20 };
}
// The item's text from the process locale (LC_NUMERIC for the separators, LC_MONETARY
// for the currency symbol); "" for an item not listed above.
QString LeerConfigRegional(int item);

// ---- system version

// The version of the system the program runs on (its kernel's release), as "major.minor"
// with two decimals of minor: release 6.1.0 gives "6.01".
QString ObtenerVersionWindows();
QString TextoVersionWindows(int mayor, int menor);
// The version text of a release ("6.18.44-amd64" gives "6.18"); empty when it does not
// begin with a number.
QString VersionDeLanzamiento(const QString& lanzamiento);
// The system's own short name ("Linux"), shown before its version where the program names
// the system it runs on.
QString ObtenerSiglaSistema();
// The system's full name (its distribution and release, "Debian GNU/Linux 12 (bookworm)");
// "?" when the system does not give one.
QString ObtenerNombreWindows();
// The family names of the older system's major versions; "?" for one not listed.
QString NombreWindowsPorVersion(int mayor);

// ---- programs

// Starts the desktop's calculator when one is installed (no shell in between; a
// calculator this process started and that is still open is not started twice);
// otherwise nothing. Never reports errors.
void AbrirCalculadora();

// Opens a local file or folder (absolute path), or an http, https or mailto address,
// with the desktop's program for it. False when the target is not one of those, the
// file is missing, is a program or a launcher (never run, only opened), or the desktop
// refused (or none was installed). Scripted runs record the target instead.
bool AbrirConEscritorio(const QString& rutaODireccion);
// What opens a checked address: the windows install the desktop's (InstalarServiciosVentanas).
void FijarAbridorEscritorio(std::function<bool(const QUrl&)> abridor);

// Waits that many seconds without running the event loop (monotonic clock).
void EsperarSegundos(float segundos);

// ---- identity

QString NombreComputador();  // host name
QString NombreUsuario();     // login name of the user running the process

// ---- for tests

// What scripted runs asked of the desktop: each target of AbrirConEscritorio, and
// "CALCULADORA" for each AbrirCalculadora.
const QStringList& PeticionesEscritorio();
// Whether the scripted desktop opens what it is asked (true until told otherwise): false
// plays a computer with no program for it.
void EscritorioGuionAbre(bool abre);
void ReiniciarEntorno();

}  // namespace velmara
