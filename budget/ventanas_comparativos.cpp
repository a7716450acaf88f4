#include "budget/ventanas_comparativos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <algorithm>
#include <span>

#include "budget/analisis_reales.h"
#include "budget/archivos_presupuesto.h"
#include "budget/centros_items.h"
#include "budget/consumo_equivalente.h"
#include "budget/documentos_equivalentes.h"
#include "budget/cronograma.h"
#include "budget/enlace_presupuesto.h"
#include "budget/insumos_recursos.h"
#include "budget/presupuesto_real.h"
#include "budget/tabla_codigos.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "editor/fechas_cronograma.h"
#include "editor/ventana_calendario.h"
#include "editor/ventana_lista.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/informe.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

QString Hoy() { return QString::fromStdString(FormatearFecha(FechaHoy(), "/")); }
QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

// Report title n of the program's table (its default while the table has none).
QString TituloInforme(int n) {
  const QStringList& t = TablasPrograma().TitulosInformes;
  if (n >= 1 && n <= t.size() && !t[n - 1].trimmed().isEmpty()) return t[n - 1];
  return TitulosInformesPredeterminados().value(n - 1);
}

struct CampoListado {
  int inicio = 0, largo = 0;
  const char* titulo = "";
  int alineacion = 0;  // 0 left, 1 right
  const char* tipo = "";
};

// The real-analyses file as the real-analyses window lists it (fields 1 to 13).
constexpr CampoListado kCamposApus[] = {
    {},
    {1, 9, " Código ", 0, ""},           {11, 90, " Descripción ", 0, ""},   {101, 6, " Unidad ", 0, ""},
    {107, 3, " Grupo ", 0, ""},          {110, 8, " Clasificación ", 0, ""}, {118, 12, " Presupuestado ", 1, "C"},
    {130, 12, " Proyectado ", 1, "C"},   {142, 12, " Avanzado ", 1, "C"},    {154, 12, " Consumido ", 1, "C"},
    {166, 10, " Ro presup ", 1, "###0.#####"}, {176, 10, " Ro real ", 1, "###0.#####"},
    {186, 10, " Centro ", 0, ""},        {196, 10, " Cantidad Obra ", 1, "C"},
};
// The same file as the breakdown lists it (fields 1 to 17).
constexpr CampoListado kCamposDesglose[] = {
    {},
    {1, 9, " Código ", 0, ""},           {11, 90, " Descripción ", 0, ""},   {101, 6, " Unidad ", 0, ""},
    {107, 3, " Grupo ", 0, ""},          {110, 8, " Clasificación ", 0, ""}, {118, 12, " Presupuestado ", 1, "C"},
    {130, 12, " Proyectado ", 1, "C"},   {142, 12, " Avanzado ", 1, "C"},    {154, 12, " Consumido ", 1, "C"},
    {206, 12, " Restante ", 1, "C"},     {218, 12, " Vlr Presupuestado ", 1, "V"},
    {230, 12, " Vlr Proyectado ", 1, "V"}, {242, 12, " Vlr Avanzado ", 1, "V"}, {254, 12, " Vlr Consumido ", 1, "V"},
    {266, 12, " Vlr Restante ", 1, "V"}, {186, 10, " Centro ", 0, ""},       {196, 10, " Cantidad Obra ", 1, "C"},
};
// IVC.TMP (fields 1 to 14).
constexpr CampoListado kCamposItems[] = {
    {},
    {1, 9, " Código ", 0, ""},            {11, 90, " Descripción ", 0, ""},      {101, 6, " Unidad ", 0, ""},
    {110, 8, " Clasificación ", 0, ""},   {118, 12, " Presupuestado ", 1, "C"},  {130, 12, " Proyectado ", 1, "C"},
    {142, 12, " (%) Proyectado ", 1, "%"}, {154, 12, " Avanzado ", 1, "C"},      {166, 12, " (%) Avanzado ", 1, "%"},
    {178, 12, " Consumido ", 1, "C"},     {190, 12, " (%) Consumido ", 1, "%"}, {202, 12, " Restante ", 1, "C"},
    {214, 12, " (%) Restante ", 1, "%"},  {226, 9, " Vínculo ", 0, ""},
};

// RVI.TMP (fields 1 to 14).
constexpr CampoListado kCamposRecursos[] = {
    {},
    {1, 9, " Código ", 0, ""},          {11, 90, " Descripción ", 0, ""},   {101, 6, " Unidad ", 0, ""},
    {107, 3, " Grupo ", 0, ""},         {110, 8, " Clasificación ", 0, ""}, {118, 12, " Presupuestado ", 1, "C"},
    {130, 12, " Proyectado ", 1, "C"},  {142, 12, " Avanzado ", 1, "C"},    {154, 12, " Consumido ", 1, "C"},
    {166, 12, " Restante ", 1, "C"},    {178, 12, " Requerido ", 1, "C"},   {190, 9, " Vínculo ", 0, ""},
    {200, 10, " Precio Neto ", 1, "V"}, {210, 12, " Vlr Requerido ", 1, "V"},
};

// .CEQ (fields 1 to 5); the description is filled in after the listing.
constexpr CampoListado kCamposEquivalente[] = {
    {},
    {1, 9, " Código", 0, ""},      {11, 9, " Código", 0, ""}, {11, 0, " Descripción ", 0, ""},
    {21, 12, " Consumo Equiv. ", 1, "C"}, {33, 12, " Presupuestado ", 1, "C"},
};

struct Listado {
  int fijas = 1;  // fixed columns
  QString titulo, ruta;
  int largo = 0;
  std::span<const CampoListado> campos;  // [0] unused
  std::vector<int> visibles, totales;    // field numbers
  std::vector<int> orden;                // sort fields
  int corte = 0;                         // group field; 0 none
  bool subtotales = false, totalGeneral = false;
};

// Sets the report configuration and lists the file into the grid; false after telling the
// user what failed.
bool ListarArchivo(const Listado& l, Cuadricula& grilla) {
  ReiniciarConfigInforme();
  ConfigInforme& c = ConfiguracionInforme();
  c.ListadoFuente = Impresion().FuenteListado;
  c.ListadoTamanoFuente = Impresion().TamanoFuenteListado;
  c.ListadoNegrita = false;
  c.ListadoTitulo = l.titulo;
  c.RutaArchivoActual = ResolverNombre(l.ruta);
  c.LargoRegistroActual = l.largo;
  const size_t n = l.campos.size();
  c.InicioCamposActual.assign(n, 0);
  c.LargoCamposActual.assign(n, 0);
  c.ListadoTitulos.assign(n, {});
  c.AlineacionColumnas.assign(n, 0);
  c.ListadoTipoCampo.assign(n, "");
  for (size_t f = 1; f < n; ++f) {
    c.InicioCamposActual[f] = l.campos[f].inicio;
    c.LargoCamposActual[f] = l.campos[f].largo;
    c.ListadoTitulos[f] = {QString(), QString::fromUtf8(l.campos[f].titulo)};
    c.AlineacionColumnas[f] = l.campos[f].alineacion;
    c.ListadoTipoCampo[f] = l.campos[f].tipo;
  }
  c.FilasTitulo = 1;
  c.ColumnasFijas = l.fijas;
  c.ColumnasEtiquetaSubtotal = 2;
  c.MostrarSubtotales = l.subtotales;
  c.MostrarTotalGeneral = l.totalGeneral;
  c.CamposOrdenInforme = {0};
  c.CamposOrdenInforme.insert(c.CamposOrdenInforme.end(), l.orden.begin(), l.orden.end());
  c.ListadoClaveNumerica = 0;
  c.CamposCorteGrupo = {0};
  if (l.corte > 0) c.CamposCorteGrupo.push_back(l.corte);
  c.NumeroColumnasVisibles = int(l.visibles.size());
  c.ListadoColumnasVisibles = {0};
  c.ListadoColumnasVisibles.insert(c.ListadoColumnasVisibles.end(), l.visibles.begin(), l.visibles.end());
  c.ColumnasConTotal.assign(l.visibles.size() + 1, 0);
  for (size_t i = 0; i < l.visibles.size(); ++i)
    if (std::find(l.totales.begin(), l.totales.end(), l.visibles[i]) != l.totales.end()) c.ColumnasConTotal[i + 1] = 1;
  TomarColoresInforme(c);
  c.ListadoSombreado = Config().SombrasInformes != 0;
  c.ListadoGrilla = &grilla;
  const ResultadoInforme r = ListarInforme(&AvanceProceso());
  if (!r.Correcto) MsgBox(r.Mensaje, Msg::Aceptar | Msg::Critico, QStringLiteral("Error en el informe"));
  return r.Correcto;
}

// The centre heading rows (blank description) get the centre's description, unit and
// "[quantity]"; a centre no longer in the file keeps only its code.
void EncabezadosCentros(Cuadricula& g) {
  std::string cen;
  QString error;
  if (!LeerArchivoComparativo(RutasAlmacen().RutaCentros, &cen, &error)) return;
  const TablaCodigos centros(std::move(cen), RegCentro::Largo);
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    if (!g.TextMatrix(r, 1).trimmed().isEmpty()) continue;
    const std::string_view c = centros.Buscar(ACp1252(g.TextMatrix(r, 0).trimmed()));
    if (c.empty()) continue;
    g.TextMatrix(r, 1, DeCp1252(LeerCampoRecortado(c, d.Campo(RegCentro::Descripcion))));
    g.TextMatrix(r, 2, DeCp1252(LeerCampoRecortado(c, d.Campo(RegCentro::Unidad))));
    g.TextMatrix(r, 3, u'[' + DeCp1252(LeerCampoRecortado(c, d.Campo(RegCentro::Cantidad))) + u']');
  }
}

BotonInforme Boton(const char* tooltip, int celda, AccionBotonInforme accion, int modo = 0,
                   std::function<void()> propia = {}) {
  BotonInforme b;
  b.Tooltip = QString::fromUtf8(tooltip);
  b.Celda = celda;
  b.Accion = accion;
  b.Modo = modo;
  b.Propia = std::move(propia);
  return b;
}

// The seven buttons of the real analyses and the breakdown.
std::vector<BotonInforme> BotonesAnalisis(int modo1, int modo2, std::function<void()> generar) {
  return {Boton(" Grupo - Insumo [Ctrl+1] ", 1, AccionBotonInforme::Orden, modo1),
          Boton(" Insumo [Ctrl+2] ", 2, AccionBotonInforme::Orden, modo2),
          Boton(" Generar presupuesto Zelto ", 3, AccionBotonInforme::Propia, 0, std::move(generar)),
          Boton(" Buscar en el informe [F3] ", 4, AccionBotonInforme::Buscar),
          Boton(" Imprimir el informe [Ctrl+P] ", 5, AccionBotonInforme::Imprimir),
          Boton(" Elegir Tipo de Letra [Ctrl+F] ", 6, AccionBotonInforme::Fuente),
          Boton(" Ayuda [F1] ", 7, AccionBotonInforme::Ayuda)};
}

// Text of a strip control, black on a light panel and white on a dark one.
void ColorTira(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Config().FondoPanel > 14099999 ? QColor(Qt::black) : QColor(Qt::white));
  w->setPalette(p);
}

// The budget link usable and a start date of the last progress computation: the schedule
// may be the progress source.
bool CronogramaDisponible() {
  return ValidarPresupuestoAsociado(false) && ValidarFecha(Cronograma().FechaInicioAvance);
}

int& OpcionVinculoItems() {
  static int v = 0;
  return v;
}

template <typename T>
QPointer<T>& Abierta() {
  static QPointer<T> v;
  return v;
}

template <typename T, typename F>
void Mostrar(F&& cargar) {
  if (T* v = Abierta<T>()) v->close();
  auto* v = new T();
  v->setAttribute(Qt::WA_DeleteOnClose);
  Abierta<T>() = v;
  cargar(v);
  v->show();
  v->raise();
  v->activateWindow();
}

}  // namespace

// ---- Real unit analyses ------------------------------------------------------------------

ApusReales::ApusReales(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("ApusReales");
  d.Caption = CaptionInforme(QStringLiteral("ANALISIS UNITARIOS REALES"));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools13");
  d.Botones = BotonesAnalisis(2, 3, [this] { GenerarPresupuestoReal(); });
  d.BotonSegundaFila = 4;
  d.AnchoMinimo = 640;
  d.ContextoAyuda = 37;
  d.NumeroListado = 2;
  d.Listar = [this] {
    Listado l;
    l.titulo = QStringLiteral(" Análisis Unitarios Reales ");
    l.ruta = RutasAlmacen().RutaTrabajoApusReales;
    l.largo = RegAnalisisReal::Largo;
    l.campos = kCamposApus;
    l.visibles = {1, 2, 3, 4, 5, 6, 9, 10, 11};
    l.orden = def_.NumeroListado == 2 ? std::vector<int>{12, 4, 1} : std::vector<int>{12, 1};
    l.corte = 12;
    const bool bien = ListarArchivo(l, grilla_);
    EncabezadosCentros(grilla_);
    return bien;
  };
  d.TituloImpresion = [] { return TituloInforme(8) + QStringLiteral(" [") + Hoy() + u']'; };
  d.NombreExportacion = QStringLiteral("APUSREAL");
  d.AlCerrar = [] { GrabarCabeceraAlmacen(); };
  setObjectName(d.Nombre);
}

void ApusReales::GenerarPresupuestoReal() {
  QString base = RutaPresupuestoGenerado();
  if (!ElegirArchivo(22, &base, DirectorioDatosActual(), Almacen().AlmacenActual)) return;
  RutaPresupuestoGenerado() = base;
  const QString titulo = QStringLiteral("Generar Presupuesto");
  if (ExisteArchivo(ResolverNombre(base + QStringLiteral(".ZLT"))) &&
      MsgBox(QStringLiteral("Ya existe un presupuesto con el nombre indicado, desea reemplazarlo?"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Reemplazar Presupuesto")) != RespSi)
    return;
  const ResultadoPresupuestoReal r = EscribirPresupuestoReal(base);
  for (const QString& aviso : r.avisos) MsgBox(aviso, Msg::Exclamacion, titulo);
  if (!r.error.isEmpty()) {
    MsgBox(r.error, Msg::Critico, titulo);
    return;
  }
  MsgBox(QStringLiteral("VELMARA generó el presupuesto ") + base, Msg::Informacion, titulo);
}

void ApusReales::DisponerControles() {
  // One empty place before button 3.
  BotonHerramienta& b3 = tabla_[2];
  b3.left += 63 + 4;
  imgTool(3)->move(b3.left, b3.top);
  linea_->setGeometry(etiqueta_->x(), linea_->y(), b3.left + 63 - etiqueta_->x(), 2);
}

// ---- Breakdown -----------------------------------------------------------------------------

Desglosado::Desglosado(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("Desglosado");
  d.Caption = CaptionInforme(TituloInforme(21));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools13");
  d.Botones = BotonesAnalisis(57, 58, {});
  d.Botones[2].Visible = false;
  d.BotonSegundaFila = 4;
  d.AnchoMinimo = 640;
  d.ContextoAyuda = 37;
  d.NumeroListado = 57;
  d.Listar = [this] {
    Listado l;
    l.titulo = QStringLiteral(" Desglose de Consumos y Restantes ");
    l.ruta = RutasAlmacen().RutaTrabajoApusReales;
    l.largo = RegAnalisisReal::Largo;
    l.campos = kCamposDesglose;
    for (int f = 1; f <= (dinero_->isChecked() ? 15 : 10); ++f) l.visibles.push_back(f);
    l.orden = def_.NumeroListado == 57 ? std::vector<int>{16, 4, 1} : std::vector<int>{16, 1};
    l.corte = 16;
    const bool bien = ListarArchivo(l, grilla_);
    EncabezadosCentros(grilla_);
    return bien;
  };
  d.TituloImpresion = [] { return TituloInforme(21) + QStringLiteral(" [") + Hoy() + u']'; };
  d.NombreExportacion = QStringLiteral("DESGLOSA");
  d.AlCerrar = [this] { Descargar(); };
  setObjectName(d.Nombre);

  label2_ = new QLabel(barra_);
  label2_->setObjectName(QStringLiteral("Label2"));
  auto* panel = new QWidget(barra_);
  panel->setObjectName(QStringLiteral("Frame1"));
  opcion_[0] = new QRadioButton(QStringLiteral("Avance ZELTO "), panel);
  opcion_[0]->setToolTip(QStringLiteral("Utilizar el avance consignado en el cronograma ZELTO"));
  opcion_[1] = new QRadioButton(QStringLiteral("Avance VELMARA "), panel);
  opcion_[1]->setToolTip(QStringLiteral("Utilizar el avance indicado para los Centros de Costos"));
  dinero_ = new QCheckBox(QStringLiteral("&Dinero "), barra_);
  dinero_->setObjectName(QStringLiteral("chkDinero"));
  dinero_->setToolTip(QStringLiteral("Mostrar Dineros"));
  for (int i = 0; i < 2; ++i) {
    opcion_[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    connect(opcion_[i], &QRadioButton::clicked, this, [this] { CambioAvance(); });
  }
  connect(dinero_, &QCheckBox::clicked, this, [this] {
    if (cargando_) return;
    Listar();
    vista_->setFocus();
  });
}

void Desglosado::CargarDesglosado() {
  DatosCabecera& c = CabeceraAlmacen();
  cargando_ = true;
  label2_->setText(QStringLiteral("Fecha de Proyección ") + Fecha(c.FechaFinComparacion));
  opcion_[c.OpcionAvanceDesglose != 0 ? 1 : 0]->setChecked(true);
  if (!CronogramaDisponible()) {
    c.OpcionAvanceDesglose = -1;
    opcion_[1]->setChecked(true);
    opcion_[0]->setEnabled(false);
    opcion_[1]->setEnabled(true);
  }
  dinero_->setChecked(OpcionesVentanasInforme().DineroDesglosado != 0);
  if (!TieneDerecho(AreaInformesAlmacen, DerechoVerPrecios)) {
    dinero_->setChecked(false);
    dinero_->setEnabled(false);
  }
  cargando_ = false;
  Cargar();
}

void Desglosado::CambioAvance() {
  if (cargando_) return;
  CabeceraAlmacen().OpcionAvanceDesglose = opcion_[0]->isChecked() ? 0 : -1;
  const QString error = GenerarAnalisisReales();
  if (!error.isEmpty()) MsgBox(error, Msg::Critico);
  Listar();
  vista_->setFocus();
}

void Desglosado::Descargar() {
  CabeceraAlmacen().OpcionAvanceDesglose = opcion_[0]->isChecked() ? 0 : -1;
  GrabarCabeceraAlmacen();
  OpcionesVentanasInforme().DineroDesglosado = dinero_->isChecked() ? -1 : 0;
}

void Desglosado::DisponerControles() {
  // Button 3 keeps its place empty; Label2 follows button 2, the options Label2, the
  // money check box button 7.
  const BotonHerramienta& b2 = tabla_[1];
  label2_->adjustSize();
  label2_->move(b2.left + 63 + 4, b2.top + (27 - label2_->height()) / 2);
  linea_->setGeometry(etiqueta_->x(), linea_->y(), label2_->x() + label2_->width() - etiqueta_->x(), 2);
  QWidget* panel = opcion_[0]->parentWidget();
  for (QRadioButton* o : opcion_) o->adjustSize();
  const int ancho = std::max(opcion_[0]->width(), opcion_[1]->width());
  opcion_[0]->move(0, 0);
  opcion_[1]->move(0, opcion_[0]->height() + 4);
  panel->setGeometry(label2_->x() + label2_->width() + 40, label2_->y(), ancho, opcion_[1]->y() + opcion_[1]->height());
  const BotonHerramienta& b7 = tabla_[6];
  dinero_->adjustSize();
  dinero_->move(b7.left + 63 + 12, b7.top + (27 - dinero_->height()) / 2);
  for (QWidget* w : std::initializer_list<QWidget*>{label2_, opcion_[0], opcion_[1], dinero_}) ColorTira(w);
  // The window is never narrower than its strip.
  def_.AnchoMinimo = std::max(def_.AnchoMinimo, std::max(panel->x() + panel->width(), dinero_->x() + dinero_->width()) + 12);
}

// ---- Cost centres versus items ------------------------------------------------------------

ItemVsCen::ItemVsCen(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("ItemVsCen");
  d.Caption = CaptionInforme(QStringLiteral("COMPARATIVO CENTROS DE COSTOS vs ITEMS"));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools11");
  d.Botones = {Boton(" Centro [Ctrl+1] ", 1, AccionBotonInforme::Orden, 22),
               Boton(" Clasificación [Ctrl+2] ", 2, AccionBotonInforme::Orden, 23),
               Boton(" Buscar en el informe [F3] ", 3, AccionBotonInforme::Buscar),
               Boton(" Imprimir el informe [Ctrl+P] ", 4, AccionBotonInforme::Imprimir),
               Boton(" Elegir Tipo de Letra [Ctrl+F] ", 5, AccionBotonInforme::Fuente),
               Boton(" Ayuda [F1] ", 6, AccionBotonInforme::Ayuda)};
  d.BotonSegundaFila = 3;
  d.AnchoMinimo = 710;
  d.ContextoAyuda = 36;
  d.NumeroListado = 22;
  d.Listar = [this] {
    const bool dinero = check_[0]->isChecked(), porcentaje = check_[1]->isChecked();
    Listado l;
    l.titulo = QStringLiteral(" Comparativo Centros de Costos vs Items ");
    l.ruta = RutasAlmacen().RutaTrabajoItemsCentros;
    l.largo = RegCentroVsItem::Largo;
    l.campos = kCamposItems;
    l.visibles = {1, 2, 3, 4};
    if (dinero && porcentaje) {
      l.visibles.insert(l.visibles.end(), {5, 6, 7, 8, 9, 10, 11, 12, 13});
      l.totales = {5, 6, 8, 10, 12};
    } else if (dinero) {
      l.visibles.insert(l.visibles.end(), {5, 6, 8, 10, 12});
      l.totales = {5, 6, 8, 10, 12};
    } else {
      l.visibles.insert(l.visibles.end(), {5, 7, 9, 11, 13});
    }
    if (check_[2]->isChecked()) l.visibles.push_back(14);
    if (def_.NumeroListado == 22) {
      l.orden = {1};
      l.subtotales = true;
    } else {
      l.orden = {4, 1};
      l.corte = 4;
      l.subtotales = true;
      l.totalGeneral = true;
    }
    return ListarArchivo(l, grilla_);
  };
  d.Profundizar = [this] { MarcarCentro(); };
  d.TituloImpresion = [] {
    return TituloInforme(9) + QStringLiteral(" [") + Hoy() + u']' +
           (CabeceraAlmacen().OpcionAvanceItems != 0 ? QStringLiteral("-[Ejecutado VELMARA]")
                                                     : QStringLiteral("-[Avance ZELTO]"));
  };
  d.NombreExportacion = QStringLiteral("ITEVSCEN");
  d.AlCerrar = [this] { Descargar(); };
  setObjectName(d.Nombre);

  label2_ = new QLabel(barra_);
  label2_->setObjectName(QStringLiteral("Label2"));
  auto* checks = new QWidget(barra_);
  checks->setObjectName(QStringLiteral("Frame1"));
  const char* textos[] = {"&Dinero", "&Porcentaje", "&Vínculo "};
  for (int i = 0; i < 3; ++i) {
    check_[i] = new QCheckBox(QString::fromUtf8(textos[i]), checks);
    check_[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
    connect(check_[i], &QCheckBox::clicked, this, [this, i] { CambioCheck(i + 1); });
  }
  auto* opciones = new QWidget(barra_);
  opciones->setObjectName(QStringLiteral("Frame2"));
  opcion_[0] = new QRadioButton(QStringLiteral("Avance ZELTO "), opciones);
  opcion_[0]->setToolTip(QStringLiteral("Utilizar el avance consignado en el cronograma ZELTO"));
  opcion_[1] = new QRadioButton(QStringLiteral("Avance VELMARA "), opciones);
  opcion_[1]->setToolTip(QStringLiteral("Utilizar el avance indicado para los Centros de Costos"));
  for (int i = 0; i < 2; ++i) {
    opcion_[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    connect(opcion_[i], &QRadioButton::clicked, this, [this] { CambioAvance(); });
  }
}

void ItemVsCen::CargarItemVsCen() {
  DatosCabecera& c = CabeceraAlmacen();
  cargando_ = true;
  label2_->setText(QStringLiteral("Fecha de Proyección ") + Fecha(c.FechaFinComparacion));
  check_[0]->setChecked(c.OpcionDineroItems != 0 || c.OpcionPorcentajeItems == 0);
  check_[1]->setChecked(c.OpcionPorcentajeItems != 0);
  check_[2]->setChecked(OpcionVinculoItems() != 0);
  opcion_[c.OpcionAvanceItems != 0 ? 1 : 0]->setChecked(true);
  if (!CronogramaDisponible()) {
    c.OpcionAvanceItems = -1;
    opcion_[1]->setChecked(true);
    opcion_[0]->setEnabled(false);
  }
  cargando_ = false;
  Cargar();
}

void ItemVsCen::CambioCheck(int i) {
  if (cargando_) return;
  // Never both money and percentages off: the other one comes back.
  if (i <= 2 && !check_[0]->isChecked() && !check_[1]->isChecked()) {
    QCheckBox* otra = check_[i == 1 ? 1 : 0];
    const QSignalBlocker b(otra);
    otra->setChecked(true);
  }
  DatosCabecera& c = CabeceraAlmacen();
  c.OpcionDineroItems = check_[0]->isChecked() ? -1 : 0;
  c.OpcionPorcentajeItems = check_[1]->isChecked() ? -1 : 0;
  OpcionVinculoItems() = check_[2]->isChecked() ? -1 : 0;
  Listar();
  vista_->setFocus();
}

void ItemVsCen::CambioAvance() {
  if (cargando_) return;
  CabeceraAlmacen().OpcionAvanceItems = opcion_[0]->isChecked() ? 0 : -1;
  const QString error = GenerarCentrosVsItems();
  if (!error.isEmpty()) MsgBox(error, Msg::Critico);
  Listar();
  vista_->setFocus();
}

void ItemVsCen::FijarTitulosImpresion() {
  VentanaInforme::FijarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[2].clear();
  c.Titulos[3].clear();
  // The link column goes out as text.
  if (check_[2]->isChecked()) {
    c.ColumnasTexto[1] = 1;
    c.ColumnasTexto[2] = grilla_.Cols();
  }
}

// The chosen centre gets the user's mark ("M" at 299), every other centre a blank there;
// only that byte of each record is written. Then its history.
void ItemVsCen::MarcarCentro() {
  const QString codigo = grilla_.TextMatrix(grilla_.Row(), 0).trimmed();
  if (codigo.isEmpty()) return;
  const QString ruta = ResolverNombre(RutasAlmacen().RutaCentros);
  std::string cen;
  QString error;
  if (!LeerArchivoComparativo(ruta, &cen, &error)) {
    MsgBox(error, Msg::Critico);
    return;
  }
  const TablaCodigos centros(std::move(cen), RegCentro::Largo);
  const int64_t elegido = centros.Numero(ACp1252(codigo));
  if (elegido < 0) return;
  {
    TransaccionAlmacen tx(BaseTransaccionAlmacen());
    for (size_t i = 0; i < centros.Cantidad(); ++i) {
      const char marca = int64_t(i) == elegido ? 'M' : ' ';
      if (LeerByte(centros.Registro(i), RegCentro::PosMarcaEnUso) == marca) continue;
      tx.Escribir(ruta, int64_t(i) * RegCentro::Largo + RegCentro::PosMarcaEnUso - 1, std::string(1, marca));
    }
    if (!tx.Confirmar()) {
      MsgBox(tx.Resultado().Mensaje(), Msg::Critico);
      return;
    }
  }
  if (EnganchesInforme().AbrirHistorial) EnganchesInforme().AbrirHistorial(QStringLiteral("IVSC"));
  else AvisarNoDisponible();
}

void ItemVsCen::Descargar() {
  DatosCabecera& c = CabeceraAlmacen();
  c.OpcionAvanceItems = opcion_[0]->isChecked() ? 0 : -1;
  c.OpcionDineroItems = check_[0]->isChecked() ? -1 : 0;
  c.OpcionPorcentajeItems = check_[1]->isChecked() ? -1 : 0;
  OpcionVinculoItems() = check_[2]->isChecked() ? -1 : 0;
  GrabarCabeceraAlmacen();
}

void ItemVsCen::DisponerControles() {
  const BotonHerramienta& b2 = tabla_[1];
  label2_->adjustSize();
  label2_->move(b2.left + 63 + 4, b2.top + (27 - label2_->height()) / 2);
  linea_->setGeometry(etiqueta_->x(), linea_->y(), label2_->x() + label2_->width() - etiqueta_->x(), 2);
  QWidget* checks = check_[0]->parentWidget();
  // Three lines within the strip's height.
  int y = 0, ancho = 0;
  const int alto = std::max(16, (def_.AltoFranja - label2_->y()) / 3);
  for (QCheckBox* c : check_) {
    c->adjustSize();
    c->setGeometry(0, y, c->width(), alto);
    y += alto;
    ancho = std::max(ancho, c->width());
  }
  checks->setGeometry(label2_->x() + label2_->width() + 40, label2_->y(), ancho, y);
  QWidget* opciones = opcion_[0]->parentWidget();
  for (QRadioButton* o : opcion_) o->adjustSize();
  opcion_[0]->move(0, 0);
  opcion_[1]->move(0, opcion_[0]->height() + 4);
  opciones->setGeometry(checks->x() + checks->width() + 32, label2_->y(),
                        std::max(opcion_[0]->width(), opcion_[1]->width()), opcion_[1]->y() + opcion_[1]->height());
  for (QWidget* w : std::initializer_list<QWidget*>{label2_, check_[0], check_[1], check_[2], opcion_[0], opcion_[1]})
    ColorTira(w);
  def_.AnchoMinimo = std::max(def_.AnchoMinimo, opciones->x() + opciones->width() + 12);
}

// ---- Resources versus insumos and the supply plan ---------------------------------------

int& ModoPlanSuministros() {
  static int v = 0;
  return v;
}
int& MostrarVinculoRecursos() {
  static int v = 0;
  return v;
}

RecsVsIns::RecsVsIns(QWidget* padre) : VentanaInforme({}, padre), plan_(ModoPlanSuministros() != 0) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("RecsVsIns");
  const int titulo = plan_ ? 20 : 8, modo = plan_ ? 39 : 36;
  d.Caption = CaptionInforme(TituloInforme(titulo));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools10");
  d.Botones = {Boton(" Grupo - Insumo [Ctrl+1] ", 1, AccionBotonInforme::Orden, modo),
               Boton(" Grupo - Clf - Insumo [Ctrl+2] ", 2, AccionBotonInforme::Orden, modo + 1),
               Boton(" Insumo [Ctrl+3] ", 3, AccionBotonInforme::Orden, modo + 2),
               Boton(" Buscar en el informe [F3] ", 4, AccionBotonInforme::Buscar),
               Boton(" Imprimir el informe [Ctrl+P] ", 5, AccionBotonInforme::Imprimir),
               Boton(" Elegir Tipo de Letra [Ctrl+F] ", 6, AccionBotonInforme::Fuente),
               Boton(" Ayuda [F1] ", 7, AccionBotonInforme::Ayuda)};
  d.BotonSegundaFila = 4;
  d.AnchoMinimo = 770;
  d.ContextoAyuda = plan_ ? 38 : 35;
  d.NumeroListado = modo;
  d.Listar = [this, modo] {
    Listado l;
    l.titulo = plan_ ? QStringLiteral(" Plan de Suministros ") : QStringLiteral(" Comparativo Insumos vs Recursos ");
    l.ruta = RutasAlmacen().RutaTrabajoRecursosInsumos;
    l.largo = RegInsumoVsRecurso::Largo;
    l.campos = kCamposRecursos;
    const int n = def_.NumeroListado - modo;  // 0, 1, 2: the three orders
    if (n == 0) l.orden = {4, 2}, l.corte = 4;
    else if (n == 1) l.orden = {4, 5, 2}, l.corte = 5;
    else l.orden = {2};
    if (plan_) {
      l.visibles = {1, 2, 3, 4, 5, 11, 13, 14};
      l.totales = {14};
      l.subtotales = n != 2;  // the third order has no groups
      l.totalGeneral = n != 2;
    } else {
      l.visibles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
      if (vinculo_->isChecked()) l.visibles.push_back(12);
    }
    if (!ListarArchivo(l, grilla_)) return false;
    // Consumption above the budget is marked.
    if (!plan_)
      for (int r = grilla_.FixedRows(); r < grilla_.Rows(); ++r) {
        const QString consumido = grilla_.TextMatrix(r, 8);
        if (ConvertirEnNumero(consumido) > ConvertirEnNumero(grilla_.TextMatrix(r, 5)))
          grilla_.TextMatrix(r, 8, QStringLiteral("(*) ") + consumido);
      }
    return true;
  };
  // Heading and total rows have no group.
  d.Profundizar = [this] {
    if (grilla_.TextMatrix(grilla_.Row(), 3).trimmed().isEmpty()) return;
    AbrirEditorFila(AreaInsumos, QStringLiteral("INSUMOS"), VentanaInsumos, RutasAlmacen().RutaInsumos);
  };
  d.TituloImpresion = [this, titulo] {
    QString t = TituloInforme(titulo) + QStringLiteral(" - ") + CabeceraAlmacen().NombreObra + u' ' +
                Fecha(CabeceraAlmacen().FechaFinComparacion);
    if (!plan_)
      t += CabeceraAlmacen().OpcionAvanceRecursos != 0 ? QStringLiteral("-[Ejecutado VELMARA]")
                                                         : QStringLiteral("-[Avance ZELTO]");
    return t;
  };
  d.NombreExportacion = QStringLiteral("RECVSINS");
  d.AlCerrar = [this] { Descargar(); };
  setObjectName(d.Nombre);

  label2_ = new QLabel(barra_);
  label2_->setObjectName(QStringLiteral("Label2"));
  vinculo_ = new QCheckBox(QStringLiteral("&Vínculo "), barra_);
  vinculo_->setObjectName(QStringLiteral("Check3"));
  connect(vinculo_, &QCheckBox::clicked, this, [this] {
    if (cargando_) return;
    MostrarVinculoRecursos() = vinculo_->isChecked() ? 1 : 0;
    Reconstruir();
  });
  auto* opciones = new QWidget(barra_);
  opciones->setObjectName(QStringLiteral("Frame1"));
  opcion_[0] = new QRadioButton(QStringLiteral("Avance ZELTO "), opciones);
  opcion_[0]->setToolTip(QStringLiteral("Utilizar el avance consignado en el cronograma ZELTO"));
  opcion_[1] = new QRadioButton(QStringLiteral("Avance VELMARA "), opciones);
  opcion_[1]->setToolTip(QStringLiteral("Utilizar el avance indicado para los Centros de Costos"));
  for (int i = 0; i < 2; ++i) {
    opcion_[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    connect(opcion_[i], &QRadioButton::clicked, this, [this] {
      if (cargando_) return;
      CabeceraAlmacen().OpcionAvanceRecursos = opcion_[0]->isChecked() ? 0 : -1;
      Reconstruir();
    });
  }
}

void RecsVsIns::CargarRecsVsIns() {
  DatosCabecera& c = CabeceraAlmacen();
  cargando_ = true;
  label2_->setText(QStringLiteral("Fecha de Proyección ") + Fecha(c.FechaFinComparacion));
  if (plan_) {
    opcion_[0]->parentWidget()->hide();
    vinculo_->hide();
    vinculo_->setChecked(false);
  } else {
    opcion_[c.OpcionAvanceRecursos != 0 ? 1 : 0]->setChecked(true);
    if (!CronogramaDisponible()) {
      c.OpcionAvanceRecursos = -1;
      opcion_[1]->setChecked(true);
      opcion_[0]->setEnabled(false);
      opcion_[1]->setEnabled(true);
    }
    vinculo_->setChecked(MostrarVinculoRecursos() != 0);
  }
  cargando_ = false;
  Cargar();
}

void RecsVsIns::Reconstruir() {
  const QString error = GenerarInsumosVsRecursos();
  if (!error.isEmpty()) MsgBox(error, Msg::Critico);
  Listar();
  vista_->setFocus();
}

void RecsVsIns::FijarTitulosImpresion() {
  VentanaInforme::FijarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[2].clear();
  c.Titulos[3].clear();
}

void RecsVsIns::Descargar() {
  if (!plan_) {
    CabeceraAlmacen().OpcionAvanceRecursos = opcion_[0]->isChecked() ? 0 : -1;
    MostrarVinculoRecursos() = vinculo_->isChecked() ? 1 : 0;
  }
  GrabarCabeceraAlmacen();
}

void RecsVsIns::DisponerControles() {
  const BotonHerramienta& b3 = tabla_[2];
  label2_->adjustSize();
  label2_->move(b3.left + 63 + 4, b3.top + (27 - label2_->height()) / 2);
  linea_->setGeometry(etiqueta_->x(), linea_->y(), label2_->x() + label2_->width() - etiqueta_->x(), 2);
  vinculo_->adjustSize();
  vinculo_->move(label2_->x() + label2_->width() + 40, label2_->y());
  QWidget* opciones = opcion_[0]->parentWidget();
  for (QRadioButton* o : opcion_) o->adjustSize();
  opcion_[0]->move(0, 0);
  opcion_[1]->move(0, opcion_[0]->height() + 4);
  opciones->setGeometry(vinculo_->x() + vinculo_->width() + 32, label2_->y(),
                        std::max(opcion_[0]->width(), opcion_[1]->width()), opcion_[1]->y() + opcion_[1]->height());
  for (QWidget* w : std::initializer_list<QWidget*>{label2_, vinculo_, opcion_[0], opcion_[1]}) ColorTira(w);
  const int derecha = plan_ ? label2_->x() + label2_->width() : opciones->x() + opciones->width();
  def_.AnchoMinimo = std::max(def_.AnchoMinimo, derecha + 12);
}

// ---- Equivalent consumption -----------------------------------------------------------------

namespace {
// The columns of a pick window: field numbers of the record layout and widths in pixels.
void ColumnasPick(ParametrosVentana& p, const DisenoRegistro& d, std::initializer_list<int> campos,
                  std::initializer_list<int> anchos, std::initializer_list<const char*> titulos) {
  p.NumColumnasVentana = int(campos.size());
  p.InicioColumnaVentana.clear();
  p.LargoColumnaVentana.clear();
  for (int k : campos) {
    p.InicioColumnaVentana.push_back(d.Campo(k).inicio);
    p.LargoColumnaVentana.push_back(d.Campo(k).largo);
  }
  p.AnchosVentana.assign(anchos);
  p.FormatosVentana.assign(campos.size(), QString());
  p.AlineacionVentana.assign(campos.size(), 0);
  p.ColumnaNumeroVentana = 0;
  p.FilasTituloVentana = 1;
  std::vector<QString> t;
  for (const char* x : titulos) t.push_back(QString::fromUtf8(x));
  p.TitulosVentana = {t};
  p.RelieveVentana = -1;
  p.FuenteVentana = QStringLiteral("Arial");
  p.FuenteTitulosVentana = QStringLiteral("Arial");
  p.TamanoFuenteTitulosVentana = 8;
  p.PermitirExplorar = 0;
}

// A pick window beside the dialog, starting where the user left it last time.
ResultadoVentana MostrarJunto(ParametrosVentana& p, QWidget* w, int& primero, int& renglon) {
  p.IzquierdaVentana = w->x() + 320;
  p.ArribaVentana = w->y() + 170;
  p.PrimerRegistroVentana = primero;
  p.RenglonActualVentana = renglon;
  const ResultadoVentana r = MostrarVentanaInforme(p, w);
  primero = r.PrimerRegistroVentana;
  renglon = r.RenglonActualVentana;
  return r;
}

QString PeriodoEquivalente() {
  const DatosCabecera& c = CabeceraAlmacen();
  return Fecha(c.DesdeConsumoEquivalente) + QStringLiteral(" - ") + Fecha(c.HastaConsumoEquivalente);
}
}  // namespace

ConsEquiv::ConsEquiv(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("ConsEquiv");
  d.Caption = CaptionInforme(QStringLiteral(" Consumo Equivalente"));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools29");
  d.Botones = {Boton(" Insumo [Ctrl+1] ", 1, AccionBotonInforme::Orden, 80),
               Boton(" Centro [Ctrl+2] ", 2, AccionBotonInforme::Orden, 81),
               Boton(" Período de Consulta [Ctrl+I] ", 3, AccionBotonInforme::Propia, 0, [this] { CambiarPeriodo(); }),
               Boton(" Elegir Insumos [Ctrl+Tab] ", 4, AccionBotonInforme::Propia, 0,
                     [this] { ElegirInsumosEquivalentes(); }),
               Boton(" Generar Entradas y Salidas ", 5, AccionBotonInforme::Propia, 0, [this] {
                 GenerarEquiv g(this);
                 g.exec();
               }),
               Boton(" Buscar en el informe [F3] ", 6, AccionBotonInforme::Buscar),
               Boton(" Imprimir el informe [Ctrl+P] ", 7, AccionBotonInforme::Imprimir),
               Boton(" Elegir Tipo de Letra [Ctrl+F] ", 8, AccionBotonInforme::Fuente),
               Boton(" Ayuda [F1] ", 9, AccionBotonInforme::Ayuda)};
  d.BotonSegundaFila = 5;
  d.AnchoMinimo = 570;
  d.ContextoAyuda = 29;
  d.NumeroListado = 80;
  d.Listar = [this] {
    Listado l;
    l.fijas = 0;
    l.titulo = QStringLiteral(" Consumo Equivalente");
    l.ruta = RutasAlmacen().RutaConsumoEquivalente;
    l.largo = RegConsumoEquivalente::Largo;
    l.campos = kCamposEquivalente;
    if (def_.NumeroListado == 80) {
      l.orden = {1, 2};
      l.corte = 1;
      l.subtotales = true;
      l.visibles = {2, 3, 4, 5, 1};
      l.totales = {4};
    } else {
      l.orden = {2, 1};
      l.corte = 2;
      l.visibles = {1, 3, 4, 5, 2};
    }
    if (!ListarArchivo(l, grilla_)) return false;
    Descripciones();
    return true;
  };
  d.TituloImpresion = [this] { return def_.Caption; };
  d.NombreExportacion = QStringLiteral("CONSUEQU");
  setObjectName(d.Nombre);
  periodo_ = new QLabel(barra_);
  periodo_->setObjectName(QStringLiteral("lblPeriodo"));
}

// Record rows get the description of the code in their first column, headings that of
// their group: a centre's description, or an insumo's with its unit in brackets. Then the
// group column goes.
void ConsEquiv::Descripciones() {
  std::string isu, cen;
  QString error;
  if (!LeerArchivoComparativo(RutasAlmacen().RutaInsumos, &isu, &error) ||
      !LeerArchivoComparativo(RutasAlmacen().RutaCentros, &cen, &error))
    return;
  const TablaCodigos insumos(std::move(isu), RegInsumo::Largo), centros(std::move(cen), RegCentro::Largo);
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  const bool porInsumo = def_.NumeroListado == 80;
  for (int r = grilla_.FixedRows(); r < grilla_.Rows(); ++r) {
    const QString primero = grilla_.TextMatrix(r, 0).trimmed();
    if (primero.isEmpty()) continue;
    const bool registro = !grilla_.TextMatrix(r, 4).trimmed().isEmpty();
    const std::string codigo = ACp1252(primero);
    if (registro == porInsumo) {
      const std::string_view c = centros.Buscar(codigo);
      grilla_.TextMatrix(r, 1, c.empty() ? QString() : DeCp1252(LeerCampoRecortado(c, dc.Campo(RegCentro::Descripcion))));
    } else {
      const std::string_view i = insumos.Buscar(codigo);
      grilla_.TextMatrix(r, 1, i.empty() ? QString()
                                         : DeCp1252(LeerCampoRecortado(i, di.Campo(RegInsumo::Descripcion))) +
                                               QStringLiteral(" [") +
                                               DeCp1252(LeerCampoRecortado(i, di.Campo(RegInsumo::Unidad))) + u']');
    }
  }
  grilla_.Cols(grilla_.Cols() - 1);
}

void ConsEquiv::CargarConsEquiv() {
  periodo_->setText(PeriodoEquivalente());
  Cargar();
}

void ConsEquiv::Reconstruir() {
  const ResultadoConsumoEquivalente r = GenerarConsumoEquivalente();
  if (!r.error.isEmpty()) MsgBox(r.error, Msg::Critico);
  Listar();
  vista_->setFocus();
}

void ConsEquiv::CambiarPeriodo() {
  DatosCabecera& c = CabeceraAlmacen();
  const ResultadoPeriodo r =
      PedirPeriodo(c.DesdeConsumoEquivalente + u'-' + c.HastaConsumoEquivalente, false, this);
  if (r.DialogoAceptado == 0) return;
  c.DesdeConsumoEquivalente = r.PeriodoElegido.left(8);
  c.HastaConsumoEquivalente = r.PeriodoElegido.right(8);
  GrabarCabeceraAlmacen();
  periodo_->setText(PeriodoEquivalente());
  Reconstruir();
}

void ConsEquiv::ElegirInsumosEquivalentes() {
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = ResolverNombre(RutasAlmacen().RutaInsumos);
  p.LargoRegistroVentana = RegInsumo::Largo;
  p.TituloVentana = QStringLiteral(" Insumos ");
  ColumnasPick(p, Diseno(TipoRegistro::Insumo), {RegInsumo::Codigo, RegInsumo::Descripcion, RegInsumo::Unidad, RegInsumo::Grupo},
               {80, 200, 60, 60}, {" Código ", " Descripcion ", " Unidad ", " Grupo "});
  p.MarcarEnVentana = -1;
  p.PosMarcaVentana = RegInsumo::PosMarcaEnUso;
  p.CerrarAlElegir = 0;
  p.NumeroVentana = 32;
  p.EtiquetaRetornoVentana = [](const QString&) {};  // only the marks count
  ValoresMenusInformes& v = ValoresInformes();
  const ResultadoVentana r = MostrarJunto(p, this, v.PrimerRegistroVentanaInsumos, v.RenglonVentanaInsumos);
  if (r.MarcasCambiadasVentana != 0) Reconstruir();
}

void ConsEquiv::FijarTitulosImpresion() {
  VentanaInforme::FijarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[2] = CabeceraAlmacen().NombreObra;
  c.Titulos[3] = CabeceraAlmacen().PropietarioObra;
}

void ConsEquiv::DisponerControles() {
  periodo_->adjustSize();
  const BotonHerramienta& b5 = tabla_[4];
  periodo_->move(etiqueta_->x(), b5.top + (27 - periodo_->height()) / 2);
  ColorTira(periodo_);
  // The sort buttons, a gap, then period and insumos; the second row after the period label.
  for (int i = 2; i < 4; ++i) {
    tabla_[size_t(i)].left += 63 + 4;
    imgTool(i + 1)->move(tabla_[size_t(i)].left, tabla_[size_t(i)].top);
  }
  const int segunda = std::max(tabla_[4].left, periodo_->x() + periodo_->width() + 8);
  for (size_t i = 4; i < tabla_.size(); ++i) {
    tabla_[i].left = segunda + int(i - 4) * (63 + 4);
    imgTool(int(i) + 1)->move(tabla_[i].left, tabla_[i].top);
  }
  linea_->setGeometry(etiqueta_->x(), linea_->y(), tabla_[3].left + 63 + 10 - etiqueta_->x(), 2);
  def_.AnchoMinimo = std::max(def_.AnchoMinimo, tabla_.back().left + 63 + 12);
}

// ---- Equivalent documents ----------------------------------------------------------------

namespace {
const QString kTituloGenerar = QStringLiteral("Generar Documentos");

// The record of the code in a master file through its index; empty when absent.
std::string RegistroMaestro(const IndiceCodigos& indice, const QString& ruta, int largo, std::string_view codigo) {
  std::string reg;
  const NumeroRegistro n = IndiceBuscarCodigo(indice, codigo);
  if (n <= 0 || !LeerRegistro(ruta, largo, n, &reg)) return {};
  return reg;
}
QString CampoTexto(std::string_view reg, const DisenoRegistro& d, int k) {
  return DeCp1252(RecortarEspacios(LeerCampo(reg, d.Campo(k))));
}

}  // namespace

GenerarEquiv::GenerarEquiv(QWidget* padre) : QDialog(padre) {
  setWindowTitle(kTituloGenerar);
  auto* grid = new QGridLayout;
  const char* filas[4] = {"Centros de Costos", "Proveedor", "Empleado ", "Fecha "};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(filas[i]), this), i, 0);
    cmdVentana_[i] = new QPushButton(QStringLiteral(">>"), this);
    cmdVentana_[i]->setAutoDefault(false);
    cmdVentana_[i]->setFixedWidth(cmdVentana_[i]->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 16);
    grid->addWidget(cmdVentana_[i], i, 1);
    valores_[i] = new QLabel(this);
    valores_[i]->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    valores_[i]->setMinimumWidth(valores_[i]->fontMetrics().horizontalAdvance(QString(40, u'M')) / 2);
    grid->addWidget(valores_[i], i, 2);
  }
  grid->setColumnStretch(2, 1);
  connect(cmdVentana_[0], &QPushButton::clicked, this, [this] { ElegirCentrosEquivalentes(); });
  connect(cmdVentana_[1], &QPushButton::clicked, this, [this] { ElegirProveedorEquivalente(); });
  connect(cmdVentana_[2], &QPushButton::clicked, this, [this] { ElegirEmpleadoEquivalente(); });
  connect(cmdVentana_[3], &QPushButton::clicked, this, [this] { VentanaFecha(); });
  auto* generar = new QPushButton(QStringLiteral("&Generar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  generar->setDefault(true);
  connect(generar, &QPushButton::clicked, this, [this] { Generar(); });
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(generar);
  botones->addWidget(cerrar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(grid);
  todo->addSpacing(8);
  todo->addLayout(botones);
  ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
  if (v.FechaDocumentosEquivalentes.empty()) v.FechaDocumentosEquivalentes = FechaHoy();
  ActualizarDatos();
  adjustSize();
  CentrarFormulario(this);
}

void GenerarEquiv::ActualizarDatos() {
  const int n = ContarCentrosElegidos();
  valores_[0]->setText(n > 0 ? QString::number(n) + QStringLiteral(" Centros elegidos") : QStringLiteral("Elija los Centros"));
  const ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
  const TablaRutasAlmacen& ra = RutasAlmacen();
  // A stored code no longer in its file leaves the label as it was.
  if (RecortarEspacios(v.ProveedorEquivalente).empty()) {
    valores_[1]->setText(QStringLiteral("Elija un Proveedor"));
  } else {
    const std::string reg = RegistroMaestro(IndicesAlmacen().IndiceProveedores, ra.RutaProveedores,
                                            RegProveedor::Largo, v.ProveedorEquivalente);
    if (!reg.empty())
      valores_[1]->setText(u'[' + DeCp1252(v.ProveedorEquivalente) + QStringLiteral("] ") +
                           CampoTexto(reg, Diseno(TipoRegistro::Proveedor), RegProveedor::Empresa));
  }
  if (RecortarEspacios(v.EmpleadoEquivalente).empty()) {
    valores_[2]->setText(QStringLiteral("Elija un Empleado"));
  } else {
    const std::string reg = RegistroMaestro(IndicesAlmacen().IndiceEmpleados, ra.RutaEmpleados, RegEmpleado::Largo,
                                            v.EmpleadoEquivalente);
    const DisenoRegistro& d = Diseno(TipoRegistro::Empleado);
    if (!reg.empty())
      valores_[2]->setText(u'[' + DeCp1252(v.EmpleadoEquivalente) + QStringLiteral("] ") +
                           CampoTexto(reg, d, RegEmpleado::Nombres) + u' ' + CampoTexto(reg, d, RegEmpleado::Apellidos));
  }
  valores_[3]->setText(QString::fromStdString(FormatearFecha(v.FechaDocumentosEquivalentes, "/")));
}

void GenerarEquiv::CambioRetorno(int cual, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || t == QStringLiteral("CONTROLTAB")) return;
  ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
  (cual == 1 ? v.ProveedorEquivalente : v.EmpleadoEquivalente) = ACp1252(t);
  ActualizarDatos();
}

void GenerarEquiv::ElegirCentrosEquivalentes() {
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = ResolverNombre(RutaCentrosElegidos());
  p.LargoRegistroVentana = RegCentroElegido::Largo;
  p.TituloVentana = QStringLiteral(" Centros de Costos ");
  ColumnasPick(p, Diseno(TipoRegistro::Centro), {RegCentro::Codigo, RegCentro::Descripcion, RegCentro::Unidad},
               {80, 160, 60}, {" Código ", " Descripción ", " Unidad "});
  p.MarcarEnVentana = -1;
  p.PosMarcaVentana = RegCentroElegido::PosEleccion;
  p.CerrarAlElegir = 0;
  p.NumeroVentana = 30;
  p.EtiquetaRetornoVentana = [](const QString&) {};  // only the marks count
  ValoresMenusInformes& v = ValoresInformes();
  const ResultadoVentana r = MostrarJunto(p, this, v.TopeVentanaCentros, v.FilaVentanaCentros);
  if (r.MarcasCambiadasVentana != 0) ActualizarDatos();
}

void GenerarEquiv::ElegirProveedorEquivalente() {
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = ResolverNombre(RutasAlmacen().RutaProveedores);
  p.LargoRegistroVentana = RegProveedor::Largo;
  p.TituloVentana = QStringLiteral(" Proveedores/Contratistas ");
  ColumnasPick(p, Diseno(TipoRegistro::Proveedor), {RegProveedor::Codigo, RegProveedor::Empresa}, {80, 200},
               {" Código ", " Empresa "});
  p.CerrarAlElegir = -1;
  p.NumeroVentana = 33;
  p.EtiquetaRetornoVentana = [this](const QString& s) { CambioRetorno(1, s); };
  ValoresMenusInformes& v = ValoresInformes();
  MostrarJunto(p, this, v.PrimerRegistroVentanaProveedores, v.RenglonVentanaProveedores);
}

void GenerarEquiv::ElegirEmpleadoEquivalente() {
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = ResolverNombre(RutasAlmacen().RutaEmpleados);
  p.LargoRegistroVentana = RegEmpleado::Largo;
  p.TituloVentana = QStringLiteral(" Empleados ");
  ColumnasPick(p, Diseno(TipoRegistro::Empleado),
               {RegEmpleado::Codigo, RegEmpleado::Nombres, RegEmpleado::Apellidos, RegEmpleado::Cargo},
               {80, 100, 100, 100}, {" Código ", " Nombres ", " Apellidos ", " Cargo "});
  p.CerrarAlElegir = -1;
  p.NumeroVentana = 31;
  p.EtiquetaRetornoVentana = [this](const QString& s) { CambioRetorno(2, s); };
  ValoresMenusInformes& v = ValoresInformes();
  MostrarJunto(p, this, v.PrimerRegistroVentanaEmpleados, v.RenglonVentanaEmpleados);
}

void GenerarEquiv::VentanaFecha() {
  ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
  if (v.FechaDocumentosEquivalentes.empty()) v.FechaDocumentosEquivalentes = FechaHoy();
  PeticionFechaReg p = PeticionJuntoBoton(this, cmdVentana_[3], QString::fromStdString(v.FechaDocumentosEquivalentes));
  const QString f = MostrarCalendario(p, this);
  if (f.isEmpty()) return;
  v.FechaDocumentosEquivalentes = f.toStdString();
  ActualizarDatos();
}

void GenerarEquiv::Generar() {
  const QString falta = FaltaParaDocumentosEquivalentes();
  if (!falta.isEmpty()) {
    MsgBox(falta, Msg::Informacion, kTituloGenerar);
    return;
  }
  if (MsgBox(QStringLiteral("En realidad desea generar nuevas Entradas y Salidas de almacén correspondientes "
                            "a los Insumos y cantidades relacionadas en el informe, e imputadas a los Centros "
                            "de Costos, Empleado y Proveedor indicados?"),
             Msg::SiNo | Msg::Pregunta, kTituloGenerar) != RespSi)
    return;
  const ResultadoDocumentosEquivalentes r = GenerarDocumentosEquivalentes();
  if (!r.correcto) {
    if (!r.error.isEmpty()) MsgBox(r.error, Msg::Critico, kTituloGenerar);
    return;
  }
  MsgBox(QStringLiteral("Se generaron %1 Entrada(s) de Almacén y \n%2 Salida(s) de Almacén.").arg(r.entradas).arg(r.salidas),
         Msg::Informacion, kTituloGenerar);
}

ConsEquiv* VentanaConsEquivAbierta() { return Abierta<ConsEquiv>(); }
RecsVsIns* VentanaRecsVsInsAbierta() { return Abierta<RecsVsIns>(); }
ApusReales* VentanaApusRealesAbierta() { return Abierta<ApusReales>(); }
Desglosado* VentanaDesglosadoAbierta() { return Abierta<Desglosado>(); }
ItemVsCen* VentanaItemVsCenAbierta() { return Abierta<ItemVsCen>(); }

QString& RutaPresupuestoGenerado() {
  static QString r;
  return r;
}

// ---- The menu handlers --------------------------------------------------------------------

namespace {

enum class Comparativo { Recursos, Items, Desglose, Apus };

void Comparar(Comparativo k) {
  bool valido = false;
  if (k == Comparativo::Apus) {
    if (!ConfirmarReconstruccion()) return;
    valido = ValidarPresupuestoAsociado(true);
  } else {
    valido = ValidarPresupuestoAsociado(true);
    if (!valido && k == Comparativo::Desglose) return;
    if (valido && !ConfirmarReconstruccion()) return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  EstadoCronograma& cr = Cronograma();
  bool cronograma = false;
  if (valido) {
    AsignarArchivosPresupuesto(c.PresupuestoAsociado);
    cronograma = LeerCronogramaPresupuesto();
  }
  if (cronograma) {
    if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = QString::fromStdString(cr.FechaInicioAvance);
    if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = QString::fromStdString(cr.FechaCorteAvance);
    const ResultadoCronograma r = PedirFechasCronograma({c.FechaInicioComparacion, c.FechaFinComparacion},
                                                        QString::fromStdString(cr.FechaCorteAvance), QString(),
                                                        QString(), VentanaPrincipal());
    if (r.DialogoAceptado == 0) return;
    c.FechaInicioComparacion = r.Fechas.FechaInicioComparacion;
    c.FechaFinComparacion = r.Fechas.FechaFinComparacion;
  } else {
    (k == Comparativo::Items ? c.OpcionAvanceItems
     : k == Comparativo::Recursos ? c.OpcionAvanceRecursos
                                  : c.OpcionAvanceDesglose) = -1;
  }
  const QString hoy = QString::fromStdString(FechaHoy());
  if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = hoy;
  if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = hoy;
  if (valido) {
    if (c.FechaInicioComparacion > c.FechaFinComparacion) std::swap(c.FechaInicioComparacion, c.FechaFinComparacion);
  }
  cr.FechaInicioAvance = c.FechaInicioComparacion.toStdString();
  cr.FechaCorteAvance = c.FechaFinComparacion.toStdString();
  if (valido) {
    const int r = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta);
    if (r == RespCancelar) return;
    if (r == RespSi) EjecutarActualizacionPresupuesto(true, true);
  }
  const QString error = k == Comparativo::Items      ? GenerarCentrosVsItems()
                        : k == Comparativo::Recursos ? GenerarInsumosVsRecursos()
                                                     : GenerarAnalisisReales();
  if (!error.isEmpty()) {
    MsgBox(error, Msg::Critico);
    return;
  }
  GrabarCabeceraAlmacen();
  DeshabilitarPrincipal();
  switch (k) {
    case Comparativo::Recursos:
      ModoPlanSuministros() = 0;
      Mostrar<RecsVsIns>([](RecsVsIns* v) { v->CargarRecsVsIns(); });
      break;
    case Comparativo::Items: Mostrar<ItemVsCen>([](ItemVsCen* v) { v->CargarItemVsCen(); }); break;
    case Comparativo::Desglose: Mostrar<Desglosado>([](Desglosado* v) { v->CargarDesglosado(); }); break;
    case Comparativo::Apus: Mostrar<ApusReales>([](ApusReales* v) { v->Cargar(); }); break;
  }
}

// The supply plan: the comparison at a projection date of its own, which FechaFinComparacion
// holds only while the plan is computed and loaded.
void Planificar() {
  if (!ConfirmarReconstruccion()) return;
  const bool valido = ValidarPresupuestoAsociado(true);
  DatosCabecera& c = CabeceraAlmacen();
  const QString guardada = c.FechaFinComparacion;
  struct Restaurar {
    QString& fecha;
    QString valor;
    ~Restaurar() { fecha = valor; }
  } restaurar{c.FechaFinComparacion, guardada};
  if (!valido) return;
  AsignarArchivosPresupuesto(c.PresupuestoAsociado);
  if (!LeerCronogramaPresupuesto()) {
    MsgBox(QStringLiteral("No se encontró cronograma en el presupuesto asociado"), Msg::Exclamacion,
           QStringLiteral("Plan de Suministros"));
    return;
  }
  EstadoCronograma& cr = Cronograma();
  const QString hoy = QString::fromStdString(FechaHoy());
  if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = QString::fromStdString(cr.FechaInicioAvance);
  if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = QString::fromStdString(cr.FechaCorteAvance);
  if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = hoy;
  if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = hoy;
  cr.FechaInicioAvance = c.FechaInicioComparacion.toStdString();
  cr.FechaCorteAvance = c.FechaFinComparacion.toStdString();
  if (c.FechaFinComparacionGuardada.trimmed().isEmpty()) c.FechaFinComparacionGuardada = c.FechaFinComparacion;
  c.FechaFinComparacion = c.FechaFinComparacionGuardada;
  const ResultadoCronograma r = PedirFechasCronograma(
      {c.FechaInicioComparacion, c.FechaFinComparacion}, QString::fromStdString(cr.FechaCorteAvance),
      QStringLiteral("Plan de Suministros"), QStringLiteral("Fecha de Proyección"), VentanaPrincipal());
  if (r.DialogoAceptado == 0) return;
  c.FechaInicioComparacion = r.Fechas.FechaInicioComparacion;
  c.FechaFinComparacion = r.Fechas.FechaFinComparacion;
  c.FechaFinComparacionGuardada = c.FechaFinComparacion;
  if (c.FechaInicioComparacion > c.FechaFinComparacion) std::swap(c.FechaInicioComparacion, c.FechaFinComparacion);
  const int p = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta);
  if (p == RespCancelar) return;
  if (p == RespSi) EjecutarActualizacionPresupuesto(true, true);
  const QString error = GenerarInsumosVsRecursos();
  if (!error.isEmpty()) {
    MsgBox(error, Msg::Critico);
    return;
  }
  GrabarCabeceraAlmacen();
  DeshabilitarPrincipal();
  ModoPlanSuministros() = -1;
  Mostrar<RecsVsIns>([](RecsVsIns* v) { v->CargarRecsVsIns(); });
}

}  // namespace

void ClickComparativoRecursos() { Comparar(Comparativo::Recursos); }
void ClickPlanSuministros() { Planificar(); }

void ClickConsumoEquivalente() {
  if (!HayInsumos()) {
    MsgBox(QStringLiteral("No existe ningún Insumo en el almacén."), Msg::Informacion);
    return;
  }
  const TablaRutasAlmacen& ra = RutasAlmacen();
  if (!ExisteArchivo(ResolverNombre(ra.RutaPagosGenerales)) && !ExisteArchivo(ResolverNombre(ra.RutaPagosMO))) {
    MsgBox(QStringLiteral("No hay registrado ningún Pago\ren el almacén.\r"), Msg::Informacion);
    return;
  }
  if (!ValidarPresupuestoAsociado(true)) return;
  DatosCabecera& c = CabeceraAlmacen();
  AsignarArchivosPresupuesto(c.PresupuestoAsociado);
  const int p = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta);
  if (p == RespCancelar) return;
  if (p == RespSi) EjecutarActualizacionPresupuesto(true, true);
  bool cambio = false;
  if (!PasoPeriodo(c.DesdeConsumoEquivalente, c.HastaConsumoEquivalente, &cambio)) return;
  const QStringList fuentes = {ra.RutaInsumos, ra.RutaPagosGenerales, ra.RutaPagosMO};
  if (cambio || ArchivoTrabajoVencido(ra.RutaConsumoEquivalente, fuentes)) {
    const QString pregunta = QStringLiteral(
        "Se han realizado modificaciones al Almacén\rque hacen necesario reconstruir el Informe\r"
        "para que su contenido sea preciso.\r\rLa reconstrucción es indispensable para \r"
        "generar el informe, pero puede tomar un \rtiempo significativo dependiendo del\r"
        "volumen de documentos grabados en el sistema.\r\rDesea reconstruir el Informe AHORA?\r\r");
    if (MsgBox(pregunta, Msg::SiNo | Msg::Pregunta, QStringLiteral("Reconstruir Informe")) == RespSi) {
      const ResultadoConsumoEquivalente r = GenerarConsumoEquivalente();
      if (!r.error.isEmpty()) {
        MsgBox(r.error, Msg::Critico);
        return;
      }
    }
  }
  GrabarCabeceraAlmacen();
  DeshabilitarPrincipal();
  Mostrar<ConsEquiv>([](ConsEquiv* v) { v->CargarConsEquiv(); });
}
void ClickComparativoItems() { Comparar(Comparativo::Items); }
void ClickDesglosado() { Comparar(Comparativo::Desglose); }
void ClickComparativoApus() { Comparar(Comparativo::Apus); }

void RegistrarMenusPresupuesto() {
  RegistrarOrdenMenu(QStringLiteral("mnuComparativoRecursos"), [] { ClickComparativoRecursos(); });
  RegistrarOrdenMenu(QStringLiteral("mnuPlan"), [] { ClickPlanSuministros(); });
  RegistrarOrdenMenu(QStringLiteral("mnuConsumoEquivalente"), [] { ClickConsumoEquivalente(); });
  RegistrarOrdenMenu(QStringLiteral("mnuComparativoItems"), [] { ClickComparativoItems(); });
  RegistrarOrdenMenu(QStringLiteral("mnuDesglosado"), [] { ClickDesglosado(); });
  RegistrarOrdenMenu(QStringLiteral("mnuComparativoApus"), [] { ClickComparativoApus(); });
}

}  // namespace velmara
