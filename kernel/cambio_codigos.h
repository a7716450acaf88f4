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
// Templates and the value lists are not touched. Only records one of whose fields changed
// are rewritten; each field changes at most once per call (the first pair whose old code
// equals it wins; pairs of equal codes, and pairs without an old code, are ignored).
// A cascade is one store transaction: every file it rewrites changes, or none does.
// An empty new code deletes: for insumos the line's quantity and unit value are blanked
// with it, so the line is left empty.
#pragma once
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

class Progreso;
class TransaccionAlmacen;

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
// rewritten (*error then holds the text for the user: which file and why); true
// otherwise, also for a kind it does not know (nothing to do).
bool AplicarCambioCodigos(const TablaCambiosCodigo& pares, std::string_view tipo, QString* error = nullptr);

// The two halves, for callers that already hold the whole-store lock (the code tools).
// Kinds "I", "E", "P", "C", "K" over documents, payments and contracts:
bool AplicarCambioCodigosDocumentos(const TablaCambiosCodigo& pares, std::string_view tipo, QString* error = nullptr);
// Kinds "CE", "CS", "SOL", "ODC", "EDA", each over one file:
bool AplicarCambioCodigosReferencias(const TablaCambiosCodigo& pares, std::string_view tipo, QString* error = nullptr);

// The same inside a transaction of the caller's, which holds the whole-store lock and
// confirms the cascade together with its own writes (a master page whose codes changed,
// the purge's marks). These only buffer: nothing reaches the disk and nothing is shown.
// False when a file could not be read (tx.Resultado() says which and why).
bool AplicarCambioCodigos(const TablaCambiosCodigo& pares, std::string_view tipo, TransaccionAlmacen& tx);
// `vaciados`, when given, sees each document (its file and record) that a deleted insumo
// left with an emptied line, before it is written: the caller brings what depends on the
// lines (the totals) up to date in the same write.
// `avance`, when given, is told the share of the records read (a percentage, from 0 to 100).
using AjusteRenglonesVaciados = std::function<void(const QString& ruta, std::string& registro)>;
bool AplicarCambioCodigosDocumentos(const TablaCambiosCodigo& pares, std::string_view tipo, TransaccionAlmacen& tx,
                                    const AjusteRenglonesVaciados& vaciados = {}, Progreso* avance = nullptr);
bool AplicarCambioCodigosReferencias(const TablaCambiosCodigo& pares, std::string_view tipo, TransaccionAlmacen& tx);

}  // namespace velmara
