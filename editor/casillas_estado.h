// The status check boxes an editor window shows on its canvas beside the toolbar (a
// document's "Aprobada", a contract's "Cerrado", a payment's "Aprobado" ...): the text
// left of the box, no focus of their own, filled with the colour the window gives them.
// A click hands the edit box's text to the editor, runs the window's own step, shows the
// window again and gives the focus back to the edit box.
#pragma once
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;

namespace velmara {

class VentanaEditor;

struct CasillaEstado {
  QString Texto;   // with its "&" key
  QString Nombre;  // the widget's object name
};

class CasillasEstado {
 public:
  // alto: the boxes' fixed height; 0 keeps each box's own.
  CasillasEstado(VentanaEditor& ventana, const std::vector<CasillaEstado>& casillas,
                 std::function<void(int casilla, bool valor)> alCambiar, int alto = 0);

  QCheckBox* operator[](int i) const { return casillas_[size_t(i)]; }
  // A box's height in the page's own measures.
  int Alto() const;

  // Box i as the window shows it now (no click reported): colours, mark, size, place (in
  // the page's measures; the box grows with a magnified page) and visibility. fondo: a
  // colour as stored (red + 256 green + 65536 blue).
  void Mostrar(int i, bool marcada, QPoint lugar, bool visible, int fondo, QColor texto = Qt::black) const;

 private:
  double Escala() const;

  VentanaEditor* ventana_;
  std::vector<QCheckBox*> casillas_;
  int alto_ = 0;
  QFont fuente_;  // the boxes' own, before any magnification
};

}  // namespace velmara
