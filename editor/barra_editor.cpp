/*
 * Ties a Qt scroll bar to the editor model in both directions, with the two callbacks run around
 * the model's handling of a move.
 */
#include "editor/barra_editor.h"

#include <QSignalBlocker>

#include "editor/escala_vista.h"
#include "editor/modelo_editor.h"

namespace velmara {

BarraEditor::BarraEditor(ModeloEditor& modelo, QWidget* padre) : QScrollBar(Qt::Vertical, padre), modelo_(modelo) {
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QScrollBar::valueChanged, this, [this](int valor) {
    if (AntesDeCambio) AntesDeCambio();
    modelo_.CambioBarraEditor(valor);
    if (Cambio) Cambio();
  });
}

void BarraEditor::Aplicar(const EstadoBarra& barra) {
  // setRange and setValue can emit valueChanged, which would send the model's own state back to it
  // as a move.
  const QSignalBlocker bloqueo(this);
  setGeometry(Ampliar(barra.Rect, modelo_.EscalaVista));
  setRange(barra.Minimo, std::max(barra.Minimo, barra.Maximo));
  setSingleStep(barra.CambioPequeno);
  setPageStep(barra.CambioGrande);
  setValue(barra.Valor);
  setVisible(barra.Visible);
}

}  // namespace velmara
