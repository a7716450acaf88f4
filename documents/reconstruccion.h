// The document side of the store rebuild, on an in-memory image of the store.
//
// The rebuild (ReconstruirAlmacen, contracts/reconstruccion_almacen.h, which also
// replays the payments) maps every file it rewrites into memory once (BytesArchivo),
// resets the running fields, sorts the documents by date and number, replays them
// through the posting engine (the balances, the centres' executed values and the
// imputation detail kept as numbers and written into the records once, at the end),
// and only then writes its results: each file whose bytes changed into a new file
// beside the store's own, and the store's files replaced by rename once every new file
// is complete. A journal written just before the renames lets an interrupted replacement
// be finished later (CompletarReconstruccionPendiente), so a failure or a kill leaves
// the store either as it was or wholly rebuilt.
#pragma once
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kernel/bytes_archivo.h"
#include "documents/contexto_imputacion.h"

namespace velmara {

class Progreso;

// A store file that could not be read or written, and the system's reason.
struct FalloArchivo {
  QString archivo;
  QString motivo;
};

// One store file held in memory while the rebuild runs.
struct ArchivoImagen {
  QString ruta;        // the store file (as found on disk, or as it will be created)
  BytesArchivo datos;  // its bytes
  bool existe = false; // it was there when the rebuild read it (or will be written)
  int largo = 0;       // record length
};

// The files the rebuild rewrites. Documentos[k - 1] is kind k (SOL ODC ING EDA SDA TRA).
struct ImagenAlmacen {
  ArchivoImagen Insumos, Centros, Contratos, Proveedores, PagosGenerales, PagosManoObra;
  std::array<ArchivoImagen, 6> Documentos;
  ArchivoImagen Detalle;       // .INV (rebuild) or .MOV (movement summary)
  ArchivoImagen Imputaciones;  // .IPD, rebuilt from nothing
  // Reads every file of the paths into memory. False, with *fallo, on a read failure.
  bool Cargar(const TablaRutasAlmacen& rutas, bool resumen, FalloArchivo* fallo);
};

// Process-wide state of the rebuild for tests: FallarEnEscritura n > 0 makes the n-th
// file write of the replacement fail, as a full disk would.
struct ControlReconstruccion {
  int FallarEnEscritura = 0;
  int Escrituras = 0;
  // n > 0: the replacement stops after its n-th rename, journal left, as a kill would.
  int CortarTrasRenombrar = 0;
  // True: the documents are replayed one after another, each posted whole, instead of
  // moving the insumos on all the cores first.
  bool UnaPasada = false;
};
ControlReconstruccion& ControlPruebasReconstruccion();
void ReiniciarControlReconstruccion();

// Price of a budget resource by the insumo's link code; false when not found.
using PrecioPresupuestoFn = bool (*)(void* datos, std::string_view vinculo, double* precio);

// Steps of the rebuild on the image. Each throws ErrorArchivoImputacion on failure.
// Resets insumos (opening balances, prices from the budget through `precio` when
// given), makes the detail a copy of them, empties the imputation detail, resets the
// centres, the contracts' posted fields (adding their lines to the centres' contracted
// value and quantity) and the suppliers.
void ReiniciarSaldosImagen(ImagenAlmacen& img, int decimales, PrecioPresupuestoFn precio, void* datosPrecio);
// Sorts a record file image ascending by date (31 / 10) and code (1 / 9), letter case
// ignored, equal keys in file order; records of blanks and a partial tail leave it.
void OrdenarPorFechaImagen(BytesArchivo& datos, int largo);
// Fills the index with the codes (field 1) of the image, record n in slot n.
void IndexarImagen(std::string_view datos, int largo, IndiceCodigos* indice);
// Sorts the six document files, clears the coverage and "Cumplido" of requisitions,
// orders and goods entries, and replays every document that is not annulled in date
// order (equal dates in kind order) through the context, whose document tables and
// indexes it points at the image. The detail copy takes the documents dated from
// `desde` to `hasta`. `avance` (may be null) is told each sort, then the share replayed
// ("Imputando Documentos... [replayed/total]").
// With `escrituras`, each document file is written ahead through it into
// anticipadas[kind - 1] as soon as its bytes are final: the incomes once sorted (the
// replay writes nothing into them), exits and transfers once replayed.
class EscriturasEnCurso;
struct EscrituraAnticipada;
void ReproducirDocumentosImagen(ImagenAlmacen& img, ContextoImputacion& ctx, IndicesImputacion& indices,
                                const std::string& desde, const std::string& hasta, Progreso* avance,
                                EscriturasEnCurso* escrituras = nullptr,
                                std::array<EscrituraAnticipada, 6>* anticipadas = nullptr);

// Re-totals a goods exit after the rebuild posted it: each coded line's value is
// quantity x unit value rounded to money; Subtotal and Total their sum; Descuento and
// Impuesto blank.
void RecalcularTotalesSalida(std::string& registro, int decimales);

// One output of the rebuild: the new bytes of a store file, or its removal (datos null).
// A file whose bytes are already those is left alone, unless siempre (the purge of the
// work files removes the inventory and movement copies, which must then be written).
// A new file written ahead of the replacement, while the rebuild still works on other
// files (the payments' are final long before the documents are): compared with the
// store file, written beside it and flushed. Its bytes must not change afterwards. The
// replacement takes it over; one never taken over (the rebuild stopped) is removed.
struct EscrituraAnticipada {
  bool hecha = false;  // it was tried (else the replacement writes the file itself)
  bool igual = false;  // the store file already holds these bytes: nothing written
  bool ok = false;
  int codigo = 0;      // the system's reason when it failed
  int fd = -1;
  QString temporal;
  EscrituraAnticipada() = default;
  EscrituraAnticipada(const EscrituraAnticipada&) = delete;
  EscrituraAnticipada& operator=(const EscrituraAnticipada&) = delete;
  ~EscrituraAnticipada();
};
// Safe beside other work of the rebuild: it touches no state of the process. A file not
// there yet is left to the replacement, unless modoNuevo (>= 0) gives its permissions.
// `siempre`: written without a look at the store file (see SalidaReconstruccion).
void EscribirAnticipado(const QString& destino, const BytesArchivo& datos, EscrituraAnticipada* e,
                        int modoNuevo = -1, bool siempre = false);
// Gives a file written ahead the present time as its last change, as though written now
// (a copy that must not look older than the files it was made from, once they are
// written); a failure counts as a failed write.
void FecharAhora(EscrituraAnticipada* e);

// EscribirAnticipado on threads of their own, while the rebuild goes on; Esperar (or the
// end of the object) waits for them. The files and the EscrituraAnticipada must outlive it.
class EscriturasEnCurso {
 public:
  EscriturasEnCurso() = default;
  EscriturasEnCurso(const EscriturasEnCurso&) = delete;
  EscriturasEnCurso& operator=(const EscriturasEnCurso&) = delete;
  ~EscriturasEnCurso() { Esperar(); }
  void Lanzar(const QString& destino, const BytesArchivo& datos, EscrituraAnticipada* e, bool siempre = false);
  void Esperar();

 private:
  std::vector<std::thread> hilos_;
};

struct SalidaReconstruccion {
  QString destino;
  const BytesArchivo* datos = nullptr;
  bool siempre = false;
  EscrituraAnticipada* anticipada = nullptr;  // written ahead (then datos is what it wrote)
};
// Writes every output beside its target, then replaces the targets (see above). Before
// the renames, antesDeReemplazar runs (the rebuild purges the report work files there).
// False, with every target as it was and *fallo set (may be null), when a new file could
// not be written; also when a rename failed after the journal was written (the journal
// then finishes the replacement at the next open).
// *reemplazados (may be null) receives the index in `salidas` of every file replaced.
// `diario`: the journal's path when it is not the rebuild's (RutaDiarioReconstruccion).
bool ReemplazarArchivosAlmacen(const QString& base, const std::vector<SalidaReconstruccion>& salidas,
                               void (*antesDeReemplazar)(void*), void* datos, FalloArchivo* fallo,
                               std::vector<size_t>* reemplazados = nullptr, const QString& diario = QString());
// Finishes a replacement that was interrupted after its journal was written (a crash or
// a kill during the renames). True when nothing was pending or it was finished. The
// journal is obeyed only when each of its lines renames a new file the rebuild wrote
// beside one of this store's rebuilt files over that file, or removes such a file;
// otherwise nothing is touched, the journal stays for inspection, and *error (may be
// null) names the file that is wrong. *error also tells a failed rename.
bool CompletarReconstruccionPendiente(const QString& base, QString* error = nullptr);
// The journal's path for a store base.
QString RutaDiarioReconstruccion(const QString& base);

// Which files a replacement's journal may name (beside `base`, the journal's owner):
// base + "." + one of the extensions in the base's folder, or one of the other paths;
// removed only when the extension is one of `borrables` (or `otrosBorrables`).
// The texts name the task for the user ("reconstrucción del almacén") and what is
// opened again ("almacén").
struct ArchivosDeReemplazo {
  QString base;
  std::vector<QString> extensiones;
  std::vector<QString> borrables;
  QStringList otros;
  QString tarea;
  QString lugar;
  QString diario;  // the journal; empty: RutaDiarioReconstruccion(base)
};
// CompletarReconstruccionPendiente for any such set of files.
bool CompletarReemplazoPendiente(const ArchivosDeReemplazo& archivos, QString* error = nullptr);

}  // namespace velmara
