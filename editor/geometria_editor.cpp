// Geometry of the table and card views, the frame kept as the canvas picture, the
// drawing of the rows, the edit box's place, the scroll bar, the mouse and the view
// switch. Everything is drawn on the model's own image (Lienzo); the canvas widget shows it.
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/escala_vista.h"
#include "editor/modelo_editor.h"
#include "editor/tipos_campo.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/dibujo_texto.h"
#include "platform/medida_texto.h"

namespace velmara {
namespace {

// The frame put back under a drawing: over the canvas's own memory when it has the
// frame's shape (a page turn then allocates and maps nothing), else shared.
void CopiarMarco(QImage& lienzo, const QImage& marco) {
  if (lienzo.constBits() == marco.constBits()) return;  // the frame itself, not drawn on yet
  // The row length is compared too, because the copy below takes the padded rows as one block and
  // a different stride would skew the picture.
  if (lienzo.isNull() || marco.isNull() || lienzo.size() != marco.size() || lienzo.format() != marco.format() ||
      lienzo.bytesPerLine() != marco.bytesPerLine()) {
    lienzo = marco;
    return;
  }
  // Asking for writable bits detaches the canvas first, so another image sharing its memory is not
  // overwritten.
  std::memcpy(lienzo.bits(), marco.constBits(), size_t(marco.sizeInBytes()));
}

constexpr int kAnchoBarraSistema = 17;

QString Q(std::string_view s) { return DeCp1252(s); }

// Where a text of width anchoTexto starts in a box of width ancho at x: left (0), right
// (1) or centred (2).
int XAlineado(int alineacion, int x, int ancho, int anchoTexto) {
  // For x 10, width 50 and a text of 20, right alignment starts at 39 and leaves the last pixel
  // free; centring starts at 25.
  if (alineacion == 1) return x + ancho - 1 - anchoTexto;
  if (alineacion == 2) return x + (ancho - anchoTexto) / 2;
  return x;
}

// Text on the info background: black on light colours, white on dark ones.
QColor ContrasteInfo(ColorEditor fondo) { return fondo > 14099999 ? Qt::black : Qt::white; }

// The pen keeps this colour afterwards, so text drawn later needs its own pen set again.
void Linea(QPainter& p, int x1, int y1, int x2, int y2, ColorEditor c) {
  p.setPen(ColorDesdeValor(c));
  p.drawLine(x1, y1, x2, y2);
}

void Relleno(QPainter& p, int x1, int y1, int x2, int y2, ColorEditor c) {
  // Both corners are filled and may come in any order: 1 to 10 covers ten pixels.
  p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
             ColorDesdeValor(c));
}

void Rectangulo(QPainter& p, int x1, int y1, int x2, int y2, ColorEditor c) {
  p.setPen(ColorDesdeValor(c));
  p.setBrush(Qt::NoBrush);
  // A one-pixel outline is drawn one pixel wider and taller than its rectangle; taking that pixel
  // off makes the border pass exactly through x2 and y2.
  p.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(0, 0, -1, -1));
}

// Text whose top stands at y.
void Texto(QPainter& p, int x, int y, const QString& t) {
  // Qt places text by its baseline, hence the ascent added to the top.
  if (!t.isEmpty()) p.drawText(x, y + p.fontMetrics().ascent(), t);
}

}  // namespace

// ---- Fonts and text fitting ----

void ModeloEditor::PrepararFuentes() {
  // Points become pixels at 96 per inch, so 9 points give 12 pixels whatever the screen reports;
  // the floor of 1 keeps a tiny size valid.
  auto Hacer = [](const QString& nombre, double puntos, bool negrita, bool cursiva) {
    QFont f;
    f.setFamily(MapearFuente(nombre));
    f.setPixelSize(std::max(1, int(std::lround(puntos * 96.0 / 72.0))));
    f.setBold(negrita);
    f.setItalic(cursiva);
    return f;
  };
  // A magnified view draws at the designed size: the magnification grows its text.
  const double tamano = TamanoFuenteDibujo(*this);
  fuentes_[0] = Hacer(FuenteEditor, tamano, NegrillaEditor, false);
  fuentes_[1] = Hacer(FuenteEditor, tamano, true, false);
  fuentes_[2] = Hacer(FuenteTitulosEditor, TamanoFuenteTitulosEditor, NegrillaTitulosEditor, CursivaTitulosEditor);
  // The measures are renewed together with the fonts, or texts would be fitted with the widths of
  // the earlier ones. Metricas calls this method just while its slot is empty, so a later change
  // of font settings needs a new call.
  for (int i = 0; i < 3; ++i) metricas_[i].emplace(fuentes_[i]);
}

// 1 cells, 2 captions, 3 bold cells.
const QFontMetrics& ModeloEditor::Metricas(int cual) const {
  const int i = cual == 2 ? 2 : cual == 3 ? 1 : 0;
  // The fonts are built at the first request, even from const drawing code; the const_cast is
  // there for this filling of a cache.
  if (!metricas_[i]) const_cast<ModeloEditor*>(this)->PrepararFuentes();
  return *metricas_[i];
}

void ModeloEditor::PrepararFuente(QPainter& p, int cual) const {
  // Called for its side effect: it makes sure that fuentes_ is filled before the font is taken
  // from it.
  Metricas(cual);
  p.setFont(fuentes_[cual == 2 ? 2 : cual == 3 ? 1 : 0]);
  p.setPen(ColorDesdeValor(cual == 2 ? ColorTitulosEditor : ColorTextoEditor));
}

// Halves the candidate length until one remains. The whole text has already failed, so the search
// starts one character below it. If not even one character fits, the result is empty.
QString ModeloEditor::RecortarTextoLienzo(const QString& texto, int ancho, bool titulos) const {
  const QFontMetrics& fm = Metricas(titulos ? 2 : 1);
  if (fm.horizontalAdvance(texto) < ancho) return texto;
  // The longest beginning strictly narrower than the width.
  qsizetype bajo = 0, alto = texto.size() - 1;
  while (bajo < alto) {
    // Rounding up is what ends the loop: with bajo 3 and alto 4 the middle is 4, while rounding
    // down would try 3 forever.
    const qsizetype medio = (bajo + alto + 1) / 2;
    if (fm.horizontalAdvance(texto.left(medio)) < ancho) bajo = medio;
    else alto = medio - 1;
  }
  return texto.left(bajo);
}

QRect ModeloEditor::CajaCifra(int x, int y, int ancho) const { return QRect(x, y, ancho - 1, AltoRenglon - 1); }

QString ModeloEditor::RecortarTextoColumna(const QString& texto, int columna) const {
  // Column 0 or below stands for the record-number column. AnchoColumna counts the fixed columns
  // first, so a data column is shifted by ColumnasFijas.
  return RecortarTextoLienzo(texto, columna <= 0 ? AnchoColumnaFija : AnchoColumna(ColumnasFijas + columna));
}

// ---- Where things are ----

int ModeloEditor::YRenglon(int renglon) const {
  // Each line takes its height plus one pixel of grid. With height 16, one caption line and no
  // margin, row 1 starts at 19 and row 0, the caption, at 2. ClicEditor inverts this sum, so both
  // must change together.
  return (renglon + FilasTitulo - 1) * (AltoRenglon + 1) + MargenSuperiorEditor + 2;
}

// Hidden columns take no room. With no fixed column or margin and widths 40 and 60, column 1
// starts at 2, column 2 at 43 and column 3 at 104; asking for one past the last gives the right
// end of the data, which MarcarConDobleClic uses.
int ModeloEditor::XColumna(int columna) const {
  int x = MargenIzquierdoEditor + 2 + (ColumnasFijas > 0 ? AnchoColumnaFija + 1 : 0);
  for (int i = 1; i < columna && i <= NumColumnas(); ++i)
    if (!Col(i).Oculta) x += Col(i).Ancho + 1;
  return x;
}

// Valid once AjustarGeometriaFicha has chosen the widest column; captions and values on the
// undesigned card share this width.
int ModeloEditor::AnchoFicha() const { return AnchoColumna(ColumnaAnchoFicha); }

// The card stacks its visible fields downwards: with height 16, separation 3 and no margin the
// step is 20, so the third visible field stands at 42.
int ModeloEditor::YCampoFicha(int columna) const {
  int y = MargenSuperiorEditor + 2;
  for (int i = 1; i < columna && i <= NumColumnas(); ++i)
    if (!Col(i).Oculta) y += AltoRenglon + SeparacionFicha + 1;
  return y;
}

QRect ModeloEditor::RectPosicion() const {
  // Starts three pixels under the last line of the page. Without a picture, AjustarGeometriaTabla
  // adds a line height plus 2 to the canvas, which is the room this box needs.
  return QRect(MargenIzquierdoEditor + 2, (RenglonesPagina + FilasTitulo) * (AltoRenglon + 1) + MargenSuperiorEditor + 3,
               100, AltoRenglon);
}

// ---- Moving to an editable column ----

int ModeloEditor::SiguienteEditable(int desde, int paso) const {
  // Walks from desde in steps of paso, wrapping at both ends, to a column that is visible,
  // unlocked and has a place on the card. From a locked column 4 of 4 with step 1 it goes on to
  // column 1.
  const int n = NumColumnas();
  if (n <= 0) return 1;
  int c = desde;
  for (int vuelta = 0; vuelta < n; ++vuelta) {
    if (c > n) c = 1;
    if (c < 1) c = n;
    if (!Col(c).Oculta && !Col(c).Bloqueada && LugarEnFicha(c) > 0) return c;
    c += paso;
  }
  // After a full turn without success the starting column comes back, clamped to the range, so the
  // result can be a locked or hidden column.
  return std::clamp(desde, 1, n);
}

int ModeloEditor::PrimeraEditable() const { return SiguienteEditable(1, 1); }
int ModeloEditor::UltimaEditable() const { return SiguienteEditable(NumColumnas(), -1); }

// Leaves the cursor alone on an editable column; otherwise moves it forwards, wrapping past the
// last.
void ModeloEditor::ColumnaEditable() { ColumnaActual = SiguienteEditable(ColumnaActual, 1); }

// ---- Geometry ----

void ModeloEditor::CargarImagenVista() {
  QString ruta = ModoEditor == Vista::Tabla ? ImagenTabla : ImagenFicha;
  // The creation view has its own picture and caption; a record shown from a report keeps the card's.
  if (ModoEditor == Vista::Creacion && !ImagenCreacion.isEmpty()) ruta = ImagenCreacion;
  // The last picture read stays in memory while its file is unchanged: every opening
  // and view switch would otherwise decode it again.
  static QString ultimaRuta;
  static QDateTime ultimaFecha;
  static qint64 ultimoLargo = -1;
  static QImage ultima;
  // And its magnified copy, made once per picture and magnification.
  static QImage ultimaAmpliada;
  static double ultimaEscala = 1;
  if (ruta.isEmpty()) {
    // With no picture set both images are null, which the geometry and frame methods take as the
    // order to draw the frame themselves.
    imagenVista_ = imagenPantalla_ = QImage();
    return;
  }
  const QFileInfo info(ruta);
  // A missing file is remembered with a null time and length -1, so its appearing later changes
  // the key and the picture is read.
  const QDateTime fecha = info.exists() ? info.lastModified() : QDateTime();
  const qint64 largo = info.exists() ? info.size() : -1;
  if (ruta != ultimaRuta || fecha != ultimaFecha || largo != ultimoLargo) {
    ultima = QImage(ruta);
    // The same pixel format as the frame CrearLienzo makes by itself, so both kinds of frame are
    // handled alike.
    if (!ultima.isNull()) ultima = ultima.convertToFormat(QImage::Format_RGB32);
    ultimaRuta = ruta;
    ultimaFecha = fecha;
    ultimoLargo = largo;
    // The magnified copy belongs to the picture just replaced and would otherwise be shown in its
    // place.
    ultimaAmpliada = QImage();
  }
  imagenVista_ = ultima;
  if (EscalaVista == 1 || ultima.isNull()) {
    imagenPantalla_ = ultima;
    return;
  }
  if (ultimaAmpliada.isNull() || ultimaEscala != EscalaVista) {
    ultimaAmpliada = ultima.scaled(Ampliar(ultima.size(), EscalaVista), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The ratio lets painters keep using design measures: a picture 400 wide at scale 1.5 holds
    // 600 pixels but still counts as 400.
    ultimaAmpliada.setDevicePixelRatio(EscalaVista);
    ultimaEscala = EscalaVista;
  }
  imagenPantalla_ = ultimaAmpliada;
}

namespace {
// Window position: centred on the screen, or where asked; never off its top or left.
void Ubicar(EstadoEditor& e) {
  if (e.CentrarVentanaEditor) {
    e.IzquierdaVentana = (e.Pantalla.width() - e.AnchoVentana) / 2;
    e.ArribaVentana = (e.Pantalla.height() - e.AltoVentana) / 2;
  } else {
    e.IzquierdaVentana = e.IzquierdaVentanaEditor;
    e.ArribaVentana = e.ArribaVentanaEditor;
  }
  // Centring a window of 1400 on a screen of 1280 gives -60; held at 0, its left edge and title
  // stay reachable.
  e.IzquierdaVentana = std::max(0, e.IzquierdaVentana);
  e.ArribaVentana = std::max(0, e.ArribaVentana);
}
}  // namespace

// Works from the inside out: page size from the columns, scroll bar beside it, then the picture's
// size if there is one, and last the window and canvas. imagenVista_ must be loaded beforehand,
// since it decides which sizes hold.
void ModeloEditor::AjustarGeometriaTabla() {
  const int H = AltoRenglon;
  AnchoLienzo = 2 + (ColumnasFijas > 0 ? AnchoColumnaFija + 1 : 0);
  for (int c = 1; c <= NumColumnas(); ++c)
    if (!Col(c).Oculta) AnchoLienzo += Col(c).Ancho + 1;
  AltoLienzo = (RenglonesPagina + FilasTitulo) * (H + 1) + 2;
  // The position box stands under the full page: without a picture the canvas keeps
  // room for it.
  if (MostrarPosicion && imagenVista_.isNull()) AltoLienzo += H + 2;
  int ancho = AnchoLienzo, alto = AltoLienzo;

  Barra = EstadoBarra{};
  // The record under the cursor is first visible plus row less 1. With 20 and 3 that is 22; if
  // just 15 records remain, the view goes back to the beginning.
  if (NumRegistros < PrimerRegistroVisible + RegistroActual - 1) PrimerRegistroVisible = RegistroActual = 1;
  if (RenglonesPagina < NumRegistros) {
    Barra.Visible = true;
    Barra.Rect = QRect(AnchoLienzo + IzquierdaLienzo, ArribaLienzo, kAnchoBarraSistema, AltoLienzo);
    Barra.Minimo = 1;
    // The bar counts first visible records, not pages: 50 records at 20 a page end at 31, which
    // shows 31 to 50.
    Barra.Maximo = NumRegistros - RenglonesPagina + 1;
    Barra.CambioPequeno = 1;
    Barra.CambioGrande = RenglonesPagina;
    Barra.Valor = std::clamp(PrimerRegistroVisible, Barra.Minimo, Barra.Maximo);
    ancho += kAnchoBarraSistema;
  }
  if (!imagenVista_.isNull()) {
    // Placed over the picture beside the drawn page, so it must be worked out before the next
    // lines replace the page size with the picture's. It begins one line lower to clear the first
    // caption line.
    Barra.Rect = QRect(AnchoLienzo + IzquierdaLienzo + MargenIzquierdoEditor, ArribaLienzo + MargenSuperiorEditor + H + 2,
                       kAnchoBarraSistema, AltoLienzo - H - 2);
    AnchoLienzo = ancho = imagenVista_.width();
    AltoLienzo = alto = imagenVista_.height();
  }
  RectLienzo = QRect(IzquierdaLienzo, ArribaLienzo, AnchoLienzo, AltoLienzo);
  AnchoVentana = IzquierdaLienzo + ancho + MargenDerechoLienzo;
  AltoVentana = ArribaLienzo + alto + MargenInferiorLienzo;
  Ubicar(*this);
  CrearLienzo();
}

// Builds the card from its widest column: captions and values each get that width, and each
// visible column gets one line. The widths must be known before this runs, and AnchoFicha depends
// on the column recorded here.
void ModeloEditor::AjustarGeometriaFicha() {
  const int H = AltoRenglon;
  ColumnaAnchoFicha = 0;
  int mayor = 0;
  // Component fields from PrimerCampoComponente on are left out, so a wide one does not stretch
  // the whole card.
  for (int k = 1; k <= ColumnasFijas + std::min(NumColumnas(), PrimerCampoComponente - 1); ++k)
    if (AnchoColumna(k) > mayor) {
      mayor = AnchoColumna(k);
      ColumnaAnchoFicha = k;
    }
  // Caption and value side by side plus four pixels for borders and divider: a widest column of
  // 120 gives 244.
  AnchoLienzo = 2 * mayor + 4;
  AltoLienzo = 2;
  for (int c = 1; c <= NumColumnas(); ++c)
    if (!Col(c).Oculta) AltoLienzo += H + SeparacionFicha + 1;
  // Room for the bar is kept even when it is not shown, unlike in the table, so the width does not
  // depend on the record count.
  int ancho = AnchoLienzo + kAnchoBarraSistema, alto = AltoLienzo;

  Barra = EstadoBarra{};
  Barra.Rect = QRect(AnchoLienzo + IzquierdaLienzo, ArribaLienzo, kAnchoBarraSistema, AltoLienzo);
  Barra.Minimo = 1;
  // At least 1 even with no records, because a clamp needs an upper limit not below its lower one.
  Barra.Maximo = std::max(1, NumRegistros);
  RegistroActual = std::max<int32_t>(1, std::min(RegistroActual, NumRegistros));
  Barra.Valor = std::clamp(RegistroActual, Barra.Minimo, Barra.Maximo);
  Barra.Visible = ModoEditor != Vista::Creacion && NumRegistros > 1;
  if (!imagenVista_.isNull()) {
    Barra.Rect = QRect(AnchoLienzo + IzquierdaLienzo + MargenIzquierdoEditor, ArribaLienzo + MargenSuperiorEditor + 2,
                       kAnchoBarraSistema, AltoLienzo - 2);
    AnchoLienzo = ancho = imagenVista_.width();
    AltoLienzo = alto = imagenVista_.height();
  }
  // A designed card may state where its bar goes; that wins over both places worked out above,
  // though the width stays the system's.
  if (FichaPersonalizada && !BarraFichaDisenada.isNull())
    Barra.Rect = QRect(BarraFichaDisenada.x(), BarraFichaDisenada.y(), kAnchoBarraSistema, BarraFichaDisenada.height());
  RectLienzo = QRect(IzquierdaLienzo, ArribaLienzo, AnchoLienzo, AltoLienzo);
  AnchoVentana = std::min(IzquierdaLienzo + ancho + MargenDerechoLienzo, Pantalla.width());
  AltoVentana = std::min(ArribaLienzo + alto + MargenInferiorLienzo, Pantalla.height());
  Ubicar(*this);
  CrearLienzo();
}

// Marco is the empty view and Lienzo the same view with its texts. They begin by sharing one
// image, and the first drawing on either separates them.
void ModeloEditor::CrearLienzo() {
  // A picture covering the whole canvas is the canvas: shared, copied only when drawn on.
  if (!imagenVista_.isNull() && imagenVista_.size() == QSize(AnchoLienzo, AltoLienzo)) {
    Marco = imagenPantalla_;
    Lienzo = Marco;
    return;
  }
  // The canvas holds the view's pixels on screen; a painter on it works in the view's own
  // measures.
  Marco = QImage(Ampliar(QSize(std::max(1, AnchoLienzo), std::max(1, AltoLienzo)), EscalaVista), QImage::Format_RGB32);
  Marco.setDevicePixelRatio(EscalaVista);
  Marco.fill(ColorDesdeValor(ColorFondoEditor));
  // A picture of another size than the canvas is laid at the top left, with the background colour
  // showing where it does not reach.
  if (!imagenPantalla_.isNull()) {
    QPainter p(&Marco);
    p.drawImage(QPointF(0, 0), imagenPantalla_);
  }
  Lienzo = Marco;
}

// Erases by copying back a piece of the empty frame. The target is in view measures but the source
// is in the frame's real pixels: at scale 1.5, the rectangle 10, 20, 30, 16 is read from 15, 30,
// 45, 24.
void ModeloEditor::RestaurarMarco(QPainter& p, const QRect& r) const {
  const double s = EscalaVista;
  p.drawImage(QRectF(r), Marco, QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s));
}

// Magnified here, whereas PrepararFuentes keeps the designed size because the canvas painter
// enlarges its text by itself.
QFont ModeloEditor::FuenteCajaEdicion() const { return Ampliar(FuenteCeldas(), EscalaVista); }

void ModeloEditor::TextoEnCaja(QPainter& p, const QRect& caja, const QString& texto, int alineacion) {
  const QFontMetrics fm = p.fontMetrics();
  const QString t = TextoCortadoEnCaja(caja, texto, fm);
  // XAlineado leaves one pixel free on the right; the extra 1 cancels that, so right-aligned text
  // ends at the box's edge.
  Texto(p, XAlineado(alineacion, caja.x(), caja.width() + 1, fm.horizontalAdvance(t)), caja.y(), t);
}

QString ModeloEditor::TextoCortadoEnCaja(const QRect& caja, const QString& texto, const QFontMetrics& fm) {
  // Whatever was noted for this place goes first. Otherwise a cell redrawn with a shorter text
  // would still show the tooltip of the longer one.
  std::erase_if(textosCortados_, [&caja](const auto& t) { return t.first.intersects(caja); });
  const QString t = fm.elidedText(texto, Qt::ElideRight, caja.width());
  if (t != texto) textosCortados_.emplace_back(caja, texto);
  return t;
}

QString ModeloEditor::TextoEnteroEn(const QPoint& punto) const {
  // An empty answer means that no shortened text lies under the point.
  for (const auto& [caja, texto] : textosCortados_)
    if (caja.contains(punto)) return texto;
  return {};
}

// ---- Frames ----

void ModeloEditor::DibujarMarcoTabla() {
  // Starts again from the background or the picture, so a frame can be redrawn after its columns
  // change. Painting on Marco gives it its own pixels and leaves the cached picture untouched.
  CrearLienzo();
  QPainter p(&Marco);
  const int H = AltoRenglon;
  // Lower edge of the caption band: two caption lines of height 16 give 35, the grid line above
  // the first row.
  const int banda = FilasTitulo * (H + 1) + 1;
  // The page's own height: the strip kept below it for the position box has no lines.
  const int AltoLienzo = std::min(this->AltoLienzo, (RenglonesPagina + FilasTitulo) * (H + 1) + 2);
  // A picture brings its own lines and bands, so none are drawn over it. AltoLienzo is from here
  // on the local height, which hides the member of the same name.
  if (imagenVista_.isNull()) {
    // Record-number column and the caption band.
    int x = 1;
    if (ColumnasFijas > 0) {
      Relleno(p, x, 1, x + AnchoColumnaFija + 1, AltoLienzo, ColorFondoTitulosEditor);
      x += AnchoColumnaFija + 1;
    }
    const int izquierdaDatos = x;
    Relleno(p, 1, 1, AnchoLienzo, banda, ColorFondoTitulosEditor);
    Rectangulo(p, 1, 1, AnchoLienzo - 1, AltoLienzo - 1, 0);
    // Visible widths in screen order, the fixed column first, so that relief and dividers walk the
    // same positions without testing for hidden columns.
    std::vector<int> anchos;
    if (ColumnasFijas > 0) anchos.push_back(AnchoColumnaFija);
    for (int c = 1; c <= NumColumnas(); ++c)
      if (!Col(c).Oculta) anchos.push_back(Col(c).Ancho);
    // White on the left and top edges and grey on the right and bottom ones make the captions look
    // raised. This goes before the dividers, which then cover the pixels where both meet.
    if (RelieveEditor) {
      Linea(p, 2, 2, AnchoLienzo, 2, 0xFFFFFF);
      Linea(p, 2, banda - 1, AnchoLienzo, banda - 1, 0x808080);
      int xr = 2;
      for (int w : anchos) {
        Linea(p, xr, 1, xr, banda, 0xFFFFFF);
        Linea(p, xr + w - 1, 1, xr + w - 1, banda, 0x808080);
        xr += w + 1;
      }
      if (ColumnasFijas > 0)
        for (int r = 1; r <= RenglonesPagina; ++r) {
          const int y0 = 1 + (r + FilasTitulo - 1) * (H + 1), y1 = y0 + H + 1;
          Linea(p, 2, y0 + 1, 2, y1 - 2, 0xFFFFFF);
          Linea(p, 2, y0 + 1, AnchoColumnaFija, y0 + 1, 0xFFFFFF);
          Linea(p, AnchoColumnaFija, y0 + 1, AnchoColumnaFija, y1 - 2, 0x808080);
          Linea(p, 2, y1 - 2, AnchoColumnaFija, y1 - 2, 0x808080);
        }
    }
    // Dividers, then the grid lines of the data area.
    int xd = 1;
    // Stops before the last width, whose right edge is the outer border. Adding 1 to k, instead of
    // taking 1 from an unsigned size, also keeps the loop from running on an empty list.
    for (size_t k = 0; k + 1 < anchos.size(); ++k) {
      xd += anchos[k] + 1;
      Linea(p, xd, 1, xd, AltoLienzo - 1, ColorDivisionesEditor);
    }
    Rectangulo(p, 1, 1, AnchoLienzo - 1, banda, ColorDivisionesEditor);
    // Row lines are first drawn across the whole width in the division colour. The passes below
    // repaint the data part in the grid colour, so captions and record numbers keep the division
    // colour; the order matters.
    for (int r = FilasTitulo; r <= FilasTitulo + RenglonesPagina - 1; ++r)
      Linea(p, 1, 1 + r * (H + 1), AnchoLienzo - 1, 1 + r * (H + 1), ColorDivisionesEditor);
    xd = 1;
    for (size_t k = 0; k + 1 < anchos.size(); ++k) {
      xd += anchos[k] + 1;
      Linea(p, xd, banda + 1, xd, AltoLienzo - 2, ColorLineasEditor);
    }
    // Begins one line further down than the pass above, so the line closing the caption band keeps
    // its colour.
    for (int r = FilasTitulo + 1; r <= FilasTitulo + RenglonesPagina - 1; ++r)
      Linea(p, izquierdaDatos + 1, 1 + r * (H + 1), AnchoLienzo - 2, 1 + r * (H + 1), ColorLineasEditor);
  }
  if (imagenVista_.isNull() || TitulosSobreImagen) {
    PrepararFuente(p, 2);
    for (int k = 1; k <= FilasTitulo; ++k) {
      const int y = MargenSuperiorEditor + 2 + (k - 1) * (H + 1);
      int x = MargenIzquierdoEditor + 2;
      if (ColumnasFijas > 0) {
        // The fixed column has a single caption, shown on the first caption line; the other lines
        // leave its place blank.
        if (k == 1) Texto(p, x, y, RecortarTextoLienzo(TituloColumnaFija, AnchoColumnaFija, true));
        x += AnchoColumnaFija + 1;
      }
      for (int c = 1; c <= NumColumnas(); ++c) {
        if (Col(c).Oculta) continue;
        const QString t = RecortarTextoLienzo(Col(c).Titulo(k), Col(c).Ancho, true);
        // Captions follow the alignment of their column's data, measured on the shortened text.
        const int xt = XAlineado(Col(c).Alineacion, x, Col(c).Ancho, p.fontMetrics().horizontalAdvance(t));
        Texto(p, xt, y, t);
        x += Col(c).Ancho + 1;
      }
    }
  }
  // The painter is closed before the assignment: an image still being painted on is copied in full
  // instead of shared.
  p.end();
  Lienzo = Marco;
}

void ModeloEditor::DibujarMarcoFicha() {
  CrearLienzo();
  QPainter p(&Marco);
  // P is the distance between two fields, the same step that YCampoFicha uses. If they differed,
  // values would drift from their captions line by line.
  const int H = AltoRenglon, W = AnchoFicha(), P = H + SeparacionFicha + 1;
  int n = 0;
  for (int c = 1; c <= NumColumnas(); ++c)
    if (!Col(c).Oculta) ++n;
  if (imagenVista_.isNull()) {
    Relleno(p, 1, 1, W + 2, n * P, ColorFondoTitulosEditor);
    Rectangulo(p, 1, 1, AnchoLienzo - 1, AltoLienzo - 1, 0);
    for (int i = 0; i < n; ++i) {
      const int arriba = 1 + i * P, abajo = arriba + P;
      Linea(p, 1, abajo, W + 2, abajo, ColorDivisionesEditor);
      if (RelieveEditor) {
        // The whole outline goes in white and then the right and bottom sides are covered in grey,
        // so the order gives the raised look.
        Rectangulo(p, 2, arriba + 1, W + 1, abajo - 1, 0xFFFFFF);
        Linea(p, W + 1, arriba + 1, W + 1, abajo - 1, 0x808080);
        Linea(p, 2, abajo - 1, W + 1, abajo - 1, 0x808080);
      }
      Linea(p, W + 2, abajo, 2 * W + 3, abajo, ColorLineasEditor);
    }
    Linea(p, W + 2, 2, W + 2, AltoLienzo, ColorDivisionesEditor);
  }
  if (imagenVista_.isNull() || TitulosSobreImagen) {
    PrepararFuente(p, 2);
    int y = MargenSuperiorEditor + 1;
    for (int c = 1; c <= NumColumnas(); ++c) {
      if (Col(c).Oculta) continue;
      const QString t = Col(c).Titulo(1);
      // On a drawn card captions start at the left edge; over a picture they end just before the
      // value column, whatever their length.
      int x = imagenVista_.isNull() ? MargenIzquierdoEditor + 2
                                    : W + MargenIzquierdoEditor - p.fontMetrics().horizontalAdvance(t);
      // A designed card: the caption just left of where its field stands.
      if (FichaPersonalizada && !imagenVista_.isNull()) x = Col(c).XFicha - 3 - p.fontMetrics().horizontalAdvance(t);
      Texto(p, x, FichaPersonalizada ? Col(c).YFicha - 1 : y, t);
      y += P;
    }
  }
  p.end();
  Lienzo = Marco;
}

// ---- Drawing ----

// In the font and pen the caller set for the row (PrepararFuente 3 when negrita, else 1):
// setting them per cell would make the painter look its font up again for every text.
void ModeloEditor::DibujarTextoCelda(QPainter& p, int renglon, int columna, int x, int y, bool negrita) {
  const ColumnaEditor& col = Col(columna);
  const QFontMetrics& fm = Metricas(negrita ? 3 : 1);
  QString t = Q(TextoCelda(renglon, columna));
  // Figures go to DibujarTextoEntero without passing through TextoCortadoEnCaja, so they add
  // nothing to the tooltip texts.
  if (EsFormatoCifra(col.Formato)) {
    if (t.isEmpty()) return;
    const QRect caja = CajaCifra(x, y, col.Ancho);
    if (imagenVista_.isNull()) p.fillRect(QRect(caja.x(), y, caja.width(), AltoRenglon), ColorDesdeValor(ColorFondoEditor));
    DibujarTextoEntero(p, caja, t, col.Alineacion);
    return;
  }
  // A text longer than its column ends in "…" inside it; the tooltip tells it whole.
  t = TextoCortadoEnCaja(QRect(x, y, col.Ancho - 1, AltoRenglon), t, fm);
  const int ancho = fm.horizontalAdvance(t);
  const int xt = XAlineado(col.Alineacion, x, col.Ancho, ancho);
  // Tested after the fitting call, so that an emptied cell still has its old tooltip text removed.
  if (t.isEmpty()) return;
  // The background is cleared just behind the letters, and not over a picture, where it would
  // leave a patch.
  if (imagenVista_.isNull()) p.fillRect(QRect(xt, y, ancho, AltoRenglon), ColorDesdeValor(ColorFondoEditor));
  Texto(p, xt, y, t);
}

QString ModeloEditor::TextoPosicion() const {
  // In the table RegistroActual is a row of the page, so the record number has to be asked for; on
  // the card it is the record number already.
  const int32_t n = ModoEditor == Vista::Tabla ? RegistroEnCursor() : RegistroActual;
  const QString blanco = PosicionConBlancos ? QStringLiteral(" ") : QString();
  return QStringLiteral("[ ") + blanco + QString::number(n) + QStringLiteral(" / ") + blanco +
         QString::number(NumRegistros) + QStringLiteral(" ]");
}

void ModeloEditor::DibujarPosicion(QPainter& p) {
  const QRect r = RectPosicion();
  // The box is filled anew at each call because UbicarCajaEdicion redraws it alone when the cursor
  // moves, and the old number would show through.
  p.fillRect(r, ColorDesdeValor(ColorFondoInfo));
  PrepararFuente(p, 1);
  p.setPen(ContrasteInfo(ColorFondoInfo));
  Texto(p, r.x(), r.y(), TextoPosicion());
}

void ModeloEditor::DibujarTabla() {
  // Putting back the empty frame wipes the previous page's texts, so nothing has to be erased cell
  // by cell.
  CopiarMarco(Lienzo, Marco);
  QPainter p(&Lienzo);
  DibujarTextosTabla(p);
}

void ModeloEditor::DibujarTextosTabla(QPainter& p) {
  // The page is drawn whole, so no note of a shortened text from the previous page may survive.
  textosCortados_.clear();
  if (ColumnasFijas > 0) {
    PrepararFuente(p, 2);
    for (int r = 1; r <= RenglonesVisibles; ++r) {
      const QString t = RecortarTextoLienzo(QStringLiteral(" %1").arg(PrimerRegistroVisible + r - 1), AnchoColumnaFija, true);
      const int y = (r + FilasTitulo - 1) * (AltoRenglon + 1) + 2;
      // Right-aligned numbers end at the fixed column's edge; otherwise they start at 2 with the
      // leading blank as their margin.
      const int x = AlineacionColumnaFija == 1 ? AnchoColumnaFija + 1 - p.fontMetrics().horizontalAdvance(t) : 2;
      Texto(p, x, y, t);
    }
  }
  PrepararFuente(p, 1);
  // Bounded by the rows loaded as well as by the rows expected, since the two may differ.
  for (int r = 1; r <= RenglonesVisibles && size_t(r) <= CeldasEditor.size(); ++r) {
    // Each loaded row carries one cell beyond its columns; an M there marks the record, which is
    // drawn in bold.
    const bool marcado = CeldasEditor[size_t(r - 1)][size_t(NumColumnas())] == "M";
    PrepararFuente(p, marcado ? 3 : 1);
    int x = XColumna(1);
    for (int c = 1; c <= NumColumnas(); ++c) {
      if (Col(c).Oculta) continue;
      DibujarTextoCelda(p, r, c, x, YRenglon(r), marcado);
      x += Col(c).Ancho + 1;
    }
  }
  if (MostrarPosicion) DibujarPosicion(p);
  // Row and column 0 tell the hook that the whole view was drawn; DibujarCelda passes real numbers
  // for a single cell.
  if (Ganchos.Dibujar) Ganchos.Dibujar(p, 0, 0);
  ColumnaEditable();
}

void ModeloEditor::DibujarFicha() {
  CopiarMarco(Lienzo, Marco);
  QPainter p(&Lienzo);
  DibujarTextosFicha(p);
}

void ModeloEditor::DibujarTextosFicha(QPainter& p) {
  // Cleared before the early return, so a card without a record offers no tooltips from the
  // previous one.
  textosCortados_.clear();
  if (CeldasEditor.empty()) return;
  PrepararFuente(p, 1);
  const int H = AltoRenglon, W = AnchoFicha();
  const int x = W + MargenIzquierdoEditor + 3;
  int y = MargenSuperiorEditor + 2;
  if (NumRegistros > 0) DibujarCabeceraFicha(p);
  // The information area beside the values, where amounts and dates are echoed.
  if (const QRect area = AreaEcoFicha(); !area.isEmpty()) {
    p.fillRect(area, ColorDesdeValor(ColorFondoInfo));
    p.setPen(ColorDesdeValor(ColorDivisionesEditor));
    p.drawRect(area.adjusted(0, 0, -1, -1));
  }
  for (int c = 1; c <= NumColumnas(); ++c) {
    const ColumnaEditor& col = Col(c);
    if (col.Oculta) continue;
    // A field may be shown in the place of another: position comes from the column lugar, while
    // text, width and format stay with the field itself. A place of 0 keeps it off the card.
    const int lugar = LugarEnFicha(c);
    if (lugar == 0) continue;
    // A designed card gives every field its own width, as the edit box takes it there.
    const int w = c < PrimerCampoComponente && !FichaPersonalizada ? W : col.Ancho;
    int xc = x, yc = y;
    if (FichaPersonalizada) {
      xc = Col(lugar).XFicha;
      yc = Col(lugar).YFicha;
    }
    const std::string celda = CeldasEditor[0][size_t(c - 1)];
    const QString texto = Q(TextoCelda(1, c));
    // Fields of several lines exist on designed cards alone, and they get no echo beside them.
    if (FichaPersonalizada && col.LineasCampo > 0) {
      // In the data colour: the echo of the field before may have left the pen white.
      p.setPen(ColorDesdeValor(ColorTextoEditor));
      DibujarLineasCampo(p, xc, yc, w, col.LineasCampo, texto);
      if (!FichaPersonalizada) y = yc + col.LineasCampo * H;
    } else {
      p.setPen(ColorDesdeValor(ColorTextoEditor));
      if (EsFormatoCifra(col.Formato)) {
        DibujarTextoEntero(p, CajaCifra(xc, yc, w), texto, col.Alineacion);
      } else {
        const QString t = TextoCortadoEnCaja(QRect(xc, yc, w - 1, H), texto, p.fontMetrics());
        Texto(p, XAlineado(col.Alineacion, xc, w, p.fontMetrics().horizontalAdvance(t)), yc, t);
      }
      DibujarEcoFicha(p, c, xc + w, yc);
      if (!FichaPersonalizada) y += H;
    }
    if (!FichaPersonalizada) y += SeparacionFicha + 1;
  }
  // The description of the code in the linked column.
  if (ColumnaReferencia >= 1 && ColumnaReferencia <= NumColumnas() && IndiceReferencia && !RutaVinculo.isEmpty()) {
    const std::string codigo = CeldasEditor[0][size_t(ColumnaReferencia - 1)];
    // The code leads to a record number through the index, and that record holds the description.
    // A blank code or one not found gives 0, and the description box is then not drawn.
    const int32_t n = codigo.empty() ? 0 : IndiceBuscarCodigo(*IndiceReferencia, codigo);
    std::string reg;
    if (n > 0 && LeerRegistro(RutaVinculo, LargoRegistroVinculo, n, &reg)) {
      const QRect caja(IzquierdaDescripcionVinculo, ArribaDescripcionVinculo, AnchoDescripcionVinculo, H);
      const QString d = TextoCortadoEnCaja(
          caja.adjusted(0, 0, -1, 0), Q(RecortarEspacios(LeerCampo(reg, {InicioDescripcionVinculo, LargoDescripcionVinculo}))),
          p.fontMetrics());
      p.fillRect(caja, ColorDesdeValor(ColorFondoInfo));
      p.setPen(ColorDesdeValor(ColorTextoEditor));
      Texto(p, IzquierdaDescripcionVinculo, ArribaDescripcionVinculo, d);
    }
  }
  // The mark of the record in the 1 x 1 view.
  if (ModoEditor == Vista::Ficha && MostrarMarcaFicha) {
    // This square of 14 by 14 is also what ClicEditor tests for clicks; moving it here means
    // changing the limits there.
    const QRect r(PosXMarcaFicha + 2, PosYMarcaFicha + 10, 14, 14);
    p.fillRect(r, Qt::white);
    Rectangulo(p, r.left(), r.top(), r.right() + 1, r.bottom() + 1, 0);
    if (CeldasEditor[0][size_t(NumColumnas())] == "M") p.fillRect(r.adjusted(3, 3, -3, -3), Qt::black);
    if (!TextoMarcaFicha.isEmpty()) {
      PrepararFuente(p, 2);
      p.setPen(Qt::black);
      const QFontMetrics& fm = p.fontMetrics();
      // The caption ends four pixels left of the square, so a longer text grows to the left.
      const int x = r.left() - 4 - fm.horizontalAdvance(TextoMarcaFicha);
      p.drawText(x, r.top() + (r.height() - fm.height()) / 2 + fm.ascent(), TextoMarcaFicha);
    }
  }
  if (Ganchos.Dibujar) Ganchos.Dibujar(p, 0, 0);
  ColumnaEditable();
}

namespace {
// Tells which columns have an echo: the date format of eight F, or an amount format with a # in
// it. AreaEcoFicha sizes its area by this test and DibujarEcoFicha picks its text by the same
// formats, so a new echo format must be added to both.
bool ColumnaConEco(const ColumnaEditor& col) {
  const std::string formato(RecortarEspacios(col.Formato));
  return formato == "FFFFFFFF" || formato.find('#') != std::string::npos;
}
}  // namespace

QString ModeloEditor::TextoCabeceraFicha() {
  // The last record is read when no code is known yet or the index no longer finds it; otherwise
  // the remembered pair serves, sparing a file read at each drawing.
  if (MostrarUltimoCodigo && ConIndiceCodigos &&
      (UltimoCodigo.empty() || IndiceBuscarCodigo(IndiceCodigosEditor, UltimoCodigo) == 0)) {
    const std::string ultimo = LeerRegistroEditor(NumRegistros);
    UltimoCodigo = std::string(RecortarEspacios(LeerCampo(ultimo, {InicioCodigo, LargoCodigo})));
    if (NumColumnas() >= 2)
      UltimaDescripcion = std::string(RecortarEspacios(LeerCampo(ultimo, {Col(2).InicioCampo, Col(2).LargoCampo})));
  }
  QString cabecera = QStringLiteral("%1 / %2").arg(RegistroActual).arg(NumRegistros);
  if (MostrarUltimoCodigo) cabecera += QStringLiteral("    [") + Q(UltimoCodigo) + QStringLiteral(" - ") + Q(UltimaDescripcion) + u']';
  return cabecera;
}

QRect ModeloEditor::CajaCabeceraFicha() const {
  // From the value column to the frame's right border, a few pixels clear of it.
  const int x = AnchoFicha() + MargenIzquierdoEditor + 3, y = MargenSuperiorEditor + 2 - AltoRenglon - 1;
  // Without a known frame border the heading runs to the canvas edge; the width is then held at 0
  // if the border lies left of the values.
  const int derecha = DerechaMarcoFicha > 0 ? DerechaMarcoFicha - 4 : AnchoLienzo;
  return QRect(x, y, std::max(0, derecha - x), AltoRenglon);
}

void ModeloEditor::DibujarCabeceraFicha(QPainter& p) { TextoEnCaja(p, CajaCabeceraFicha(), TextoCabeceraFicha()); }

QRect ModeloEditor::AreaEcoFicha() const {
  // No shared area in the table, nor on a designed card, where each echo draws its own background.
  if (FichaPersonalizada || ModoEditor == Vista::Tabla) return {};
  int primera = 0, ultima = 0;
  for (int c = 1; c <= NumColumnas(); ++c) {
    if (Col(c).Oculta || !ColumnaConEco(Col(c))) continue;
    if (primera == 0) primera = c;
    ultima = c;
  }
  if (primera == 0) return {};
  const int W = AnchoFicha();
  // Wide enough for the longest amount the echo pattern is expected to show, plus a small margin.
  const int ancho = QFontMetrics(FuenteCeldas()).horizontalAdvance(QStringLiteral("999,999,999,999.00")) + 8;
  const int arriba = YCampoFicha(primera) - 2, abajo = YCampoFicha(ultima) + AltoRenglon + 2;
  // Reaches from the first echoing field to the last, taking in those between. It begins 20 pixels
  // after the values and DibujarEcoFicha writes at 24, so the text stands 4 pixels inside.
  return QRect(W + MargenIzquierdoEditor + 3 + W + 20, arriba, ancho, abajo - arriba);
}

void ModeloEditor::DibujarEcoFicha(QPainter& p, int columna, int x, int y) {
  // The echo beside the value: a date with its separators, an amount with thousands, on
  // the information area in its contrast colour.
  if (SinEcoFicha) return;
  const ColumnaEditor& col = Col(columna);
  const std::string formato(RecortarEspacios(col.Formato));
  const std::string& celda = CeldasEditor[0][size_t(columna - 1)];
  const double v = ConvertirEnNumero(celda);
  QString eco;
  // Blank, zero and negative values get no echo.
  if (v > 0) {
    if (formato == "FFFFFFFF") eco = Q(FormatearFecha(celda, "/"));
    else if (formato.find('#') != std::string::npos) eco = Q(FormatearPatron(v, "###,###,###,###.00"));
  }
  // The field's strip is cleared before the test for an empty echo, so that a value deleted by the
  // user also takes its old echo away.
  const QRect area = AreaEcoFicha();
  if (!area.isEmpty() && ColumnaConEco(col) && !FichaPersonalizada)
    p.fillRect(QRect(area.left() + 1, y, area.width() - 2, AltoRenglon), ColorDesdeValor(ColorFondoInfo));
  if (eco.isEmpty()) return;
  if (area.isEmpty() || FichaPersonalizada)
    p.fillRect(QRect(x + 24, y, p.fontMetrics().horizontalAdvance(eco) + 2, AltoRenglon), ColorDesdeValor(ColorFondoInfo));
  // The pen stays in the contrast colour afterwards, which is why callers set the data colour
  // again before the next field.
  p.setPen(ContrasteInfo(ColorFondoInfo));
  Texto(p, x + 24, y, eco);
}

void ModeloEditor::DibujarLineasCampo(QPainter& p, int x, int y, int ancho, int lineas, const QString& texto) {
  // Wraps the text to the field's width with the painter's own measures. The field needs at least
  // one line, which callers ensure by testing LineasCampo first.
  std::vector<QString> l = AjustarTextoAncho(texto, ancho, MedidorPintor(p));
  const QRect caja(x, y, ancho - 1, lineas * AltoRenglon);
  std::erase_if(textosCortados_, [&caja](const auto& t) { return t.first.intersects(caja); });
  if (int(l.size()) > lineas) {
    // More than the box holds: its last line ends in "…", the tooltip tells it whole.
    QString resto = l[size_t(lineas - 1)];
    // The lines left over are joined to the last visible one, so that the cut falls at the width
    // of the box and not at an earlier line end.
    for (size_t i = size_t(lineas); i < l.size(); ++i) resto += u' ' + l[i];
    l.resize(size_t(lineas));
    QString ultima = p.fontMetrics().elidedText(resto, Qt::ElideRight, ancho - 1);
    // Short leftover lines may fit once joined, and elidedText then adds no mark; it is appended
    // here, cutting again if it does not fit.
    if (!ultima.endsWith(u'…')) ultima = p.fontMetrics().elidedText(ultima + QStringLiteral(" …"), Qt::ElideRight, ancho - 1);
    l.back() = ultima;
    textosCortados_.emplace_back(caja, texto);
  }
  for (size_t i = 0; i < l.size(); ++i) Texto(p, x, y + int(i) * AltoRenglon, l[i]);
}

void ModeloEditor::DibujarCelda(int renglon, int columna) {
  // Bad columns, hidden ones and an empty page are ignored, so callers can pass the cursor without
  // testing it.
  if (columna < 1 || columna > NumColumnas() || Col(columna).Oculta || CeldasEditor.empty()) return;
  QPainter p(&Lienzo);
  PrepararFuente(p, 1);
  const ColumnaEditor& col = Col(columna);
  if (ModoEditor == Vista::Tabla) {
    if (renglon < 1 || renglon > RenglonesVisibles) return;
    const int x = XColumna(columna), y = YRenglon(renglon);
    // The cell is cleared back to the frame, picture and all, as the page drawing shows it.
    RestaurarMarco(p, QRect(x, y, col.Ancho - 1, AltoRenglon - 1));
    // The mark is looked up again, or a single redrawn cell would lose the bold type of its row.
    const bool marcado = CeldasEditor[size_t(renglon - 1)][size_t(NumColumnas())] == "M";
    PrepararFuente(p, marcado ? 3 : 1);
    DibujarTextoCelda(p, renglon, columna, x, y, marcado);
    // The hook runs after the text, as in the drawing of the whole page, so that what it adds
    // stays on top.
    if (Ganchos.Dibujar) Ganchos.Dibujar(p, renglon, columna);
    return;
  }
  if (LugarEnFicha(columna) == 0) return;
  DibujarCampoFicha(p, columna);
  if (Ganchos.Dibujar) Ganchos.Dibujar(p, renglon, columna);
}

// Redraws one field on the card already shown. Position, width, wrapping and echo follow the same
// rules as DibujarTextosFicha, and the two must stay equal or a redrawn field would jump.
void ModeloEditor::DibujarCampoFicha(QPainter& p, int columna) {
  if (ModoEditor == Vista::Tabla || columna < 1 || columna > NumColumnas() || Col(columna).Oculta ||
      CeldasEditor.empty())
    return;
  const ColumnaEditor& col = Col(columna);
  const int W = AnchoFicha();
  const int w = columna < PrimerCampoComponente && !FichaPersonalizada ? W : col.Ancho;
  int x = W + MargenIzquierdoEditor + 3, y = YCampoFicha(columna);
  const int lugar = LugarEnFicha(columna);
  if (lugar == 0) return;
  if (FichaPersonalizada) {
    x = Col(lugar).XFicha;
    y = Col(lugar).YFicha;
  }
  p.setFont(FuenteCeldas());
  p.setPen(ColorDesdeValor(ColorTextoEditor));
  if (FichaPersonalizada && col.LineasCampo > 0) {
    // A field of several lines is cleared and wrapped whole, as the card draws it.
    RestaurarMarco(p, QRect(x, y, w - 1, col.LineasCampo * AltoRenglon - 1));
    DibujarLineasCampo(p, x, y, w, col.LineasCampo, Q(TextoCelda(1, columna)));
    return;
  }
  RestaurarMarco(p, QRect(x, y, w - 1, AltoRenglon - 1));
  if (EsFormatoCifra(col.Formato)) {
    DibujarTextoEntero(p, CajaCifra(x, y, w), Q(TextoCelda(1, columna)), col.Alineacion);
  } else {
    const QString t = TextoCortadoEnCaja(QRect(x, y, w - 1, AltoRenglon), Q(TextoCelda(1, columna)), p.fontMetrics());
    Texto(p, XAlineado(col.Alineacion, x, w, p.fontMetrics().horizontalAdvance(t)), y, t);
  }
  // The echo is redrawn with its value, since a change in one makes the other out of date.
  DibujarEcoFicha(p, columna, x + w, y);
}

bool ModeloEditor::ValidarCeldaRedibujando(int columna, bool mostrarMensajes) {
  // With no check installed the cell counts as valid.
  if (!Ganchos.ValidarCelda) return true;
  bool ok = true;
  RedibujandoLoQueCambie([&] { ok = Ganchos.ValidarCelda(columna, mostrarMensajes); });
  return ok;
}

void ModeloEditor::RedibujandoLoQueCambie(const std::function<void()>& revision) {
  if (ModoEditor == Vista::Tabla || CeldasEditor.empty()) {
    revision();
    return;
  }
  // A real copy, not a reference: the check may write to these very cells, and the comparison
  // needs their earlier texts.
  const std::vector<std::string> antes = CeldasEditor[0];
  revision();
  // What the check wrote into other cells of the card shows at once.
  const std::vector<std::string>& despues = CeldasEditor[0];
  // Limited by both lengths, because the check could leave the row with another number of cells.
  for (int c = 1; c <= NumColumnas() && size_t(c) <= despues.size() && size_t(c) <= antes.size(); ++c)
    if (despues[size_t(c - 1)] != antes[size_t(c - 1)]) DibujarCelda(1, c);
}

// ---- Showing, refreshing, the edit box ----

void ModeloEditor::ActivarEditor() {
  // A second call while active does nothing. The order below matters: the frame must exist before
  // the cells are drawn on it, and the box is placed over cells already loaded.
  if (EditorActivado) return;
  if (ModoEditor == Vista::Tabla) DibujarMarcoTabla();
  else DibujarMarcoFicha();
  RefrescarEditor(-1);
  UbicarCajaEdicion();
  Caja.Visible = true;
  EditorActivado = true;
}

// With 0 the loaded cells are drawn again; any other value loads them anew. The value -1 also
// leaves the edit box alone, for callers that place it themselves afterwards.
void ModeloEditor::RefrescarEditor(int recargar) {
  if (ModoEditor == Vista::Tabla) {
    if (recargar != 0) CargarRenglones(PrimerRegistroVisible);
    DibujarTabla();
  } else {
    if (recargar != 0) CargarRenglones(RegistroActual);
    DibujarFicha();
  }
  if (recargar != -1) UbicarCajaEdicion();
}

void ModeloEditor::UbicarCajaEdicion() {
  if (NumColumnas() == 0) return;
  // The cursor may rest on a column that cannot be edited, so it is moved before its place and
  // text are taken.
  ColumnaEditable();
  const ColumnaEditor& col = Col(ColumnaActual);
  const int H = AltoRenglon;
  if (ModoEditor == Vista::Tabla) {
    // The box starts where the cell's text does.
    const int sangria = col.SangriaBlancos > 0 ? Metricas(1).horizontalAdvance(QString(col.SangriaBlancos, u' ')) : 0;
    // The box gives up on its width what the indent takes: an indent of 6 in a column of 60 leaves
    // 54, and the right edge stays put.
    Caja.Rect = QRect(XColumna(ColumnaActual) + sangria, YRenglon(RegistroActual), col.Ancho - sangria, H);
    Caja.Multilinea = false;
    if (MostrarPosicion) {
      // The cursor has moved, so the record number shown under the page is brought up to date.
      QPainter p(&Lienzo);
      DibujarPosicion(p);
    }
  } else if (FichaPersonalizada) {
    // A field without a place gives 0, but columns count from 1; the floor keeps the lookup valid.
    const ColumnaEditor& lugar = Col(std::max(1, LugarEnFicha(ColumnaActual)));
    Caja.Rect = QRect(lugar.XFicha, lugar.YFicha, col.Ancho, col.LineasCampo > 0 ? col.LineasCampo * H : H - 1);
    Caja.Multilinea = col.LineasCampo > 1;
  } else {
    const int W = AnchoFicha();
    Caja.Rect = QRect(W + MargenIzquierdoEditor + 3, YCampoFicha(ColumnaActual),
                      ColumnaActual < PrimerCampoComponente ? W : col.Ancho, H - 1);
    Caja.Multilinea = false;
  }
  // A number cell takes whatever is typed: one its field cannot hold is refused with a
  // message when the cell is left (GuardarCelda), never cut short while typing.
  Caja.LargoMaximo = ClaseDeCelda(ColumnaActual) != ClaseCelda::Texto ? 0 : int(col.Formato.size());
  Caja.Texto = Q(TextoCelda(RegistroActual, ColumnaActual));
  Caja.Cursor = int(Caja.Texto.size());
  Caja.Ayuda = Caja.Texto;
  // Arriving on a cell selects its text, so that typing replaces it (a full field takes no more).
  Caja.SeleccionarTodo = true;
  Caja.ColorFondo = ModoNavegacion ? ColorFondoCaja : ColorFondoEditor;
  Caja.ColorTexto = ColorTextoCaja;
}

// ---- Scroll bar ----

void ModeloEditor::FijarBarra(int valor) {
  // Scrolling is switched off while the value is set, so a change reported by the bar does not
  // come back through CambioBarraEditor as a move by the user.
  DesplazamientoActivo = false;
  Barra.Valor = std::clamp(valor, Barra.Minimo, std::max(Barra.Minimo, Barra.Maximo));
  DesplazamientoActivo = ModoEditor != Vista::Creacion;
}

// Fits the bar to the current record count, as needed after records are added or removed. The
// creation view matches neither branch and keeps its limits.
void ModeloEditor::AjustarBarraEditor() {
  DesplazamientoActivo = false;
  if (ModoEditor == Vista::Tabla) {
    RenglonesVisibles = std::min<int32_t>(RenglonesPagina, NumRegistros);
    // A page that is not full gets a shorter bar: 5 rows and one caption line of height 16 give
    // 86. With a picture the height is left alone.
    if (imagenVista_.isNull()) Barra.Rect.setHeight((RenglonesVisibles + FilasTitulo) * (AltoRenglon + 1) - AltoRenglon);
    Barra.Visible = RenglonesVisibles < NumRegistros;
    Barra.Minimo = 1;
    Barra.Maximo = std::max(1, NumRegistros - RenglonesVisibles + 1);
    Barra.CambioGrande = std::max(1, RenglonesVisibles);
  } else if (ModoEditor == Vista::Ficha) {
    RenglonesVisibles = 1;
    Barra.Visible = NumRegistros > 1;
    Barra.Minimo = 1;
    Barra.Maximo = std::max(1, NumRegistros);
  }
  Barra.Valor = std::clamp(Barra.Valor, Barra.Minimo, Barra.Maximo);
  DesplazamientoActivo = ModoEditor != Vista::Creacion;
}

void ModeloEditor::CambioBarraEditor(int valor) {
  if (DesplazamientoActivo && ModoEditor != Vista::Creacion) {
    // The typed text is put away and the page saved before the move, because RefrescarEditor loads
    // other records into the same cells.
    Almacenar();
    // A page that does not pass its checks keeps the view where it is.
    if (!Grabar()) {
      // The bar has already moved under the user's hand, so it is returned to the position the
      // view still shows.
      FijarBarra(ModoEditor == Vista::Tabla ? PrimerRegistroVisible : RegistroActual);
      return;
    }
    Barra.Valor = valor;
    if (ModoEditor == Vista::Tabla) PrimerRegistroVisible = valor;
    else RegistroActual = valor;
    RefrescarEditor(-1);
    UbicarCajaEdicion();
  }
  DesplazamientoActivo = ModoEditor != Vista::Creacion;
}

void ModeloEditor::IrARegistro(int32_t n, int columna) {
  if (ModoEditor == Vista::Tabla) {
    const int rv = std::max(1, RenglonesVisibles);
    // Pages start at fixed records. With 10 rows and 100 records, record 25 falls on the page from
    // 21, in row 5; with 25 records that page would overrun, so it starts at 16 and the record
    // stands in row 10. CambiarVistaEditor repeats this sum.
    int32_t primero = rv * ((n - 1) / rv) + 1;
    if (primero + rv - 1 > NumRegistros) primero = std::max(1, NumRegistros - rv + 1);
    PrimerRegistroVisible = primero;
    RegistroActual = n - PrimerRegistroVisible + 1;
    FijarBarra(PrimerRegistroVisible);
  } else if (ModoEditor == Vista::Ficha) {
    RegistroActual = n;
    FijarBarra(n);
  }
  ColumnaActual = columna;
  // The cells are loaded anew here without saving first, so pending edits must be stored before
  // the call.
  RefrescarEditor(-1);
  UbicarCajaEdicion();
}

// ---- Mouse ----

void ModeloEditor::ClicEditor(int /*boton*/, int /*shift*/, int x, int y) {
  const int H = AltoRenglon;
  if (ModoEditor == Vista::Tabla) {
    int columna = 0;
    int x0 = XColumna(1);
    for (int c = 1; c <= NumColumnas(); ++c) {
      if (Col(c).Oculta) continue;
      // Both limits are strict, so a click on a divider belongs to no column.
      if (x0 < x && x < x0 + Col(c).Ancho + 1) {
        columna = c;
        break;
      }
      x0 += Col(c).Ancho + 1;
    }
    // The inverse of YRenglon. With height 16, one caption line and no margin, y 40 gives 38 / 17
    // = 2 and so row 2, while y 5 gives row 0, the caption.
    const int renglon = int(std::lround(double(y - MargenSuperiorEditor - 2))) / (H + 1) - FilasTitulo + 1;
    if (columna == 0 || renglon < 0 || renglon > RenglonesVisibles) return;
    if (Col(columna).Bloqueada) return;
    // Storing and redrawing concern the cell being left, so both go before the cursor changes.
    Almacenar();
    RedibujarActual();
    ColumnaActual = columna;
    if (renglon > 0) {
      RegistroActual = renglon;
      UbicarCajaEdicion();
    } else if (FilasTitulo > 0) {
      UbicarCajaEdicion();
      Almacenar();
      // A click on a caption sorts by that column. The page must be saved first because sorting
      // concerns the file's records, and the view is reloaded if both steps succeed.
      if (Grabar() && Ejecutar(ComandoEditor::OrdenarPorColumna, 0)) RefrescarEditor(1);
    }
    return;
  }
  int hallado = 0;
  if (FichaPersonalizada) {
    for (int c = 1; c <= NumColumnas() && !hallado; ++c) {
      const ColumnaEditor& col = Col(c);
      if (col.Oculta || col.Bloqueada) continue;
      const int lugar = LugarEnFicha(c);
      if (lugar == 0) continue;
      const ColumnaEditor& sitio = Col(lugar);
      const int alto = col.LineasCampo > 0 ? col.LineasCampo * H : H;
      // The place comes from the column lugar and the width from the field itself, the same mix
      // used to draw it, so the click lands on what is seen.
      if (sitio.XFicha < x && x < sitio.XFicha + col.Ancho && sitio.YFicha < y && y < sitio.YFicha + alto) hallado = c;
    }
  } else {
    int y0 = MargenSuperiorEditor + 1;
    for (int c = 1; c <= NumColumnas(); ++c) {
      if (Col(c).Oculta) continue;
      const int y1 = y0 + H + SeparacionFicha + 1;
      if (y0 < y && y < y1) {
        // A locked field ends the search without being chosen, so the click leaves the cursor
        // where it was.
        if (!Col(c).Bloqueada) hallado = c;
        break;
      }
      y0 = y1;
    }
  }
  if (hallado) {
    Almacenar();
    RedibujarActual();
    // The family's description and check of the field left: a refusal keeps the cursor.
    if (Ganchos.DescripcionCampo) Ganchos.DescripcionCampo(ColumnaActual, true);
    // The check runs on the field being left, with its messages off. The box is placed again in
    // either case, over the new field or back on the refused one.
    if (ValidarCeldaRedibujando(ColumnaActual, false)) ColumnaActual = hallado;
    UbicarCajaEdicion();
  }
  // The limits of the square drawn by DibujarTextosFicha. This is tested apart from the fields, so
  // it works even when the click hit none.
  if (ModoEditor == Vista::Ficha && MostrarMarcaFicha && x > PosXMarcaFicha + 2 && x < PosXMarcaFicha + 16 &&
      y > PosYMarcaFicha + 10 && y < PosYMarcaFicha + 24) {
    MarcarRegistros(1);
    RefrescarEditor(-1);
    UbicarCajaEdicion();
  }
}

void ModeloEditor::MarcarConDobleClic() {
  // Marks a record from its row, using the mouse position kept in XRatonEditor and YRatonEditor.
  if (ModoEditor != Vista::Tabla) return;
  const int renglon = int(std::lround(double(YRatonEditor - MargenSuperiorEditor - 2))) / (AltoRenglon + 1) - FilasTitulo + 1;
  int derecha = XColumna(NumColumnas() + 1);
  const bool enNumero = ColumnasFijas > 0 && XRatonEditor < MargenIzquierdoEditor + 2 + AnchoColumnaFija + 1;
  // Just the record-number column and the space right of the data count, leaving double clicks
  // inside the cells free for editing.
  if (!(enNumero || XRatonEditor > derecha)) return;
  if (renglon <= 0 || renglon > RenglonesVisibles || renglon > NumRegistros) return;
  // MarcarRegistros is given no row, so the cursor is moved to the clicked one beforehand.
  RegistroActual = renglon;
  MarcarRegistros(1);
  RefrescarEditor(-1);
  UbicarCajaEdicion();
}

// ---- View switch ----

bool ModeloEditor::CambiarVistaEditor(int vista) {
  if (EditorDesdeInforme) return false;
  int32_t n = 1;
  // A page that does not pass its checks keeps the view.
  if (ModoEditor == Vista::Creacion) {
    if (!ConfirmarCierreEditor(true)) return false;
    n = 1;
  } else {
    Almacenar();
    if (!Grabar()) return false;
    // Taken before the position changes, since a row and a record number mean different things in
    // the two views.
    n = RegistroEnCursor();
  }
  if (vista == Vista::Ficha) {
    // On the card the record number itself is the position, so the first visible record has no
    // part in it and is set to 1.
    PrimerRegistroVisible = 1;
    RegistroActual = std::max<int32_t>(1, n);
  } else if (vista == Vista::Tabla) {
    RenglonesVisibles = std::min<int32_t>(RenglonesPagina, NumRegistros);
    const int rv = std::max(1, RenglonesVisibles);
    int32_t primero = rv * ((n - 1) / rv) + 1;
    if (primero + rv - 1 > NumRegistros) primero = std::max(1, NumRegistros - rv + 1);
    PrimerRegistroVisible = primero;
    RegistroActual = n - primero + 1;
    // Component fields from PrimerCampoComponente on belong to the card, so a cursor left there
    // returns to the first column.
    if (ColumnaActual >= PrimerCampoComponente) ColumnaActual = 1;
  } else {
    PrimerRegistroVisible = RegistroActual = 1;
    ColumnaActual = PrimeraEditable();
  }
  if (vista != Vista::Creacion) ColumnaEditable();
  // Closing and starting again would lose whether the file has changes; the mark is carried across
  // and put back afterwards.
  const bool modificado = ArchivoModificado;
  // The new view is set before the hook and the restart, so that both already work with its
  // columns and geometry.
  ModoEditor = vista;
  if (Ganchos.ColumnasVista) Ganchos.ColumnasVista(vista);
  CerrarArchivoEditor();
  IniciarEditor();
  ArchivoModificado = modificado;
  ActivarEditor();
  return true;
}

}  // namespace velmara
