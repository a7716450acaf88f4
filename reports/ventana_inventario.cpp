#include "reports/ventana_inventario.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include "kernel/rutas_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/cuadricula_vista.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "editor/dialogo_periodo.h"
#include "reporting/config_impresion.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

QString TituloInformes(int n, const char* predeterminado) {
  const QStringList& t = TablasPrograma().TitulosInformes;
  if (n >= 1 && n <= t.size() && !t[n - 1].trimmed().isEmpty()) return t[n - 1];
  return QString::fromUtf8(predeterminado);
}

QPointer<Inventario>& Abierta() {
  static QPointer<Inventario> v;
  return v;
}

}  // namespace

Inventario::Inventario(QWidget* padre) : VentanaInforme({}, padre) {
  parcial_ = ValoresInformes().InventarioMovimientoParcial;
  def_ = Definir();
  setObjectName(def_.Nombre);
  combo1_ = new QComboBox(barra_);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo2_ = new QComboBox(barra_);
  combo2_->setObjectName(QStringLiteral("Combo2"));
  chkSaldoIni_ = new QCheckBox(QStringLiteral("Saldo &Inicial "), barra_);
  chkPrecioPpto_ = new QCheckBox(QStringLiteral("&Precio Ppto"), barra_);
  chkDinero_ = new QCheckBox(QStringLiteral("&Dinero "), barra_);
  chkGrupoClf_ = new QCheckBox(QStringLiteral("&Grupo/Clasif."), barra_);
  chkSaldoIni_->setObjectName(QStringLiteral("chkSaldoIni"));
  chkPrecioPpto_->setObjectName(QStringLiteral("chkPrecioPpto"));
  chkDinero_->setObjectName(QStringLiteral("chkDinero"));
  chkGrupoClf_->setObjectName(QStringLiteral("chkGrupoClf"));
  lblPeriodo_ = new QLabel(barra_);
  lblPeriodo_->setObjectName(QStringLiteral("lblPeriodo"));
  combo1_->addItems({QStringLiteral("Todos"), QStringLiteral("Movidos"), QStringLiteral("Existencia"),
                     QStringLiteral("Marcados")});
  for (const std::string& g : Clases().CodigosClasesDefecto) combo2_->addItem(DeCp1252(g));
  combo2_->addItem(QStringLiteral("Todos"));
  connect(combo1_, &QComboBox::currentIndexChanged, this, [this] { CambioFiltro(); });
  connect(combo2_, &QComboBox::currentIndexChanged, this, [this] { CambioFiltro(); });
  for (QCheckBox* c : {chkSaldoIni_, chkPrecioPpto_, chkDinero_, chkGrupoClf_})
    connect(c, &QCheckBox::clicked, this, [this] { CambioOpcion(); });
}

DefinicionInforme Inventario::Definir() {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("Inventario");
  d.Caption = (parcial_ ? QStringLiteral("MOVIMIENTO PARCIAL - ") : QStringLiteral("INVENTARIO DE ALMACEN - ")) +
              CabeceraAlmacen().NombreObra;
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools3");
  d.IzquierdaFila1 = 140;
  d.IzquierdaFila2 = 6;
  d.BotonSegundaFila = 8;
  d.AltoFranja = 90;
  d.AnchoMinimo = 720;
  d.ContextoAyuda = 22;
  d.NumeroListado = ModoInicialInventario;
  const std::vector<QString>& modos = TextosModosInventario();
  for (int i = 0; i < int(modos.size()); ++i) {
    BotonInforme b;
    b.Tooltip = modos[size_t(i)];
    b.Celda = i + 1;
    b.Accion = AccionBotonInforme::Orden;
    b.Modo = PrimerModoInventario + i;
    d.Botones.push_back(b);
  }
  auto boton = [&](QString t, int celda, AccionBotonInforme a, std::function<void()> f = {}) {
    BotonInforme b;
    b.Tooltip = std::move(t);
    b.Celda = celda;
    b.Accion = a;
    b.Propia = std::move(f);
    d.Botones.push_back(b);
  };
  boton(QStringLiteral(" Elegir Insumos [Ctrl+Tab] "), 8, AccionBotonInforme::Propia, [this] { ElegirInsumos(); });
  boton(QStringLiteral(" Período [Ctrl+I] "), 9, AccionBotonInforme::Propia, [this] { CambiarPeriodo(); });
  boton(QStringLiteral(" Buscar en el informe [F3] "), 10, AccionBotonInforme::Buscar);
  boton(QStringLiteral(" Imprimir el informe [Ctrl+P] "), 11, AccionBotonInforme::Imprimir);
  boton(QStringLiteral(" Elegir Tipo de Letra [Ctrl+F] "), 12, AccionBotonInforme::Fuente);
  boton(QStringLiteral(" Ayuda [F1] "), 13, AccionBotonInforme::Ayuda);
  d.Botones[8].Visible = parcial_;
  d.Listar = [this] { return Llenar(); };
  d.Profundizar = [this] { AbrirEditorFila(AreaInsumos, QStringLiteral("INSUMOS"), VentanaInsumos, RutasAlmacen().RutaInsumos); };
  d.TituloImpresion = [this] {
    const DatosCabecera& c = CabeceraAlmacen();
    if (parcial_)
      return TituloInformes(16, "MOVIMIENTO PARCIAL") + QStringLiteral(" [") + Fecha(c.DesdeInventario) +
             QStringLiteral(" - ") + Fecha(c.HastaInventario) + u']';
    return TituloInformes(1, "INVENTARIO DE ALMACEN") + QStringLiteral(" [CORTE: ") + Fecha(c.FechaCorteInventario) +
           u']';
  };
  d.NombreExportacion = QStringLiteral("INVENTARIO");
  d.AlCerrar = [this] { Descargar(); };
  return d;
}

QString Inventario::TextoPeriodo() const {
  const DatosCabecera& c = CabeceraAlmacen();
  if (parcial_) return Fecha(c.DesdeInventario) + QStringLiteral(" - ") + Fecha(c.HastaInventario);
  return QStringLiteral("[CORTE: ") + Fecha(c.FechaCorteInventario) + u']';
}

void Inventario::CargarInventario() {
  OpcionesInformes& o = OpcionesVentanasInforme();
  lblPeriodo_->setText(TextoPeriodo());
  if (parcial_) {
    o.OpcionDineroInventario = 0;
    o.SaldoInicialInventario = 0;
    chkSaldoIni_->setEnabled(false);
  }
  if (!PuedeVerPreciosInventario()) {
    o.OpcionDineroInventario = 0;
    chkDinero_->setEnabled(false);
  }
  cargando_ = true;
  combo1_->setCurrentIndex(std::clamp(o.FiltroInventario, 0, 3));
  combo2_->setCurrentIndex(std::clamp(o.GrupoInventario, 0, combo2_->count() - 1));
  chkDinero_->setChecked(o.OpcionDineroInventario != 0);
  chkGrupoClf_->setChecked(o.OpcionGrupoInventario != 0);
  chkSaldoIni_->setChecked(o.SaldoInicialInventario != 0);
  chkPrecioPpto_->setChecked(o.PrecioPresupuestoInventario != 0);
  cargando_ = false;
  chkPrecioPpto_->setEnabled(ValidarPresupuestoAsociado(false));
  if (!parcial_) {
    QString error;
    if (!PrepararArchivoInventario(&error)) MsgBox(error, Msg::Exclamacion);
  }
  Marcar();
  Cargar();
}

OpcionesInventario Inventario::Opciones() const {
  OpcionesInventario o;
  o.Parcial = parcial_;
  o.Filtro = combo1_->currentIndex();
  o.Grupo = combo2_->currentIndex() == combo2_->count() - 1 ? GrupoTodos : combo2_->currentIndex();
  o.Dinero = chkDinero_->isChecked();
  o.GrupoClf = chkGrupoClf_->isChecked();
  o.SaldoInicial = chkSaldoIni_->isChecked();
  o.PrecioPpto = chkPrecioPpto_->isChecked();
  o.Modo = def_.NumeroListado;
  return o;
}

void Inventario::Marcar() {
  const OpcionesInventario o = Opciones();
  QString error;
  const QString ruta = ResolverNombre(RutaArchivoInventario(parcial_));
  if (ExisteArchivo(ruta) && !MarcarInsumos(ruta, o.Filtro, o.Grupo, &error)) MsgBox(error, Msg::Exclamacion);
}

bool Inventario::Llenar() {
  const ResultadoInforme r = ListarInventario(Opciones(), grilla_, &AvanceProceso());
  if (!r.Correcto) MsgBox(r.Mensaje, Msg::Aceptar | Msg::Critico, QStringLiteral("Error en el informe"));
  return r.Correcto;
}

void Inventario::CambioFiltro() {
  if (cargando_) return;
  Marcar();
  Listar();
  vista_->setFocus();
}

void Inventario::CambioOpcion() {
  if (cargando_) return;
  Listar();
  vista_->setFocus();
}

void Inventario::DisponerControles() {
  // Row 2 ends with button 13; the combos follow it.
  const BotonHerramienta& b13 = tabla_.back();
  int x = b13.left + 63 + 12;
  combo1_->setGeometry(x, b13.top + 2, 100, 22);
  x += 100 + 12;
  combo2_->setGeometry(x, b13.top + 2, 80, 22);
  // The third line: the period at the left, the check boxes after button 11.
  const QColor texto = Config().FondoPanel > 14099999 ? QColor(Qt::black) : QColor(Qt::white);
  const int alto = 18;
  const int y = def_.AltoFranja - 6 - alto;
  lblPeriodo_->adjustSize();
  lblPeriodo_->move(6, y + (alto - lblPeriodo_->height()) / 2);
  int xc = tabla_[10].left + 63 + 12;
  for (QCheckBox* c : {chkSaldoIni_, chkPrecioPpto_, chkDinero_, chkGrupoClf_}) {
    c->adjustSize();
    c->setGeometry(xc, y, c->sizeHint().width(), alto);
    xc += c->width() + 12;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{lblPeriodo_, chkSaldoIni_, chkPrecioPpto_, chkDinero_, chkGrupoClf_}) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, texto);
    w->setPalette(p);
  }
}

void Inventario::ElegirInsumos() {
  if (combo1_->currentIndex() != FiltroMarcados) return;
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = ResolverNombre(RutaArchivoInventario(parcial_));
  p.LargoRegistroVentana = 400;
  p.TituloVentana = QStringLiteral(" Insumos ");
  p.NumColumnasVentana = 4;
  p.InicioColumnaVentana = {1, 11, 101, 107};
  p.LargoColumnaVentana = {9, 90, 6, 3};
  p.AnchosVentana = {80, 200, 60, 60};
  p.FormatosVentana.assign(4, QString());
  p.AlineacionVentana.assign(4, 0);
  p.ColumnaNumeroVentana = 0;
  p.FilasTituloVentana = 1;
  p.TitulosVentana = {{QStringLiteral(" Código "), QStringLiteral(" Descripcion "), QStringLiteral(" Unidad "),
                       QStringLiteral(" Grupo ")}};
  p.RelieveVentana = -1;
  p.FuenteVentana = QStringLiteral("Arial");
  p.FuenteTitulosVentana = QStringLiteral("Arial");
  p.TamanoFuenteTitulosVentana = 8;
  p.MarcarEnVentana = -1;
  p.PosMarcaVentana = PosElegido;
  p.CerrarAlElegir = 0;
  p.NumeroVentana = 32;
  p.PermitirExplorar = -1;
  p.ExtensionExplorarVentana = QStringLiteral("INS");
  p.FiltroExplorarVentana = QStringLiteral("Insumos (*.ISU)|*.ISU");
  p.IzquierdaVentana = x() + 320;
  p.ArribaVentana = y() + 170;
  ValoresMenusInformes& v = ValoresInformes();
  p.PrimerRegistroVentana = v.PrimerRegistroVentanaInsumos;
  p.RenglonActualVentana = v.RenglonVentanaInsumos;
  // Picking a row does nothing here: only the marks count.
  p.EtiquetaRetornoVentana = [](const QString&) {};
  const ResultadoVentana r = MostrarVentanaInforme(p, this);
  v.PrimerRegistroVentanaInsumos = r.PrimerRegistroVentana;
  v.RenglonVentanaInsumos = r.RenglonActualVentana;
  if (r.MarcasCambiadasVentana != 0) Listar();
}

void Inventario::CambiarPeriodo() {
  if (!parcial_) return;
  ValoresMenusInformes& v = ValoresInformes();
  DatosCabecera& c = CabeceraAlmacen();
  const QString guardado = v.PeriodoElegido;
  const QString desdeAntes = c.DesdeInventario, hastaAntes = c.HastaInventario;
  const ResultadoPeriodo r = PedirPeriodo(desdeAntes + u'-' + hastaAntes, false, this);
  if (r.DialogoAceptado == 0) {
    v.PeriodoElegido = guardado;
    return;
  }
  v.PeriodoElegido = r.PeriodoElegido;
  c.DesdeInventario = r.PeriodoElegido.left(8);
  c.HastaInventario = r.PeriodoElegido.right(8);
  if (c.DesdeInventario == desdeAntes && c.HastaInventario == hastaAntes) return;
  // No puts the former period back: the listing still shows its movement.
  if (MsgBox(TextoPregunta(PreguntaInforme::E), Msg::SiNo | Msg::Pregunta, TituloPregunta(PreguntaInforme::E)) !=
      RespSi) {
    c.DesdeInventario = desdeAntes;
    c.HastaInventario = hastaAntes;
    return;
  }
  // A refusal by another user's lock keeps the new period: the next showing asks again.
  if (!ReconstruirBajoBloqueo(-1)) return;
  GrabarCabeceraAlmacen();
  Marcar();
  Listar();
  lblPeriodo_->setText(TextoPeriodo());
  lblPeriodo_->adjustSize();
}

void Inventario::ExportarTexto() {
  FijarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.FilaInicial = 0;
  c.FilaFinal = grilla_.Rows() - 3;
  c.ColumnaInicial = grilla_.FixedCols();
  c.ColumnaFinal = grilla_.Cols() - 1;
  ExportarTablaTextoInforme(grilla_, CarpetaPrograma() + QStringLiteral("INVENTARIO"));
}

bool Inventario::TeclaPropia(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (grilla_.Row() >= grilla_.FixedRows() && def_.Profundizar) def_.Profundizar();
    return true;
  }
  if (ctrl && e->key() == Qt::Key_Tab) {
    if (combo1_->currentIndex() == FiltroMarcados) PulsarBoton(8);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_I) {
    if (parcial_) PulsarBoton(9);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_X) {
    ExportarTexto();
    return true;
  }
  return false;
}

void Inventario::Descargar() {
  if (!parcial_ && CabeceraAlmacen().FechaCorteInventario != QString::fromStdString(FechaHoy()))
    MsgBox(QStringLiteral("El inventario se ha calculado con una fecha\r"
                          "anterior al día de HOY. Recuerde reconstruir\r"
                          "el inventario a la fecha para que la información\r"
                          "aparezca actualizada."),
           Msg::Informacion);
  ValoresInformes().InventarioMovimientoParcial = false;
  OpcionesInformes& o = OpcionesVentanasInforme();
  o.FiltroInventario = combo1_->currentIndex();
  o.GrupoInventario = combo2_->currentIndex();
  o.OpcionDineroInventario = chkDinero_->isChecked() ? -1 : 0;
  o.OpcionGrupoInventario = chkGrupoClf_->isChecked() ? -1 : 0;
  o.SaldoInicialInventario = chkSaldoIni_->isChecked() ? -1 : 0;
  o.PrecioPresupuestoInventario = chkPrecioPpto_->isChecked() ? -1 : 0;
}

void MostrarVentanaInventario() {
  if (Inventario* v = Abierta()) v->close();
  auto* v = new Inventario();
  v->setAttribute(Qt::WA_DeleteOnClose);
  Abierta() = v;
  v->CargarInventario();
  v->show();
  v->raise();
  v->activateWindow();
}

Inventario* VentanaInventarioAbierta() { return Abierta(); }

void RegistrarMenusInventario() {
  ServiciosMenusInformes().MostrarVentanaInventario = [] { MostrarVentanaInventario(); };
  // "In&ventario de Almacén", Ctrl+V, the toolbar and the side panel reach it here.
  Servicios().MostrarInventario = [] { MostrarInventario(); };
  RegistrarOrdenMenu(QStringLiteral("mnuResumenMovimiento"), [] { ClickResumenMovimiento(); });
  RegistrarOrdenMenu(QStringLiteral("mnuReconstruir"), [] { ClickReconstruir(); });
}

}  // namespace velmara
