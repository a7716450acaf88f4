/*
 * Asks for passwords and edits the operators' rights. VentanaClaveAcceso passes each typed
 * password to the check its caller supplies and closes after a success or the third failure, while
 * VentanaClaveNueva only collects a text, which PedirClaveNueva hands on. VentanaPermisos works
 * directly on the matrix in Permisos(): MostrarArea fills the boxes from it, ClickCasilla writes
 * each click into it, and Grabar and Restaurar pass on to the login logic. Login().AmbitoPermisos
 * must be set before that window is built, since its title and the order name of its Grabar button
 * depend on it. Scripted runs bypass the modal showing of the new-password and rights windows.
 */
#include "shell/ventana_login.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kernel/permisos.h"
#include "kernel/puerta.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/login.h"
#include "kernel/estado_proceso.h"
#include "platform/documentos_escritorio.h"

namespace velmara {

// ---- Password ----------------------------------------------------------------------------

VentanaClaveAcceso::VentanaClaveAcceso(std::function<bool(const QString&)> valida, QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      valida_(std::move(valida)) {
  setObjectName(QStringLiteral("frmClave"));
  setWindowTitle(QStringLiteral("Clave de acceso"));
  setWindowModality(Qt::ApplicationModal);
  auto* capas = new QVBoxLayout(this);
  auto* rotulo = new QLabel(QStringLiteral("CLAVE DE ACCESO"), this);
  rotulo->setObjectName(QStringLiteral("Label1"));
  QFont fr = rotulo->font();
  fr.setBold(true);
  rotulo->setFont(fr);
  rotulo->setAlignment(Qt::AlignHCenter);
  capas->setContentsMargins(24, 18, 24, 18);
  setMinimumWidth(280);
  texto_ = new QLineEdit(this);
  texto_->setObjectName(QStringLiteral("Text1"));
  texto_->setEchoMode(QLineEdit::Password);
  texto_->setMaxLength(7);
  QFont f = texto_->font();
  f.setPointSize(12);
  f.setBold(true);
  texto_->setFont(f);
  capas->addWidget(rotulo);
  capas->addWidget(texto_);
  // Enter runs the check instead of accepting, so the window is accepted only through a password
  // that passed.
  connect(texto_, &QLineEdit::returnPressed, this, &VentanaClaveAcceso::Comprobar);
  // The first window a user sees: F1 there explains the password before anything else opens.
  FijarContextoAyuda(this, kContextoClaveAcceso);
  BordeFijo(this, BotonesTitulo::Ninguno);
}

void VentanaClaveAcceso::Comprobar() {
  // Same limit of 7 as the box, so neither the check nor Clave() gets a longer text.
  const QString t = texto_->text().left(7);
  // The check takes a moment (a slow hash on purpose); the window stays shown and modal
  // meanwhile, so keys typed now reach it or nothing.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // With no check supplied every password is refused; calling an empty std::function would throw.
  const bool ok = valida_ && valida_(t);
  QApplication::restoreOverrideCursor();
  if (ok) {
    // Stored before accept(), so that whoever learns of the closing can already read Clave().
    clave_ = t;
    accept();
    return;
  }
  ++intentos_;
  texto_->clear();
  // The first error leaves 3 - 1 = 2 tries and the second 1, each with a message; the third closes
  // the window without one.
  if (intentos_ >= 3) {
    reject();
    return;
  }
  MsgBox(QStringLiteral("Clave errónea; le queda(n) ") + QString::number(3 - intentos_) +
         QStringLiteral(" intento(s)"));
  texto_->setFocus();
}

// ---- New password ----------------------------------------------------------------------------

VentanaClaveNueva::VentanaClaveNueva(const QString& rotulo, QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmClave"));
  setWindowTitle(QStringLiteral("Clave de acceso"));
  auto* capas = new QVBoxLayout(this);
  auto* etiqueta = new QLabel(rotulo, this);
  etiqueta->setObjectName(QStringLiteral("Label1"));
  QFont fe = etiqueta->font();
  fe.setBold(true);
  etiqueta->setFont(fe);
  texto_ = new QLineEdit(this);
  texto_->setObjectName(QStringLiteral("Text1"));
  texto_->setEchoMode(QLineEdit::Password);
  texto_->setMaxLength(7);
  QFont f = texto_->font();
  f.setPointSize(12);
  f.setBold(true);
  texto_->setFont(f);
  capas->addWidget(etiqueta);
  capas->addWidget(texto_);
  setMinimumWidth(260);
  // Enter accepts whatever is in the box, an empty text included; any rule about the new password
  // is up to the caller.
  connect(texto_, &QLineEdit::returnPressed, this, &QDialog::accept);
  FijarContextoAyuda(this, kContextoClaveNueva);
  BordeFijo(this, BotonesTitulo::Ninguno);
}

QString VentanaClaveNueva::Texto() const { return texto_->text(); }

// On false *texto is left untouched. The pointer is written without a test, so it must not be
// null.
bool PedirClaveNueva(const QString& rotulo, QString* texto) {
  if (GuionUsuario::Activo()) {
    bool aceptado = false;
    QString t;
    // The scripted answer never passes through the box, so its limit of 7 characters is applied by
    // hand below.
    GuionUsuario::TomarRespuesta(QStringLiteral("Clave"), rotulo, nullptr, &t, &aceptado);
    if (!aceptado) return false;
    *texto = t.left(7);
    return true;
  }
  VentanaClaveNueva v(rotulo);
  CentrarFormulario(&v);
  if (v.exec() != QDialog::Accepted) return false;
  *texto = v.Texto();
  return true;
}

// ---- Permissions ----------------------------------------------------------------------------

VentanaPermisos::VentanaPermisos(QWidget* padre) : QDialog(padre ? padre : VentanaPrincipal()) {
  setObjectName(QStringLiteral("Permisos"));
  setWindowTitle(TituloPermisos(Login().AmbitoPermisos));
  FijarContextoAyuda(this, 59);
  auto* capas = new QVBoxLayout(this);
  auto* cuerpo = new QHBoxLayout;
  auto* marcoAreas = new QGroupBox(QStringLiteral(" Áreas "), this);
  auto* capasAreas = new QVBoxLayout(marcoAreas);
  capasAreas->setSpacing(2);
  // Buttons count from 0 and areas from 1: Option1(0) shows area 1 and Option1(15) area 16.
  for (int i = 0; i < 16; ++i) {
    auto* o = new QRadioButton(TextoArea(i + 1), marcoAreas);
    o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    capasAreas->addWidget(o);
    opciones_[size_t(i)] = o;
    connect(o, &QRadioButton::clicked, this, [this, i] { MostrarArea(i + 1); });
  }
  capasAreas->addStretch(1);
  auto* marcoDerechos = new QGroupBox(QStringLiteral(" Permisos "), this);
  auto* capasDerechos = new QVBoxLayout(marcoDerechos);
  capasDerechos->setSpacing(2);
  // The boxes are made without text, as their captions change with the area; MostrarArea sets
  // them. Box i stands for right i + 1.
  for (int i = 0; i < 18; ++i) {
    auto* c = new QCheckBox(marcoDerechos);
    c->setObjectName(QStringLiteral("Check3(%1)").arg(i));
    capasDerechos->addWidget(c);
    casillas_[size_t(i)] = c;
    connect(c, &QCheckBox::clicked, this, [this, i] { ClickCasilla(i); });
  }
  capasDerechos->addStretch(1);
  marcoDerechos->setMinimumWidth(280);
  cuerpo->addWidget(marcoAreas);
  cuerpo->addWidget(marcoDerechos, 1);
  capas->addLayout(cuerpo, 1);

  auto* botones = new QHBoxLayout;
  auto* grabar = new QPushButton(QStringLiteral("&Grabar"), this);
  auto* restaurar = new QPushButton(QStringLiteral("&Restaurar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  // In a dialog Enter would otherwise press an auto-default button, and a stray key could save or
  // restore the rights.
  grabar->setAutoDefault(false);
  restaurar->setAutoDefault(false);
  cerrar->setAutoDefault(false);
  botones->addStretch(1);
  botones->addWidget(grabar);
  botones->addWidget(restaurar);
  botones->addWidget(cerrar);
  capas->addLayout(botones);
  // The store's own rights are its file; the default ones are the program's.
  ConectarOrden(grabar,
                Login().AmbitoPermisos == 1 ? QStringLiteral("Permisos del almacén|Grabar")
                                            : QStringLiteral("Permisos por defecto|Grabar"),
                [this] { Grabar(); });
  ConectarOrden(restaurar, QStringLiteral("Permisos|Restaurar"), [this] { Restaurar(); });
  ConectarOrden(cerrar, QStringLiteral("Permisos|Cerrar"), [this] { reject(); });
  // One size for every area: the rights frame is as big as the fullest area needs, so the
  // window does not change height (nor width) from one area to the next.
  QSize mayor;
  for (int a = 1; a <= NumeroAreas; ++a) {
    MostrarArea(a);
    // Width and height grow separately: hints of 200x300 and 250x280 give 250x300. Each
    // MostrarArea call also moves area_, which is why area 1 is shown again after the loop.
    mayor = mayor.expandedTo(marcoDerechos->sizeHint());
  }
  marcoDerechos->setMinimumSize(mayor);
  // Opens on area 1 with no option button selected.
  MostrarArea(1);
  BordeFijo(this);
}

// Fills the boxes from the matrix in memory, so changes clicked earlier in another area show again
// on return even when not yet saved. An area out of range is ignored and the shown one stays.
void VentanaPermisos::MostrarArea(int area) {
  if (area < 1 || area > NumeroAreas) return;
  area_ = area;
  // While this is set ClickCasilla does nothing, so filling the boxes cannot write the new area's
  // state into the matrix.
  cargandoOpciones_ = true;
  const OpcionesArea o = ArmarOpciones(area, Permisos().MatrizPermisos);
  // The options count from 1 like the rights, the boxes from 0, hence r - 1.
  for (int r = 1; r <= NumeroDerechos; ++r) {
    QCheckBox* c = casillas_[size_t(r - 1)];
    c->setText(o[size_t(r)].texto);
    c->setChecked(o[size_t(r)].marcada);
    c->setEnabled(o[size_t(r)].habilitada);
    c->setVisible(o[size_t(r)].visible);
  }
  cargandoOpciones_ = false;
}

void VentanaPermisos::ClickCasilla(int i) {
  if (cargandoOpciones_) return;
  MatrizDerechos& m = Permisos().MatrizPermisos;
  // The matrix keeps -1 for granted and 0 for denied. With area 3 shown, box 4 writes m[3][5].
  m[size_t(area_)][size_t(i + 1)] = casillas_[size_t(i)]->isChecked() ? -1 : 0;
  // The first box governs the rest: without general access they are greyed out. Only their enabled
  // state changes; their ticks and matrix values stay, and come back into use when access is given
  // again.
  if (i == 0) {
    const bool acceso = m[size_t(area_)][DerechoAccesoGeneral] != 0;
    for (int k = 1; k < NumeroDerechos; ++k) casillas_[size_t(k)]->setEnabled(acceso);
  }
}

void VentanaPermisos::Grabar() { GrabarPermisosVentana(); }

// The boxes still show the old ticks after the matrix is restored, so the current area is filled
// again.
void VentanaPermisos::Restaurar() {
  RestaurarPermisosVentana();
  MostrarArea(area_);
}

// Returned by reference so that a test can assign its function; the static is created on the first
// call.
std::function<void(VentanaPermisos&)>& GuionVentanaPermisos() {
  static std::function<void(VentanaPermisos&)> g;
  return g;
}

void MostrarVentanaPermisos() {
  // Declared before enCurso, so it is destroyed after it and the window outlives its registration.
  VentanaPermisos v;
  // Closed with its store, when the store goes from under it.
  const DialogoEnCurso enCurso(v);
  // Scripted runs never enter exec(), which would wait for a user. Without a test function the
  // window is simply built and dropped.
  if (GuionUsuario::Activo()) {
    if (GuionVentanaPermisos()) GuionVentanaPermisos()(v);
    return;
  }
  CentrarFormulario(&v);
  v.exec();
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The constant exists for its initialiser, which registers the reset while the program's statics
// are set up; its value is not read, hence maybe_unused.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "ventana_login", [] { GuionVentanaPermisos() = nullptr; });
}  // namespace

}  // namespace velmara
