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
  if (AntesDeClic) AntesDeClic();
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

PanelEditor::PanelEditor(ModeloEditor& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo) {
  lienzo_ = new LienzoEditor(modelo, this);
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

void PanelEditor::FijarTeclaAnfitrion(std::function<bool(int& codigo, int shift)> tecla) {
  caja_->TeclaAnfitrion = tecla;
  multilinea_->TeclaAnfitrion = std::move(tecla);
}

bool PanelEditor::ConfirmarCierre(bool mantenerAbierto) {
  Entregar();
  const bool sigue = modelo_.ConfirmarCierreEditor(mantenerAbierto);
  Sincronizar();
  return sigue;
}

void PanelEditor::Abrir() {
  modelo_.IniciarEditor();
  modelo_.ActivarEditor();
  Sincronizar();
  if (modelo_.Caja.Multilinea) multilinea_->setFocus();
  else caja_->setFocus();
}

void PanelEditor::Sincronizar() {
  setFixedSize(modelo_.AnchoVentana, modelo_.AltoVentana);
  lienzo_->setGeometry(modelo_.RectLienzo);
  // Only the box in use takes the focus; the other stays hidden.
  const bool enfocada = caja_->hasFocus() || multilinea_->hasFocus();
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
