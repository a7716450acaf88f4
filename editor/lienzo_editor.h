// The editor's widgets: the canvas (LienzoEditor), the edit box over the current cell
// (CajaEdicion), the scroll bar (BarraEditor) and PanelEditor, which puts the three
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
class CajaMultilinea;
class BarraEditor;

class LienzoEditor : public QWidget {
 public:
  LienzoEditor(ModeloEditor& modelo, QWidget* padre = nullptr);
  // Before the model sees a click (the host hands over the edit box's text).
  std::function<void()> AntesDeClic;
  // Called after every mouse action the model handled.
  std::function<void()> Cambio;
  // A point of the widget in the view's own measures (the view may show magnified).
  QPoint PuntoVista(const QPointF& punto) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  // Over a box whose text shows cut, the whole text.
  bool event(QEvent* e) override;

 private:
  ModeloEditor& modelo_;
  bool pulsado_ = false;
};

class PanelEditor : public QWidget {
 public:
  explicit PanelEditor(ModeloEditor& modelo, QWidget* padre = nullptr);

  // IniciarEditor, the window's size, ActivarEditor and the widgets in step.
  void Abrir();
  // The close question with the edit box's text committed; true = the window may close
  // (mantenerAbierto: the file stays open).
  bool ConfirmarCierre(bool mantenerAbierto = false);
  // Shows what the model holds now: canvas image, edit box, scroll bar, sizes.
  void Sincronizar();

  ModeloEditor& Modelo() { return modelo_; }
  LienzoEditor* Lienzo() { return lienzo_; }
  CajaEdicion* Caja() { return caja_; }
  CajaMultilinea* CajaVariasLineas() { return multilinea_; }
  // The host's own keys, asked first by both edit boxes.
  void FijarTeclaAnfitrion(std::function<bool(int& codigo, int shift)> tecla);
  BarraEditor* Barra() { return barra_; }
  // Hands the text of the box in use to the model.
  void Entregar();
  // The box in use (one line, or several in a designed card's field of several lines).
  QWidget* CajaEnUso();
  // Called after the widgets followed a change (the host updates its status line).
  std::function<void()> Cambio;

 private:
  ModeloEditor& modelo_;
  LienzoEditor* lienzo_;
  CajaEdicion* caja_;
  CajaMultilinea* multilinea_;
  BarraEditor* barra_;
};

}  // namespace velmara
