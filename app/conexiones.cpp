#include "app/conexiones.h"

#include <QApplication>
#include <QTimer>
#include <memory>

#include "budget/enlace_presupuesto.h"
#include "budget/ventanas_comparativos.h"
#include "budget/ventana_recsbd.h"
#include "charts/menus_graficos.h"
#include "kernel/avisos.h"
#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "contracts/ventanas/ventana_formato_mo.h"
#include "contracts/ventanas/ventana_planilla.h"
#include "documents/sesion_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/calendario.h"
#include "histories/menus_historiales.h"
#include "masters/puc.h"
#include "masters/registro_maestros.h"
#include "platform/dialogo_archivo.h"
#include "platform/zip.h"
#include "reporting/exportar_hoja.h"
#include "reporting/exportar_listado.h"
#include "reporting/imprimir_tabla.h"
#include "reports/menus_centros_costos.h"
#include "reports/menus_informes_generales.h"
#include "reports/ventana_inventario.h"
#include "reports/ventana_documentos_pendientes.h"
#include "reports/ventana_extracto.h"
#include "reports/ventanas_resumenes.h"
#include "shell/arranque.h"
#include "shell/ayuda.h"
#include "shell/ciclo_almacen.h"
#include "shell/configuracion_ini.h"
#include "shell/explorador.h"
#include "shell/registro_dialogos.h"
#include "shell/registro_documentos_config.h"
#include "shell/registro_explorador.h"
#include "shell/tablas_programa.h"
#include "shell/velmaraf.h"
#include "shell/ventana_ayuda.h"
#include "tools/respaldo.h"
#include "tools/desvincula.h"
#include "tools/importar_zelto.h"
#include "tools/menus_importar.h"
#include "tools/restaurar.h"
#include "tools/saldos_iniciales.h"
#include "tools/combinar.h"
#include "tools/plantillas.h"
#include "tools/sincronizacion.h"
#include "tools/ventana_convertir.h"
#include "tools/ventana_codigos.h"
#include "tools/ventana_log_uso.h"
#include "tools/ventana_pravonel.h"

namespace velmara {

void InstalarTraducciones() {
  InstalarTraduccionQt();
  // Asked before Qt's own, also when that one comes later.
  InstalarNombresAtajos();
}

void QuitarTraducciones() { QuitarNombresAtajos(); }

void ConectarPartesPrograma() {
  // What the engine has to tell the user from deep inside a task is shown as a box over
  // the window in use.
  RegistrarVistaAvisos([](const Aviso& aviso) { MostrarAviso(aviso); });
  // A document's sector, tax type and subtype are checked against the program's tables.
  ServiciosDocumentos().ExisteSector = &ExisteSector;
  ServiciosDocumentos().ExisteTipoIva = &ExisteTipoIva;
  ServiciosDocumentos().ExisteSubtipo = &ExisteSubtipo;
  ServiciosDocumentos().RutaPuc = &RutaPuc;
  ServiciosDocumentos().RutaSectores = [] { return TablasPrograma().RutaSectores; };
  ServiciosDocumentos().RutaSubtipos = [] { return TablasPrograma().RutaSubtipos; };
  ServiciosDocumentos().RutaTiposIva = [] { return TablasPrograma().RutaTiposIVA; };
  // A saved document's insumos go to the linked budget's resources.
  ServiciosDocumentos().RecogerInsumosParaRecursos = &RecogerInsumosParaRecursos;
  // Store commands, passwords and general data plug into the main window's entries and
  // into the start-up's save and open steps.
  RegistrarOrdenesAlmacen();
  // Opening a store of an older version offers its conversion.
  RegistrarConversionAlmacen();
  // Settings dialogs and help windows; the backup window hands its folder to the tools.
  RegistrarDialogosConfiguracion([](const QString& c) { Respaldo().CarpetaRespaldo = c; });
  RegistrarExplorador();
  RegistrarPrefijosFirmas();
  // The explorer's zip backup shows the tools' progress window while it writes.
  ServiciosExplorador().ComprimirRespaldo = [](const QString& archivo, const QStringList& lista,
                                              const QString& carpeta, QString* detalle) {
    return ComprimirConAvance(QStringLiteral("Comprimiendo..."), archivo, lista, carpeta, detalle);
  };
  // The automatic backups belong to the tools, above the shell: wired in here.
  ServiciosPrograma().GrabarBackupAutomatico = [] { GrabarBackupAutomatico(); };
  ServiciosPrograma().EliminarBackupsAntiguos = [] { EliminarBackupsAntiguos(); };
  FijarGrabarAlmacen([] { return GrabarAlmacen(0); });
  RegistrarOrdenMenu(QStringLiteral("mnuBackup"), [] { AbrirBackup(); });
  RegistrarOrdenMenu(QStringLiteral("mnuRestore"), [] { AbrirRestaurar(); });
  RegistrarOrdenMenu(QStringLiteral("mnuImportarPresupuesto"), [] { ClickImportarPresupuesto(); });
  RegistrarOrdenMenu(QStringLiteral("mnuImportarRecursos"), [] { ClickImportarRecursos(); });
  RegistrarOrdenMenu(QStringLiteral("mnuImportarItems"), [] { ClickImportarItems(); });
  RegistrarOrdenMenu(QStringLiteral("mnuDesvinculados"), [] { ClickDesvinculados(); });
  RegistrarOrdenMenu(QStringLiteral("mnuBorrarSaldosIni"), [] { BorrarSaldosIniciales(); });
  // Master-data imports from text and from another store, the store summary, the verification.
  RegistrarMenusImportarVerificar();
  RegistrarOrdenMenu(QStringLiteral("mnuSincronizacionCrear"), ClickSincronizacionCrear);
  RegistrarOrdenMenu(QStringLiteral("mnuSincronizacionUsar"), ClickSincronizacionUsar);
  RegistrarOrdenMenu(QStringLiteral("mnuCombinar"), ClickCombinar);
  RegistrarOrdenMenu(QStringLiteral("mnuAdministarPLI"), [] { ClickAdministrarPlantillas(0); });
  RegistrarOrdenMenu(QStringLiteral("mnuAdministarPLO"), [] { ClickAdministrarPlantillas(1); });
  RegistrarOrdenMenu(QStringLiteral("mnuReemplazarCodigos"), ClickReemplazarCodigos);
  ServiciosAlmacen().MostrarLogUso = MostrarHuso;
  RegistrarOrdenMenu(QStringLiteral("mnuImportarPravonel"), ClickImportarPravonel);
  AyudaSincronizacion() = [](int tema) { MostrarAyuda(tema); };
  RegistrarMenusFormatoMO();
  // The inventory, the movement summary and the store rebuild, from the menus and the toolbar.
  RegistrarMenusInventario();
  // The movement extract, the special report and the pending documents.
  RegistrarMenusExtracto();
  RegistrarMenusDocumentosPendientes();
  // The general, periodic and insumo summaries of "&Generales".
  RegistrarMenusResumenes();
  // The general stock and supplier reports, and the expiring contracts at a store's opening.
  RegistrarMenusInformesGenerales();
  // The cost-centre summaries, built for their menus and the composition chart.
  RegistrarMenusCentrosCostos();
  // The payment sheets of "P&lanillas".
  RegistrarMenusPlanillas();
  // The master-data windows answer their window codes.
  RegistrarVentanasMaestros();
  // The six document kinds answer their window codes and the menu entries that reach them.
  RegistrarVentanasDocumentos();
  // The contract window answers window code 5.
  RegistrarVentanaContratos();
  // Both payment kinds answer their window codes (16, 17) and the menu entries that reach them.
  RegistrarVentanasPagos();
  // The margins a printed list keeps go to the settings file, which the reports cannot write.
  EnganchesListado().GrabarConfiguracion = [] { GrabarConfiguracion(); };
  // Grids and reports export to workbooks and text files.
  InstalarExportaciones();
  // Report windows, listings and the editors' list printing print through "Imprimir Tabla".
  RegistrarImpresionTablas();
  // The budget link: its paths and indexes for the store, its general data for the window.
  RegistrarEnlacePresupuesto();
  // "Informes > Presupuesto": centres versus items, the breakdown and the real analyses.
  RegistrarMenusPresupuesto();
  // "&Gráficos": the eleven charts of the store and of the linked budget.
  RegistrarMenusGraficos();
  // "&Historiales": the master histories, their hook for the report windows, and the purge.
  RegistrarMenusHistoriales();
  // F1 in the calendar, the date dialogs and the editor's dialogs opens the program's help.
  ServiciosFechas().MostrarAyuda = [](int tema, const QString& ventana) { MostrarAyuda(tema, ventana); };
  // Help pages open in the program's own help window.
  FijarVisorAyuda(&AbrirVentanaAyuda);
}

void DesconectarPartesPrograma() {
  RegistrarDialogosConfiguracion(nullptr);  // forgets the backup folder's receiver
  QuitarOrdenesMenu();
  ReiniciarServiciosAlmacen();
  ReiniciarServiciosExplorador();
  ReiniciarServiciosPrograma();  // the splash too, which keeps the assistant's watcher idle
  ReiniciarRespaldo();
  ReiniciarSincronizacion();
  AyudaSincronizacion() = nullptr;
  EnganchesListado().GrabarConfiguracion = nullptr;
  QuitarExportaciones();
  QuitarImpresionTablas();
  ServiciosFechas().MostrarAyuda = nullptr;
  FijarVisorAyuda(nullptr);
  CerrarVentanaAyuda();
  QuitarEnlacePresupuesto();
}

int EjecutarPrograma(const QString& lineaComandos) {
  std::unique_ptr<Velmaraf> principal = IniciarPrograma(lineaComandos);
  if (!principal) return 0;
  QObject::connect(qApp, &QApplication::lastWindowClosed, qApp, &QApplication::quit);
  if (!principal->isVisible()) principal->MostrarMaximizada();
  // The first activation closes the splash, also where no window manager activates windows.
  QTimer::singleShot(0, principal.get(), [p = principal.get()] {
    p->activateWindow();
    p->Activar();
  });
  const int r = QApplication::exec();
  // The help window is a window of its own: it goes with the program.
  CerrarVentanaAyuda();
  principal.reset();
  return r;
}

}  // namespace velmara
