#include "editor/lienzo_editor.h"

#include <QMouseEvent>
#include <QPainter>

#include "editor/barra_editor.h"
#include "editor/caja_edicion.h"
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
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LienzoEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, modelo_.Lienzo);
}

void LienzoEditor::mousePressEvent(QMouseEvent* e) {
  modelo_.BotonRatonEditor = Boton(e->button());
  modelo_.MayusRatonEditor = Estado(e->modifiers());
  modelo_.XRatonEditor = int(e->position().x());
  modelo_.YRatonEditor = int(e->position().y());
  pulsado_ = true;
}

void LienzoEditor::mouseReleaseEvent(QMouseEvent* e) {
  if (!pulsado_ || !rect().contains(e->position().toPoint())) return;
  pulsado_ = false;
  if (auto* caja = findChild<CajaEdicion*>()) caja->Entregar();
  modelo_.ClicEditor(modelo_.BotonRatonEditor, modelo_.MayusRatonEditor, modelo_.XRatonEditor, modelo_.YRatonEditor);
  if (Cambio) Cambio();
}

void LienzoEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  modelo_.XRatonEditor = int(e->position().x());
  modelo_.YRatonEditor = int(e->position().y());
  modelo_.MarcarConDobleClic();
  pulsado_ = false;
  if (Cambio) Cambio();
}

// The editor does not scroll with the wheel.
void LienzoEditor::wheelEvent(QWheelEvent* e) { e->accept(); }

VistaEditor::VistaEditor(ModeloEditor& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo) {
  lienzo_ = new LienzoEditor(modelo, this);
  caja_ = new CajaEdicion(modelo, lienzo_);
  barra_ = new BarraEditor(modelo, this);
  barra_->hide();
  caja_->hide();
  auto seguir = [this] { Sincronizar(); };
  lienzo_->Cambio = seguir;
  caja_->Cambio = seguir;
  barra_->Cambio = seguir;
}

void VistaEditor::Abrir() {
  modelo_.IniciarEditor();
  modelo_.ActivarEditor();
  Sincronizar();
  caja_->setFocus();
}

void VistaEditor::Sincronizar() {
  setFixedSize(modelo_.AnchoVentana, modelo_.AltoVentana);
  lienzo_->setGeometry(modelo_.RectLienzo);
  caja_->Aplicar(modelo_.Caja);
  barra_->Aplicar(modelo_.Barra);
  lienzo_->update();
  if (Cambio) Cambio();
}

}  // namespace velmara
