#include "platform/cuadricula_vista.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyleOptionHeader>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/medida_texto.h"

namespace velmara {

namespace {

QColor Color(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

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

class MedidorFuente : public MedidorTexto {
 public:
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

// Paints a cell in its style: background, text colour, bold, one blank of margin.
class DelegadoCuadricula : public QStyledItemDelegate {
 public:
  DelegadoCuadricula(ModeloCuadricula* m, QObject* padre) : QStyledItemDelegate(padre), modelo_(m) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override {
    const Cuadricula& g = modelo_->Grilla();
    const int f = modelo_->FilaGrilla(i.row()), c = modelo_->ColGrilla(i.column());
    const EstiloCelda* e = g.Estilo(f, c);
    const bool elegida = opcion.state & QStyle::State_Selected;
    p->save();
    QColor fondo = e ? Color(e->ColorFondo) : Color(g.BackColor());
    QColor texto = e ? Color(e->ColorTexto) : Color(g.ForeColor());
    if (elegida) {
      fondo = opcion.palette.highlight().color();
      texto = opcion.palette.highlightedText().color();
    }
    p->fillRect(opcion.rect, fondo);
    QFont fuente = opcion.font;
    if (e && e->Negrita) fuente.setBold(true);
    p->setFont(fuente);
    p->setPen(texto);
    const int margen = QFontMetrics(fuente).horizontalAdvance(u' ');
    const QRect r = opcion.rect.adjusted(margen, 0, -margen, 0);
    const int a = e ? e->Alineacion : g.ColAlignment(c);
    const QString t = g.TextMatrix(f, c);
    p->drawText(r, int(Alineacion(a)), QFontMetrics(fuente).elidedText(t, Qt::ElideNone, r.width()));
    p->restore();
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
  if (grilla_.ObservadorActual() == this) grilla_.FijarObservador(nullptr);
}

int ModeloCuadricula::rowCount(const QModelIndex& p) const {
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
      return int(Alineacion(e ? e->Alineacion : grilla_.ColAlignment(c)));
    }
    case Qt::BackgroundRole: {
      const EstiloCelda* e = grilla_.Estilo(f, c);
      return e ? QVariant(Color(e->ColorFondo)) : QVariant();
    }
    case Qt::ForegroundRole: {
      const EstiloCelda* e = grilla_.Estilo(f, c);
      return e ? QVariant(Color(e->ColorTexto)) : QVariant();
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
    if (grilla_.FixedRows() > 0) {
      const EstiloCelda* e = grilla_.Estilo(0, c);
      if (e && rol == Qt::BackgroundRole) return Color(e->ColorFondo);
      if (e && rol == Qt::ForegroundRole) return Color(e->ColorTexto);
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
    if (e && rol == Qt::BackgroundRole) return Color(e->ColorFondo);
    if (e && rol == Qt::ForegroundRole) return Color(e->ColorTexto);
  }
  return {};
}

void ModeloCuadricula::AntesDeCambiarEstructura() {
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
  emit VistaGrillaCambiada();
}

void ModeloCuadricula::CeldasCambiadas(int f1, int c1, int f2, int c2) {
  const int FR = grilla_.FixedRows(), FC = grilla_.FixedCols();
  if (f1 < FR || c1 < FC) {
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
  }
  f1 = std::max(f1, FR) - FR;
  c1 = std::max(c1, FC) - FC;
  f2 -= FR;
  c2 -= FC;
  if (f2 >= f1 && c2 >= c1) emit dataChanged(index(f1, c1), index(f2, c2));
}

void ModeloCuadricula::VistaCambiada() { emit VistaGrillaCambiada(); }

// --- View ----------------------------------------------------------------------------

VistaCuadricula::VistaCuadricula(Cuadricula& grilla, QWidget* padre)
    : QTableView(padre), modelo_(new ModeloCuadricula(grilla, this)) {
  InstalarMedidorPantalla();
  setModel(modelo_);
  setItemDelegate(new DelegadoCuadricula(modelo_, this));
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setWordWrap(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  connect(modelo_, &ModeloCuadricula::VistaGrillaCambiada, this, &VistaCuadricula::Sincronizar);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int nuevo) {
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
    const int fila = rowAt(0), col = columnAt(0);
    if (fila >= 0) g.TopRow(modelo_->FilaGrilla(fila));
    if (col >= 0) g.LeftCol(modelo_->ColGrilla(col));
    sincronizando_ = false;
  };
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, desplazado);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, desplazado);
  // The corner above the fixed columns shows their heading cells.
  if (auto* esquina = findChild<QAbstractButton*>()) esquina->installEventFilter(this);
  Sincronizar();
}

bool VistaCuadricula::eventFilter(QObject* objeto, QEvent* e) {
  auto* esquina = qobject_cast<QAbstractButton*>(objeto);
  if (!esquina || e->type() != QEvent::Paint) return QTableView::eventFilter(objeto, e);
  const Cuadricula& g = Grilla();
  QPainter p(esquina);
  QStyleOptionHeader op;
  op.initFrom(esquina);
  op.rect = esquina->rect();
  op.position = QStyleOptionHeader::OnlyOneSection;
  const EstiloCelda* estilo = g.FixedRows() > 0 && g.FixedCols() > 0 ? g.Estilo(0, 0) : nullptr;
  if (estilo) op.palette.setBrush(QPalette::Button, Color(estilo->ColorFondo));
  esquina->style()->drawControl(QStyle::CE_HeaderSection, &op, &p, esquina);
  QStringList lineas;
  for (int f = 0; f < g.FixedRows(); ++f) {
    QStringList partes;
    for (int c = 0; c < g.FixedCols(); ++c) partes << g.TextMatrix(f, c);
    lineas << partes.join(u' ');
  }
  p.setPen(estilo ? Color(estilo->ColorTexto) : esquina->palette().buttonText().color());
  p.setFont(horizontalHeader()->font());
  p.drawText(esquina->rect(), Qt::AlignCenter, lineas.join(u'\n'));
  return true;
}

void VistaCuadricula::Sincronizar() {
  if (sincronizando_) return;
  sincronizando_ = true;
  Cuadricula& g = Grilla();
  setFont(FuenteDe(g.FontName(), g.FontSize(), g.FontBold()));
  horizontalHeader()->setVisible(g.FixedRows() > 0);
  verticalHeader()->setVisible(g.FixedCols() > 0);
  int anchoFijas = 0;
  for (int c = 0; c < g.FixedCols(); ++c) anchoFijas += g.ColWidth(c);
  verticalHeader()->setFixedWidth(anchoFijas / kTwipsPorPixel);
  for (int c = g.FixedCols(); c < g.Cols(); ++c) setColumnWidth(c - g.FixedCols(), g.ColWidth(c) / kTwipsPorPixel);
  verticalHeader()->setDefaultSectionSize(std::max(1, g.RowHeight(g.FixedRows()) / kTwipsPorPixel));
  const QModelIndex actual = modelo_->index(g.Row() - g.FixedRows(), g.Col() - g.FixedCols());
  if (actual.isValid() && currentIndex() != actual) setCurrentIndex(actual);
  if (g.SelStartRow() != g.SelEndRow() || g.SelStartCol() != g.SelEndCol()) {
    const QModelIndex a = modelo_->index(std::max(0, g.SelStartRow() - g.FixedRows()), std::max(0, g.SelStartCol() - g.FixedCols()));
    const QModelIndex b = modelo_->index(g.SelEndRow() - g.FixedRows(), g.SelEndCol() - g.FixedCols());
    if (a.isValid() && b.isValid()) selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
  }
  const QModelIndex arriba = modelo_->index(g.TopRow() - g.FixedRows(), std::max(0, g.LeftCol() - g.FixedCols()));
  if (arriba.isValid() && (rowAt(0) != arriba.row() || columnAt(0) != arriba.column())) {
    verticalScrollBar()->setValue(arriba.row());
    horizontalScrollBar()->setValue(arriba.column());
  }
  g.AnchoVisible(viewport()->width() * kTwipsPorPixel + anchoFijas);
  sincronizando_ = false;
}

void VistaCuadricula::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
  QTableView::currentChanged(actual, anterior);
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
  const QModelIndexList lista = selectionModel()->selectedIndexes();
  if (lista.isEmpty()) return;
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
  Grilla().AnchoVisible(viewport()->width() * kTwipsPorPixel + anchoFijas);
}

void InstalarMedidorPantalla() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  InstalarFabricaMedidorPantalla([](const FuenteTexto& f) { return std::make_unique<MedidorFuente>(f); });
}

}  // namespace velmara
