/*
 * Draws small button pictures in code, saves them as BMP files in the program folder, and drives
 * two sets of controls with them: the pair of buttons that jump to the start or the end, and a
 * page indicator that slides between two arrows. The buttons keep their positions and tooltips in
 * one state shared by the whole process. They are loaded first, then placed, and a click flashes
 * the pressed face and hands a key to the caller's function. The page strip keeps its state in its
 * own object: it is laid out once from the frame's size, and each page step then moves the
 * indicator and flashes an arrow.
 */
#include "editor/navegacion.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QWidget>
#include <cmath>

#include "editor/escala_vista.h"
#include "editor/teclas_editor.h"
#include "kernel/archivos.h"
#include "platform/carpetas.h"
#include "platform/entorno.h"
#include "kernel/estado_proceso.h"

namespace velmara {

namespace {

// ---- Built-in pictures ---------------------------------------------------------------------

// A face of the size given: light at rest, a sunken blue-grey when pressed.
QImage Cara(int ancho, int alto, bool pulsado) {
  QImage img(ancho, alto, QImage::Format_RGB32);
  img.fill(pulsado ? QColor(0xc9, 0xd6, 0xea) : QColor(0xec, 0xec, 0xec));
  QPainter p(&img);
  p.setPen(pulsado ? QColor(0x6d, 0x7f, 0x99) : QColor(0xb8, 0xb8, 0xb8));
  // With a one-pixel pen drawRect covers one pixel more than the size given, so the minus one
  // keeps the right and bottom border inside the image.
  p.drawRect(0, 0, ancho - 1, alto - 1);
  return img;
}

// Leaves its pen, brush and antialiasing set on the painter, so anything that needs other settings
// has to be drawn before it or set its own.
void Triangulo(QPainter& p, const QPolygonF& t) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1f, 0x3d, 0x66), 1));
  p.setBrush(QColor(0x3d, 0x6f, 0xb6));
  p.drawPolygon(t);
}

// The two navigation faces side by side: to the first record (|<) and to the last (>|).
QImage TiraNavegacion(bool pulsado) {
  const int c = 25;
  QImage tira(2 * c, c, QImage::Format_RGB32);
  QPainter p(&tira);
  for (int i = 0; i < 2; ++i) {
    QImage cara = Cara(c, c, pulsado);
    QPainter q(&cara);
    // A pressed drawing moves one pixel right and down, which makes the face look pushed in.
    const double d = pulsado ? 1 : 0;
    if (i == 0) {
      q.fillRect(QRectF(6 + d, 7 + d, 2.5, 11), QColor(0x1f, 0x3d, 0x66));
      Triangulo(q, QPolygonF({QPointF(18 + d, 7 + d), QPointF(18 + d, 18 + d), QPointF(9.5 + d, 12.5 + d)}));
    } else {
      q.fillRect(QRectF(16.5 + d, 7 + d, 2.5, 11), QColor(0x1f, 0x3d, 0x66));
      Triangulo(q, QPolygonF({QPointF(7 + d, 7 + d), QPointF(7 + d, 18 + d), QPointF(15.5 + d, 12.5 + d)}));
    }
    // The painter is ended before the face is drawn into the strip, so that the image is not read
    // while still being painted on.
    q.end();
    p.drawImage(i * c, 0, cara);
  }
  return tira;
}

QImage Flecha(bool arriba, bool pulsado) {
  const int c = 30;
  QImage cara = Cara(c, c, pulsado);
  QPainter q(&cara);
  const double d = pulsado ? 1 : 0;
  if (arriba)
    Triangulo(q, QPolygonF({QPointF(7 + d, 19 + d), QPointF(23 + d, 19 + d), QPointF(15 + d, 10 + d)}));
  else
    Triangulo(q, QPolygonF({QPointF(7 + d, 11 + d), QPointF(23 + d, 11 + d), QPointF(15 + d, 20 + d)}));
  return cara;
}

// A file already there is kept whatever it holds, so a picture replaced by hand survives the next
// start.
void Sembrar(const QString& ruta, const QImage& img) {
  if (QFileInfo::exists(ruta)) return;
  CrearCarpetas(CarpetaDeRuta(ruta));
  img.save(ruta, "BMP");
}

// Cell n of a strip on the label, as large as the page shows.
void CopiarCara(const picPick& tira, int n, QLabel* l, double escala) {
  tira.CopyCell(n, l);
  // At scale 1 the label stays as CopyCell left it; otherwise the label is also resized, to fit
  // the enlarged picture.
  if (!l || escala == 1 || l->pixmap().isNull()) return;
  const QPixmap cara = Ampliar(l->pixmap(), escala);
  l->setPixmap(cara);
  l->resize(cara.size());
}

// The count rises even when there is no widget application to sound the beep, so a refused step
// can still be observed without one.
void Pitar(EstadoDesplazador& e) {
  ++e.Pitidos;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void MostrarImagen(QLabel* l, const QString& ruta) {
  if (!l) return;
  QPixmap px;
  // An empty path or a missing file leaves the pixmap null, which clears the label instead of
  // keeping the previous picture.
  if (!ruta.isEmpty() && QFileInfo(ruta).isFile()) px.load(ruta);
  l->setPixmap(px);
}

// Shows the lit picture for a tenth of a second, then the one at rest.
void Destellar(QLabel* l, const QString& encendida, const QString& apagada) {
  if (!l) return;
  MostrarImagen(l, encendida);
  // repaint draws at once instead of queueing the update, so the lit picture is on screen before
  // the wait begins.
  l->repaint();
  EsperarSegundos(0.1f);
  MostrarImagen(l, apagada);
  l->repaint();
}

}  // namespace

void SembrarImagenesNavegacion() {
  // File names are appended directly to the folder, so its path must already end in a separator.
  const QString p = CarpetaPrograma();
  Sembrar(p + QStringLiteral("toolsnf.bmp"), TiraNavegacion(false));
  Sembrar(p + QStringLiteral("toolsno.bmp"), TiraNavegacion(true));
  Sembrar(p + QStringLiteral("toolupoff.bmp"), Flecha(true, false));
  Sembrar(p + QStringLiteral("toolupon.bmp"), Flecha(true, true));
  Sembrar(p + QStringLiteral("tooldnoff.bmp"), Flecha(false, false));
  Sembrar(p + QStringLiteral("tooldnon.bmp"), Flecha(false, true));
}

// ---- NavBotones ------------------------------------------------------------------------------

EstadoNavegacion& Navegacion() {
  static EstadoNavegacion e;
  return e;
}

void ReiniciarNavegacion() { Navegacion() = EstadoNavegacion{}; }

void CargarBotonesNavegacion(ElementosNavegacion& v) {
  EstadoNavegacion& e = Navegacion();
  e.NumeroBotonesNavegacion = 2;
  // The files must exist before SetPicture is given their paths, hence the seeding first.
  SembrarImagenesNavegacion();
  const QString p = CarpetaPrograma();
  v.picNavOff.SetPicture(p + QStringLiteral("toolsnf.bmp"));
  v.picNavOn.SetPicture(p + QStringLiteral("toolsno.bmp"));
  // One row of two columns: cell 1 is the jump to the start and cell 2 the jump to the end.
  for (picPick* t : {&v.picNavOff, &v.picNavOn}) {
    t->SetCols(2);
    t->SetRows(1);
  }
  e.BotonesNavegacion = {};
  e.BotonesNavegacion[0].tooltip = QStringLiteral(" Ir al inicio [Ctrl+Inicio] ");
  e.BotonesNavegacion[1].tooltip = QStringLiteral(" Ir al final [Ctrl+Fin] ");
  // The second button is made on the first one's parent when the caller supplied just one. A later
  // call finds it and makes no other; it appears when UbicarBotonesNavegacion shows it.
  if (v.imgNav[0] && !v.imgNav[1]) {
    v.imgNav[1] = new QLabel(v.imgNav[0]->parentWidget());
    v.imgNav[1]->setObjectName(QStringLiteral("imgNav1"));
  }
}

// Positions are stored unscaled and enlarged only when the labels move. With x 10, ancho 25 and
// separacion 5 the stored lefts are 10 and 40.
void UbicarBotonesNavegacion(int x, int y, int ancho, int separacion, ElementosNavegacion& v, int modo) {
  EstadoNavegacion& e = Navegacion();
  for (int i = 1; i <= 2; ++i) {
    BotonHerramienta& b = e.BotonesNavegacion[size_t(i - 1)];
    b.left = x;
    b.top = y;
    if (QLabel* l = v.imgNav[i - 1]) {
      CopiarCara(v.picNavOff, i, l, v.Escala);
      l->show();
      l->setEnabled(true);
    }
    x += ancho + separacion;
  }
  for (int i = 0; i < 2; ++i)
    if (QLabel* l = v.imgNav[i])
      l->move(Ampliar(QPoint(e.BotonesNavegacion[size_t(i)].left, e.BotonesNavegacion[size_t(i)].top), v.Escala));
  // Mode 2 hides the buttons after placing them, so their stored positions are still up to date.
  if (modo == 2)
    for (int i = 0; i < 2; ++i)
      if (QLabel* l = v.imgNav[i]) l->hide();
}

void MostrarAyudaNavegacion(int i, ElementosNavegacion& v) {
  if (i < 0 || i > 1 || !v.imgNav[i]) return;
  v.imgNav[i]->setToolTip(Navegacion().BotonesNavegacion[size_t(i)].tooltip);
}

void ClickBotonNavegacion(int i, ElementosNavegacion& v, const std::function<void(int tecla, int shift)>& teclas) {
  if (i < 0 || i > 1) return;
  if (QLabel* l = v.imgNav[i]) {
    CopiarCara(v.picNavOn, i + 1, l, v.Escala);
    l->repaint();
    EsperarSegundos(0.1f);
    // The label is taken again from v after the wait, not from l, so a button that v no longer
    // holds is skipped.
    if (v.imgNav[i]) {
      CopiarCara(v.picNavOff, i + 1, v.imgNav[i], v.Escala);
      v.imgNav[i]->repaint();
    }
  }
  // In the editors' own codes, as the edit box hands a typed key to its window.
  if (teclas) teclas(i == 0 ? Tecla::Inicio : Tecla::Fin, Mayus::Ctrl);
}

// ---- bscroll ---------------------------------------------------------------------------------

EstadoDesplazador::EstadoDesplazador() {
  const QString p = CarpetaPrograma();
  RutaFlechaArribaApagada = p + QStringLiteral("toolupoff.bmp");
  RutaFlechaArribaEncendida = p + QStringLiteral("toolupon.bmp");
  RutaFlechaAbajoApagada = p + QStringLiteral("tooldnoff.bmp");
  RutaFlechaAbajoEncendida = p + QStringLiteral("tooldnon.bmp");
}

int PaginasDeLineas(int lineasPorPagina) {
  // Guards the division; a quotient that rounds to 0 is likewise raised to one page below. A
  // quotient of 2.5 gives 2 pages and 3.5 gives 4.
  if (lineasPorPagina <= 0) return 1;
  // Nearest whole number, halves to the even one (the current rounding mode).
  const long n = std::lrint(double(LineasContrato) / double(lineasPorPagina));
  return n < 1 ? 1 : int(n);
}

void EstadoDesplazador::PrepararBarraPaginas() {
  EstadoDesplazador& e = *this;
  // The page number is brought into range before the widgets are checked, so it is corrected even
  // when there is nothing to draw.
  if (e.PaginaLineas < 1 || e.PaginaLineas > e.TotalPaginasLineas) e.PaginaLineas = 1;
  QWidget* marco = e.MarcoDesplazador;
  QLabel* arriba = e.ImagenScroll;
  QLabel* abajo = e.ImagenDesplazador;
  QLabel* etiqueta = e.EtiquetaDesplazador;
  if (!marco || !arriba || !abajo || !etiqueta) return;
  const int ancho = marco->width();
  const int alto = marco->height();
  for (QLabel* l : {arriba, abajo, etiqueta}) l->setFrameShape(QFrame::NoFrame);
  etiqueta->setAutoFillBackground(true);
  QPalette pal = etiqueta->palette();
  pal.setColor(QPalette::Window, marco->palette().color(QPalette::Window));
  etiqueta->setPalette(pal);
  // The frame's width in twips (15 to a pixel) over 50 gives the point size: 9 points
  // for the 30-pixel frame.
  QFont f(e.FuenteDesplazador);
  // The minimum of 1 keeps the size positive, as Qt requires: a frame 3 pixels wide would give
  // 0.9.
  f.setPointSizeF(std::max(1.0, ancho * 15.0 / 50.0));
  etiqueta->setFont(f);
  etiqueta->setAlignment(Qt::AlignCenter);
  etiqueta->setText(QString());
  const int alturaEtiqueta = QFontMetrics(f).height() + 2;
  etiqueta->setGeometry(0, (alto - alturaEtiqueta) / 2, ancho, alturaEtiqueta);
  for (QLabel* l : {arriba, abajo}) l->setScaledContents(true);
  arriba->setGeometry(0, 0, ancho, ancho);
  // The arrows are squares as wide as the frame. The lower one is placed by the upper one's
  // height, so the upper one's geometry must be set first.
  abajo->setGeometry(0, alto - arriba->height(), ancho, ancho);
  MostrarImagen(arriba, e.RutaFlechaArribaApagada);
  MostrarImagen(abajo, e.RutaFlechaAbajoApagada);
  // Comes last because it reads the heights set above.
  e.ActualizarIndicadorPagina();
}

// Spreads the pages evenly over the space between the arrows. With arrows of 30, a frame of 300, a
// label of 20 and 5 pages, the travel is 220: page 1 sits at 30, page 3 at 140 and page 5 at 250,
// just touching the lower arrow. With a single page the label stays under the upper arrow, which
// also avoids dividing by zero.
void EstadoDesplazador::ActualizarIndicadorPagina() {
  EstadoDesplazador& e = *this;
  QWidget* marco = e.MarcoDesplazador;
  QLabel* arriba = e.ImagenScroll;
  QLabel* etiqueta = e.EtiquetaDesplazador;
  if (!marco || !arriba || !etiqueta) return;
  const int h = arriba->height();
  const int s = marco->height();
  const int l = etiqueta->height();
  int top = h;
  if (e.TotalPaginasLineas > 1)
    top = h + int(std::lround(double(e.PaginaLineas - 1) * double(s - 2 * h - l) / double(e.TotalPaginasLineas - 1)));
  etiqueta->move(etiqueta->x(), top);
  etiqueta->setText(u' ' + QString::number(e.PaginaLineas) + QStringLiteral("/ ") +
                    QString::number(e.TotalPaginasLineas));
}

void EstadoDesplazador::PaginaSiguiente() {
  EstadoDesplazador& e = *this;
  ++e.PaginaLineas;
  // Past the end the page returns to the last one with a beep: on page 5 of 5 it goes to 6 and
  // back to 5. The arrow flashes all the same.
  if (e.PaginaLineas > e.TotalPaginasLineas) {
    e.PaginaLineas = e.TotalPaginasLineas;
    Pitar(e);
  }
  // Moved before the flash, which waits a tenth of a second, so the new number shows immediately.
  e.ActualizarIndicadorPagina();
  Destellar(e.ImagenDesplazador, e.RutaFlechaAbajoEncendida, e.RutaFlechaAbajoApagada);
}

void EstadoDesplazador::PaginaAnterior() {
  EstadoDesplazador& e = *this;
  --e.PaginaLineas;
  // Page 1 steps to 0 and is put back to 1 with a beep.
  if (e.PaginaLineas <= 0) {
    e.PaginaLineas = 1;
    Pitar(e);
  }
  e.ActualizarIndicadorPagina();
  Destellar(e.ImagenScroll, e.RutaFlechaArribaEncendida, e.RutaFlechaArribaApagada);
}

// ---- RuedaRaton ------------------------------------------------------------------------------

void ActivarRuedaRaton(QWidget* ventana, QWidget* elemento) {
  (void)ventana;
  (void)elemento;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The constant exists for its initialiser, which registers the reset at program start; nothing
// reads its value. The reset covers the shared button state, not the page strip objects, which
// belong to whoever created them.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "navegacion", [] {
  ReiniciarNavegacion();
});
}  // namespace

}  // namespace velmara
