/*
 * Runs three small pop-ups whose answers each come down to one integer: a command's number, a
 * count of records or a choice about the order. Each Pedir function builds its dialog on the
 * stack, runs it with EjecutarDialogo and then reads the result member. That member starts at 0
 * and AlCancelar puts it back to 0, so a cancelled dialog asks nothing of the caller. Handlers
 * store the value before accept() closes the dialog.
 */
#include "editor/dialogo_varios.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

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
constexpr int TemaAyudaNuevos = 8;
constexpr int TemaAyudaOrdenPre = 13;
constexpr int kIzquierdaVarios = 8;
// A minimum: a caption of 200 pixels makes every button 230 wide, as 30 are added to the text.
constexpr int kAnchoVarios = 220;
}  // namespace

// --- Comandos Varios -----------------------------------------------------------------

DisposicionVarios CalcularDisposicionVarios(const PeticionVarios& p) {
  // Works on numbers alone, without a window. With 25-pixel buttons and the entries shown, hidden,
  // shown, the tops are 8, -1 and 39 and the inner height is 72.
  DisposicionVarios d;
  d.AltoBoton = p.AltoBotonVarios > 0 ? p.AltoBotonVarios : kAltoDisenoVarios;
  int k = 0;
  for (int i = 0; i < p.TextosComandosVarios.size(); ++i) {
    // The list of flags may be shorter than the list of texts; entries beyond its end count as
    // shown.
    const bool oculto = size_t(i) < p.OcultosComandosVarios.size() && p.OcultosComandosVarios[size_t(i)];
    if (oculto) {
      // The -1 keeps Arriba in step with the entries, while k stands still so that the next button
      // closes the gap.
      d.Arriba.push_back(-1);
      continue;
    }
    ++k;
    d.Arriba.push_back(kArribaVarios + (k - 1) * (d.AltoBoton + 6));
  }
  // Each button brings a gap of 6 below it; the last one's is taken off, leaving the same margin
  // at the bottom as at the top.
  d.AltoInterior = k * (d.AltoBoton + 6) + 2 * kArribaVarios - 6;
  return d;
}

Varios::Varios(const PeticionVarios& p, QWidget* padre) : DialogoEditor(QStringLiteral("Comandos Varios"), 0, padre) {
  const DisposicionVarios d = CalcularDisposicionVarios(p);
  int ancho = kAnchoVarios;
  // Hidden entries are measured too, so a long hidden caption also widens the column.
  for (const QString& t : p.TextosComandosVarios) ancho = std::max(ancho, fontMetrics().horizontalAdvance(t) + 30);
  for (int i = 0; i < p.TextosComandosVarios.size(); ++i) {
    auto* b = new QPushButton(p.TextosComandosVarios[i], this);
    // The button with the focus is the one Enter presses, and looks it.
    b->setAutoDefault(true);
    // A hidden entry still gets its button, so that botones_ keeps one element per entry and the
    // numbers passed to ClickComando stay those of the request.
    b->setVisible(d.Arriba[size_t(i)] >= 0);
    if (d.Arriba[size_t(i)] >= 0) b->setGeometry(kIzquierdaVarios, d.Arriba[size_t(i)], ancho, d.AltoBoton);
    // The index is captured by value, as the loop variable is gone by the time of the click;
    // entries are numbered from 1.
    ConectarOrden(b, ClaveOrden(QStringLiteral("Comando")), [this, i] { ClickComando(i + 1); });
    botones_.push_back(b);
  }
  setFixedSize(ancho + 2 * kIzquierdaVarios, std::max(d.AltoInterior, 1));
  // A list of commands worked by keyboard: the entry with the focus is marked from the
  // start, not only after a Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
  CentrarFormulario(this);
}

void Varios::ClickComando(int entrada) {
  // An entry out of range or hidden is ignored and the dialog stays open. isHidden() looks at the
  // button's own flag, so the test also holds before the window is shown, when isVisible() would
  // be false for every button.
  if (entrada < 1 || entrada > int(botones_.size()) || botones_[size_t(entrada - 1)]->isHidden()) return;
  comando_ = entrada;
  accept();
}

int PedirComandoVarios(const PeticionVarios& p, QWidget* padre) {
  Varios d(p, padre);
  EjecutarDialogo(d);
  return d.ComandoVarios();
}

// --- Insertar Empleados --------------------------------------------------------------

std::int32_t CantidadDeTexto(const QString& texto) {
  const double v = std::nearbyint(ValorInicial(ACp1252(texto)));  // the default mode rounds halves to even
  // Written as a negated range so that a NaN fails it too. Converting a double outside the range
  // to an integer is undefined, so 3000000000 gives 0 here and never reaches the cast.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
  return std::int32_t(v);
}

frmNuevos::frmNuevos(QWidget* padre) : DialogoEditor(QStringLiteral("Insertar Empleados"), TemaAyudaNuevos, padre) {
  setObjectName(QStringLiteral("frmNuevos"));  // the help finds its section by this name
  caja_ = new QLineEdit(QStringLiteral("1"), this);
  caja_->setObjectName(QStringLiteral("txtCantidad"));
  caja_->setAlignment(Qt::AlignRight);
  caja_->setFixedWidth(80);
  // With the proposed 1 selected, the first digit typed replaces it.
  caja_->selectAll();
  auto* linea = new QHBoxLayout;
  linea->addWidget(new QLabel(QStringLiteral("Digite el número de registros a insertar "), this));
  linea->addWidget(caja_);
  auto* botones = FilaAceptarCancelar();
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(linea);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmNuevos::ClickAceptar);
  adjustSize();
  CentrarFormulario(this);
}

void frmNuevos::ClickAceptar() {
  // Through the table of the dialogs' boxes: a count kept in 16 bits (a text that is no
  // number is 0, which inserts nothing).
  const ValorCaja v = LeerCaja("frmNuevos", "txtCantidad", caja_->text());
  // A refusal leaves cantidad_ as it was and the dialog open, with the user sent back to the box.
  if (!v.Valido) {
    MostrarAviso(v.Rechazo);
    VolverACaja(caja_);
    return;
  }
  cantidad_ = std::int32_t(v.Valor);
  accept();
}

std::int32_t PedirCantidadNuevos(QWidget* padre) {
  frmNuevos d(padre);
  EjecutarDialogo(d);
  return d.CantidadNuevos();
}

// --- Orden Predeterminado ------------------------------------------------------------

QString TextoOrdenPredeterminado() {
  return QStringLiteral("Elijar [Fijar] para que el programa guarde ") +
         QStringLiteral("el orden actual de los elementos como Orden ") +
         QStringLiteral("Predeterminado o elija [Aplicar] para darle ") +
         QStringLiteral("a los elementos el orden que haya fijado ") +
         QStringLiteral("previamente como Orden Predeterminado. ");
}

OrdenPre::OrdenPre(QWidget* padre) : DialogoEditor(QStringLiteral("Orden Predeterminado"), TemaAyudaOrdenPre, padre) {
  setObjectName(QStringLiteral("OrdenPre"));  // the help finds its section by this name
  // This replaces the whole set of flags: the window keeps a title bar but asks for no close
  // button or system menu. It is done before the window is shown, because changing the flags hides
  // a visible one.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* texto = new QLabel(TextoOrdenPredeterminado(), this);
  texto->setWordWrap(true);
  texto->setFixedWidth(300);
  auto* fijar = new QPushButton(QStringLiteral("&Fijar"), this);
  auto* aplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  auto* botones = new QHBoxLayout;
  botones->addWidget(fijar);
  botones->addWidget(aplicar);
  botones->addWidget(cancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(texto);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // There is no accept button to name, since two buttons answer. Cancelar is handed to the base
  // class and gets no handler here.
  FijarBotones(nullptr, cancelar);
  ConectarOrden(fijar, ClaveOrden(QStringLiteral("Fijar")), [this] { Elegir(1); });
  ConectarOrden(aplicar, ClaveOrden(QStringLiteral("Aplicar")), [this] { Elegir(2); });
  adjustSize();
  CentrarFormulario(this);
}

void OrdenPre::Elegir(int respuesta) {
  // A 0 leaves by reject() and is also what AlCancelar stores, so both ways of cancelling give the
  // same answer.
  respuesta_ = respuesta;
  if (respuesta == 0) reject();
  else accept();
}

int PedirOrdenPredeterminado(QWidget* padre) {
  OrdenPre d(padre);
  EjecutarDialogo(d);
  return d.DialogoAceptado();
}

}  // namespace velmara
