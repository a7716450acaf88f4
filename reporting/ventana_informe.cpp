#include "reporting/ventana_informe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"
#include "platform/ventanas.h"
#include "reporting/ajuste_ventana.h"
#include "editor/dialogo_comun.h"
#include "editor/ventana_lista.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_hoja.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/informe.h"
#include "reporting/listado_personalizado.h"
#include "reporting/servicios_pantalla.h"
#include "shell/ayuda.h"
#include "shell/fuentes.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "shell/ventana_sombreados.h"

namespace velmara {

namespace {

constexpr int kAnchoBoton = 63;
constexpr int kSeparacion = 4;
constexpr int kArribaFila1 = 8;
constexpr int kArribaFila2 = 42;
constexpr int kAlturaLinea = 36;

// The strip: cleared in the panel colour and framed light above and left, dark below
// and right.
class FranjaInforme : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ColorDesdeValor(Config().FondoPanel));
    p.setPen(ColorDesdeValor(Config().ClaroPanel));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.setPen(ColorDesdeValor(Config().OscuroPanel));
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
  }
};

// Keeps the pressed face on screen for a moment.
void EsperarPulsacion(int milisegundos) {
  const qint64 inicio = RelojMilisegundos();
  while (RelojMilisegundos() - inicio < milisegundos) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    PausarNanosegundos(5000000);
  }
}

}  // namespace

// ---- Hooks ----------------------------------------------------------------------------------

EnganchesInformes& EnganchesInforme() {
  static EnganchesInformes e;
  return e;
}

void ReiniciarEnganchesInforme() { EnganchesInforme() = EnganchesInformes{}; }

void ImprimirCuadriculaInforme(const QString& archivoExportar, Cuadricula& grilla, int numeroListado,
                               QWidget* ventana) {
  ImprimirCuadricula(archivoExportar, grilla, numeroListado, ventana);
}

void ExportarTablaTextoInforme(Cuadricula& grilla, const QString& nombre) {
  if (EnganchesInforme().ExportarTablaTexto)
    EnganchesInforme().ExportarTablaTexto(grilla, nombre);
  else
    ExportarTablaTexto(grilla, nombre);
}

RespuestaOrden PedirOrdenInforme(const PeticionOrden& p, const QString& titulo, QWidget* padre) {
  if (EnganchesInforme().frmOrden) return EnganchesInforme().frmOrden(p, titulo);
  frmOrden d(p, padre);
  if (!titulo.isEmpty()) d.setWindowTitle(titulo);
  EjecutarDialogo(d);
  return d.Respuesta();
}

ResultadoVentana MostrarVentanaInforme(const ParametrosVentana& p, QWidget* padre) {
  if (EnganchesInforme().MostrarVentana) return EnganchesInforme().MostrarVentana(p);
  return MostrarVentana(p, padre);
}

void AbrirEditorInforme(int codigoVentana) {
  if (EnganchesInforme().AbrirEditor)
    EnganchesInforme().AbrirEditor(codigoVentana);
  else if (HayVentanaDatos(codigoVentana))
    VerificarAccesoProceso(codigoVentana, true, false);
  else
    AvisarNoDisponible();
}

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "enganches_informe", &ReiniciarEnganchesInforme);
}  // namespace

QString RutaTiraInforme(const QString& base, bool encendida) {
  const QString esquema = Config().DirectorioSkin.isEmpty() ? QStringLiteral("Skin01") : Config().DirectorioSkin;
  const QString ruta = CarpetaPrograma() + esquema + u'/' + base + (encendida ? u'o' : u'f') + QStringLiteral(".bmp");
  // The pictures are copied into the scheme's folder at start-up; a scheme made later
  // gets them now.
  if (!ExisteArchivo(ruta)) SembrarImagenesPrograma(esquema);
  return ruta;
}

QString CaptionInforme(const QString& titulo) {
  return titulo + QStringLiteral(" - ") + CabeceraAlmacen().NombreObra + QStringLiteral(" [") +
         QString::fromStdString(FormatearFecha(FechaHoy(), "/")) + QStringLiteral("] ");
}

// ---- The window -----------------------------------------------------------------------------

VentanaInforme::VentanaInforme(DefinicionInforme d, QWidget* padre) : QDialog(padre), def_(std::move(d)) {
  setObjectName(def_.Nombre);
  setModal(false);
  setSizeGripEnabled(false);
  barra_ = new FranjaInforme(this);
  barra_->setObjectName(QStringLiteral("picBarra"));
  etiqueta_ = new QLabel(barra_);
  etiqueta_->setObjectName(QStringLiteral("Label1"));
  linea_ = new QFrame(barra_);
  linea_->setObjectName(QStringLiteral("Line1"));
  linea_->setFrameShape(QFrame::NoFrame);
  linea_->setAutoFillBackground(true);
  vista_ = new VistaCuadricula(grilla_, this);
  vista_->setObjectName(QStringLiteral("grdListado"));
  vista_->installEventFilter(this);
  vista_->viewport()->installEventFilter(this);
  InstalarDialogoBuscar();
  connect(vista_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { DobleClickDatos(); });
  connect(vista_, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { ClickGrilla(); });
  connect(vista_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int) { AutoajustarSeleccion(); });
  // The selection is what printing takes.
  connect(vista_->Modelo(), &ModeloCuadricula::VistaGrillaCambiada, this, [this] {
    ConfigImpresion& c = ConfigImpresionActual();
    c.FilaInicial = grilla_.SelStartRow();
    c.FilaFinal = grilla_.SelEndRow();
    c.ColumnaInicial = grilla_.SelStartCol();
    c.ColumnaFinal = grilla_.SelEndCol();
  });
}

VentanaInforme::~VentanaInforme() {
  // The view's model watches the grid, which goes before the base class deletes children.
  delete vista_;
  vista_ = nullptr;
}

QLabel* VentanaInforme::imgTool(int i) const {
  return i >= 1 && i <= int(botones_.size()) ? botones_[size_t(i - 1)] : nullptr;
}

bool VentanaInforme::BotonEncendido(int i) const {
  return i >= 1 && i <= int(encendidos_.size()) && encendidos_[size_t(i - 1)];
}

void VentanaInforme::Cargar() {
  PunteroEspera espera;
  cerrada_ = false;
  setWindowTitle(def_.Caption);
  // The strip and its caption; text black on a light panel, white on a dark one.
  barra_->setFixedHeight(def_.AltoFranja);
  const QColor texto = Config().FondoPanel > 14099999 ? QColor(Qt::black) : QColor(Qt::white);
  QPalette pe = etiqueta_->palette();
  pe.setColor(QPalette::WindowText, texto);
  etiqueta_->setPalette(pe);
  QFont fe = etiqueta_->font();
  fe.setBold(true);
  etiqueta_->setFont(fe);
  etiqueta_->setText(def_.Etiqueta);
  etiqueta_->adjustSize();
  etiqueta_->move(10, kAlturaLinea - etiqueta_->height() - 2);
  QPalette pl = linea_->palette();
  pl.setColor(QPalette::Window, texto);
  linea_->setPalette(pl);

  // Buttons: both strips cut into one row of b cells.
  const int b = int(def_.Botones.size());
  tabla_.assign(size_t(b), {});
  off_.SetPicture(RutaTiraInforme(def_.Tira, false));
  on_.SetPicture(RutaTiraInforme(def_.Tira, true));
  int celdas = 0;
  for (const BotonInforme& k : def_.Botones) celdas = std::max(celdas, k.Celda);
  off_.SetCols(celdas);
  off_.SetRows(1);
  on_.SetCols(celdas);
  on_.SetRows(1);
  for (QLabel* l : botones_) delete l;
  botones_.clear();
  encendidos_.assign(size_t(b), false);
  const int izquierda1 = def_.IzquierdaFila1 >= 0 ? def_.IzquierdaFila1 : etiqueta_->x() + etiqueta_->width() + 10;
  const int izquierda2 = def_.IzquierdaFila2 >= 0 ? def_.IzquierdaFila2 : izquierda1;
  int finFila1 = izquierda1;
  for (int i = 1; i <= b; ++i) {
    const BotonInforme& k = def_.Botones[size_t(i - 1)];
    auto* l = new QLabel(barra_);
    l->setObjectName(QStringLiteral("imgTool%1").arg(i - 1));
    l->installEventFilter(this);
    l->setMouseTracking(true);
    botones_.push_back(l);
    const bool segunda = def_.BotonSegundaFila > 0 && i >= def_.BotonSegundaFila;
    const int n = segunda ? i - def_.BotonSegundaFila : i - 1;
    const int x = (segunda ? izquierda2 : izquierda1) + n * (kAnchoBoton + kSeparacion);
    const int y = segunda ? kArribaFila2 : kArribaFila1;
    tabla_[size_t(i - 1)] = {x, y, k.Tooltip};
    off_.CopyCell(k.Celda, l);
    l->resize(kAnchoBoton, l->height() > 0 ? l->height() : 27);
    l->move(x, y);
    l->setToolTip(k.Tooltip);
    l->setVisible(k.Visible);
    if (!segunda) finFila1 = x + kAnchoBoton;
  }
  const int largoLinea = def_.AnchoLinea > 0 ? def_.AnchoLinea : finFila1 - etiqueta_->x();
  linea_->setGeometry(etiqueta_->x(), kAlturaLinea, std::max(0, largoLinea), 2);
  DisponerControles();

  // The report.
  QPalette pg = vista_->palette();
  pg.setColor(QPalette::Base, ColorDesdeValor(Config().FondoInformes));
  vista_->setPalette(pg);
  grilla_.BackColor(uint32_t(Config().FondoInformes));
  Listar();
  for (int i = 1; i <= b; ++i) {
    const BotonInforme& k = def_.Botones[size_t(i - 1)];
    if (k.Accion == AccionBotonInforme::Orden && k.Modo == def_.NumeroListado) Encender(i, true);
  }
  OpcionesBuscar().BuscarHaciaAtras = false;
  vista_->setFocus();
}

void VentanaInforme::Encender(int i, bool on) {
  if (i < 1 || i > int(botones_.size())) return;
  const int celda = def_.Botones[size_t(i - 1)].Celda;
  (on ? on_ : off_).CopyCell(celda, botones_[size_t(i - 1)]);
  encendidos_[size_t(i - 1)] = on;
}

void VentanaInforme::Listar() {
  PunteroEspera espera;
  LeerConfigListado(def_.NumeroListado);
  QFont f = font();
  f.setFamily(Impresion().FuenteListado);
  f.setPointSizeF(Impresion().TamanoFuenteListado > 0 ? Impresion().TamanoFuenteListado : 8);
  f.setBold(false);
  ConfigImpresionActual().ColumnasTexto[1] = 1;
  if (def_.Listar) def_.Listar();
  ++vecesListado_;
  grilla_.FontName(Impresion().FuenteListado);
  grilla_.FontSize(f.pointSizeF());
  grilla_.FontBold(false);
  if (def_.AutoajusteSinFactor) {
    AutoajustarColumnasListado(0, grilla_.Cols() - 1, grilla_);
    if (Config().SombrasInformes != 0) AplicarEstilosCeldas(grilla_);
  } else {
    AutoajustarColumnasGrilla(0, grilla_.Cols() - 1, grilla_);
    if (ConfiguracionInforme().ListadoSombreado) AplicarEstilosCeldas(grilla_);
  }
  vista_->Sincronizar();
  Ajustar();
  CentrarFormulario(this);
  TrasListar();
}

void VentanaInforme::Ajustar() {
  filasMostradas_ = AjustarVentanaInforme(*this, barra_, *vista_, def_.AnchoMinimo);
  barra_->setGeometry(0, 0, width(), def_.AltoFranja);
  // A grid narrower than the window's least width takes the whole width.
  if (vista_->width() < width()) vista_->resize(width(), vista_->height());
  vista_->Sincronizar();
}

void VentanaInforme::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  barra_->setGeometry(0, 0, width(), def_.AltoFranja);
}

void VentanaInforme::PulsarBoton(int i) {
  if (i < 1 || i > int(botones_.size())) return;
  const BotonInforme k = def_.Botones[size_t(i - 1)];
  QLabel* l = botones_[size_t(i - 1)];
  on_.CopyCell(k.Celda, l);
  l->repaint();
  EsperarPulsacion(100);
  const bool ordenActiva = k.Accion == AccionBotonInforme::Orden && k.Modo == def_.NumeroListado;
  if (!ordenActiva) off_.CopyCell(k.Celda, l);
  switch (k.Accion) {
    case AccionBotonInforme::Orden: ElegirModo(k.Modo); break;
    case AccionBotonInforme::Buscar: Buscar(false); break;
    case AccionBotonInforme::Imprimir: ImprimirInforme(); break;
    case AccionBotonInforme::Fuente: ElegirFuenteInforme(); break;
    case AccionBotonInforme::Ayuda: AyudaInforme(); break;
    case AccionBotonInforme::Propia:
      if (k.Propia) k.Propia();
      break;
  }
  if (vista_) vista_->setFocus();
}

void VentanaInforme::ElegirModo(int modo) {
  if (modo == def_.NumeroListado) return;
  for (int i = 1; i <= int(def_.Botones.size()); ++i) {
    const BotonInforme& k = def_.Botones[size_t(i - 1)];
    if (k.Accion != AccionBotonInforme::Orden) continue;
    Encender(i, k.Modo == modo);
  }
  def_.NumeroListado = modo;
  Listar();
}

void VentanaInforme::Buscar(bool siguiente) {
  BuscarEnCuadricula(siguiente ? 1 : 0, grilla_, std::max(1, filasMostradas_ - 1));
  vista_->Sincronizar();
}

void VentanaInforme::FijarTitulosImpresion() {
  LimpiarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[1] = def_.TituloImpresion ? def_.TituloImpresion() : def_.Caption;
  c.Titulos[2] = CabeceraAlmacen().NombreObra;
  c.Titulos[3] = CabeceraAlmacen().PropietarioObra;
}

void VentanaInforme::ImprimirInforme() {
  FijarTitulosImpresion();
  const QString archivo = CarpetaPrograma() + def_.NombreExportacion + QStringLiteral(".TXT");
  ImprimirCuadriculaInforme(archivo, grilla_, def_.NumeroListado, this);
}

void VentanaInforme::ElegirFuenteInforme() {
  QString nombre = Impresion().FuenteListado;
  int tamano = Impresion().TamanoFuenteListado;
  ElegirFuente(nombre, tamano, this);
  if (nombre == Impresion().FuenteListado && tamano == Impresion().TamanoFuenteListado) return;
  Impresion().FuenteListado = nombre;
  Impresion().TamanoFuenteListado = tamano;
  if (!GrabarConfigListado(def_.NumeroListado))
    MsgBox(QStringLiteral("No fue posible grabar el archivo ") + RutaConfigListado(def_.NumeroListado), Msg::Exclamacion);
  const int r = MsgBox(QStringLiteral("Desea ajustar las filas y columnas \rde la tabla a su contenido? "),
                       Msg::SiNo | Msg::Pregunta, QStringLiteral("Autoajuste"));
  grilla_.FontName(nombre);
  grilla_.FontSize(tamano);
  grilla_.FontBold(false);
  QFont f = font();
  f.setFamily(nombre);
  f.setPointSize(tamano);
  f.setBold(false);
  setFont(f);
  vista_->Sincronizar();
  if (r == RespSi) {
    PunteroEspera espera;
    if (def_.AutoajusteSinFactor)
      AutoajustarColumnasListado(0, grilla_.Cols() - 1, grilla_);
    else
      AutoajustarColumnasGrilla(0, grilla_.Cols() - 1, grilla_);
    Ajustar();
    CentrarFormulario(this);
  }
}

void VentanaInforme::AyudaInforme() { ClickAyudaContenido(); }

void VentanaInforme::AutoajustarSeleccion() {
  const int fila = grilla_.Row(), col = grilla_.Col();
  int primera = 0, ultima = grilla_.Cols() - 1;
  if (grilla_.SelStartCol() == grilla_.SelEndCol() && grilla_.SelStartRow() == grilla_.FixedRows() &&
      grilla_.SelEndRow() == grilla_.Rows() - 1)
    primera = ultima = grilla_.SelStartCol();
  if (def_.AutoajusteSinFactor) {
    AutoajustarColumnasListado(primera, ultima, grilla_);
    if (Config().SombrasInformes != 0) AplicarEstilosCeldas(grilla_);
  } else {
    AutoajustarColumnasGrilla(primera, ultima, grilla_);
  }
  Ajustar();
  grilla_.Row(fila);
  grilla_.Col(col);
  vista_->Sincronizar();
}

void VentanaInforme::DobleClickDatos() {
  if (grilla_.Row() < grilla_.FixedRows()) {
    AutoajustarSeleccion();
    return;
  }
  if (def_.Profundizar) def_.Profundizar();
}

void VentanaInforme::AbrirEditorFila(int area, const QString& nombreArea, int codigoVentana, const QString& rutaArchivo) {
  if (!TieneDerecho(area, DerechoAccesoGeneral)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite acceder a ") + nombreArea.toUpper(), Msg::Critico);
    return;
  }
  const int col = grilla_.Col();
  const QString codigo = grilla_.TextMatrix(grilla_.Row(), 0).trimmed();
  grilla_.Col(col);
  if (codigo.isEmpty()) return;
  NumeroRegistro registro = 0;
  {
    PunteroEspera espera;
    registro = BuscarCodigoAlmacen(rutaArchivo, ACp1252(codigo));
  }
  if (registro <= 0) return;
  const VistaVentana guardada = EstadoVentanas()[codigoVentana];
  VistaVentana& v = EstadoVentanas()[codigoVentana];
  v.Modo = 1;
  v.PrimerRegistro = 1;
  v.RegistroActual = int32_t(registro);
  v.LineaActual = 1;
  VentanasDatos().EditorDesdeInforme = true;
  AbrirEditorInforme(codigoVentana);
  VentanasDatos().EditorDesdeInforme = false;
  EstadoVentanas()[codigoVentana] = guardada;
}

bool VentanaInforme::TeclaPropia(QKeyEvent*) { return false; }

bool VentanaInforme::eventFilter(QObject* objeto, QEvent* e) {
  for (size_t i = 0; i < botones_.size(); ++i) {
    if (objeto != botones_[i]) continue;
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
      botones_[i]->setToolTip(tabla_[i].tooltip);
    } else if (e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton && botones_[i]->rect().contains(m->position().toPoint()))
        PulsarBoton(int(i) + 1);
      return true;
    }
    return QDialog::eventFilter(objeto, e);
  }
  if (objeto == vista_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (TeclaPropia(k)) return true;
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    const bool shift = k->modifiers() & Qt::ShiftModifier;
    auto boton = [this](AccionBotonInforme a) {
      for (int i = 1; i <= int(def_.Botones.size()); ++i)
        if (def_.Botones[size_t(i - 1)].Accion == a && def_.Botones[size_t(i - 1)].Visible) return i;
      return 0;
    };
    if (k->key() == Qt::Key_F3 && shift) {
      Buscar(true);
      return true;
    }
    if (k->key() == Qt::Key_F3) {
      if (int i = boton(AccionBotonInforme::Buscar)) PulsarBoton(i);
      else Buscar(false);
      return true;
    }
    if (k->key() == Qt::Key_F1) {
      AyudaInforme();
      return true;
    }
    if (ctrl && k->key() >= Qt::Key_1 && k->key() <= Qt::Key_9) {
      int n = k->key() - Qt::Key_0;
      for (int i = 1; i <= int(def_.Botones.size()); ++i) {
        if (def_.Botones[size_t(i - 1)].Accion != AccionBotonInforme::Orden) continue;
        if (--n == 0) {
          PulsarBoton(i);
          break;
        }
      }
      return true;
    }
    if (ctrl && k->key() == Qt::Key_P) {
      if (int i = boton(AccionBotonInforme::Imprimir)) PulsarBoton(i);
      return true;
    }
    if (ctrl && k->key() == Qt::Key_F) {
      if (int i = boton(AccionBotonInforme::Fuente)) PulsarBoton(i);
      return true;
    }
    if (ctrl && k->key() == Qt::Key_C) {
      CopiarSeleccionPortapapeles(grilla_);
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      close();
      return true;
    }
  }
  return QDialog::eventFilter(objeto, e);
}

void VentanaInforme::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

void VentanaInforme::closeEvent(QCloseEvent* e) {
  if (!cerrada_) {
    cerrada_ = true;
    if (def_.AlCerrar) def_.AlCerrar();
    if (def_.HabilitarPrincipalAlCerrar) {
      if (QWidget* p = VentanaPrincipal()) {
        p->setEnabled(true);
        p->activateWindow();
      }
    }
    emit Cerrada();
  }
  e->accept();
  hide();
}

}  // namespace velmara
