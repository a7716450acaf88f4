// What the program asks of the desktop and of the system that no store holds: the
// usable screen height, a folder chosen by the user, the system folders, the regional
// separators, the system's name and version, the calculator, a short wait, the
// computer and user names, and opening a document or address with the desktop.
#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace velmara {

// Twips per pixel on every axis (96 dpi logical).
constexpr int TwipsPorPixel = 15;

// ---- screen

// Space the desktop's panels take off the top or bottom of the primary screen.
// Result: state bits (1 the panels take no room, as an auto-hiding bar; 2 they keep
// their room, as a bar always on top); *alto the room in pixels.
int LeerBarraTareas(bool* siempreArriba, bool* autoOcultar, int* alto);

// Usable height of the primary screen in twips (16-bit): the screen height less the
// panels' room, or the whole height when they take none.
int CalcularAlturaUtil();
// The arithmetic behind it, for a screen and a bar of the given pixels.
int AlturaUtilTwips(int altoPantalla, int altoBarra, bool autoOcultar);

// Moves the window to the middle of the screen's width and of the usable height
// (never above or left of the screen's corner).
void CentrarFormulario(QWidget* ventana);
// Where CentrarFormulario puts a window of that size (pixels; usable height in twips).
QPoint PosicionCentrada(const QSize& pantalla, int alturaUtilTwips, const QSize& ventana);

// Two boxes: "Width:" and " Height:" followed by the panels' room in pixels.
void MostrarMedidasBarraTareas();

// ---- folders

// Lets the user choose a folder; "" when cancelled. No "/" is added at the end ("/"
// itself stays "/"). Scripted runs take the answer from GuionUsuario (class
// "ElegirCarpeta", the title as the question).
QString ElegirCarpeta(QWidget* propietario, const QString& titulo, const QString& carpetaInicial = QString(),
                      int banderas = 1);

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

// Version text "major.minor" with two decimals of minor. This system answers as the
// newest family the program knows ("10.00").
QString ObtenerVersionWindows();
QString TextoVersionWindows(int mayor, int menor);
// Family name; "?" for a version the table does not list.
QString ObtenerNombreWindows();
QString NombreWindowsPorVersion(int mayor);

// ---- programs

// Starts the desktop's calculator when one is installed (no shell in between; a
// calculator this process started and that is still open is not started twice);
// otherwise nothing. Never reports errors.
void AbrirCalculadora();

// Opens a local file or folder (absolute path), or an http, https or mailto address,
// with the desktop's program for it. False when the target is not one of those, the
// file is missing, is a program or a launcher (never run, only opened), or the desktop
// refused. Scripted runs record the target instead.
bool AbrirConEscritorio(const QString& rutaODireccion);

// Waits that many seconds without running the event loop (monotonic clock).
void EsperarSegundos(float segundos);

// ---- identity

QString NombreComputador();  // host name
QString NombreUsuario();     // login name of the user running the process

// ---- for tests

// What scripted runs asked of the desktop: each target of AbrirConEscritorio, and
// "CALCULADORA" for each AbrirCalculadora.
const QStringList& PeticionesEscritorio();
void ReiniciarEntorno();

}  // namespace velmara
