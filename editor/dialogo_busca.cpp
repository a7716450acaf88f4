/*
 * Builds the two search windows and runs them modally for their callers. A window copies the
 * values it is given, fills its controls from them and blanks the search text, which comes back
 * only when the accept handler reads the controls. An empty search text is therefore how a caller
 * recognises a cancelled search. The values shared between searches live in one static object,
 * which these functions never update from a window's result.
 */
#include "editor/dialogo_busca.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/estado_proceso.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
constexpr int TemaAyudaBusca = 8;

// The text starts selected, so typing replaces what was remembered from the last search.
QLineEdit* CajaTexto(QWidget* padre, const QString& texto) {
  auto* c = new QLineEdit(texto, padre);
  c->setMinimumWidth(320);
  c->selectAll();
  return c;
}

// Exists for the side effect of its initialiser, which hands the reset function to EstadoProceso
// during static initialisation; nothing reads the constant itself.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "busqueda_editor", &ReiniciarUltimaBusqueda);
}  // namespace

// The local static is built on the first call, so the initialisation order of other units does not
// matter.
ValoresBusqueda& UltimaBusqueda() {
  static ValoresBusqueda v;
  return v;
}
// Assigns over the same object, so references already obtained from UltimaBusqueda stay valid.
void ReiniciarUltimaBusqueda() { UltimaBusqueda() = ValoresBusqueda{}; }

PeticionBusca PeticionLocalizarRegistro(const QString& titulo, const QString& etiqueta) {
  PeticionBusca p;
  p.Titulo = titulo;
  p.Etiqueta = etiqueta;
  p.LargoMaximo = 9;
  p.MostrarOpciones = false;
  return p;
}

frmBusca::frmBusca(const ValoresBusqueda& v, const PeticionBusca& p, QWidget* padre)
    : DialogoEditor(p.Titulo, TemaAyudaBusca, padre), valores_(v) {
  setObjectName(QStringLiteral("frmBusca"));  // the help finds its section by this name
  texto_ = CajaTexto(this, v.TextoDialogoBuscar);
  // Qt cuts text already in the box to the limit: with 9, a remembered text of 12 characters keeps
  // its first 9.
  if (p.LargoMaximo > 0) texto_->setMaxLength(p.LargoMaximo);
  modo_ = new QCheckBox(QStringLiteral("&Culaquier orden de palabras "), this);
  atras_ = new QCheckBox(QStringLiteral("&Hacia atrás"), this);
  modo_->setChecked(v.BuscarEnCualquierOrden);
  atras_->setChecked(v.BuscarHaciaAtras);
  // Hidden boxes still hold the incoming options, and ClickAceptar reads them back unchanged.
  modo_->setVisible(p.MostrarOpciones);
  atras_->setVisible(p.MostrarOpciones);
  auto* opciones = new QHBoxLayout;
  opciones->addWidget(modo_);
  opciones->addWidget(atras_);
  opciones->addStretch();
  auto* botones = FilaAceptarCancelar();
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(new QLabel(p.Etiqueta, this));
  todo->addWidget(texto_);
  todo->addLayout(opciones);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmBusca::ClickAceptar);
  valores_.TextoDialogoBuscar.clear();  // until accepted
}

void frmBusca::ClickAceptar() {
  // Text of blanks alone trims to empty and so looks the same as a cancelled search.
  valores_.TextoDialogoBuscar = texto_->text().trimmed();
  valores_.BuscarEnCualquierOrden = modo_->isChecked();
  valores_.BuscarHaciaAtras = atras_->isChecked();
  accept();
}

frmReemplaza::frmReemplaza(const ValoresBusqueda& v, QWidget* padre)
    : DialogoEditor(QStringLiteral("Buscar y Reemplazar"), TemaAyudaBusca, padre), valores_(v) {
  setObjectName(QStringLiteral("frmReemplaza"));  // the help finds its section by this name
  texto_ = CajaTexto(this, v.TextoDialogoBuscar);
  reemplazo_ = CajaTexto(this, v.TextoReemplazo);
  palabras_ = new QCheckBox(QStringLiteral("&Palabras Completas"), this);
  palabras_->setChecked(v.PalabrasCompletas);
  auto* botones = FilaAceptarCancelar();
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(new QLabel(QStringLiteral("Escriba el texto a buscar "), this));
  todo->addWidget(texto_);
  todo->addWidget(new QLabel(QStringLiteral("Escriba el texto con que lo quiere reemplazar "), this));
  todo->addWidget(reemplazo_);
  todo->addWidget(palabras_);
  todo->addLayout(botones);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmReemplaza::ClickAceptar);
  // Only the search text is blanked; the replacement and the option keep their incoming values if
  // the window is cancelled.
  valores_.TextoDialogoBuscar.clear();
}

void frmReemplaza::ClickAceptar() {
  valores_.TextoDialogoBuscar = texto_->text().trimmed();
  // An empty replacement is accepted as it is.
  valores_.TextoReemplazo = reemplazo_->text().trimmed();
  valores_.PalabrasCompletas = palabras_->isChecked();
  accept();
}

ValoresBusqueda PedirBusqueda(const ValoresBusqueda& v, const PeticionBusca& p, QWidget* padre) {
  frmBusca d(v, p, padre);
  EjecutarDialogo(d);
  // The result is copied out before the local window, which owns the values, is destroyed.
  return d.Valores();
}

ValoresBusqueda PedirReemplazo(const ValoresBusqueda& v, QWidget* padre) {
  frmReemplaza d(v, padre);
  EjecutarDialogo(d);
  return d.Valores();
}

}  // namespace velmara
