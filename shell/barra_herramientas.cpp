/*
 * Drives the main window's two mouse-operated command areas: a row of picture buttons and a panel
 * of titled entries with icons. Both are built from child labels whose mouse events reach the
 * parent through an event filter; the filter turns the label into an index, and a left release on
 * it emits a signal and then triggers the action at that index. The toolbar must be created before
 * it is laid out, and the panel configured before it is drawn. The panel's fixed parts live in a
 * pixmap, while two indices, at most one of them set, hold the current highlight.
 */
#include "shell/barra_herramientas.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/carpetas.h"
#include "platform/reloj.h"

namespace velmara {

namespace {
// Keeps the screen painted for the pressed face while the short wait runs.
void EsperarUnMomento(int milisegundos) {
  // User input is held back during the wait, so a second click cannot re-enter the button press;
  // timers and other events still run and may change the actions meanwhile.
  const qint64 inicio = RelojMilisegundos();
  while (RelojMilisegundos() - inicio < milisegundos) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    PausarNanosegundos(5000000);
  }
}

const QColor kGrisOscuro(128, 128, 128);
const QColor kFondoTitulo(252, 191, 10);
const QColor kTituloResaltado(0, 68, 204);
}  // namespace

// ---- Toolbar ---------------------------------------------------------------------------

BarraHerramientas::BarraHerramientas(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("Picture1"));
  setAutoFillBackground(true);
}

QString BarraHerramientas::TextoBoton(int boton) {
  static const char* const textos[] = {
      " Nuevo Almacén [Ctrl+N] ", " Abrir Almacén [Ctrl+A] ", " Grabar Almacén [Ctrl+G] ",
      " Insumos [Ctrl+I] ",       " Empleados [Ctrl+L] ",     " Proveedores/Contratistas [Ctrl+P] ",
      " Centros de Costos [Ctrl+R] ", " Cuentas de Entrada ", " Cuentas de Salida ", " Ayuda [F1] "};
  // Buttons count from 1 here, so 0 and 11 both give an empty text.
  if (boton < 1 || boton > NumeroBotones) return {};
  return QString::fromUtf8(textos[boton - 1]);
}

void BarraHerramientas::CrearBarraHerramientas(const QString& carpetaEsquema) {
  // One row of ten columns: cell i, counted from 1, is the face of button i in both strips.
  for (picPick* p : {&off_, &on_}) {
    p->SetCols(NumeroBotones);
    p->SetRows(1);
  }
  off_.SetPicture(carpetaEsquema + QStringLiteral("tools9f.bmp"));
  on_.SetPicture(carpetaEsquema + QStringLiteral("tools9o.bmp"));
  // This also clears the positions of any earlier layout, so DisponerBarraHerramientas has to run
  // afterwards.
  botones_.assign(NumeroBotones, {});
  for (int i = 1; i <= NumeroBotones; ++i) botones_[size_t(i - 1)].tooltip = TextoBoton(i);
  // The labels are made once and belong to this widget; a second call reuses them and leaves their
  // old faces until a cell is copied again.
  if (imagenes_.empty()) {
    for (int i = 0; i < NumeroBotones; ++i) {
      auto* l = new QLabel(this);
      l->setObjectName(QStringLiteral("imgTool(%1)").arg(i));
      l->setMouseTracking(true);
      l->installEventFilter(this);
      imagenes_.push_back(l);
    }
  }
}

void BarraHerramientas::DisponerBarraHerramientas() {
  // With cells 24 wide the first three buttons stand at 10, 34 and 58; the gap then moves x from
  // 82 to 106 for the fourth, and the tenth lands at 274.
  const int ancho = int(off_.CellWidth());
  setFixedHeight(2 * 4 + int(off_.CellHeight()));
  int x = 10;
  const int y = 4;
  for (int i = 1; i <= NumeroBotones && size_t(i) <= botones_.size(); ++i) {
    if (i == 4 || i == 10) x += ancho;  // gaps between the three groups
    botones_[size_t(i - 1)].left = x;
    botones_[size_t(i - 1)].top = y;
    QLabel* l = imagenes_[size_t(i - 1)];
    off_.CopyCell(i, l);
    l->setVisible(true);
    const QAction* a = Accion(i - 1);
    // A button without an action counts as enabled.
    l->setEnabled(!a || a->isEnabled());
    x += ancho;
  }
  for (size_t i = 0; i < imagenes_.size() && i < botones_.size(); ++i)
    imagenes_[i]->move(botones_[i].left, botones_[i].top);
}

// Only the resting faces are copied now; the pressed strip is read at the next click. Positions
// are not recomputed, so the new strips need the same cell size as the old ones.
void BarraHerramientas::RecargarImagenes(const QString& carpetaEsquema) {
  for (picPick* p : {&off_, &on_}) {
    p->SetCols(NumeroBotones);
    p->SetRows(1);
  }
  off_.SetPicture(carpetaEsquema + QStringLiteral("tools9f.bmp"));
  on_.SetPicture(carpetaEsquema + QStringLiteral("tools9o.bmp"));
  for (int i = 1; i <= NumeroBotones && size_t(i) <= imagenes_.size(); ++i) off_.CopyCell(i, imagenes_[size_t(i - 1)]);
}

void BarraHerramientas::AsignarAcciones(const std::vector<QAction*>& acciones) {
  // Old connections go first, or an action assigned twice would call SeguirAcciones twice per
  // change. The QPointer is null for an action already destroyed.
  for (const QPointer<QAction>& a : acciones_)
    if (a) disconnect(a, nullptr, this, nullptr);
  acciones_.assign(acciones.begin(), acciones.end());
  for (const QPointer<QAction>& a : acciones_)
    if (a) connect(a, &QAction::changed, this, &BarraHerramientas::SeguirAcciones);
  // The signal reports later changes only, so the present state is copied by hand.
  SeguirAcciones();
}

// Null covers an index out of range, a list shorter than the buttons and a destroyed action;
// callers treat them alike.
QAction* BarraHerramientas::Accion(int indice) const {
  return indice >= 0 && size_t(indice) < acciones_.size() ? acciones_[size_t(indice)].data() : nullptr;
}

void BarraHerramientas::SeguirAcciones() {
  for (size_t i = 0; i < imagenes_.size(); ++i)
    if (const QAction* a = Accion(int(i))) imagenes_[i]->setEnabled(a->isEnabled());
}

void BarraHerramientas::PulsarBoton(int indice) {
  if (indice < 0 || size_t(indice) >= imagenes_.size()) return;
  // The labels of a disabled main window still see the mouse through this filter: the
  // toolbar acts only while the window is enabled (no data window over it).
  auto habilitado = [this, indice] {
    // Looked up on each call, because the events processed during the wait can disable or destroy
    // the action.
    const QAction* a = Accion(indice);
    return isEnabled() && (!a || a->isEnabled());
  };
  if (!habilitado()) return;
  QLabel* l = imagenes_[size_t(indice)];
  on_.CopyCell(indice + 1, l);
  // An immediate repaint, where update() would only queue one, puts the pressed face on the screen
  // before the wait begins.
  l->repaint();
  EsperarUnMomento(100);
  off_.CopyCell(indice + 1, l);
  // The signal comes before the action, and goes out even when the button has no action or it was
  // disabled during the wait.
  emit Orden(indice);
  // The action may have been disabled while the pressed face showed; trigger() checks again.
  if (QAction* a = Accion(indice); a && habilitado()) a->trigger();
}

bool BarraHerramientas::eventFilter(QObject* objeto, QEvent* evento) {
  for (size_t i = 0; i < imagenes_.size(); ++i) {
    if (objeto != imagenes_[i]) continue;
    if (evento->type() == QEvent::MouseMove || evento->type() == QEvent::Enter) {
      if (i < botones_.size()) imagenes_[i]->setToolTip(botones_[i].tooltip);
    } else if (evento->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(evento);
      // Releasing outside the label cancels the click, as with an ordinary push button.
      if (m->button() == Qt::LeftButton && imagenes_[i]->rect().contains(m->position().toPoint())) {
        PulsarBoton(int(i));
        return true;
      }
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// ---- Side panel ---------------------------------------------------------------------------

ConfigPanelDescriptivo ConfiguracionPanelPrincipal(const QString& fuentePantalla) {
  ConfigPanelDescriptivo c;
  c.TituloPanel = QStringLiteral("VELMARA - Menú Descriptivo");
  c.FuenteTituloPanel = c.FuenteEntrada = c.FuenteDescripcion = c.FuenteRotulo = fuentePantalla;
  // Title, description, icon cell and action are matched by position alone: an entry added or
  // moved here must be added or moved in all four, and NumeroEntradas must agree.
  c.TitulosEntradas = {QStringLiteral("Solicitudes"),        QStringLiteral("Ordenes de Compra"),
                       QStringLiteral("Entradas al Almacén"), QStringLiteral("Salidas del Almacén"),
                       QStringLiteral("Inventario"),          QStringLiteral("Contratos"),
                       QStringLiteral("Pagos Generales"),     QStringLiteral("Pagos Mano de Obra")};
  c.DescripcionesEntradas = {
      QStringLiteral("Requerimiento interno de insumos"),
      QStringLiteral("Pedido de insumos a los proveedores"),
      QStringLiteral("Registro de ingreso de insumos al almacén"),
      QStringLiteral("Registro de salida de insumos hacia los centros de costos"),
      QStringLiteral("Relación general de entradas, salidas y saldos de insumos"),
      QStringLiteral("Elaboración de contratos por centros de costos"),
      QStringLiteral("Actas de pago de contratos a todo costo"),
      QStringLiteral("Actas de pago de contratos de mano de obra")};
  return c;
}

PanelDescriptivo::PanelDescriptivo(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("picBrowser"));
  // Without tracking, the panel would get moves only with a button held, and a move over its bare
  // area is what clears the highlight.
  setMouseTracking(true);
}

void PanelDescriptivo::AsignarAcciones(const std::vector<QAction*>& acciones) {
  acciones_.assign(acciones.begin(), acciones.end());
}

QAction* PanelDescriptivo::Accion(int k) const {
  return k >= 0 && size_t(k) < acciones_.size() ? acciones_[size_t(k)].data() : nullptr;
}

void PanelDescriptivo::ElegirOpcion(int k) {
  if (k < 0 || k >= config_.NumeroEntradas) return;
  QAction* a = Accion(k);
  // Nothing opens from the panel of a disabled main window (a data window works over it).
  if (!isEnabled() || (a && !a->isEnabled())) return;
  // An entry without an action still emits the signal, so a listener can serve it.
  emit OpcionElegida(k);
  if (a) a->trigger();
}

void PanelDescriptivo::Configurar(const ConfigPanelDescriptivo& c, const QString& archivoIconos) {
  config_ = c;
  // Out-of-range counts are pulled in: 25 becomes 20 and -3 becomes 0. The strip below still gets
  // at least one column. Nothing is redrawn here; that takes a call to DibujarPanelDescriptivo or
  // a resize.
  config_.NumeroEntradas = std::clamp(config_.NumeroEntradas, 0, 20);
  clip_.SetRows(1);
  clip_.SetCols(std::max(1, config_.NumeroEntradas));
  clip_.SetPicture(archivoIconos);
}

namespace {
QFont Fuente(const QString& nombre, int tamano, bool negrita) {
  QFont f(nombre.isEmpty() ? QFont().family() : nombre);
  // Qt rejects point sizes of zero or less, hence the minimum of 1.
  f.setPointSize(std::max(1, tamano));
  f.setBold(negrita);
  return f;
}
}  // namespace

void PanelDescriptivo::ColoresTitulo(QLabel* l, bool resaltado) {
  l->setStyleSheet(resaltado ? QStringLiteral("QLabel{background:rgb(0,68,204);color:white;border:1px solid black;}")
                             : QStringLiteral("QLabel{background:rgb(252,191,10);color:black;border:1px solid black;}"));
}

void PanelDescriptivo::DibujarPanelDescriptivo() {
  // A reference, so the font families written back below are seen through c too.
  const ConfigPanelDescriptivo& c = config_;
  const int B = c.BordePanel;
  // The system may put another font in place of the one asked; keep the one it gives.
  const QFont fTitulo = Fuente(c.FuenteTituloPanel, c.TamanoTituloPanel, c.NegritaTituloPanel);
  const QFont fEntrada = Fuente(c.FuenteEntrada, c.TamanoEntrada, c.NegritaEntrada);
  const QFont fDescripcion = Fuente(c.FuenteDescripcion, c.TamanoDescripcion, c.NegritaDescripcion);
  const QFont fRotulo = Fuente(c.FuenteRotulo, c.TamanoRotulo, c.NegritaRotulo);
  config_.FuenteEntrada = QFontInfo(fEntrada).family();
  config_.FuenteDescripcion = QFontInfo(fDescripcion).family();
  config_.FuenteRotulo = QFontInfo(fRotulo).family();

  const int H = height(), Wd = width();
  // A pixmap without area cannot be painted on; the previous drawing and labels stay as they are.
  if (H <= 0 || Wd <= 0) return;
  dibujo_ = QPixmap(Wd, H);
  dibujo_.fill(QColor(237, 237, 237));
  QPainter p(&dibujo_);
  p.setPen(kGrisOscuro);
  p.drawLine(0, 0, Wd, 0);
  p.setPen(Qt::white);
  p.drawLine(0, 1, Wd, 1);
  // Icon column.
  p.setPen(kGrisOscuro);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(QPoint(B - 1, B + 1), QPoint(c.AnchoIconos + B + 1, H - B + 1)));
  // Text area.
  const int x0 = 2 * B + c.AnchoIconos, y0 = B + 1;
  p.setBrush(Qt::white);
  p.drawRect(QRect(QPoint(x0, y0), QPoint(Wd - B, H - B)));
  // Title bar.
  p.setFont(fTitulo);
  const int hT = 2 * B + QFontMetrics(fTitulo).height();
  p.fillRect(QRect(QPoint(x0, y0), QPoint(Wd - B, y0 + hT)), QColor(160, 160, 160));
  p.setPen(Qt::white);
  p.drawText(QRect(x0 + c.SangriaEntrada, y0, std::max(0, Wd - B - x0 - c.SangriaEntrada), hT),
             Qt::AlignVCenter | Qt::AlignLeft, c.TituloPanel.trimmed() + u' ');

  // Entry titles and descriptions. A panel too low for the usual steps draws its entries
  // and icons closer together, down to a title and one line of description each, so that
  // no entry is lost on a small screen; only a panel lower than that loses the last ones.
  const int L = (H - B) - (2 * c.AltoEntrada + 12 + c.ArribaEntradas + B);
  // y is the top of the first entry and L the lowest top at which an entry is still shown. With
  // the default sizes L is H - 94, and a title font 16 high gives hT = 28 and y = 66.
  int y = B + c.ArribaEntradas + hT + 2;
  const int x1 = x0 + 2;
  int pasoEntradas = c.PasoEntradas, pasoIconos = c.PasoIconos;
  // Default example, 8 entries: the last top is 66 + 7 * 74 = 584, which fits when H is 700 (L =
  // 606) but not when it is 600 (L = 506). The first two conditions also keep the divisions below
  // from dividing by zero.
  if (c.NumeroEntradas > 1 && c.PasoEntradas > 0 && y + (c.NumeroEntradas - 1) * c.PasoEntradas > L) {
    const int menor = std::min(c.PasoEntradas, c.AltoEntrada + 14 + QFontMetrics(fDescripcion).height());
    // For H = 600 the step becomes (506 - 66) / 7 = 62 and the last entry starts at 500. For H =
    // 500 the quotient is 48, the minimum of 50 (description font 16 high) wins, and the last
    // entry, at 416, passes L = 406 and is hidden.
    pasoEntradas = std::max(menor, (L - y) / (c.NumeroEntradas - 1));
    // Icons shrink in the same proportion: 80 * 62 / 74 gives 67. Multiplying first keeps the
    // integer division from losing the ratio.
    pasoIconos = c.PasoIconos * pasoEntradas / c.PasoEntradas;
  }
  for (int k = 0; k < c.NumeroEntradas; ++k) {
    // Labels are created on the first drawing, or when a new configuration has more entries;
    // otherwise the existing ones are updated in place.
    if (!cargado_ || size_t(k) >= titulos_.size()) {
      auto* t = new QLabel(this);
      t->setObjectName(QStringLiteral("lblBrowser(%1)").arg(k));
      t->setCursor(Qt::PointingHandCursor);
      t->setMouseTracking(true);
      t->installEventFilter(this);
      titulos_.push_back(t);
      auto* d = new QLabel(this);
      d->setObjectName(QStringLiteral("txtBrowser(%1)").arg(k));
      d->setWordWrap(true);
      d->setCursor(Qt::PointingHandCursor);
      d->setMouseTracking(true);
      d->installEventFilter(this);
      descripciones_.push_back(d);
    }
    QLabel* t = titulos_[size_t(k)];
    QLabel* d = descripciones_[size_t(k)];
    t->setFont(fEntrada);
    ColoresTitulo(t, false);
    t->setIndent(3);
    t->setGeometry(x1 + c.SangriaEntrada, y, c.AnchoEntrada, c.AltoEntrada);
    // value() gives an empty text when the list is shorter than the number of entries.
    t->setText(c.TitulosEntradas.value(k).trimmed() + u' ');
    d->setFont(fDescripcion);
    d->setStyleSheet(QStringLiteral("QLabel{background:white;color:black;}"));
    d->setText(c.DescripcionesEntradas.value(k).trimmed() + u' ');
    // Inside the white area however narrow the window, and above the next entry.
    const int anchoD = std::max(1, std::min(3 * c.AnchoEntrada, Wd - B - 4 - (x1 + 40)));
    // The font must be set before this measurement. At the usual step of 74 the limit is 40
    // pixels, so the description ends 4 pixels above the next title.
    const int altoD = std::min(d->heightForWidth(anchoD), std::max(1, pasoEntradas - c.AltoEntrada - 14));
    d->setGeometry(x1 + 40, y + c.AltoEntrada + 10, anchoD, altoD);
    t->setVisible(y <= L);
    d->setVisible(y <= L);
    y += pasoEntradas;
  }

  // Icons, painted onto the drawing; the labels above them only take the clicks.
  const int cw = int(clip_.CellWidth()), ch = int(clip_.CellHeight());
  // Centres the cell in the icon column: a cell 32 wide starts at 6 + (76 - 32) / 2 = 28.
  const int xi = B + (c.AnchoIconos - cw) / 2;
  y = c.ArribaIconos;
  for (int k = 0; k < c.NumeroEntradas; ++k) {
    if (!cargado_ || size_t(k) >= iconos_.size()) {
      auto* i = new QLabel(this);
      i->setObjectName(QStringLiteral("imgBrowser(%1)").arg(k));
      i->setCursor(Qt::PointingHandCursor);
      i->setMouseTracking(true);
      i->installEventFilter(this);
      iconos_.push_back(i);
      auto* r = new QLabel(this);
      r->setObjectName(QStringLiteral("txtTool(%1)").arg(k));
      r->setWordWrap(true);
      r->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      // Captions let the mouse through to the panel: a click on one opens nothing, and a move over
      // one clears the highlight.
      r->setAttribute(Qt::WA_TransparentForMouseEvents);
      rotulos_.push_back(r);
    }
    QLabel* icono = iconos_[size_t(k)];
    QLabel* rotulo = rotulos_[size_t(k)];
    // isVisibleTo ignores whether the panel itself is on screen; isVisible would be false for
    // every title when drawing happens before the window is shown.
    if (titulos_[size_t(k)]->isVisibleTo(this)) {
      icono->setGeometry(xi, y, cw, ch);
      const QPixmap celda = clip_.Celda(k + 1);
      if (!celda.isNull()) {
        // A bitwise AND with the background: white pixels of the cell leave the grey ground
        // unchanged and black ones stay black, so the icon needs no mask.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawPixmap(xi, y, celda);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      }
      icono->setPixmap(QPixmap());
      icono->setVisible(true);
      rotulo->setFont(fRotulo);
      rotulo->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:%1;}").arg(c.ColorRotulo.name()));
      rotulo->setText(c.TitulosEntradas.value(k).trimmed());
      const int anchoR = c.AnchoIconos - 2;
      rotulo->resize(anchoR, rotulo->heightForWidth(anchoR));
      rotulo->move(xi + cw / 2 - anchoR / 2, y + ch + c.SeparacionRotulo);
      rotulo->setVisible(true);
      y += pasoIconos;
    } else {
      rotulo->setVisible(false);
    }
  }
  p.end();
  // Every title has just been given its normal colours and the frame is not part of the pixmap, so
  // no highlight remains to undo.
  tituloResaltado_ = -1;
  iconoEnmarcado_ = -1;
  cargado_ = true;
  update();
}

void PanelDescriptivo::ResaltarTituloPanel(int k) {
  if (tituloResaltado_ >= 0 && tituloResaltado_ != k) ColoresTitulo(titulos_[size_t(tituloResaltado_)], false);
  if (k >= 0 && size_t(k) < titulos_.size()) {
    ColoresTitulo(titulos_[size_t(k)], true);
    tituloResaltado_ = k;
  }
  // The frame is painted by paintEvent and needs a repaint to disappear, while a title changes
  // through its own style sheet.
  if (iconoEnmarcado_ >= 0) {
    iconoEnmarcado_ = -1;
    update();
  }
  VigilarVentanas();
}

void PanelDescriptivo::RestaurarPanel() {
  // This runs on every move over the bare panel, so it touches nothing when no highlight is set.
  if (tituloResaltado_ >= 0) {
    ColoresTitulo(titulos_[size_t(tituloResaltado_)], false);
    tituloResaltado_ = -1;
  }
  if (iconoEnmarcado_ >= 0) {
    iconoEnmarcado_ = -1;
    update();
  }
  VigilarVentanas();
}

void PanelDescriptivo::ResaltarIconoPanel(int k) {
  // Repeated moves over the same icon cause no repaint.
  if (k != iconoEnmarcado_ && k >= 0 && size_t(k) < iconos_.size()) {
    iconoEnmarcado_ = k;
    update();
  }
  if (tituloResaltado_ >= 0) {
    ColoresTitulo(titulos_[size_t(tituloResaltado_)], false);
    tituloResaltado_ = -1;
  }
  VigilarVentanas();
}

// A menu or a window that comes up over a highlighted entry sends the entry no move and,
// depending on the window system, no leave: while something is highlighted the panel
// watches for any other window being shown.
void PanelDescriptivo::VigilarVentanas() {
  const bool vigilar = tituloResaltado_ >= 0 || iconoEnmarcado_ >= 0;
  // Acts only when the state changes. Without an application object vigilando_ stays as it was, so
  // a later call can try again. The filter sees the events of the whole program, which is why it
  // is removed once the highlight ends.
  if (vigilar == vigilando_ || !QCoreApplication::instance()) return;
  vigilando_ = vigilar;
  if (vigilar) QCoreApplication::instance()->installEventFilter(this);
  else QCoreApplication::instance()->removeEventFilter(this);
}

void PanelDescriptivo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The stored drawing covers the old frame, so moving or clearing it never requires a new layout.
  if (!dibujo_.isNull()) p.drawPixmap(0, 0, dibujo_);
  if (iconoEnmarcado_ < 0 || size_t(iconoEnmarcado_) >= iconos_.size()) return;
  const QRect r = iconos_[size_t(iconoEnmarcado_)]->geometry();
  // For an icon at (28, 20) of 32 by 32 this gives L = 27, T = 19, R = 61 and Bt = 53. The
  // straight sides run 2 pixels further out, at 25, 17, 63 and 55, and short diagonals join them
  // at the corners.
  const int L = r.left() - 1, T = r.top() - 1, R = r.left() + r.width() + 1, Bt = r.top() + r.height() + 1;
  p.setPen(QPen(config_.ColorMarco, 1));
  p.drawLine(L, T - 2, R, T - 2);
  p.drawLine(L, Bt + 2, R, Bt + 2);
  p.drawLine(L - 2, T, L - 2, Bt);
  p.drawLine(R + 2, T, R + 2, Bt);
  p.drawLine(L - 2, T, L, T - 2);
  p.drawLine(R + 2, T, R - 1, T - 3);
  p.drawLine(L - 2, Bt, L, Bt + 2);
  p.drawLine(R + 2, Bt, R - 1, Bt + 3);
}

void PanelDescriptivo::resizeEvent(QResizeEvent*) {
  // Resizes that arrive before Configurar has supplied titles draw nothing.
  if (!config_.TitulosEntradas.isEmpty()) DibujarPanelDescriptivo();
}

void PanelDescriptivo::mouseMoveEvent(QMouseEvent*) { RestaurarPanel(); }

void PanelDescriptivo::leaveEvent(QEvent*) { RestaurarPanel(); }

void PanelDescriptivo::changeEvent(QEvent* e) {
  // The main window is disabled while a window opened from it is up.
  if (e->type() == QEvent::EnabledChange && !isEnabled()) RestaurarPanel();
  QWidget::changeEvent(e);
}

bool PanelDescriptivo::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::Show && objeto->isWidgetType() && objeto != window() &&
      static_cast<QWidget*>(objeto)->isWindow()) {
    // The window is only observed: returning false lets its show event continue.
    RestaurarPanel();
    return false;
  }
  auto indice = [&](const std::vector<QLabel*>& v) -> int {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == objeto) return int(i);
    return -1;
  };
  // This filter serves the labels and, during a highlight, the whole application, so all three may
  // be -1 for a foreign object. The application's filters run first; a release consumed there does
  // not reach the label's own filter, and the entry opens once.
  const int t = indice(titulos_), d = indice(descripciones_), i = indice(iconos_);
  const bool mover = evento->type() == QEvent::MouseMove || evento->type() == QEvent::Enter;
  // The entries' labels see the mouse through this filter even while the main window is
  // disabled; they neither light up nor open anything then.
  if (!isEnabled() && (mover || evento->type() == QEvent::MouseButtonRelease)) return false;
  if (mover && (t >= 0 || i >= 0)) {
    if (t >= 0) ResaltarTituloPanel(t);
    else ResaltarIconoPanel(i);
    // A label passes the moves it does not use to the panel, whose own move restores the
    // normal look: the highlight would vanish at once.
    return evento->type() == QEvent::MouseMove;
  }
  if (evento->type() == QEvent::Leave && (t >= 0 || i >= 0)) {
    // Also when a menu or a dialog comes over the entry.
    RestaurarPanel();
  } else if (evento->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(evento);
    // Title, description and icon with the same index open the same entry, although the
    // description does not light up.
    const int k = t >= 0 ? t : d >= 0 ? d : i;
    if (k >= 0 && m->button() == Qt::LeftButton) {
      ElegirOpcion(k);
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

}  // namespace velmara
