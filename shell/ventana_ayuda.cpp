#include "shell/ventana_ayuda.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTextList>
#include <QTextBlock>
#include <QTextCursor>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QMouseEvent>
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
#include <algorithm>
#include <cmath>

#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/gestor_ventanas.h"
#include "platform/medidas_ventana.h"
#include "platform/ventanas.h"
#include "shell/barra_herramientas.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {
const QSize kTamanoLectura(860, 700);  // a comfortable reading size
const QSize kTamanoMinimoJunto(480, 360);  // the least worth reading beside a dialog
const QSize kTamanoMinimoSobreParte(480, 240);  // the least over the part of a window it may cover

// The part of a window of the program the help may cover where the screen leaves no room
// beside it, by the rule of its kind (platform/medidas_ventana.h); none for a window of no
// rule.
QRect AreaCubrible(const QWindow* ventana) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == ventana) return ParteParaAyuda(*w);
  return {};
}

// The main window's rule: its Menú Descriptivo, so that its menu bar, toolbar and status
// line stay in sight.
QRect ParteAyudaPrincipal(const Velmaraf& v) {
  const QWidget* p = v.Panel();
  return p && p->isVisible() ? QRect(p->mapTo(&v, QPoint(0, 0)), p->size()) : QRect();
}
[[maybe_unused]] const bool kReglaPrincipal = RegistrarReglaAyuda<Velmaraf>(
    "ventana principal", "el menú, la barra de botones y la línea de estado", &ParteAyudaPrincipal);

// A message or input box of the program.
bool EsCaja(const QWindow* ventana) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == ventana) return qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w);
  return false;
}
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
  // Shown again over another window (TransitoriaDe) it leaves the keyboard where it is; asked
  // for, it takes it explicitly.
  setAttribute(Qt::WA_ShowWithoutActivating);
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
    originales_.clear();
    enteras_.clear();
    const QString titulo = navegador_->documentTitle();
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ayuda de VELMARA") : titulo + QStringLiteral(" - Ayuda de VELMARA"));
    aviso_->clear();
    AjustarFiguras();
  });
  // The page's width changes with the window's, and with the scroll bar that comes and goes.
  navegador_->viewport()->installEventFilter(this);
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

bool VentanaAyuda::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == navegador_->viewport() && e->type() == QEvent::Resize) AjustarFiguras();
  // A click on a picture shown smaller shows it at its own size (the page scrolls sideways),
  // another click smaller again.
  if (objeto == navegador_->viewport() && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
      AlternarFigura(static_cast<QMouseEvent*>(e)->position().toPoint()))
    return true;
  return QWidget::eventFilter(objeto, e);
}

namespace {
// A picture as the page loaded it (the file's bytes or the image), in 32 bits: a smooth
// reduction of a picture of few colours would otherwise only blend neighbours, dropping
// strokes of its letters.
QImage ImagenRecurso(const QVariant& recurso) {
  QImage imagen;
  if (recurso.userType() == QMetaType::QImage) imagen = recurso.value<QImage>();
  else if (recurso.userType() == QMetaType::QPixmap) imagen = recurso.value<QPixmap>().toImage();
  else imagen = QImage::fromData(recurso.toByteArray());
  if (imagen.isNull()) return imagen;
  return imagen.convertToFormat(imagen.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// A picture shown smaller is drawn from its own copy, named after the picture and its place
// in the page: resized again, the copy is replaced rather than another one kept.
constexpr QLatin1StringView kFiguraReducida("reducida");
QUrl FiguraPropia(const QString& nombre) {
  QUrl url(nombre);
  url.setQuery(QString());
  return url;
}
}  // namespace

QImage VentanaAyuda::FiguraOriginal(const QUrl& propia) {
  const QString clave = navegador_->source().resolved(propia).toString();
  auto it = originales_.find(clave);
  if (it == originales_.end())
    it = originales_.insert(clave, ImagenRecurso(navegador_->document()->resource(QTextDocument::ImageResource, propia)));
  return *it;
}

void VentanaAyuda::AjustarFiguras() {
  // Setting a picture's size lays the page out again, which may bring the scroll bar and a
  // new width: that comes back here, and settles at once.
  if (ajustandoFiguras_) return;
  ajustandoFiguras_ = true;
  QTextDocument* documento = navegador_->document();
  // The page's width is the view's (the browser wraps at it); worked out here rather than
  // read from the layout, which lags behind a resize and a new page.
  const qreal pagina = navegador_->viewport()->width() - 2 * documento->documentMargin();
  // Found first, sized after: a new size may join or split the page's fragments.
  struct Figura {
    QTextBlock bloque;
    int posicion, largo;
    QTextImageFormat formato;
  };
  std::vector<Figura> figuras;
  for (QTextBlock bloque = documento->begin(); bloque.isValid(); bloque = bloque.next())
    for (QTextBlock::iterator it = bloque.begin(); !it.atEnd(); ++it)
      if (const QTextFragment f = it.fragment(); f.isValid() && f.charFormat().isImageFormat())
        figuras.push_back({bloque, f.position(), f.length(), f.charFormat().toImageFormat()});
  for (std::size_t i = 0; i < figuras.size(); ++i) {
    Figura& f = figuras[i];
    QTextImageFormat& figura = f.formato;
    const QUrl propia = FiguraPropia(figura.name());
    const QImage original = FiguraOriginal(propia);
    const QSize propio = original.size();
    if (!propio.isValid() || propio.isEmpty()) continue;
    // The width the page leaves the picture's line: its paragraph's margins and indents, and
    // a list's, taken off.
    const QTextBlockFormat parrafo = f.bloque.blockFormat();
    qreal sangria = parrafo.leftMargin() + parrafo.rightMargin() + std::max<qreal>(0, parrafo.textIndent()) +
                    parrafo.indent() * documento->indentWidth();
    if (const QTextList* lista = f.bloque.textList()) sangria += lista->format().indent() * documento->indentWidth();
    const qreal cabe = std::floor(pagina - sangria) - 2;
    // One the user asked to see whole keeps its own size.
    const bool entera = enteras_.contains(propia.toString());
    const int ancho = entera ? propio.width() : int(std::min<qreal>(propio.width(), std::max<qreal>(1, cabe)));
    const int alto = int(std::lround(qreal(ancho) * propio.height() / propio.width()));
    // Shown smaller, it is drawn from a copy made smooth at that size, as it is (the page
    // would squeeze the file's picture by dropping whole columns of its letters).
    QUrl reducida(propia);
    reducida.setQuery(kFiguraReducida + u'=' + QString::number(i));
    const QString nombre = ancho < propio.width() ? reducida.toString() : propia.toString();
    if (figura.width() == ancho && figura.height() == alto && figura.name() == nombre) continue;
    if (ancho < propio.width())
      // Kept by the name the page looks it up by: resolved against the page's own.
      documento->addResource(
          QTextDocument::ImageResource, documento->baseUrl().resolved(reducida),
          QPixmap::fromImage(original.scaled(ancho, alto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    figura.setName(nombre);
    figura.setWidth(ancho);
    figura.setHeight(alto);
    if (ancho < propio.width()) figura.setToolTip(QStringLiteral("Clic: ver la figura en su tamaño"));
    else figura.setToolTip(entera ? QStringLiteral("Clic: ver la figura más pequeña") : QString());
    QTextCursor c(documento);
    c.setPosition(f.posicion);
    c.setPosition(f.posicion + f.largo, QTextCursor::KeepAnchor);
    c.setCharFormat(figura);
  }
  ajustandoFiguras_ = false;
}

bool VentanaAyuda::AlternarFigura(const QPoint& punto) {
  // A picture in a link follows the link.
  if (!navegador_->anchorAt(punto).isEmpty()) return false;
  QTextDocument* documento = navegador_->document();
  const QPoint enPagina = punto + QPoint(navegador_->horizontalScrollBar()->value(), navegador_->verticalScrollBar()->value());
  const int hallada = documento->documentLayout()->hitTest(enPagina, Qt::FuzzyHit);
  if (hallada < 0) return false;
  // The position at the picture's left or right edge: the picture is the character after it
  // or before it.
  for (const int posicion : {hallada, hallada - 1}) {
    if (posicion < 0) continue;
    QTextCursor c(documento);
    c.setPosition(posicion);
    c.setPosition(posicion + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat formato = c.charFormat();
    if (!formato.isImageFormat()) continue;
    const QTextImageFormat figura = formato.toImageFormat();
    // Where it stands on the screen: from its left edge, as wide and as high as it is drawn,
    // its foot on the line's.
    QTextCursor antes(documento);
    antes.setPosition(posicion);
    const QRect linea = navegador_->cursorRect(antes);
    const QRect lugar(linea.left(), linea.bottom() + 1 - int(figura.height()), int(figura.width()), int(figura.height()));
    if (!lugar.adjusted(-2, -2, 2, 2).contains(punto)) continue;
    const QUrl propia = FiguraPropia(figura.name());
    if (FiguraOriginal(propia).width() <= figura.width() && !enteras_.contains(propia.toString())) return false;
    if (!enteras_.remove(propia.toString())) enteras_.insert(propia.toString());
    AjustarFiguras();
    return true;
  }
  return false;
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
  QWindow* modal = QGuiApplication::modalWindow();
  if (modal == ventana) return;
  disconnect(modalSeguida_);
  if (modal) {
    // The window manager raises the window a modal one belongs to (a data window under its
    // pick list or its box), with that window's own transients, when the modal one comes
    // up: the help goes with that window, over it and behind the modal one.
    if (QWindow* duena = modal->transientParent()) TransitoriaDe(duena);
    // A transient of the modal window is the one window the toolkit lets the user reach
    // beside it. A message or input box stays in front: the help answers again once the box
    // is answered.
    if (!EsCaja(modal)) ventana->setTransientParent(modal);
    // When it closes, the one under it if any. Queued: the toolkit still counts it as
    // modal while it tells that it is hidden.
    modalSeguida_ = connect(modal, &QWindow::visibleChanged, this, [this](bool visible) {
      if (!visible) QMetaObject::invokeMethod(this, [this] { SeguirVentanaModal(); }, Qt::QueuedConnection);
    });
    return;
  }
  // No modal window: the main window's, as when it was first shown.
  QWidget* principal = VentanaPrincipal();
  QWindow* base = principal && principal != this ? principal->windowHandle() : nullptr;
  if (base == ventana->transientParent()) return;
  ventana->setTransientParent(base);
  // A window manager may put a window whose owner changed below the window in use: it
  // rises again.
  if (isVisible()) raise();
}

QRect AyudaSobreArea(const QRect& area, const QSize& minimo, const QMargins& marco, bool izquierda) {
  // Never smaller than it reads: over a part narrower than that, it goes past its inner edge;
  // over one lower than that, it reaches up from the part's bottom edge.
  const QSize tamano(minimo.width(), std::max(minimo.height(), area.height() - marco.top() - marco.bottom()));
  const int x = izquierda ? area.left() : area.right() + 1 - tamano.width() - marco.left() - marco.right();
  const int y = std::min(area.top(), area.bottom() + 1 - tamano.height() - marco.top() - marco.bottom());
  return QRect(QPoint(x, y), tamano);
}

bool VentanaAyuda::PonerJunto(const QRect& enUso, QPoint* enUsoMovida, bool cubrir, const QRect& cubrible,
                              QWidget* ventanaEnUso) {
  const QScreen* pantalla = QGuiApplication::screenAt(enUso.center());
  if (!pantalla) pantalla = screen();
  if (!pantalla) return false;
  const QMargins marco = MarcoVentana(*this);
  const QSize minimo = minimumSizeHint().expandedTo(kTamanoMinimoJunto);
  lugarSobreParte_ = QRect();
  QRect lugar = VentanaJuntoA(pantalla->availableGeometry(), kTamanoLectura, marco, enUso, minimo, enUsoMovida);
  const QRect enUsoFinal(enUsoMovida ? *enUsoMovida : enUso.topLeft(), enUso.size());
  const bool cubre = QRect(lugar.topLeft(), lugar.size().grownBy(marco)).intersects(enUsoFinal);
  if (cubre && !cubrible.isEmpty()) {
    // No room beside it, but a part of it the help may cover: there, the rest in sight, at
    // that part's outer side, over the free screen beyond the window first.
    if (enUsoMovida) *enUsoMovida = enUso.topLeft();
    const bool izquierda = cubrible.center().x() < enUso.center().x();
    QRect area = cubrible;
    if (izquierda) area.setLeft(pantalla->availableGeometry().left());
    else area.setRight(pantalla->availableGeometry().right());
    // As low as that part where it is lower than the help reads best beside a dialog (the
    // empty part below a report's rows), down to the least that still reads a page: below
    // that it reaches up over the window.
    const QSize menor(minimo.width(), minimumSizeHint().expandedTo(kTamanoMinimoSobreParte).height());
    lugar = AyudaSobreArea(area.intersected(pantalla->availableGeometry()), menor, marco, izquierda);
    // Reaching up over what the window is read by (a report whose rows fill its grid): that
    // window made shorter by what is missing, where its kind allows, and the help over the
    // part left and the room emptied below it.
    if (lugar.top() < area.top() && ventanaEnUso && AcortarParaAyuda(*ventanaEnUso, area.top() - lugar.top())) {
      const QRect parte = ParteParaAyuda(*ventanaEnUso);
      if (!parte.isEmpty()) area.setTop(parte.top());
      area.setBottom(std::max(area.bottom(), enUso.bottom()));
      lugar = AyudaSobreArea(area.intersected(pantalla->availableGeometry()), menor, marco, izquierda);
    }
    lugarSobreParte_ = lugar;
  } else if (cubre && !cubrir) {
    // No room even with the window in use at an edge: both stay where they are.
    if (enUsoMovida) *enUsoMovida = enUso.topLeft();
    return false;
  }
  resize(lugar.size());
  move(lugar.topLeft());
  return !cubre || !cubrible.isEmpty();
}

void VentanaAyuda::TransitoriaDe(QWindow* duena) {
  QWindow* ventana = windowHandle();
  if (!ventana || !duena || duena == ventana) return;
  ventana->setTransientParent(duena);
  if (!isVisible() || duena == duenaGestor_) return;
  // Told to the window manager as it is, shown, and over that window at once.
  duenaGestor_ = duena;
  TransitoriaEnGestor(this, duena);
  raise();
}

void VentanaAyuda::CaberEnPantalla() {
  const QScreen* pantalla = screen();
  if (!pantalla) return;
  const QSize cabe = pantalla->availableGeometry().size().shrunkBy(MarcoVentana(*this));
  if (width() > cabe.width() || height() > cabe.height()) resize(size().boundedTo(cabe).expandedTo(minimumSize()));
  MantenerEnPantalla(this);
}

void VentanaAyuda::TomarVentanaEnUso(QWindow* ventana) {
  if (enUso_ == ventana) return;
  lugares_.erase(std::remove_if(lugares_.begin(), lugares_.end(), [](const LugarJunto& l) { return !l.ventana; }),
                 lugares_.end());
  // Where it stands now is where it was while that window was in use, the user's moves
  // included.
  if (enUso_) {
    const QRect aqui(pos(), size());
    auto l = std::find_if(lugares_.begin(), lugares_.end(), [this](const LugarJunto& l) { return l.ventana == enUso_; });
    if (l != lugares_.end()) l->lugar = aqui;
    else lugares_.push_back({enUso_, aqui});
  }
  enUso_ = ventana;
}

void VentanaAyuda::SeguirVentanaEnUso(QWindow* ventana) {
  if (!ventana || !isVisible() || ventana == windowHandle()) return;
  // Menus and lists that drop down come and go over everything, and so do the message and
  // input boxes, which stay in front of the help.
  if (ventana->type() == Qt::Popup || ventana->type() == Qt::ToolTip || EsCaja(ventana)) return;
  // The window manager keeps it over the window in use, which rises at every click in it:
  // its transient. A modal window in front keeps its own place (SeguirVentanaModal).
  if (!QGuiApplication::modalWindow()) TransitoriaDe(ventana);
  if (enUso_ != ventana) {
    const auto antes = std::find_if(lugares_.begin(), lugares_.end(),
                                    [ventana](const LugarJunto& l) { return l.ventana == ventana; });
    const bool vuelta = antes != lugares_.end();
    const QRect lugar = vuelta ? antes->lugar : QRect();
    TomarVentanaEnUso(ventana);
    if (vuelta) {
      // Back in a window it was in use with: where it stood then, whatever moved it
      // meanwhile (a pick list, a chooser, a dialog over that window).
      resize(lugar.size());
      move(lugar.topLeft());
    } else {
      // Beside a window the first time it is in use, where it covers it and the screen
      // leaves the room; moved over it later by the user, it stays where it was put.
      const QRect marco = ventana->frameGeometry();
      QPoint movida;
      QWidget* w = nullptr;
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowHandle() == ventana) w = t;
      if (frameGeometry().intersects(marco) && PonerJunto(marco, &movida, false, AreaCubrible(ventana), w) &&
          movida != marco.topLeft())
        ventana->setFramePosition(movida);
    }
    CaberEnPantalla();
  }
  // A dialog that waits for an answer and that the help would cover stays in front, unless
  // the help stands where the rule of its kind put it, over the part it may cover.
  if (ventana->modality() != Qt::NonModal && frameGeometry().intersects(ventana->frameGeometry()) &&
      QRect(pos(), size()) != lugarSobreParte_)
    return;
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
    v->TomarVentanaEnUso(modal->windowHandle());
    QPoint dialogo;
    v->PonerJunto(modal->frameGeometry(), &dialogo, true, ParteParaAyuda(*modal), modal);
    if (dialogo != modal->frameGeometry().topLeft()) modal->move(dialogo);
  } else if (enUso && enUso != v && enUso->isVisible() && enUso->windowHandle()) {
    v->TomarVentanaEnUso(enUso->windowHandle());
    QPoint movida;
    if (v->PonerJunto(enUso->frameGeometry(), &movida, false, AreaCubrible(enUso->windowHandle()), enUso) &&
        movida != enUso->frameGeometry().topLeft())
      enUso->move(movida);
  }
  // A transient of the main window when it is first shown (the window manager keeps it over
  // that window for good); a modal window it follows later does not change that.
  if (!v->isVisible()) {
    v->winId();
    QWidget* principal = VentanaPrincipal();
    if (principal && principal->windowHandle()) {
      v->windowHandle()->setTransientParent(principal->windowHandle());
      v->duenaGestor_ = principal->windowHandle();
    }
  }
  v->show();
  // Asked from a modal window, it must be reachable beside it from the start.
  v->SeguirVentanaModal();
  v->CaberEnPantalla();
  v->raise();
  v->activateWindow();
  // Its width may have changed with its place, and the page with it: the section asked for
  // goes back to the top once the page is laid out again.
  if (!seccion.isEmpty())
    QMetaObject::invokeMethod(
        v, [p = QPointer<VentanaAyuda>(v), seccion] {
          if (p && p->SeccionActual() == seccion) p->Navegador()->scrollToAnchor(seccion);
        },
        Qt::QueuedConnection);
  return true;
}

VentanaAyuda* VentanaAyudaAbierta() { return Unica(); }

void CerrarVentanaAyuda() {
  if (Unica()) delete Unica().data();
}

}  // namespace velmara
