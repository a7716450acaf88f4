#include "editor/casillas_estado.h"

#include <QCheckBox>
#include <QPalette>
#include <QSignalBlocker>

#include "editor/lienzo_editor.h"
#include "editor/ventana_editor.h"
#include "platform/aspecto.h"

namespace velmara {

CasillasEstado::CasillasEstado(VentanaEditor& ventana, const std::vector<CasillaEstado>& casillas,
                               std::function<void(int, bool)> alCambiar, int alto) {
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
    QObject::connect(c, &QCheckBox::toggled, v, [v, alCambiar, i](bool valor) {
      v->Vista()->Entregar();
      alCambiar(int(i), valor);
      v->Actualizar();
      if (v->isVisible()) v->Vista()->CajaEnUso()->setFocus();
    });
    casillas_.push_back(c);
  }
}

int CasillasEstado::Alto() const { return casillas_.empty() ? 0 : casillas_.front()->height(); }

void CasillasEstado::Mostrar(int i, bool marcada, QPoint lugar, bool visible, int fondo, QColor texto) const {
  QCheckBox* c = casillas_[size_t(i)];
  const QSignalBlocker bloqueo(c);
  QPalette p = c->palette();
  p.setColor(QPalette::Window, ColorDesdeValor(fondo));
  p.setColor(QPalette::WindowText, texto);
  c->setPalette(p);
  c->setChecked(marcada);
  c->adjustSize();
  c->move(lugar);
  c->setVisible(visible);
  c->raise();
}

}  // namespace velmara
