#include "masters/ventana_maestros.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "editor/teclas_editor.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/entorno.h"
#include "platform/ventanas.h"

namespace velmara {

// ---- Toolbar images ----

ImagenHerramienta::ImagenHerramienta(QAction* accion, QWidget* padre) : QWidget(padre), accion_(accion) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  setCursor(Qt::PointingHandCursor);
}

void ImagenHerramienta::FijarImagen(const QPixmap& p) {
  imagen_ = p;
  if (!p.isNull()) setFixedSize(p.size());
  update();
}

void ImagenHerramienta::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!imagen_.isNull()) p.drawPixmap(0, 0, imagen_);
}

void ImagenHerramienta::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && accion_->isEnabled()) accion_->trigger();
}

// ---- The window ----

namespace {
// The picture of a disabled button: grey and faded.
QPixmap Atenuada(const QPixmap& p) {
  if (p.isNull()) return p;
  QImage gris = p.toImage().convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
  QPainter pintor(&gris);
  pintor.fillRect(gris.rect(), QColor(255, 255, 255, 140));
  return QPixmap::fromImage(gris);
}

QString CarpetaEsquema() {
  const QString esquema = Config().DirectorioSkin.isEmpty() ? QStringLiteral("Skin01") : Config().DirectorioSkin;
  return CarpetaConBarra(CarpetaPrograma()) + esquema + u'/';
}
}  // namespace

VentanaMaestro::VentanaMaestro(const MiembroMaestro& miembro, QWidget* padre)
    : QDialog(padre), logica_(std::make_unique<LogicaMaestro>(miembro)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setObjectName(miembro.Nombre);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);
  setAutoFillBackground(true);
  vista_ = new PanelEditor(logica_->Editor(), this);
  vista_->move(0, 0);
  vista_->Caja()->TeclaAnfitrion = [this](int& codigo, int shift) { return TeclaAnfitrion(codigo, shift); };
  vista_->Cambio = [this] { DespuesDeTecla(); };

  // The toolbar: its strips, one action and one image per entry.
  picPickOff_.SetPicture(CarpetaEsquema() + QStringLiteral("tools1f.bmp"));
  picPickOn_.SetPicture(CarpetaEsquema() + QStringLiteral("tools1o.bmp"));
  for (picPick* t : {&picPickOff_, &picPickOn_}) {
    t->SetCols(10);
    t->SetRows(2);
  }
  for (int i = 0; i < NumHerramientas; ++i) {
    auto* a = new QAction(logica_->Herramientas[size_t(i)].Tooltip.trimmed(), this);
    connect(a, &QAction::triggered, this, [this, i] { PulsarHerramienta(i); });
    acciones_[size_t(i)] = a;
    auto* img = new ImagenHerramienta(a, vista_->Lienzo());
    img->setObjectName(QStringLiteral("imgTool%1").arg(i));
    imagenes_[size_t(i)] = img;
  }
  // The navigation buttons.
  if (miembro.XNavegacion > 0) {
    navegacion_.imgNav[0] = new QLabel(vista_->Lienzo());
    navegacion_.imgNav[0]->setObjectName(QStringLiteral("imgNav0"));
    CargarBotonesNavegacion(navegacion_);
    for (int i = 0; i < 2; ++i)
      if (QLabel* l = navegacion_.imgNav[i]) {
        l->installEventFilter(this);
        l->setMouseTracking(true);
      }
  }
  // The line of the documents the user came from.
  retorno_ = new QLabel(vista_->Lienzo());
  retorno_->setAttribute(Qt::WA_TransparentForMouseEvents);
  retorno_->hide();

  logica_->Refrescar = [this] { Actualizar(); };
  logica_->Cerrar = [this] { QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection); };
  logica_->Posicion = [this] { return pos(); };
}

VentanaMaestro::~VentanaMaestro() = default;

bool VentanaMaestro::Cargar() {
  if (!logica_->Cargar()) return false;
  setWindowTitle(logica_->Titulo());
  Actualizar();
  ActivarRuedaRaton(this, vista_->Caja());
  return true;
}

void VentanaMaestro::Actualizar() {
  ModeloEditor& e = logica_->Editor();
  vista_->Sincronizar();
  setFixedSize(vista_->size());
  for (int i = 0; i < NumHerramientas; ++i) {
    const Herramienta& h = logica_->Herramientas[size_t(i)];
    ImagenHerramienta* img = imagenes_[size_t(i)];
    // A button the window cannot use here (not the current view's) looks dimmed.
    const bool apagada = !h.Habilitada && !h.Pulsada;
    img->FijarImagen(h.Pulsada ? picPickOn_.Celda(i + 1)
                     : apagada ? Atenuada(picPickOff_.Celda(i + 1))
                               : picPickOff_.Celda(i + 1));
    img->move(h.x, h.y);
    img->setToolTip(h.Tooltip);
    img->setVisible(h.Visible);
    acciones_[size_t(i)]->setEnabled(h.Visible && h.Habilitada);
    img->raise();
  }
  if (logica_->Miembro().XNavegacion > 0)
    UbicarBotonesNavegacion(logica_->Miembro().XNavegacion, 62, 23, 2, navegacion_,
                            e.ModoEditor);
  const LineaRetorno l = logica_->MostrarRetorno();
  retorno_->setVisible(l.Visible);
  if (l.Visible) {
    retorno_->setText(l.Texto);
    QPalette p = retorno_->palette();
    p.setColor(QPalette::WindowText, l.Negro ? Qt::black : Qt::white);
    retorno_->setPalette(p);
    retorno_->adjustSize();
    retorno_->move(l.x, l.y);
    retorno_->raise();
  }
}

void VentanaMaestro::PulsarHerramienta(int i) {
  vista_->Caja()->Entregar();
  ImagenHerramienta* img = imagenes_[size_t(i)];
  img->FijarImagen(picPickOn_.Celda(i + 1));
  img->repaint();
  EsperarSegundos(0.1f);
  if (i > 2) img->FijarImagen(picPickOff_.Celda(i + 1));
  logica_->ClickHerramienta(i);
  Actualizar();
  if (isVisible()) vista_->Caja()->setFocus();
}

bool VentanaMaestro::TeclaAnfitrion(int& codigo, int shift) {
  // The window sees every key first.
  logica_->TeclaVentana(codigo, shift);
  if (codigo == 0) {
    Actualizar();
    return true;
  }
  // The edit box's own keys, then the editor's (the box passes them on).
  ModeloEditor& e = logica_->Editor();
  const bool propia = (codigo == Tecla::Insertar && shift == Mayus::Ctrl) || (codigo == Tecla::Escape && shift == 0) ||
                      (codigo == Tecla::Tab && shift == Mayus::Ctrl) ||
                      (codigo == 'T' && shift == (Mayus::Ctrl | Mayus::Shift) && logica_->Miembro().Transformar) ||
                      (codigo == Tecla::Enter && shift == Mayus::Alt);
  if (propia) {
    logica_->TeclaCaja(codigo, shift);
    Actualizar();
    return true;
  }
  teclaPendiente_ = codigo;
  shiftPendiente_ = shift;
  vistaAntes_ = e.ModoEditor;
  return false;
}

void VentanaMaestro::DespuesDeTecla() {
  if (teclaPendiente_ == 0) return;
  const int tecla = teclaPendiente_, shift = shiftPendiente_, antes = vistaAntes_;
  teclaPendiente_ = 0;
  ModeloEditor& e = logica_->Editor();
  if (antes == Vista::Tabla && e.ModoEditor == Vista::Creacion) {
    if (logica_->Miembro().AjustarColumnasVista) logica_->Miembro().AjustarColumnasVista(*logica_);
    logica_->UbicarHerramientas();
    e.RefrescarEditor(0);
  }
  if (tecla == Tecla::AvPag && shift == 0 && e.EditorDesdeInforme && !e.CambiosPendientes)
    QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
  Actualizar();
}

void VentanaMaestro::keyPressEvent(QKeyEvent* ev) {
  // Only a fresh Esc closes the window, never the repeats of one that answered a question.
  if (ev->key() == Qt::Key_Escape && ev->isAutoRepeat()) {
    ev->accept();
    return;
  }
  TeclaTraducida t = TraducirTecla(*ev);
  if (t.codigo != 0) {
    logica_->TeclaVentana(t.codigo, t.shift);
    if (t.codigo == 0) {
      Actualizar();
      return;
    }
  }
  QDialog::keyPressEvent(ev);
}

bool VentanaMaestro::event(QEvent* ev) {
  if (ev->type() == QEvent::WindowActivate && logica_->Cargada()) {
    if (!activada_) {
      activada_ = true;
      logica_->Editor().ActivarEditor();
      Actualizar();
      vista_->Caja()->setFocus();
    } else {
      Actualizar();
    }
  }
  return QDialog::event(ev);
}

void VentanaMaestro::reject() { close(); }

void VentanaMaestro::closeEvent(QCloseEvent* ev) {
  if (!descargada_) {
    vista_->Caja()->Entregar();
    if (!logica_->Descargar()) {
      ev->ignore();
      Actualizar();
      return;
    }
    descargada_ = true;
  }
  // Not QDialog's own: it would reject, which closes again.
  ev->accept();
}

bool VentanaMaestro::eventFilter(QObject* o, QEvent* ev) {
  for (int i = 0; i < 2; ++i) {
    if (o != navegacion_.imgNav[i]) continue;
    if (ev->type() == QEvent::MouseButtonPress) {
      vista_->Caja()->Entregar();
      ClickBotonNavegacion(i, navegacion_, [this](int tecla, int shift) {
        int c = tecla;
        logica_->TeclaCaja(c, shift);
      });
      Actualizar();
      return true;
    }
    if (ev->type() == QEvent::MouseMove) MostrarAyudaNavegacion(i, navegacion_);
  }
  return QDialog::eventFilter(o, ev);
}

// ---- Opening ----

void AbrirVentanaMaestro(int codigo, bool modal) {
  const MiembroMaestro* m = MiembroDeVentana(codigo);
  if (!m) return;
  auto* v = new VentanaMaestro(*m);
  const bool desdeInforme = VentanasDatos().EditorDesdeInforme;
  if (!v->Cargar()) {
    delete v;
    EditorTabla().EditorDesdeInforme = false;
    if (!desdeInforme)
      if (QWidget* p = VentanaPrincipal()) p->setEnabled(true);
    return;
  }
  if (modal) {
    v->setModal(true);
    v->exec();
    delete v;
    return;
  }
  v->setAttribute(Qt::WA_DeleteOnClose);
  v->show();
  v->raise();
  v->activateWindow();
}

}  // namespace velmara
