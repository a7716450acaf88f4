#include "shell/ventana_ayuda.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWindow>
#include <QVBoxLayout>

#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/medidas_ventana.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {
const QSize kTamanoLectura(860, 700);  // a comfortable reading size
const QSize kTamanoMinimoJunto(480, 360);  // the least worth reading beside a dialog
}  // namespace

// A dialog to the window manager, with the buttons and the border of a window: a transient
// of the main window, it is kept over it, whichever of the program's windows rises.
VentanaAyuda::VentanaAyuda(QWidget* padre)
    : QWidget(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("VentanaAyuda"));
  // Left open while the user works, it does not keep the program running once the main
  // window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("Ayuda de VELMARA"));
  auto* capas = new QVBoxLayout(this);
  capas->setContentsMargins(6, 6, 6, 6);
  auto* barra = new QHBoxLayout;
  contenido_ = new QPushButton(QStringLiteral("&Contenido"), this);
  atras_ = new QPushButton(QStringLiteral("< A&trás"), this);
  adelante_ = new QPushButton(QStringLiteral("A&delante >"), this);
  auto* etiqueta = new QLabel(QStringLiteral("&Buscar en la página:"), this);
  buscar_ = new QLineEdit(this);
  buscar_->setMinimumWidth(160);
  etiqueta->setBuddy(buscar_);
  auto* siguiente = new QPushButton(QStringLiteral("&Siguiente"), this);
  navegadorExterno_ = new QPushButton(QStringLiteral("Abrir en el navegador"), this);
  for (QPushButton* b : {contenido_, atras_, adelante_, siguiente, navegadorExterno_}) b->setAutoDefault(false);
  // Two rows, the pages' buttons over the search: narrow enough to stand beside a small
  // dialog on a 1024-pixel screen, and the search box still wide.
  barra->addWidget(contenido_);
  barra->addWidget(atras_);
  barra->addWidget(adelante_);
  barra->addStretch(1);
  barra->addWidget(navegadorExterno_);
  capas->addLayout(barra);
  auto* busqueda = new QHBoxLayout;
  busqueda->addWidget(etiqueta);
  busqueda->addWidget(buscar_, 1);
  busqueda->addWidget(siguiente);
  capas->addLayout(busqueda);
  navegador_ = new QTextBrowser(this);
  navegador_->setOpenExternalLinks(false);
  capas->addWidget(navegador_, 1);
  aviso_ = new QLabel(this);
  capas->addWidget(aviso_);

  atras_->setEnabled(false);
  adelante_->setEnabled(false);
  connect(contenido_, &QPushButton::clicked, this, [this] { Contenido(); });
  connect(atras_, &QPushButton::clicked, navegador_, &QTextBrowser::backward);
  connect(adelante_, &QPushButton::clicked, navegador_, &QTextBrowser::forward);
  connect(navegador_, &QTextBrowser::backwardAvailable, atras_, &QPushButton::setEnabled);
  connect(navegador_, &QTextBrowser::forwardAvailable, adelante_, &QPushButton::setEnabled);
  connect(navegador_, &QTextBrowser::sourceChanged, this, [this] {
    const QString titulo = navegador_->documentTitle();
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ayuda de VELMARA") : titulo + QStringLiteral(" - Ayuda de VELMARA"));
    aviso_->clear();
  });
  connect(buscar_, &QLineEdit::returnPressed, this, [this] { BuscarEnPagina(buscar_->text()); });
  connect(siguiente, &QPushButton::clicked, this, [this] { BuscarEnPagina(buscar_->text()); });
  connect(navegadorExterno_, &QPushButton::clicked, this, [this] { AbrirEnNavegador(); });
  // The user going to another window of the program (a data window just opened, the main
  // window clicked) would bury the help under it.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) { SeguirVentanaEnUso(w); });

  resize(kTamanoLectura);
}

bool VentanaAyuda::MostrarPagina(const QString& ruta, const QString& seccion) {
  if (!QFileInfo(ruta).isFile()) return false;
  QUrl url = QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath());
  if (!seccion.isEmpty()) url.setFragment(seccion);
  navegador_->setSource(url);
  return true;
}

void VentanaAyuda::Contenido() {
  const PaginaAyuda p = BuscarPaginaAyuda(0);
  if (!p.ruta.isEmpty()) MostrarPagina(p.ruta, p.seccion);
}

bool VentanaAyuda::BuscarEnPagina(const QString& texto, bool atras) {
  if (texto.isEmpty()) return false;
  const QTextDocument::FindFlags f = atras ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  bool hallado = navegador_->find(texto, f);
  if (!hallado) {
    // From the other end of the page once.
    QTextCursor c = navegador_->textCursor();
    c.movePosition(atras ? QTextCursor::End : QTextCursor::Start);
    navegador_->setTextCursor(c);
    hallado = navegador_->find(texto, f);
  }
  aviso_->setText(hallado ? QString() : QStringLiteral("La página no contiene \"") + texto + QStringLiteral("\"."));
  return hallado;
}

QString VentanaAyuda::PaginaActual() const { return navegador_->source().toLocalFile(); }
QString VentanaAyuda::SeccionActual() const { return navegador_->source().fragment(); }

bool VentanaAyuda::AbrirEnNavegador() {
  const QString ruta = PaginaActual();
  // Only a page of the help folders goes out, and only as a document to be shown.
  if (!EsPaginaDeAyuda(ruta)) {
    aviso_->setText(QStringLiteral("Esta página no se puede abrir en el navegador."));
    return false;
  }
  return AbrirDocumentoPermitido(ruta, ClaseDocumento::Ayuda);
}

bool VentanaAyuda::event(QEvent* e) {
  // A modal window shown meanwhile (a dialog, a box, a master window opened for a
  // document) would shut the help off like every other window of the program.
  // Not before it is first shown: the window manager takes it then as a transient of the
  // main window, for good.
  if (e->type() == QEvent::WindowBlocked && isVisible()) SeguirVentanaModal();
  return QWidget::event(e);
}

void VentanaAyuda::SeguirVentanaModal() {
  QWindow* ventana = windowHandle();
  if (!ventana) return;
  // The modal window in front, or the main window: a transient of the modal window is the
  // one window the toolkit lets the user reach beside it.
  QWindow* modal = QGuiApplication::modalWindow();
  if (modal == ventana) return;
  QWidget* principal = VentanaPrincipal();
  QWindow* base = modal ? modal : principal && principal != this ? principal->windowHandle() : nullptr;
  if (base == ventana->transientParent()) return;
  disconnect(modalSeguida_);
  ventana->setTransientParent(base);
  if (!modal) return;
  // When it closes, the one under it if any. Queued: the toolkit still counts it as
  // modal while it tells that it is hidden.
  modalSeguida_ = connect(modal, &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) QMetaObject::invokeMethod(this, [this] { SeguirVentanaModal(); }, Qt::QueuedConnection);
  });
}

bool VentanaAyuda::PonerJunto(const QRect& enUso, QPoint* enUsoMovida, bool cubrir) {
  const QScreen* pantalla = QGuiApplication::screenAt(enUso.center());
  if (!pantalla) pantalla = screen();
  if (!pantalla) return false;
  const QMargins marco = MarcoVentana(*this);
  const QRect lugar = VentanaJuntoA(pantalla->availableGeometry(), kTamanoLectura, marco, enUso,
                                    minimumSizeHint().expandedTo(kTamanoMinimoJunto), enUsoMovida);
  const QRect enUsoFinal(enUsoMovida ? *enUsoMovida : enUso.topLeft(), enUso.size());
  const bool cubre = QRect(lugar.topLeft(), lugar.size().grownBy(marco)).intersects(enUsoFinal);
  if (cubre && !cubrir) {
    // No room even with the window in use at an edge: both stay where they are.
    if (enUsoMovida) *enUsoMovida = enUso.topLeft();
    return false;
  }
  resize(lugar.size());
  move(lugar.topLeft());
  return !cubre;
}

void VentanaAyuda::SeguirVentanaEnUso(QWindow* ventana) {
  if (!ventana || !isVisible() || ventana == windowHandle()) return;
  // Menus and lists that drop down come and go over everything, and so do the message and
  // input boxes, which stay in front of the help.
  if (ventana->type() == Qt::Popup || ventana->type() == Qt::ToolTip) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == ventana && (qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w))) return;
  // Beside a window the first time it is in use, where it covers it and the screen leaves
  // the room; moved over it later by the user, it stays where it was put.
  if (puestaJunto_ != ventana) {
    puestaJunto_ = ventana;
    const QRect marco = ventana->frameGeometry();
    QPoint movida;
    if (frameGeometry().intersects(marco) && PonerJunto(marco, &movida, false) && movida != marco.topLeft())
      ventana->setFramePosition(movida);
  }
  // A dialog that waits for an answer and that the help would cover stays in front.
  if (ventana->modality() != Qt::NonModal && frameGeometry().intersects(ventana->frameGeometry())) return;
  sobre_ = ventana;
  raise();
}

void VentanaAyuda::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  if (e->matches(QKeySequence::Find)) {
    buscar_->setFocus();
    buscar_->selectAll();
    return;
  }
  if (e->key() == Qt::Key_F3) {
    BuscarEnPagina(buscar_->text(), e->modifiers() & Qt::ShiftModifier);
    return;
  }
  if (e->key() == Qt::Key_F1) return;  // already the help
  QWidget::keyPressEvent(e);
}


namespace {
QPointer<VentanaAyuda>& Unica() {
  static QPointer<VentanaAyuda> v;
  return v;
}
}  // namespace

bool AbrirVentanaAyuda(const QString& ruta, const QString& seccion) {
  // A window of its own, no child of the main window: the main window is disabled while
  // a data or report window works over it, and a child of a dialog would go with it.
  QPointer<VentanaAyuda>& v = Unica();
  if (!v) {
    v = new VentanaAyuda;
    v->setAttribute(Qt::WA_DeleteOnClose);
    // Centred at its reading size, or what a smaller screen leaves once its title bar and
    // borders are counted (centring by the layout would shrink it to its least).
    if (const QScreen* pantalla = v->screen()) {
      const QRect lugar = VentanaCentradaEnArea(pantalla->availableGeometry(), kTamanoLectura, MarcoVentana(*v));
      v->resize(lugar.size());
      v->move(lugar.topLeft());
    }
  }
  if (!v->MostrarPagina(ruta, seccion)) return false;
  // Asked from a small modal dialog (a date, a period, the settings), the help goes beside
  // it (the dialog moved to an edge where that makes the room), so that the user reads and
  // answers at once; a screen without the room has it cover as little of it as it can. Asked from a data or report
  // window, it goes beside it where the screen leaves the room (that window moved to an
  // edge where that makes it), and stays where it was otherwise.
  QWidget* modal = QApplication::activeModalWidget();
  QWidget* enUso = QApplication::activeWindow();
  if (modal && modal != v && modal->isVisible()) {
    QPoint dialogo;
    v->PonerJunto(modal->frameGeometry(), &dialogo, true);
    if (dialogo != modal->frameGeometry().topLeft()) modal->move(dialogo);
  } else if (enUso && enUso != v && enUso->isVisible() && enUso->windowHandle()) {
    QPoint movida;
    if (v->PonerJunto(enUso->frameGeometry(), &movida, false)) {
      if (movida != enUso->frameGeometry().topLeft()) enUso->move(movida);
      v->puestaJunto_ = enUso->windowHandle();
    }
  }
  // A transient of the main window when it is first shown (the window manager keeps it over
  // that window for good); a modal window it follows later does not change that.
  if (!v->isVisible()) {
    v->winId();
    QWidget* principal = VentanaPrincipal();
    if (principal && principal->windowHandle()) v->windowHandle()->setTransientParent(principal->windowHandle());
  }
  v->show();
  // Asked from a modal window, it must be reachable beside it from the start.
  v->SeguirVentanaModal();
  MantenerEnPantalla(v);
  v->raise();
  v->activateWindow();
  return true;
}

VentanaAyuda* VentanaAyudaAbierta() { return Unica(); }

void CerrarVentanaAyuda() {
  if (Unica()) delete Unica().data();
}

}  // namespace velmara
