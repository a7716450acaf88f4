// Which store the main window holds, and the commands that change it: a new untitled
// store under its temporary name, open, save, save under another name, close, rename,
// delete, the recently used stores of the File menu, the release of stale locks, and
// the store's summary and properties boxes.
//
// The untitled store lives under Almacen().AlmacenTemporal ("~~TMP" and a number in the
// data folder) until it is saved under a name. Every command that leaves the current
// store first asks whether to save it when it has unsaved changes, and then makes the
// automatic backup (ServiciosPrograma().GrabarBackupAutomatico, shell/arranque.h).
//
// Whole-store commands (rename, delete, replacing another store) first check that no
// other computer, user or running copy holds a lock of the store concerned, before they
// ask anything. Saving, renaming and every menu command over the open store first check
// that it is still where it was opened (kernel/almacen.h); when it is not, the user is
// told and the store is closed.
#pragma once
#include <QString>
#include <functional>

namespace velmara {

// Values of the store lifecycle shared with other windows.
struct EstadoCicloAlmacen {
  QString FechaModificacion;    // "yyyy-mm-dd": set on save and for a new store; not in the header
  QString AlmacenSeleccionado;  // store chosen in the delete dialog
  int ConvertirAceptado = 0;
  int GrabarCopiaAntigua = 0;
  QString VersionActual;        // "VELMARA 1.83"
  QString VersionAlmacen;       // first line of the store being opened
  int ModoLogUso = 0;           // 0 file history, 1 usage log
  QString ArchivoExportacionSiesa;
  QString UltimoCodigo;
};
EstadoCicloAlmacen& CicloAlmacen();
void ReiniciarCicloAlmacen();

// What opening, saving and preparing a store need from parts of the program that sit
// elsewhere (indexes, value lists, the budget link, reports, tools). Each has a default
// that keeps the store usable while its part is not wired in.
struct ServiciosCicloAlmacen {
  // Budget link: the budget's file paths for a base path (empty: no budget), and its
  // indexes (false when they could not be loaded).
  std::function<void(const QString& base)> AsignarArchivosPresupuesto;
  std::function<bool()> CargarIndicesPresupuesto;
  // Rebuilds the list of contracts expired or about to expire; how many it listed.
  std::function<int()> GenerarContratosPorVencer;
  // Imports the linked budget into the current store (after the general-data window).
  std::function<void()> NuevoAlmacen;
  // The store explorer and the usage-log window: both put the chosen store into
  // Almacen().AlmacenElegido (left empty when nothing was chosen).
  std::function<void()> MostrarExplorador;
  std::function<void()> MostrarLogUso;
  // Converts a store whose header carries an older version line (shows the conversion
  // window, keeps a copy when asked, runs the steps). False when declined. Without it,
  // older stores are not opened and the user is told why.
  std::function<bool(const QString& version)> ConvertirAlmacen;
  // The summary box of the store (completo 0: the import summary).
  std::function<void(int completo)> MostrarResumenAlmacen;
};
ServiciosCicloAlmacen& ServiciosAlmacen();
void ReiniciarServiciosAlmacen();

// The version line every store is written with, and the copy suffix and first
// conversion step of an older one (suffix empty when no copy is made; paso empty for a
// line that is not an older version of ours).
struct PasoVersion {
  QString sufijo;
  QString paso;
};
PasoVersion BuscarVersionAlmacen(const QString& linea);

// ---- The procedures ----------------------------------------------------------------
// Discards the untitled store's old files and prepares an empty untitled store. Its
// files are marked as this run's; the files of an untitled store whose run ended without
// closing are removed first.
void NuevoAlmacenVacio();
// The untitled store's files are no longer this run's (shut-down, after removing them).
void SoltarAlmacenTemporal();
// Opens the store with that base path; an empty text asks with the open dialog. True
// when it opened; otherwise the previous store is still current.
bool AbrirAlmacen(const QString& ruta);
// comoOtro 0: saves (an untitled store asks for a name); else asks for a name. True when
// the store was saved; false when the dialog was cancelled, the name refused, the
// replacement declined for an untitled store, or a write failed.
bool GrabarAlmacen(int comoOtro);
// Before a command: the header's values that another copy of the program saved since
// this copy last read them (RefrescarCabeceraAlmacen), and with them the budget they
// link, the menus and the caption.
void RefrescarCabeceraParaOrden();

// The save question of the commands that leave the store. Returns false when the
// command must stop (Cancel, or Yes with a save that did not complete).
enum class PreguntaSalida {
  Nuevo, Abrir, Historial, NuevoBasado,
  ImportarPravonel,
};
bool PreguntarGrabarAntesDeSalir(PreguntaSalida clase);

// Recent stores: Config().ListaRecientes / CantidadRecientes, at most 4, most recent
// first; the main window's menu entries follow.
void AgregarReciente(const QString& ruta);
void QuitarReciente(const QString& ruta);
void MostrarRecientes();

void MostrarPropiedadesAlmacen();
// The summary box this part offers until the tools offer theirs.
void MostrarResumenAlmacenBasico(int completo);

// Closes the open store as "Cerrar Almacén" does after its question and its backup: an
// empty untitled store becomes the open one.
void CerrarAlmacenActual();
// The same for a store that is no longer at its path (renamed, deleted or replaced
// elsewhere: kernel/almacen.h, AlmacenEnSuLugar), touching no file of that path.
void CerrarAlmacenPerdido();

// ---- Menu entries ----------------------------------------------------------------
void ClickNuevo();
void ClickCerrar();
void ClickAbrir();
void ClickExplorador();
void ClickHistorialArchivos();
void ClickLogUso();  // Ctrl+Shift+H of the main window: the usage log with all its columns
void ClickReciente(int i);  // 1..4
void ClickGrabar();
void ClickGrabarComo();
void ClickEliminar();
void ClickRenombrar();
void ClickResetearAcceso();
void ClickResumenAlmacen();

// Plugs every command of this module (and of the login, general-data and based-on
// modules) into the main window's entries by name (RegistrarOrdenMenu), and the save
// and open hooks of the start-up and shut-down (ServiciosPrograma). The start-up
// prepares its untitled store with NuevoAlmacenVacio itself.
void RegistrarOrdenesAlmacen();

// True when no other computer or user holds a lock of the store with that base (the
// refusal has then been shown otherwise). An empty base is free.
bool AlmacenLibreDeBloqueos(const QString& base);

// True when this user may use the store (".CAO") or budget (".ZLT") file at `ruta`
// (ProbarAccesoCarpeta); a refusal is shown over the window in use.
bool AccesoCarpetaConAviso(const QString& ruta);

// The linked-budget gate (ValidarPresupuesto, ValidarPresupuestoAsociado) as a command
// asks it: a refusal is shown over the window in use.
bool PresupuestoConAviso(const QString& base);
bool PresupuestoAsociadoConAviso();
// The budget's own record files checked whole (DanoPresupuesto) before a command reads or
// imports it: true when none is damaged; otherwise the box naming every damaged file is
// shown over the window in use. The second checks the store's linked budget.
bool PresupuestoSanoConAviso(const QString& base);
bool PresupuestoAsociadoSanoConAviso();

// The data folder with its final "/".
QString DirectorioDatosActual();

// Main-window refresh, through the main window when there is one.
void ActualizarTituloPrincipal();
void HabilitarMenusPrincipal();

}  // namespace velmara
