/*
 * Provides two small modal windows, one choosing a letter-case conversion and its scope, the other
 * a multiplying factor and the records it applies to. Each constructor lays out its controls and
 * sets defaults; its accept handler translates the controls into a numeric answer and closes the
 * window. The functions that run the windows return a copy of that answer. The factor must pass a
 * check before its window will close with an acceptance.
 */
#include "editor/dialogo_columna.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kernel/cajas_dialogos.h"
#include "kernel/numeros.h"
#include "platform/cp1252.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/seleccion_caja.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
constexpr int TemaAyudaColumna = 8;

}  // namespace

frmCase::frmCase(QWidget* padre) : DialogoEditor(QStringLiteral("Conversión de Texto"), TemaAyudaColumna, padre) {
  setObjectName(QStringLiteral("frmCase"));  // the help finds its section by this name
  auto* convertir = new QGroupBox(QStringLiteral(" Convertir a "), this);
  auto* lc = new QVBoxLayout(convertir);
  const QString tipos[3] = {QStringLiteral(" M&AYUSCULAS"), QStringLiteral(" m&inúsculas"), QStringLiteral(" Títul&o")};
  // Qt makes radio buttons that share a parent exclusive, so giving each group box its own buttons
  // keeps the conversion and the scope as independent choices.
  for (int i = 0; i < 3; ++i) lc->addWidget(tipo_[i] = new QRadioButton(tipos[i], convertir));
  auto* aplicar = new QGroupBox(QStringLiteral(" Aplicar a "), this);
  auto* la = new QVBoxLayout(aplicar);
  la->addWidget(alcance_[0] = new QRadioButton(QStringLiteral(" &Solo la celda"), aplicar));
  la->addWidget(alcance_[1] = new QRadioButton(QStringLiteral(" &Toda la columna"), aplicar));
  la->addStretch();
  tipo_[0]->setChecked(true);
  alcance_[0]->setChecked(true);
  auto* marcos = new QHBoxLayout;
  marcos->addWidget(convertir);
  marcos->addWidget(aplicar);
  auto* botones = FilaAceptarCancelar({}, QStringLiteral("Aceptar"));
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(marcos);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmCase::ClickAceptar);
  adjustSize();
  CentrarFormulario(this);
}

void frmCase::ClickAceptar() {
  for (int i = 0; i < 3; ++i)
    if (tipo_[i]->isChecked()) respuesta_.TipoMayusculas = i + 1;
  respuesta_.AlcanceMayusculas = alcance_[1]->isChecked() ? 2 : 1;
  // The mark of acceptance is -1, not 1, so callers should not compare it with 1.
  respuesta_.DialogoAceptado = -1;
  accept();
}

RespuestaCase PedirMayusculas(QWidget* padre) {
  frmCase d(padre);
  EjecutarDialogo(d);
  return d.Respuesta();
}

// Converts to Windows-1252 bytes for ValorInicial, then narrows to single precision; a value too
// small for a float, such as 1e-50, becomes 0.
float FactorDeTexto(const QString& texto) { return float(ValorInicial(ACp1252(texto))); }

// Returns the message to show, or an empty string when the factor is acceptable. Negative factors
// pass; only zero is turned down.
QString ComprobarFactor(float factor) {
  return factor == 0 ? QStringLiteral("Debe indicar un valor diferente de cero") : QString();
}

frmFactor::frmFactor(const QString& titulo, QWidget* padre, bool conSeleccion)
    : DialogoEditor(titulo, TemaAyudaColumna, padre) {
  setObjectName(QStringLiteral("frmFactor"));  // the help finds its section by this name
  factor_ = new QLineEdit(this);
  factor_->setObjectName(QStringLiteral("txtFactor"));
  factor_->setAlignment(Qt::AlignRight);
  auto* linea = new QHBoxLayout;
  linea->addWidget(new QLabel(QStringLiteral("Multiplicar por "), this));
  linea->addWidget(factor_);
  auto* marco = new QGroupBox(this);
  auto* lm = new QVBoxLayout(marco);
  lm->addWidget(marcados_ = new QRadioButton(QStringLiteral("Registros &marcados"), marco));
  lm->addWidget(todos_ = new QRadioButton(QStringLiteral("&Todos los registros"), marco));
  marcados_->setChecked(true);
  // Without a selection to choose from, both buttons are disabled but the first stays checked, so
  // SeleccionFactor comes back as 1.
  marcados_->setEnabled(conSeleccion);
  todos_->setEnabled(conSeleccion);
  auto* botones = FilaAceptarCancelar();
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(linea);
  todo->addWidget(marco);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmFactor::ClickAceptar);
  adjustSize();
  CentrarFormulario(this);
}

void frmFactor::ClickAceptar() {
  // Through the table of the dialogs' boxes: any factor single precision holds but 0.
  const ValorCaja f = LeerCaja("frmFactor", "txtFactor", factor_->text());
  // A rejected entry stores 0, replacing any earlier factor, before the message is shown.
  respuesta_.FactorPrecios = f.Valido ? float(f.Valor) : 0;
  if (!f.Valido) {
    MostrarAviso(f.Rechazo);
    // Returning without accept() keeps the window open, and the user goes back to the box to
    // correct the entry.
    VolverACaja(factor_);
    return;
  }
  // 2 means all the records and 1 the marked ones. It is set only after the factor has passed,
  // together with the acceptance mark.
  respuesta_.SeleccionFactor = todos_->isChecked() ? 2 : 1;
  respuesta_.DialogoAceptado = -1;
  accept();
}

RespuestaFactor PedirFactor(const QString& titulo, QWidget* padre, bool conSeleccion) {
  frmFactor d(titulo, padre, conSeleccion);
  EjecutarDialogo(d);
  // Copies the answer while the local window still exists; callers need to look at DialogoAceptado
  // before using the factor.
  return d.Respuesta();
}

}  // namespace velmara
