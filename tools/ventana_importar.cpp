/*
 * Shows a sample of a text file under movable headings and lets the user settle which column is
 * which before the import. The column map is the shared state: Contar builds it from the lines and
 * the separator, Muestra makes the cells from it, and Disponer places the controls around the
 * measured table, so they run in that order. TablaImportar paints those cells and passes mouse
 * presses and moves back to the dialog, which changes the map. The caller reads the map, the
 * separator and the accepted flag once the dialog closes.
 */
#include "tools/ventana_importar.h"

#include <QApplication>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "platform/cp1252.h"
#include "kernel/puerta.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "platform/entorno_ventanas.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {

// Pixels. The frame is a fixed opening onto the table, so the dialog is 20 + 460 + 20 = 500 wide
// however wide the table gets.
constexpr int kMargen = 20;
constexpr int kAnchoMarco = 460;

// Shared by the table and the label that follows the pointer, so a heading on the move looks as it
// does in its column.
QFont FuenteTabla(const QWidget* w) {
  QFont f = w->font();
  f.setPointSize(9);
  f.setBold(false);
  return f;
}

}  // namespace

// The table, painted: white cells, the heading row in the window's colour, black lines
// below each row and after each column; switched-off columns in dark grey.
class TablaImportar : public QWidget {
 public:
  // The owner is still being constructed at this point, so just its font is used; its cells are
  // read later, from Medir on. Mouse tracking is needed because a heading moves between two
  // clicks, with no button held down.
  explicit TablaImportar(Importar* dueno, QWidget* padre) : QWidget(padre), dueno_(dueno) {
    setFont(FuenteTabla(dueno));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }
  // The extra pixel is the one where the line below the row is drawn.
  int AltoFila() const { return fontMetrics().height() + 1; }
  // Has to run after the cells change, since painting and hit testing rely on these widths. The
  // heading row decides how many columns there are; cells beyond it are not measured. Widths of 40
  // and 60 give 1 + 41 + 61 = 103 pixels, the separating lines included.
  void Medir() {
    const QFontMetrics fm = fontMetrics();
    const auto& c = dueno_->Celdas();
    anchos_.assign(c.empty() ? 0 : c.front().size(), 0);
    for (const auto& fila : c)
      for (size_t k = 0; k < fila.size() && k < anchos_.size(); ++k)
        anchos_[k] = std::max(anchos_[k], fm.horizontalAdvance(DeCp1252(' ' + fila[k] + ' ')));
    int ancho = 1;
    for (int a : anchos_) ancho += a + 1;
    resize(ancho, 1 + AltoFila() * int(c.size()));
    update();
  }
  // Table column (1-based) under x; 0 outside.
  int ColumnaEn(int x) const {
    // A column takes in the line at its right edge. With widths 40 and 60, x from 0 to 40 is
    // column 1, 41 to 101 is column 2, and 102, the outer border, gives 0.
    int izquierda = 0;
    for (size_t k = 0; k < anchos_.size(); ++k) {
      if (x >= izquierda && x <= izquierda + anchos_[k]) return int(k) + 1;
      izquierda += anchos_[k] + 1;
    }
    return 0;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& c = dueno_->Celdas();
    const int h = AltoFila();
    p.fillRect(rect(), Qt::white);
    p.fillRect(0, 0, width(), h, palette().color(QPalette::Window));
    const auto& mapa = dueno_->MapaColumnas();
    int x = 0;
    for (size_t k = 0; k < anchos_.size(); ++k) {
      // A column without an entry in the map is greyed too; the size test also keeps the index
      // inside the map.
      p.setPen(k < mapa.size() && mapa[k].Activa ? QColor(Qt::black) : QColor(Qt::darkGray));
      for (size_t r = 0; r < c.size(); ++r)
        if (k < c[r].size())
          p.drawText(QRect(x, int(r) * h, anchos_[k], h), Qt::AlignLeft | Qt::AlignVCenter, DeCp1252(c[r][k]));
      x += anchos_[k] + 1;
    }
    p.setPen(Qt::black);
    // Lines go on after the texts, on the last pixel of each row and the one after each column,
    // the same places that AltoFila and Medir reserved.
    for (size_t r = 1; r <= c.size(); ++r) p.drawLine(0, int(r) * h - 1, width() - 1, int(r) * h - 1);
    x = 0;
    for (int a : anchos_) {
      x += a + 1;
      p.drawLine(x - 1, 0, x - 1, height() - 1);
    }
    p.drawRect(0, 0, width() - 1, height() - 1);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // A press outside the columns is ignored and leaves a pending move as it is. Positions are
    // handed over in the dialog's coordinates, because the floating label is a child of the
    // dialog.
    const int col = ColumnaEn(e->position().toPoint().x());
    if (col == 0) return;
    if (e->button() == Qt::LeftButton)
      dueno_->ClickIzquierdo(col, mapTo(dueno_, e->position().toPoint()));
    else
      dueno_->ClickOtro(col);
  }
  void mouseMoveEvent(QMouseEvent* e) override { dueno_->MoverPunta(mapTo(dueno_, e->position().toPoint())); }

 private:
  Importar* dueno_;
  std::vector<int> anchos_;
};

// tipo is kept by reference and must outlive the dialog; the lines are moved in and kept, since
// changing the separator splits them again.
Importar::Importar(const TipoImportacion& tipo, std::vector<std::string> lineas, char separador, QWidget* padre)
    : QDialog(padre), tipo_(tipo), lineas_(std::move(lineas)), separador_(separador == '\t' ? '\t' : ',') {
  setObjectName(QStringLiteral("Importar"));
  setWindowTitle(QStringLiteral("Configuración de campos a importar"));
  etiqueta_ = new QLabel(this);
  etiqueta_->setWordWrap(true);
  etiqueta_->setText(QStringLiteral("La siguiente tabla presenta el contenido del archivo a importar; organice los "
                                    "encabezados de las columnas de manera que describan correctamente el contenido "
                                    "del archivo: \n\n- Para cambiar de sitio un encabezado haga click sobre él (el "
                                    "cursor del ratón cambia) y luego haga click en la columna en que desea "
                                    "ubicarlo.\n\n- Para ignorar una columna haga click derecho sobre ella, e "
                                    "igualmente para activarla."));
  marco_ = new QFrame(this);
  marco_->setAutoFillBackground(true);
  QPalette pm = marco_->palette();
  pm.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  marco_->setPalette(pm);
  // As a child of the frame, the table is clipped by it; scrolling is just moving the table to a
  // negative x.
  tabla_ = new TablaImportar(this, marco_);
  barra_ = new QScrollBar(Qt::Horizontal, this);
  connect(barra_, &QScrollBar::valueChanged, this, [this](int v) { tabla_->move(-v, 0); });
  punta_ = new QLabel(this);
  punta_->setFont(FuenteTabla(this));
  punta_->setAutoFillBackground(true);
  punta_->setFrameShape(QFrame::Box);
  QPalette pp = punta_->palette();
  pp.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
  pp.setColor(QPalette::WindowText, Qt::black);
  punta_->setPalette(pp);
  punta_->hide();
  auto* grupo = new QGroupBox(QStringLiteral(" Separador de Columnas "), this);
  separadores_ = grupo;
  tabulacion_ = new QRadioButton(QStringLiteral("&Tabulación"), grupo);
  coma_ = new QRadioButton(QStringLiteral("&Coma"), grupo);
  auto* lg = new QHBoxLayout(grupo);
  lg->addWidget(tabulacion_);
  lg->addWidget(coma_);
  (separador_ == '\t' ? tabulacion_ : coma_)->setChecked(true);
  // clicked comes from the user's action and not from setChecked, so marking a button in code does
  // not start another rebuild.
  connect(tabulacion_, &QRadioButton::clicked, this, [this] { ElegirSeparador('\t'); });
  connect(coma_, &QRadioButton::clicked, this, [this] { ElegirSeparador(','); });
  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  aceptar->setAutoDefault(false);
  cancelar->setAutoDefault(false);
  ConectarOrden(aceptar, QStringLiteral("Importar|Aceptar"), [this] { ClickAceptar(); });
  ConectarOrden(cancelar, QStringLiteral("Importar|Cancelar"), [this] {
    aceptada_ = false;
    reject();
  });
  aceptar_ = aceptar;
  cancelar_ = cancelar;
  Contar();
  Muestra();
  Disponer();
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

QWidget* Importar::Tabla() const { return tabla_; }
QWidget* Importar::Punta() const { return punta_; }

// Starts a new map: headings moved and columns switched off under the previous separator are lost.
void Importar::Contar() {
  mapa_ = ContarColumnasImportacion(lineas_, separador_, int(tipo_.Encabezados.size()));
}

void Importar::Muestra() {
  celdas_ = TablaMuestraImportacion(lineas_, separador_, mapa_, tipo_, ImportacionTexto().FilasMuestra);
  tabla_->Medir();
}

// Stacks the controls downwards, y being the next free position. It reads the table's size, so
// Muestra must have measured it before.
void Importar::Disponer() {
  const int alto = tabla_->height();
  etiqueta_->setGeometry(kMargen, kMargen, kAnchoMarco, etiqueta_->heightForWidth(kAnchoMarco));
  int y = etiqueta_->geometry().bottom() + 1 + 10;
  marco_->setGeometry(kMargen, y, kAnchoMarco, alto);
  y += alto;
  // The part of the table that does not fit. A table 760 wide leaves 300: the bar runs from 0 to
  // 300 in steps of 30, and at 300 the table stands at -300 with its right end in view.
  const int exceso = tabla_->width() - kAnchoMarco;
  if (exceso > 0) {
    barra_->setRange(0, exceso);
    barra_->setPageStep(exceso);
    barra_->setSingleStep(std::max(1, exceso / 10));
    barra_->setGeometry(kMargen, y, kAnchoMarco, barra_->sizeHint().height());
    barra_->show();
    y += barra_->height();
  } else {
    // Back to 0 before hiding, or a table that now fits would stay shifted with no bar to bring it
    // back.
    barra_->setValue(0);
    barra_->hide();
  }
  // Done explicitly because the bar signals just a change of value; an unchanged one would not
  // place the table.
  tabla_->move(-barra_->value(), 0);
  y += 10;
  const QSize sg = separadores_->sizeHint();
  separadores_->setGeometry(kMargen, y, sg.width(), sg.height());
  const QSize sb = aceptar_->sizeHint();
  const int derecha = kMargen + kAnchoMarco;
  aceptar_->setGeometry(derecha - sb.width(), y + sg.height() - sb.height(), sb.width(), sb.height());
  cancelar_->setGeometry(aceptar_->x() - 20 - sb.width(), aceptar_->y(), sb.width(), sb.height());
  setFixedSize(derecha + kMargen, y + sg.height() + kMargen);
  CentrarFormulario(this);
}

void Importar::CancelarMovimiento() {
  movida_ = 0;
  tabla_->unsetCursor();
  punta_->hide();
}

// First click picks a heading up, second one puts it down. movida_ holds the 1-based column
// between the two, with 0 for no move.
void Importar::ClickIzquierdo(int columna, const QPoint& puntero) {
  if (columna < 1 || columna > int(mapa_.size())) return;
  if (movida_ == 0) {
    movida_ = columna;
    tabla_->setCursor(Qt::SizeHorCursor);
    punta_->setText(DeCp1252(celdas_.front()[size_t(columna - 1)]));
    punta_->adjustSize();
    MoverPunta(puntero);
    punta_->show();
    punta_->raise();
    return;
  }
  // Just the file columns change places; the on/off state stays with the table position. A second
  // click on the same column swaps it with itself, which drops the heading where it was. The
  // sample is then rebuilt from the new map.
  std::swap(mapa_[size_t(movida_ - 1)].Archivo, mapa_[size_t(columna - 1)].Archivo);
  CancelarMovimiento();
  Muestra();
}

// Ends a pending move first, even when the column cannot be switched. Columns beyond the kind's
// headings are refused: with 5 headings, column 6 does not change. Repainting is enough, as the
// colour is all that differs.
void Importar::ClickOtro(int columna) {
  CancelarMovimiento();
  if (columna >= 1 && columna <= int(tipo_.Encabezados.size()) && columna <= int(mapa_.size()))
    mapa_[size_t(columna - 1)].Activa = !mapa_[size_t(columna - 1)].Activa;
  tabla_->update();
}

// Offset by 10 pixels so that the label does not lie under the pointer and take the next click
// from the table.
void Importar::MoverPunta(const QPoint& puntero) {
  if (movida_ != 0) punta_->move(puntero + QPoint(10, 10));
}

void Importar::ElegirSeparador(char separador) {
  separador_ = separador;
  (separador_ == '\t' ? tabulacion_ : coma_)->setChecked(true);
  // The pending column belongs to the old map, which may have had more columns than the new one,
  // so it is dropped before recounting.
  CancelarMovimiento();
  Contar();
  Muestra();
  Disponer();
}

// Refuses while more columns are on than there are headings, and leaves the window open so the
// user can switch some off: 6 active against 5 headings is one too many.
void Importar::ClickAceptar() {
  int activas = 0;
  for (const ColumnaImportacion& c : mapa_) activas += c.Activa ? 1 : 0;
  if (activas > int(tipo_.Encabezados.size())) {
    MsgBox(QStringLiteral("Ha activado más columnas de las que es\rposible importar.\r\r"), Msg::Informacion,
           QStringLiteral("Demasiadas columnas"));
    return;
  }
  aceptada_ = true;
  accept();
}

// Esc backs out one level at a time: a pending move first, the dialog on the next press.
void Importar::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    if (movida_ != 0) {
      CancelarMovimiento();
    } else {
      aceptada_ = false;
      reject();
    }
    return;
  }
  QDialog::keyPressEvent(e);
}

// Gives the table the keyboard whenever the window becomes active; keys it does not handle come up
// to keyPressEvent. The event still goes on to QDialog.
bool Importar::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) tabla_->setFocus();
  return QDialog::event(e);
}

}  // namespace velmara
