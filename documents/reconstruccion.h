// The document side of the store rebuild, on an in-memory image of the store.
//
// The rebuild (ReconstruirAlmacen, contracts/reconstruccion_almacen.h, which also
// replays the payments) maps every file it rewrites into memory once (BytesArchivo),
// resets the running fields, sorts the documents by date and number, replays them
// through the posting engine (the balances, the centres' executed values and the
// imputation detail kept as numbers and written into the records once, at the end),
// and only then writes its results through the replacement of kernel/reemplazo.h: each
// file whose bytes changed into a new file beside the store's own, and the store's files
// replaced by rename once every new file is complete, so a failure or a kill leaves the
// store either as it was or wholly rebuilt.
#pragma once
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "kernel/bytes_archivo.h"
#include "kernel/reemplazo.h"
#include "documents/contexto_imputacion.h"

namespace velmara {

class Progreso;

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

// Process-wide state of the rebuild for tests (its writes are counted and failed by
// ControlPruebasReemplazo, kernel/reemplazo.h).
struct ControlReconstruccion {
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
// value and quantity) and the suppliers. `avance` (may be null) is told the share of each
// of the four files gone through.
void ReiniciarSaldosImagen(ImagenAlmacen& img, int decimales, PrecioPresupuestoFn precio, void* datosPrecio,
                           Progreso* avance = nullptr);
// Sorts a record file image ascending by date (31 / 10) and code (1 / 9), letter case
// ignored, equal keys in file order; records of blanks and a partial tail leave it.
void OrdenarPorFechaImagen(BytesArchivo& datos, int largo);
// Sorts the six document files, clears the coverage and "Cumplido" of requisitions,
// orders and goods entries, and replays every document that is not annulled in date
// order (equal dates in kind order) through the context, whose document tables and
// indexes it points at the image. The detail copy takes the documents dated from
// `desde` to `hasta`. `avance` (may be null) is told each sort, then the share replayed
// ("Imputando Documentos... [replayed/total]").
// With `escrituras`, each document file is written ahead through it into
// anticipadas[kind - 1] as soon as its bytes are final: the incomes once sorted (the
// replay writes nothing into them), exits and transfers once replayed.
void ReproducirDocumentosImagen(ImagenAlmacen& img, ContextoImputacion& ctx, IndicesImputacion& indices,
                                const std::string& desde, const std::string& hasta, Progreso* avance,
                                EscriturasEnCurso* escrituras = nullptr,
                                std::array<EscrituraAnticipada, 6>* anticipadas = nullptr);

// Re-totals a goods exit or a transfer once posted (by the rebuild, and by a save or a paste alike, so
// that both leave the same record): each coded line's value is
// quantity x unit value rounded to money; Subtotal and Total their sum; Descuento and
// Impuesto blank.
void RecalcularTotalesSalida(std::string& registro, int decimales);

}  // namespace velmara
