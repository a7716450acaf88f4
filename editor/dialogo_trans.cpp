/*
 * Asks for a target unit, a conversion factor and three switches, and hands the answers back by
 * value. PedirTransformacion builds the dialog on the stack, runs it and copies out its answer.
 * The constructor fills the boxes from the request and also keeps the request's values in
 * respuesta_, so a dialog cancelled at once returns them as given. ClickAceptar overwrites them
 * from the boxes and closes the dialog only when the factor box is valid.
 */
#include "editor/dialogo_trans.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>

#include "kernel/cajas_dialogos.h"
#include "kernel/numeros.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/seleccion_caja.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

// Without a format, to_chars writes the shortest text that reads back as the same double, with a
// point whatever the locale: 0.125 gives "0.125" and 8 gives "8". No double needs more than 32
// characters that way.
QString TextoFactorTrans(double factor) {
  char b[32];
  const auto r = std::to_chars(b, b + sizeof b, factor);
  return QString::fromLatin1(b, int(r.ptr - b));
}

// Compares exactly: 0 and -2 get the first text, 1 the second, and 1.0001 passes.
QString ComprobarFactorTrans(double factor) {
  if (factor <= 0) return QStringLiteral("Debe indicar un factor de conversión mayor que cero");
  if (factor == 1.0) return QStringLiteral("El factor debe ser diferente de 1");
  return QString();
}

frmTrans::frmTrans(const PeticionTrans& p, QWidget* padre) : DialogoEditor(p.Titulo, 0, padre) {
  FijarNombreOrden(QStringLiteral("frmTrans"));
  setObjectName(QStringLiteral("frmTrans"));
  respuesta_.Valores = p.Valores;
  auto* marco = new QGroupBox(this);
  auto* actual = new QLabel(p.Valores.UnidadActualTransformar, marco);
  // A label does not fill its background by default, so the grey put in the palette below would
  // not show without this.
  actual->setAutoFillBackground(true);
  actual->setFrameShape(QFrame::Panel);
  actual->setFrameShadow(QFrame::Sunken);
  QPalette pal = actual->palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  actual->setPalette(pal);
  unidad_ = new QLineEdit(p.Valores.UnidadRequerida, marco);
  unidad_->setObjectName(QStringLiteral("txtUnd"));
  factor_ = new QLineEdit(TextoFactorTrans(p.Valores.FactorConversion).trimmed(), marco);
  factor_->setObjectName(QStringLiteral("txtFactor"));
  auto* etiquetaUnidad = new QLabel(QStringLiteral("&Unidad Requerida "), marco);
  auto* etiquetaFactor = new QLabel(QStringLiteral("&Factor de Conversión "), marco);
  // The buddy makes the ampersand a shortcut that moves the focus to the box; a label without one
  // shows the ampersand as text.
  etiquetaUnidad->setBuddy(unidad_);
  etiquetaFactor->setBuddy(factor_);
  cantidad_ = new QCheckBox(QStringLiteral("Transformar &Cantida de Obra "), marco);
  valor_ = new QCheckBox(p.TextoValorUnitario, marco);
  docs_ = new QCheckBox(QStringLiteral("Afectar &Documentos "), marco);
  cantidad_->setChecked(p.Valores.TransformarCantidad);
  valor_->setChecked(p.Valores.TransformarValorUnitario);
  docs_->setChecked(p.Valores.AfectarDocumentos);
  auto* rejilla = new QGridLayout(marco);
  rejilla->addWidget(new QLabel(QStringLiteral("Unidad Actual "), marco), 0, 0);
  rejilla->addWidget(actual, 0, 1);
  rejilla->addWidget(etiquetaUnidad, 1, 0);
  rejilla->addWidget(unidad_, 1, 1);
  rejilla->addWidget(etiquetaFactor, 2, 0);
  rejilla->addWidget(factor_, 2, 1);
  rejilla->addWidget(cantidad_, 3, 0, 1, 2);
  rejilla->addWidget(valor_, 4, 0, 1, 2);
  rejilla->addWidget(docs_, 5, 0, 1, 2);

  auto* nota = new QLabel(QStringLiteral(
      "El factor de conversión es el número por el cual hay que multiplicar la Unidad Actual para obtener una "
      "Unidad Requerida. Ej: si la Unidad Actual es [HORA] y la Requerida [DIA] el Factor es 8."), this);
  nota->setWordWrap(true);
  // The height of wrapped text depends on its width, so the width is fixed before the layout works
  // out the window's size.
  nota->setFixedWidth(330);

  auto* botones = FilaAceptarCancelar({}, QStringLiteral("Aceptar"));
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(marco);
  todo->addWidget(nota);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmTrans::ClickAceptar);
  adjustSize();
  CentrarFormulario(this);
}

void frmTrans::ClickAceptar() {
  // Stored before the factor is checked, so a refused attempt followed by a cancel still reports
  // what was typed, with DialogoAceptado at 0.
  ValoresTransformar& v = respuesta_.Valores;
  v.UnidadRequerida = unidad_->text();
  v.TransformarCantidad = cantidad_->isChecked();
  v.TransformarValorUnitario = valor_->isChecked();
  v.AfectarDocumentos = docs_->isChecked();
  const ValorCaja f = LeerCaja("frmTrans", "txtFactor", factor_->text());
  // A refused text is converted all the same, so that the factor returned matches the other boxes.
  v.FactorConversion = f.Valido ? f.Valor : ConvertirEnNumero(factor_->text());
  if (!f.Valido) {
    MostrarAviso(f.Rechazo);
    VolverACaja(factor_);
    return;
  }
  respuesta_.DialogoAceptado = -1;
  accept();
}

RespuestaTrans PedirTransformacion(const PeticionTrans& p, QWidget* padre) {
  frmTrans d(p, padre);
  EjecutarDialogo(d);
  // Respuesta() refers to a member of d; returning by value copies it before d is destroyed.
  return d.Respuesta();
}

}  // namespace velmara
