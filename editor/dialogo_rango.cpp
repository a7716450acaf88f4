/*
 * Offers two options and, when the request asks for it, a box for a starting code, and returns
 * both as numbers. Input is held back in two stages: eventFilter refuses characters as they are
 * typed, and ClickAceptar checks the whole value, since pasted text does not come through as typed
 * characters. Only then does AceptarRango turn the choice and the text into respuesta_, which
 * PedirRango returns once the window has closed.
 */
#include "editor/dialogo_rango.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "kernel/cajas_dialogos.h"
#include "kernel/numeros.h"
#include "kernel/teclas.h"
#include "platform/cp1252.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/seleccion_caja.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
constexpr int TemaAyudaRango = 8;
constexpr int kDigitosCodigo = 9;  // the longest code a 32-bit number always holds
}  // namespace

// Lengths from 1 to 8 are kept and anything else becomes 9: 4 gives 4, while 0, -1 and 12 give 9.
// Nine digits reach 999999999, below the 32-bit limit of 2147483647, whereas ten could pass it.
int LargoCodigoRango(int digitos) { return digitos > 0 && digitos < kDigitosCodigo ? digitos : kDigitosCodigo; }

RespuestaRango AceptarRango(int opcion, const QString& textoCodigo) {
  RespuestaRango r;
  // Any option other than 1 counts as the second.
  r.OpcionRango = opcion == 1 ? 1 : 2;
  const double v = std::trunc(ValorInicial(ACp1252(textoCodigo)));
  // The range is tested while the value is still a double, because converting one that does not
  // fit in 32 bits is undefined. Zero, negative and too large values all give 0; 12.7 was cut to
  // 12 above.
  r.CodigoInicial = v > 0 && v <= 2147483647.0 ? std::int32_t(v) : 0;
  return r;
}

frmRango::frmRango(const PeticionRango& p, QWidget* padre) : DialogoEditor(p.Titulo, TemaAyudaRango, padre) {
  setObjectName(QStringLiteral("frmRango"));  // the help finds its section by this name
  SinBotonCerrar(this);
  auto* marco = new QGroupBox(this);
  opcion1_ = new QRadioButton(p.Opcion1, marco);
  opcion2_ = new QRadioButton(p.Opcion2, marco);
  (p.Preseleccion == 1 ? opcion1_ : opcion2_)->setChecked(true);
  auto* opciones = new QVBoxLayout(marco);
  opciones->addWidget(opcion1_);
  opciones->addWidget(opcion2_);

  auto* etiqueta = new QLabel(QStringLiteral("Código Inicial: "), this);
  codigo_ = new QLineEdit(this);
  codigo_->setObjectName(QStringLiteral("txtCodigoIni"));
  codigo_->setMaxLength(LargoCodigoRango(p.Digitos));
  codigo_->setAlignment(Qt::AlignRight);
  codigo_->installEventFilter(this);
  // How many digits the first code may have, beside its box.
  digitos_ = new QLabel(QString::number(LargoCodigoRango(p.Digitos)), this);
  digitos_->setObjectName(QStringLiteral("digitos"));
  auto* lineaCodigo = new QHBoxLayout;
  lineaCodigo->addWidget(etiqueta);
  lineaCodigo->addWidget(codigo_);
  lineaCodigo->addWidget(digitos_);
  etiqueta->setVisible(p.MostrarCodigo);
  // The box exists even when the line is not wanted, so codigo_ is never null after construction
  // and its visibility tells ClickAceptar whether to check it.
  codigo_->setVisible(p.MostrarCodigo);
  digitos_->setVisible(p.MostrarCodigo && p.MostrarDigitos);

  auto* botones = FilaAceptarCancelar();
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(marco);
  todo->addLayout(lineaCodigo);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmRango::ClickAceptar);
  adjustSize();
  CentrarFormulario(this);
  // With the code line shown the user comes to type the first code.
  if (p.MostrarCodigo) codigo_->setFocus();
}

bool frmRango::eventFilter(QObject* o, QEvent* e) {
  if (o == codigo_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Keys without text and control characters below 32, such as Backspace, skip the filter;
    // otherwise the user could not edit or leave the box.
    if (!k->text().isEmpty() && k->text()[0].unicode() >= 32) {
      int codigo = k->text()[0].unicode();
      FiltrarTecla(codigo_->text(), codigo_->cursorPosition(), codigo, QStringLiteral("#########"));
      // A code of 0 after the filter means the character is refused, and returning true keeps it
      // from the box. Otherwise the original event goes on unchanged.
      if (codigo == 0) return true;
    }
  }
  return DialogoEditor::eventFilter(o, e);
}

// isVisibleTo tells whether the box would show along with the window, so the check also works
// before the window itself is on screen, when isVisible would be false.
void frmRango::ClickAceptar() {
  // A first code typed goes through the table of the dialogs' boxes: a whole number of as
  // many digits as the code takes.
  if (codigo_->isVisibleTo(this)) {
    // The upper limit comes from the box's length: with 4 digits it is 10^4 - 1 = 9999.
    const ValorCaja v = LeerCaja("frmRango", "txtCodigoIni", codigo_->text(), std::pow(10.0, codigo_->maxLength()) - 1);
    if (!v.Valido) {
      MostrarAviso(v.Rechazo);
      // After the warning the user goes back to the box; the window stays open and respuesta_ is
      // not touched.
      VolverACaja(codigo_);
      return;
    }
  }
  respuesta_ = AceptarRango(opcion1_->isChecked() ? 1 : 2, codigo_->text());
  accept();
}

RespuestaRango PedirRango(const PeticionRango& p, QWidget* padre) {
  frmRango d(p, padre);
  EjecutarDialogo(d);
  return d.Respuesta();
}

}  // namespace velmara
