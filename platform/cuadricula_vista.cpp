/*
 * Shows a Cuadricula in a Qt table and keeps grid and screen in step both ways. The model maps
 * body indexes to grid coordinates by adding the fixed row and column counts, and turns the grid's
 * observer calls into Qt signals; the view answers VistaGrillaCambiada by pulling fonts, sizes,
 * current cell, selection and scroll position from the grid in Sincronizar. User actions go back
 * through currentChanged, selectionChanged, column resizing and the scroll bars, and the flag
 * sincronizando_ stops either direction from echoing into the other. Body, headers and corner all
 * paint through PintarCelda. Grid widths and heights are twips, screen ones pixels, converted with
 * kTwipsPorPixel.
 */
#include "platform/cuadricula_vista.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyleOptionHeader>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "platform/aspecto.h"
#include "platform/medida_texto.h"

namespace velmara {

namespace {


// Starts from the application's font, so a name that maps to nothing keeps its family and a size
// of zero or less keeps its size; bold is set either way.
QFont FuenteDe(const QString& nombre, double tamano, bool negrita) {
  QFont f = QApplication::font();
  const QString familia = MapearFuente(nombre);
  if (!familia.isEmpty()) f.setFamily(familia);
  if (tamano > 0) f.setPointSizeF(tamano);
  f.setBold(negrita);
  return f;
}

Qt::Alignment Alineacion(int a) {
  switch (a) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Measures text with screen metrics but answers in twips, the unit of the grid's column widths and
// row heights.
class MedidorFuente : public MedidorTexto {
 public:
  // The lambda finishes the font before the metrics are built: QFontMetricsF has no default
  // constructor and does not follow later changes to the font.
  explicit MedidorFuente(const FuenteTexto& f) : m_(([&] {
      QFont q = FuenteDe(f.nombre, f.tamano, f.negrita);
      q.setItalic(f.cursiva);
      q.setKerning(false);  // widths add up character by character
      return q;
    })()) {}
  double AnchoTexto(const QString& texto) const override { return m_.horizontalAdvance(texto) * kTwipsPorPixel; }
  double AltoTexto() const override { return m_.height() * kTwipsPorPixel; }

 private:
  QFontMetricsF m_;
};

// What a cell of that width shows of its text: the whole text when it is strictly narrower,
// else its beginning ending in "…" (whole characters, never half a glyph); the tooltip over
// the cell then tells it whole (TextoEnteroCelda).
QString Recortar(const QString& texto, int ancho, const QFontMetrics& fm) {
  if (fm.horizontalAdvance(texto) < ancho) return texto;
  // The limit is one pixel less so the cut text also stays strictly narrower than the cell. In a
  // width of 50, a text of 49 shows whole and one of 50 is cut to 49 at most.
  return fm.elidedText(texto, Qt::ElideRight, ancho - 1);
}

// The font a cell is painted in.
QFont FuenteCelda(const Cuadricula& g, int fila, int col, const QFont& base) {
  QFont f = base;
  // The cell's aspect decides alone: a bold base font turns normal when the aspect is not bold.
  f.setBold(AspectoDeCelda(g, fila, col).Negrita);
  return f;
}

// The whole text of a cell that shows cut in a box of that width; empty when it fits.
QString TextoEnteroCelda(const Cuadricula& g, int fila, int col, int ancho, const QFont& base) {
  const QString t = g.TextMatrix(fila, col);
  // Same font and same strict comparison as Recortar, so the tooltip appears just when the text is
  // cut. The width passed in must be the one the cell is painted with.
  return QFontMetrics(FuenteCelda(g, fila, col, base)).horizontalAdvance(t) < ancho ? QString() : t;
}

void MostrarTextoEntero(QWidget* w, const QHelpEvent* h, const QString& t) {
  // An empty text also takes away a tooltip left over from the cell visited before.
  if (t.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(h->globalPos(), t, w);
}

QColor ColorLineas(const QWidget* w) {
  // The style hint is an int carrying packed colour bits; the cast to uint keeps them as they are
  // for fromRgba.
  return QColor::fromRgba(uint(w->style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, w)));
}

// Paints one grid cell in rect by its aspect (AspectoDeCelda): the style's background and
// text colour, or the grid's (header cells without a style keep the face of a header);
// bold for header cells and bold styles; the text cut to the column and placed one pixel
// from the cell's edge, or centred. A selected cell takes the selection's colours.
void PintarCelda(QPainter& p, const QRect& rect, const Cuadricula& g, int fila, int col, const QFont& base,
                 const QPalette& paleta, bool elegida) {
  const AspectoCelda a = AspectoDeCelda(g, fila, col);
  QColor fondo = ColorDesdeValor(int(a.ColorFondo)), texto = ColorDesdeValor(int(a.ColorTexto));
  // The order of these tests sets the priority: the header face replaces the grid's colours, and
  // the selection below replaces whatever was chosen before it.
  if (a.Cabecera && !a.Sombreada) {
    fondo = paleta.button().color();
    texto = paleta.buttonText().color();
  }
  if (elegida) {
    fondo = paleta.highlight().color();
    texto = paleta.highlightedText().color();
  }
  // The painter goes on to other cells, so font, pen and clip must not leak out of this one.
  p.save();
  p.fillRect(rect, fondo);
  const QFont fuente = FuenteCelda(g, fila, col, base);
  p.setFont(fuente);
  p.setPen(texto);
  const QFontMetrics fm(fuente);
  const QString t = Recortar(g.TextMatrix(fila, col), rect.width(), fm);
  const int ancho = fm.horizontalAdvance(t);
  // QRect::right() is the last pixel inside. With left 100, width 60 and a text of 20, x is 101 at
  // the left, 159 - 20 = 139 at the right and 100 + 40 / 2 = 120 when centred.
  int x = rect.left() + 1;
  if (a.AlineacionPantalla == 1) x = rect.right() - ancho;
  else if (a.AlineacionPantalla == 2) x = rect.left() + (rect.width() - ancho) / 2;
  // Keeps glyphs that overhang, or are taller than a low row, out of the neighbouring cells.
  p.setClipRect(rect);
  // x already holds the alignment, so the text is drawn from the left in a box with one spare
  // pixel.
  p.drawText(QRect(x, rect.top(), ancho + 1, rect.height()), int(Qt::AlignLeft | Qt::AlignVCenter), t);
  p.restore();
}

// The grid lines on the right and bottom edges of a header cell.
void LineasCelda(QPainter& p, const QRect& r, const QColor& color) {
  p.save();
  p.setPen(color);
  // These corners lie inside the rectangle, so the lines cover the cell's last pixels and must be
  // drawn after its background.
  p.drawLine(r.topRight(), r.bottomRight());
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.restore();
}

// Pixels of grid row f and column c on screen.
int AltoFila(const Cuadricula& g, int f) { return std::max(1, g.RowHeight(f) / kTwipsPorPixel); }
// A column may shrink to 0 pixels and vanish, while a row keeps at least 1. The division drops any
// fraction of a pixel.
int AnchoColumna(const Cuadricula& g, int c) { return std::max(0, g.ColWidth(c) / kTwipsPorPixel); }

// Paints the grid's fixed cells of row f (columns desde..hasta) or of column c (rows
// desde..hasta) stacked into one header section, the last one taking what is left.
void PintarBloque(QPainter& p, const QRect& rect, const Cuadricula& g, bool filas, int fija, int desde, int hasta,
                  const QFont& base, const QPalette& paleta, const QColor& lineas) {
  int pos = filas ? rect.top() : rect.left();
  for (int k = desde; k <= hasta; ++k) {
    const int fin = filas ? rect.bottom() + 1 : rect.right() + 1;
    // With rows of 15, 15 and 15 pixels, a section 40 high gives them 15, 15 and 10, and one 60
    // high gives 15, 15 and 30. No cell passes the end of the section.
    const int largo = k == hasta ? fin - pos : std::min(fin - pos, filas ? AltoFila(g, k) : AnchoColumna(g, k));
    // A column of no width, or a cell with no room left, draws neither background nor line and
    // does not move the position.
    if (largo <= 0) continue;
    const QRect r = filas ? QRect(rect.left(), pos, rect.width(), largo) : QRect(pos, rect.top(), largo, rect.height());
    // fija is the grid column when rows are stacked, and the grid row when columns are.
    const int f = filas ? k : fija, c = filas ? fija : k;
    PintarCelda(p, r, g, f, c, base, paleta, false);
    LineasCelda(p, r, lineas);
    pos += largo;
  }
}

class DelegadoCuadricula : public QStyledItemDelegate {
 public:
  DelegadoCuadricula(ModeloCuadricula* m, QObject* padre) : QStyledItemDelegate(padre), modelo_(m) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override {
    // Painting reads the grid directly instead of asking the model's data() for text and colours;
    // only the font, palette and selected state come from the view.
    PintarCelda(*p, opcion.rect, modelo_->Grilla(), modelo_->FilaGrilla(i.row()), modelo_->ColGrilla(i.column()),
                opcion.font, opcion.palette, opcion.state & QStyle::State_Selected);
  }

 private:
  ModeloCuadricula* modelo_;
};

// The fixed rows (above) and fixed columns (at the left), drawn cell by cell as the grid
// holds them: one section of the column header carries the fixed rows of its column,
// one section of the row header the fixed columns of its row.
class CabeceraCuadricula : public QHeaderView {
 public:
  CabeceraCuadricula(Qt::Orientation o, ModeloCuadricula* m, QWidget* padre) : QHeaderView(o, padre), modelo_(m) {
    setHighlightSections(false);
  }

 protected:
  bool viewportEvent(QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(e);
    // The fixed columns of a row stand side by side in its section: the one under the pointer.
    auto* h = static_cast<QHelpEvent*>(e);
    QString t;
    const Cuadricula& g = modelo_->Grilla();
    const int s = logicalIndexAt(h->pos());
    if (orientation() == Qt::Vertical && s >= 0) {
      int x = 0;
      for (int c = 0; c < g.FixedCols(); ++c) {
        // Shares out the width as PintarBloque does, so the cell found is the one painted there.
        // In a header 100 wide with columns of 30 and 40, the last one answers from 30 to 99.
        const int ancho = c == g.FixedCols() - 1 ? width() - x : AnchoColumna(g, c);
        if (h->pos().x() >= x && h->pos().x() < x + ancho) t = TextoEnteroCelda(g, modelo_->FilaGrilla(s), c, ancho, font());
        x += ancho;
      }
    }
    MostrarTextoEntero(this, h, t);
    // The event counts as handled even without a text, so the base header shows no tooltip of its
    // own.
    return true;
  }
  void paintSection(QPainter* p, const QRect& rect, int s) const override {
    if (!rect.isValid()) return;
    const Cuadricula& g = modelo_->Grilla();
    const QColor lineas = ColorLineas(this);
    if (orientation() == Qt::Horizontal)
      PintarBloque(*p, rect, g, true, modelo_->ColGrilla(s), 0, g.FixedRows() - 1, font(), palette(), lineas);
    else
      PintarBloque(*p, rect, g, false, modelo_->FilaGrilla(s), 0, g.FixedCols() - 1, font(), palette(), lineas);
  }

 private:
  ModeloCuadricula* modelo_;
};

}  // namespace

// --- Model ---------------------------------------------------------------------------

ModeloCuadricula::ModeloCuadricula(Cuadricula& grilla, QObject* padre) : QAbstractTableModel(padre), grilla_(grilla) {
  grilla_.FijarObservador(this);
}

ModeloCuadricula::~ModeloCuadricula() {
  // Another model may have registered on the same grid since, and its registration must stay. The
  // grid has to outlive this model, which still uses it here.
  if (grilla_.ObservadorActual() == this) grilla_.FijarObservador(nullptr);
}

int ModeloCuadricula::rowCount(const QModelIndex& p) const {
  // A valid parent means the children of a cell, and a table has none. The floor of 0 covers a
  // grid with more fixed rows than rows.
  return p.isValid() ? 0 : std::max(0, grilla_.Rows() - grilla_.FixedRows());
}
int ModeloCuadricula::columnCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : std::max(0, grilla_.Cols() - grilla_.FixedCols());
}

QVariant ModeloCuadricula::data(const QModelIndex& i, int rol) const {
  if (!i.isValid()) return {};
  const int f = FilaGrilla(i.row()), c = ColGrilla(i.column());
  switch (rol) {
    case Qt::DisplayRole: return grilla_.TextMatrix(f, c);
    case Qt::TextAlignmentRole: {
      const EstiloCelda* e = grilla_.Estilo(f, c);
      // A cell without its own style takes the alignment of its column.
      return int(Alineacion(e ? e->Alineacion : grilla_.ColAlignment(c)));
    }
    case Qt::BackgroundRole: {
      const EstiloCelda* e = grilla_.Estilo(f, c);
      // An empty value lets Qt fall back to its default colours.
      return e ? QVariant(ColorDesdeValor(int(e->ColorFondo))) : QVariant();
    }
    case Qt::ForegroundRole: {
      const EstiloCelda* e = grilla_.Estilo(f, c);
      return e ? QVariant(ColorDesdeValor(int(e->ColorTexto))) : QVariant();
    }
    default: return {};
  }
}

QVariant ModeloCuadricula::headerData(int s, Qt::Orientation o, int rol) const {
  if (o == Qt::Horizontal) {
    const int c = ColGrilla(s);
    if (rol == Qt::DisplayRole) {
      QStringList lineas;
      for (int f = 0; f < grilla_.FixedRows(); ++f) lineas << grilla_.TextMatrix(f, c);
      return lineas.join(u'\n');
    }
    if (rol == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    // A section has a single colour role, so the first fixed row speaks for all of them; without
    // fixed rows, row 0 belongs to the body and must not colour the header.
    if (grilla_.FixedRows() > 0) {
      const EstiloCelda* e = grilla_.Estilo(0, c);
      if (e && rol == Qt::BackgroundRole) return ColorDesdeValor(int(e->ColorFondo));
      if (e && rol == Qt::ForegroundRole) return ColorDesdeValor(int(e->ColorTexto));
    }
    return {};
  }
  const int f = FilaGrilla(s);
  if (rol == Qt::DisplayRole) {
    QStringList partes;
    for (int c = 0; c < grilla_.FixedCols(); ++c) partes << grilla_.TextMatrix(f, c);
    return partes.join(u' ');
  }
  if (rol == Qt::TextAlignmentRole) return int(Alineacion(grilla_.FixedCols() > 0 ? grilla_.FixedAlignment(0) : 0));
  if (grilla_.FixedCols() > 0) {
    const EstiloCelda* e = grilla_.Estilo(f, 0);
    if (e && rol == Qt::BackgroundRole) return ColorDesdeValor(int(e->ColorFondo));
    if (e && rol == Qt::ForegroundRole) return ColorDesdeValor(int(e->ColorTexto));
  }
  return {};
}

void ModeloCuadricula::AntesDeCambiarEstructura() {
  // Qt wants beginResetModel before the data change and exactly one endResetModel for it. Repeated
  // notices before EstructuraCambiada therefore open a single reset.
  if (!reiniciando_) {
    reiniciando_ = true;
    beginResetModel();
  }
}

void ModeloCuadricula::EstructuraCambiada() {
  if (reiniciando_) {
    reiniciando_ = false;
    endResetModel();
  }
  // Comes after the reset, which clears the view's current cell and selection, so that Sincronizar
  // can set them again. It is sent even when no reset was open.
  emit VistaGrillaCambiada();
}

void ModeloCuadricula::CeldasCambiadas(int f1, int c1, int f2, int c2) {
  const int FR = grilla_.FixedRows(), FC = grilla_.FixedCols();
  // A change that touches a fixed cell announces all the sections of both headers, since one
  // section joins several grid cells.
  if (f1 < FR || c1 < FC) {
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
  }
  f1 = std::max(f1, FR) - FR;
  c1 = std::max(c1, FC) - FC;
  f2 -= FR;
  c2 -= FC;
  // With one fixed row and column, a change from (0,0) to (3,2) becomes body cells (0,0) to (2,1).
  // A change within row 0 alone gives f2 = -1, so only the headers are told.
  if (f2 >= f1 && c2 >= c1) emit dataChanged(index(f1, c1), index(f2, c2));
}

void ModeloCuadricula::VistaCambiada() { emit VistaGrillaCambiada(); }

// --- View ----------------------------------------------------------------------------

VistaCuadricula::VistaCuadricula(Cuadricula& grilla, QWidget* padre)
    : QTableView(padre), modelo_(new ModeloCuadricula(grilla, this)) {
  InstalarMedidorPantalla();
  // Replaces Qt's default headers, so it has to come before the settings and connections below
  // that use horizontalHeader() and verticalHeader().
  setHorizontalHeader(new CabeceraCuadricula(Qt::Horizontal, modelo_, this));
  setVerticalHeader(new CabeceraCuadricula(Qt::Vertical, modelo_, this));
  setModel(modelo_);
  setItemDelegate(new DelegadoCuadricula(modelo_, this));
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setWordWrap(false);
  // Scrolling by item makes a scroll bar's value a count of rows or columns, which is what
  // Sincronizar sets.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  connect(modelo_, &ModeloCuadricula::VistaGrillaCambiada, this, &VistaCuadricula::Sincronizar);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int nuevo) {
    // setColumnWidth in Sincronizar raises this signal too; without the test, widths rounded to
    // pixels would be written back over the grid's twips.
    if (sincronizando_) return;
    sincronizando_ = true;
    Grilla().ColWidth(modelo_->ColGrilla(s), nuevo * kTwipsPorPixel);
    sincronizando_ = false;
  });
  // The user's scrolling moves the grid's first visible row and column.
  auto desplazado = [this] {
    if (sincronizando_) return;
    sincronizando_ = true;
    Cuadricula& g = Grilla();
    // Both give -1 when no row or column lies at the viewport's edge; the grid then keeps its
    // value.
    const int fila = rowAt(0), col = columnAt(0);
    if (fila >= 0) g.TopRow(modelo_->FilaGrilla(fila));
    if (col >= 0) g.LeftCol(modelo_->ColGrilla(col));
    sincronizando_ = false;
  };
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, desplazado);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, desplazado);
  // The corner above the fixed columns shows their heading cells.
  if (auto* esquina = findChild<QAbstractButton*>()) esquina->installEventFilter(this);
  // The first load is done by hand, as the grid may have been filled before this view began to
  // listen.
  Sincronizar();
}

bool VistaCuadricula::viewportEvent(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QTableView::viewportEvent(e);
  auto* h = static_cast<QHelpEvent*>(e);
  const QModelIndex i = indexAt(h->pos());
  QString t;
  if (i.isValid())
    t = TextoEnteroCelda(Grilla(), modelo_->FilaGrilla(i.row()), modelo_->ColGrilla(i.column()),
                         visualRect(i).width(), font());
  MostrarTextoEntero(viewport(), h, t);
  return true;
}

bool VistaCuadricula::eventFilter(QObject* objeto, QEvent* e) {
  auto* esquina = qobject_cast<QAbstractButton*>(objeto);
  // Only the painting of the corner button is taken over; its clicks and other events follow their
  // usual path.
  if (!esquina || e->type() != QEvent::Paint) return QTableView::eventFilter(objeto, e);
  // The corner above the fixed columns: their cells in the fixed rows.
  const Cuadricula& g = Grilla();
  QPainter p(esquina);
  const QRect todo = esquina->rect();
  p.fillRect(todo, esquina->palette().button());
  const QColor lineas = ColorLineas(this);
  int y = 0;
  for (int f = 0; f < g.FixedRows(); ++f) {
    // The last fixed row takes the remaining height, as in the column header beside it, so the
    // lines of both meet.
    const int alto = f == g.FixedRows() - 1 ? todo.height() - y : std::min(todo.height() - y, AltoFila(g, f));
    if (alto > 0)
      PintarBloque(p, QRect(0, y, todo.width(), alto), g, false, f, 0, g.FixedCols() - 1, horizontalHeader()->font(),
                   esquina->palette(), lineas);
    y += std::max(0, alto);
  }
  // Stops the button from painting itself over the cells just drawn.
  return true;
}

void VistaCuadricula::Sincronizar() {
  // Most steps below raise signals that end in this class's own handlers. Without the flag they
  // would write half-updated positions back into the grid, or start this method again.
  if (sincronizando_) return;
  sincronizando_ = true;
  Cuadricula& g = Grilla();
  const QFont fuente = FuenteDe(g.FontName(), g.FontSize(), g.FontBold());
  setFont(fuente);
  horizontalHeader()->setFont(fuente);
  verticalHeader()->setFont(fuente);
  horizontalHeader()->setVisible(g.FixedRows() > 0);
  int altoFijas = 0;
  // Adds the rows already converted to pixels, so each one gets its own painted height whole.
  for (int f = 0; f < g.FixedRows(); ++f) altoFijas += AltoFila(g, f);
  if (g.FixedRows() > 0) horizontalHeader()->setFixedHeight(altoFijas);
  verticalHeader()->setVisible(g.FixedCols() > 0);
  int anchoFijas = 0;
  for (int c = 0; c < g.FixedCols(); ++c) anchoFijas += g.ColWidth(c);
  // The twips are added first and divided once, so fractions are not lost per column. Two columns
  // of a pixel and a half make a header of 3 pixels, painted as 1 and 2. The sum stays in twips
  // for AnchoVisible below.
  verticalHeader()->setFixedWidth(anchoFijas / kTwipsPorPixel);
  for (int c = g.FixedCols(); c < g.Cols(); ++c) setColumnWidth(c - g.FixedCols(), g.ColWidth(c) / kTwipsPorPixel);
  // One height serves the whole body, that of its first row, so the body rows need not be visited
  // one by one.
  verticalHeader()->setDefaultSectionSize(std::max(1, g.RowHeight(g.FixedRows()) / kTwipsPorPixel));
  // index() gives an invalid index outside the body, so a current cell among the fixed ones leaves
  // the view's own unchanged.
  const QModelIndex actual = modelo_->index(g.Row() - g.FixedRows(), g.Col() - g.FixedCols());
  if (actual.isValid() && currentIndex() != actual) setCurrentIndex(actual);
  // Comes after setCurrentIndex, which would replace the range with a single cell. A range of one
  // cell needs nothing more.
  if (g.SelStartRow() != g.SelEndRow() || g.SelStartCol() != g.SelEndCol()) {
    // A range that starts in the fixed cells is moved to the first body row or column; one that
    // ends in them gives an invalid index and is not selected.
    const QModelIndex a = modelo_->index(std::max(0, g.SelStartRow() - g.FixedRows()), std::max(0, g.SelStartCol() - g.FixedCols()));
    const QModelIndex b = modelo_->index(g.SelEndRow() - g.FixedRows(), g.SelEndCol() - g.FixedCols());
    if (a.isValid() && b.isValid()) selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
  }
  const QModelIndex arriba = modelo_->index(g.TopRow() - g.FixedRows(), std::max(0, g.LeftCol() - g.FixedCols()));
  if (arriba.isValid() && (rowAt(0) != arriba.row() || columnAt(0) != arriba.column())) {
    verticalScrollBar()->setValue(arriba.row());
    horizontalScrollBar()->setValue(arriba.column());
  }
  // The viewport leaves out the row header, so the fixed columns are added back, in twips, to give
  // the visible width of the whole grid.
  g.AnchoVisible(viewport()->width() * kTwipsPorPixel + anchoFijas);
  sincronizando_ = false;
}

void VistaCuadricula::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
  QTableView::currentChanged(actual, anterior);
  // The base class has already updated the screen; only a change made by the user goes on to the
  // grid. The index is invalid when no cell is current.
  if (sincronizando_ || !actual.isValid()) return;
  sincronizando_ = true;
  Cuadricula& g = Grilla();
  g.Row(modelo_->FilaGrilla(actual.row()));
  g.Col(modelo_->ColGrilla(actual.column()));
  sincronizando_ = false;
}

void VistaCuadricula::selectionChanged(const QItemSelection& elegidos, const QItemSelection& quitados) {
  QTableView::selectionChanged(elegidos, quitados);
  if (sincronizando_) return;
  // The arguments carry only what was added and removed; the range needs the whole selection.
  const QModelIndexList lista = selectionModel()->selectedIndexes();
  if (lista.isEmpty()) return;
  // The starting values lose to any real index. Cells (2,1) and (5,3) give rows 2 to 5 and columns
  // 1 to 3, which with one fixed row and column is (3,2) to (6,4) in the grid. Cells in between
  // count even if not selected.
  int f1 = INT_MAX, f2 = -1, c1 = INT_MAX, c2 = -1;
  for (const QModelIndex& i : lista) {
    f1 = std::min(f1, i.row()), f2 = std::max(f2, i.row());
    c1 = std::min(c1, i.column()), c2 = std::max(c2, i.column());
  }
  sincronizando_ = true;
  Grilla().Seleccionar(modelo_->FilaGrilla(f1), modelo_->ColGrilla(c1), modelo_->FilaGrilla(f2), modelo_->ColGrilla(c2));
  sincronizando_ = false;
}

void VistaCuadricula::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  int anchoFijas = 0;
  for (int c = 0; c < Grilla().FixedCols(); ++c) anchoFijas += Grilla().ColWidth(c);
  // Same sum as at the end of Sincronizar, repeated because a resize changes the visible width
  // without any notice from the grid.
  Grilla().AnchoVisible(viewport()->width() * kTwipsPorPixel + anchoFijas);
}

void InstalarMedidorPantalla() {
  // Font metrics need a GUI application; in a console program, or before the application exists,
  // the measurer in place is left alone.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  InstalarFabricaMedidorPantalla([](const FuenteTexto& f) { return std::make_unique<MedidorFuente>(f); });
}

}  // namespace velmara
