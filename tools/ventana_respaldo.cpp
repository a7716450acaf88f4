/*
 * Runs the backup and restore dialogs with one window class, where modo_ selects the texts, the
 * file filter, the remembered lists and the engine function called. The two path labels hold the
 * working values: they start from Respaldo(), the ">>" buttons change both label and shared state,
 * and the pop-up list changes the label. Iniciar and AbrirCarpetaDestino read the labels. One list
 * widget serves both labels, with listaSirve_ telling which, or -1 while it is closed.
 */
#include "tools/ventana_respaldo.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "kernel/archivos.h"
#include "kernel/puerta.h"
#include "platform/carpetas.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tools/respaldo.h"
#include "tools/restaurar.h"

namespace velmara {
namespace {

// File chooser of the two dialogs; scripted runs take the queued answer. Returns the
// chosen path, empty when cancelled.
QString PedirArchivo(QWidget* padre, const QString& titulo, const QString& filtro, const QString& inicial) {
  // The queued answer is asked for by kind and title, and a refusal comes back as an empty path
  // like a cancelled dialog, so callers need one test for both. The filter and starting folder
  // play no part here.
  if (GuionUsuario::Activo()) {
    QString texto;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirArchivo"), titulo, nullptr, &texto, &aceptado);
    return aceptado ? texto : QString();
  }
  return MostrarDialogoAbrir(padre, titulo, filtro, inicial);
}

QString PedirCarpeta(QWidget* padre, const QString& titulo) {
  if (GuionUsuario::Activo()) {
    QString texto;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirCarpeta"), titulo, nullptr, &texto, &aceptado);
    return aceptado ? texto : QString();
  }
  return MostrarDialogoCarpeta(padre, titulo, QString());
}

}  // namespace

void MostrarVentanaRespaldo(ModoVentanaRespaldo modo) {
  const QString titulo = modo == ModoVentanaRespaldo::Backup ? QStringLiteral("Backup (Copia de Seguridad)")
                                                             : QStringLiteral("Restaurar copia de seguridad");
  if (GuionUsuario::Activo()) {
    GuionUsuario::TomarRespuesta(QStringLiteral("VentanaRespaldo"), titulo, nullptr, nullptr, nullptr);
    return;
  }
  VentanaRespaldo v(modo, VentanaPrincipal());
  EjecutarDialogo(v);
}

VentanaRespaldo::VentanaRespaldo(ModoVentanaRespaldo modo, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      modo_(modo) {
  const bool backup = modo == ModoVentanaRespaldo::Backup;
  setWindowTitle(backup ? QStringLiteral("Backup (Copia de Seguridad)") : QStringLiteral("Restaurar copia de seguridad"));
  setObjectName(backup ? QStringLiteral("Backup") : QStringLiteral("Restaurar"));
  auto* g = new QGridLayout(this);
  auto boton = [this](const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    return b;
  };

  g->addWidget(new QLabel(backup ? QStringLiteral("Elija el almacén del que desea crear una copia de seguridad")
                                 : QStringLiteral("Elija la copia de seguridad que desea restaurar"),
                          this),
               0, 0, 1, 3);
  QPushButton* origen = boton(QStringLiteral(">>"));
  etiqueta_[0] = new QLabel(this);
  QPushButton* recientesOrigen = boton(QStringLiteral("..."));
  recientesOrigen->setToolTip(QStringLiteral("Archivos recientes"));
  g->addWidget(origen, 1, 0);
  g->addWidget(etiqueta_[0], 1, 1);
  g->addWidget(recientesOrigen, 1, 2);

  g->addWidget(new QLabel(backup ? QStringLiteral("Elija la carpeta en que desea grabar la copia de seguridad")
                                 : QStringLiteral("Elija la carpeta donde desea grabar el almacén restaurado"),
                          this),
               2, 0, 1, 3);
  QPushButton* destino = boton(QStringLiteral(">>"));
  etiqueta_[1] = new QLabel(this);
  QPushButton* recientesDestino = boton(QStringLiteral("..."));
  recientesDestino->setToolTip(QStringLiteral("Carpetas recientes"));
  g->addWidget(destino, 3, 0);
  g->addWidget(etiqueta_[1], 3, 1);
  g->addWidget(recientesDestino, 3, 2);
  for (QLabel* l : etiqueta_) {
    l->setMinimumWidth(380);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }

  // Next free grid row. In backup mode the open-folder button takes row 4, the notice 5 and the
  // bottom buttons 6; in restore mode the notice takes 4 and the buttons 5.
  int fila = 4;
  if (backup) {
    QPushButton* abrir = boton(QStringLiteral(">>"));
    g->addWidget(abrir, fila, 0);
    g->addWidget(new QLabel(QStringLiteral("Abrir carpeta destino "), this), fila, 1);
    ConectarOrden(abrir, QStringLiteral("Respaldo|Abrir carpeta"), [this] { AbrirCarpetaDestino(); });
    ++fila;
  }
  aviso_ = new QLabel(backup ? QStringLiteral("Comprimiendo...") : QStringLiteral("Extrayendo..."), this);
  aviso_->setStyleSheet(QStringLiteral("QLabel { color: white; background: red; padding: 2px; }"));
  aviso_->setAlignment(Qt::AlignCenter);
  aviso_->hide();
  g->addWidget(aviso_, fila++, 0, 1, 3);

  iniciar_ = new QPushButton(QStringLiteral("&Iniciar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(iniciar_);
  botones->addWidget(cerrar);
  g->addLayout(botones, fila, 0, 1, 3);

  // The list belongs to the window but to no layout, so AlternarRecordados can lay it over the
  // labels.
  lista_ = new QListWidget(this);
  lista_->hide();
  lista_->installEventFilter(this);

  ConectarOrden(origen, QStringLiteral("Respaldo|Origen"), [this] { ElegirOrigen(); });
  ConectarOrden(destino, QStringLiteral("Respaldo|Destino"), [this] { ElegirDestino(); });
  ConectarOrden(recientesOrigen, QStringLiteral("Respaldo|Origenes recientes"), [this] { AlternarRecordados(0); });
  ConectarOrden(recientesDestino, QStringLiteral("Respaldo|Destinos recientes"), [this] { AlternarRecordados(1); });
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { TomarDeLista(lista_->row(it)); });
  ConectarOrden(iniciar_, QStringLiteral("Respaldo|Iniciar"), [this] { Iniciar(); });
  ConectarOrden(cerrar, QStringLiteral("Respaldo|Cerrar"), this, &QDialog::reject);

  const EstadoRespaldo& e = Respaldo();
  etiqueta_[0]->setText(e.AlmacenRespaldo);
  etiqueta_[1]->setText(e.CarpetaRespaldo);
  recordados_[0] = LeerRecordados(ArchivoRecordados(0));
  recordados_[1] = LeerRecordados(ArchivoRecordados(1));
  // Taken after the labels have their texts, so a long path counts in the width; texts set later
  // do not resize the window.
  setFixedSize(sizeHint());
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

// Each mode has its own pair of files, so their entries do not mix: index 1 gives BACKUP2.RCF for
// a backup and RESTORE2.RCF for a restore.
QString VentanaRespaldo::ArchivoRecordados(int cual) const {
  if (modo_ == ModoVentanaRespaldo::Backup) return cual == 0 ? QStringLiteral("BACKUP1.RCF") : QStringLiteral("BACKUP2.RCF");
  return cual == 0 ? QStringLiteral("RESTORE1.RCF") : QStringLiteral("RESTORE2.RCF");
}

void VentanaRespaldo::ElegirOrigen() {
  const bool backup = modo_ == ModoVentanaRespaldo::Backup;
  const QString elegido =
      backup ? PedirArchivo(this, QStringLiteral("Crear Backup"), QStringLiteral("Almacén VELMARA (*.CAO *.cao)"),
                            CarpetaDeRuta(TextoOrigen()))
             : PedirArchivo(this, QStringLiteral("Restaurar Copia de Seguridad"),
                            QStringLiteral("Copia de Seguridad (*.ZIP *.zip)"), CarpetaDeRuta(TextoOrigen()));
  if (elegido.isEmpty()) return;
  Respaldo().AlmacenRespaldo = QuitarExtensionNombre(elegido);
  etiqueta_[0]->setText(Respaldo().AlmacenRespaldo);
}

void VentanaRespaldo::ElegirDestino() {
  QString c = PedirCarpeta(this, QStringLiteral("Elija la carpeta"));
  if (c.isEmpty()) return;
  // "D:/copias" becomes "D:/copias/", while "D:/" already ends in a slash and stays.
  if (!c.endsWith(u'/')) c += u'/';
  Respaldo().CarpetaRespaldo = c;
  etiqueta_[1]->setText(c);
}

// While the list is open a call closes it, whichever label it serves; opening it for the other
// label takes a second call.
void VentanaRespaldo::AlternarRecordados(int cual) {
  if (ListaVisible()) {
    OcultarLista();
    return;
  }
  if (cual < 0 || cual > 1 || recordados_[cual].isEmpty()) return;
  lista_->clear();
  lista_->addItems(recordados_[cual]);
  // The list starts at the top of the label it serves and reaches 90 pixels down, over the rows
  // beneath, as wide as the first label.
  const QRect r = etiqueta_[cual]->geometry();
  lista_->setGeometry(etiqueta_[0]->x(), r.top(), etiqueta_[0]->width(), 90);
  listaSirve_ = cual;
  // A current row from the start lets Enter take the first entry at once.
  lista_->setCurrentRow(0);
  lista_->show();
  lista_->raise();
  lista_->setFocus();
}

void VentanaRespaldo::TomarDeLista(int fila) {
  if (listaSirve_ < 0 || fila < 0 || fila >= lista_->count()) return;
  // Only the label changes; "Iniciar" reads the labels.
  etiqueta_[listaSirve_]->setText(lista_->item(fila)->text());
  // Hiding comes last because it sets listaSirve_ to -1, and that index has just chosen the label.
  OcultarLista();
}

void VentanaRespaldo::OcultarLista() {
  lista_->hide();
  listaSirve_ = -1;
}

// Works on a copy of the label's text: surrounding spaces and final slashes go, so "/copias//"
// opens "/copias", and the length test keeps a lone "/" whole. The label itself is unchanged.
bool VentanaRespaldo::AbrirCarpetaDestino() {
  QString c = TextoDestino().trimmed();
  while (c.size() > 1 && c.endsWith(u'/')) c.chop(1);
  if (c.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir una carpeta para grabar la copia de seguridad"), Msg::Informacion);
    return false;
  }
  // The desktop's own service: a folder that is gone, or no program that shows it, is told.
  return AbrirDocumentoPermitido(c, ClaseDocumento::Carpeta);
}

void VentanaRespaldo::MarcarOcupado(bool si) {
  aviso_->setVisible(si);
  iniciar_->setEnabled(!si);
  // Lets the notice be painted now, before the caller goes on with the work. User input is held
  // back, so no click can start a second job or close the window from inside this call.
  if (si) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool VentanaRespaldo::Iniciar() {
  auto ocupado = [this](bool si) { MarcarOcupado(si); };
  bool r = modo_ == ModoVentanaRespaldo::Backup ? IniciarCopiaSeguridad(TextoOrigen(), TextoDestino(), ocupado)
                                                : RestaurarCopiaSeguridad(TextoOrigen(), TextoDestino(), ocupado);
  // The remembered lists may have changed.
  recordados_[0] = LeerRecordados(ArchivoRecordados(0));
  recordados_[1] = LeerRecordados(ArchivoRecordados(1));
  return r;
}

QString VentanaRespaldo::TextoOrigen() const { return etiqueta_[0]->text(); }
QString VentanaRespaldo::TextoDestino() const { return etiqueta_[1]->text(); }
// isHidden reports the list's own flag, so the answer holds even while the dialog is not on
// screen, when isVisible would be false. Ocupado relies on the same.
bool VentanaRespaldo::ListaVisible() const { return !lista_->isHidden(); }
bool VentanaRespaldo::Ocupado() const { return !aviso_->isHidden(); }

QStringList VentanaRespaldo::EntradasLista() const {
  QStringList r;
  for (int i = 0; i < lista_->count(); ++i) r << lista_->item(i)->text();
  return r;
}

void VentanaRespaldo::keyPressEvent(QKeyEvent* e) {
  // With the list open, the first Escape closes the list and the dialog stays; the second closes
  // the dialog.
  if (e->key() == Qt::Key_Escape && ListaVisible()) {
    OcultarLista();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Handles the list's keys while it has the focus. Returning true ends the event here: passed on,
// Enter could reach the dialog and press its default button, and Escape could close the whole
// window.
bool VentanaRespaldo::eventFilter(QObject* o, QEvent* e) {
  if (o == lista_) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && lista_->currentRow() >= 0) {
        TomarDeLista(lista_->currentRow());
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        OcultarLista();
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && lista_->isVisible()) {
      // Losing the focus closes the list. The event is not consumed, so normal focus handling goes
      // on.
      OcultarLista();
    }
  }
  return QDialog::eventFilter(o, e);
}

// A press on the bare dialog moves no focus, so the list gets no focus-out event and has to be
// closed from here.
void VentanaRespaldo::mousePressEvent(QMouseEvent* e) {
  // A click on the backup dialog itself hides the list; the restore dialog ignores it.
  if (modo_ == ModoVentanaRespaldo::Backup && ListaVisible()) OcultarLista();
  QDialog::mousePressEvent(e);
}

}  // namespace velmara
