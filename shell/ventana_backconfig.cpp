/*
 * Lets the user set up automatic backups: whether they are made, the folder they go to and the age
 * at which old copies are deleted. The dialog edits a working copy held in its logic object,
 * loaded from the shared configuration before the widgets are filled. Choosing a folder changes
 * that copy at once, while the check box and the list are read back only on accepting. The
 * configuration is written after the checks pass, so cancelling leaves it as it was.
 */
#include "shell/ventana_backconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/puerta.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ayuda.h"
#include "platform/botones_dialogo.h"
#include "shell/configuracion_ini.h"
#include "shell/registro_dialogos.h"
#include "platform/documentos_escritorio.h"

namespace velmara {

// The position in this list is the value stored in the configuration: 0 is "Nunca", 3 is "1 mes",
// 6 is "1 año". Reordering or inserting entries would change the meaning of settings already
// saved, and the limits in Cargar must match the list's length.
QStringList OpcionesEliminarCopias() {
  return {QStringLiteral("Nunca"),   QStringLiteral("7 días"),   QStringLiteral("15 días"), QStringLiteral("1 mes"),
          QStringLiteral("3 meses"), QStringLiteral("6 meses"), QStringLiteral("1 año")};
}

void LogicaBackConfig::Cargar() {
  const Configuracion& c = Config();
  Check1 = c.GrabarBackupsAuto != 0;
  Carpeta = c.CarpetaBackups;
  // A stored value outside the list is brought to its nearest end, so 9 becomes 6 ("1 año") and -2
  // becomes 0 ("Nunca").
  Combo1 = std::clamp(c.EliminarAnterioresA, 0, 6);
}

// Returns true only when a folder was chosen, which tells the window to refresh its label. An
// empty answer leaves Carpeta untouched.
bool LogicaBackConfig::ElegirCarpetaBackups() {
  QString c = ElegirCarpeta(VentanaPrincipal(), QStringLiteral("Elija la carpeta"), Carpeta);
  if (c.isEmpty()) return false;
  if (!c.endsWith(u'/')) c += u'/';
  AvisarCarpetaRespaldo(c);
  Carpeta = c;
  return true;
}

bool LogicaBackConfig::AbrirCarpeta() {
  QString c = Carpeta;
  // Drops the closing slash that ElegirCarpetaBackups adds: "/datos/copias/" is opened as
  // "/datos/copias". The root "/" is one character long and stays whole.
  if (c.size() > 1 && c.endsWith(u'/')) c.chop(1);
  return AbrirDocumentoPermitido(c, ClaseDocumento::Carpeta);
}

// False keeps the dialog open with nothing saved. A blank folder is accepted only while automatic
// copies are off; a folder that is given must exist even then.
bool LogicaBackConfig::Aceptar() {
  if (Check1 && Carpeta.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Debe indicar una carpeta para las copias de seguridad"), Msg::Exclamacion);
    return false;
  }
  if (!Carpeta.trimmed().isEmpty() && !ExisteCarpeta(Carpeta)) {
    MsgBox(QStringLiteral("La carpeta indicada no se pudo encontrar, por favor seleccione otra"), Msg::Exclamacion);
    return false;
  }
  Configuracion& c = Config();
  // On is stored as -1, though Cargar takes any nonzero value as on.
  c.GrabarBackupsAuto = Check1 ? -1 : 0;
  // Trimming only decides whether the folder is blank; otherwise the path is stored as it stands,
  // spaces included.
  c.CarpetaBackups = Carpeta.trimmed().isEmpty() ? QString() : Carpeta;
  c.EliminarAnterioresA = Combo1;
  GrabarConfiguracion();
  return true;
}

VentanaBackConfig::VentanaBackConfig(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("BackConfig"));
  setWindowTitle(QStringLiteral("Configuración de Backups"));
  logica_.Cargar();
  auto* capas = new QVBoxLayout(this);
  check1_ = new QCheckBox(QStringLiteral("Crear Copias de Seguridad Automáticamente"), this);
  check1_->setObjectName(QStringLiteral("Check1"));
  capas->addWidget(check1_);
  capas->addSpacing(6);
  capas->addWidget(new QLabel(QStringLiteral("Elija la carpeta en que desea grabar las copias de seguridad"), this));
  auto* filaCarpeta = new QHBoxLayout;
  carpeta_ = new QLabel(this);
  carpeta_->setObjectName(QStringLiteral("Label1(1)"));
  // Keeps a path that happens to look like markup from being drawn as rich text.
  carpeta_->setTextFormat(Qt::PlainText);
  carpeta_->setMinimumWidth(320);
  carpeta_->setFrameShape(QFrame::NoFrame);
  auto* elegir = new QPushButton(QStringLiteral(">>"), this);
  elegir->setObjectName(QStringLiteral("cmdVentana(0)"));
  elegir->setFixedWidth(32);
  // Push buttons in a QDialog are auto-default, so without this Enter could open the folder
  // chooser.
  elegir->setAutoDefault(false);
  filaCarpeta->addWidget(carpeta_, 1);
  filaCarpeta->addWidget(elegir);
  capas->addLayout(filaCarpeta);
  auto* filaAbrir = new QHBoxLayout;
  auto* abrir = new QPushButton(QStringLiteral(">>"), this);
  abrir->setObjectName(QStringLiteral("cmdVentana(1)"));
  abrir->setFixedWidth(32);
  abrir->setAutoDefault(false);
  filaAbrir->addStretch();
  filaAbrir->addWidget(new QLabel(QStringLiteral("Abrir carpeta "), this));
  filaAbrir->addWidget(abrir);
  capas->addLayout(filaAbrir);
  auto* filaCombo = new QHBoxLayout;
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->addItems(OpcionesEliminarCopias());
  filaCombo->addWidget(new QLabel(QStringLiteral("Eliminar copias anteriores a"), this));
  filaCombo->addWidget(combo1_);
  filaCombo->addStretch();
  capas->addLayout(filaCombo);
  const BotonesDialogo botones = FilaAceptarCancelar(this);
  capas->addLayout(botones.fila);
  QPushButton* aceptar = botones.aceptar;
  QPushButton* cancelar = botones.cancelar;

  // The list must have its entries by now, since setCurrentIndex cannot select one that is not
  // there yet.
  check1_->setChecked(logica_.Check1);
  carpeta_->setText(logica_.Carpeta);
  combo1_->setCurrentIndex(logica_.Combo1);

  ConectarOrden(elegir, QStringLiteral("BackConfig|Carpeta"), [this] {
    if (logica_.ElegirCarpetaBackups()) carpeta_->setText(logica_.Carpeta);
  });
  ConectarOrden(abrir, QStringLiteral("BackConfig|Abrir carpeta"), [this] { logica_.AbrirCarpeta(); });
  ConectarOrden(aceptar, QStringLiteral("BackConfig|Aceptar"), this, &VentanaBackConfig::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("BackConfig|Cancelar"), this, &QDialog::reject);
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
  BordeFijo(this);
}

// The folder is not read here because the logic object already holds it; the label only displays
// it.
void VentanaBackConfig::ClickAceptar() {
  logica_.Check1 = check1_->isChecked();
  logica_.Combo1 = combo1_->currentIndex();
  if (logica_.Aceptar()) accept();
}

void VentanaBackConfig::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

void MostrarBackConfig() {
  VentanaBackConfig v;
  MostrarDialogoModal(v);
}

}  // namespace velmara
