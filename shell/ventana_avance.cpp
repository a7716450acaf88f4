#include "shell/ventana_avance.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "kernel/avance.h"
#include "kernel/estado_proceso.h"
#include "shell/avance_hasta_ventana.h"
#include "platform/entorno_ventanas.h"
#include "platform/gestor_ventanas.h"
#include "platform/medidas_ventana.h"
#include "platform/ventanas.h"

namespace velmara {

// The Qt window behind a form: it only paints what the form keeps.
class VentanaAvanceQt : public QWidget {
 public:
  // A dialog to the window manager, which keeps it above every window of the program
  // (EncimaDelPrograma); one that never takes the keyboard, which the window manager would
  // hand it at a click on any of them, and which the boxes of the task, owned by the window
  // the task speaks for, must keep.
  explicit VentanaAvanceQt(ProtocoloAvance* forma)
      : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::MSWindowsFixedSizeDialogHint | Qt::WindowDoesNotAcceptFocus),
        forma_(forma) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    forma_->PintarFormulario(p);
  }

 private:
  ProtocoloAvance* forma_;
};

namespace {

// The borderless drawing area of frmAvanceC.
class AreaBarraQt : public QWidget {
 public:
  AreaBarraQt(frmAvanceC* forma, QWidget* padre) : QWidget(padre), forma_(forma) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    forma_->PintarAreaBarra(p);
  }

 private:
  frmAvanceC* forma_;
};

constexpr int kAltoLineaSinVentana = 13;  // line height used when there is no screen
constexpr int kAltoBarraMinimo = 16;

bool HayAplicacionGrafica() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

ProtocoloAvance*& FormaAsignada() {
  static ProtocoloAvance* f = nullptr;
  return f;
}

QFont FuenteAvance() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSize(8);
  f.setBold(false);
  return f;
}

// A number as the scale prints it: no exponent for ordinary values, no trailing zeros.
QString TextoSimple(double v) {
  if (v == 0) v = 0;  // no "-0"
  return QString::number(v, 'g', 15);
}

// Both forms live as long as the QApplication: they are unloaded before it goes.
void LiberarFormularios() {
  FormularioAvanceC().Cerrar();
  FormularioAvanceW().Cerrar();
}

void RegistrarLiberacion() {
  static bool hecho = false;
  if (!hecho) {
    qAddPostRoutine(LiberarFormularios);
    hecho = true;
  }
}

// Frame line pair: the whole rectangle in one colour, then its right and bottom edges in another.
void Marco(QPainter& p, const QRect& r, const QColor& todo, const QColor& abajoDerecha) {
  p.setPen(todo);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setPen(abajoDerecha);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// For the toolkit, a transient of the window the task speaks for (the modal dialog in front,
// else the window in use, else the main window), as the task's boxes are; for the window
// manager, above every window of the program whatever the user clicks, the help and the
// windows shown meanwhile included (EncimaDelPrograma, once shown).
void SobreSuVentana(QWidget* ventana) {
  QWidget* dueno = VentanaActiva();
  if (!dueno || dueno->window() == ventana) return;
  ventana->winId();
  if (QWindow* w = ventana->windowHandle()) w->setTransientParent(dueno->window()->windowHandle());
}

}  // namespace

// ---------------------------------------------------------------- ProtocoloAvance

ProtocoloAvance::~ProtocoloAvance() = default;

void ProtocoloAvance::RestablecerRanuras() {
  caption_.clear();
  titulo_.clear();
  center_ = 0;
  marcas_ = 0;
  inicio_ = 0;
  final_ = 100;
  salto_ = 1;
  texto3D_ = 0;
  avance_ = 0;
  ancho_ = 300;
  marcasDibujadas_.clear();
}

void ProtocoloAvance::AntesDeEscribir() {
  if (!cargada_) Cargar();
}

void ProtocoloAvance::Cargar() {
  cargada_ = true;
  dispuesta_ = false;
  if (HayAplicacionGrafica()) {
    RegistrarLiberacion();
    ventana_ = new VentanaAvanceQt(this);
    ventana_->setFont(FuenteAvance());
    ventana_->setCursor(Qt::WaitCursor);
    // Never a modal window, not even under an input block (the block holds the input back
    // itself): a modal window that goes leaves the window it covered refusing every key,
    // click and close for good where the toolkit misses its going, as it does for a report
    // window that rebuilds its file under the bar.
    ventana_->setAttribute(Qt::WA_ShowWithoutActivating);
    etiquetaTitulo_ = new QLabel(ventana_);
    etiquetaTitulo_->move(20, 15);
    etiquetaTitulo_->setText(titulo_);
    etiquetaTitulo_->adjustSize();
    CrearElementos();
  }
  alto_ = 95 + AltoTitulo();
  anchoVentana_ = 0;
  AjustarAncho();
  if (ventana_) {
    ventana_->setFixedHeight(alto_);
    ventana_->move(posicion_);
  }
}

void ProtocoloAvance::AjustarAncho() {
  int ancho = ancho_;
  if (ventana_) {
    ancho = std::max({ancho, AnchoParaTitulo(*ventana_), 20 + etiquetaTitulo_->sizeHint().width() + 20});
    // On the screen it never narrows: a task's window keeps one size from its first stage to
    // its last, whatever each stage asks.
    if (ventana_->isVisible()) ancho = std::max(ancho, anchoVentana_);
  }
  if (ancho == anchoVentana_) return;
  anchoVentana_ = ancho;
  if (!ventana_) return;
  ventana_->setFixedWidth(ancho);
  // Laid out already: the bar and the place follow the new width.
  if (dispuesta_) Disponer();
}

void ProtocoloAvance::Caption(const QString& texto) {
  AntesDeEscribir();
  caption_ = texto;
  if (ventana_) ventana_->setWindowTitle(texto);
  AjustarAncho();
}

void ProtocoloAvance::Titulo(const QString& texto) {
  AntesDeEscribir();
  titulo_ = texto;
  if (etiquetaTitulo_) {
    etiquetaTitulo_->setText(texto);
    etiquetaTitulo_->adjustSize();
  }
  AjustarAncho();
}

void ProtocoloAvance::Center(int valor) {
  AntesDeEscribir();
  center_ = valor;
}

void ProtocoloAvance::Marcas(int valor) {
  AntesDeEscribir();
  marcas_ = valor;
}

void ProtocoloAvance::Inicio(double valor) {
  AntesDeEscribir();
  inicio_ = valor;
}

void ProtocoloAvance::Final(double valor) {
  AntesDeEscribir();
  final_ = valor;
}

void ProtocoloAvance::Salto(double valor) {
  AntesDeEscribir();
  salto_ = valor;
}

void ProtocoloAvance::Texto3D(int valor) {
  AntesDeEscribir();
  texto3D_ = valor;
}

void ProtocoloAvance::Avance(double valor) {
  AntesDeEscribir();
  if (valor == avance_ && dispuesta_) return;  // the same text again is no change
  avance_ = valor;
  if (!dispuesta_)
    Disponer();
  else
    DibujarBarraAvance();
}

void ProtocoloAvance::Ancho(int pixeles) {
  AntesDeEscribir();
  ancho_ = std::max(pixeles, 60);
  AjustarAncho();
}

int ProtocoloAvance::Ancho() const { return anchoVentana_; }
int ProtocoloAvance::Alto() const { return alto_; }

bool ProtocoloAvance::Visible() const { return ventana_ && ventana_->isVisible(); }

void ProtocoloAvance::Mostrar() {
  AntesDeEscribir();
  const bool nueva = ventana_ && !ventana_->isVisible();
  // Shown means activated: the window lays itself out (and centres itself) now, before it
  // reaches the screen, so that it shows where it stays.
  Disponer();
  if (nueva) {
    SobreSuVentana(ventana_);
    ventana_->show();
    EncimaDelPrograma(ventana_);
  }
  Repintar();
  if (nueva) EsperarEnPantalla(ventana_);
}

void ProtocoloAvance::Ocultar() {
  if (ventana_) ventana_->hide();
}

void ProtocoloAvance::Cerrar() {
  if (!cargada_) return;
  OlvidarElementos();
  delete ventana_;  // deletes the title label and the bar area with it
  ventana_ = nullptr;
  etiquetaTitulo_ = nullptr;
  anchoVentana_ = 0;
  cargada_ = false;
  dispuesta_ = false;
  RestablecerRanuras();
}

void ProtocoloAvance::Mover(int x, int y) {
  AntesDeEscribir();
  posicion_ = QPoint(x, y);
  if (ventana_) ventana_->move(posicion_);
}

QPoint ProtocoloAvance::Posicion() const { return posicion_; }

int ProtocoloAvance::AltoTitulo() const {
  const int lineas = int(titulo_.count(u'\n')) + 1;
  if (!etiquetaTitulo_) return lineas * kAltoLineaSinVentana;
  // An empty label still takes one line, as the heading of a loaded window does.
  return std::max(etiquetaTitulo_->sizeHint().height(), QFontMetrics(ventana_->font()).height());
}

int ProtocoloAvance::AltoTexto() const {
  if (!ventana_) return kAltoLineaSinVentana;
  return QFontMetrics(ventana_->font()).height();
}

int ProtocoloAvance::AnchoInterior() const { return ventana_ ? anchoVentana_ : ancho_; }

int ProtocoloAvance::AltoBarra() const { return alto_ - AltoTitulo() - 30 - AltoTexto() - 8; }

void ProtocoloAvance::Repintar() {
  if (ventana_ && ventana_->isVisible()) ventana_->repaint();
}

void ProtocoloAvance::Disponer() {
  AntesDeEscribir();
  // A heading of several lines must not squeeze the bar away: the window grows.
  if (AltoBarra() < kAltoBarraMinimo) {
    alto_ += kAltoBarraMinimo - AltoBarra();
    if (ventana_) ventana_->setFixedHeight(alto_);
  }
  if (center_ == -1) {
    QRect pantalla(0, 0, 1024, 768);
    if (HayAplicacionGrafica() && QGuiApplication::primaryScreen())
      pantalla = QGuiApplication::primaryScreen()->geometry();
    // The frame counted the same before the window reaches the screen as once the window
    // manager has framed it: a task's window keeps its place from one stage to the next.
    const QSize exterior =
        ventana_ ? ventana_->size().grownBy(MarcoVentanaEstable(*ventana_)) : QSize(AnchoInterior(), alto_);
    posicion_ = QPoint(pantalla.x() + (pantalla.width() - exterior.width()) / 2,
                       pantalla.y() + (pantalla.height() - exterior.height()) / 2);
    if (ventana_) ventana_->move(posicion_);
  }
  if (etiquetaTitulo_) etiquetaTitulo_->move(20, 15);
  DisponerBarra();

  marcasDibujadas_.clear();
  const int h = AltoBarra();
  yMarcas_ = 15 + AltoTitulo() + h + 8 + 3;
  if (MarcasActivas() && salto_ > 0 && final_ > inicio_) {
    const double divisiones = (final_ - inicio_) / salto_;
    const double paso = (AnchoInterior() - 40) / divisiones;
    // More ticks than pixels would draw nothing more.
    if (divisiones <= AnchoInterior()) {
      double x = 20;
      for (double v = inicio_; v <= final_ + salto_ * 1e-9; v += salto_, x += paso)
        marcasDibujadas_.push_back({TextoSimple(v), int(std::lround(x))});
    }
  }
  dispuesta_ = true;
  DibujarBarraAvance();
  Repintar();
}

void ProtocoloAvance::PintarFormulario(QPainter& p) {
  if (marcasDibujadas_.empty()) return;
  const QFontMetrics fm(p.font());
  auto pasada = [&](const QColor& color, int desplazamiento) {
    p.setPen(color);
    for (const MarcaEscala& m : marcasDibujadas_) {
      const int x = m.x + desplazamiento;
      const int y = yMarcas_ + desplazamiento;
      const int ancho = fm.horizontalAdvance(m.texto);
      p.drawText(QRect(x - ancho / 2, y, ancho + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, m.texto);
      p.drawLine(x, y, x, y - 8);
    }
  };
  pasada(Qt::black, 1);
  if (texto3D_ != 0) pasada(Qt::white, 0);
}

// ---------------------------------------------------------------- frmAvanceC

void frmAvanceC::CrearElementos() {
  areaBarra_ = new AreaBarraQt(this, ventana_);
  areaBarra_->show();
}

void frmAvanceC::OlvidarElementos() {
  areaBarra_ = nullptr;
  anchoCentral_ = 0;
  finEscala_ = 0;
}

int frmAvanceC::AnchoLibre() const { return (AnchoInterior() - 38) - 2 * AnchoExtremo - 10; }

void frmAvanceC::DisponerBarra() {
  if (areaBarra_) areaBarra_->setGeometry(20, 15 + AltoTitulo(), AnchoInterior() - 38, AltoBarra());
  finEscala_ = int(std::floor(Final()));
}

void frmAvanceC::DibujarBarraAvance() {
  const double v = Avance();
  // Out of the scale: the bar keeps its last drawing.
  if (v < 0 || v >= finEscala_) return;
  const int ancho = std::max(0, int(AnchoLibre() * v / finEscala_));
  // A task that steps at every record moves the bar a pixel now and then: it is drawn
  // again only then (the layout paints the whole window itself).
  if (ancho == anchoCentral_) return;
  anchoCentral_ = ancho;
  if (areaBarra_ && areaBarra_->isVisible()) areaBarra_->repaint();
}

void frmAvanceC::PintarAreaBarra(QPainter& p) {
  const QRect area(0, 0, AnchoInterior() - 38, AltoBarra());
  // Raised outer frame, sunken inner frame.
  Marco(p, area, Qt::white, Qt::darkGray);
  Marco(p, area.adjusted(5, 6, -5, -6), Qt::darkGray, Qt::white);
  const int alto = std::max(1, area.height() - 14);
  QLinearGradient brillo(0, 7, 0, 7 + alto);
  brillo.setColorAt(0, QColor(150, 190, 255));
  brillo.setColorAt(0.5, QColor(30, 90, 200));
  brillo.setColorAt(1, QColor(10, 40, 120));
  const int xCentral = 6 + AnchoExtremo;
  // The caps are rounded ends of the same colours as the middle piece.
  p.setPen(Qt::NoPen);
  p.setBrush(brillo);
  p.drawRoundedRect(QRect(6, 7, AnchoExtremo * 2, alto), 3, 3);
  p.drawRoundedRect(QRect(xCentral + anchoCentral_ - AnchoExtremo, 7, AnchoExtremo * 2, alto), 3, 3);
  p.drawRect(QRect(xCentral, 7, anchoCentral_, alto));
}

// ---------------------------------------------------------------- frmAvanceW

int frmAvanceW::BloquesQueCaben() const { return (AnchoInterior() - 40) / 13; }

void frmAvanceW::DisponerBarra() {}

void frmAvanceW::OlvidarElementos() {
  ultimoK_ = 0;
  bloquesPintados_ = 0;
}

void frmAvanceW::DibujarBarraAvance() {
  const double rango = Final() - Inicio();
  if (rango == 0) return;
  const int k = int(std::nearbyint(Avance() * BloquesQueCaben() / rango));  // halves to even
  if (k == ultimoK_) return;
  ultimoK_ = k;
  // Blocks drawn earlier stay when the value falls back.
  bloquesPintados_ = std::max(bloquesPintados_, std::min(k, BloquesQueCaben()));
  Repintar();
}

void frmAvanceW::PintarFormulario(QPainter& p) {
  ProtocoloAvance::PintarFormulario(p);
  const int y = 15 + AltoTitulo();
  const int h = AltoBarra();
  Marco(p, QRect(QPoint(20, y), QPoint(AnchoInterior() - 20, y + h)), Qt::darkGray, Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::blue);
  for (int i = 0; i < bloquesPintados_; ++i) p.drawRect(22 + 13 * i, 17 + AltoTitulo(), 10, h - 4);
}

// ---------------------------------------------------------------- the process's window

frmAvanceC& FormularioAvanceC() {
  static frmAvanceC f;
  return f;
}

frmAvanceW& FormularioAvanceW() {
  static frmAvanceW f;
  return f;
}

ProtocoloAvance& VentanaAvance() {
  ProtocoloAvance* f = FormaAsignada();
  return f ? *f : FormularioAvanceC();
}

void AsignarVentanaAvance(ProtocoloAvance& forma) { FormaAsignada() = &forma; }

void MostrarVentanaAvance(const QString& caption, const QString& titulo) {
  ProtocoloAvance& v = VentanaAvance();
  v.Center(-1);
  v.Marcas(0);
  v.Ancho(300);
  v.Caption(caption);
  v.Inicio(0);
  v.Final(100);
  v.Salto(1);
  v.Avance(0);
  v.Titulo(titulo);
  v.Mostrar();
}

void ReiniciarVentanaAvance() {
  FormularioAvanceC().Cerrar();
  FormularioAvanceW().Cerrar();
  FormaAsignada() = nullptr;
}

namespace {

void SeguirPantalla() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void RefrescarPantalla() {
  if (!HayAplicacionGrafica()) return;
  // The box answered is hidden by now; what its going leaves to do comes first.
  SeguirPantalla();
  // Whether the window system asks them to or not (it may ask late, or not at all), the
  // windows shown paint themselves whole now, over whatever the box left there.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->repaint();
  SeguirPantalla();
}

namespace {

// The window as the view of the process's progress.
class VistaVentanaAvance final : public Progreso {
 public:
  // A task starts here, mostly right after the question that let it start: that box must
  // not stay drawn, frozen, over the window beneath while the task runs.
  void Mostrar(const QString& caption, const QString& titulo) override {
    MostrarVentanaAvance(caption, titulo);
    RefrescarPantalla();
  }
  // A new scale for the window a set-up has just brought up (Mostrar, then Preparar) only
  // lets the screen keep up: it was brought up to date as the window came.
  void Preparar(double final) override {
    ProtocoloAvance& v = VentanaAvance();
    const bool nueva = !v.Visible();
    v.Center(-1);
    v.Final(final);
    v.Avance(0);
    v.Mostrar();
    if (nueva)
      RefrescarPantalla();
    else
      SeguirPantalla();
  }
  void Titulo(const QString& titulo) override {
    VentanaAvance().Titulo(titulo);
    SeguirPantalla();
  }
  void Paso(double avance) override {
    VentanaAvance().Avance(avance);
    // The bar has repainted; let the rest of the screen keep up, but take no input while
    // the task is half done.
    SeguirPantalla();
  }
  void Ocultar() override { VentanaAvance().Ocultar(); }
  // Gone from the screen at once, not when the task that closed it next lets the screen keep
  // up: what comes after may take a while.
  void Cerrar() override {
    const bool visible = VentanaAvance().Visible();
    VentanaAvance().Cerrar();
    if (visible) SeguirPantalla();
  }
};

void PonerEspera() {
  if (HayAplicacionGrafica()) QApplication::setOverrideCursor(Qt::WaitCursor);
}
void QuitarEspera() {
  if (HayAplicacionGrafica()) QApplication::restoreOverrideCursor();
}

// Swallows the user's input (and the window manager's requests to close a window) for
// the whole application while a task blocks it; only a box the task itself puts up
// meanwhile (a notice, a question it cannot go on without) takes the user's answer.
class FiltroEntrada final : public QObject {
 public:
  FiltroEntrada() : anterior_(HayAplicacionGrafica() ? QApplication::activeModalWidget() : nullptr) {}

  bool eventFilter(QObject* objeto, QEvent* e) override {
    if (DeCajaDeLaTarea(objeto)) return QObject::eventFilter(objeto, e);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
        ++tragados;
        return true;
      case QEvent::Close:
        if (e->spontaneous()) {
          e->ignore();
          ++tragados;
          return true;
        }
        return false;
      default: return QObject::eventFilter(objeto, e);
    }
  }
  int tragados = 0;

 private:
  // The window in front is a modal one opened after the block began, and the event is for it.
  bool DeCajaDeLaTarea(QObject* objeto) const {
    QWidget* caja = HayAplicacionGrafica() ? QApplication::activeModalWidget() : nullptr;
    if (!caja || caja == anterior_) return false;
    if (auto* w = qobject_cast<QWidget*>(objeto)) return w->window() == caja;
    if (auto* v = qobject_cast<QWindow*>(objeto)) return v == caja->windowHandle();
    return false;
  }

  QPointer<QWidget> anterior_;  // the modal window in front when the block began, if any
};

int& Bloqueos() {
  static int n = 0;
  return n;
}

FiltroEntrada*& Filtro() {
  static FiltroEntrada* f = nullptr;
  return f;
}

}  // namespace

void InstalarVentanaAvance() {
  static VistaVentanaAvance vista;
  RegistrarVistaAvance(&vista);
  RegistrarPunteroEspera(&PonerEspera, &QuitarEspera);
}

BloqueoEntradaAvance::BloqueoEntradaAvance() {
  if (Bloqueos()++ > 0 || !QCoreApplication::instance()) return;
  Filtro() = new FiltroEntrada;
  QCoreApplication::instance()->installEventFilter(Filtro());
}

BloqueoEntradaAvance::~BloqueoEntradaAvance() {
  if (Bloqueos() > 1 || !Filtro()) {
    --Bloqueos();
    return;
  }
  // Input queued while the task ran is taken now, while the filter still swallows it (and
  // the input still counts as held back for what runs meanwhile). The window system's queue
  // keeps the input it was told to hold back until it is woken: a click held so would
  // otherwise act later, when the next event of the window system comes (its window
  // activated over the one the task opened at its end).
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
  QCoreApplication::processEvents();
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(Filtro());
  delete Filtro();
  Filtro() = nullptr;
  --Bloqueos();
}

bool EntradaBloqueadaPorAvance() { return Bloqueos() > 0; }

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "ventana_avance", &ReiniciarVentanaAvance);
}  // namespace

}  // namespace velmara
