/*
 * Creates the check boxes hidden on the window's canvas, then lays them out again each time the
 * window calls Mostrar. Font, height and position are worked out from unscaled values on each
 * call, so changes of magnification do not build up.
 */
#include "editor/casillas_estado.h"

#include <QCheckBox>
#include <QPalette>
#include <QSignalBlocker>
#include <cmath>

#include "editor/escala_vista.h"
#include "editor/lienzo_editor.h"
#include "editor/ventana_editor.h"
#include "platform/aspecto.h"

namespace velmara {

CasillasEstado::CasillasEstado(VentanaEditor& ventana, const std::vector<CasillaEstado>& casillas,
                               std::function<void(int, bool)> alCambiar, int alto)
    : ventana_(&ventana), alto_(alto) {
  VentanaEditor* v = &ventana;
  for (size_t i = 0; i < casillas.size(); ++i) {
    auto* c = new QCheckBox(casillas[i].Texto, v->Vista()->Lienzo());
    c->setObjectName(casillas[i].Nombre);
    // The text stands left of the box.
    c->setLayoutDirection(Qt::RightToLeft);
    c->setFocusPolicy(Qt::NoFocus);
    // Filled with the colour the window gives it (a button's own would be the style's).
    c->setBackgroundRole(QPalette::Window);
    c->setAutoFillBackground(true);
    if (alto > 0) c->setFixedHeight(alto);
    c->hide();
    // With the window as context object the connection ends when the window is destroyed. The
    // index is captured by value, so each box reports its own number.
    QObject::connect(c, &QCheckBox::toggled, v, [v, alCambiar, i](bool valor) {
      v->Vista()->Entregar();
      alCambiar(int(i), valor);
      v->Actualizar();
      if (v->isVisible()) v->Vista()->CajaEnUso()->setFocus();
    });
    casillas_.push_back(c);
  }
  if (!casillas_.empty()) fuente_ = casillas_.front()->font();
}

double CasillasEstado::Escala() const { return ventana_->Logica().Editor().EscalaVista; }

int CasillasEstado::Alto() const {
  if (alto_ > 0 || casillas_.empty()) return alto_;
  // Undoes the magnification: a box 30 pixels high at a scale of 1.5 gives 20.
  return int(std::lround(casillas_.front()->height() / Escala()));
}

void CasillasEstado::Mostrar(int i, bool marcada, QPoint lugar, bool visible, int fondo, QColor texto) const {
  QCheckBox* c = casillas_[size_t(i)];
  // Without the blocker setChecked would emit toggled, and the constructor's handler would run
  // alCambiar as if the user had clicked.
  const QSignalBlocker bloqueo(c);
  QPalette p = c->palette();
  p.setColor(QPalette::Window, ColorDesdeValor(fondo));
  p.setColor(QPalette::WindowText, texto);
  c->setPalette(p);
  c->setChecked(marcada);
  const double escala = Escala();
  c->setFont(Ampliar(fuente_, escala));
  if (alto_ > 0) c->setFixedHeight(Ampliar(QSize(0, alto_), escala).height());
  c->adjustSize();
  c->move(Ampliar(lugar, escala));
  c->setVisible(visible);
  c->raise();
}

}  // namespace velmara
