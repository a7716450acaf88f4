// The posting engine: ImputarDocumento posts one warehouse document onto the store's
// balances, or takes a posting back.
//
// Applying adds the document's lines to the insumos' requested (kind 1), ordered (2),
// received (3, 4) and issued (5, 6) quantities, their stock and stock value and their
// last price; a goods exit also charges its cost to the cost centre of each line and to
// the imputation detail; a purchase order, goods entry or goods exit covers the lines of
// the document it derives from; a goods entry adds its total to the supplier. Reversing
// does the same with the opposite sign, and gives back the coverage it had added.
//
// Saving a document reverses the stored version and then applies the new one; the store
// rebuild applies every document once, in date order. Annulled documents are never
// posted. The engine shows nothing: a file failure stops it and is left in ctx.Error.
#pragma once
#include <QString>
#include <string>

#include "documents/contexto_imputacion.h"

namespace velmara {

enum TipoDocumento : int {
  DocSolicitudes = 1, DocOrdenes = 2, DocIngresos = 3, DocEntradas = 4, DocSalidas = 5, DocTraslados = 6,
};
inline constexpr int ModoAplicar = 0;
inline constexpr int ModoReversar = -1;

// Posts the 3900-byte document record of kind 1..6 (modo 0 apply, -1 reverse) through
// the context. Writes the unit costs and the total of an exit or a transfer into the record and
// returns true when it did; the caller then stores the record. False for an annulled
// document, or on a file failure (ctx.Error not empty).
bool ImputarDocumento(std::string& registro, int modo, int tipo, ContextoImputacion& ctx);

// The same on the current store's files (RutasAlmacen), with the settings in force.
// *error receives the failure text, empty when none.
bool ImputarDocumento(std::string& registro, int modo, int tipo, const IndicesImputacion& indices,
                      QString* error = nullptr);

// The same with the open store's loaded indexes (kernel/indices_almacen.h): what a
// document save calls.
bool ImputarDocumento(std::string& registro, int modo, int tipo, QString* error = nullptr);

}  // namespace velmara
