/*
 * Shows one statistical chart in a window and keeps the picture in step with the shared chart
 * state of EstadoGrafico(). Cargar prepares the data of the current kind, Disponer places the
 * strip and the chart box, and Redibujar turns state and box size into a computed drawing that the
 * canvas keeps and paints until the next one. A new centre or a click on the cost box prepares the
 * data again before drawing; a resize or a visit to the options just draws again. Cargar has to
 * follow the constructor: until it clears Cargando, Disponer draws nothing.
 */
#include "charts/ventana_graficos.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "charts/datos_grafico.h"
#include "charts/menus_graficos.h"
#include "charts/pintar_grafico.h"
#include "charts/preparar_grafico.h"
#include "charts/ventana_opciones_grafico.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/puerta.h"
#include "platform/aspecto.h"
#include "platform/carpetas.h"
#include "platform/confirmar_impresion.h"
#include "platform/cp1252.h"
#include "platform/documentos_escritorio.h"
#include "platform/impresora.h"
#include "platform/medidas_ventana.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/franja_informe.h"

namespace velmara {

namespace {

constexpr int kAltoFranja = 40;

// The help over a chart, where the screen leaves no room beside it: the drawing above its
// legend, with the plain margins each side of it, so that the tools, the legend (the pie's
// table of shares) and the footnote stay in sight.
QRect ParteAyudaGrafico(const Graficos& v) {
  const LienzoGrafico* l = v.picGrafico();
  if (!l || !l->isVisible()) return {};
  const GraficoCalculado& g = l->Grafico();
  int alto = l->height();
  // The legend's top is in the units of the computed chart, which can differ from the canvas when
  // a resize kept the old picture, so it is scaled: a top of 300 in a chart 400 high gives 150 on
  // a canvas 200 high. Without a legend the whole canvas height counts.
  if (!g.Leyenda.isEmpty() && g.alto > 0) alto = int(std::floor(g.Leyenda.top() * l->height() / g.alto));
  return QRect(QPoint(0, l->mapTo(&v, QPoint(0, 0)).y()), QSize(v.width(), std::max(1, alto)));
}
[[maybe_unused]] const bool kReglaAyuda =
    RegistrarReglaAyuda<Graficos>("gráfico", "las herramientas, la leyenda y la nota al pie", &ParteAyudaGrafico);

// The actions hold the bare window pointer, so a definition must not outlive its window. The help
// action reads the chart kind when it is pressed, not when the strip is built.
DefinicionFranja DefinicionHerramientas(Graficos* v) {
  DefinicionFranja d;
  d.Tira = QStringLiteral("toolsg");
  d.IzquierdaFila1 = 30;
  d.ArribaFila1 = 8;
  d.AltoFranja = kAltoFranja;
  d.Botones = {BotonPropio(QStringLiteral(" Opciones [Ctrl+O] "), 1, [v] { v->Opciones(); }),
               BotonPropio(QStringLiteral(" Grabar [Ctrl+G] "), 2, [v] { v->GrabarOpciones(); }),
               BotonPropio(QStringLiteral(" Imprimir el Gráfico [Ctrl+P] "), 3, [v] { v->Imprimir(); }),
               BotonPropio(QStringLiteral(" Restaurar opciones "), 4, [v] { RestaurarOpciones(v); }),
               BotonPropio(QStringLiteral(" Ayuda [F1] "), 5, [] { MostrarAyuda(0, NombreAyudaGrafico(EstadoGrafico().TipoGrafico)); })};
  return d;
}

}  // namespace

QString NombreAyudaGrafico(int tipo) {
  return tipo >= 1 && tipo <= 11 ? QStringLiteral("Graficos%1").arg(tipo) : QStringLiteral("Graficos");
}

// ---- The chart box ------------------------------------------------------------------------------

LienzoGrafico::LienzoGrafico(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("picGrafico"));
  // With tracking on, moves arrive without a held button too; there is no release handler, so the
  // first move after letting go is what clears the read-out.
  setMouseTracking(true);
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("lblInfo"));
  info_->setAutoFillBackground(true);
  QPalette pl = info_->palette();
  pl.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
  pl.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
  info_->setPalette(pl);
  info_->hide();
}

void LienzoGrafico::FijarGrafico(GraficoCalculado g) {
  grafico_ = std::move(g);
  // The reading line is a pixel position in the old drawing and means nothing in the new one; -1
  // stands for no line.
  lineaX_ = -1;
  info_->hide();
  // The read-out stands at the top of the plot area, away from the titles.
  info_->move(info_->x(), int(grafico_.Area.top()) + 2);
  update();
}

void LienzoGrafico::paintEvent(QPaintEvent*) {
  ++vecesPintado_;
  QPainter p(this);
  p.fillRect(rect(), ColorDesdeValor(PaletaGraficoFija()[15]));
  DibujarGrafico(p, QRectF(0, 0, width(), height()), grafico_);
  if (lineaX_ >= 0) {
    p.setPen(QColor(255, 0, 0));
    p.drawLine(QPointF(lineaX_, ValorAPixelY(grafico_, grafico_.MinimoEje)),
               QPointF(lineaX_, ValorAPixelY(grafico_, grafico_.MaximoEje)));
  }
  p.setPen(QColor(128, 128, 128));
  p.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the right and bottom edges one pixel past the rectangle, so it is shrunk
  // by one to keep them inside the canvas.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Turns x into a position along the categories and shows the three series' values interpolated
// there. The old read-out is dropped first, so a released button, a point outside
// 1..NumeroCategorias or a drawing that is not a polygon leaves none showing.
void LienzoGrafico::Lectura(double x, bool botonIzquierdo) {
  info_->hide();
  if (!grafico_.EsPoligono) return;
  const bool habia = lineaX_ >= 0;
  lineaX_ = -1;
  const DatosGrafico& d = EstadoGrafico().Datos;
  const double p = PixelACategoria(grafico_, x);
  if (p >= 1 && p <= d.NumeroCategorias && botonIzquierdo) {
    const QString signo = Config().SignoMonedaInformes;
    auto texto = [&](int s) {
      return DeCp1252(FormatearPatron(InterpolarValorSerie(d, p, s), "###,###,###,###"));
    };
    lineaX_ = x;
    info_->setText(QStringLiteral(" Presupuesto: ") + signo + texto(1) + QStringLiteral(" \n  Avanzado: ") + signo +
                   texto(2) + QStringLiteral(" \n  Consumido: ") + signo + texto(3) + u' ');
    info_->adjustSize();
    info_->move(int(x - info_->width() / 2.0), info_->y());
    info_->show();
  }
  // Repaints when a line appears, moves or goes; plain moves without the button cost no painting.
  if (habia || lineaX_ >= 0) update();
}

// A move event reports no button of its own in button(), so the held state has to come from
// buttons().
void LienzoGrafico::mouseMoveEvent(QMouseEvent* e) { Lectura(e->position().x(), e->buttons() & Qt::LeftButton); }
void LienzoGrafico::mousePressEvent(QMouseEvent* e) { Lectura(e->position().x(), e->buttons() & Qt::LeftButton); }

// ---- The window --------------------------------------------------------------------------------

Graficos::Graficos(QWidget* padre) : QDialog(padre, Qt::Window) {
  setObjectName(QStringLiteral("Graficos"));
  setWindowTitle(QStringLiteral("Gráfico Estadístico"));
  franja_ = new FranjaInforme(this);
  lienzo_ = new LienzoGrafico(this);
  rotulo_ = new QLabel(QStringLiteral("Elija el Centro: "), franja_);
  rotulo_->setObjectName(QStringLiteral("Label1"));
  combo_ = new QComboBox(franja_);
  combo_->setObjectName(QStringLiteral("Combo1"));
  casilla_ = new QCheckBox(QStringLiteral("Costo Total "), franja_);
  casilla_->setObjectName(QStringLiteral("Check1"));
  connect(franja_, &FranjaInforme::Pulsado, this, &Graficos::PulsarHerramienta);
  // activated and clicked fire for the user's actions, not for setCurrentIndex or setChecked, so
  // filling the controls in Cargar does not prepare the chart twice.
  connect(combo_, &QComboBox::activated, this, [this] { CambioCentro(); });
  connect(casilla_, &QCheckBox::clicked, this, [this] { CambioCostoTotal(); });
}

Graficos::~Graficos() = default;

void Graficos::Cargar() {
  Cargando = true;
  EstadoGraficos& g = EstadoGrafico();
  g.MaximoDetallados = 10;
  g.PaletaGrafico = PaletaGraficoFija();
  const int tipo = g.TipoGrafico;
  franja_->Disponer(DefinicionHerramientas(this));
  for (int i = 1; i <= franja_->NumeroBotones(); ++i)
    if (QLabel* b = franja_->imgTool(i)) MarcarOrden(b, ClaveHerramienta(i));
  franja_->Line1()->hide();
  for (QWidget* w : {static_cast<QWidget*>(rotulo_), static_cast<QWidget*>(casilla_)}) FranjaInforme::ColorTexto(w);
  // 90 % of the screen, centred on it.
  QScreen* pantalla = VentanaPrincipal() ? VentanaPrincipal()->screen() : QApplication::primaryScreen();
  const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
  resize(int(disponible.width() * 0.9), int(disponible.height() * 0.9));
  move(disponible.center() - rect().center());
  combo_->clear();
  // Cleared first so that a kind without centres, or an empty list, does not keep the choice of an
  // earlier chart; otherwise the first centre is chosen, before PrepararGrafico runs.
  g.CentroElegido = 0;
  if (GraficoPorCentro(tipo)) {
    for (const EntradaCentroGrafico& c : ListaCentrosGrafico()) combo_->addItem(c.nombre, c.registro);
    if (combo_->count() > 0) {
      combo_->setCurrentIndex(0);
      g.CentroElegido = combo_->itemData(0).toInt();
    }
  }
  rotulo_->setVisible(GraficoPorCentro(tipo));
  combo_->setVisible(GraficoPorCentro(tipo));
  casilla_->setVisible(tipo >= 7);
  casilla_->setChecked(Config().GraficosCostoTotal != 0);
  setWindowTitle(CaptionGrafico(tipo));
  PrepararGrafico(this);
  UbicarHerramientas();
  // Lowered just before Disponer, so that this call makes the first drawing, now that the data is
  // prepared.
  Cargando = false;
  Disponer();
}

// Places the tools, the cost box and the centre list from the strip's present width, so the strip
// must have its geometry first. Tools stand 79 pixels apart from 30: the fifth starts at 346.
// Their positions are copied into the strip's table, whose indexes begin at 0 while the tools
// count from 1.
void Graficos::UbicarHerramientas() {
  std::vector<BotonHerramienta>& t = franja_->Tabla();
  for (int i = 1; i <= franja_->NumeroBotones(); ++i) {
    QLabel* l = franja_->imgTool(i);
    l->move(30 + 79 * (i - 1), 8);
    t[size_t(i - 1)].left = l->x();
    t[size_t(i - 1)].top = l->y();
  }
  QLabel* ultima = franja_->imgTool(franja_->NumeroBotones());
  casilla_->adjustSize();
  casilla_->move(ultima->x() + ultima->width() + 16, ultima->y() + (ultima->height() - casilla_->height()) / 2);
  rotulo_->adjustSize();
  // The centre list is 400 pixels wide where the strip has room; on a narrower window it
  // gives up width so that its caption stays clear of the tools and of "Costo Total ".
  const int ocupado = casilla_->isVisibleTo(this) ? casilla_->x() + casilla_->width() : ultima->x() + ultima->width();
  // With a strip 900 wide, tools ending at 420, the cost box hidden and a caption of 100, 344
  // pixels are free: the list takes 344 and its caption starts at 436, 16 past the tools. Under
  // 150 the list shrinks no further.
  const int libre = franja_->width() - 12 - (ocupado + 16) - rotulo_->width() - 8;
  combo_->resize(std::max(std::min(libre, 400), 150), combo_->sizeHint().height());
  combo_->move(franja_->width() - 12 - combo_->width(), (kAltoFranja - combo_->height()) / 2);
  rotulo_->move(combo_->x() - 8 - rotulo_->width(), (kAltoFranja - rotulo_->height()) / 2);
}

void Graficos::Disponer() {
  franja_->setGeometry(0, 0, width(), kAltoFranja);
  UbicarHerramientas();
  UbicarCajaGrafico(dd_, width(), height());
  lienzo_->setGeometry(dd_.IzquierdaCaja, dd_.ArribaCaja, int(dd_.AnchoCaja), int(dd_.AltoCaja));
  if (!Cargando) Redibujar();
}

void Graficos::Redibujar() {
  const double ancho = lienzo_->width(), alto = lienzo_->height();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dd_ = DescripcionGrafico(ancho, alto);
  dd_.ArribaCaja = lienzo_->y();
  // A style the kind does not draw keeps the picture as it was.
  GraficoCalculado g = CalcularGrafico(dd_, MedidorGrafico(1));
  if (!g.pasos.empty()) lienzo_->FijarGrafico(std::move(g));
  ++vecesDibujado_;
  QApplication::restoreOverrideCursor();
}

void Graficos::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // A window smaller than 640 x 480 keeps the chart as drawn.
  if (width() < 640 || height() < 480) return;
  Disponer();
}

// A strip button's key of the gate's table: the chart's options, printing and help touch no
// file of the store.
QString Graficos::ClaveHerramienta(int i) const {
  // The cast serves to build the definition; its actions are not run here. The key comes from the
  // tooltip without its outer blanks, so tool 1 gives "Graficos|Opciones [Ctrl+O]" and a changed
  // tooltip changes the key.
  const DefinicionFranja d = DefinicionHerramientas(const_cast<Graficos*>(this));
  if (i < 1 || i > int(d.Botones.size())) return {};
  return QStringLiteral("Graficos|") + d.Botones[size_t(i - 1)].Tooltip.simplified();
}

void Graficos::PulsarHerramienta(int i) {
  // The strip's definition is built afresh: it must live while its tool runs.
  const DefinicionFranja d = DefinicionHerramientas(this);
  if (i < 1 || i > int(d.Botones.size())) return;
  // Held until the tool's action ends; when it tests false the tool does not run.
  const OrdenEnCurso orden(ClaveHerramienta(i));
  if (!orden) return;
  franja_->Pulsar(i, false);
  if (const auto& accion = d.Botones[size_t(i - 1)].Propia) accion();
}

void Graficos::Opciones() {
  GrafiOpciones d(this);
  EjecutarDialogo(d);
  // Redrawn however the dialog closed: Aceptar writes the options and leaves the drawing to this
  // call.
  Redibujar();
}

void Graficos::GrabarOpciones() {
  const int tipo = EstadoGrafico().TipoGrafico;
  if (!GrabarOpcionesGrafico(tipo))
    MsgBox(TextoFalloReemplazo(RutaOpcionesGrafico(tipo),
                               QStringLiteral("No fue posible grabar el archivo ") + RutaOpcionesGrafico(tipo)),
           Msg::Critico);
}

void Graficos::Imprimir() {
  ValoresImpresionDocumento().MostrarVistaPrevia = false;
  if (ConfirmarImpresion(QStringLiteral("En realidad desea imprimir el gráfico?"), QStringLiteral("Imprimir"), this) !=
      -1)
    return;
  if (!ConfirmarDestinoImpresion(this)) return;
  if (!SeleccionarSalidaGrafico(ImpresoraSistema(), lienzo_->width(), lienzo_->height()))
    MsgBox(QStringLiteral("No fue posible imprimir el gráfico"), Msg::Critico);
}

// Writes the picture as a bitmap file and puts what it reads back on the clipboard, falling back
// to the picture in memory if reading fails. The clipboard is emptied first, so after a failed
// write it holds nothing.
void Graficos::CopiarImagen() {
  QClipboard* portapapeles = QApplication::clipboard();
  portapapeles->clear();
  const QImage imagen = ImagenGrafico(lienzo_->width(), lienzo_->height());
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  imagen.save(&b, "BMP");
  const QString ruta = CarpetaPrograma() + QStringLiteral("GRAFICO.BMP");
  ReemplazoArchivo f(ruta);
  if (!f.Abierto() || !f.Escribir(std::string_view(bytes.constData(), size_t(bytes.size()))) || !f.Confirmar()) {
    MsgBox(QStringLiteral("No fue posible grabar el archivo ") + ruta, Msg::Critico);
    return;
  }
  QImage leida;
  leida.load(ruta, "BMP");
  portapapeles->setImage(leida.isNull() ? imagen : leida);
  QApplication::processEvents();
  MsgBox(QStringLiteral("El gráfico se copió en el portapapeles de Windows"));
}

void Graficos::CopiarDatos() { QApplication::clipboard()->setText(TextoDatosGrafico()); }

void Graficos::CambioCentro() {
  if (Cargando) return;
  EstadoGrafico().CentroElegido = combo_->currentData().toInt();
  PrepararGrafico(this);
  Redibujar();
}

void Graficos::CambioCostoTotal() {
  if (Cargando) return;
  // True is kept as -1; Cargar takes any value other than 0 as ticked.
  Config().GraficosCostoTotal = casilla_->isChecked() ? -1 : 0;
  PrepararGrafico(this);
  Redibujar();
}

void Graficos::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (m == Qt::ControlModifier) {
    switch (e->key()) {
      case Qt::Key_O: Opciones(); return;
      case Qt::Key_G: GrabarOpciones(); return;
      case Qt::Key_P: Imprimir(); return;
      case Qt::Key_C: CopiarImagen(); return;
      default: break;
    }
  } else if (m == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_C) {
    CopiarDatos();
    return;
  } else if (m == Qt::NoModifier && e->key() == Qt::Key_F1) {
    MostrarAyuda(0, NombreAyudaGrafico(EstadoGrafico().TipoGrafico));
    return;
  } else if (m == Qt::NoModifier && e->key() == Qt::Key_Escape) {
    // close() leads to closeEvent, which enables the main window again.
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

void Graficos::closeEvent(QCloseEvent* e) {
  // A window can get more than one close event; the flag lets the main window be enabled once.
  if (!cerrada_) {
    cerrada_ = true;
    HabilitarVentanaPrincipal();
  }
  QDialog::closeEvent(e);
}

}  // namespace velmara
