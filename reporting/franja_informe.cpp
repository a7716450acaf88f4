/*
 * Builds the strip at the top of a report: a caption with a line under it, picture buttons in one
 * or two rows, and option controls placed beside or below them. The free functions make the button
 * and control entries of a DefinicionFranja; Disponer turns that definition into widgets and may
 * be called again to lay them out anew. The strip carries out no action itself: a click emits
 * Pulsado with the button's number and a changed control emits Cambiado with its index. Button
 * numbers count from 1 throughout, with 0 for none, while control indexes count from 0.
 */
#include "reporting/franja_informe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "platform/aspecto.h"
#include "platform/carpetas.h"
#include "platform/reloj.h"
#include "shell/tiras_imagenes.h"

namespace velmara {

namespace {

// Buttons follow each other every 63 + 4 = 67 pixels, whatever the width of their picture.
constexpr int kAnchoBoton = 63;
constexpr int kSeparacion = 4;
constexpr int kArribaFila2 = 42;
constexpr int kAlturaLinea = 36;
constexpr int kAltoBoton = 27;
// The strip's bottom line: its height and its distance from the edge.
constexpr int kAltoLineaInferior = 18;
constexpr int kMargenLineaInferior = 6;
constexpr int kAltoLista = 22;

// Keeps the pressed face on screen for a moment.
void EsperarPulsacion(int milisegundos) {
  const qint64 inicio = RelojMilisegundos();
  while (RelojMilisegundos() - inicio < milisegundos) {
    // Painting and timers go on during the wait, but clicks and keys stay queued, so a second
    // press cannot start inside the first one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    PausarNanosegundos(5000000);
  }
}

BotonInforme Boton(const QString& tooltip, int celda, AccionBotonInforme accion) {
  BotonInforme b;
  b.Tooltip = tooltip;
  b.Celda = celda;
  b.Accion = accion;
  return b;
}

}  // namespace

// Buttons made here are the ones BotonDeTecla counts for Ctrl+1 to Ctrl+9, so their order in the
// definition decides their key.
BotonInforme BotonOrden(const QString& tooltip, int celda, int modo) {
  BotonInforme b = Boton(tooltip, celda, AccionBotonInforme::Orden);
  b.Modo = modo;
  return b;
}

// The strip only stores the callable; a click on this button emits Pulsado like the others, and
// the receiver has to run it.
BotonInforme BotonPropio(const QString& tooltip, int celda, std::function<void()> accion) {
  BotonInforme b = Boton(tooltip, celda, AccionBotonInforme::Propia);
  b.Propia = std::move(accion);
  return b;
}

BotonInforme BotonBuscarInforme(int celda) {
  return Boton(QStringLiteral(" Buscar en el informe [F3] "), celda, AccionBotonInforme::Buscar);
}
BotonInforme BotonImprimirInforme(int celda) {
  return Boton(QStringLiteral(" Imprimir el informe [Ctrl+P] "), celda, AccionBotonInforme::Imprimir);
}
BotonInforme BotonFuenteInforme(int celda) {
  return Boton(QStringLiteral(" Elegir Tipo de Letra [Ctrl+F] "), celda, AccionBotonInforme::Fuente);
}
BotonInforme BotonAyudaInforme(int celda) {
  return Boton(QStringLiteral(" Ayuda [F1] "), celda, AccionBotonInforme::Ayuda);
}

// The option is a pointer to a member, so the entry names which int of OpcionesInformes the box
// stands for without being tied to one object. The strip neither reads nor writes that value.
ControlFranja CasillaFranja(const QString& nombre, const QString& texto, int OpcionesInformes::*opcion) {
  ControlFranja c;
  c.Tipo = TipoControlFranja::Casilla;
  c.Nombre = nombre;
  c.Texto = texto;
  c.Opcion = opcion;
  return c;
}

ControlFranja RotuloFranja(const QString& nombre) {
  ControlFranja c;
  c.Tipo = TipoControlFranja::Rotulo;
  c.Nombre = nombre;
  c.ListarAlCambiar = false;
  return c;
}

ControlFranja CasillaDinero(int OpcionesInformes::*opcion) {
  return CasillaFranja(QStringLiteral("chkDinero"), QStringLiteral("&Dinero "), opcion);
}

// Each strip has two pictures that differ in the last letter: base "abc" gives "abco.bmp" for the
// lit face and "abcf.bmp" for the unlit one.
QString RutaTiraInforme(const QString& base, bool encendida) {
  const QString esquema = NombreSkin(Config().DirectorioSkin);
  const QString ruta = CarpetaSkin(esquema) + base + (encendida ? u'o' : u'f') + QStringLiteral(".bmp");
  // The pictures are copied into the scheme's folder at start-up; a scheme made later
  // gets them now.
  if (!ExisteArchivo(ruta)) SembrarImagenesPrograma(esquema);
  return ruta;
}

// ---- The strip --------------------------------------------------------------------------------

FranjaInforme::FranjaInforme(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("picBarra"));
  etiqueta_ = new QLabel(this);
  etiqueta_->setObjectName(QStringLiteral("Label1"));
  linea_ = new QFrame(this);
  linea_->setObjectName(QStringLiteral("Line1"));
  linea_->setFrameShape(QFrame::NoFrame);
  // With no frame of its own, the line shows only as its filled background, which Disponer colours
  // through the palette.
  linea_->setAutoFillBackground(true);
}

void FranjaInforme::ColorTexto(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Config().FondoPanel > 14099999 ? QColor(Qt::black) : QColor(Qt::white));
  w->setPalette(p);
}

// Cleared in the panel colour and framed light above and left, dark below and right.
void FranjaInforme::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ColorDesdeValor(Config().FondoPanel));
  p.setPen(ColorDesdeValor(Config().ClaroPanel));
  // A one-pixel pen draws the right and bottom sides at x + width and y + height, hence the - 1 to
  // stay inside the widget. The dark lines then cover those two sides.
  p.drawRect(0, 0, width() - 1, height() - 1);
  p.setPen(ColorDesdeValor(Config().OscuroPanel));
  p.drawLine(width() - 1, 0, width() - 1, height() - 1);
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void FranjaInforme::CrearControles(const DefinicionFranja& d) {
  // Controls are created once, so a later Disponer keeps what the user ticked or chose. A later
  // definition must list the same controls in the same order, because widgets and entries are
  // paired by index.
  if (!controles_.empty() || d.Controles.empty()) return;
  for (size_t k = 0; k < d.Controles.size(); ++k) {
    const ControlFranja& c = d.Controles[k];
    const int i = int(k);
    QWidget* w = nullptr;
    switch (c.Tipo) {
      case TipoControlFranja::Casilla: {
        auto* casilla = new QCheckBox(c.Texto, this);
        connect(casilla, &QCheckBox::clicked, this, [this, i] { emit Cambiado(i); });
        w = casilla;
        break;
      }
      case TipoControlFranja::Lista: {
        auto* lista = new QComboBox(this);
        // The entries go in before the signal is connected: the first one added makes the index
        // jump from -1 to 0, which would otherwise emit Cambiado during construction.
        lista->addItems(c.Entradas);
        connect(lista, &QComboBox::currentIndexChanged, this, [this, i] { emit Cambiado(i); });
        w = lista;
        break;
      }
      case TipoControlFranja::Opciones: {
        // A parent of their own makes these radio buttons exclusive among themselves only, apart
        // from any other group on the strip. The group emits a single control index; which button
        // is on has to be asked through Opcion.
        w = new QWidget(this);
        for (int e = 0; e < c.Entradas.size(); ++e) {
          auto* opcion = new QRadioButton(c.Entradas[e], w);
          opcion->setObjectName(c.Nombre + u'_' + QString::number(e));
          if (e < c.Tooltips.size()) opcion->setToolTip(c.Tooltips[e]);
          connect(opcion, &QRadioButton::clicked, this, [this, i] { emit Cambiado(i); });
        }
        break;
      }
      case TipoControlFranja::Rotulo:
        w = new QLabel(c.Texto, this);
        break;
    }
    w->setObjectName(c.Nombre);
    if (!c.Tooltip.isEmpty()) w->setToolTip(c.Tooltip);
    controles_.push_back(w);
  }
}

void FranjaInforme::Disponer(const DefinicionFranja& d) {
  setFixedHeight(d.AltoFranja);
  // The caption, bold, and its line; black on a light panel, white on a dark one.
  ColorTexto(etiqueta_);
  QFont fe = etiqueta_->font();
  fe.setBold(true);
  etiqueta_->setFont(fe);
  etiqueta_->setText(d.Etiqueta);
  // Measured only after the bold font and the text are set, since the caption's height places it
  // above the line and its width decides where the first button may start.
  etiqueta_->adjustSize();
  etiqueta_->move(10, kAlturaLinea - etiqueta_->height() - 2);
  QPalette pl = linea_->palette();
  pl.setColor(QPalette::Window, Config().FondoPanel > 14099999 ? QColor(Qt::black) : QColor(Qt::white));
  linea_->setPalette(pl);

  // Buttons: both strips cut into one row of cells.
  definidos_ = d.Botones;
  const int b = int(d.Botones.size());
  tabla_.assign(size_t(b), {});
  off_.SetPicture(RutaTiraInforme(d.Tira, false));
  on_.SetPicture(RutaTiraInforme(d.Tira, true));
  int celdas = 0;
  // Cells count from 1, and the highest one named by a button sets how many columns both pictures
  // are cut into. The definition must therefore use the last cell of the picture, or the cuts
  // shift.
  for (const BotonInforme& k : d.Botones) celdas = std::max(celdas, k.Celda);
  off_.SetCols(celdas);
  off_.SetRows(1);
  on_.SetCols(celdas);
  on_.SetRows(1);
  // The buttons are made afresh on each call, and all of them start unlit; a caller that wants one
  // lit has to call Encender again.
  for (QLabel* l : botones_) delete l;
  botones_.clear();
  encendidos_.assign(size_t(b), false);
  // A negative left means "work it out": the first row starts 10 pixels after the caption, and the
  // second row lines up with the first.
  const int izquierda1 = d.IzquierdaFila1 >= 0 ? d.IzquierdaFila1 : etiqueta_->x() + etiqueta_->width() + 10;
  const int izquierda2 = d.IzquierdaFila2 >= 0 ? d.IzquierdaFila2 : izquierda1;
  int finFila1 = izquierda1;
  for (int i = 1; i <= b; ++i) {
    const BotonInforme& k = d.Botones[size_t(i - 1)];
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("imgTool%1").arg(i - 1));
    l->installEventFilter(this);
    l->setMouseTracking(true);
    botones_.push_back(l);
    // With BotonSegundaFila = 4, button 4 gets n = 0 and stands at izquierda2, and button 5 gets n
    // = 1, 67 pixels further right. A value of 0 keeps all the buttons in the first row.
    const bool segunda = d.BotonSegundaFila > 0 && i >= d.BotonSegundaFila;
    const int n = segunda ? i - d.BotonSegundaFila : i - 1;
    const int x = (segunda ? izquierda2 : izquierda1) + n * (kAnchoBoton + kSeparacion);
    const int y = segunda ? kArribaFila2 : d.ArribaFila1;
    tabla_[size_t(i - 1)] = {x, y, k.Tooltip};
    off_.CopyCell(k.Celda, l);
    // The height is the one the label has once its picture is copied; 27 serves only when it has
    // none.
    l->resize(kAnchoBoton, l->height() > 0 ? l->height() : kAltoBoton);
    l->move(x, y);
    l->setToolTip(k.Tooltip);
    // A hidden button keeps its number and its place, so it leaves a gap and still counts for the
    // length of the line.
    l->setVisible(k.Visible);
    if (!segunda) finFila1 = x + kAnchoBoton;
  }
  const int largoLinea = d.AnchoLinea > 0 ? d.AnchoLinea : finFila1 - etiqueta_->x();
  linea_->setGeometry(etiqueta_->x(), kAlturaLinea, std::max(0, largoLinea), 2);
  // Controls come last because their placing reads the positions and heights of the buttons, and
  // may lengthen the line set just above.
  CrearControles(d);
  DisponerControles(d);
}

void FranjaInforme::DisponerControles(const DefinicionFranja& d) {
  // The column the last controls form (a control and those stacked under it).
  QRect columna;
  for (size_t k = 0; k < d.Controles.size() && k < controles_.size(); ++k) {
    const ControlFranja& c = d.Controles[k];
    QWidget* w = controles_[k];
    ColorTexto(w);
    if (c.Tipo == TipoControlFranja::Opciones) {
      // Its buttons one under the other, 4 pixels apart.
      int y = 0, ancho = 0;
      for (QRadioButton* o : w->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        ColorTexto(o);
        o->adjustSize();
        o->move(0, y);
        y += o->height() + 4;
        ancho = std::max(ancho, o->width());
      }
      // Takes off the gap added after the last button: two buttons 20 high leave y = 48 and a
      // group 44 high. The max covers a group without entries, where y - 4 would be negative.
      w->resize(ancho, std::max(0, y - 4));
    } else {
      w->adjustSize();
    }
    const int alto = c.Tipo == TipoControlFranja::Lista                        ? kAltoLista
                     : c.LineaInferior && c.Tipo == TipoControlFranja::Casilla ? kAltoLineaInferior
                                                                               : w->height();
    // A width given in the definition wins; otherwise a check box takes its size hint and the rest
    // keep the width just adjusted.
    const int ancho = c.Ancho > 0 ? c.Ancho : c.Tipo == TipoControlFranja::Casilla ? w->sizeHint().width() : w->width();
    int x = 0, y = 0;
    if (c.Debajo && !columna.isNull()) {
      x = columna.left();
      // QRect::bottom() is the last row inside the rectangle, so + 1 is the first free row and + 2
      // the gap. A column from y = 10 with height 22 has bottom 31, and the next control starts at
      // 34.
      y = columna.bottom() + 1 + 2;
    } else {
      if (c.TrasBoton >= 1 && c.TrasBoton <= int(tabla_.size())) {
        const BotonHerramienta& b = tabla_[size_t(c.TrasBoton - 1)];
        const int altoBoton = botones_[size_t(c.TrasBoton - 1)]->height();
        x = b.left + kAnchoBoton + c.Separacion;
        // Centred on the button's height: a list 22 high beside a button 27 high at top 5 lands at
        // 5 + 5 / 2 = 7.
        y = b.top + (altoBoton - alto) / 2;
      } else if (!columna.isNull()) {
        x = columna.right() + 1 + c.Separacion;
        y = columna.top();
      }
      // These two override one coordinate each: Izquierda replaces only x and LineaInferior only
      // y. In a strip 70 high, a check box on the bottom line gets y = 70 - 6 - 18 = 46, and a
      // list, 22 high, is centred on that line at 44.
      if (c.Izquierda >= 0) x = c.Izquierda;
      if (c.LineaInferior)
        y = d.AltoFranja - kMargenLineaInferior - kAltoLineaInferior + (kAltoLineaInferior - alto) / 2;
    }
    w->setGeometry(x, y, ancho, alto);
    const QRect r = w->geometry();
    // A stacked control extends the column down and to its widest member, so the next control set
    // to the right clears them all. Any other control begins a new column.
    columna = c.Debajo && !columna.isNull()
                  ? QRect(columna.topLeft(), QPoint(std::max(columna.right(), r.right()), r.bottom()))
                  : r;
    if (c.AlargaLinea) linea_->setGeometry(linea_->x(), linea_->y(), r.right() + 1 - linea_->x(), 2);
  }
}

// Gives the first free x to the right of the controls, or 0 when none is shown. isVisibleTo leaves
// out hidden controls yet works before the strip itself is on screen.
int FranjaInforme::DerechaControles() const {
  int derecha = 0;
  for (QWidget* w : controles_)
    if (w->isVisibleTo(this)) derecha = std::max(derecha, w->geometry().right() + 1);
  return derecha;
}

QLabel* FranjaInforme::imgTool(int i) const {
  return i >= 1 && i <= int(botones_.size()) ? botones_[size_t(i - 1)] : nullptr;
}

void FranjaInforme::Encender(int i, bool on) {
  if (i < 1 || i > int(botones_.size())) return;
  (on ? on_ : off_).CopyCell(definidos_[size_t(i - 1)].Celda, botones_[size_t(i - 1)]);
  encendidos_[size_t(i - 1)] = on;
}

bool FranjaInforme::Encendido(int i) const {
  return i >= 1 && i <= int(encendidos_.size()) && encendidos_[size_t(i - 1)];
}

// Shows the lit face for 100 ms as feedback. The repaint is immediate, so the face is drawn before
// the wait starts. Only the picture changes: Encendido goes on reporting what Encender last set,
// also when quedaEncendido leaves the lit face on.
void FranjaInforme::Pulsar(int i, bool quedaEncendido) {
  if (i < 1 || i > int(botones_.size())) return;
  QLabel* l = botones_[size_t(i - 1)];
  const int celda = definidos_[size_t(i - 1)].Celda;
  on_.CopyCell(celda, l);
  l->repaint();
  EsperarPulsacion(100);
  if (!quedaEncendido) off_.CopyCell(celda, l);
}

// Hidden buttons are skipped, so the key of a hidden button gives 0, which Encender and Pulsar
// ignore.
int FranjaInforme::BotonDe(AccionBotonInforme a) const {
  for (int i = 1; i <= int(definidos_.size()); ++i)
    if (definidos_[size_t(i - 1)].Accion == a && definidos_[size_t(i - 1)].Visible) return i;
  return 0;
}

int FranjaInforme::BotonDeTecla(const QKeyEvent& e) const {
  // Each key with exactly the shift state of its row (Ctrl+Shift+P is no Ctrl+P).
  const Qt::KeyboardModifiers m = e.modifiers() & ~Qt::KeypadModifier;
  const bool ctrl = m == Qt::ControlModifier;
  if (ctrl && e.key() >= Qt::Key_1 && e.key() <= Qt::Key_9) {
    // Counts down over the ordering buttons alone, as the && lowers n only for them. If they are
    // buttons 2, 3 and 5, Ctrl+3 takes n from 3 to 2, 1 and 0 and returns 5. Visibility is not
    // looked at, so the keys do not shift when one is hidden.
    int n = e.key() - Qt::Key_0;
    for (int i = 1; i <= int(definidos_.size()); ++i)
      if (definidos_[size_t(i - 1)].Accion == AccionBotonInforme::Orden && --n == 0) return i;
    return 0;
  }
  if (e.key() == Qt::Key_F3 && m == Qt::NoModifier) return BotonDe(AccionBotonInforme::Buscar);
  if (ctrl && e.key() == Qt::Key_P) return BotonDe(AccionBotonInforme::Imprimir);
  if (ctrl && e.key() == Qt::Key_F) return BotonDe(AccionBotonInforme::Fuente);
  return 0;
}

bool FranjaInforme::eventFilter(QObject* objeto, QEvent* e) {
  for (size_t i = 0; i < botones_.size(); ++i) {
    if (objeto != botones_[i]) continue;
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
      botones_[i]->setToolTip(tabla_[i].tooltip);
    } else if (e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      // A click counts on release and only inside the button, so dragging off it before letting go
      // cancels. Releases of other mouse buttons are swallowed too, without a signal.
      if (m->button() == Qt::LeftButton && botones_[i]->rect().contains(m->position().toPoint()))
        emit Pulsado(int(i) + 1);
      return true;
    }
    break;
  }
  return QWidget::eventFilter(objeto, e);
}

// Names come from the definition, and the first match wins. The typed lookups below give nullptr
// both for an unknown name and for a control of another kind, so callers have to check.
QWidget* FranjaInforme::Control(const QString& nombre) const {
  for (QWidget* w : controles_)
    if (w->objectName() == nombre) return w;
  return nullptr;
}

QCheckBox* FranjaInforme::Casilla(const QString& nombre) const { return qobject_cast<QCheckBox*>(Control(nombre)); }
QComboBox* FranjaInforme::Lista(const QString& nombre) const { return qobject_cast<QComboBox*>(Control(nombre)); }
QLabel* FranjaInforme::Rotulo(const QString& nombre) const { return qobject_cast<QLabel*>(Control(nombre)); }
// Rebuilds the name given in CrearControles, group name, underscore and index from 0: the second
// button of "optX" is "optX_1".
QRadioButton* FranjaInforme::Opcion(const QString& nombre, int i) const {
  QWidget* grupo = Control(nombre);
  return grupo ? grupo->findChild<QRadioButton*>(nombre + u'_' + QString::number(i), Qt::FindDirectChildrenOnly)
               : nullptr;
}

}  // namespace velmara
