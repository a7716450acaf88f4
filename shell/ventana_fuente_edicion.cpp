/*
 * Lets the user edit two font sizes, a number of rows and a start-up check, and writes them to the
 * program's settings. LogicaFuenteEdicion holds the values as text and does the checking;
 * VentanaFuenteEdicion only shows them and copies them back. Values go from Config() through
 * Cargar into the boxes, and on Aceptar from the boxes through the logic into Config() and the
 * settings file. Cargar must therefore run before the boxes are built.
 */
#include "shell/ventana_fuente_edicion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <utility>

#include "kernel/cajas_dialogos.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/puerta.h"
#include "platform/cp1252.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/seleccion_caja.h"
#include "platform/botones_dialogo.h"
#include "shell/configuracion_ini.h"
#include "shell/registro_dialogos.h"
#include "platform/documentos_escritorio.h"

namespace velmara {

void LogicaFuenteEdicion::Cargar() {
  const Configuracion& c = Config();
  // Up to 15 significant digits without trailing zeros: 10 shows as "10" and 9.5 as "9.5". The
  // other two settings are whole numbers.
  Text1[0] = QString::number(c.FuenteTamanoEdicion, 'g', 15);
  Text1[1] = QString::number(c.FuenteTamanoVentanas);
  Text1[2] = QString::number(c.NumeroRenglonesVentanas);
  Check1 = c.VerificarFuenteEdicion != 0 ? 1 : 0;
}

bool LogicaFuenteEdicion::Aceptar() {
  // Cleared first, so a refusal from an earlier try does not outlive a later success.
  CajaRechazada = -1;
  // The three boxes through the table of the dialogs' boxes: both sizes from 6 to 14, the
  // rows from 10 to what the settings file keeps; the first box refused takes the focus
  // back.
  std::array<ValorCaja, 3> v;
  for (int i = 0; i < 3; ++i) {
    // The window name and "Text1(0)" to "Text1(2)" are the key under which LeerCaja finds each
    // box's rules, so they have to agree with that table.
    v[size_t(i)] = LeerCaja("FuenteEdicion", QStringLiteral("Text1(%1)").arg(i).toStdString(), Text1[size_t(i)]);
    if (v[size_t(i)].Valido) continue;
    MsgBox(v[size_t(i)].Rechazo.Texto, v[size_t(i)].Rechazo.Estilo, v[size_t(i)].Rechazo.Titulo);
    CajaRechazada = i;
    return false;
  }
  // Reached only when all three boxes have passed, so the settings never take part of a refused
  // set.
  Configuracion& c = Config();
  c.FuenteTamanoEdicion = v[0].Valor;
  c.VerificarFuenteEdicion = Check1;
  // Sizes and rows of the auxiliary windows are kept as integers; int() drops a fraction, while
  // the editing size above keeps its value as read.
  c.FuenteTamanoVentanas = int(v[1].Valor);
  c.NumeroRenglonesVentanas = int(v[2].Valor);
  GrabarConfiguracion();
  return true;
}

VentanaFuenteEdicion::VentanaFuenteEdicion(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FuenteEdicion"));
  setWindowTitle(QStringLiteral("Fuente de Edición"));
  FijarContextoAyuda(this, 46);
  logica_.Cargar();
  auto* capas = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  capas->addLayout(rejilla);
  const QString rotulos[3] = {
      QStringLiteral("Tamaño de fuente a utilizar en las pantallas de edición de datos (%1-%2)")
          .arg(kFuenteEdicionMinima)
          .arg(kFuenteEdicionMaxima),
      QStringLiteral("Tamaño de fuente a utilizar en las ventanas auxiliares (%1-%2)")
          .arg(kFuenteEdicionMinima)
          .arg(kFuenteEdicionMaxima),
      QStringLiteral("Número de renglones a visualizar en las ventanas auxiliares")};
  // Stops signs, points and letters while typing, but lets an empty box through. Ranges are left
  // to LogicaFuenteEdicion::Aceptar.
  auto* soloDigitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
  for (int i = 0; i < 3; ++i) {
    cajas_[size_t(i)] = new QLineEdit(logica_.Text1[size_t(i)], this);
    cajas_[size_t(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    cajas_[size_t(i)]->setValidator(soloDigitos);
    cajas_[size_t(i)]->setFixedWidth(48);
    cajas_[size_t(i)]->setAlignment(Qt::AlignRight);
  }
  check1_ = new QCheckBox(QStringLiteral("Verificar tamaño de fuente al iniciar el programa "), this);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setChecked(logica_.Check1 != 0);
  rejilla->addWidget(new QLabel(rotulos[0], this), 0, 0);
  rejilla->addWidget(cajas_[0], 0, 1);
  rejilla->addWidget(check1_, 1, 0, 1, 2);
  rejilla->addWidget(new QLabel(rotulos[1], this), 2, 0);
  rejilla->addWidget(cajas_[1], 2, 1);
  rejilla->addWidget(new QLabel(rotulos[2], this), 3, 0);
  rejilla->addWidget(cajas_[2], 3, 1);
  const BotonesDialogo botones = FilaAceptarCancelar(this);
  capas->addLayout(botones.fila);
  QPushButton* aceptar = botones.aceptar;
  QPushButton* cancelar = botones.cancelar;
  ConectarOrden(aceptar, QStringLiteral("FuenteEdicion|Aceptar"), this, &VentanaFuenteEdicion::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("FuenteEdicion|Cancelar"), this, &QDialog::reject);
  // Tab follows the window from top to bottom.
  setTabOrder(cajas_[0], check1_);
  setTabOrder(check1_, cajas_[1]);
  setTabOrder(cajas_[1], cajas_[2]);
  SeleccionarAlEntrarEnCajas(this);
  cajas_[0]->setFocus();  // the window opens on its first box, its value selected
  BordeFijo(this);
}

// All boxes are copied before the check, so the logic judges what is on screen. On refusal the
// window stays open and the focus goes back to the box at fault: a refused row count gives
// CajaRechazada 2, hence cajas_[2].
void VentanaFuenteEdicion::ClickAceptar() {
  for (int i = 0; i < 3; ++i) logica_.Text1[size_t(i)] = cajas_[size_t(i)]->text();
  logica_.Check1 = check1_->isChecked() ? 1 : 0;
  if (logica_.Aceptar()) accept();
  else if (logica_.CajaRechazada >= 0) VolverACaja(cajas_[size_t(logica_.CajaRechazada)]);
}

// Returns nothing, as an accepted window has already stored its values.
void MostrarFuenteEdicion() {
  VentanaFuenteEdicion v;
  MostrarDialogoModal(v);
}

}  // namespace velmara
