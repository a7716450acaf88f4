/*
 * Shows one button per marking operation and turns the pressed one into a number for the caller.
 * The constructor ties each button to its index, ClickOperacion stores that index plus one in
 * comando_ and closes the window as accepted, and PedirComandoMarca runs the window and hands
 * comando_ back.
 */
#include "editor/dialogo_marca.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/entorno_ventanas.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
constexpr int TemaAyudaMarca = 13;
}

// The order is part of the answer: "&Invertir", at index 3, is operation 4. The constructor
// indexes this list up to kOperacionesMarca - 1, so a caption added here needs that constant
// raised too.
QStringList BotonesMarca() {
  return {QStringLiteral("&Marcar/Desmarcar"), QStringLiteral("&Todos"),      QStringLiteral("&Ninguno"),
          QStringLiteral("&Invertir"),         QStringLiteral("Por &Criterio"), QStringLiteral("&Rango"),
          QStringLiteral("I&guales"),          QStringLiteral("&Anteriores"), QStringLiteral("&Siguientes")};
}

frmMarca::frmMarca(const std::array<bool, kOperacionesMarca>& deshabilitadas, QWidget* padre)
    : DialogoEditor(QStringLiteral("Marcar"), TemaAyudaMarca, padre) {
  setObjectName(QStringLiteral("frmMarca"));  // the help finds its section by this name
  auto* marco = new QGroupBox(this);
  auto* columna = new QVBoxLayout(marco);
  const QStringList textos = BotonesMarca();
  for (int i = 0; i < kOperacionesMarca; ++i) {
    auto* b = new QPushButton(textos[i], marco);
    b->setAutoDefault(false);
    b->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Marcar/Desmarcar")) + 40);
    b->setEnabled(!deshabilitadas[size_t(i)]);
    // i is captured by value because the click arrives long after the loop has ended.
    ConectarOrden(b, ClaveOrden(QStringLiteral("Operación")), [this, i] { ClickOperacion(i); });
    columna->addWidget(b);
    botones_[size_t(i)] = b;
  }
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(marco);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  comando_ = 0;
  adjustSize();
  CentrarFormulario(this);
}

void frmMarca::ClickOperacion(int i) {
  if (i < 0 || i >= kOperacionesMarca || !botones_[size_t(i)]->isEnabled()) return;
  comando_ = i + 1;
  accept();
}

int PedirComandoMarca(const std::array<bool, kOperacionesMarca>& deshabilitadas, QWidget* padre) {
  frmMarca d(deshabilitadas, padre);
  EjecutarDialogo(d);
  return d.ComandoMarca();
}

}  // namespace velmara
