/*
 * Shows one ModeloEditor on screen and sends mouse actions back to it. A press only stores button,
 * modifiers and point in the model; the release runs the click with them, after Entregar has
 * handed over the edit box's text. The Cambio of each child widget ends in Sincronizar, which
 * reads sizes, boxes and bar from the model again and then calls the panel's own Cambio. The order
 * matters: typed text goes in first, the model acts, the widgets follow.
 */
#include "editor/lienzo_editor.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>

#include "editor/barra_editor.h"
#include "editor/caja_edicion.h"
#include "editor/escala_vista.h"
#include "editor/modelo_editor.h"
#include "editor/teclas_editor.h"

namespace velmara {

namespace {
int Estado(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? Mayus::Shift : 0) | ((m & Qt::ControlModifier) ? Mayus::Ctrl : 0) |
         ((m & Qt::AltModifier) ? Mayus::Alt : 0);
}
int Boton(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4; }
}  // namespace

LienzoEditor::LienzoEditor(ModeloEditor& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo) {
  // A click here leaves the keyboard focus in the edit box, which Sincronizar looks at to decide
  // where the focus goes next.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LienzoEditor::paintEvent(QPaintEvent*) {
  // Pixel for pixel: the image already holds the view as large as it shows.
  QPainter p(this);
  const QImage& l = modelo_.Lienzo;
  p.drawImage(QRectF(QPointF(0, 0), QSizeF(l.size())), l, QRectF(l.rect()));
}

QPoint LienzoEditor::PuntoVista(const QPointF& punto) const {
  return Reducir(punto.toPoint(), modelo_.EscalaVista);
}

void LienzoEditor::mousePressEvent(QMouseEvent* e) {
  modelo_.BotonRatonEditor = Boton(e->button());
  modelo_.MayusRatonEditor = Estado(e->modifiers());
  const QPoint punto = PuntoVista(e->position());
  modelo_.XRatonEditor = punto.x();
  modelo_.YRatonEditor = punto.y();
  pulsado_ = true;
}

void LienzoEditor::mouseReleaseEvent(QMouseEvent* e) {
  // pulsado_ pairs a release with its press. Letting go outside the canvas gives no click, and
  // neither does the second release of a double click, as mouseDoubleClickEvent clears the flag.
  if (!pulsado_ || !rect().contains(e->position().toPoint())) return;
  pulsado_ = false;
  if (AntesDeClic) AntesDeClic();
  // The point is the one of the press: pressing on one cell and letting go on another clicks the
  // first.
  modelo_.ClicEditor(modelo_.BotonRatonEditor, modelo_.MayusRatonEditor, modelo_.XRatonEditor, modelo_.YRatonEditor);
  if (Cambio) Cambio();
}

void LienzoEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint punto = PuntoVista(e->position());
  modelo_.XRatonEditor = punto.x();
  modelo_.YRatonEditor = punto.y();
  modelo_.MarcarConDobleClic();
  pulsado_ = false;
  if (Cambio) Cambio();
}

// The editor does not scroll with the wheel.
void LienzoEditor::wheelEvent(QWheelEvent* e) { e->accept(); }

bool LienzoEditor::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* h = static_cast<QHelpEvent*>(e);
  const QString t = modelo_.TextoEnteroEn(PuntoVista(h->pos()));
  // Without this, the text of a box the mouse has left could stay up.
  if (t.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(h->globalPos(), t, this);
  return true;
}

PanelEditor::PanelEditor(ModeloEditor& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo) {
  lienzo_ = new LienzoEditor(modelo, this);
  // The boxes are children of the canvas, so their positions count from its corner, not the
  // panel's.
  caja_ = new CajaEdicion(modelo, lienzo_);
  multilinea_ = new CajaMultilinea(modelo, lienzo_);
  barra_ = new BarraEditor(modelo, this);
  barra_->hide();
  caja_->hide();
  multilinea_->hide();
  auto seguir = [this] { Sincronizar(); };
  lienzo_->Cambio = seguir;
  caja_->Cambio = seguir;
  multilinea_->Cambio = seguir;
  barra_->Cambio = seguir;
  barra_->AntesDeCambio = [this] { Entregar(); };
  lienzo_->AntesDeClic = [this] { Entregar(); };
}

void PanelEditor::Entregar() {
  if (modelo_.Caja.Multilinea) multilinea_->Entregar();
  else caja_->Entregar();
}

QWidget* PanelEditor::CajaEnUso() {
  if (modelo_.Caja.Multilinea) return multilinea_;
  return caja_;
}

void PanelEditor::FijarTeclaAnfitrion(std::function<bool(int& codigo, int shift)> tecla) {
  caja_->TeclaAnfitrion = tecla;
  multilinea_->TeclaAnfitrion = std::move(tecla);
}

bool PanelEditor::ConfirmarCierre(bool mantenerAbierto) {
  // Text still in the box has to count among the changes the question is about.
  Entregar();
  const bool sigue = modelo_.ConfirmarCierreEditor(mantenerAbierto);
  Sincronizar();
  return sigue;
}

void PanelEditor::Abrir() {
  modelo_.IniciarEditor();
  modelo_.ActivarEditor();
  // Brings up the box in use before it gets the focus; Sincronizar itself moves the focus only
  // when a box already had it.
  Sincronizar();
  if (modelo_.Caja.Multilinea) multilinea_->setFocus();
  else caja_->setFocus();
}

void PanelEditor::Sincronizar() {
  const double escala = modelo_.EscalaVista;
  setFixedSize(Ampliar(QSize(modelo_.AnchoVentana, modelo_.AltoVentana), escala));
  lienzo_->setGeometry(Ampliar(modelo_.RectLienzo, escala));
  // Only the box in use takes the focus; the other stays hidden.
  const bool enfocada = caja_->hasFocus() || multilinea_->hasFocus();
  // enfocada is read before this, because a box that gets hidden loses the focus.
  caja_->Aplicar(modelo_.Caja);
  multilinea_->Aplicar(modelo_.Caja);
  if (enfocada) {
    if (modelo_.Caja.Multilinea) multilinea_->setFocus();
    else caja_->setFocus();
  }
  barra_->Aplicar(modelo_.Barra);
  lienzo_->update();
  if (Cambio) Cambio();
}

}  // namespace velmara
