/*
 * Lets the user browse places and folders, manage the stores found there and pick one. Three panes
 * work together: the tree of places and the folder list set the current folder in logica_, whose
 * callbacks then refill the folder list, the store list and the mark on the toolbar. Toolbar
 * clicks and keys both end in the operations of logica_. The window is built once and reused, so
 * Cargar has to run before it is shown. While a list is being filled, llenando_ keeps its signals
 * from being taken for the user's choices.
 */
#include "shell/ventana_explorador.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno.h"
#include "platform/medidas_ventana.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/velmaraf.h"
#include "kernel/estado_proceso.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {

const QString U = QStringLiteral("Proyecto");
// Pixel sizes shared by the layout in Ubicar and the drawing of the tree; the icon size also sets
// the least row height.
constexpr int AnchoArbol = 195;
constexpr int AltoPanel = 40;
constexpr int AltoEstado = 22;
constexpr int Icono = 16;

// The number holds red in its lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128
// and blue 255.
QColor ColorWindows(int v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }

QString CarpetaEsquema() {
  QString c = CarpetaPrograma();
  const QString skin = Config().DirectorioSkin.trimmed();
  // Callers append file names directly, so the path must end in "/". A blank skin leaves the
  // program's own folder.
  if (!skin.isEmpty()) c += skin + u'/';
  return c;
}

QIcon IconoLugar(const EntradaArbol& e) {
  QStyle* s = QApplication::style();
  switch (e.tipo) {
    case LugarEscritorio: return s->standardIcon(QStyle::SP_DesktopIcon);
    case LugarMiPC: return s->standardIcon(QStyle::SP_ComputerIcon);
    case LugarUnidad: return s->standardIcon(QStyle::SP_DriveHDIcon);
    case LugarRed: return s->standardIcon(QStyle::SP_DriveNetIcon);
    default:
      // A folder entry that is the user's home gets the house icon; the remaining ones get the
      // plain folder.
      if (QDir(e.ruta) == QDir::home()) return s->standardIcon(QStyle::SP_DirHomeIcon);
      return s->standardIcon(QStyle::SP_DirIcon);
  }
}

// ---- Built-in toolbar faces (28 x 28) -----------------------------------------------------

void DibujarCara(QPainter& p, int n) {
  // Faces draw in coordinates from 0 to 28 whatever their place in the strip, since the caller has
  // already moved the painter. Each shape sets its own pen and brush, so the order of the cases
  // does not matter.
  p.setRenderHint(QPainter::Antialiasing);
  const QColor azul(0x3d, 0x6f, 0xb6), azulOscuro(0x1f, 0x3d, 0x66), borde(0x3a, 0x4a, 0x5c);
  const QColor papel(0xf8, 0xf8, 0xf8), rojo(0xc0, 0x39, 0x2b), ocre(0xf2, 0xc1, 0x4e), ocreOscuro(0x8a, 0x64, 0x10);
  // A page 13 wide and 17 high with a cut corner and three lines of text; hoja(4, 5) reaches to
  // (17, 22).
  auto hoja = [&](double x, double y) {
    p.setPen(QPen(borde, 1.2));
    p.setBrush(papel);
    p.drawPolygon(QPolygonF({QPointF(x, y), QPointF(x + 9, y), QPointF(x + 13, y + 4), QPointF(x + 13, y + 17),
                             QPointF(x, y + 17)}));
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xb8), 1));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(x + 3, y + 7 + 3 * i), QPointF(x + 10, y + 7 + 3 * i));
  };
  auto carpeta = [&] {
    p.setPen(QPen(ocreOscuro, 1.2));
    p.setBrush(ocre);
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(10, 8), QPointF(12, 10), QPointF(24, 10), QPointF(24, 23),
                             QPointF(3, 23)}));
  };
  auto circulo = [&](const QString& letra) {
    p.setPen(QPen(azulOscuro, 1.2));
    p.setBrush(azul);
    p.drawEllipse(QPointF(14, 14), 10.5, 10.5);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 28, 28), Qt::AlignCenter, letra);
  };
  switch (n) {
    case 0:  // rename: a page and a pencil
      hoja(4, 5);
      p.setPen(QPen(azulOscuro, 1));
      p.setBrush(ocre);
      p.drawPolygon(QPolygonF({QPointF(13, 22), QPointF(23, 12), QPointF(26, 15), QPointF(16, 25), QPointF(12, 26)}));
      break;
    case 1:  // duplicate: two pages
      hoja(3, 3);
      hoja(11, 8);
      break;
    case 2: {  // cut: scissors
      p.setPen(QPen(borde, 2));
      p.drawLine(QPointF(9, 4), QPointF(18, 18));
      p.drawLine(QPointF(19, 4), QPointF(10, 18));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(rojo, 2));
      p.drawEllipse(QPointF(8, 21), 3.5, 3.5);
      p.drawEllipse(QPointF(20, 21), 3.5, 3.5);
      break;
    }
    case 3:  // copy
      hoja(3, 3);
      hoja(11, 8);
      // The same two pages as for duplicating; the blue line tells the two buttons apart.
      p.setPen(QPen(azul, 2));
      p.drawLine(QPointF(14, 19), QPointF(21, 19));
      break;
    case 4:  // paste: clipboard and page
      p.setPen(QPen(ocreOscuro, 1.2));
      p.setBrush(QColor(0xc9, 0x8b, 0x4a));
      p.drawRoundedRect(QRectF(3, 5, 15, 20), 2, 2);
      p.setBrush(QColor(0x8a, 0x6a, 0x3a));
      p.drawRect(QRectF(7, 3, 7, 4));
      // Drawn last, so that the page lies over the clipboard.
      hoja(12, 9);
      break;
    case 5:  // delete: a red cross
      p.setPen(QPen(rojo, 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(7, 7), QPointF(21, 21));
      p.drawLine(QPointF(21, 7), QPointF(7, 21));
      break;
    case 6:  // backup: a box with an arrow in
      p.setPen(QPen(QColor(0x6b, 0x42, 0x18), 1.2));
      p.setBrush(QColor(0xc9, 0x8b, 0x4a));
      p.drawRect(QRectF(4, 13, 20, 12));
      p.setPen(QPen(QColor(0x1d, 0x5c, 0x39), 1));
      p.setBrush(QColor(0x2e, 0x8b, 0x57));
      // Drawn after the box, so the arrow's point at (14, 16) shows over its top edge at 13.
      p.drawPolygon(QPolygonF({QPointF(11, 2), QPointF(17, 2), QPointF(17, 9), QPointF(21, 9), QPointF(14, 16),
                               QPointF(7, 9), QPointF(11, 9)}));
      break;
    case 7: circulo(QStringLiteral("i")); break;
    case 8:  // new folder
      carpeta();
      p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 2.5));
      p.drawLine(QPointF(19, 3), QPointF(19, 11));
      p.drawLine(QPointF(15, 7), QPointF(23, 7));
      break;
    default: circulo(QStringLiteral("?")); break;
  }
}

// Draws the ten faces side by side, 280 x 28 pixels, in the layout that Cargar announces with ten
// columns and one row. The pressed strip has another background, a frame, and faces moved by one
// pixel.
QImage TiraExplorador(bool pulsado) {
  const int c = 28;
  QImage tira(10 * c, c, QImage::Format_RGB32);
  tira.fill(pulsado ? QColor(0xc9, 0xd6, 0xea) : QColor(0xec, 0xec, 0xec));
  QPainter p(&tira);
  for (int i = 0; i < 10; ++i) {
    // Restoring undoes the translation; without it the offsets would add up and the faces would
    // drift out of their cells.
    p.save();
    p.translate(i * c + (pulsado ? 1 : 0), pulsado ? 1 : 0);
    DibujarCara(p, i);
    p.restore();
    if (pulsado) {
      p.setPen(QColor(0x6d, 0x7f, 0x99));
      p.setBrush(Qt::NoBrush);
      // Qt draws a rectangle's outline one pixel beyond its width, so 27 fills a cell of 28.
      p.drawRect(i * c, 0, c - 1, c - 1);
    }
  }
  return tira;
}

}  // namespace

// Writes just the strips that are absent, so pictures already in the skin's folder stay as they
// are. The folder is created first because saving does not create it.
void SembrarImagenesExplorador() {
  const QString c = CarpetaEsquema();
  const QString reposo = c + QStringLiteral("toolsef.bmp");
  const QString pulsado = c + QStringLiteral("toolseo.bmp");
  if (!QFileInfo::exists(reposo) || !QFileInfo::exists(pulsado)) CrearCarpetas(c);
  if (!QFileInfo::exists(reposo)) TiraExplorador(false).save(reposo, "BMP");
  if (!QFileInfo::exists(pulsado)) TiraExplorador(true).save(pulsado, "BMP");
}

// ---- Tree ---------------------------------------------------------------------------------

ArbolLugares::ArbolLugares(QWidget* padre) : QWidget(padre) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette p = palette();
  // The background is filled with the Window colour; giving it the Base colour makes the widget
  // look like a list.
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  setPalette(p);
}

void ArbolLugares::FijarEntradas(std::vector<EntradaArbol> entradas) {
  entradas_ = std::move(entradas);
  // Entries count from 1, so 0 means that none is highlighted.
  actual_ = 0;
  update();
}

int ArbolLugares::AltoFila() const {
  const int h = fontMetrics().boundingRect(QStringLiteral("H")).height();
  // A row is at least as high as its icon, so small fonts do not make the icons overlap.
  return h > Icono ? h : Icono;
}

// Gives the area of an entry's text, used for both the highlight and the focus frame. With rows of
// 16, entry 2 at level 1 starts at x = 16 + 21 + 5 - 2 = 40 and y = 18, and ends at y = 33. An
// index out of range gives an empty rectangle.
QRect ArbolLugares::RectanguloTexto(int indice) const {
  if (indice < 1 || indice > int(entradas_.size())) return {};
  const EntradaArbol& e = entradas_[size_t(indice - 1)];
  const int fila = AltoFila();
  const int xi = Icono + (Icono + 5) * e.nivel + 5 - 2;
  const int yi = 2 + fila * (indice - 1);
  const int xf = xi + fontMetrics().horizontalAdvance(DisplayName(e)) + 3;
  return QRect(QPoint(xi, yi), QPoint(xf, yi + fila - 1));
}

// Moves the highlight without emitting Elegida, so DirTreeChDir can call it from the signal's
// handler without starting over.
void ArbolLugares::Resaltar(int indice) {
  if (indice < 1 || indice > int(entradas_.size())) return;
  actual_ = indice;
  update();
}

void ArbolLugares::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int fila = AltoFila();
  const QColor gris(0xc0, 0xc0, 0xc0);
  for (size_t k = 0; k < entradas_.size(); ++k) {
    const EntradaArbol& e = entradas_[k];
    const int i = int(k) + 1;
    // Entries at the top level, or with a parent outside the list, get no connecting line.
    if (e.nivel > 0 && e.padre >= 1 && e.padre <= int(entradas_.size())) {
      const EntradaArbol& padre = entradas_[size_t(e.padre - 1)];
      // The line drops from the middle of the parent's icon to the middle of this row, then turns
      // right to the entry's icon. With rows of 16, parent 1 and entry 3, it runs from y = 19 to y
      // = 42.
      const int x = 8 + (Icono + 5) * padre.nivel;
      const int y0 = 3 + fila * e.padre;
      const int y1 = 2 + fila / 2 + fila * (i - 1);
      p.setPen(gris);
      p.drawLine(x, y0, x, y1);
      p.drawLine(x, y1, (Icono + 5) * e.nivel - 1, y1);
    }
    const int xIcono = (Icono + 5) * e.nivel;
    // Centres the icon in a taller row: at 20 pixels it moves down by 2.
    const int yIcono = 2 + fila * (i - 1) + (fila - Icono) / 2;
    p.drawPixmap(xIcono, yIcono, IconoLugar(e).pixmap(Icono, Icono));
    const QRect r = RectanguloTexto(i);
    if (i == actual_) {
      p.fillRect(r, palette().color(QPalette::Highlight));
      p.setPen(Qt::white);
    } else {
      p.setPen(palette().color(QPalette::Text));
    }
    p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, DisplayName(e));
  }
  if (hasFocus() && actual_ >= 1) {
    p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // One pixel less on the right and bottom, because drawRect paints beyond the given size and
    // the frame would leave the highlight.
    p.drawRect(RectanguloTexto(actual_).adjusted(0, 0, -1, -1));
  }
}

void ArbolLugares::mousePressEvent(QMouseEvent* e) {
  const int fila = AltoFila();
  // Whole division turns the height into a row: y = 20 with rows of 16 gives 1, hence entry 2. A
  // click below the last entry is ignored.
  const int i = int(e->position().y()) / fila + 1;
  if (i < 1 || i > int(entradas_.size())) return;
  setFocus();
  // The highlight is left to the receiver, which may have to go back if the place cannot be
  // opened. Clicking the current entry emits again and so opens it anew.
  emit Elegida(i);
}

void ArbolLugares::keyPressEvent(QKeyEvent* e) {
  if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
    QWidget::keyPressEvent(e);
    return;
  }
  const int n = int(entradas_.size());
  int i = actual_;
  switch (e->key()) {
    case Qt::Key_Up: i = actual_ > 1 ? actual_ - 1 : actual_; break;
    case Qt::Key_Down: i = actual_ < n ? actual_ + 1 : actual_; break;
    case Qt::Key_Home: i = 1; break;
    case Qt::Key_End: i = n; break;
    default: QWidget::keyPressEvent(e); return;
  }
  // At either end the index does not change and nothing is emitted. On an empty tree Home still
  // gives 1, which DirTreeChDir turns away.
  if (i != actual_ && i >= 1) emit Elegida(i);
}

// ---- Window -----------------------------------------------------------------------------

VentanaExplorador::VentanaExplorador(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("Explorador"));
  setWindowTitle(QStringLiteral("Explorador de Proyectos"));
  setSizeGripEnabled(true);
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("picPanel"));
  panel_->setAutoFillBackground(true);
  for (int i = 0; i < 10; ++i) {
    QLabel* b = new QLabel(panel_);
    b->setObjectName(QStringLiteral("imgTool%1").arg(i));
    b->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter watches for the mouse press and calls
    // ClickBoton.
    b->installEventFilter(this);
    imgTool_[size_t(i)] = b;
    MarcarOrden(b, QStringLiteral("Explorador|Botón %1").arg(i));
  }
  label1_ = new QLabel(panel_);
  label1_->setObjectName(QStringLiteral("Label1"));
  QFont negrita = label1_->font();
  negrita.setBold(true);
  label1_->setFont(negrita);
  label1_->hide();

  arbol_ = new ArbolLugares(this);
  arbol_->setObjectName(QStringLiteral("Picture1"));
  dir1_ = new QTreeWidget(this);
  dir1_->setObjectName(QStringLiteral("Dir1"));
  dir1_->setHeaderHidden(true);
  dir1_->setRootIsDecorated(false);
  dir1_->setIndentation(10);
  // The folder list shows one open path, so its branches cannot be folded by the user.
  dir1_->setItemsExpandable(false);
  file1_ = new QListWidget(this);
  file1_->setObjectName(QStringLiteral("File1"));
  file1_->installEventFilter(this);
  file1_->setIconSize(QSize(Icono, Icono));
  dir1_->setIconSize(QSize(Icono, Icono));
  estado_ = new QLabel(this);
  estado_->setObjectName(QStringLiteral("Panel3D1"));
  estado_->setFrameShape(QFrame::Panel);
  estado_->setFrameShadow(QFrame::Sunken);
  estado_->setContentsMargins(4, 0, 4, 0);

  connect(arbol_, &ArbolLugares::Elegida, this, &VentanaExplorador::DirTreeChDir);
  connect(dir1_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it) {
    if (!it || llenando_) return;
    // Moving rebuilds the list this item belongs to: do it once the signal is over.
    const QString ruta = it->data(0, Qt::UserRole).toString();
    QMetaObject::invokeMethod(this, [this, ruta] { logica_.FijarCarpeta(ruta); }, Qt::QueuedConnection);
  });
  // The current item also changes while the list is cleared and filled; without the guard that
  // would overwrite the selection that LlenarProyectos is about to restore.
  connect(file1_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* it) {
    if (llenando_) return;
    logica_.Seleccionar(it ? it->data(Qt::UserRole).toString() : QString());
  });
  connect(file1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Elegir(); });

  // Set before Cargar, as the first filling of the lists already arrives through these callbacks.
  logica_.AlCambiarCarpetas = [this] { LlenarCarpetas(); };
  logica_.AlCambiarProyectos = [this] { LlenarProyectos(); };
  logica_.AlCambiarMarca = [this] { MostrarMarca(); };

  resize(900, 600);
}

// Brings the reused window back to its opening state: colours, toolbar, tree, logic and first
// place. The order counts, because the toolbar needs the pictures and the first place needs the
// tree's entries.
void VentanaExplorador::Cargar() {
  PunteroEspera reloj;
  setWindowTitle(QStringLiteral("Explorador de Proyectos"));
  QPalette p = panel_->palette();
  p.setColor(QPalette::Window, ColorWindows(Config().FondoPanel));
  panel_->setPalette(p);
  // Comes before the pictures are loaded, so that both files can be found even on a first run.
  SembrarImagenesExplorador();
  const QString c = CarpetaEsquema();
  picPickOff_.SetPicture(c + QStringLiteral("toolsef.bmp"));
  picPickOn_.SetPicture(c + QStringLiteral("toolseo.bmp"));
  for (picPick* t : {&picPickOff_, &picPickOn_}) {
    // CopyCell is called with cell numbers, so the division into ten columns and one row has to be
    // set first.
    t->SetCols(10);
    t->SetRows(1);
  }
  // In the order of the button numbers; the actions in EjecutarBoton and the faces in DibujarCara
  // follow the same order.
  const QStringList tips = {
      QStringLiteral(" Renombrar ") + U + QStringLiteral(" [F2] "),
      QStringLiteral(" Duplicar ") + U + QStringLiteral(" [Ctrl+D] "),
      QStringLiteral(" Cortar ") + U + QStringLiteral(" [Ctrl+X] "),
      QStringLiteral(" Copiar ") + U + QStringLiteral(" [Ctrl+C] "),
      QStringLiteral(" Pegar ") + U + QStringLiteral(" [Ctrl+V] "),
      QStringLiteral(" Eliminar ") + U + QStringLiteral(" [Suprimir] "),
      QStringLiteral(" Crear Backup del ") + U + QStringLiteral(" [Ctrl+B] "),
      QStringLiteral(" Información ") + U + QStringLiteral(" [Ctrl+I] "),
      QStringLiteral(" Nueva Carpeta [Insertar] "),
      QStringLiteral(" Ayuda [F1] "),
  };
  for (int i = 0; i < 10; ++i) botones_[size_t(i)].tooltip = tips[i];
  UbicarHerramientasExplorador();

  llenando_ = true;
  arbol_->FijarEntradas(DatosDirTree());
  llenando_ = false;
  // Forgets the place of the last showing, so a failed first choice does not jump back to an old
  // entry.
  anterior_ = 0;
  logica_.Cargar();
  MostrarMarca();
  // Goes through the same path as a click, so the highlight, the folder and the lists agree from
  // the start.
  DirTreeChDir(2);
  primeraActivacion_ = true;
  Ubicar();
}

void VentanaExplorador::UbicarHerramientasExplorador() {
  // Picture cells count from 1 and the arrays from 0. The buttons stand 79 pixels apart: the first
  // at 30, the tenth at 30 + 79 * 9 = 741.
  for (int i = 1; i <= 10; ++i) {
    BotonHerramienta& b = botones_[size_t(i - 1)];
    b.left = 30 + 79 * (i - 1);
    b.top = 8;
    QLabel* l = imgTool_[size_t(i - 1)];
    picPickOff_.CopyCell(i, l);
    l->move(b.left, b.top);
    l->setToolTip(b.tooltip);
    l->show();
    l->setEnabled(true);
  }
}

// Shows the text of logica_'s mark to the right of the last button and hides the label when there
// is none.
void VentanaExplorador::MostrarMarca() {
  const QString t = logica_.TextoMarca();
  QLabel* ultimo = imgTool_[9];
  const int x = ultimo->x() + ultimo->width() + 16;
  // A long path is shortened in its middle to fit the panel; the tooltip keeps it whole.
  const int ancho = std::max(40, width() - x - 8);
  label1_->setText(label1_->fontMetrics().elidedText(t, Qt::ElideMiddle, ancho));
  label1_->setToolTip(t);
  // The label takes its new size before the move, since centring it on the buttons uses its
  // height.
  label1_->adjustSize();
  label1_->move(x, ultimo->y() + (ultimo->height() - label1_->height()) / 2);
  label1_->setVisible(!t.isEmpty());
}

// The tree gets the height it needs and the folder list what remains above the status line. At 900
// x 600 with a tree of 150, the folder list starts at 190 and is 388 high, and the store list is
// 706 x 538. In a very small window the sizes stop at 0 instead of going negative.
void VentanaExplorador::Ubicar() {
  const int w = width();
  const int h = height();
  panel_->setGeometry(0, 0, w, AltoPanel);
  const int altoArbol = arbol_->AltoNecesario();
  arbol_->setGeometry(0, AltoPanel, AnchoArbol, altoArbol);
  const int yDir = AltoPanel + altoArbol;
  dir1_->setGeometry(0, yDir, AnchoArbol, std::max(0, h - AltoEstado - yDir));
  // Starts one pixel to the left, so that the borders of the two columns share a line.
  file1_->setGeometry(AnchoArbol - 1, AltoPanel, std::max(0, w - AnchoArbol + 1), std::max(0, h - AltoPanel - AltoEstado));
  estado_->setGeometry(0, h - AltoEstado, w, AltoEstado);
}

void VentanaExplorador::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Ubicar();
  // The room for the mark's text depends on the width, so it is shortened anew.
  MostrarMarca();
}

void VentanaExplorador::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Cargar sets the flag for each opening, so the tree gets the keyboard once and a later show
  // event does not take the focus away.
  if (primeraActivacion_) {
    primeraActivacion_ = false;
    arbol_->setFocus();
  }
}

void VentanaExplorador::LlenarCarpetas() {
  // Clearing and filling the list must not count as the user moving to another folder.
  llenando_ = true;
  dir1_->clear();
  const QString actual = logica_.Carpeta();
  QStyle* s = style();
  // The folders from the root down to the current one, then its subfolders.
  QStringList cadena;
  // Walks up from the current folder and puts each parent in front: "/srv/obras" gives "/",
  // "/srv", "/srv/obras". It also ends when cdUp fails, so a parent that cannot be reached does
  // not cause an endless loop.
  for (QDir d(actual);; ) {
    cadena.prepend(d.absolutePath());
    if (d.isRoot() || !d.cdUp()) break;
  }
  QTreeWidgetItem* actualItem = nullptr;
  for (const QString& c : cadena) {
    // The root has no file name of its own and would otherwise show as an empty line.
    const QString nombre = c == QLatin1String("/") ? QStringLiteral("/") : QFileInfo(c).fileName();
    // Each folder of the chain hangs under the one before it; the first goes straight into the
    // list.
    auto* it = actualItem ? new QTreeWidgetItem(actualItem) : new QTreeWidgetItem(dir1_);
    it->setText(0, nombre);
    it->setIcon(0, s->standardIcon(QStyle::SP_DirOpenIcon));
    it->setData(0, Qt::UserRole, c);
    actualItem = it;
  }
  // The subfolders all hang under the current folder, since actualItem no longer moves. The full
  // path is stored with the item, because the text shows just the name.
  for (const QString& n : SubcarpetasDe(actual)) {
    auto* it = actualItem ? new QTreeWidgetItem(actualItem) : new QTreeWidgetItem(dir1_);
    it->setText(0, n);
    it->setIcon(0, s->standardIcon(QStyle::SP_DirClosedIcon));
    it->setData(0, Qt::UserRole, QDir(actual).filePath(n));
  }
  dir1_->expandAll();
  if (actualItem) dir1_->setCurrentItem(actualItem);
  llenando_ = false;
}

// Fills the store list and tries to keep the selected store. If it is not in the new list, the
// selection is cleared in the logic too, so that an operation does not act on a store that is not
// shown.
void VentanaExplorador::LlenarProyectos() {
  llenando_ = true;
  file1_->clear();
  const QIcon icono = style()->standardIcon(QStyle::SP_FileIcon);
  QListWidgetItem* elegido = nullptr;
  for (const QString& n : logica_.Proyectos()) {
    auto* it = new QListWidgetItem(icono, n + QStringLiteral(".CAO"), file1_);
    // The text carries ".CAO" for the user, but the logic works with the name without it.
    it->setData(Qt::UserRole, n);
    if (n == logica_.Seleccion()) elegido = it;
  }
  if (elegido) file1_->setCurrentItem(elegido);
  llenando_ = false;
  if (!elegido) logica_.Seleccionar(QString());
  // Last, so that the status text reflects the selection after any clearing.
  estado_->setText(logica_.TextoEstado());
}

// Handles a choice in the tree. The highlight moves first and goes back if the folder cannot be
// set, so it shows the place that is open.
void VentanaExplorador::DirTreeChDir(int indice) {
  const std::vector<EntradaArbol>& t = arbol_->Entradas();
  if (indice < 1 || indice > int(t.size())) return;
  arbol_->Resaltar(indice);
  const EntradaArbol& e = t[size_t(indice - 1)];
  // This entry stands for the computer and has no folder to open: just the status line changes and
  // the lists stay.
  if (e.tipo == LugarMiPC) {
    estado_->setText(QStringLiteral("[ Mi PC ]"));
  } else if (!logica_.FijarCarpeta(e.ruta)) {
    // A drive may be without a disk, so it gets a message; other places fail silently.
    if (e.tipo == LugarUnidad)
      MsgBox(QStringLiteral("El dispositivo ") + e.ruta + QStringLiteral(" no está listo"), Msg::Exclamacion);
    // The place could not be reached: the previous entry stays selected.
    if (anterior_ >= 1) {
      arbol_->Resaltar(anterior_);
      return;
    }
  }
  // Remembered as the entry to return to when a later choice fails.
  anterior_ = arbol_->Actual();
}

void VentanaExplorador::Elegir() {
  // The window stays open when the logic does not take the store.
  if (logica_.ElegirProyecto()) accept();
}

void VentanaExplorador::EjecutarBoton(int i) {
  switch (i) {
    case 0: logica_.RenombrarProyecto(); break;
    case 1: logica_.DuplicarProyecto(); break;
    case 2: logica_.OperacionCortar(); break;
    case 3: logica_.OperacionCopiar(); break;
    case 4: logica_.OperacionPegar(); break;
    case 5: logica_.OperacionEliminar(); break;
    case 6: logica_.OperacionBackup(); break;
    case 7: logica_.OperacionInformacion(); break;
    case 8: logica_.OperacionCrearCarpeta(); break;
    case 9: MostrarAyuda(0, objectName()); break;
    default: break;
  }
}

// Shows the pressed picture for a tenth of a second and then runs the action. repaint draws at
// once, whereas update would wait for the event loop and the change could go unseen.
void VentanaExplorador::ClickBoton(int i) {
  if (i < 0 || i > 9) return;
  QLabel* l = imgTool_[size_t(i)];
  picPickOn_.CopyCell(i + 1, l);
  l->repaint();
  EsperarSegundos(0.1f);
  picPickOff_.CopyCell(i + 1, l);
  l->repaint();
  // Other stores than the open one: the gate's row names no file of it.
  EjecutarOrden(QStringLiteral("Explorador|Botón %1").arg(i), [&] { EjecutarBoton(i); });
}

// Returns true when the key was used up. The mask leaves out the keypad modifier, so Enter on the
// number pad counts as a plain key.
bool VentanaExplorador::TeclaLista(QKeyEvent* k) {
  const Qt::KeyboardModifiers m = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (m == Qt::NoModifier) {
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: Elegir(); return true;
      case Qt::Key_Space: logica_.OperacionInformacion(); return true;
      case Qt::Key_Insert: logica_.OperacionCrearCarpeta(); return true;
      case Qt::Key_Delete: logica_.OperacionEliminar(); return true;
      case Qt::Key_F2: logica_.RenombrarProyecto(); return true;
      default: return false;
    }
  }
  if (m == Qt::ControlModifier) {
    switch (k->key()) {
      case Qt::Key_D: logica_.DuplicarProyecto(); return true;
      // The cut button's tooltip names Ctrl+X: the key cuts as the button does.
      case Qt::Key_X: logica_.OperacionCortar(); return true;
      case Qt::Key_C: logica_.OperacionCopiar(); return true;
      case Qt::Key_V: logica_.OperacionPegar(); return true;
      case Qt::Key_B: logica_.OperacionBackup(); return true;
      case Qt::Key_I: logica_.OperacionInformacion(); return true;
      default: return false;
    }
  }
  return false;
}

bool VentanaExplorador::eventFilter(QObject* o, QEvent* e) {
  // The list would otherwise take keys such as Space or Ctrl+C for itself, so they are caught
  // before it sees them. Escape goes on to keyPressEvent, which knows about the mark.
  if (o == file1_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Escape && TeclaLista(k)) return true;
  }
  if (e->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 10; ++i)
      if (o == imgTool_[size_t(i)]) {
        ClickBoton(i);
        return true;
      }
  }
  return QDialog::eventFilter(o, e);
}

void VentanaExplorador::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Escape works in two steps: the first press drops a pending mark, and the next one closes the
    // window.
    if (logica_.HayMarca())
      logica_.CancelarCopiado();
    else
      reject();
    return;
  }
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    EjecutarBoton(9);
    return;
  }
  // Enter belongs to the store list; the dialog has no default button to press.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(e);
}

// ---- Showing it ---------------------------------------------------------------------------

namespace {
QPointer<VentanaExplorador>& InstanciaExplorador() {
  // A QPointer turns null when the window is destroyed, for example together with its parent, so
  // the next request builds a new one instead of using a dead pointer.
  static QPointer<VentanaExplorador> v;
  return v;
}
}  // namespace

VentanaExplorador* ObtenerVentanaExplorador() {
  QPointer<VentanaExplorador>& v = InstanciaExplorador();
  if (!v) v = new VentanaExplorador(VentanaPrincipal());
  return v;
}

void MostrarVentanaExplorador() {
  VentanaExplorador* v = ObtenerVentanaExplorador();
  // Repeated for each showing, because the window is kept between them.
  v->Cargar();
  // The maximised window starts on the primary screen's free area, which excludes panels and task
  // bars.
  if (QScreen* s = QGuiApplication::primaryScreen()) v->setGeometry(s->availableGeometry());
  v->setWindowState(v->windowState() | Qt::WindowMaximized);
  FocoDevuelto foco;  // the keyboard goes back to the window under it
  v->exec();
  // Unloading clears the mark.
  v->Logica().CancelarCopiado();
}

// The help over the explorer, where the screen leaves no room beside it (it is maximised):
// the store list to the right of the stores' names, so that the toolbar, the tree of
// places, the folders, the names and the status line stay in sight.
namespace {
QRect ParteAyudaExplorador(const VentanaExplorador& v) {
  const QListWidget* lista = v.File1();
  // An empty rectangle says there is no list on view to place the help over.
  if (!lista || !lista->isVisible()) return {};
  int nombres = 0;
  // The widest name decides where the help may begin, so no store's name is covered.
  for (int i = 0; i < lista->count(); ++i)
    nombres = std::max(nombres, lista->fontMetrics().horizontalAdvance(lista->item(i)->text()));
  // The icon, its gap and a blank each side of the name.
  const int derecha = lista->iconSize().width() + nombres + 3 * lista->fontMetrics().horizontalAdvance(u' ') + 12;
  const QRect r = lista->viewport()->geometry();
  // The viewport's geometry is given within the list, so the corner is translated into the
  // window's coordinates.
  const QPoint esquina = lista->mapTo(&v, r.topLeft());
  // The width stays at 1 or more when the names fill the whole list.
  return QRect(esquina + QPoint(derecha, 0), QSize(std::max(1, r.width() - derecha), r.height()));
}
[[maybe_unused]] const bool kReglaAyuda = RegistrarReglaAyuda<VentanaExplorador>(
    "explorador de proyectos", "la barra, el árbol de lugares, las carpetas y los nombres", &ParteAyudaExplorador);
}  // namespace

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// Deleting the window also clears the QPointer, so the next use starts with a new one. Deleting a
// null pointer does nothing, which covers the case where it was not opened.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "ventana_explorador", [] { delete InstanciaExplorador().data(); });
}  // namespace

}  // namespace velmara
