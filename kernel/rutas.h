// The store's file catalogue: every store file is the store's base path (folder and
// name, no extension), a point and an extension. RutasAlmacen() holds the path of each
// file of the store now in use; AsignarRutasAlmacen fills it whenever the store changes.
// Store-wide operations (copy under a new name, delete, purge report work files, list
// what a backup archives, test that the folder can be written) live here too.
//
// Linux mapping of the file attributes the store relies on: a file is "read-only"
// when this user cannot write it, and "hidden" when its name begins with ".".
// Store file names are created with the case given here and looked up without regard
// to case (ResolverNombre), so stores copied from other systems still open.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <string_view>

#include "platform/mensajes.h"

namespace velmara {

// The 27 extensions of the persistent store, in catalogue order (index 0 is "CAO").
// Copying, deleting and backing up a store use exactly this list.
inline constexpr int NumeroExtensiones = 27;
inline constexpr std::array<std::string_view, NumeroExtensiones> ExtensionesArchivos = {
    "CAO", "ISU", "EMP", "PRO", "CEN", "CON", "CE",  "CS",  "COT", "PFJ", "FIR", "SOL", "ODC", "ING",
    "EDA", "SDA", "TRA", "PMO", "PGR", "PLI", "PLO", "ATZ", "CDI", "IPD", "FRC", "CLC", "UNN"};

// Extension i of the list, 1-based as the catalogue numbers them ("CAO" is 1); empty
// outside 1..NumeroExtensiones.
QString ExtensionArchivo(int i);

// The chart of accounts, PUC.DAT of the program folder: one file for every store.
QString RutaPuc();

// Paths of the current store's files (and of five work files of the program folder).
struct TablaRutasAlmacen {
  QString RutaPrincipal;                   //  1 .CAO  store header
  QString RutaInsumos;                     //  2 .ISU  RegInsumo
  QString RutaEmpleados;                   //  3 .EMP  RegEmpleado
  QString RutaProveedores;                 //  4 .PRO  RegProveedor
  QString RutaCentros;                     //  5 .CEN  RegCentro
  QString RutaContratos;                   //  6 .CON  RegContrato
  QString RutaCuentasEntrada;              //  7 .CE   RegCuentaEntrada
  QString RutaCuentasSalida;               //  8 .CS   RegCuentaSalida
  QString RutaCotizaciones;                //  9 .COT  RegCotizacion
  QString RutaPrefijos;                    // 10 .PFJ
  QString RutaFirmas;                      // 11 .FIR
  QString RutaSolicitudes;                 // 12 .SOL  RegDocumento
  QString RutaOrdenes;                     // 13 .ODC
  QString RutaIngresos;                    // 14 .ING
  QString RutaEntradas;                    // 15 .EDA
  QString RutaSalidas;                     // 16 .SDA
  QString RutaTraslados;                   // 17 .TRA
  QString RutaPagosMO;                     // 18 .PMO  RegPago
  QString RutaPagosGenerales;              // 19 .PGR  RegPago
  QString RutaPlantillasInsumos;           // 20 .PLI  RegDocumento
  QString RutaPlantillasObra;              // 21 .PLO  RegContrato
  QString RutaPermisosAlmacen;             // 22 .ATZ
  QString RutaActasManoObra;               // 23 .AMO
  QString RutaActasGenerales;              // 24 .AGR
  QString RutaInventario;                  // 25 .INV
  QString RutaMovimiento;                  // 26 .MOV
  QString RutaExtracto;                    // 27 .EXT
  QString RutaPendientes;                  // 28 .PEN
  QString RutaHistorialInsumos;            // 29 .HSI
  QString RutaHistorialEmpleados;          // 30 .HSE
  QString RutaHistorialProveedores;        // 31 .HSP
  QString RutaHistorialCentros;            // 32 .HSC
  QString RutaHistorialTraslados;          // 33 .IYT
  QString RutaHistorialPagosGenerales;     // 34 .HSG
  QString RutaHistorialPagosMO;            // 35 .HSA
  QString RutaHistorialSolicitudes;        // 36 .HSSO
  QString RutaHistorialEntradas;           // 37 .HED
  QString RutaHistorialOrdenes;            // 38 .HSO
  QString RutaHistorialPrecios;            // 39 .HPR
  QString RutaHistorialContratos;          // 40 .HKO
  QString RutaHistorialDocumentos;         // 41 .HDC
  QString RutaResumenFrentes;              // 42 .RFR
  QString RutaResumenCentros;              // 43 .RCN
  QString RutaResumenCentrosDetallado;     // 44 .RCF
  QString RutaResumenFrentesDetallado;     // 45 .RFC
  QString RutaResumenPagos;                // 46 .RPG
  QString RutaResumenPagosCentros;         // 47 .RPC
  QString RutaResumenCuentas;              // 48 .RKA
  QString RutaResumenInsumos;              // 49 .RIN
  QString RutaResumenGeneral;              // 50 .RGR
  QString RutaResumenPeriodico;            // 51 .RPE
  QString RutaTrabajoRecursosInsumos;      // 52 program folder RVI.TMP
  QString RutaTrabajoItemsCentros;         // 53 program folder IVC.TMP
  QString RutaTrabajoApusReales;           // 54 program folder APUSR2.TMP
  QString RutaTrabajoPlanilla;             // 55 program folder PLANILLA.TMP
  QString RutaTrabajoDescripcionPlanilla;  // 56 program folder DESCPLA.TMP
  QString RutaInsumosCriticos;             // 57 .CRI
  QString RutaSalidasEquipos;              // 58 .SDE
  QString RutaInformeEspecial;             // 59 .ALA
  QString RutaFrentes;                     // 60 .FRC
  QString RutaClasesInsumos;               // 61 .CLN
  QString RutaUnidadesInsumos;             // 62 .UNN
  QString RutaClasesCentros;               // 63 .CLC
  QString RutaUnidadesCentros;             // 64 .UNC
  QString RutaListaIKP;                    // 65 .IKP
  QString RutaDocumentosPendientes;        // 66 .CUM
  QString RutaFacturasPagar;               // 67 .FXP
  QString RutaVerificacion;                // 68 .VRF
  QString RutaSinVinculo;                  // 69 .DSV
  QString RutaFormatoPlanillaGeneral;      // 70 .FPG
  QString RutaFormatoPlanillaMO;           // 71 .FPM
  QString RutaContratosPorVencer;          // 72 .KPV
  QString RutaConsumoEquivalente;          // 73 .CEQ
  QString RutaCopiaRecursosItems;          // 74 .CDI
  QString RutaImputaciones;                // 75 .IPD
  QString RutaUltimasPosiciones;           // 76 .LMD
  // Other files the program keeps beside a store under its name: each one here, so that
  // renaming, moving or deleting a store takes it along.
  QString RutaListado;                     // 77 .LST  copy of the records a listing shows
  QString RutaContratoPlanilla;            // 78 .KJ   the payment sheet's chosen contract
  QString RutaCentrosEquivalentes;         // 79 .VCN  centres of the equivalent consumption
  QString RutaInsumosAntiguos;             // 80 .INS  insumos of a 1.80 store (the converter's)

  // What a backup archives (filled by ListarArchivosRespaldo), full paths.
  QStringList ListaArchivosRespaldo;
  // Read from PROGRAMA.DAT by LeerArchivoPrograma.
  QString PaginaWeb;
  QString CorreoSoporte;
};

inline constexpr int NumeroRutasAlmacen = 80;

TablaRutasAlmacen& RutasAlmacen();
void ReiniciarRutasAlmacen();

// Entry n (1..NumeroRutasAlmacen) of the table in catalogue order; nullptr outside that range.
QString* RutaAlmacen(int n);
// Suffix appended to the base path for entry n (".ISU"), or the program-folder file
// name for entries 52 to 56 ("PLANILLA.TMP"); empty outside 1..NumeroRutasAlmacen.
QString SufijoRutaAlmacen(int n);
// True for the name of one of those program-folder work files, letter case aside.
bool ArchivoTrabajoPrograma(const QString& nombre);

// Fills every entry from the base path; tests and creates no file. A file that already
// exists with its name in another case is given with the case it has on disk.
void AsignarRutasAlmacen(const QString& base);

// First base folder + "~~TMP" + n (n = 0..999) for which no file of that name with any
// extension exists; "~~TMP999" when all are in use.
QString BuscarNombreTemporal(const QString& carpeta);

// Copies the file into the folder keeping its name (replacing a file of that name) and
// returns the target path, also when the source does not exist. Empty on any error.
QString CopiarArchivoACarpeta(const QString& carpeta, const QString& ruta);

// Deletes the report work files of the current paths. Mode 1 also deletes the
// inventory work file and sets AlmacenModificado to -1; mode 2 the partial-movement file.
void EliminarArchivosTrabajo(int modo);

// The files of the store with that base beside its 27 that exist: its value lists,
// payment-sheet formats, remembered view state, listing copy and the report and chart
// files kept between runs (every file of the path table in the store's folder but the
// 27, and the chart caches "<base>.D" and two digits). Its lock files and audit log are
// none of them.
QStringList ArchivosAdicionalesAlmacen(const QString& base);

// The listing window's copy of a file it lists: of a file of the store in use, the table's
// RutaListado (so that renaming or deleting the store takes it along); of another file (the
// program folder's chart of accounts), the file's path without its extension and ".LST".
QString RutaListadoDe(const QString& archivo);

// A store renamed or moved takes those files along, so that none is left under the old
// name for a store later made there: each is moved to the new base, replacing a file of
// that name. False when one could not be moved (it stays under its old name).
bool MoverArchivosAdicionales(const QString& viejaBase, const QString& nuevaBase);

// Removes the files of the store with that base, its 27 and the others beside them
// (ArchivosAdicionalesAlmacen), to the trash when aPapelera (see EnviarAPapelera), then
// purges the work files of the current paths (modes 1 and 2). Returns false when an
// existing store file is still there afterwards.
bool EliminarArchivosAlmacen(const QString& base, bool aPapelera);

// Copies the current store (RutaPrincipal's base) to a new base: the target's store
// files go to the trash first, then every existing store file is copied. Returns false
// when a copy failed, or, copying nothing, when some old file of the target could not
// be removed (the two stores would mix). Copying a store onto itself does nothing.
// AlmacenModificado is left as it was.
bool CopiarAlmacenComo(const QString& nuevaBase);

// Fills RutasAlmacen().ListaArchivosRespaldo with the 27 store files of the base and,
// when the store links a budget whose main file exists and `preguntar` says yes, the 9
// files of the linked budget. `preguntar` puts the question (a Yes/No box titled
// "Backup") to the user: the window answers it; empty, the budget is not offered.
void ListarArchivosRespaldo(const QString& base, const std::function<bool(const Aviso& pregunta)>& preguntar = {});

// Reasons ProbarAccesoCarpeta gives; any value above 0 refuses the store.
enum : int { AccesoPermitido = 0, AccesoSoloLectura = 1, AccesoOculto = 2, AccesoCarpetaDenegada = 64 };
// 0 when the store (".CAO") or budget (".ZLT") file can be used or does not exist.
// A refusal sets *aviso (when given) to the box the window shows, titled "Acceso Denegado".
int ProbarAccesoCarpeta(const QString& ruta, Aviso* aviso = nullptr);

// The store's own files of the table (in its folder, not the program folder's work files).
QStringList ArchivosDelAlmacen();

// The store's own files (of the table, in its folder) that this user may not read or
// write, each with the user who owns it, as the text told when the store is opened: every
// save or rebuild that reaches one of them would fail there. Empty when there are none.
QString TextoArchivosAlmacenSinPermiso();

// The box for the files of the list that are there but this user may not read (another
// user of the computer keeps them to himself): each file with its owner, and that what
// uses them does not open. Empty when every one can be read or is missing.
Aviso AvisoArchivosSinLectura(const QStringList& rutas);
// Asked before a window, report or command reads store files, so that nothing is shown
// empty or short for want of a file: false, the user told in that box (through the
// engine's notices), when one of them cannot be read.
bool ArchivosLegibles(const QStringList& rutas);

// Reads PaginaWeb and CorreoSoporte from PROGRAMA.DAT of the program folder when present.
void LeerArchivoPrograma();

// Most-recent-first list: the text goes to the front, the list is cut to maximo.
void AgregarAListaRecientes(QStringList& lista, int maximo, const QString& texto);

}  // namespace velmara
