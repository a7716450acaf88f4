// Writing a document with its posting, all or nothing.
//
// GrabarDocumentoTransaccion is what the document window's save does once its checks
// have passed, for one record: it writes the record, logs the save, marks the insumos of
// its lines as touched, takes back the stored version's posting and posts the new one
// (ReimputarDocumento), inside one store transaction (kernel/transaccion.h). Either every
// file it touched is written (document, insumos, centres, suppliers, the covered
// requisition, order or entry, the imputation detail, the log) or none is, and the caller
// learns which file failed and why. It shows nothing; the window shows the result.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "documents/contexto_imputacion.h"
#include "kernel/transaccion.h"

namespace velmara {

// What a save did, for the window that shows it.
struct ResultadoGrabacion {
  ResultadoTransaccion Transaccion;  // Correcto, or the file that failed and why
  bool RegistroCambiado = false;     // posting rewrote the record (exit costs, Total Neto)
  bool AlmacenModificado = false;    // a rebuild is due: a stored version was posted again
  std::string InsumosCriticos;       // goods exits: descriptions below their critical balance, each ended by CR

  bool Correcto() const { return Transaccion.Correcto; }
  QString Mensaje() const { return Transaccion.Mensaje(); }
  // A save that did not go through, as its window's frame tells it: the transaction's
  // file and reason, never Correcto (a refusal already explained carries no reason).
  ResultadoTransaccion Fallo() const {
    ResultadoTransaccion r = Transaccion;
    r.Correcto = false;
    return r;
  }
};

// A failure inside a save into res: the transaction's own when it had one (it names the
// file), else the engine's text against `archivo`, the file being saved.
void AnotarFallo(ResultadoGrabacion& res, const TransaccionAlmacen& tx, const QString& archivo, const QString& texto);

// True when the document's "Anulado" flag is set.
bool DocumentoAnulado(std::string_view registro);

// The posting of a document save: the stored version (null for a new document) is taken
// back and the new one applied; an annulled version is neither taken back nor applied.
// *cambiado: the posting wrote exit unit costs and totals into `nuevo` (it must then be
// stored again); an exit's totals are re-totalled as the rebuild does. False on a file failure (ctx.Error).
bool ReimputarDocumento(const std::string* anterior, std::string& nuevo, int tipo, ContextoImputacion& ctx,
                        bool* cambiado = nullptr);
// The same on the current store's files (RutasAlmacen), without a transaction.
bool ReimputarDocumento(const std::string* anterior, std::string& nuevo, int tipo, const IndicesImputacion& indices,
                        QString* error = nullptr, bool* cambiado = nullptr);

// The document file of kind 1..6 in the current store; empty outside.
QString RutaDocumentosTipo(int tipo);

// Writes the 3900-byte image of kind 1..6 as record `numero` (1 .. count + 1; above the
// count it is a new document) of the current store, in one transaction. `imagen`
// receives what posting wrote into it. A kind 5 whose front changed adds it to the
// store's list of fronts after the save.
ResultadoGrabacion GrabarDocumentoTransaccion(int tipo, int64_t numero, std::string& imagen,
                                              const IndicesImputacion& indices);
// The same with the open store's loaded indexes.
ResultadoGrabacion GrabarDocumentoTransaccion(int tipo, int64_t numero, std::string& imagen);

// Several records of kind 1..6, in order, inside the caller's transaction `tx` (which
// may carry more, such as the code cascade of renumbered documents): each is written,
// logged, its insumos marked and its posting taken back and applied as above. Nothing
// reaches the disk before the caller confirms `tx`; on false `res` names the failure and
// the caller discards `tx`. Each image receives what posting wrote into it. The fronts
// of exits are the caller's after its commit (AgregarFrentesGrabados).
struct DocumentoGrabar {
  int64_t Numero = 0;     // 1 .. count + 1 (a number past the count is a new document)
  std::string Imagen;
  std::string Anterior;   // filled: the record as stored before (blank for a new one)
  bool Nuevo = false;     // filled
  // When set, the image is built again here on the record as stored now, read inside
  // the transaction, so that what other users' saves posted into it since the caller
  // read it (the coverage of its lines) is kept.
  std::function<std::string(const std::string& almacenado)> Construir;
};
bool GrabarDocumentosEnTransaccion(TransaccionAlmacen& tx, int tipo, std::vector<DocumentoGrabar>& documentos,
                                   const IndicesImputacion& indices, ResultadoGrabacion& res);
// After the commit: the fronts of saved exits that changed join the store's list.
void AgregarFrentesGrabados(int tipo, const std::vector<DocumentoGrabar>& documentos);

// The store base the current paths were built from.
QString BaseAlmacenActual();

// Posting on the current store's files with the store's settings, every write going
// through `tx`; `tabla` (the saved record's own file, of `largo` bytes) too.
void PrepararGrabacion(ContextoImputacion& ctx, TransaccionAlmacen& tx, const IndicesImputacion& indices,
                       TablaRegistros& tabla, const QString& ruta, int largo);

}  // namespace velmara
