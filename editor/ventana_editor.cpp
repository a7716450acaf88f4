#include "editor/ventana_editor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "editor/caja_edicion.h"
#include "editor/comandos_editor.h"
#include "editor/escala_vista.h"
#include "editor/lienzo_editor.h"
#include "editor/teclas_editor.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/puerta.h"
#include "platform/carpetas.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/medidas_ventana.h"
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
// The area the page of an editor window sits in: it scrolls only when the screen leaves
// the page too little room, and leaves every key to the window.
class AreaPaginaEditor final : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
};
}  // namespace

namespace {
// The help over a data window, where the screen leaves no room beside it: a card's right
// half (its fields at the left in sight), or the lower left of a document, a contract or a
// payment (its data above and its totals in sight).
QRect ParteAyudaEditor(const VentanaEditor& v) {
  const QSize tam = v.size();
  const DescripcionVentanaEditor& d = v.Logica().Descripcion();
  if (d.LugarAyuda != DescripcionVentanaEditor::ParteAyuda::AbajoIzquierda)
    return QRect(tam.width() / 2, 0, tam.width() - tam.width() / 2, tam.height());
  QRect parte(0, tam.height() * 2 / 5, tam.width() * 11 / 20, tam.height() - tam.height() * 2 / 5);
  // A card whose foot holds figures beside its totals (a contract's advance, a payment's
  // amortisation and retentions): the part ends above them.
  const ModeloEditor& e = v.Logica().Editor();
  if (d.CifrasPieFicha && e.ModoEditor != Vista::Tabla) {
    const QWidget* lienzo = const_cast<VentanaEditor&>(v).Vista()->Lienzo();
    for (const DescripcionVentanaEditor::CifraPie& c : d.CifrasPieFicha(e))
      parte.setBottom(std::min(parte.bottom(), lienzo->mapTo(&v, Ampliar(c.Lugar.topLeft(), e.EscalaVista)).y() - 1));
  }
  return parte;
}
[[maybe_unused]] const bool kReglaAyuda = RegistrarReglaAyuda<VentanaEditor>(
    "ventana de datos", "los campos de la ficha; los datos y los totales de un documento", &ParteAyudaEditor);

// The picture of a disabled button: grey and faded.
QPixmap Atenuada(const QPixmap& p) {
  if (p.isNull()) return p;
  QImage gris = p.toImage().convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
  QPainter pintor(&gris);
  pintor.fillRect(gris.rect(), QColor(255, 255, 255, 140));
  return QPixmap::fromImage(gris);
}

}  // namespace

BarraHerramientasEditor::BarraHerramientasEditor(const std::array<Herramienta, NumHerramientas>& herramientas,
                                                 QWidget* lienzo, QWidget* dueno,
                                                 const std::function<void(int)>& pulsar, const QString& tira) {
  apagada_.SetPicture(CarpetaSkin(Config().DirectorioSkin) + tira + QStringLiteral("f.bmp"));
  pulsada_.SetPicture(CarpetaSkin(Config().DirectorioSkin) + tira + QStringLiteral("o.bmp"));
  for (picPick* t : {&apagada_, &pulsada_}) {
    t->SetCols(10);
    t->SetRows(2);
  }
  for (int i = 0; i < NumHerramientas; ++i) {
    auto* a = new QAction(herramientas[size_t(i)].Tooltip.trimmed(), dueno);
    QObject::connect(a, &QAction::triggered, dueno, [pulsar, i] { pulsar(i); });
    // The window's logic passes its gate (LogicaVentanaEditor::ClickHerramienta).
    MarcarOrden(a, QStringLiteral("Editor|Herramienta %1").arg(i));
    acciones_[size_t(i)] = a;
    auto* img = new ImagenHerramienta(a, lienzo);
    img->setObjectName(QStringLiteral("imgTool%1").arg(i));
    imagenes_[size_t(i)] = img;
  }
}

void BarraHerramientasEditor::Actualizar(const std::array<Herramienta, NumHerramientas>& herramientas, double escala) {
  escala_ = escala;
  for (int i = 0; i < NumHerramientas; ++i) {
    const Herramienta& h = herramientas[size_t(i)];
    ImagenHerramienta* img = imagenes_[size_t(i)];
    // A button the window cannot use here (not the current view's) looks dimmed.
    const bool apagada = !h.Habilitada && !h.Pulsada;
    img->FijarImagen(Ampliar(h.Pulsada ? pulsada_.Celda(i + 1)
                             : apagada ? Atenuada(apagada_.Celda(i + 1))
                                       : apagada_.Celda(i + 1),
                             escala));
    img->move(Ampliar(QPoint(h.x, h.y), escala));
    img->setToolTip(h.Tooltip);
    img->setVisible(h.Visible);
    acciones_[size_t(i)]->setEnabled(h.Visible && h.Habilitada);
    img->raise();
  }
}

void BarraHerramientasEditor::Destellar(int i) {
  ImagenHerramienta* img = imagenes_[size_t(i)];
  img->FijarImagen(Ampliar(pulsada_.Celda(i + 1), escala_));
  img->repaint();
  EsperarSegundos(0.1f);
  if (i > 2) img->FijarImagen(Ampliar(apagada_.Celda(i + 1), escala_));
}

// ---- The window ----

VentanaEditor::VentanaEditor(std::unique_ptr<LogicaVentanaEditor> logica, QWidget* padre)
    : QDialog(padre), logica_(std::move(logica)) {
  const DescripcionVentanaEditor& miembro = logica_->Descripcion();
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setObjectName(miembro.Nombre);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);
  setAutoFillBackground(true);
  // The page sits in an area that scrolls only when the screen is smaller than the page.
  area_ = new AreaPaginaEditor(this);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setWidgetResizable(false);
  area_->setFocusPolicy(Qt::NoFocus);
  vista_ = new PanelEditor(logica_->Editor(), area_);
  area_->setWidget(vista_);
  vista_->FijarTeclaAnfitrion([this](int& codigo, int shift) { return TeclaAnfitrion(codigo, shift); });
  vista_->Cambio = [this] { DespuesDeTecla(); };

  // The toolbar.
  barra_ = std::make_unique<BarraHerramientasEditor>(logica_->Herramientas, vista_->Lienzo(), this,
                                                     [this](int i) { PulsarHerramienta(i); }, miembro.TiraHerramientas);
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

VentanaEditor::~VentanaEditor() = default;

bool VentanaEditor::Cargar() {
  if (!logica_->Cargar()) return false;
  setWindowTitle(logica_->Titulo());
  Actualizar();
  ActivarRuedaRaton(this, vista_->Caja());
  return true;
}

void VentanaEditor::Actualizar() {
  ModeloEditor& e = logica_->Editor();
  vista_->Sincronizar();
  AjustarAPantalla();
  barra_->Actualizar(logica_->Herramientas, e.EscalaVista);
  navegacion_.Escala = e.EscalaVista;
  if (logica_->Descripcion().XNavegacion > 0)
    UbicarBotonesNavegacion(logica_->Descripcion().XNavegacion, logica_->Descripcion().YNavegacion, 25, 2, navegacion_,
                            e.ModoEditor);
  const LineaRetorno l = logica_->MostrarRetorno();
  retorno_->setVisible(l.Visible);
  if (l.Visible) {
    retorno_->setText(l.Texto);
    QPalette p = retorno_->palette();
    p.setColor(QPalette::WindowText, l.Negro ? Qt::black : Qt::white);
    p.setColor(QPalette::Window, ColorDesdeValor(l.FondoInfo));
    retorno_->setPalette(p);
    retorno_->setAutoFillBackground(true);
    retorno_->setFont(Ampliar(font(), e.EscalaVista));
    retorno_->adjustSize();
    retorno_->move(Ampliar(QPoint(l.x, l.y), e.EscalaVista));
    retorno_->raise();
  }
}

void VentanaEditor::AjustarAPantalla() {
  const QSize pagina = vista_->size();
  const QSize util = EspacioUtilVentana(*this);
  const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  QSize tam = pagina.boundedTo(util);
  // A scroll bar on one side takes room from the other.
  if (tam.height() < pagina.height()) tam.setWidth(std::min(util.width(), pagina.width() + barra));
  if (tam.width() < pagina.width()) tam.setHeight(std::min(util.height(), pagina.height() + barra));
  area_->setGeometry(QRect(QPoint(0, 0), tam));
  if (size() != tam || minimumSize() != tam || maximumSize() != tam) setFixedSize(tam);
  if (tam != pagina) {
    MostrarCaja();
    if (isVisible()) MantenerEnPantalla(this);
  }
}

void VentanaEditor::MostrarCaja() {
  QWidget* caja = vista_->CajaEnUso();
  if (!caja || !caja->isVisibleTo(this)) return;
  MostrarEnArea(*area_, QRect(caja->mapTo(vista_, QPoint(0, 0)), caja->size()), kMargenCajaVisible);
}

void MostrarEnArea(QScrollArea& area, const QRect& zona, int margen) {
  const QWidget* pagina = area.widget();
  if (!pagina) return;
  const QRect r = zona.adjusted(-margen, -margen, margen, margen).intersected(QRect(QPoint(0, 0), pagina->size()));
  if (r.isEmpty()) return;
  // On each axis the least move that shows the zone whole; a zone larger than the view
  // shows its start, where its text begins.
  auto Eje = [](QScrollBar* barra, int inicio, int largo, int visible) {
    const int antes = barra->value();
    int valor = antes;
    if (largo > visible || inicio < antes) valor = inicio;
    else if (inicio + largo > antes + visible) valor = inicio + largo - visible;
    if (valor != antes) barra->setValue(valor);
  };
  Eje(area.horizontalScrollBar(), r.left(), r.width(), area.viewport()->width());
  Eje(area.verticalScrollBar(), r.top(), r.height(), area.viewport()->height());
}

void VentanaEditor::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  AjustarAPantalla();
  MantenerEnPantalla(this);
}

void VentanaEditor::PulsarHerramienta(int i) {
  vista_->Entregar();
  barra_->Destellar(i);
  logica_->ClickHerramienta(i);
  Actualizar();
  if (isVisible()) vista_->CajaEnUso()->setFocus();
}

bool VentanaEditor::TeclaAnfitrion(int& codigo, int shift) {
  // The window sees every key first.
  logica_->TeclaVentana(codigo, shift);
  if (codigo == 0) {
    Actualizar();
    return true;
  }
  // The edit box's own keys, then the editor's (the box passes them on).
  ModeloEditor& e = logica_->Editor();
  if (logica_->TeclaDeVentana(codigo, shift)) {
    logica_->TeclaCaja(codigo, shift);
    Actualizar();
    return true;
  }
  teclaPendiente_ = codigo;
  shiftPendiente_ = shift;
  vistaAntes_ = e.ModoEditor;
  return false;
}

void VentanaEditor::DespuesDeTecla() {
  // Whatever moved the edit box (a key, a click, the record bar), it shows whole.
  MostrarCaja();
  if (teclaPendiente_ == 0) return;
  const int tecla = teclaPendiente_, shift = shiftPendiente_, antes = vistaAntes_;
  teclaPendiente_ = 0;
  ModeloEditor& e = logica_->Editor();
  if (antes == Vista::Tabla && e.ModoEditor == Vista::Creacion) {
    if (logica_->Descripcion().AjustarColumnasVista) logica_->Descripcion().AjustarColumnasVista(*logica_);
    logica_->UbicarHerramientas();
    e.RefrescarEditor(0);
  }
  if (tecla == Tecla::AvPag && shift == 0 && e.EditorDesdeInforme && !e.CambiosPendientes)
    QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
  Actualizar();
}

void VentanaEditor::keyPressEvent(QKeyEvent* ev) {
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

bool VentanaEditor::event(QEvent* ev) {
  if (ev->type() == QEvent::WindowActivate && logica_->Cargada()) {
    if (!activada_) {
      activada_ = true;
      logica_->Editor().ActivarEditor();
      Actualizar();
      vista_->CajaEnUso()->setFocus();
    } else {
      Actualizar();
    }
  }
  return QDialog::event(ev);
}

void VentanaEditor::reject() { close(); }

void VentanaEditor::closeEvent(QCloseEvent* ev) {
  if (!descargada_) {
    vista_->Entregar();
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

bool VentanaEditor::eventFilter(QObject* o, QEvent* ev) {
  for (int i = 0; i < 2; ++i) {
    if (o != navegacion_.imgNav[i]) continue;
    if (ev->type() == QEvent::MouseButtonPress) {
      vista_->Entregar();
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

// ---- Record commands ----

namespace {

// After a command that worked on the file with the editor's handle closed: the editor
// counts it again, keeps its place inside it and draws it from the file; with no record
// left the window takes its creation view (its own column rules and toolbar).
void Reabrir(LogicaVentanaEditor& v, bool modificado) {
  ModeloEditor& e = v.Editor();
  e.AbrirArchivoEditor();
  if (modificado) e.ArchivoModificado = true;
  if (e.NumRegistros <= 0 && e.ModoEditor != Vista::Creacion) {
    v.CambiarVista(Vista::Creacion);
    v.UbicarHerramientas();
    return;
  }
  if (e.ModoEditor == Vista::Tabla) {
    const int32_t actual = std::min<int32_t>(e.RegistroEnCursor(), std::max<int32_t>(1, e.NumRegistros));
    e.RenglonesVisibles = std::min<int32_t>(e.RenglonesPagina, e.NumRegistros);
    e.AjustarBarraEditor();
    e.IrARegistro(actual, e.ColumnaActual);
  } else if (e.ModoEditor == Vista::Ficha) {
    e.RegistroActual = std::clamp<int32_t>(e.RegistroActual, 1, std::max<int32_t>(1, e.NumRegistros));
    e.AjustarBarraEditor();
  }
  e.RefrescarEditor(-1);
  e.UbicarCajaEdicion();
}

}  // namespace

bool EjecutarComandoVentana(ComandoEditor comando, int shift, LogicaVentanaEditor& v) {
  // The editor's commands, on the window's file as the window sees it (its kind for the
  // copy buffer, its rights to create and modify); "RECODIFICA" reaches the window
  // through the editor's notice.
  ContextoComandoRegistro c;
  c.Archivo = v.ArchivoDeComandos();
  c.Reabrir = [&v](bool modificado) { Reabrir(v, modificado); };
  return EjecutarComandoRegistro(v.Editor(), comando, shift, c);
}

void MostrarVentanaEditor(VentanaEditor* v, bool modal, bool desdeInforme) {
  // A command refused before or while the window loaded opens nothing.
  if (!PuedeAbrirVentanaAlmacen() || !v->Cargar() || !PuedeAbrirVentanaAlmacen()) {
    delete v;
    if (!desdeInforme) HabilitarVentanaPrincipal(false);
    return;
  }
  if (modal) {
    // Opened for a window that waits for it (a master record created from a document, a
    // report's drill-down): that window owns it and has the keyboard again, in the field
    // it left, once it closes; not the disabled main window behind.
    QWidget* llamador = VentanaActiva();
    FocoDevuelto foco(llamador);
    RegistrarVentanaTrabajo(v, llamador);
    v->setModal(true);
    v->exec();
    delete v;
    return;
  }
  v->setAttribute(Qt::WA_DeleteOnClose);
  RegistrarVentanaTrabajo(v);
  v->show();
  v->raise();
  v->activateWindow();
}

}  // namespace velmara
