/*
 * Asks which records to print and shows a preview page on which the caller draws.
 * PedirRangoImpresion stores the document word in the shared RangoImpresion record, runs
 * frmRangoImprime, which reads the word and leaves its answer there, and returns whether it was
 * accepted. VPrinter sizes a pixmap from the printer's printable area, hands out a painter scaled
 * to centimetres through Pintor, and shows the finished picture with Mostrar. Drawing comes before
 * Mostrar, which ends the painter and then runs the window.
 */
#include "reporting/dialogos_documento.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "platform/documentos_escritorio.h"
#include "kernel/estado_proceso.h"
#include "kernel/puerta.h"
#include "platform/botones_dialogo.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/medida_texto.h"
#include "platform/ventanas.h"

namespace velmara {

ValoresRangoImpresion& RangoImpresion() {
  static ValoresRangoImpresion v;
  return v;
}

// ---------------------------------------------------------------- frmRangoImprime

frmRangoImprime::frmRangoImprime(QWidget* padre) : QDialog(padre) {
  const QString palabra = RangoImpresion().NombreDocumentoRango;
  setObjectName(QStringLiteral("frmRangoImprime"));
  setWindowTitle(QStringLiteral("Impresión de ") + palabra + u's');
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  auto* raiz = new QVBoxLayout(this);
  auto* marco = new QGroupBox(QStringLiteral(" Imprimir "), this);
  auto* lm = new QVBoxLayout(marco);
  Option1[0] = new QRadioButton(QStringLiteral("&Este ") + palabra, marco);
  Option1[1] = new QRadioButton(palabra + QStringLiteral("s &Marcados"), marco);
  Option1[2] = new QRadioButton(QStringLiteral("&Todos los ") + palabra + u's', marco);
  for (QRadioButton* o : Option1) lm->addWidget(o);
  // The buttons share one parent, so Qt keeps them exclusive; with one checked from the start,
  // Aceptar always finds a choice.
  Option1[0]->setChecked(true);
  raiz->addWidget(marco);
  const BotonesDialogo botones = FilaAceptarCancelar(this, {}, QStringLiteral("Aceptar"));
  cmdAceptar = botones.aceptar;
  cmdCancelar = botones.cancelar;
  raiz->addLayout(botones.fila);
  // Only Aceptar changes this again, so closing the window in another way leaves it at 0.
  // RegistroImpresion is not reset and may still hold an earlier choice.
  RangoImpresion().DialogoAceptado = 0;
  ConectarOrden(cmdAceptar, QStringLiteral("frmRangoImprime|Aceptar"), [this] { Aceptar(); });
  ConectarOrden(cmdCancelar, QStringLiteral("frmRangoImprime|Cancelar"), this, &QDialog::reject);
  adjustSize();
  setFixedSize(sizeHint());
  AnchoSegunTitulo(*this);  // "Impresión de Documentos" whole in the title bar
  CentrarFormulario(this);
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

void frmRangoImprime::Aceptar() {
  ValoresRangoImpresion& v = RangoImpresion();
  v.RegistroImpresion = Option1[2]->isChecked() ? 3 : Option1[1]->isChecked() ? 2 : 1;
  v.DialogoAceptado = -1;
  accept();
}

bool PedirRangoImpresion(const QString& nombreDocumento, QWidget* padre) {
  RangoImpresion().NombreDocumentoRango = nombreDocumento;
  frmRangoImprime d(padre);
  EjecutarDialogo(d);
  return RangoImpresion().DialogoAceptado != 0;
}

// ---------------------------------------------------------------- VPrinter

VPrinter::VPrinter(QWidget* padre) : QDialog(padre) {
  setWindowTitle(QStringLiteral("Vista Previa"));
  setObjectName(QStringLiteral("VPrinter"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  Picture1 = new QLabel(this);
  Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Picture1->setAutoFillBackground(true);
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  // The bar counts in twips, so its value is turned into pixels here; the negative offset slides
  // the page up under the window.
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
    Picture1->move(0, -int(std::lround(v / double(kTwipsPorPixel))));
  });
  // The printer's printable area, in cm.
  const QRectF area = ImpresoraSistema().pageRect(QPrinter::Millimeter);
  anchoCm_ = area.width() / 10;
  altoCm_ = area.height() / 10;
  Zoom = 1;
  // The page measures and Zoom must be set before this call, because the pixmap's size comes from
  // them.
  Disponer();
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

// The painter has to end while imagen_ still exists: members are destroyed after this body has
// run.
VPrinter::~VPrinter() { TerminarDibujo(); }

void VPrinter::Disponer() {
  const double pxPorCm = kTwipsPorCm / kTwipsPorPixel;
  // The minimum of 1 pixel keeps the pixmap from being null, which a QPainter could not draw on,
  // when the printer reports an empty area.
  const QSize tam(std::max(1, int(std::lround(Zoom * anchoCm_ * pxPorCm))),
                  std::max(1, int(std::lround(Zoom * altoCm_ * pxPorCm))));
  imagen_ = QPixmap(tam);
  imagen_.fill(Qt::white);
  Picture1->setGeometry(0, 0, tam.width(), tam.height());
  Picture1->setPixmap(imagen_);
  // The window holds the picture, as far as the screen lets it, at the screen's corner.
  QScreen* pantalla = QGuiApplication::primaryScreen();
  const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
  const int anchoBarra = VScroll1->sizeHint().width();
  const int alto = std::min(tam.height(), disponible.height() - 40);
  // Room for the bar is kept even when it ends up hidden.
  setFixedSize(tam.width() + anchoBarra, alto);
  move(disponible.topLeft());
  // The part of the page that does not fit, in twips. A page that fits gives 0 and hides the bar;
  // otherwise about 30 steps cross it, so 3000 twips give steps of 100.
  const int diferencia = int(std::lround(double(tam.height() - alto) * kTwipsPorPixel));
  VScroll1->setGeometry(width() - anchoBarra, 0, anchoBarra, alto);
  VScroll1->setRange(0, std::max(0, diferencia));
  if (diferencia > 30) {
    const int paso = int(std::lround(diferencia / 30.0));
    VScroll1->setSingleStep(paso);
    VScroll1->setPageStep(paso);
    VScroll1->show();
  } else {
    VScroll1->hide();
  }
}

// The painter is made on the first call and then reused with its pen, font and other state. After
// TerminarDibujo a further call makes a new one that draws over the same picture without clearing
// it.
QPainter& VPrinter::Pintor() {
  if (!pintor_) {
    pintor_ = new QPainter(&imagen_);
    pintor_->setRenderHint(QPainter::Antialiasing);
    // One factor serves both axes, so shapes keep their proportions. With 800 pixels for 20 cm, k
    // is 40 and x = 10 lands on pixel 400. Pen widths scale as well: an ordinary width of 1 is a
    // centimetre thick.
    const double k = imagen_.width() / std::max(0.01, anchoCm_);
    pintor_->scale(k, k);
  }
  return *pintor_;
}

void VPrinter::TerminarDibujo() {
  // Without an open painter there is nothing to do, so Mostrar and the destructor can both call
  // this.
  if (!pintor_) return;
  pintor_->end();
  delete pintor_;
  pintor_ = nullptr;
  // The label holds its own QPixmap, which does not follow what was painted on imagen_, so the
  // finished picture is handed over again.
  Picture1->setPixmap(imagen_);
}

void VPrinter::Mostrar() {
  TerminarDibujo();
  EjecutarDialogo(*this);
}

void VPrinter::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

namespace {
// Registers a reset that restores the record's defaults: no word, choice 1, not accepted.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "dialogos_documento", [] { RangoImpresion() = {}; });
}  // namespace

}  // namespace velmara
