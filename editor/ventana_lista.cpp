#include "editor/ventana_lista.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "editor/dialogo_marca.h"
#include "kernel/permisos.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/dibujo_texto.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/medida_texto.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"

namespace velmara {

namespace {

const QColor kGrisOscuro(128, 128, 128);

// The pressed face of a button stays this long before its command runs.
void EsperarPulsado(int milisegundos) {
  const qint64 inicio = RelojMilisegundos();
  while (RelojMilisegundos() - inicio < milisegundos) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    PausarNanosegundos(5000000);
  }
}

// The explore dialog: the caller's filter ("Proveedores (*.PRO)|*.PRO") in both cases.
QString ElegirArchivoExplorarPrograma(QWidget* ventana, const ParametrosVentana& p) {
  const QString titulo = QStringLiteral("Elegir Almacén");
  const QString carpeta = CarpetaDeRuta(p.RutaVentana);
  if (GuionUsuario::Activo()) {
    QString respuesta;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirArchivo"), titulo + u'|' + carpeta + u'|' + p.RutaVentana,
                                 nullptr, &respuesta, &aceptado);
    return aceptado ? respuesta : QString();
  }
  QString filtro = p.FiltroExplorarVentana.section(u'|', 0, 0);
  const QString patron = p.FiltroExplorarVentana.section(u'|', 1, 1);
  if (!patron.isEmpty() && filtro.contains(patron)) filtro.replace(patron, patron + u' ' + patron.toLower());
  return MostrarDialogoAbrir(ventana, titulo, filtro, carpeta);
}

// The list's area: it scrolls sideways only, with its bar or a drag; every key goes to the
// window's own handler and the wheel, as on the list, does nothing.
class AreaLista final : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
  void wheelEvent(QWheelEvent* e) override { e->accept(); }
};

ServiciosVentanaLista ServiciosPredeterminados() {
  ServiciosVentanaLista s;
  s.MostrarAyuda = [](int tema) { MostrarAyuda(tema, QStringLiteral("Ventana")); };
  s.PedirBusqueda = [](const ValoresBusqueda& v, QWidget* w) { return PedirBusqueda(v, PeticionBusca{}, w); };
  s.PedirComandoMarca = [](QWidget* w) { return PedirComandoMarca({}, w); };
  s.PedirCriterios = [](const PeticionCriterio& p, QWidget* w) { return PedirCriterio(p, w); };
  s.PedirOrden = [](const PeticionOrden& p, QWidget* w) { return PedirOrden(p, w); };
  s.ElegirArchivoExplorar = &ElegirArchivoExplorarPrograma;
  return s;
}

[[maybe_unused]] const bool kRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "ventanas_lista", &ReiniciarServiciosVentanas);

QFont FuenteDe(const QString& nombre, int tamano, bool negrita, bool cursiva) {
  QFont f;
  const QString familia = MapearFuente(nombre);
  if (!familia.isEmpty()) f.setFamily(familia);
  f.setPointSize(std::max(1, tamano));
  f.setBold(negrita);
  f.setItalic(cursiva);
  return f;
}

// The longest beginning of the text narrower than the width.
QString RecortarTextoVentana(const QFontMetrics& fm, const QString& texto, int ancho) {
  QString t = texto;
  while (!t.isEmpty() && fm.horizontalAdvance(t) >= ancho) t.chop(1);
  return t;
}

}  // namespace

int AnchoCifras(const QFontMetricsF& fm, int caracteres) {
  double ancho = 0;
  for (char16_t d = u'0'; d <= u'9'; ++d) ancho = std::max(ancho, fm.horizontalAdvance(QString(caracteres, QChar(d))));
  return int(std::ceil(ancho));
}

ServiciosVentanaLista& ServiciosVentanas() { return TablaServicios<ServiciosVentanaLista>(&ReiniciarServiciosVentanas); }
void ReiniciarServiciosVentanas() { ServiciosVentanas() = ServiciosPredeterminados(); }
PeticionCriterio CopiarColumnasAEditor(const ParametrosVentana& p) {
  PeticionCriterio c;
  for (int k = 0; k < p.NumColumnasVentana; ++k) {
    c.Titulos << (!p.TitulosVentana.empty() && size_t(k) < p.TitulosVentana[0].size() ? p.TitulosVentana[0][size_t(k)]
                                                                                       : QString());
    c.Ocultas.push_back(false);
  }
  c.Valores = CriteriosMarcacion();
  return c;
}

PeticionOrden ColumnasOrdenVentana(const ParametrosVentana& p) {
  PeticionOrden o;
  for (int k = 0; k < p.NumColumnasVentana; ++k) {
    QStringList filas;
    for (const auto& fila : p.TitulosVentana)
      if (size_t(k) < fila.size()) filas << fila[size_t(k)];
    o.Titulos << filas.join(u' ');
    o.Orden.push_back(k + 1);
  }
  o.ModoConfigurarColumnas = false;
  return o;
}

QString TextoBotonVentana(int boton) {
  static const char* const textos[] = {" Buscar [F3] ", " Marcar [Ctrl+Shift+Tab] ", " Ordenar [F7] ",
                                       " Explorar [Ctrl+E] ", " Ayuda [F1] "};
  return boton >= 0 && boton < 5 ? QString::fromUtf8(textos[boton]) : QString();
}

// ============================== the canvas ==============================

LienzoVentana::LienzoVentana(Ventana* ventana, ModeloVentana* modelo)
    : QWidget(ventana), ventana_(ventana), modelo_(modelo) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QFont LienzoVentana::FuenteRenglones(bool negrita) const {
  const ParametrosVentana& p = modelo_->P();
  return FuenteDe(p.FuenteVentana, p.TamanoFuenteVentana, negrita || p.NegrillaVentana != 0, false);
}

QFont LienzoVentana::FuenteTitulos() const {
  const ParametrosVentana& p = modelo_->P();
  return FuenteDe(p.FuenteTitulosVentana, p.TamanoFuenteTitulosVentana, p.NegrillaTitulosVentana != 0,
                  p.CursivaTitulosVentana != 0);
}

void LienzoVentana::DibujarMarcoVentana() {
  const ModeloVentana& m = *modelo_;
  const ParametrosVentana& p = m.P();
  const int w = m.AnchoListaVentana(), h = m.AltoListaVentana();
  const int paso = m.AltoRenglonVentana() + 1;
  const int banda = m.AltoTitulos();
  const int nc = p.NumColumnasVentana;
  const int primera = p.ColumnaNumeroVentana > 0 ? 0 : 1;
  fondo_ = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
  fondo_.fill(Qt::white);
  QPainter g(&fondo_);
  // Caption band and the outline of the list.
  g.fillRect(QRect(1, 1, w - 2, banda - 1), ColorDesdeValor(int(p.ColorFondoTitulosVentana)));
  g.setPen(Qt::black);
  g.drawRect(0, 0, w - 1, h - 1);
  // Dividers over the whole list, then the body's own lines.
  g.setPen(ColorDesdeValor(int(p.ColorDivisionesVentana)));
  for (int c = primera; c <= nc; ++c) {
    const int x = m.XColumna(c + 1) - 1;
    g.drawLine(x, 1, x, h - 2);
  }
  g.drawRect(1, 1, w - 3, banda - 1);
  for (int r = 1; r <= m.RenglonesPaginaVentana() + p.FilasTituloVentana; ++r) g.drawLine(1, r * paso + 1, w - 2, r * paso + 1);
  g.setPen(ColorDesdeValor(int(p.ColorLineasVentana)));
  for (int c = primera; c < nc; ++c) {
    const int x = m.XColumna(c + 1) - 1;
    g.drawLine(x, banda + 1, x, h - 2);
  }
  for (int r = p.FilasTituloVentana + 1; r < m.RenglonesPaginaVentana() + p.FilasTituloVentana; ++r)
    g.drawLine(1, r * paso + 1, w - 2, r * paso + 1);
  if (p.RelieveVentana != 0) {
    g.setPen(kGrisOscuro);
    g.drawLine(1, banda - 1, w - 2, banda - 1);
    g.setPen(Qt::white);
    g.drawLine(1, 2, w - 2, 2);
    for (int c = primera; c <= nc; ++c) {
      const int x = m.XColumna(c), ancho = m.AnchoColumna(c);
      g.setPen(Qt::white);
      g.drawLine(x, 2, x, banda - 2);
      g.setPen(kGrisOscuro);
      g.drawLine(x + ancho - 1, 2, x + ancho - 1, banda - 2);
    }
  }
  // Captions, cut to their columns.
  g.setFont(FuenteTitulos());
  g.setPen(ColorDesdeValor(int(p.ColorTitulosVentana)));
  const QFontMetrics fm(g.font());
  for (int f = 0; f < p.FilasTituloVentana; ++f)
    for (int c = 1; c <= nc; ++c) {
      const QString texto = RecortarTextoVentana(fm, p.TitulosVentana[size_t(f)][size_t(c - 1)], m.AnchoColumna(c));
      const int x = m.AlineacionColumna(c) == 1 ? m.XColumna(c) + m.AnchoColumna(c) - 1 - fm.horizontalAdvance(texto)
                                                : m.XColumna(c);
      g.drawText(x, f * paso + 2 + fm.ascent(), texto);
    }
  setFixedSize(w, h);
}

void LienzoVentana::DibujarRenglonesVentana(QPainter& g) const {
  const ModeloVentana& mc = *modelo_;
  ModeloVentana& m = *modelo_;
  const ParametrosVentana& p = mc.P();
  const std::vector<RenglonVentana> filas = m.RenglonesPagina(ventana_->CalculaColumnas());
  for (size_t i = 0; i < filas.size(); ++i) {
    const int r = int(i) + 1;
    const RenglonVentana& fila = filas[i];
    if (p.ColumnaNumeroVentana > 0) {
      g.setFont(FuenteTitulos());
      g.setPen(ColorDesdeValor(int(p.ColorTitulosVentana)));
      const QFontMetrics fm(g.font());
      const QString t = RecortarTextoVentana(fm, u' ' + QString::number(fila.registro), mc.AnchoColumna(0));
      g.drawText(mc.XColumna(0), mc.YRenglon(r) + fm.ascent(), t);
    }
    g.setFont(FuenteRenglones(fila.negrita));
    g.setPen(ColorDesdeValor(int(p.ColorTextoVentana)));
    const QFontMetrics fm(g.font());
    for (int c = 1; c <= p.NumColumnasVentana; ++c) {
      const int ancho = mc.AnchoColumna(c), x = mc.XColumna(c);
      if (mc.ColumnaCifraVentana(c)) {
        // A figure is never cut: a column narrower than it shows it in a smaller letter.
        DibujarTextoEntero(g, QRect(x, mc.YRenglon(r), ancho - 1, mc.AltoRenglonVentana()),
                           DeCp1252(fila.textos[size_t(c - 1)]), mc.AlineacionColumna(c));
        continue;
      }
      // A text longer than its column ends in "…" inside it; the tooltip tells it whole.
      const QString texto = fm.elidedText(DeCp1252(fila.textos[size_t(c - 1)]), Qt::ElideRight, ancho - 1);
      const int wt = fm.horizontalAdvance(texto);
      int xt = x;
      if (mc.AlineacionColumna(c) == 1) xt = x + ancho - 1 - wt;
      if (mc.AlineacionColumna(c) == 2) xt = x + (ancho - wt) / 2;
      g.drawText(xt, mc.YRenglon(r) + fm.ascent(), texto);
    }
  }
}

void LienzoVentana::DibujarCursorVentana(QPainter& g) const {
  const ModeloVentana& m = *modelo_;
  const ParametrosVentana& p = m.P();
  const int r = p.RenglonActualVentana;
  if (r <= 0 || r > m.RenglonesPaginaVentana()) return;
  const int arriba = m.YRenglon(r), abajo = arriba + m.AltoRenglonVentana() - 1;
  g.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor color = ColorDesdeValor(int(p.ColorCursorVentana));
  int x = p.ColumnaNumeroVentana > 0 ? m.AnchoColumna(0) + 4 : 2;
  for (int c = 1; c <= p.NumColumnasVentana; ++c) {
    const int derecha = x + m.AnchoColumna(c) - 2;
    if (derecha >= x) g.fillRect(QRect(QPoint(x, arriba), QPoint(derecha, abajo)), color);
    x = derecha + 3;
  }
  g.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage LienzoVentana::Imagen() const {
  QImage img = fondo_;
  QPainter g(&img);
  DibujarRenglonesVentana(g);
  DibujarCursorVentana(g);
  return img;
}

void LienzoVentana::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.drawImage(0, 0, Imagen());
  if (columnaArrastre_ > 0 && xGuia_ >= 0) {
    g.setPen(kGrisOscuro);
    g.drawLine(xGuia_, 0, xGuia_, height() - 1);
  }
}

void LienzoVentana::mousePressEvent(QMouseEvent* e) {
  const int x = int(e->position().x()), y = int(e->position().y());
  if (e->button() != Qt::LeftButton) return;
  if (const int c = modelo_->ColumnaEnBorde(x, y); c > 0) {
    columnaArrastre_ = c;
    xArrastre_ = x;
    xGuia_ = x;
    update();
    return;
  }
  if (y > modelo_->AltoTitulos() && modelo_->ElegirRenglon(modelo_->RenglonEnY(y))) ventana_->RedibujarVentana();
}

QString LienzoVentana::TextoEnteroEn(const QPoint& punto) const {
  const ModeloVentana& m = *modelo_;
  const ParametrosVentana& p = m.P();
  const int r = m.RenglonEnY(punto.y());
  if (punto.y() <= m.AltoTitulos() || r < 1) return {};
  int c = 0;
  for (int k = 1; k <= p.NumColumnasVentana; ++k)
    if (punto.x() >= m.XColumna(k) && punto.x() < m.XColumna(k) + m.AnchoColumna(k)) c = k;
  if (c == 0 || m.ColumnaCifraVentana(c)) return {};
  const std::vector<RenglonVentana> filas = modelo_->RenglonesPagina(ventana_->CalculaColumnas());
  if (size_t(r) > filas.size()) return {};
  const RenglonVentana& fila = filas[size_t(r - 1)];
  const QString texto = DeCp1252(fila.textos[size_t(c - 1)]);
  const QFontMetrics fm(FuenteRenglones(fila.negrita));
  return fm.horizontalAdvance(texto) < m.AnchoColumna(c) ? QString() : texto;
}

bool LienzoVentana::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* h = static_cast<QHelpEvent*>(e);
  const QString t = TextoEnteroEn(h->pos());
  if (t.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(h->globalPos(), t, this);
  return true;
}

void LienzoVentana::mouseMoveEvent(QMouseEvent* e) {
  const int x = int(e->position().x()), y = int(e->position().y());
  if (columnaArrastre_ > 0) {
    xGuia_ = x;
    update();
    return;
  }
  setCursor(modelo_->ColumnaEnBorde(x, y) > 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void LienzoVentana::mouseReleaseEvent(QMouseEvent* e) {
  if (columnaArrastre_ <= 0) return;
  const int c = columnaArrastre_;
  columnaArrastre_ = 0;
  xGuia_ = -1;
  modelo_->CambiarAnchoColumna(c, int(e->position().x()) - xArrastre_);
  ventana_->CambioColumnas();
}

void LienzoVentana::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && int(e->position().y()) > modelo_->AltoTitulos()) ventana_->ElegirActual(true);
}

// The program does not react to the mouse wheel.
void LienzoVentana::wheelEvent(QWheelEvent* e) { e->accept(); }

// ============================== the window ==============================

Ventana::Ventana(ParametrosVentana p, QWidget* padre) : QDialog(padre), modelo_(std::move(p)) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Configuracion& cfg = Config();

  picBarra_ = new QWidget(this);
  picBarra_->setObjectName(QStringLiteral("picBarra"));
  picBarra_->setAutoFillBackground(true);
  QPalette pal = picBarra_->palette();
  pal.setColor(QPalette::Window, ColorDesdeValor(cfg.FondoPanel));
  picBarra_->setPalette(pal);
  picBarra_->installEventFilter(this);

  for (int i = 0; i < 5; ++i) {
    imgTool_[size_t(i)] = new QLabel(picBarra_);
    imgTool_[size_t(i)]->installEventFilter(this);
    imgTool_[size_t(i)]->setToolTip(TextoBotonVentana(i));
    static const char* const kClaves[] = {"Lista|Buscar", "Lista|Marcar", "Lista|Ordenar", "Lista|Explorar",
                                          "Lista|Ayuda"};
    MarcarOrden(imgTool_[size_t(i)], QString::fromLatin1(kClaves[i]));
  }
  check1_ = new QCheckBox(picBarra_);
  check1_->installEventFilter(this);
  check1_->setFocusPolicy(Qt::NoFocus);
  text1_ = new QLineEdit(picBarra_);
  text1_->installEventFilter(this);
  text1_->hide();
  connect(text1_, &QLineEdit::textEdited, this, &Ventana::CambioCajaBusqueda);

  lienzo_ = new LienzoVentana(this, &modelo_);
  lienzo_->installEventFilter(this);
  // The list in an area as wide as the screen allows: wider columns scroll sideways.
  areaLista_ = new AreaLista(this);
  areaLista_->setObjectName(QStringLiteral("areaLista"));
  areaLista_->setFrameShape(QFrame::NoFrame);
  areaLista_->setWidgetResizable(false);
  areaLista_->setFocusPolicy(Qt::NoFocus);
  areaLista_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  areaLista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  areaLista_->setWidget(lienzo_);
  vtVScroll_ = new QScrollBar(Qt::Vertical, this);
  vtVScroll_->installEventFilter(this);
  vtVScroll_->setFocusPolicy(Qt::NoFocus);
  connect(vtVScroll_, &QScrollBar::valueChanged, this, &Ventana::CambioBarra);

  CargarBotones();
  // The caller's narrow columns (the flags of the document lists) open wide enough to show
  // their captions whole; the widths the user left in the geometry file come back as they
  // were left.
  const QFontMetrics titulos(lienzo_->FuenteTitulos());
  modelo_.DarLugarATitulos([&titulos](const QString& t) { return titulos.horizontalAdvance(t); });
  // Figures in the rows' letter, bold where the list marks records.
  const QFontMetricsF cifras(lienzo_->FuenteRenglones(modelo_.P().MarcarEnVentana != 0));
  const std::vector<int> sinCifras = modelo_.P().AnchosVentana;
  modelo_.DarLugarACifras([&cifras](int caracteres) { return AnchoCifras(cifras, caracteres); });
  const std::vector<int> disenados = modelo_.P().AnchosVentana;
  const bool leidos = LeerInfoVentana(&modelo_.P());
  anchosAGuardar_ = leidos ? modelo_.P().AnchosVentana : sinCifras;
  modelo_.AnchosParaLaFuente(disenados);
  anchosAbiertos_ = modelo_.P().AnchosVentana;
  DisponerVentana();

  // The check box of the strip.
  const ParametrosVentana& q = modelo_.P();
  check1_->setChecked(q.ValorCasillaVentana != 0);
  if (q.ConCasillaVentana != 0) {
    check1_->setText(q.TextoCasilla);
    QPalette pc = check1_->palette();
    pc.setColor(QPalette::WindowText, ColorDesdeValor(int(q.ColorTextoCasilla)));
    pc.setColor(QPalette::Window, ColorDesdeValor(int(q.ColorFondoCasilla)));
    check1_->setPalette(pc);
    check1_->adjustSize();
    check1_->move(q.IzquierdaCasilla, q.ArribaCasilla);
    check1_->show();
  } else {
    check1_->hide();
  }
  connect(check1_, &QCheckBox::clicked, this, &Ventana::ClickCasilla);
  UbicarCajaBusqueda();
  UltimaBusqueda().BuscarHaciaAtras = false;
  cargando_ = false;
  lienzo_->setFocus();
  QApplication::restoreOverrideCursor();
}

Ventana::~Ventana() = default;

void Ventana::CargarBotones() {
  const ParametrosVentana& p = modelo_.P();
  // The strips of the colour scheme in use (the first scheme while none is set).
  QString carpeta = CarpetaEsquema(NombreSkin(Config().DirectorioSkin));
  if (carpeta.isEmpty()) carpeta = CarpetaSkin(Config().DirectorioSkin);
  picPick off, on;
  off.SetCols(5);
  off.SetRows(1);
  on.SetCols(5);
  on.SetRows(1);
  off.SetPicture(carpeta + QStringLiteral("toolsvf.bmp"));
  on.SetPicture(carpeta + QStringLiteral("toolsvo.bmp"));
  const bool visible[5] = {true, p.MarcarEnVentana == -1, p.PermitirOrdenar == -1, p.PermitirExplorar == -1, true};
  int x = 20;
  for (int i = 0; i < 5; ++i) {
    botones_[size_t(i)] = BotonHerramienta{x, 4, TextoBotonVentana(i)};
    normal_[i] = off.Celda(i + 1);
    pulsado_[i] = on.Celda(i + 1);
    QLabel* l = imgTool_[size_t(i)];
    l->setPixmap(normal_[i]);
    l->setFixedSize(normal_[i].isNull() ? QSize(72, 24) : normal_[i].size());
    l->move(x, 4);
    l->setVisible(visible[i]);
    if (visible[i]) x += 72 + 4;
  }
}

int Ventana::AnchoVisibleLista() const { return areaLista_->width(); }

int Ventana::AbajoLista() const { return areaLista_->geometry().bottom() + 1; }

void Ventana::UbicarCajaBusqueda() {
  int derecha = 0;
  for (int i = 4; i >= 0; --i)
    if (imgTool_[size_t(i)]->isVisibleTo(this)) {
      derecha = botones_[size_t(i)].left + imgTool_[size_t(i)]->width();
      break;
    }
  if (modelo_.P().ConCasillaVentana != 0) derecha = std::max(derecha, check1_->x() + check1_->width());
  const int alto = text1_->sizeHint().height();
  text1_->move(derecha + 10, 4 + (imgTool_[0]->height() - alto) / 2);
  const int ancho = AnchoVisibleLista() - text1_->x() - 10;
  if (ancho > 0) text1_->setFixedWidth(ancho);
}

void Ventana::EnsancharParaTitulo() {
  // A list narrower than its caption would have the desktop cut the caption in the middle
  // ("Proveedores…tratistas [2]"): its last column takes the pixels the caption lacks.
  ParametrosVentana& p = modelo_.P();
  const int barra = modelo_.ConBarra() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  // Never wider than the screen (a list that explores files names a whole path).
  const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  const int tope = (pantalla ? pantalla->availableGeometry().width() : 1024) - MarcoVentana(*this).left() -
                   MarcoVentana(*this).right();
  const int falta = std::min(AnchoParaTitulo(*this), tope) - (modelo_.AnchoListaVentana() + barra);
  const int k = p.ColumnaNumeroVentana > 0 ? p.NumColumnasVentana + 1 : p.NumColumnasVentana;
  if (falta > 0 && k >= 1 && size_t(k) <= p.AnchosVentana.size()) p.AnchosVentana[size_t(k - 1)] += falta;
}

void Ventana::DisponerVentana() {
  const QFontMetrics fm(lienzo_->FuenteRenglones(false));
  const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect util = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
  const QMargins bordes = MarcoVentana(*this);
  const int marco = bordes.top() + bordes.bottom();
  const int anchoBarra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // A row is never lower than a caption: the caption band is rows of the same height.
  const int altoRenglon = std::max(fm.height(), QFontMetrics(lienzo_->FuenteTitulos()).height());
  modelo_.AjustarGeometriaVentana(altoRenglon, util.height() - marco - AltoBarraVentana);
  setWindowTitle(modelo_.TituloCompleto());
  EnsancharParaTitulo();
  // Columns wider than the screen: the list takes the screen's width and scrolls sideways,
  // its scroll bar taking a row's room.
  const int anchoUtil = util.width() - bordes.left() - bordes.right();
  const int visible = std::min(modelo_.AnchoListaVentana(), anchoUtil - (modelo_.ConBarra() ? anchoBarra : 0));
  const int altoDesplazar = visible < modelo_.AnchoListaVentana() ? anchoBarra : 0;
  if (altoDesplazar > 0)
    modelo_.AjustarGeometriaVentana(altoRenglon, util.height() - marco - AltoBarraVentana - altoDesplazar);
  lienzo_->DibujarMarcoVentana();
  areaLista_->setGeometry(0, AltoBarraVentana, std::max(1, visible), modelo_.AltoListaVentana() + altoDesplazar);
  int ancho = areaLista_->width();
  if (modelo_.ConBarra()) {
    vtVScroll_->setGeometry(ancho, AltoBarraVentana, anchoBarra, modelo_.AltoListaVentana());
    QSignalBlocker b(vtVScroll_);
    vtVScroll_->setRange(1, modelo_.MaximoBarra());
    vtVScroll_->setSingleStep(1);
    vtVScroll_->setPageStep(modelo_.RenglonesPaginaVentana());
    vtVScroll_->setValue(modelo_.P().PrimerRegistroVentana);
    vtVScroll_->show();
    ancho += anchoBarra;
  } else {
    vtVScroll_->hide();
  }
  picBarra_->setGeometry(0, 0, ancho, AltoBarraVentana);
  const int alto = AbajoLista();
  altoSinDetalle_ = alto;
  setFixedSize(ancho, alto);
  // The window's place: the caller's, or centred; always inside the screen.
  ParametrosVentana& p = modelo_.P();
  int x = p.IzquierdaVentana, y = p.ArribaVentana;
  if (p.CentrarVentana != 0) {
    x = util.x() + (util.width() - ancho) / 2;
    y = util.y() + (util.height() - height()) / 2;
  }
  x = std::max(util.x(), std::min(x, util.right() + 1 - ancho - bordes.left() - bordes.right()));
  y = std::max(util.y(), std::min(y, util.bottom() + 1 - height() - marco));
  move(x, y);
  if (text1_->x() > 0) {
    const int w = AnchoVisibleLista() - text1_->x() - 10;
    if (w > 0) text1_->setFixedWidth(w);
  }
}

ResultadoVentana Ventana::Resultado() const {
  ResultadoVentana r = modelo_.Resultado();
  return r;
}

void Ventana::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  RedibujarVentana();
  lienzo_->setFocus();
}

void Ventana::RedibujarVentana(bool) {
  if (modelo_.ConBarra()) {
    QSignalBlocker b(vtVScroll_);
    vtVScroll_->setValue(modelo_.P().PrimerRegistroVentana);
  }
  lienzo_->update();
}

void Ventana::CambioColumnas() {
  DisponerVentana();
  UbicarCajaBusqueda();
  RedibujarVentana();
}

void Ventana::CambioBarra(int valor) {
  modelo_.FijarPrimerRegistro(valor);
  RedibujarVentana();
}

void Ventana::IrARegistro(int n) {
  modelo_.IrARegistroVentana(n);
  RedibujarVentana();
}

void Ventana::done(int r) {
  // Unload: the position in pixels and the widths (at the size 9 font) go to the geometry
  // file.
  ParametrosVentana& p = modelo_.P();
  p.IzquierdaVentana = x();
  p.ArribaVentana = y();
  modelo_.CerrarArchivoVentana();
  ParametrosVentana guardados = p;
  guardados.AnchosVentana = modelo_.AnchosAlTamanoDisenado();
  // A larger letter's figures widen their columns only while the list shows it: a column
  // the user did not move keeps the width it opened with, so that a smaller letter opens as
  // it did.
  if (modelo_.EscalaAnchos() > 1)
    for (size_t k = 0; k < guardados.AnchosVentana.size() && k < anchosAbiertos_.size() && k < anchosAGuardar_.size(); ++k)
      if (p.AnchosVentana[k] == anchosAbiertos_[k]) guardados.AnchosVentana[k] = anchosAGuardar_[k];
  GrabarInfoVentana(guardados);
  p.ConCasillaVentana = 0;
  QDialog::done(r);
}

// ---- Picking ----

void Ventana::ElegirActual(bool dobleClic) {
  QString codigo;
  if (!modelo_.CodigoActual(&codigo)) return;
  modelo_.Responder(codigo);
  if (dobleClic && modelo_.P().MarcarEnVentana != 0) {
    modelo_.AlternarMarcaVentana(modelo_.P().RenglonActualVentana);
    RedibujarVentana(false);
  }
  if (modelo_.P().CerrarAlElegir == -1) accept();
}

// ---- Keys ----

bool Ventana::TeclaVentana(int tecla, Qt::KeyboardModifiers mods, const QString& texto) {
  const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
  const ParametrosVentana& p = modelo_.P();
  const bool marcar = p.MarcarEnVentana != 0;
  // Each key acts only with the shift state of its row: Alt+Down is no Down, Shift+Esc no Esc.
  const Qt::KeyboardModifiers m = mods & ~Qt::KeypadModifier;
  const bool imprimible = !texto.isEmpty() && texto.at(0).unicode() >= 32 && texto.at(0).unicode() != 127;
  if ((m & (Qt::AltModifier | Qt::MetaModifier)) && !imprimible) return false;
  if (tecla == Qt::Key_F1) {
    if (m == Qt::NoModifier && ServiciosVentanas().MostrarAyuda)
      ServiciosVentanas().MostrarAyuda(p.AyudaVentana > 0 ? p.AyudaVentana : TemaAyudaVentana);
    return true;
  }
  if (tecla == Qt::Key_Escape) {
    if (m != Qt::NoModifier) return true;
    if (text1_->isVisible()) {
      text1_->hide();
      lienzo_->setFocus();
    } else {
      reject();
    }
    return true;
  }
  if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
    if (m == Qt::NoModifier) ElegirActual(false);
    return true;
  }
  if (ctrl && shift) {
    if (!marcar) return tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab;
    if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
      modelo_.MarcarRegistrosVentana(tecla == Qt::Key_Up ? 8 : 9);
      RedibujarVentana(false);
      return true;
    }
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) {
      MostrarDialogoMarcar();
      return true;
    }
    return false;
  }
  if (ctrl) {
    switch (tecla) {
      case Qt::Key_Home: modelo_.PrimeraPagina(); RedibujarVentana(); return true;
      case Qt::Key_End: modelo_.UltimaPagina(); RedibujarVentana(); return true;
      case Qt::Key_Tab:
        modelo_.Responder(kRespuestaControlTab);
        accept();
        return true;
      case Qt::Key_E:
        if (p.PermitirExplorar != 0) ExplorarArchivo();
        return true;
      default: return false;
    }
  }
  if (shift) {
    if (tecla == Qt::Key_F3) {
      text1_->hide();
      BuscarSiguienteVentana(true);
      return true;
    }
    if (marcar && (tecla == Qt::Key_Up || tecla == Qt::Key_Down)) {
      modelo_.AlternarMarcaVentana(p.RenglonActualVentana);
      if (tecla == Qt::Key_Up) modelo_.SubirDentroPagina();
      else modelo_.BajarDentroPagina();
      RedibujarVentana();
      return true;
    }
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) return true;
  }
  if (!shift) {
    switch (tecla) {
      case Qt::Key_PageUp: modelo_.PaginaAnterior(); RedibujarVentana(); return true;
      case Qt::Key_PageDown: modelo_.PaginaSiguiente(); RedibujarVentana(); return true;
      case Qt::Key_Home: modelo_.InicioPagina(); RedibujarVentana(); return true;
      case Qt::Key_End: modelo_.FinPagina(); RedibujarVentana(); return true;
      case Qt::Key_Up: modelo_.RenglonAnterior(); RedibujarVentana(); return true;
      case Qt::Key_Down: modelo_.RenglonSiguiente(); RedibujarVentana(); return true;
      case Qt::Key_F2: MostrarInfo(); return true;
      case Qt::Key_F3:
        text1_->hide();
        BuscarSiguienteVentana(false);
        return true;
      case Qt::Key_F7:
        if (p.PermitirOrdenar != 0) OrdenarArchivo();
        return true;
      case Qt::Key_Tab: return true;
      default: break;
    }
  }
  // A printable key: type-ahead, or the find dialog preset with it.
  if (!ctrl && imprimible) {
    if (p.BusquedaDinamicaActiva != 0 && text1_->isVisible()) {
      // The box is showing: the key is typed into it.
      text1_->setFocus();
      text1_->insert(texto);
      CambioCajaBusqueda(text1_->text());
    } else if (p.BusquedaDinamicaActiva != 0) {
      MostrarCajaBusqueda(texto);
    }
    else BuscarSiguienteVentana(false, texto);
    return true;
  }
  return false;
}

bool Ventana::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (TeclaVentana(k->key(), k->modifiers(), k->text())) return true;
  }
  return QDialog::event(e);
}

bool Ventana::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // While the type-ahead box shows, printable keys (and its own editing keys) are its.
    if (o == text1_) {
      const bool imprimible = !k->text().isEmpty() && k->text().at(0).unicode() >= 32 &&
                              !(k->modifiers() & Qt::ControlModifier);
      const bool edicion = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete ||
                           k->key() == Qt::Key_Left || k->key() == Qt::Key_Right;
      if (imprimible || edicion) return false;
    }
    if (TeclaVentana(k->key(), k->modifiers(), k->text())) return true;
    // Keys below 32 that the list does not take do nothing.
    return o != text1_;
  }
  if (e->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 5; ++i)
      if (o == imgTool_[size_t(i)]) {
        ClickBoton(i);
        return true;
      }
  }
  if (o == picBarra_ && e->type() == QEvent::Paint) {
    // A raised panel: light box, dark right and bottom edges.
    QPainter g(picBarra_);
    const Configuracion& cfg = Config();
    g.setPen(ColorDesdeValor(cfg.ClaroPanel));
    g.drawRect(0, 0, picBarra_->width() - 1, picBarra_->height() - 1);
    g.setPen(ColorDesdeValor(cfg.OscuroPanel));
    g.drawLine(picBarra_->width() - 1, 0, picBarra_->width() - 1, picBarra_->height() - 1);
    g.drawLine(0, picBarra_->height() - 1, picBarra_->width() - 1, picBarra_->height() - 1);
    return false;
  }
  return QDialog::eventFilter(o, e);
}

// ---- Buttons and check box ----

void Ventana::ClickBoton(int i) {
  if (i < 0 || i > 4) return;
  QLabel* l = imgTool_[size_t(i)];
  if (!pulsado_[i].isNull()) {
    l->setPixmap(pulsado_[i]);
    l->repaint();
    EsperarPulsado(100);
    l->setPixmap(normal_[i]);
  }
  const ParametrosVentana& p = modelo_.P();
  // Each button behind the gate (marking and sorting pass it again from their keys).
  static const char* const kBotones[] = {"Buscar", "Marcar", "Ordenar", "Explorar", "Ayuda"};
  const OrdenEnCurso orden = OrdenLista(QString::fromLatin1(kBotones[i]));
  if (!orden) return;
  switch (i) {
    case BotonBuscar:
      text1_->hide();
      BuscarSiguienteVentana(false);
      break;
    case BotonMarcar:
      if (p.MarcarEnVentana != 0) MostrarDialogoMarcar();
      break;
    case BotonOrdenar:
      if (p.PermitirOrdenar != 0) OrdenarArchivo();
      break;
    case BotonExplorar:
      if (p.PermitirExplorar != 0) ExplorarArchivo();
      break;
    default:
      if (ServiciosVentanas().MostrarAyuda) ServiciosVentanas().MostrarAyuda(p.AyudaVentana > 0 ? p.AyudaVentana : TemaAyudaVentana);
      break;
  }
}

void Ventana::ClickCasilla() {
  modelo_.P().ValorCasillaVentana = check1_->isChecked() ? -1 : 0;
  if (!cargando_) lienzo_->setFocus();
}

// ---- Find ----

void Ventana::BuscarSiguienteVentana(bool repetir, const QString& inicial) {
  ValoresBusqueda& b = UltimaBusqueda();
  if (!inicial.isEmpty()) b.TextoDialogoBuscar = inicial;
  if (!repetir || b.TextoDialogoBuscar.isEmpty()) {
    if (!ServiciosVentanas().PedirBusqueda) return;
    const ValoresBusqueda r = ServiciosVentanas().PedirBusqueda(b, this);
    b.TextoDialogoBuscar = r.TextoDialogoBuscar.trimmed();
    b.BuscarEnCualquierOrden = r.BuscarEnCualquierOrden;
    b.BuscarHaciaAtras = r.BuscarHaciaAtras;
  }
  if (b.TextoDialogoBuscar.isEmpty()) return;
  const OpcionesBusquedaVentana op{b.BuscarHaciaAtras, b.BuscarEnCualquierOrden};
  const int n = modelo_.BuscarTextoVentana(ACp1252(b.TextoDialogoBuscar), modelo_.RegistroActual(), op);
  if (n > 0) IrARegistro(n);
  else MsgBox(QStringLiteral("No se encontraron más coincidencias"), Msg::Informacion);
}

// ---- Type-ahead ----

void Ventana::MostrarCajaBusqueda(const QString& texto) {
  UltimaBusqueda().TextoDialogoBuscar = texto;
  text1_->setText(texto);
  const int a = modelo_.BuscarEnListaBusqueda(ACp1252(texto));
  if (a >= 0) IrARegistro(a + 1);
  text1_->setCursorPosition(int(texto.size()));
  text1_->show();
  text1_->setFocus();
}

void Ventana::CambioCajaBusqueda(const QString& texto) {
  UltimaBusqueda().TextoDialogoBuscar = texto;
  if (texto.trimmed().isEmpty()) {
    text1_->hide();
    lienzo_->setFocus();
    return;
  }
  const int a = modelo_.BuscarEnListaBusqueda(ACp1252(texto.trimmed()));
  if (a >= 0) IrARegistro(a + 1);
}

// ---- Marks ----

OrdenEnCurso Ventana::OrdenLista(const QString& boton) {
  // The file the list shows: the open store's (the store where it was opened, the file
  // this user's to read and, to mark or sort, to write; its area's records an operator
  // may reach), or another (the program's database, another store's file explored), which
  // the store's place and the operator's areas do not concern.
  const QString ruta = modelo_.P().RutaVentana;
  ContextoOrden c;
  c.Propio << ruta;
  const QString base = QuitarExtension(RutasAlmacen().RutaPrincipal);
  c.FueraDelAlmacen = base.isEmpty() || QuitarExtension(ResolverNombre(ruta)) != ResolverNombre(base);
  if (!c.FueraDelAlmacen) c.Area = AreaArchivoAlmacen(ruta);
  return OrdenEnCurso(QStringLiteral("Lista|") + boton, c);
}

void Ventana::MostrarDialogoMarcar() {
  const OrdenEnCurso orden = OrdenLista(QStringLiteral("Marcar"));
  if (!orden) return;
  const int comando = ServiciosVentanas().PedirComandoMarca ? ServiciosVentanas().PedirComandoMarca(this) : 0;
  if (comando > 0) AplicarMarca(comando);
}

void Ventana::AplicarMarca(int comando) {
  if (comando == 5) {
    if (!ServiciosVentanas().PedirCriterios) return;
    const RespuestaCriterio r = ServiciosVentanas().PedirCriterios(CopiarColumnasAEditor(modelo_.P()), this);
    CriteriosMarcacion() = r.Valores;
    modelo_.MarcarRegistrosVentana(5, r.DialogoAceptado == -1 ? &r.Valores.CriteriosColumna : nullptr);
  } else {
    modelo_.MarcarRegistrosVentana(comando);
  }
  RedibujarVentana();
}

// ---- Sort, explore, information ----

void Ventana::OrdenarArchivo() {
  const OrdenEnCurso orden = OrdenLista(QStringLiteral("Ordenar"));
  if (!orden) return;
  QCoreApplication::processEvents();
  if (!ServiciosVentanas().PedirOrden) return;
  const RespuestaOrden r = ServiciosVentanas().PedirOrden(ColumnasOrdenVentana(modelo_.P()), this);
  if (r.SentidoOrden == 0) return;
  // The keys follow the hierarchy the user arranged in the dialog.
  modelo_.OrdenarArchivoVentana(r.Orden, r.SentidoOrden);
  RedibujarVentana(false);
  modelo_.Responder(kRespuestaOrdenamiento);
}

void Ventana::ExplorarArchivo() {
  QString elegido = ServiciosVentanas().ElegirArchivoExplorar ? ServiciosVentanas().ElegirArchivoExplorar(this, modelo_.P())
                                                              : QString();
  // A cancelled dialog keeps the current name: the current file is listed again.
  if (elegido.isEmpty()) elegido = modelo_.P().RutaVentana;
  if (!modelo_.ExplorarArchivoVentana(elegido)) return;
  CambioColumnas();
}

void Ventana::MostrarInfo() {
  const QString texto = modelo_.TextoInfoVentana(CalculaColumnas());
  if (!texto.isEmpty()) MsgBox(texto, Msg::Aceptar);
}

ResultadoVentana MostrarVentana(const ParametrosVentana& p, QWidget* padre) {
  QWidget* dueno = PadreDialogo(padre);
  // Closed, the list gives the keyboard back to the window that opened it, in the field it
  // left: the window manager would hand it to whichever window it focused last (the help
  // window, once a box inside the list has made it come and go).
  FocoDevuelto foco(dueno);
  Ventana v(p, dueno);
  // A pick list is a question: none for a command refused, and the command passes the gate
  // again once it is answered.
  if (RespuestasCalladas()) return v.Resultado();
  if (GuionUsuario::Activo()) GuionUsuario::Preguntando(QStringLiteral("Lista"), v.windowTitle());
  v.exec();
  SeguirTrasRespuesta();
  return v.Resultado();
}

}  // namespace velmara
