/*
 * Asks for a range of records by the codes of its two ends. Each row joins a record number, its
 * label and a code box; Mostrar sets all three, and eventFilter updates them as the user types,
 * steps or leaves a box. The lookups and range rules are free functions that need no widgets.
 * ClickAceptar checks both codes afresh, and respuesta_ is assigned only when they pass.
 */
#include "editor/dialogo_limites.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
constexpr int TemaAyudaLimites = 8;
}

// Brings each end into the file separately: from 0 to 50 with 20 records becomes 1 to 20. It does
// not swap ends given in reverse; ComprobarLimites does that on acceptance.
LimitesRango LimitesIniciales(NumeroRegistro desde, NumeroRegistro hasta, NumeroRegistro total) {
  LimitesRango r{desde, hasta};
  if (r.RegistroDesde <= 0) r.RegistroDesde = 1;
  if (r.RegistroHasta > total) r.RegistroHasta = total;
  if (r.RegistroDesde > total) r.RegistroDesde = total;
  if (r.RegistroHasta <= 0) r.RegistroHasta = 1;
  return r;
}

NumeroRegistro RegistroDeCodigo(const IndiceCodigos& indice, const QString& codigo) {
  const QString t = codigo.trimmed();
  // A blank code gives 0, the same value ComprobarLimites takes to mean that the code does not
  // exist.
  if (t.isEmpty()) return 0;
  return IndiceBuscarCodigo(indice, ACp1252(t));
}

QString CodigoDeRegistro(const IndiceCodigos& indice, NumeroRegistro n) {
  // Guards the index read. Record 0, the result of a failed lookup, therefore shows as an empty
  // code.
  if (n < 1 || n > indice.Capacidad()) return QString();
  return DeCp1252(RecortarEspacios(IndiceLeerCodigo(indice, n)));
}

// A step that would leave the range returns n unchanged: with 20 records, Down at 20 stays at 20
// and Up at 1 stays at 1. From 0, after a failed lookup, Down goes to 1. Ctrl+Home gives 0 when
// there are no records.
NumeroRegistro PasoLimite(NumeroRegistro n, int tecla, bool control, NumeroRegistro total) {
  if (control && tecla == Qt::Key_Home) return total > 0 ? 1 : 0;
  if (control && tecla == Qt::Key_End) return total;
  if (!control && tecla == Qt::Key_Up && n > 1) return n - 1;
  if (!control && tecla == Qt::Key_Down && n < total) return n + 1;
  return n;
}

ComprobacionLimites ComprobarLimites(const IndiceCodigos& indice, const QString& codigo0, const QString& codigo1) {
  ComprobacionLimites c;
  const QString codigos[2] = {codigo0, codigo1};
  NumeroRegistro n[2];
  for (int i = 0; i < 2; ++i) {
    n[i] = RegistroDeCodigo(indice, codigos[i]);
    // Stops at the first code that fails, so with two bad codes the message and Caja refer to the
    // first box.
    if (n[i] == 0) {
      c.Mensaje = QStringLiteral("El Código ") + codigos[i] + QStringLiteral(" no existe");
      c.Caja = i;
      return c;
    }
  }
  // The order is that of the record numbers, not of the codes: ends found at records 7 and 3 give
  // the range 3 to 7.
  c.Rango = n[1] < n[0] ? LimitesRango{n[1], n[0]} : LimitesRango{n[0], n[1]};
  return c;
}

frmLimites::frmLimites(const IndiceCodigos& indice, NumeroRegistro desde, NumeroRegistro hasta,
                       NumeroRegistro total, QWidget* padre)
    : DialogoEditor(QStringLiteral("Marcación de un Rango"), TemaAyudaLimites, padre), indice_(indice), total_(total) {
  setObjectName(QStringLiteral("frmLimites"));  // the help finds its section by this name
  auto* marco = new QGroupBox(QStringLiteral(" Elija el rango "), this);
  auto* rejilla = new QGridLayout(marco);
  rejilla->addWidget(new QLabel(QStringLiteral("Registro No."), marco), 0, 0);
  for (int i = 0; i < 2; ++i) {
    numero_[i] = new QLabel(marco);
    numero_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numero_[i]->setMinimumWidth(70);
    numero_[i]->setFrameShape(QFrame::Panel);
    numero_[i]->setFrameShadow(QFrame::Sunken);
    codigo_[i] = new QLineEdit(marco);
    codigo_[i]->setMaxLength(9);
    // The dialog sees the keys before the box does, which lets it take Enter and the stepping keys
    // for itself.
    codigo_[i]->installEventFilter(this);
    rejilla->addWidget(numero_[i], i + 1, 0);
    rejilla->addWidget(codigo_[i], i + 1, 1);
  }
  auto* botones = FilaAceptarCancelar();
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(marco);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmLimites::ClickAceptar);

  const LimitesRango r = LimitesIniciales(desde, hasta, total);
  Mostrar(0, r.RegistroDesde);
  Mostrar(1, r.RegistroHasta);
}

void frmLimites::Mostrar(int i, NumeroRegistro n) {
  registro_[i] = n;
  numero_[i]->setText(QString::number(n));
  codigo_[i]->setText(CodigoDeRegistro(indice_, n));
}

bool frmLimites::eventFilter(QObject* o, QEvent* e) {
  for (int i = 0; i < 2; ++i) {
    if (o != codigo_[i]) continue;
    if (e->type() == QEvent::FocusOut) {
      // Leaving a box updates just the number. The text stays as typed, so a wrong code remains
      // there to be corrected and to be quoted in the refusal.
      registro_[i] = RegistroDeCodigo(indice_, codigo_[i]->text());
      numero_[i]->setText(QString::number(registro_[i]));
    } else if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const bool control = k->modifiers() & Qt::ControlModifier;
      const int tecla = k->key();
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Enter here looks the code up and rewrites the row; an unknown code shows 0 and an empty
        // box. Returning true keeps the key from the dialog, which would press Aceptar.
        Mostrar(i, RegistroDeCodigo(indice_, codigo_[i]->text()));
        return true;
      }
      const bool paso = (!control && (tecla == Qt::Key_Up || tecla == Qt::Key_Down)) ||
                        (control && (tecla == Qt::Key_Home || tecla == Qt::Key_End));
      if (paso) {
        // Steps from the last record resolved for this row, not from text typed since then.
        Mostrar(i, PasoLimite(registro_[i], tecla, control, total_));
        return true;
      }
    }
  }
  return DialogoEditor::eventFilter(o, e);
}

void frmLimites::ClickAceptar() {
  // Works from the texts rather than registro_, so a code typed but not yet looked up counts too.
  const ComprobacionLimites c = ComprobarLimites(indice_, codigo_[0]->text().trimmed(), codigo_[1]->text().trimmed());
  if (!c.Mensaje.isEmpty()) {
    MsgBox(c.Mensaje, Msg::Exclamacion);
    // Puts the keyboard in the box whose code was refused; the dialog stays open.
    codigo_[c.Caja]->setFocus();
    return;
  }
  respuesta_ = c.Rango;
  accept();
}

LimitesRango PedirLimites(const IndiceCodigos& indice, NumeroRegistro desde, NumeroRegistro hasta,
                          NumeroRegistro total, QWidget* padre) {
  frmLimites d(indice, desde, hasta, total, padre);
  EjecutarDialogo(d);
  return d.Respuesta();
}

}  // namespace velmara
