// What the windows ask of the desktop: the usable screen height, centring a window, and
// a folder chosen by the user.
#pragma once
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

#include "platform/entorno.h"

class QDialog;
class QWidget;

namespace velmara {

// Space the desktop's panels take off the top or bottom of the primary screen.
// Result: state bits (1 the panels take no room, as an auto-hiding bar; 2 they keep
// their room, as a bar always on top); *alto the room in pixels.
int LeerBarraTareas(bool* siempreArriba, bool* autoOcultar, int* alto);

// Usable height of the primary screen in twips (16-bit): the screen height less the
// panels' room, or the whole height when they take none (AlturaUtilTwips).
int CalcularAlturaUtil();

// What the desktop adds around a window (title bar and borders): the real frame once the
// window is shown with one, else an estimate on the large side, so that a window sized
// before it is shown still fits the screen with its title bar.
QMargins MarcoVentana(const QWidget& ventana);

// The room the usable area of the window's screen leaves for its contents, once its title
// bar and borders are taken off.
QSize EspacioUtilVentana(const QWidget& ventana);
// Moves the window, title bar and borders counted, inside the usable area of its screen
// (a window larger than that area keeps its top left corner on the screen).
void MantenerEnPantalla(QWidget* ventana);

// The least width at which the desktop shows the window's caption whole beside its
// icon and buttons (the caption measured in a bold title font, as desktops draw it).
int AnchoParaTitulo(const QWidget& ventana);
// Widens a window that is narrower than that (also its least and greatest width); a
// window wide enough keeps its size.
void AnchoSegunTitulo(QWidget& ventana);

// A dialog of fixed border: its size fixed where its contents put it (its layout's size,
// or the size it was given when it has none), so that neither a size grip nor the window
// manager resizes it, and a title bar without minimise or maximise buttons: with the close
// button, or with none for a dialog that closes only through its own buttons. Called once
// its controls are made and, without a layout, its size is set.
enum class BotonesTitulo { Cerrar, Ninguno };
void BordeFijo(QDialog* dialogo, BotonesTitulo botones = BotonesTitulo::Cerrar);

// Moves the window to the middle of the screen's width and of the usable height, title
// bar and borders counted as MarcoVentanaEstable counts them, shown or not (never above or
// left of the screen's corner; PosicionCentrada).
void CentrarFormulario(QWidget* ventana);

// Two boxes: "Width:" and " Height:" followed by the panels' room in pixels.
void MostrarMedidasBarraTareas();

// Lets the user choose a folder; "" when cancelled. No "/" is added at the end ("/"
// itself stays "/"). Scripted runs take the answer from GuionUsuario (class
// "ElegirCarpeta", the title as the question).
QString ElegirCarpeta(QWidget* propietario, const QString& titulo, const QString& carpetaInicial = QString(),
                      int banderas = 1);

}  // namespace velmara
