// The editor's widgets: the canvas (LienzoEditor), the edit box over the current cell
// (CajaEdicion), the scroll bar (BarraEditor) and VistaEditor, which puts the three
// together over one ModeloEditor and keeps them in step with it.
//
// The widgets hold no state of their own: the model draws the canvas image, decides
// where the edit box goes and how the bar stands, and the widgets show that after every
// key, click or bar change (Sincronizar). Keys reach the model translated to its codes
// and shift states (editor/teclas_editor.h). The wheel does nothing.
#pragma once
#include <QWidget>
#include <functional>

class QScrollBar;

namespace velmara {

class ModeloEditor;
class CajaEdicion;
class BarraEditor;

class LienzoEditor : public QWidget {
 public:
  LienzoEditor(ModeloEditor& modelo, QWidget* padre = nullptr);
  // Called after every mouse action the model handled.
  std::function<void()> Cambio;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  ModeloEditor& modelo_;
  bool pulsado_ = false;
};

class VistaEditor : public QWidget {
 public:
  explicit VistaEditor(ModeloEditor& modelo, QWidget* padre = nullptr);

  // IniciarEditor, the window's size, ActivarEditor and the widgets in step.
  void Abrir();
  // Shows what the model holds now: canvas image, edit box, scroll bar, sizes.
  void Sincronizar();

  ModeloEditor& Modelo() { return modelo_; }
  LienzoEditor* Lienzo() { return lienzo_; }
  CajaEdicion* Caja() { return caja_; }
  BarraEditor* Barra() { return barra_; }
  // Called after the widgets followed a change (the host updates its status line).
  std::function<void()> Cambio;

 private:
  ModeloEditor& modelo_;
  LienzoEditor* lienzo_;
  CajaEdicion* caja_;
  BarraEditor* barra_;
};

}  // namespace velmara
