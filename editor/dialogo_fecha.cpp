/*
 * Asks for one date by lists, calendar or the "Hoy" button. ListasFecha turns a date text into
 * three list selections and back, and fechaDlg runs the conversation around it. A day picked in
 * the calendar only refreshes the lists and still has to be accepted, while "Hoy" answers and
 * closes at once. Accepting checks the texts shown and, when they are refused, keeps the dialog
 * open on the list at fault. PedirFechaProceso gives an empty text unless the dialog was accepted.
 */
#include "editor/dialogo_fecha.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogo_comun.h"
#include "editor/ventana_calendario.h"
#include "kernel/fechas.h"
#include "kernel/puerta.h"
#include "platform/botones_dialogo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {

QString Hoy() { return QString::fromStdString(FechaHoy()); }

constexpr int TemaAyudaFecha = 8;

// Enter in a list whose typed beginning shows a completion takes that completion and
// goes on to the dialog's default button, as Enter does everywhere else in the dialog
// (the box alone would take the first Enter for the completion). Only a completion of what
// was typed: a text selected whole (after a refusal the keyboard comes back to the list
// with its text selected) is no beginning, and the completer may still hold the list's
// first item from the list's last change.
class EnterCompleta final : public QObject {
 public:
  // The list is the filter's parent, so it deletes the filter with itself and lista_ stays valid
  // for the filter's life.
  explicit EnterCompleta(QComboBox* lista) : QObject(lista), lista_(lista) {}

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override {
    if (objeto != lista_ || e->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    QLineEdit* texto = lista_->lineEdit();
    const QCompleter* c = lista_->completer();
    if (!texto || !c || !texto->hasSelectedText()) return false;
    const QString escrito = texto->text().left(texto->selectionStart());
    const QString completo = c->currentCompletion();
    // With an item "Septiembre" and "sep" typed, the box shows the rest selected: the typed part
    // is "sep", it matches the completer's prefix, and the selection reaches the end. The whole
    // item then replaces the text, in the list's own letter case, which AjustarSeleccion needs to
    // find it.
    if (!escrito.isEmpty() && c->completionPrefix().compare(escrito, Qt::CaseInsensitive) == 0 &&
        completo.startsWith(escrito, Qt::CaseInsensitive) &&
        texto->selectionStart() + texto->selectedText().size() == texto->text().size())
      texto->setText(completo);
    // The key is not consumed even after completing, so Enter goes on its way with the full text
    // already in the box.
    return false;
  }

 private:
  QComboBox* lista_;
};

QComboBox* Lista(QWidget* padre, const QStringList& items, int ancho) {
  auto* c = new QComboBox(padre);
  c->setEditable(true);
  // Without this, Enter would add typed text to the list, and AjustarSeleccion would then find it
  // as if it were an item.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(items);
  c->setMaxVisibleItems(12);
  c->setMinimumWidth(ancho);
  c->installEventFilter(new EnterCompleta(c));  // the box hands its keys to its text
  SeleccionarAlEntrar(c);
  return c;
}

}  // namespace

void ListasFecha::Crear(QWidget* padre, const QString& fila) {
  const int ancho = padre->fontMetrics().horizontalAdvance(QStringLiteral("Septiembre")) + 40;
  Dia = Lista(padre, ListaDias(), padre->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 40);
  Mes = Lista(padre, ListaMeses(), ancho);
  Anio = Lista(padre, ListaAnios(), padre->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
  Dia->setObjectName(QStringLiteral("Dia") + fila);
  Mes->setObjectName(QStringLiteral("Mes") + fila);
  Anio->setObjectName(QStringLiteral("Anio") + fila);
}

void ListasFecha::Mostrar(const QString& fecha) {
  const FilaFecha f = FilaDeFecha(fecha);
  // The years are refilled for each date, so one added for an earlier date does not pile up; days
  // and months are fixed lists and only change their selection.
  Anio->clear();
  Anio->addItems(f.Anios);
  Anio->setCurrentIndex(ElegidoEnLista(f.Anios, f.Anio));
  Mes->setCurrentIndex(ElegidoEnLista(ListaMeses(), f.Mes));
  Dia->setCurrentIndex(ElegidoEnLista(ListaDias(), f.Dia));
}

FilaFecha ListasFecha::Leer() const {
  FilaFecha f;
  f.Dia = Dia->currentText();
  f.Mes = Mes->currentText();
  f.Anio = Anio->currentText();
  // The year items go along with the texts because Mostrar may have changed them for the date
  // shown.
  for (int i = 0; i < Anio->count(); ++i) f.Anios << Anio->itemText(i);
  return f;
}

void ListasFecha::AjustarSeleccion() {
  for (QComboBox* c : {Dia, Mes, Anio}) {
    const QString texto = c->currentText();
    const int i = c->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Selecting -1 empties the edit text, so what the user typed is kept beforehand and put back.
    // It must survive for Leer to check it and for the user to correct it.
    c->setCurrentIndex(i);
    if (i < 0) c->setEditText(texto);
  }
}

QString ListasFecha::Fecha() const {
  const int a = Anio->currentIndex() >= 0 ? Anio->currentText().toInt() : 0;
  // Positions count from 0, so month index 2 and day index 4 with year 2024 give "20240305". A
  // list without a selection has index -1, which becomes 0.
  return DiaCalendario{a, Mes->currentIndex() + 1, Dia->currentIndex() + 1}.Texto();
}

void ListasFecha::Enfocar(CampoFecha lista) const {
  QComboBox* c = lista == CampoFecha::Dia ? Dia : lista == CampoFecha::Mes ? Mes : Anio;
  c->setFocus(Qt::OtherFocusReason);
  if (QLineEdit* texto = c->lineEdit()) texto->selectAll();
}

PeticionFechaReg PeticionJuntoBoton(QDialog* dialogo, QWidget* boton, const QString& fecha) {
  PeticionFechaReg p;
  p.Fecha = fecha;
  p.Compacto = -1;
  p.Fuente = ServiciosFechas().FuenteSerif;
  p.Tamano = 7;
  // The button's rectangle is relative to the inside of the dialog, while the dialog's own two
  // rectangles are in screen coordinates; UbicacionJuntoBoton takes both kinds.
  const QRect enCliente(boton->mapTo(dialogo, QPoint(0, 0)), boton->size());
  const QPoint donde = UbicacionJuntoBoton(dialogo->frameGeometry(), dialogo->geometry(), enCliente);
  p.Izquierda = donde.x();
  p.Arriba = donde.y();
  return p;
}

fechaDlg::fechaDlg(const QString& FechaElegida, const QString& titulo, QWidget* padre)
    : QDialog(padre), abrir_([this](PeticionFechaReg& p) { return MostrarCalendario(p, this); }) {
  setObjectName(QStringLiteral("fechaDlg"));  // the help finds its section by this name
  setWindowTitle(titulo.isEmpty() ? QStringLiteral("Fecha de Proceso") : titulo);
  auto* marco = new QGroupBox(QStringLiteral(" Indique la Fecha "), this);
  listas_.Crear(marco);
  calendario_ = new QPushButton(QStringLiteral(">>"), marco);
  calendario_->setAutoDefault(false);
  calendario_->setFixedWidth(calendario_->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 20);
  auto* rejilla = new QGridLayout(marco);
  rejilla->addWidget(new QLabel(QStringLiteral("Dia"), marco), 0, 0);
  rejilla->addWidget(new QLabel(QStringLiteral("Mes"), marco), 0, 1);
  rejilla->addWidget(new QLabel(QStringLiteral("Año"), marco), 0, 2);
  rejilla->addWidget(listas_.Dia, 1, 0);
  rejilla->addWidget(listas_.Mes, 1, 1);
  rejilla->addWidget(listas_.Anio, 1, 2);
  rejilla->addWidget(calendario_, 1, 3);

  auto* hoy = new QPushButton(QStringLiteral("&Hoy"), this);
  const auto [botones, aceptar, cancelar] = FilaAceptarCancelar(this, {hoy});
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(marco);
  todo->addLayout(botones);
  // Ties the window to the size its layout asks for, so the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // This class derives from QDialog, not DialogoEditor, so it has no ClaveOrden: the gate keys are
  // written out and keyPressEvent handles Esc and F1 itself.
  ConectarOrden(calendario_, QStringLiteral("fechaDlg|Calendario"), this, &fechaDlg::ClickCalendario);
  ConectarOrden(hoy, QStringLiteral("fechaDlg|Hoy"), this, &fechaDlg::ClickHoy);
  ConectarOrden(aceptar, QStringLiteral("fechaDlg|Aceptar"), this, &fechaDlg::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("fechaDlg|Cancelar"), this, &fechaDlg::ClickCancelar);

  // The answer starts as the date shown, which is why cancelling has to clear it.
  fechaElegida_ = FechaONormal(FechaElegida, Hoy());
  listas_.Mostrar(fechaElegida_);
  adjustSize();
  CentrarFormulario(this);
}

void fechaDlg::ClickCalendario() {
  PeticionFechaReg p = PeticionJuntoBoton(this, calendario_, listas_.Fecha());
  const QString elegida = abrir_(p);
  // An empty result means no day was chosen, and the lists stay as they were.
  if (!elegida.isEmpty()) listas_.Mostrar(elegida);
}

void fechaDlg::ClickHoy() {
  // The lists are neither read nor checked here, so an unfinished entry in them does not matter.
  fechaElegida_ = Hoy();
  accept();
}

void fechaDlg::ClickAceptar() {
  // Matches typed texts with their items first; the texts themselves do not change, so Leer still
  // returns what the user sees.
  listas_.AjustarSeleccion();
  const ComprobacionFechas c = ComprobarFechaProceso(listas_.Leer());
  if (!c.Aceptada()) {
    MsgBox(c.Mensaje);
    listas_.Enfocar(c.Lista);
    return;
  }
  fechaElegida_ = c.Valor;
  accept();
}

void fechaDlg::ClickCancelar() {
  // Cleared before closing, so that FechaElegida() is already empty when the modal run ends.
  fechaElegida_.clear();
  reject();
}

void fechaDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // QDialog's own handling of Esc would close without clearing the date, so the key takes the
    // same path as the button.
    ClickCancelar();
    return;
  }
  if (e->key() == Qt::Key_F1 && ServiciosFechas().MostrarAyuda) {
    ServiciosFechas().MostrarAyuda(TemaAyudaFecha, objectName());
    return;
  }
  QDialog::keyPressEvent(e);
}

QString PedirFechaProceso(const QString& FechaElegida, const QString& titulo, QWidget* padre) {
  fechaDlg d(FechaElegida, titulo, padre);
  // The result code decides, not the date, because closing by the window's box does not pass
  // through ClickCancelar.
  if (EjecutarDialogo(d) != QDialog::Accepted) return QString();
  return d.FechaElegida();
}

}  // namespace velmara
