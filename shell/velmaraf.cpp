#include "shell/velmaraf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSysInfo>
#include <QTranslator>
#include <QVBoxLayout>
#include <set>
#include <utility>

#include "kernel/rutas_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bitacora.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/puerta.h"
#include "kernel/ventanas_datos.h"
#include "platform/entorno.h"
#include "platform/carpetas.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "shell/barra_herramientas.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "platform/reloj.h"

namespace velmara {

namespace {

// Qt names the Control key "Control" in Spanish; the program's tooltips and manuals say
// "Ctrl", and the menus follow them. Every other key name keeps Qt's translation.
// The translation installed last is asked first: when another one comes later (Qt's own,
// installed by the first file dialog), this one moves back on top.
class TraductorAtajos : public QTranslator {
 public:
  QString translate(const char* contexto, const char* texto, const char*, int) const override {
    if (qstrcmp(contexto, "QShortcut") == 0 && qstrcmp(texto, "Ctrl") == 0) return QStringLiteral("Ctrl");
    return {};
  }
  bool isEmpty() const override { return false; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::LanguageChange && objeto == QCoreApplication::instance() && !moviendo_ &&
        QCoreApplication::translate("QShortcut", "Ctrl") != QLatin1String("Ctrl")) {
      moviendo_ = true;
      QCoreApplication::removeTranslator(this);
      QCoreApplication::installTranslator(this);
      moviendo_ = false;
    }
    return false;
  }

 private:
  bool moviendo_ = false;
};

std::unique_ptr<TraductorAtajos>& Atajos() {
  static std::unique_ptr<TraductorAtajos> t;
  return t;
}

std::map<QString, std::function<void()>>& Ordenes() {
  static std::map<QString, std::function<void()>> m;
  return m;
}

// The menu tree in order. A submenu is an entry of kind 'S'; its entries name it as
// parent. Separators are '-' (named ones can be hidden).
struct EntradaMenu {
  const char* padre;
  const char* nombre;
  const char* texto;
  const char* atajo;
  char clase;  // 'M' top menu, 'S' submenu, 'E' entry, '-' separator
};

const EntradaMenu kMenus[] = {
    {"", "mnuArchivo", "&Archivo", "", 'M'},
    {"mnuArchivo", "mnuNuevo", "&Nuevo Almacén", "Ctrl+N", 'E'},
    {"mnuArchivo", "mnuNuevoBasado", "Nuevo &Basado en...", "", 'E'},
    {"mnuArchivo", "mnuAbrir", "&Abrir Almacén", "Ctrl+A", 'E'},
    {"mnuArchivo", "mnuCerrar", "Cerrar Almacén", "Ctrl+W", 'E'},
    {"mnuArchivo", "", "", "", '-'},
    {"mnuArchivo", "mnuGrabar", "&Grabar Almacén", "Ctrl+G", 'E'},
    {"mnuArchivo", "mnuGrabarComo", "Grabar Almacén C&omo...", "", 'E'},
    {"mnuArchivo", "mnuEliminar", "Eliminar Almacén", "", 'E'},
    {"mnuArchivo", "mnuRenombrar", "Cambiar Nombre", "", 'E'},
    {"mnuArchivo", "mnuResumenAlmacen", "Resumen del Almacén", "", 'E'},
    {"mnuArchivo", "mnuExplorador", "Administrador de Pro&yectos", "Ctrl+Y", 'E'},
    {"mnuArchivo", "mnuHistorialArchivos", "&Historial", "", 'E'},
    {"mnuArchivo", "", "", "", '-'},
    {"mnuArchivo", "mnuImportar", "&Importar", "", 'S'},
    {"mnuImportar", "mnuImportarDelimitado", "&Texto Delimitado", "", 'S'},
    {"mnuImportarDelimitado", "mnuImportarInsumos", "Insumos", "", 'E'},
    {"mnuImportarDelimitado", "mnuImportarEmpleados", "Empleados", "", 'E'},
    {"mnuImportarDelimitado", "mnuImportarProveedores", "Proveedores", "", 'E'},
    {"mnuImportarDelimitado", "mnuImportarCentros", "Centros de Costos", "", 'E'},
    {"mnuImportarDelimitado", "mnuImportarCuentasSalida", "Cuentas de Salida", "", 'E'},
    {"mnuImportar", "mnuImportarZelto", "&Zelto", "", 'S'},
    {"mnuImportarZelto", "mnuImportarPresupuesto", "&Presupuesto", "", 'E'},
    {"mnuImportarZelto", "mnuImportarRecursos", "&Recursos Básicos", "", 'E'},
    {"mnuImportarZelto", "mnuImportarItems", "&Items", "", 'E'},
    {"mnuImportar", "mnuImportarVelmara", "&Velmara", "", 'S'},
    {"mnuImportarVelmara", "mnuImportarInsumosVelmara", "Insumos", "", 'E'},
    {"mnuImportarVelmara", "mnuImportarEmpleadosVelmara", "Empleados", "", 'E'},
    {"mnuImportarVelmara", "mnuImportarProveedoresVelmara", "Proveedores", "", 'E'},
    {"mnuImportarVelmara", "mnuImportarCentrosVelmara", "Centros de Costos", "", 'E'},
    {"mnuImportarVelmara", "mnuImportarCuentasSalidaVelmara", "Cuentas de Salida", "", 'E'},
    {"mnuImportar", "mnuImportarPravonel", "Pravonel", "", 'E'},
    {"mnuArchivo", "", "", "", '-'},
    {"mnuArchivo", "mnuConfiguracion", "&Configuración", "", 'S'},
    {"mnuConfiguracion", "mnuConfiguraGeneral", "&General", "", 'E'},
    {"mnuConfiguracion", "mnuSkins", "Esquema de Co&lores", "", 'E'},
    {"mnuConfiguracion", "mnuColoresImpresión", "&Colores de Impresión", "", 'E'},
    {"mnuConfiguracion", "mnuFuenteEdicion", "&Fuente Edición y Ventanas", "", 'E'},
    {"mnuConfiguracion", "mnuClaveAdmin", "Cla&ve de acceso Administrador", "", 'E'},
    {"mnuConfiguracion", "mnuClaveOperador", "Clave de acceso &Operador", "", 'E'},
    {"mnuConfiguracion", "mnuPermisos", "&Permisos de Operador", "", 'E'},
    {"mnuConfiguracion", "mnuConfiguraBackups", "&Backups Automáticos", "", 'E'},
    {"mnuConfiguracion", "mnuBDZelto", "Base de Datos Zelto", "", 'E'},
    {"mnuConfiguracion", "mnuExportarDDE", "Exportación Directa (DDE)", "", 'E'},
    {"mnuArchivo", "mnuListArchivos(0)", "", "", '-'},
    {"mnuArchivo", "mnuListArchivos(1)", "", "", 'E'},
    {"mnuArchivo", "mnuListArchivos(2)", "", "", 'E'},
    {"mnuArchivo", "mnuListArchivos(3)", "", "", 'E'},
    {"mnuArchivo", "mnuListArchivos(4)", "", "", 'E'},
    {"mnuArchivo", "", "", "", '-'},
    {"mnuArchivo", "mnuSalir", "&Salir", "", 'E'},

    {"", "mnuAlmacen", "Almac&en", "", 'M'},
    {"mnuAlmacen", "mnuGenerales", "&Datos Generales", "Ctrl+D", 'E'},
    {"mnuAlmacen", "", "", "", '-'},
    {"mnuAlmacen", "mnuInsumos", "&Insumos", "Ctrl+I", 'E'},
    {"mnuAlmacen", "mnuEmpleados", "Emp&leados", "Ctrl+L", 'E'},
    {"mnuAlmacen", "", "", "", '-'},
    {"mnuAlmacen", "mnuSe", "&Proveedores", "Ctrl+P", 'E'},
    {"mnuAlmacen", "mnuSS", "Cent&ros de Costos", "Ctrl+R", 'E'},
    {"mnuAlmacen", "mnuContratos", "&Contratos", "Ctrl+K", 'E'},
    {"mnuAlmacen", "", "", "", '-'},
    {"mnuAlmacen", "mnuCE", "Cuentas de &Entrada", "", 'E'},
    {"mnuAlmacen", "mnuCS", "Cuentas de &Salida", "", 'E'},
    {"mnuAlmacen", "", "", "", '-'},
    {"mnuAlmacen", "mnuCotizacionesInsumos", "Cotizaciones de Insumos", "", 'E'},
    {"mnuAlmacen", "", "", "", '-'},
    {"mnuAlmacen", "mnuPUC", "P.U.C.", "", 'E'},
    {"mnuAlmacen", "", "", "", '-'},
    {"mnuAlmacen", "mnuPermisosProyecto", "Permisos Particulares", "", 'E'},

    {"", "mnuDocumentos", "Documen&tos", "", 'M'},
    {"mnuDocumentos", "mnuSolicitudes", "S&olicitudes de Insumos", "Ctrl+O", 'E'},
    {"mnuDocumentos", "mnuOrdenes", "Ordenes de Co&mpra", "Ctrl+M", 'E'},
    {"mnuDocumentos", "mnuEntradas", "&Entradas de Almacén", "Ctrl+E", 'E'},
    {"mnuDocumentos", "mnuSalidas", "&Salidas de Almacén", "Ctrl+S", 'E'},
    {"mnuDocumentos", "", "", "", '-'},
    {"mnuDocumentos", "mnuTraslados", "&Traslados Insumos", "Ctrl+T", 'E'},
    {"mnuDocumentos", "mnuIngresos", "&Ingresos Insumos", "", 'E'},
    {"mnuDocumentos", "", "", "", '-'},
    {"mnuDocumentos", "mnuPagosGenerales", "Pagos Contratos &Generales", "Ctrl+J", 'E'},
    {"mnuDocumentos", "PagosMO", "Pagos Mano de O&bra", "Ctrl+B", 'E'},
    {"mnuDocumentos", "", "", "", '-'},
    {"mnuDocumentos", "mnuPrefijos", "Prefi&jos", "", 'E'},
    {"mnuDocumentos", "mnuFirmas", "&Firmas", "", 'E'},

    {"", "mnuInformes", "&Informes", "", 'M'},
    {"mnuInformes", "mnuInformesGenerales", "&Generales", "", 'S'},
    {"mnuInformesGenerales", "mnuInventario", "In&ventario de Almacén", "Ctrl+V", 'E'},
    {"mnuInformesGenerales", "mnuResumenMovimiento", "&Resumen de Movimientos", "", 'E'},
    {"mnuInformesGenerales", "mnuExtractoMovimiento", "E&xtracto de Movimientos", "", 'E'},
    {"mnuInformesGenerales", "mnuResumenDocumentos", "Resumen de Documentos", "", 'E'},
    {"mnuInformesGenerales", "", "", "", '-'},
    {"mnuInformesGenerales", "mnuResumenGeneral", "Resumen &General", "", 'E'},
    {"mnuInformesGenerales", "mnuResumenPeriodico", "Resumen Periódico", "", 'E'},
    {"mnuInformesGenerales", "mnuResumenCentros", "Res&umen de Centros", "Ctrl+U", 'E'},
    {"mnuInformesGenerales", "mnuResumenInsumos", "Resumen de &Insumos", "", 'E'},
    {"mnuInformesGenerales", "mnuResumenProveedores", "Resumen de &Proveedores", "", 'E'},
    {"mnuInformesGenerales", "mnuResumenCuentas", "Resumen de Cuentas Salida", "", 'E'},
    {"mnuInformesGenerales", "mnuResumePagosContratistas", "Pagos por Contratista", "", 'E'},
    {"mnuInformesGenerales", "mnuResumePagosCentros", "Pagos por Cen&tros", "", 'E'},
    {"mnuInformesGenerales", "", "", "", '-'},
    {"mnuInformesGenerales", "mnuDocsPendientes", "Documentos Pendientes", "", 'E'},
    {"mnuInformesGenerales", "mnuCantiPendientes", "Cantidades Pendien&tes", "", 'E'},
    {"mnuInformesGenerales", "mnuInsumosCriticos", "Insumos Críticos", "", 'E'},
    {"mnuInformesGenerales", "mnuContratosxVencer", "Contratos por Vencer", "", 'E'},
    {"mnuInformesGenerales", "mnuFacturasPagar", "Facturas por Pagar", "", 'E'},
    {"mnuInformes", "mnuHistoriales", "&Historiales", "", 'S'},
    {"mnuHistoriales", "mnuHistorial(0)", "&Historial de Insumos", "Ctrl+H", 'E'},
    {"mnuHistoriales", "mnuHistorial(1)", "Historial de &Empleados", "", 'E'},
    {"mnuHistoriales", "mnuHistorial(2)", "Historial de Proveedore&s", "", 'E'},
    {"mnuHistoriales", "mnuHistorial(3)", "Historial de &Centros", "", 'E'},
    {"mnuHistoriales", "mnuHistorial(4)", "Historial Pagos &Generales", "", 'E'},
    {"mnuHistoriales", "mnuHistorial(5)", "Historial Pagos &Mano de Obra", "", 'E'},
    {"mnuHistoriales", "mnuHistorialContratos", "Historial de Contratos", "", 'E'},
    {"mnuHistoriales", "mnuHistorialSolicitudes", "Historial de Solicitudes", "", 'E'},
    {"mnuHistoriales", "mnuHistorialOrdenes", "Historial de Ordenes", "", 'E'},
    {"mnuHistoriales", "mnuHistorialEntradas", "Historial de Entradas", "", 'E'},
    {"mnuHistoriales", "mnuHistorialPrecios", "Historial de Precios", "", 'E'},
    {"mnuHistoriales", "mnuHistorialTraslados", "Historial Traslados/Ingresos", "", 'E'},
    {"mnuHistoriales", "mnuSalidasEquipos", "Salidas de Equipos", "", 'E'},
    {"mnuInformes", "mnuPlanillas", "P&lanillas", "", 'S'},
    {"mnuPlanillas", "mnuPlanillasGenerales", "Planillas Pagos Generales", "", 'E'},
    {"mnuPlanillas", "mnuPlanillasMO", "Planillas Pagos Mano de Obra", "", 'E'},
    {"mnuInformes", "mnuPresupuesto", "&Presupuesto", "", 'S'},
    {"mnuPresupuesto", "mnuComparativoRecursos", "&Insumos vs Recursos ", "", 'E'},
    {"mnuPresupuesto", "mnuComparativoItems", "Centros de Costos vs &Items", "", 'E'},
    {"mnuPresupuesto", "mnuDesglosado", "&Desglosado Consumos", "", 'E'},
    {"mnuPresupuesto", "mnuComparativoApus", "&Análisis Unitarios Reales", "", 'E'},
    {"mnuPresupuesto", "mnuPlan", "Plan de S&uministros", "", 'E'},
    {"mnuPresupuesto", "mnuConsumoEquivalente", "Consumos Equivalentes", "", 'E'},
    {"mnuInformes", "mnuEspecial", "Informe Especial", "", 'E'},

    {"", "mnuGraficos", "&Gráficos", "", 'M'},
    {"mnuGraficos", "mnuInformeGrafico(0)", "Composición del Costo", "Ctrl+F1", 'E'},
    {"mnuGraficos", "mnuInformeGrafico(1)", "Composición de Centros", "Ctrl+F2", 'E'},
    {"mnuGraficos", "", "", "", '-'},
    {"mnuGraficos", "mnuInformeGrafico(3)", "Insumos Representativos", "Ctrl+F3", 'E'},
    {"mnuGraficos", "mnuInformeGrafico(4)", "Centros Representativos", "Ctrl+F4", 'E'},
    {"mnuGraficos", "mnuInformeGrafico(5)", "Proveedores Representativos", "Ctrl+F5", 'E'},
    {"mnuGraficos", "mnuInformeGrafico(6)", "Contratistas Representativos", "Ctrl+F6", 'E'},
    {"mnuGraficos", "", "", "", '-'},
    {"mnuGraficos", "mnuInformeGrafico(8)", "Avance/Inversión del Proyecto", "Ctrl+F7", 'E'},
    {"mnuGraficos", "mnuInformeGrafico(9)", "Avance/Inversión por Centros", "Ctrl+F8", 'E'},
    {"mnuGraficos", "mnuInformeGrafico(10)", "Avance del Proyecto", "Ctrl+F9", 'E'},
    {"mnuGraficos", "mnuInformeGrafico(11)", "Avance por Centros", "Ctrl+F11", 'E'},
    {"mnuGraficos", "mnuInformeGrafico(12)", "&Valor Ganado", "Ctrl+F12", 'E'},

    {"", "mnuHerramientas", "&Herramientas", "", 'M'},
    {"mnuHerramientas", "mnuSincronizacionCrear", "Crear Archivo de Sincronización", "", 'E'},
    {"mnuHerramientas", "mnuSincronizacionUsar", "Usar Archivo de Sincronización", "", 'E'},
    {"mnuHerramientas", "rayita11", "", "", '-'},
    {"mnuHerramientas", "mnuBackup", "Crear Copia de Seguridad (&Backup)", "", 'E'},
    {"mnuHerramientas", "mnuRestore", "&Restaurar Copia de Seguridad", "", 'E'},
    {"mnuHerramientas", "mnuReconstruir", "Reconstruir el &Almacén", "", 'E'},
    {"mnuHerramientas", "mnuAdministrarPlantillas", "Administrar Plantillas", "", 'S'},
    {"mnuAdministrarPlantillas", "mnuAdministarPLI", "Plantillas de Insumos", "", 'E'},
    {"mnuAdministrarPlantillas", "mnuAdministarPLO", "Plantillas de Obra", "", 'E'},
    {"mnuHerramientas", "mnuRecalcularZelto", "Recalcular Presupuesto", "Ctrl+Q", 'E'},
    {"mnuHerramientas", "mnuVerificar", "Verificar el Almacén", "", 'E'},
    {"mnuHerramientas", "mnuPurgarInformes", "Purgar Informes", "", 'E'},
    {"mnuHerramientas", "mnuDesvinculados", "Elementos Desvinculados", "", 'E'},
    {"mnuHerramientas", "rayita16", "", "", '-'},
    {"mnuHerramientas", "mnuRegistroMO", "Registro de &Mano de Obra", "", 'S'},
    {"mnuRegistroMO", "mnuGenerarFormatoMO", "Generar Formato", "", 'E'},
    {"mnuRegistroMO", "mnuProcesarFormatoMO", "Procesar Formato", "", 'E'},
    {"mnuHerramientas", "", "", "", '-'},
    {"mnuHerramientas", "mnuResetearAcceso", "Resetear acceso almacén", "", 'E'},
    {"mnuHerramientas", "mnuRecuperarProyectos", "Rec&uperar Almacenes", "", 'E'},
    {"mnuHerramientas", "mnuCombinar", "C&ombinar Información", "", 'E'},
    {"mnuHerramientas", "mnuBorrarSaldosIni", "Borrar Saldos Iniciales", "", 'E'},
    {"mnuHerramientas", "mnuReemplazarCodigos", "Reemplazar / Eliminar Códigos", "", 'E'},
    {"mnuHerramientas", "mnuCambiarUsuario", "Cambiar Usuario", "", 'E'},

    {"", "mnuAyuda", "Ayu&da", "", 'M'},
    {"mnuAyuda", "mnuAyudaContenido", "&Contenido", "", 'E'},
    {"mnuAyuda", "mnuTutor", "&Tutor", "", 'E'},
    {"mnuAyuda", "mnuGuia", "Guía &Rápida", "", 'E'},
    {"mnuAyuda", "mnuAyudaAsistente", "&Asistente de Inicio", "", 'E'},
    {"mnuAyuda", "mnuAyudaPistas", "&Pistas", "", 'E'},
    {"mnuAyuda", "", "", "", '-'},
    {"mnuAyuda", "mnuWeb", "Ir a nuestra Página &Web", "", 'E'},
    {"mnuAyuda", "mnuMail", "Enviar e-&mail", "", 'E'},
    {"mnuAyuda", "", "", "", '-'},
    {"mnuAyuda", "mnuAcerca", "Acerca &de", "", 'E'},
};

// The toolbar buttons' entries, in order.
const char* const kOrdenesBarra[] = {"mnuNuevo", "mnuAbrir", "mnuGrabar", "mnuInsumos", "mnuEmpleados",
                                     "mnuSe",    "mnuSS",    "mnuCE",     "mnuCS",      "mnuAyudaContenido"};

// The entries that open the eight main options. The side panel's "Inventario" has no menu
// entry of its own: the report menu's inventory skips the option's rights test.
const std::map<QString, int>& OpcionesPrincipales() {
  static const std::map<QString, int> m = {
      {QStringLiteral("mnuSolicitudes"), 0},    {QStringLiteral("mnuOrdenes"), 1},
      {QStringLiteral("mnuEntradas"), 2},       {QStringLiteral("mnuSalidas"), 3},
      {QStringLiteral("opcInventario"), 4},     {QStringLiteral("mnuContratos"), 5},
      {QStringLiteral("mnuPagosGenerales"), 6}, {QStringLiteral("PagosMO"), 7}};
  return m;
}

// The data window an entry opens (its window code), 0 for any other entry: the gate checks
// the files that window reads before the entry asks anything.
int CodigoVentanaEntrada(const QString& nombre) {
  if (auto it = OpcionesPrincipales().find(nombre); it != OpcionesPrincipales().end())
    return DestinoOpcion(it->second).codigo;
  if (const std::optional<DestinoMenu> d = DestinoEntrada(nombre)) return d->codigo;
  return 0;
}

// The side panel's entries 1..8, in order.
const char* const kOrdenesPanel[] = {"mnuSolicitudes", "mnuOrdenes",   "mnuEntradas",       "mnuSalidas",
                                     "opcInventario",  "mnuContratos", "mnuPagosGenerales", "PagosMO"};

}  // namespace

void InstalarNombresAtajos() {
  if (Atajos() || !QCoreApplication::instance()) return;
  Atajos() = std::make_unique<TraductorAtajos>();
  QCoreApplication::installTranslator(Atajos().get());
  QCoreApplication::instance()->installEventFilter(Atajos().get());
}

void QuitarNombresAtajos() {
  if (!Atajos()) return;
  QCoreApplication::removeTranslator(Atajos().get());
  Atajos().reset();
}

void RegistrarOrdenMenu(const QString& nombre, std::function<void()> orden) { Ordenes()[nombre] = std::move(orden); }
void QuitarOrdenesMenu() { Ordenes().clear(); }

bool EntradaConstruida(const QString& nombre) {
  if (OpcionesPrincipales().count(nombre)) return true;
  if (auto it = Ordenes().find(nombre); it != Ordenes().end() && it->second) return true;
  if (nombre == QLatin1String("mnuSalir")) return true;
  if (nombre == QLatin1String("mnuInventario")) return bool(Servicios().MostrarInventario);
  if (nombre == QLatin1String("mnuGenerales") || nombre == QLatin1String("mnuExportarDDE")) return false;
  return DestinoEntrada(nombre).has_value();
}

EstadoPresentacion& Presentacion() {
  static EstadoPresentacion p;
  return p;
}

Velmaraf::Velmaraf(QWidget* padre) : QMainWindow(padre) {
  setObjectName(QStringLiteral("Velmaraf"));
  setWindowTitle(QStringLiteral("VELMARA 1.8"));
  ConstruirMenus();

  auto* central = new QWidget(this);
  auto* capas = new QVBoxLayout(central);
  capas->setContentsMargins(0, 0, 0, 0);
  capas->setSpacing(0);
  barra_ = new BarraHerramientas(central);
  barra_->setVisible(false);  // shown at the first resize
  panel_ = new PanelDescriptivo(central);
  capas->addWidget(barra_);
  capas->addWidget(panel_, 1);
  setCentralWidget(central);

  estado_ = new QLabel(this);
  estado_->setObjectName(QStringLiteral("Panel3D1"));
  estado_->setTextFormat(Qt::PlainText);  // a store path is never markup
  estado_->setFrameShape(QFrame::Panel);
  estado_->setFrameShadow(QFrame::Sunken);
  estado_->setFixedHeight(22);  // 330 twips
  statusBar()->addWidget(estado_, 1);
  statusBar()->setSizeGripEnabled(false);

  CrearAccionesPropias();
  // The toolbar and the side panel run the menu's own actions, so that a disabled command
  // is refused the same way from everywhere.
  std::vector<QAction*> barra, panel;
  for (const char* n : kOrdenesBarra) barra.push_back(Entrada(QString::fromLatin1(n)));
  for (const char* n : kOrdenesPanel) panel.push_back(Entrada(QString::fromLatin1(n)));
  barra_->AsignarAcciones(barra);
  panel_->AsignarAcciones(panel);

  // Other windows ask for a window to open after they close.
  RegistrarAperturaDiferida([this](const QString& palabra) { SolicitarApertura(palabra); });
}

Velmaraf::~Velmaraf() {
  RegistrarAperturaDiferida(nullptr);
  if (VentanaPrincipal() == this) FijarVentanaPrincipal(nullptr);
}

void Velmaraf::ConstruirMenus() {
  std::map<QString, QMenu*>& menus = menus_;
  for (const EntradaMenu& e : kMenus) {
    const QString nombre = QString::fromUtf8(e.nombre);
    const QString texto = QString::fromUtf8(e.texto);
    QAction* a = nullptr;
    if (e.clase == 'M') {
      QMenu* m = menuBar()->addMenu(texto);
      m->setObjectName(nombre);
      menus[nombre] = m;
      a = m->menuAction();
      // A budget link another copy saved meanwhile shows in the menu being opened.
      connect(m, &QMenu::aboutToShow, this, [] { RefrescarCabeceraParaOrden(); });
    } else {
      QMenu* padre = menus.at(QString::fromUtf8(e.padre));
      if (e.clase == 'S') {
        QMenu* m = padre->addMenu(texto);
        m->setObjectName(nombre);
        menus[nombre] = m;
        a = m->menuAction();
      } else if (e.clase == '-') {
        a = padre->addSeparator();
      } else {
        a = padre->addAction(texto);
        if (*e.atajo) a->setShortcut(QKeySequence(QString::fromLatin1(e.atajo), QKeySequence::PortableText));
        connect(a, &QAction::triggered, this, [this, nombre] { EjecutarEntrada(nombre); });
      }
    }
    if (!nombre.isEmpty()) {
      a->setObjectName(nombre);
      // An entry that runs a command carries its key of the gate's table.
      if (e.clase == 'E') MarcarOrden(a, nombre);
      entradas_[nombre] = a;
      padres_[nombre] = QString::fromUtf8(e.padre);
      ordenEntradas_.push_back(nombre);
    }
  }
  Entrada(QStringLiteral("mnuExportarDDE"))->setCheckable(true);
  Entrada(QStringLiteral("mnuExportarDDE"))->setChecked(true);
  for (int i = 1; i <= 4; ++i) Entrada(QStringLiteral("mnuListArchivos(%1)").arg(i))->setVisible(false);
  Entrada(QStringLiteral("mnuListArchivos(0)"))->setVisible(false);
}

void Velmaraf::CrearAccionesPropias() {
  // The side panel's "Inventario": option 4 with its rights test and refusal message.
  auto* inventario = new QAction(QStringLiteral("Inventario"), this);
  inventario->setObjectName(QStringLiteral("opcInventario"));
  connect(inventario, &QAction::triggered, this, [this] { EjecutarEntrada(QStringLiteral("opcInventario")); });
  entradas_[inventario->objectName()] = inventario;
  MarcarOrden(inventario, inventario->objectName());

  // F1 opens the help, as the toolbar's help button says; the menu entry itself carries no
  // shortcut, so the key lives in an action of the window that runs that entry.
  auto* f1 = new QAction(this);
  f1->setObjectName(QStringLiteral("atajoAyuda"));
  f1->setShortcut(QKeySequence(Qt::Key_F1));
  f1->setShortcutContext(Qt::WindowShortcut);
  ConectarOrdenSenal(f1, &QAction::triggered, f1->objectName(), [this] {
    QAction* a = Entrada(QStringLiteral("mnuAyudaContenido"));
    if (!a || !a->isEnabled()) return;
    // Asked from the box a menu entry opens with (Purgar Informes, Borrar Saldos Iniciales):
    // that entry's section.
    if (!entradaEnCurso_.isEmpty() && !PaginaDeLaVentana(0, entradaEnCurso_).ruta.isEmpty())
      MostrarAyuda(0, entradaEnCurso_);
    else
      MostrarAyuda(1, objectName());
  });
  addAction(f1);
  entradas_[f1->objectName()] = f1;
}

QAction* Velmaraf::Entrada(const QString& nombre) const {
  auto it = entradas_.find(nombre);
  return it == entradas_.end() ? nullptr : it->second;
}

bool Velmaraf::EntradaDisponible(const QString& nombre) const {
  for (QString n = nombre; !n.isEmpty();) {
    const QAction* a = Entrada(n);
    if (!a || !a->isEnabled()) return false;
    auto p = padres_.find(n);
    n = p == padres_.end() ? QString() : p->second;
  }
  return Entrada(nombre) != nullptr;
}

void Velmaraf::FijarHabilitada(const QString& nombre, bool si) {
  if (!Entrada(nombre)) return;
  propias_[nombre] = si;
  AplicarHabilitacion();
}

void Velmaraf::AplicarHabilitacion() {
  // Menus come before their entries, so a menu's state is known when its entries are set.
  // A disabled submenu does not stop its entries' shortcuts by itself: they are disabled too.
  std::map<QString, bool> efectiva;
  for (const QString& n : ordenEntradas_) {
    auto p = propias_.find(n);
    bool si = p == propias_.end() || p->second;
    const QString& padre = padres_.at(n);
    if (!padre.isEmpty()) {
      auto e = efectiva.find(padre);
      if (e != efectiva.end()) si = si && e->second;
    }
    efectiva[n] = si;
    Entrada(n)->setEnabled(si);
    // A menu's entry follows its widget: when the main window is disabled and enabled
    // again (a data window opened and closed), Qt enables the entry of every menu whose
    // widget was not disabled itself. Disabling the widget keeps the menu off.
    if (auto m = menus_.find(n); m != menus_.end()) m->second->setEnabled(si);
  }
}

// A data window still open keeps the main window disabled, whatever closed just now.
void Velmaraf::HabilitarPrincipal(bool si) { setEnabled(si && !HayVentanaDatosAbierta()); }

bool Velmaraf::EjecutarEntrada(const QString& nombre) {
  // While a data window is open nothing of the main window acts: a key, a menu, the
  // toolbar, the side panel or a link of the help would open a second window over it, or
  // close or change the store it writes into.
  if (HayVentanaDatosAbierta()) return false;
  if (!EntradaDisponible(nombre)) return false;
  EjecutarOrden(nombre);
  return true;
}

void Velmaraf::EjecutarOrden(const QString& nombre) {
  // What another copy saved in the header meanwhile (the budget link among it) is what this
  // command shows, uses and is checked against.
  RefrescarCabeceraParaOrden();
  // The gate, before anything is asked or opened: the store still where it was opened, its
  // files and the budget's that the entry uses readable (and writable where it writes).
  ContextoOrden contexto;
  if (const int codigo = CodigoVentanaEntrada(nombre); codigo > 0) contexto.Leidos = ArchivosVentanaDatos(codigo);
  const OrdenEnCurso orden(nombre, contexto);
  if (!orden) return;
  struct EnCurso {
    QString& entrada;
    QString antes;
    ~EnCurso() { entrada = antes; }
  } enCurso{entradaEnCurso_, std::exchange(entradaEnCurso_, nombre)};
  auto habilitar = [this](bool si) { HabilitarPrincipal(si); };
  if (auto it = OpcionesPrincipales().find(nombre); it != OpcionesPrincipales().end()) {
    AbrirOpcionMenu(it->second);
    return;
  }
  const bool bien = EjecutarProtegido([&] {
    if (auto it = Ordenes().find(nombre); it != Ordenes().end() && it->second) {
      it->second();
    } else if (nombre == QLatin1String("mnuSalir")) {
      close();
    } else if (auto d = DestinoEntrada(nombre)) {
      AbrirDestino(*d, habilitar);
    } else if (nombre == QLatin1String("mnuInventario")) {
      if (Servicios().MostrarInventario) Servicios().MostrarInventario();
    } else if (nombre == QLatin1String("mnuGenerales")) {
      AvisarNoDisponible();
      ActualizarTitulo();
    } else if (nombre == QLatin1String("mnuExportarDDE")) {
      // The check mark follows the setting, which the help part keeps.
      QAction* a = Entrada(nombre);
      a->setChecked(!a->isChecked());
      AvisarNoDisponible();
    } else {
      AvisarNoDisponible();
    }
  });
  // A command that failed half-way gives the main window back.
  if (!bien) HabilitarPrincipal(true);
}

void Velmaraf::AbrirOpcionMenu(int opcion) {
  velmara::AbrirOpcionMenu(opcion, [this](bool si) { HabilitarPrincipal(si); });
}

void Velmaraf::HabilitarMenus() {
  const auto derecho = [](int area, int d) -> int {
    if (area < 1 || area > NumeroAreas || d < 1 || d > NumeroDerechos) return 0;
    return Permisos().MatrizPermisos[size_t(area)][size_t(d)];
  };
  const auto m = CalcularHabilitacion(Permisos().NivelAcceso, derecho, ValidarPresupuestoAsociado());
  for (const auto& [nombre, si] : m)
    if (Entrada(nombre)) propias_[nombre] = si;
  AplicarHabilitacion();
  for (const char* n : {"mnuInformeGrafico(10)", "mnuInformeGrafico(11)"})
    Entrada(QString::fromLatin1(n))->setVisible(false);
}

void Velmaraf::OcultarEntradasFijas(bool edicionEspecial) {
  for (const QString& n : EntradasOcultasSiempre())
    if (QAction* a = Entrada(n)) a->setVisible(false);
  Entrada(QStringLiteral("mnuEspecial"))->setVisible(edicionEspecial);
}

void Velmaraf::MostrarRecientes(const QStringList& rutas) {
  bool alguna = false;
  for (int i = 1; i <= 4; ++i) {
    QAction* a = Entrada(QStringLiteral("mnuListArchivos(%1)").arg(i));
    const QString ruta = rutas.value(i - 1);
    a->setText(QStringLiteral("&%1 ").arg(i) + ruta);
    a->setVisible(!ruta.isEmpty());
    alguna = alguna || !ruta.isEmpty();
  }
  Entrada(QStringLiteral("mnuListArchivos(0)"))->setVisible(alguna);
}

QString Velmaraf::TextoEstadoActual() const {
  DatosEstado d;
  d.AlmacenActual = Almacen().AlmacenActual;
  d.AlmacenTemporal = Almacen().AlmacenTemporal;
  d.AlmacenSinGrabar = Almacen().AlmacenSinGrabar;
  d.AlmacenModificado = Almacen().AlmacenModificado;
  d.NivelAcceso = Permisos().NivelAcceso;
  d.Hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  d.FechaCorteInventario = CabeceraAlmacen().FechaCorteInventario;
  return TextoEstado(d);
}

void Velmaraf::ActualizarTitulo() {
  setWindowTitle(TituloPrincipal(NombreObraActual()));
  estado_->setText(TextoEstadoActual());
}

void Velmaraf::CrearBarraHerramientas(const QString& carpetaEsquema) {
  barra_->CrearBarraHerramientas(carpetaEsquema);
  barra_->DisponerBarraHerramientas();
}

void Velmaraf::ConfigurarPanelDescriptivo(const QString& fuentePantalla) {
  fuentePantalla_ = fuentePantalla;
  panel_->Configurar(ConfiguracionPanelPrincipal(fuentePantalla), CarpetaPrograma() + QStringLiteral("browser.bmp"));
  setWindowTitle(QStringLiteral("VELMARA - Administración y Gerencia de Costos de Obra"));
}

void Velmaraf::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  barra_->DisponerBarraHerramientas();
  barra_->setVisible(true);
}

void Velmaraf::SolicitarApertura(const QString& palabra) {
  // The word is read now, with the kind of document or payment of the window that asks;
  // the opening runs once the asking event is over, exactly once per request.
  if (palabra.trimmed().isEmpty()) return;
  const std::optional<DestinoMenu> d = DestinoPalabra(palabra);
  if (!d) return;
  QMetaObject::invokeMethod(
      this,
      [this, destino = *d] {
        if (!EjecutarProtegido([&] { AbrirDestino(destino, [this](bool si) { HabilitarPrincipal(si); }, true); }))
          HabilitarPrincipal(true);
      },
      Qt::QueuedConnection);
}

void Velmaraf::MostrarMaximizada() {
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
  showMaximized();
}

void Velmaraf::Activar() {
  EstadoPresentacion& p = Presentacion();
  if (p.PresentacionTerminada == -1) {
    // Back in front: what another copy saved in the header meanwhile (a budget link among
    // it) reaches the menus and the caption now, not at the next command.
    RefrescarCabeceraParaOrden();
    ActualizarTitulo();
    return;
  }
  // A monotonic clock: the wait ends also when the day changes meanwhile.
  if (p.Inicio >= 0)
    while (RelojMilisegundos() - p.Inicio <= 1000) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      PausarNanosegundos(10000000);
    }
  ActualizarTitulo();
  if (p.Ventana) {
    p.Ventana->close();
    p.Ventana->deleteLater();
    p.Ventana = nullptr;
    p.PresentacionTerminada = -1;
  }
  QApplication::processEvents();
}

void Velmaraf::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // A click on the disabled main window leaves the keyboard with the window working over
  // it: the window manager made the main window active, which takes no key.
  if (!isEnabled() && !QApplication::activeModalWidget() && DevolverTecladoAVentanaDeTrabajo())
    return;
  Activar();
}

void Velmaraf::closeEvent(QCloseEvent* e) {
  // The window manager still offers to close the disabled main window: the program ends
  // only from the main window, once the data windows over it have closed.
  if (HayVentanaDatosAbierta()) {
    e->ignore();
    DevolverTecladoAVentanaDeTrabajo();
    return;
  }
  if (!ConsultarCierre()) {
    e->ignore();
    return;
  }
  DescargarPrograma();
  e->accept();
}

void Velmaraf::keyPressEvent(QKeyEvent* e) {
  if ((e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) ==
      (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (e->key() == Qt::Key_V) {
      velmara::EjecutarOrden(QStringLiteral("Principal|Ctrl+Shift+V"), [this] { MostrarVersion(); });
      return;
    }
    if (e->key() == Qt::Key_H) {
      velmara::EjecutarOrden(QStringLiteral("Principal|Ctrl+Shift+H"), [this] { MostrarLogUso(); });
      return;
    }
  }
  QMainWindow::keyPressEvent(e);
}

void Velmaraf::MostrarVersion() {
  const QDateTime ahora = QDateTime::currentDateTime();
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  const QString fechaExe = exe.exists() ? exe.lastModified().toString(QStringLiteral("yyyy/MM/dd")) : QString();
  QString t = QStringLiteral("FHL: ") + ahora.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" - ") +
              ahora.toString(QStringLiteral("hh:mm:ss ap")) + u'\n';
  t += QStringLiteral("Equipo: ") + NombreComputador() + u'\n';
  t += QStringLiteral("Usuario: ") + NombreUsuario() + u'\n';
  t += ObtenerSiglaSistema() + u' ' + ObtenerVersionWindows() + QStringLiteral(" [EXE: ") + fechaExe + QStringLiteral("]\n");
  t += QSysInfo::kernelVersion() + u'\n';
  t += ObtenerNombreWindows();
  MsgBox(t);
}

void Velmaraf::MostrarLogUso() { ClickLogUso(); }

}  // namespace velmara
