/*
 * Extends the pick window with a captioned strip and a small grid that list the lines of the
 * template at the cursor. The constructor builds both widgets, lays them out under the list and
 * takes over the check box, whose state decides the window's height and whether the grid is
 * filled. Redraws that include the detail and column changes pass through the base window first
 * and then refill the grid from the model. The free functions at the end prepare the parameters
 * for the two template lists and run the window modally, returning its result.
 */
#include "editor/ventana2.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>

#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"
#include "platform/aspecto.h"
#include "platform/cuadricula_vista.h"
#include "platform/medida_texto.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {
// Rows of the detail grid that show without scrolling, the caption row included.
constexpr int kFilasVisiblesDetalle = 7;
}  // namespace

Ventana2::Ventana2(ParametrosVentana p, QWidget* padre) : Ventana(std::move(p), padre) {
  setObjectName(QStringLiteral("Ventana2"));
  // While this is set, ClickCasillaDetalle leaves the focus alone, so the call made below at load
  // does not move it to the list.
  cargando_ = true;
  picDetalle_ = new QWidget(this);
  picDetalle_->setObjectName(QStringLiteral("picDetalle"));
  picDetalle_->installEventFilter(this);
  grid1_.Cols(3);
  grid1_.Rows(2);
  grid1_.FixedRows(1);
  grid1_.FixedCols(0);
  grid1_.TextMatrix(0, 0, QStringLiteral("Código"));
  grid1_.TextMatrix(0, 1, QStringLiteral("Descripción"));
  grid1_.TextMatrix(0, 2, QStringLiteral("Cantidad"));
  grid1_.ColAlignment(2, 1);
  grid1_.FixedAlignment(2, 1);
  vista_ = new VistaCuadricula(grid1_, this);
  vista_->setFocusPolicy(Qt::NoFocus);
  vista_->setSelectionMode(QAbstractItemView::NoSelection);
  vista_->horizontalHeader()->setHighlightSections(false);
  vista_->installEventFilter(this);
  // Has to wait until the strip, grid and view exist: the layout sizes all three, and returns
  // early without the strip.
  DisponerVentana();
  // Ticking the box at load grows the window and fills the grid at once.
  disconnect(check1_, &QCheckBox::clicked, nullptr, nullptr);
  // The disconnect above removes every receiver of the signal, so this connection must come after
  // it or it would be dropped too.
  connect(check1_, &QCheckBox::clicked, this, &Ventana2::ClickCasillaDetalle);
  // A state set by code does not emit clicked, so a box that starts ticked needs the handler
  // called by hand.
  if (check1_->isChecked()) ClickCasillaDetalle();
  cargando_ = false;
}

Ventana2::~Ventana2() = default;

void Ventana2::DisponerVentana() {
  Ventana::DisponerVentana();
  if (!picDetalle_) return;  // the base window's layout while it is being built
  const ParametrosVentana& p = modelo_.P();
  const int ancho = AnchoVisibleLista();
  const int h = modelo_.AltoRenglonVentana();
  const int arriba = AbajoLista();
  // The three extra pixels hold the frame that eventFilter paints: with rows of 20 the strip is 23
  // high and its outer frame ends at 22, the last pixel row.
  picDetalle_->setGeometry(0, arriba, ancho, h + 3);
  const QFont fuente = lienzo_->FuenteRenglones(false);
  grid1_.FontName(p.FuenteVentana);
  grid1_.FontSize(p.TamanoFuenteVentana);
  grid1_.FontBold(p.NegrillaVentana != 0);
  vista_->setFont(fuente);
  const int altoFila = QFontMetrics(fuente).height() + 4;
  // With a letter 16 pixels high a row takes 20, and the grid 20 * 7 + 4 = 144.
  altoGrid_ = altoFila * kFilasVisiblesDetalle + 4;
  vista_->setGeometry(0, arriba + picDetalle_->height(), ancho, altoGrid_);
  // The quantity as wide as the largest its field holds, in the grid's letter (a pixel
  // from the cell's edge); the description takes what is left.
  const int cantidad = std::max(80, AnchoCifras(QFontMetricsF(fuente), kLargoCantidadDetalle) + 2);
  // The code as wide as nine figures in the grid's letter, as a code is numbered: at a large
  // size a code's column of 80 pixels lost its last figures.
  const int codigo = std::max(80, AnchoCifras(QFontMetricsF(fuente), 9) + 4);
  grid1_.ColWidth(0, codigo * kTwipsPorPixel);
  // For a list 400 wide and two columns of 80, the description gets 400 - 80 - 5 - 80 = 235
  // pixels; the floor of 1 keeps the width positive in a narrow window.
  grid1_.ColWidth(1, std::max(1, ancho - codigo - 5 - cantidad) * kTwipsPorPixel);
  grid1_.ColWidth(2, cantidad * kTwipsPorPixel);
  grid1_.RowHeight(-1, altoFila * kTwipsPorPixel);
  vista_->Sincronizar();
  // Comes last because it adds up altoGrid_ and the strip's height, both set above.
  AplicarAltoDetalle();
}

// Only the window's height changes here; the strip and grid are not hidden. With 300 pixels
// without detail, a strip of 23 and a grid of 144, a ticked box gives 467.
void Ventana2::AplicarAltoDetalle() {
  const bool conDetalle = modelo_.P().VentanaConDetalle != 0 && check1_->isChecked();
  const int alto = altoSinDetalle_ + (conDetalle ? altoGrid_ + picDetalle_->height() : 0);
  setFixedSize(width(), alto);
}

void Ventana2::ClickCasillaDetalle() {
  modelo_.P().ValorCasillaVentana = check1_->isChecked() ? -1 : 0;
  if (modelo_.P().VentanaConDetalle != 0) {
    AplicarAltoDetalle();
    if (check1_->isChecked()) LlenarDetalleVentana();
  }
  if (!cargando_) lienzo_->setFocus();
}

void Ventana2::LlenarDetalleVentana() {
  if (modelo_.P().RenglonActualVentana <= 0 || !check1_->isChecked() || modelo_.NumRegistrosVentana() < 1) return;
  const std::vector<RenglonDetalle> renglones = modelo_.LlenarDetalleVentana();
  grid1_.IniciarLote();
  // Cuts the grid back to the caption and one line. That line survives the cut with its old text,
  // so it is blanked next, and a template without lines shows one empty row. The loop then adds
  // rows as needed: three lines end with four rows.
  grid1_.Rows(2);
  for (int c = 0; c < 3; ++c) grid1_.TextMatrix(1, c, QString());
  int fila = 1;
  for (const RenglonDetalle& d : renglones) {
    if (fila >= grid1_.Rows()) grid1_.Rows(fila + 1);
    grid1_.FijarTextoCelda(fila, 0, d.codigo);
    grid1_.FijarTextoCelda(fila, 1, d.descripcion);
    grid1_.FijarTextoCelda(fila, 2, d.cantidad);
    ++fila;
  }
  grid1_.TerminarLote();
}

void Ventana2::RedibujarVentana(bool detalle) {
  Ventana::RedibujarVentana(detalle);
  if (detalle && picDetalle_) LlenarDetalleVentana();
}

void Ventana2::CambioColumnas() {
  Ventana::CambioColumnas();
  if (modelo_.P().VentanaConDetalle != 0 && check1_->isChecked()) LlenarDetalleVentana();
}

bool Ventana2::eventFilter(QObject* o, QEvent* e) {
  // The strip is a plain QWidget with no painting of its own, so it is drawn from this filter;
  // returning true ends the event there.
  if (o == picDetalle_ && e->type() == QEvent::Paint) {
    const ParametrosVentana& p = modelo_.P();
    QPainter g(picDetalle_);
    const int w = picDetalle_->width(), h = modelo_.AltoRenglonVentana();
    g.fillRect(picDetalle_->rect(), ColorDesdeValor(int(p.ColorFondoTitulosVentana)));
    g.setPen(Qt::black);
    g.drawRect(0, 0, w - 1, h + 2);
    g.setPen(Qt::white);
    g.drawRect(1, 1, w - 3, h);
    // The grey lines go over the right and lower sides of the white frame, which leaves white
    // above and at the left for a raised look.
    g.setPen(QColor(128, 128, 128));
    g.drawLine(w - 2, 2, w - 2, h + 2);
    g.drawLine(2, h + 1, w - 2, h + 1);
    g.setFont(lienzo_->FuenteTitulos());
    g.setPen(ColorDesdeValor(int(p.ColorTitulosVentana)));
    const QFontMetrics fm(g.font());
    const QString t = QStringLiteral("Detalles");
    // drawText takes the baseline, not the top, hence the ascent: with h 20, height 16 and ascent
    // 13, y is 2 + 13 + 1 = 16.
    g.drawText((w - fm.horizontalAdvance(t)) / 2, (h + 1 - fm.height()) / 2 + fm.ascent() + 1, t);
    return true;
  }
  // The grid only shows: the focus stays on the list.
  if (o == vista_ && e->type() == QEvent::FocusIn) {
    lienzo_->setFocus();
    return false;
  }
  return Ventana::eventFilter(o, e);
}

void PrepararCasillaDetalle(ParametrosVentana* p) {
  const int fondo = Config().FondoPanel;
  p->VentanaConDetalle = -1;
  p->ConCasillaVentana = -1;
  p->TextoCasilla = QStringLiteral("Ver &Detalles");
  p->IzquierdaCasilla = 190;
  p->ArribaCasilla = 7;
  p->ColorFondoCasilla = uint32_t(fondo);
  // The colour is compared as one number: a panel of 0xC0C0C0 (12632256) gets black text, one of
  // 0x808080 (8421504) white.
  p->ColorTextoCasilla = fondo > 10499999 ? 0x000000u : 0xFFFFFFu;
}

ParametrosVentana ParametrosPlantillasVentana(int tipoPlantilla, int izquierdaLlamador, int arribaLlamador) {
  // Any type other than 1 is treated as the insumo list and stored as 0 in TipoPlantilla.
  const bool obra = tipoPlantilla == 1;
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = obra ? RutasAlmacen().RutaPlantillasObra : RutasAlmacen().RutaPlantillasInsumos;
  p.LargoRegistroVentana = obra ? RegContrato::Largo : RegDocumento::Largo;
  p.TituloVentana = obra ? QStringLiteral(" Plantillas de Obra ") : QStringLiteral(" Plantillas de Insumos ");
  AgregarColumnaVentana(&p, {1, 9}, obra ? QStringLiteral(" Código ") : QStringLiteral(" Código  "), 80);
  AgregarColumnaVentana(&p, {obra ? 415 : 148, 600}, QStringLiteral(" Descripción "), 200);
  p.IzquierdaVentana = izquierdaLlamador + 320;
  p.ArribaVentana = arribaLlamador + 170;
  p.CerrarAlElegir = -1;
  p.MarcarEnVentana = 0;
  p.PermitirOrdenar = 0;
  p.PermitirExplorar = 0;
  p.ExtensionExplorarVentana = obra ? QStringLiteral("PLO") : QStringLiteral("PLI");
  p.FiltroExplorarVentana = obra ? QStringLiteral("Contratos (*.PLO)|*.PLO") : QStringLiteral("Ordenes (*.PLI)|*.PLI");
  p.NumeroVentana = obra ? 51 : 50;
  p.TipoPlantilla = obra ? 1 : 0;
  PrepararCasillaDetalle(&p);
  return p;
}

ResultadoVentana MostrarVentana2(const ParametrosVentana& p, QWidget* padre) {
  QWidget* dueno = PadreDialogo(padre);
  // Declared before the window so that it is destroyed after it: the list is gone by the time the
  // focus holder ends.
  FocoDevuelto foco(dueno);  // the keyboard back to the window that opened the list
  Ventana2 v(p, dueno);
  v.exec();
  return v.Resultado();
}

}  // namespace velmara
