/*
 * Lets the user edit the two dates of a schedule comparison and hands the outcome back as a plain
 * struct. The constructor fills the boxes from the dates given and keeps them in cargadas_,
 * against which acceptance later decides whether anything changed. Typing, the calendar buttons
 * and the apply button alter just the text boxes; resultado_ takes new dates in ClickAceptar, once
 * ComprobarFechasCronograma has passed both texts. PedirFechasCronograma wraps the exchange, so a
 * caller gets its own dates back unless the dialog ended accepted.
 */
#include "editor/fechas_cronograma.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogo_comun.h"
#include "editor/ventana_calendario.h"
#include "kernel/almacen.h"
#include "kernel/fechas.h"
#include "kernel/puerta.h"
#include "platform/botones_dialogo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {
constexpr int TemaAyudaCronograma = 22;
}

FechasCrono::FechasCrono(const FechasCronogramaReg& fechas, const QString& FechaCorteAvance,
                                                 const QString& titulo, const QString& rotuloFin, QWidget* padre)
    : QDialog(padre, Qt::Tool), cargadas_(fechas), corte_(FechaCorteAvance),
      abrir_([this](PeticionFechaReg& p) { return MostrarCalendario(p, this); }) {
  setObjectName(QStringLiteral("FechasCrono"));  // the help finds its section by this name
  setWindowTitle(titulo.isEmpty() ? QStringLiteral("Fechas del Cronograma") : titulo);
  auto* rejilla = new QGridLayout;
  const QString rotulos[2] = {QStringLiteral("Fecha Inicio "),
                              rotuloFin.isEmpty() ? QStringLiteral("Fecha Proyección") : rotuloFin};
  // Index 0 is the start and 1 the end in texto_, in calendario_ and in the Fila of a refused
  // check, so the row order here must not change alone.
  for (int i = 0; i < 2; ++i) {
    texto_[i] = new QLineEdit(this);
    texto_[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    texto_[i]->setAlignment(Qt::AlignRight);
    texto_[i]->setFixedWidth(texto_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
    SeleccionarAlEntrar(texto_[i]);
    calendario_[i] = new QPushButton(QStringLiteral(">>"), this);
    // Qt makes dialog buttons auto-default, and Enter in a date box could then open the calendar
    // instead of accepting.
    calendario_[i]->setAutoDefault(false);
    calendario_[i]->setFixedWidth(calendario_[i]->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 20);
    rejilla->addWidget(new QLabel(rotulos[i], this), i, 0);
    rejilla->addWidget(texto_[i], i, 1);
    rejilla->addWidget(calendario_[i], i, 2);
    ConectarOrden(calendario_[i], QStringLiteral("FechasCrono|Calendario"), [this, i] { ClickCalendario(i); });
  }
  rotuloAplicar_ = new QLabel(QStringLiteral("Fecha Actualización Zelto: "), this);
  aplicar_ = new QPushButton(QStringLiteral("A&plicar"), this);
  aplicar_->setAutoDefault(false);
  rejilla->addWidget(rotuloAplicar_, 2, 0, 1, 2);
  rejilla->addWidget(aplicar_, 2, 2);

  const auto [botones, aceptar, cancelar] = FilaAceptarCancelar(this);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(rejilla);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(aplicar_, QStringLiteral("FechasCrono|Aplicar"), this, &FechasCrono::ClickAplicar);
  ConectarOrden(aceptar, QStringLiteral("FechasCrono|Aceptar"), this, &FechasCrono::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("FechasCrono|Cancelar"), this, &FechasCrono::ClickCancelar);

  resultado_.DialogoAceptado = 0;
  resultado_.Fechas = fechas;
  texto_[0]->setText(fechas.FechaInicioComparacion);
  texto_[1]->setText(fechas.FechaFinComparacion);
  // Without a valid cut-off date the button stays off, since ClickAplicar copies corte_ into the
  // box unchecked.
  if (corte_.size() != 8 || !ValidarFecha(corte_.toStdString())) {
    aplicar_->setEnabled(false);
    rotuloAplicar_->setEnabled(false);
  } else {
    rotuloAplicar_->setText(QStringLiteral("Fecha de actualización Zelto: ") + corte_);
  }
  // The label may just have grown by the date, so the size is settled before centring uses it.
  adjustSize();
  CentrarFormulario(this);
}

void FechasCrono::ClickAplicar() { texto_[1]->setText(corte_); }

void FechasCrono::ClickCalendario(int i) {
  // The calendar opens on the date the dialog was given, not on what has been typed.
  const QString guardada = i == 0 ? cargadas_.FechaInicioComparacion : cargadas_.FechaFinComparacion;
  PeticionFechaReg p = PeticionJuntoBoton(this, calendario_[i], guardada);
  const QString elegida = abrir_(p);
  // An empty answer from the calendar leaves the box as it was, typed text included.
  if (!elegida.isEmpty()) texto_[i]->setText(elegida);
}

void FechasCrono::ClickAceptar() {
  const ComprobacionFechas c = ComprobarFechasCronograma(texto_[0]->text(), texto_[1]->text());
  if (!c.Aceptada()) {
    MsgBox(c.Mensaje, Msg::Informacion);
    texto_[c.Fila]->setFocus(Qt::OtherFocusReason);
    texto_[c.Fila]->selectAll();
    return;
  }
  // Valor is start, dash, end: 20240101-20240630 gives 20240101 from the left and 20240630 from
  // the right.
  resultado_.Fechas.FechaInicioComparacion = c.Valor.left(8);
  resultado_.Fechas.FechaFinComparacion = c.Valor.right(8);
  // Measured against the dates given, so a date altered and then typed back counts as unchanged
  // and leaves the store's mark alone.
  resultado_.Cambiadas = resultado_.Fechas.FechaInicioComparacion != cargadas_.FechaInicioComparacion ||
                         resultado_.Fechas.FechaFinComparacion != cargadas_.FechaFinComparacion;
  resultado_.DialogoAceptado = -1;
  if (resultado_.Cambiadas) Almacen().AlmacenSinGrabar = -1;
  accept();
}

void FechasCrono::ClickCancelar() {
  resultado_.DialogoAceptado = 0;
  reject();
}

void FechasCrono::keyPressEvent(QKeyEvent* e) {
  // Caught before QDialog sees it, so that Escape also resets DialogoAceptado through
  // ClickCancelar.
  if (e->key() == Qt::Key_Escape) {
    ClickCancelar();
    return;
  }
  if (e->key() == Qt::Key_F1 && ServiciosFechas().MostrarAyuda) {
    ServiciosFechas().MostrarAyuda(TemaAyudaCronograma, objectName());
    return;
  }
  QDialog::keyPressEvent(e);
}

ResultadoCronograma PedirFechasCronograma(const FechasCronogramaReg& fechas, const QString& FechaCorteAvance,
                                          const QString& titulo, const QString& rotuloFin, QWidget* padre) {
  FechasCrono d(fechas, FechaCorteAvance, titulo, rotuloFin, padre);
  EjecutarDialogo(d);
  ResultadoCronograma r = d.Resultado();
  // Closing the window by its frame rejects the dialog without passing through ClickCancelar; this
  // covers that way out too.
  if (d.result() != QDialog::Accepted) {
    r.DialogoAceptado = 0;
    r.Fechas = fechas;
    r.Cambiadas = false;
  }
  return r;
}

}  // namespace velmara
