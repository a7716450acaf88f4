// When a code changes (recoded, merged, replaced or deleted), every record of the store
// that refers to it follows. The references rewritten, by kind of code:
//   "I"   insumos        code of every line of the six document files
//   "E"   employees      header field 3 of .SOL .ING .SDA .TRA
//   "P"   suppliers      header field 3 of .ODC .EDA and of contracts (.CON)
//   "C"   cost centres   line field 4 of goods exits; line code of .PMO .PGR .CON
//   "K"   contracts      header field 3 of .PMO .PGR
//   "CE"  entry accounts field Cuenta E of suppliers
//   "CS"  exit accounts  field Cuenta S of cost centres
//   "SOL" requisitions   Doc asociado of purchase orders
//   "ODC" purchase orders Doc asociado of goods entries
//   "EDA" goods entries  entry from which an insumo's exits are costed
// Templates and the value lists are not touched. Records are rewritten in place, one by
// one, and only when one of their fields changed; each field changes at most once per
// call (the first pair whose old code equals it wins; pairs of equal codes, and pairs
// without an old code, are ignored).
// An empty new code deletes: for insumos the line's quantity and unit value are blanked
// with it, so the line is left empty.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

// One column of the table of code changes: old code, new code ("" = deleted).
// Codes are Windows-1252 bytes; surrounding blanks do not count.
struct CambioCodigo {
  std::string viejo;
  std::string nuevo;
};
using TablaCambiosCodigo = std::vector<CambioCodigo>;

// The whole cascade for one kind of code. It rewrites files other users may have open,
// so it first checks that every process of the store is free and holds the whole-store
// lock while it writes. False when refused (the user was told) or a file could not be
// rewritten; true otherwise, also for a kind it does not know (nothing to do).
bool AplicarCambioCodigos(const TablaCambiosCodigo& pares, std::string_view tipo);

// The two halves, for callers that already hold the whole-store lock (the code tools).
// Kinds "I", "E", "P", "C", "K" over documents, payments and contracts:
bool AplicarCambioCodigosDocumentos(const TablaCambiosCodigo& pares, std::string_view tipo);
// Kinds "CE", "CS", "SOL", "ODC", "EDA", each over one file:
bool AplicarCambioCodigosReferencias(const TablaCambiosCodigo& pares, std::string_view tipo);

}  // namespace velmara
