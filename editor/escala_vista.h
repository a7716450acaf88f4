// The data windows at every size of their font. Their pictures, card places and column
// widths are made for the data font at 9 points. Up to that size a view keeps its
// measures and takes the font as chosen (a smaller text stands where a larger one would);
// above it the view is laid out and drawn at 9 and shown magnified by as much as the
// text grows, picture, captions, boxes and the widgets on it alike, so that at every size
// the codes, figures and dates hold their boxes and nothing moves onto anything else. The
// editor window's page then scrolls where it outgrows the screen.
//
// The model keeps every measure of the view as laid out (EstadoEditor); the widgets that
// show it go through these conversions.
#pragma once
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace velmara {

struct EstadoEditor;

// The size the views are made for.
inline constexpr double kTamanoFuenteDisenado = 9;

// How much wider a text is at `tamano` points than at the designed size, measured as the
// font-scale test measures text (the letter "W" of the data font); 1 up to the designed
// size.
double EscalaFuenteEdicion(double tamano);

// The data font of a data window at the size the user chose ("Fuente Tamano Edicion",
// rounded to a whole number): TamanoFuenteEditor takes it (the print and the copy of the
// table use it as it is) and EscalaVista how much the views grow.
void FijarFuenteEdicion(EstadoEditor& e, double tamano);

// The size the views' own fonts are drawn at: the chosen one, or the designed one when
// the view is magnified.
double TamanoFuenteDibujo(const EstadoEditor& e);

// From the view's measures to the pixels of the widgets that show it, and back.
QRect Ampliar(const QRect& r, double escala);
QPoint Ampliar(const QPoint& p, double escala);
QSize Ampliar(const QSize& s, double escala);
QPoint Reducir(const QPoint& p, double escala);
// A font of the view as it shows magnified (the edit box's, a widget's caption).
QFont Ampliar(const QFont& f, double escala);
// A picture of the view's furniture (a toolbar button) as it shows magnified.
QPixmap Ampliar(const QPixmap& p, double escala);

}  // namespace velmara
