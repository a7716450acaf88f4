// Window furniture shared by the data windows:
//
//   NavBotones  two buttons, to the first and to the last record, on the editor windows
//               of master data, documents, contracts and payments. A click shows the
//               pressed face for a tenth of a second and then hands Ctrl+Home or Ctrl+End
//               to the window's own key handler, which moves to the record.
//   bscroll     the line-page scroller of the contract and payment windows (96 lines
//               shown a page at a time): an up button, a down button and a label with
//               "page/pages" that slides between them.
//   RuedaRaton  the mouse wheel: windows call ActivarRuedaRaton when they load, and the
//               call changes nothing; the data windows do not scroll with the wheel.
//
// The button pictures are strips of the program folder; where a strip is missing a
// plain drawn one is written there first.
#pragma once
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "platform/aspecto.h"

class QLabel;
class QWidget;

namespace velmara {

// ---- NavBotones ----------------------------------------------------------------------------

// The buttons of the window loaded last.
struct EstadoNavegacion {
  int NumeroBotonesNavegacion = 2;
  std::array<BotonHerramienta, 2> BotonesNavegacion;
};
EstadoNavegacion& Navegacion();
void ReiniciarNavegacion();

// What a window that shows the buttons holds: the two button labels (imgNav(0) is the
// window's own; imgNav(1) is created by CargarBotonesNavegacion beside it) and the two
// strips, at rest and pressed.
struct ElementosNavegacion {
  QPointer<QLabel> imgNav[2];
  picPick picNavOff;
  picPick picNavOn;
  // How much larger than laid out the window shows its page (editor/escala_vista.h): the
  // buttons' places are the page's, their pictures and places on screen grow with it.
  double Escala = 1;
};

// From the window's load handler: loads the strips (program folder "toolsnf.bmp" and
// "toolsno.bmp", 2 columns, 1 row), fills the tooltips and creates imgNav(1).
void CargarBotonesNavegacion(ElementosNavegacion& v);

// Places button i at x + (i - 1) * (ancho + separacion), y, with its face at rest; in the
// editor's creation mode (modo 2) both are hidden.
void UbicarBotonesNavegacion(int x, int y, int ancho, int separacion, ElementosNavegacion& v, int modo);

// imgNav(i)'s tooltip from entry i + 1 (from the button's mouse-move handler).
void MostrarAyudaNavegacion(int i, ElementosNavegacion& v);

// What a window's click on imgNav(i) does: the pressed face for 0.1 second, the face at
// rest again, then Ctrl+Inicio (button 0) or Ctrl+Fin (button 1) to teclas(codigo, shift),
// in the key codes and shift states of the editors (editor/teclas_editor.h).
void ClickBotonNavegacion(int i, ElementosNavegacion& v, const std::function<void(int tecla, int shift)>& teclas);

// ---- bscroll ------------------------------------------------------------------------------

inline constexpr int LineasContrato = 96;

// Each window that pages its lines owns one, so two such windows open at once keep
// their own page.
struct EstadoDesplazador {
  // The arrow pictures of the program folder.
  EstadoDesplazador();

  QPointer<QWidget> MarcoDesplazador;    // the frame (left 8, top 150, 30 x 410)
  QPointer<QLabel> ImagenScroll;         // the up button
  QPointer<QLabel> ImagenDesplazador;    // the down button
  QPointer<QLabel> EtiquetaDesplazador;  // the page label
  QString FuenteDesplazador = QStringLiteral("Liberation Sans");
  QString RutaFlechaArribaApagada, RutaFlechaArribaEncendida;
  QString RutaFlechaAbajoApagada, RutaFlechaAbajoEncendida;
  int PaginaLineas = 1;
  int TotalPaginasLineas = 1;
  int Pitidos = 0;  // how many times a move past the ends beeped

  void PrepararBarraPaginas();
  void PaginaSiguiente();
  void PaginaAnterior();
  void ActualizarIndicadorPagina();
};

// 96 lines divided by the lines shown per page, rounded to the nearest whole number
// (halves to the even one); at least 1.
int PaginasDeLineas(int lineasPorPagina);

// ---- RuedaRaton -----------------------------------------------------------------------------

// Has no effect: the wheel scrolls nothing in the data and report windows.
void ActivarRuedaRaton(QWidget* ventana, QWidget* elemento);

// Writes the built-in pictures of these buttons into the program folder where missing.
void SembrarImagenesNavegacion();

}  // namespace velmara
