/*
 * Lets the user pick the Zelto database and say whether its basic resources are updated. The
 * window copies its two controls into LogicaBDZelto, which works on the global settings behind
 * Config(). A database chosen with ">>" goes into the settings at once, so Cargar must run first
 * to keep the value that Cancelar puts back. Aceptar checks the database, stores the flag, saves
 * the settings and then calls the reload hook.
 */
#include "shell/ventana_bdzelto.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "platform/dialogo_archivo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/botones_dialogo.h"
#include "shell/ciclo_almacen.h"
#include "shell/configuracion_ini.h"
#include "shell/registro_dialogos.h"
#include "kernel/estado_proceso.h"
#include "kernel/puerta.h"
#include "platform/documentos_escritorio.h"

namespace velmara {

// The static inside the function exists from the first call on, whatever order the program's
// static objects start in. Callers assign through the reference; it is empty until then.
std::function<void(int)>& CargarIndiceRecursosBDAlAceptar() {
  static std::function<void(int)> f;
  return f;
}

void LogicaBDZelto::Cargar() {
  baseDatosZelto_ = Config().BaseDatosZelto;
  Text1 = Config().BaseDatosZelto;
  Check1 = Config().ActualizarRecursosZelto != 0;
}

bool LogicaBDZelto::ElegirBaseDatosZelto() {
  // The dialog works on a copy, so a cancelled choice leaves both the setting and Text1 as they
  // were.
  QString valor = Config().BaseDatosZelto;
  if (!ElegirArchivo(23, &valor, DirectorioDatosActual())) return false;
  Config().BaseDatosZelto = valor;
  Text1 = valor;
  return true;
}

bool LogicaBDZelto::Aceptar() {
  // A blank box passes, meaning no database. The name is kept without its extension: "Precios" is
  // looked for as "Precios.ZLT".
  if (!Text1.trimmed().isEmpty() && !ExisteArchivo(ResolverNombre(Text1 + QStringLiteral(".ZLT")))) {
    MsgBox(QStringLiteral("La Base de Datos elegida no existe!"), Msg::Exclamacion);
    return false;
  }
  Config().ActualizarRecursosZelto = Check1 ? -1 : 0;
  GrabarConfiguracion();
  // Runs after the save, so the hook finds the new settings. Calling an empty std::function
  // throws, hence the test.
  if (CargarIndiceRecursosBDAlAceptar()) CargarIndiceRecursosBDAlAceptar()(0);
  return true;
}

void LogicaBDZelto::Cancelar() { Config().BaseDatosZelto = baseDatosZelto_; }

VentanaBDZelto::VentanaBDZelto(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("BDZelto"));
  FijarContextoAyuda(this, 39);
  setWindowTitle(QStringLiteral("Base de Datos Zelto"));
  // Must come before the controls are built, since they take their first values from logica_.
  logica_.Cargar();
  auto* capas = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  text1_ = new QLineEdit(logica_.Text1, this);
  text1_->setObjectName(QStringLiteral("Text1"));
  // The database changes only through ">>": the box looks as read-only as it is, on the
  // window's grey, its path in the text's own colour, as readable as the other path boxes.
  text1_->setReadOnly(true);
  QPalette gris = text1_->palette();
  gris.setColor(QPalette::Base, gris.color(QPalette::Window));
  text1_->setPalette(gris);
  text1_->setFocusPolicy(Qt::ClickFocus);
  text1_->setMinimumWidth(320);
  auto* elegir = new QPushButton(QStringLiteral(">>"), this);
  elegir->setObjectName(QStringLiteral("cmdVentana(0)"));
  elegir->setFixedWidth(32);
  elegir->setAutoDefault(false);
  fila->addWidget(new QLabel(QStringLiteral("Base de datos Zelto"), this));
  fila->addWidget(text1_, 1);
  fila->addWidget(elegir);
  capas->addLayout(fila);
  check1_ = new QCheckBox(QStringLiteral("Actualizar Recursos Básicos"), this);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setChecked(logica_.Check1);
  capas->addWidget(check1_);
  const BotonesDialogo botones = FilaAceptarCancelar(this);
  capas->addLayout(botones.fila);
  QPushButton* aceptar = botones.aceptar;
  QPushButton* cancelar = botones.cancelar;
  ConectarOrden(elegir, QStringLiteral("BDZelto|Base"), [this] {
    if (logica_.ElegirBaseDatosZelto()) text1_->setText(logica_.Text1);
  });
  ConectarOrden(aceptar, QStringLiteral("BDZelto|Aceptar"), this, &VentanaBDZelto::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("BDZelto|Cancelar"), this, &VentanaBDZelto::reject);
  BordeFijo(this, BotonesTitulo::Ninguno);
}

void VentanaBDZelto::ClickAceptar() {
  logica_.Text1 = text1_->text();
  logica_.Check1 = check1_->isChecked();
  if (logica_.Aceptar()) accept();
}

// QDialog sends Escape here too, so the key restores the database just as the button does.
void VentanaBDZelto::reject() {
  logica_.Cancelar();
  QDialog::reject();
}

void MostrarBDZelto() {
  VentanaBDZelto v;
  MostrarDialogoModal(v);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The variable exists for its initialiser, which registers the emptying of the hook.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "bdzelto", [] { CargarIndiceRecursosBDAlAceptar() = nullptr; });
}  // namespace

}  // namespace velmara
