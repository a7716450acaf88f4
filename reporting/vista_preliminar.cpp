/*
 * Shows the pages of a print job on screen and lets the user leave some out before printing.
 * DisponerPaginas creates and places one widget per page, DibujarPaginas renders each page into
 * its widget's pixmap, and Mostrar sets up scrolling through Activar and runs the dialog; they
 * must be called in that order. modalidad_ chooses the layout: 0 puts all pages on one screen, 1
 * shows a single page and 2 one band of strips side by side. The exclusion marks belong to the
 * shared page table; each widget holds a copy for painting, refreshed by MarcarPaginaExcluida.
 */
#include "reporting/vista_preliminar.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/dibujo_paginas.h"
#include "reporting/paginas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
const QColor kFondo(128, 128, 128);

// The paper around the printable area (the offset taken on both sides).
QSizeF Papel() {
  const MetricasPagina& m = Paginas().Metricas;
  return {m.AnchoPagina + 2 * m.DesplazamientoX, m.AltoPagina + 2 * m.DesplazamientoY};
}
}  // namespace

PaginaPreliminar::PaginaPreliminar(frmPreview* vista, int numero, QWidget* padre)
    : QWidget(padre), Numero(numero), vista_(vista) {
  // Without tracking, Qt sends moves only while a button is down, and the tip would not appear on
  // hovering.
  setMouseTracking(true);
  // Qt does not clear the background for this widget, so paintEvent has to cover all of it, with
  // white or with a pixmap of the widget's own size.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
}

// The excluded mark is painted over the stored image, so toggling a page needs a repaint but no
// new rendering.
void PaginaPreliminar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Imagen.isNull()) p.fillRect(rect(), Qt::white);
  else p.drawPixmap(0, 0, Imagen);
  if (!Excluida) return;
  // The excluded mark: a yellow circle with a cross, in the middle of the page.
  const QPointF c(width() / 2.0, height() / 2.0);
  // The mark scales with the page: 400 pixels wide gives a radius of 20 and a cross reaching 10
  // pixels each way from the centre.
  const double r = width() / 20.0;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(255, 255, 0));
  p.drawEllipse(c, r, r);
  p.drawLine(QPointF(c.x() - r / 2, c.y() - r / 2), QPointF(c.x() + r / 2, c.y() + r / 2));
  p.drawLine(QPointF(c.x() + r / 2, c.y() - r / 2), QPointF(c.x() - r / 2, c.y() + r / 2));
}

void PaginaPreliminar::mousePressEvent(QMouseEvent* e) {
  // The page does not touch its own Excluida; the window changes the table and then refreshes the
  // copy.
  if (e->button() == Qt::LeftButton) vista_->AlternarPagina(Numero);
}

// The base class is not called, so the event stays accepted and does not climb to
// frmPreview::mouseMoveEvent, which would hide the tip at once.
void PaginaPreliminar::mouseMoveEvent(QMouseEvent* e) {
  QLabel* tip = vista_->picTips;
  const QPoint enVista = mapTo(vista_, e->position().toPoint());
  tip->move(enVista.x() + tip->width() / 4, enVista.y() + tip->height());
  tip->raise();
  tip->show();
}

frmPreview::frmPreview(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("frmPreview"));
  setWindowTitle(QStringLiteral("Presentación Preliminar"));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  setMouseTracking(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kFondo);
  setPalette(pal);
  setAutoFillBackground(true);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);
  auto* barra = new QMenuBar(this);
  QMenu* menu = barra->addMenu(QStringLiteral("&Menu"));
  mnuIncluir = menu->addAction(QStringLiteral("I&ncluir Todas"));
  mnuExcluir = menu->addAction(QStringLiteral("&Excluir Todas"));
  mnuImprimir = menu->addAction(QStringLiteral("Im&primir"));
  mnuImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  menu->addSeparator();
  mnuCerrar = menu->addAction(QStringLiteral("&Cerrar"));
  raiz->setMenuBar(barra);

  area_ = new QWidget(this);
  // area_ covers the window below the menu, so it needs tracking as well for moves between pages
  // to reach the window and hide the tip.
  area_->setMouseTracking(true);
  raiz->addWidget(area_);

  VScroll1 = new QScrollBar(Qt::Vertical, area_);
  VScroll1->hide();

  picTips = new QLabel(QStringLiteral(" Incluir/Excluir "), area_);
  picTips->setAutoFillBackground(true);
  QPalette pt = picTips->palette();
  pt.setColor(QPalette::Window, QColor(255, 255, 224));
  pt.setColor(QPalette::WindowText, Qt::black);
  picTips->setPalette(pt);
  picTips->setFrameShape(QFrame::Box);
  picTips->adjustSize();
  picTips->hide();

  Label1 = new QLabel(area_);
  Label1->setAlignment(Qt::AlignCenter);
  QPalette pe = Label1->palette();
  pe.setColor(QPalette::Window, QColor(64, 64, 64));
  pe.setColor(QPalette::WindowText, Qt::white);
  Label1->setPalette(pe);
  Label1->setAutoFillBackground(true);
  Label1->hide();

  // Picture 0 is the template of the others and stays hidden.
  paginas_.push_back(new PaginaPreliminar(this, 0, area_));
  // With slot 0 taken, page k is paginas_[k], while its row in TablaPaginas is k - 1.
  paginas_[0]->hide();

  // The layout is kept as chosen; bands with a single strip are page by page.
  modalidad_ = ConfigImpresionActual().Modalidad;
  // Only the window's copy of the layout changes; the print settings keep the user's choice.
  if (modalidad_ == 2 && Paginas().FranjasColumnas <= 1) modalidad_ = 1;

  ConectarOrdenSenal(mnuIncluir, &QAction::triggered, QStringLiteral("frmPreview|Incluir todas"), [this] { IncluirTodas(); });
  ConectarOrdenSenal(mnuExcluir, &QAction::triggered, QStringLiteral("frmPreview|Excluir todas"), [this] { ExcluirTodas(); });
  ConectarOrdenSenal(mnuImprimir, &QAction::triggered, QStringLiteral("frmPreview|Imprimir"), [this] { ImprimirIncluidas(); });
  ConectarOrdenSenal(mnuCerrar, &QAction::triggered, QStringLiteral("frmPreview|Cerrar"), [this] { reject(); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { Desplazar(v); });
  FijarContextoAyuda(this, 24);  // F1: its section of the manual, found by the window's name
}

// Meant to run once per window: it appends the page widgets, so a second run would break the match
// between index and page number. The page table must already hold TotalPaginas rows.
void frmPreview::DisponerPaginas() {
  const EstadoPaginas& e = Paginas();
  QScreen* pantalla = QGuiApplication::primaryScreen();
  const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
  // setFixedSize does not count the window frame; 30 pixels of the available height are left free.
  setFixedSize(disponible.size() - QSize(0, 30));
  move(disponible.topLeft());
  // Lays the window out now instead of when it is shown, so area_ has its size before Activar
  // measures it.
  layout()->activate();
  const int altoMenu = layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0;
  const QSize interior(width(), height() - altoMenu);
  // Room for the scroll bar is kept in every layout, even where the bar stays hidden.
  const int libreAncho = interior.width() - 2 * margen_ - VScroll1->sizeHint().width();
  const int libreAlto = interior.height() - 2 * margen_;
  const int franjas = std::max(1, e.FranjasColumnas), bandas = std::max(1, e.BandasFilas);
  double ancho = libreAncho, alto = libreAlto;
  // Finds the room for one page. With 1200 x 800 free, 3 strips and 2 bands, layout 0 gives 400 x
  // 400, layout 2 gives 400 x 800 and layout 1 the whole 1200 x 800.
  if (modalidad_ == 0) {
    ancho = double(libreAncho) / franjas;
    alto = double(libreAlto) / bandas;
  } else if (modalidad_ == 2) {
    ancho = double(libreAncho) / franjas;
  }
  const QSizeF papel = Papel();
  const double a = papel.width() / std::max(1.0, papel.height());
  // Shrinks one side to keep the paper's proportion a (width over height). With a = 0.7, room of
  // 400 x 400 gives 280 x 400, since the height limits, and room of 210 x 400 gives 210 x 300,
  // since the width does.
  if (ancho > a * alto) ancho = a * alto;
  else alto = ancho / a;
  // A few pixels apart, so that the pages read as sheets.
  const int separacion = modalidad_ == 1 ? 0 : 6;
  // The gap is taken out of the page and added back in the cell: 280 x 400 becomes a page of 274 x
  // 394 in a cell of 280 x 400. The floor of 8 pixels keeps a page from vanishing when there are
  // very many.
  tamanoPagina_ = QSize(std::max(8, int(ancho) - separacion), std::max(8, int(alto) - separacion));
  celda_ = QSize(tamanoPagina_.width() + separacion, tamanoPagina_.height() + separacion);
  paginas_[0]->resize(tamanoPagina_);
  // The preview page's width in twips over the paper's, less 3 percent; DibujarPaginas passes it
  // on as the scale of the surface.
  escala_ = 0.97 * tamanoPagina_.width() * kTwipsPorPixel / std::max(1.0, papel.width());
  for (int k = 1; k <= e.TotalPaginas; ++k) {
    auto* pg = new PaginaPreliminar(this, k, area_);
    pg->resize(tamanoPagina_);
    // Pages run across the strips first: with 3 strips, page 5 is in row 2, column 2.
    const int i = (k - 1) / franjas + 1, j = (k - 1) % franjas + 1;
    if (modalidad_ == 0) pg->move((j - 1) * celda_.width() + margen_, (i - 1) * celda_.height() + margen_);
    else if (modalidad_ == 1) pg->move(margen_, margen_);
    else pg->move((j - 1) * celda_.width() + margen_, margen_);
    // Only -1 means excluded; any other value counts as included.
    pg->Excluida = e.TablaPaginas[size_t(k - 1)].Excluida == -1;
    // In layouts 1 and 2 pages lie on top of each other here; Activar later hides all but the
    // first group.
    pg->show();
    paginas_.push_back(pg);
  }
  Label1->setGeometry(0, 0, interior.width(), Label1->sizeHint().height() + 6);
}

// Needs the widgets and the page size from DisponerPaginas. The progress callback may be empty;
// otherwise it is told each page before it is drawn.
void frmPreview::DibujarPaginas(const std::function<void(int, int)>& avance) {
  const EstadoPaginas& e = Paginas();
  const MetricasPagina& m = e.Metricas;
  const QSizeF papel = Papel();
  for (int k = 1; k <= e.TotalPaginas; ++k) {
    if (avance) avance(k, e.TotalPaginas);
    PaginaPreliminar* pg = paginas_[size_t(k)];
    QPixmap imagen(tamanoPagina_);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Pixels per page unit. A paper 11000 units wide on a 550-pixel page gives kx = 0.05, so an
    // offset of 300 units moves the origin 15 pixels and one pixel is worth 20 units (PixelTwips).
    const double kx = tamanoPagina_.width() / papel.width(), ky = tamanoPagina_.height() / papel.height();
    // The translation comes before the scale and is therefore in pixels, which is why the offsets
    // are multiplied by kx and ky.
    p.translate(m.DesplazamientoX * kx, m.DesplazamientoY * ky);
    p.scale(kx, ky);
    SuperficiePagina s;
    s.Escala = escala_;
    s.Impresora = false;
    s.PixelTwips = 1 / kx;
    s.GrosorPixel = 1;
    DibujarPagina(p, k, s);
    // The painter must let go of the pixmap before it is handed to the page.
    p.end();
    pg->Imagen = imagen;
    pg->update();
  }
}

// How many pages are shown and scrolled at a time: the number of strips in layout 2, otherwise 1.
int frmPreview::Paso() const { return modalidad_ == 2 ? std::max(1, Paginas().FranjasColumnas) : 1; }

// For 12 pages the brackets hold "12 páginas" in layout 0, "4/12" in layout 1 and, with 3 strips,
// "4-6/12" in layout 2.
void frmPreview::Titulo() {
  const int total = Paginas().TotalPaginas;
  const QString base = QStringLiteral("Presentación Preliminar [");
  if (modalidad_ == 0) setWindowTitle(base + QString::number(total) + QStringLiteral(" páginas]"));
  else if (modalidad_ == 1) setWindowTitle(base + QString::number(paginaVisible_) + u'/' + QString::number(total) + u']');
  else
    setWindowTitle(base + QString::number(paginaVisible_) + u'-' + QString::number(paginaVisible_ + Paso() - 1) + u'/' +
                   QString::number(total) + u']');
}

// Takes effect only the first time, so a later call does not send the user back to page 1.
void frmPreview::Activar() {
  if (activado_) return;
  activado_ = true;
  paginaVisible_ = 1;
  const int total = Paginas().TotalPaginas, n = Paso();
  const int altoArea = area_->height() > 0 ? area_->height() : height();
  auto colocarBarra = [&] {
    const int ancho = VScroll1->sizeHint().width();
    VScroll1->setGeometry(area_->width() - ancho, 0, ancho, altoArea);
    VScroll1->show();
  };
  // Setting the range moves the bar from 0 to 1, which would call Desplazar in the middle of the
  // setup; the first pages are shown explicitly below instead.
  VScroll1->blockSignals(true);
  if (modalidad_ == 1 && total >= 2) {
    VScroll1->setRange(1, total);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(1);
    colocarBarra();
  } else if (modalidad_ == 2 && n < total) {
    // The bar's value is the first page shown, so it stops where the last group still fits: 12
    // pages in steps of 3 give 1 to 10, and 10 shows pages 10 to 12.
    VScroll1->setRange(1, total - n + 1);
    VScroll1->setSingleStep(n);
    VScroll1->setPageStep(n);
    VScroll1->setValue(1);
    colocarBarra();
  } else {
    VScroll1->hide();
  }
  VScroll1->blockSignals(false);
  if (modalidad_ != 0) MostrarPaginasDesde(1);
  Titulo();
}

void frmPreview::Mostrar() {
  Activar();
  EjecutarDialogo(*this);
}

bool frmPreview::PaginaMostrada(int pagina) const {
  // isHidden tells only whether the page itself was hidden, so the answer also holds before the
  // window is on screen.
  return pagina >= 1 && pagina < int(paginas_.size()) && !paginas_[size_t(pagina)]->isHidden();
}

// Shows Paso() pages from v on, placed from the left by their position in the group: v = 4 with a
// step of 3 puts pages 4, 5 and 6 in columns 0, 1 and 2. It stops early after the last page.
void frmPreview::MostrarPaginasDesde(int v) {
  const int n = Paso();
  for (size_t k = 1; k < paginas_.size(); ++k) paginas_[k]->hide();
  for (int i = 0; i < n; ++i) {
    const int k = v + i;
    if (k < 1 || k >= int(paginas_.size())) break;
    PaginaPreliminar* pg = paginas_[size_t(k)];
    pg->move(modalidad_ == 2 ? i * celda_.width() + margen_ : margen_, margen_);
    pg->show();
    MarcarPaginaExcluida(k);
  }
  paginaVisible_ = v;
}

// Reached from every change of the bar, by mouse or by key. A dragged value need not start a band:
// 5 with a step of 3 shows pages 5 to 7.
void frmPreview::Desplazar(int valor) {
  if (modalidad_ == 0) return;
  if (valor != paginaVisible_) MostrarPaginasDesde(valor);
  Titulo();
  // A page handles no keys itself, so with the focus there Qt passes them up to keyPressEvent of
  // the window.
  if (PaginaMostrada(valor)) paginas_[size_t(valor)]->setFocus();
}

// Copies the mark from the table to the widget, so the table has to be changed first. Numbers
// outside the created pages, and the template 0, are ignored.
void frmPreview::MarcarPaginaExcluida(int pagina) {
  if (pagina < 1 || pagina >= int(paginas_.size())) return;
  PaginaPreliminar* pg = paginas_[size_t(pagina)];
  pg->Excluida = Paginas().TablaPaginas[size_t(pagina - 1)].Excluida == -1;
  pg->update();
}

void frmPreview::AlternarPagina(int pagina) {
  auto& tabla = Paginas().TablaPaginas;
  if (pagina < 1 || pagina > int(tabla.size())) return;
  int& marca = tabla[size_t(pagina - 1)].Excluida;
  marca = marca == -1 ? 0 : -1;
  MarcarPaginaExcluida(pagina);
}

void frmPreview::IncluirTodas() {
  auto& tabla = Paginas().TablaPaginas;
  for (size_t k = 0; k < tabla.size(); ++k) {
    // Only -1 is reset; any other value already counts as included and is left alone.
    if (tabla[k].Excluida == -1) tabla[k].Excluida = 0;
    MarcarPaginaExcluida(int(k) + 1);
  }
}

void frmPreview::ExcluirTodas() {
  auto& tabla = Paginas().TablaPaginas;
  for (size_t k = 0; k < tabla.size(); ++k) {
    if (tabla[k].Excluida == 0) tabla[k].Excluida = -1;
    MarcarPaginaExcluida(int(k) + 1);
  }
}

void frmPreview::ImprimirIncluidas() {
  // With every page excluded there is nothing to print: the user is told so at once, rather
  // than asked to confirm a print that does nothing.
  const auto& tabla = Paginas().TablaPaginas;
  const bool alguna = std::any_of(tabla.begin(), tabla.end(), [](const PaginaTabla& t) { return t.Excluida != -1; });
  if (!alguna) {
    MsgBox(kTodasExcluidas, Msg::Informacion, QStringLiteral("Imprimir"));
    return;
  }
  if (MsgBox(QStringLiteral("En realidad desea imprimir la tabla?"), Msg::SiNo | Msg::Pregunta,
             QStringLiteral("Imprimir")) != RespSi)
    return;
  // Declining the destination ends the command with nothing printed and the preview still open.
  if (!ConfirmarDestinoImpresion(this, ArchivoPdfPropuesto())) return;
  FijarEtiquetaProgresoImpresion(Label1);
  // The pages were created after the label and so lie above it; without raising it they would
  // cover the progress text.
  Label1->raise();
  ImprimirPaginas();
  Label1->hide();
}

void frmPreview::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // Without a visible bar there is nowhere to page to, so the keys keep their usual dialog
  // meaning.
  if (modalidad_ == 0 || VScroll1->isHidden()) {
    QDialog::keyPressEvent(e);
    return;
  }
  const int n = Paso(), total = Paginas().TotalPaginas;
  int destino = -1;
  // With 12 pages in steps of 3, Page Down goes from 4 to 7 and does nothing at 10, since 13 is
  // past the end; End goes to 10. A destino left at -1 means no move.
  switch (e->key()) {
    case Qt::Key_PageUp: if (paginaVisible_ - n >= 1) destino = paginaVisible_ - n; break;
    case Qt::Key_PageDown: if (paginaVisible_ + n <= total) destino = paginaVisible_ + n; break;
    case Qt::Key_Home: destino = 1; break;
    case Qt::Key_End: destino = total - n + 1; break;
    default: QDialog::keyPressEvent(e); return;
  }
  // Moving the bar rather than the pages keeps both in step, since its signal calls Desplazar. The
  // cap matters after a drag: Page Down from 8 asks for 11 and gets 10.
  if (destino >= 1) VScroll1->setValue(std::min(destino, VScroll1->maximum()));
}

void frmPreview::mouseMoveEvent(QMouseEvent* e) {
  // Moves that arrive here come from outside the pages, so the pointer has left the one the tip
  // was for.
  picTips->hide();
  QDialog::mouseMoveEvent(e);
}

}  // namespace velmara
