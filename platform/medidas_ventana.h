// Measures that keep a window inside the usable area of its screen, its title bar and
// borders counted.
#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace velmara {

// Where the help goes over a window when the screen leaves no room beside it: over the
// part of that window its user least needs in sight, which each kind of window knows of
// itself. One rule per kind, registered by the library that has the window, and one
// lookup the help runs for every window it serves:
//   main window      its Menú Descriptivo; the menus, toolbar and status line in sight
//   data window      a card's right half; a document's, contract's or payment's lower left
//   report window    its grid below the last row; the strip, headings, rows and totals in sight
//   chart            its drawing above the legend; the legend and the tools in sight
//   store explorer   the store list right of the names; the tree and the names in sight
// A kind without a rule (a dialog) has the help beside it, moved to an edge where that
// makes the room.
struct ReglaAyuda {
  const char* clase = "";    // the kind, in words (the tests name it)
  const char* enVista = "";  // what stays in sight
  std::function<bool(const QWidget& ventana)> Es;
  // The part the help may cover, in the window's own coordinates; empty: none now. A part
  // lower than the help's least height has the help reach up from its bottom edge.
  std::function<QRect(const QWidget& ventana)> Parte;
  // A kind whose rows scroll may be made shorter, by whole rows, so that the part grows by
  // at least that many pixels (a report whose rows fill its grid); false where it cannot.
  // Null: a kind that keeps its height (a card, a document, whose totals would go).
  std::function<bool(QWidget& ventana, int pixeles)> Acortar;
};
bool RegistrarReglaAyuda(ReglaAyuda regla);
// For a window class V whose rule is parte (a function of V), and acortar where it may be
// made shorter.
template <typename V>
bool RegistrarReglaAyuda(const char* clase, const char* enVista, QRect (*parte)(const V& ventana),
                         bool (*acortar)(V& ventana, int pixeles) = nullptr) {
  ReglaAyuda r{clase, enVista, [](const QWidget& w) { return dynamic_cast<const V*>(&w) != nullptr; },
               [parte](const QWidget& w) { return parte(dynamic_cast<const V&>(w)); }, nullptr};
  if (acortar) r.Acortar = [acortar](QWidget& w, int pixeles) { return acortar(dynamic_cast<V&>(w), pixeles); };
  return RegistrarReglaAyuda(std::move(r));
}
const std::vector<ReglaAyuda>& ReglasAyuda();
// The rule of the window's kind, or null.
const ReglaAyuda* ReglaAyudaDe(const QWidget& ventana);
// The part of the window the help may cover, in global coordinates; empty when its kind
// has no rule or leaves nothing now.
QRect ParteParaAyuda(const QWidget& ventana);
// The window made shorter by at least pixeles where the rule of its kind allows it.
bool AcortarParaAyuda(QWidget& ventana, int pixeles);

// The frame measured the same way whether the window is shown or not: the estimate that
// MarcoVentana gives before showing, or the real frame where that is larger. For a window
// that sizes itself again while shown, so that its size does not change with its
// visibility.
QMargins MarcoVentanaEstable(const QWidget& ventana);

// A window of the size wished for, no larger than the usable area leaves once its title
// bar and borders (marco) are counted, centred there with them: the position is the
// frame's corner (what move() takes), the size the window's own.
QRect VentanaCentradaEnArea(const QRect& util, const QSize& deseado, const QMargins& marco);

// The same window placed beside another one that must stay in sight (a small dialog the
// user is answering; `visible` its frame): on the side of it that leaves the most room, as
// large as that room allows up to the size wished for, and level with it where it can.
// Where no side leaves at least `minimo` and the caller lets the other window move
// (visibleMovido), that window goes to the screen's left or top edge to make the room and
// *visibleMovido is its new frame corner (else its own). Where even that leaves no room,
// the window covers as little of the other as it can: at `minimo`'s width on the side
// away from it, the other at the right edge where it may move.
QRect VentanaJuntoA(const QRect& util, const QSize& deseado, const QMargins& marco, const QRect& visible,
                    const QSize& minimo, QPoint* visibleMovido = nullptr);

}  // namespace velmara
