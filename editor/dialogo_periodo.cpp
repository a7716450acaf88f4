/*
 * Asks for a start and an end date, or for everything, and returns the choice with an accepted
 * flag. Each of the two rows is a ListasFecha that the calendar button beside it can fill, and
 * resultado_ gathers the outcome of whichever button ends the dialog. ClickAceptar checks both
 * rows together and writes the period file before closing; ClickTodo skips both steps.
 * PedirPeriodo runs the window and reads resultado_ after it closes.
 */
#include "editor/dialogo_periodo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/ventana_calendario.h"
#include "kernel/archivos.h"
#include "kernel/fechas.h"
#include "kernel/puerta.h"
#include "platform/botones_dialogo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

PeriodoDlg::PeriodoDlg(const QString& PeriodoElegido, bool conTodo, QWidget* padre)
    : QDialog(padre), abrir_([this](PeticionFechaReg& p) { return MostrarCalendario(p, this); }) {
  setObjectName(QStringLiteral("PeriodoDlg"));  // the help finds its section by this name
  setWindowTitle(QStringLiteral("Período de proceso"));
  auto* marco = new QGroupBox(QStringLiteral(" Indique el período "), this);
  auto* rejilla = new QGridLayout(marco);
  rejilla->addWidget(new QLabel(QStringLiteral("Dia"), marco), 0, 1);
  rejilla->addWidget(new QLabel(QStringLiteral("Mes"), marco), 0, 2);
  rejilla->addWidget(new QLabel(QStringLiteral("Año"), marco), 0, 3);
  const QString rotulos[2] = {QStringLiteral("Desde "), QStringLiteral("Hasta ")};
  for (int i = 0; i < 2; ++i) {
    filas_[i].Crear(marco, QStringLiteral("(%1)").arg(i));
    calendario_[i] = new QPushButton(QStringLiteral(">>"), marco);
    calendario_[i]->setAutoDefault(false);
    calendario_[i]->setFixedWidth(calendario_[i]->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 20);
    rejilla->addWidget(new QLabel(rotulos[i], marco), i + 1, 0);
    rejilla->addWidget(filas_[i].Dia, i + 1, 1);
    rejilla->addWidget(filas_[i].Mes, i + 1, 2);
    rejilla->addWidget(filas_[i].Anio, i + 1, 3);
    rejilla->addWidget(calendario_[i], i + 1, 4);
    ConectarOrden(calendario_[i], QStringLiteral("PeriodoDlg|Calendario"), [this, i] { ClickCalendario(i); });
  }

  todo_ = new QPushButton(QStringLiteral("&Todo"), this);
  todo_->setVisible(conTodo);
  const auto [botones, aceptar, cancelar] = FilaAceptarCancelar(this, {todo_});
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(marco);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(todo_, QStringLiteral("PeriodoDlg|Todo"), this, &PeriodoDlg::ClickTodo);
  ConectarOrden(aceptar, QStringLiteral("PeriodoDlg|Aceptar"), this, &PeriodoDlg::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("PeriodoDlg|Cancelar"), this, &PeriodoDlg::ClickCancelar);

  resultado_.DialogoAceptado = 0;
  resultado_.PeriodoElegido = NormalizarPeriodo(PeriodoElegido, QString::fromStdString(FechaHoy()));
  // The normalised period has 17 characters, so left(8) and right(8) skip the dash:
  // "20240105-20240220" puts 20240105 in the first row and 20240220 in the second.
  filas_[0].Mostrar(resultado_.PeriodoElegido.left(8));
  filas_[1].Mostrar(resultado_.PeriodoElegido.right(8));
  adjustSize();
  CentrarFormulario(this);
}

void PeriodoDlg::ClickCalendario(int fila) {
  // Both dates are read before the calendar opens, and afterwards both rows are shown again, the
  // other one with the date it had. An empty answer means no date was chosen and leaves the rows
  // alone.
  const QString fechas[2] = {filas_[0].Fecha(), filas_[1].Fecha()};
  PeticionFechaReg p = PeticionJuntoBoton(this, calendario_[fila], fechas[fila]);
  const QString elegida = abrir_(p);
  if (elegida.isEmpty()) return;
  for (int i = 0; i < 2; ++i) filas_[i].Mostrar(i == fila ? elegida : fechas[i]);
}

void PeriodoDlg::ClickAceptar() {
  // Both rows are adjusted before either is read, because the check needs the two dates together.
  filas_[0].AjustarSeleccion();
  filas_[1].AjustarSeleccion();
  const ComprobacionFechas c = ComprobarPeriodo(filas_[0].Leer(), filas_[1].Leer());
  if (!c.Aceptada()) {
    MsgBox(c.Mensaje);
    // The check says which row and which list in it to correct. Returning here keeps the dialog
    // open with resultado_ unchanged.
    filas_[c.Fila].Enfocar(c.Lista);
    return;
  }
  resultado_.PeriodoElegido = c.Valor;
  // The file is a record for the user; the period itself goes back to the caller even
  // when it cannot be written.
  if (!GrabarPeriodo(c.Valor))
    MsgBox(TextoFalloReemplazo(RutaPeriodo(), QStringLiteral("No fue posible grabar el archivo ") + RutaPeriodo()),
           Msg::Exclamacion);
  resultado_.DialogoAceptado = -1;
  accept();
}

void PeriodoDlg::ClickTodo() {
  resultado_.PeriodoElegido = QStringLiteral("TODO");
  resultado_.DialogoAceptado = -1;
  accept();
}

// Only the flag is set, so PeriodoElegido still carries the normalised period the dialog opened
// on.
void PeriodoDlg::ClickCancelar() {
  resultado_.DialogoAceptado = 0;
  reject();
}

void PeriodoDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    ClickCancelar();
    return;
  }
  // F1: the period has no help number of its own; its name picks its section.
  if (e->key() == Qt::Key_F1 && ServiciosFechas().MostrarAyuda) {
    ServiciosFechas().MostrarAyuda(0, objectName());
    return;
  }
  QDialog::keyPressEvent(e);
}

ResultadoPeriodo PedirPeriodo(const QString& PeriodoElegido, bool conTodo, QWidget* padre) {
  PeriodoDlg d(PeriodoElegido, conTodo, padre);
  EjecutarDialogo(d);
  ResultadoPeriodo r = d.Resultado();
  // The window can also close without passing through ClickCancelar, so the dialog's own result
  // has the last word on the flag.
  if (d.result() != QDialog::Accepted) r.DialogoAceptado = 0;
  return r;
}

}  // namespace velmara
