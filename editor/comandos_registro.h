// The table editor's record commands as operations on the edited record file and its
// code index: find, replace, sort, insert, paste, duplicate, delete, recode, change case
// and multiply a column. The editor model calls them with a description of its file and
// columns (ArchivoComando, CampoComando); they keep the code index in step and tell what
// changed. Questions and warnings go through MsgBox, so a test scripts them; the option
// dialogs are asked by the key dispatch before it calls these.
//
// Every command that changes the file writes all or nothing: its writes go into one
// store transaction (kernel/transaccion.h), a file rewritten whole (delete, sort, move
// marked) as a replacement, together with what the host's hook adds (GanchoTransaccion:
// postings taken back or applied) and, for a recode, the references that follow the new
// codes. A failure is told to the user and leaves every file as it was.
#pragma once
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/indice.h"

namespace velmara {

class TransaccionAlmacen;

// What a record command changed, for the host's hook that writes with it.
struct CambiosComandoRegistro {
  // A recode: the pairs (old trimmed code, new code) of this run.
  std::vector<std::pair<std::string, std::string>> Codigos;
  // Records the command created (insert, paste, duplicate), at their final numbers.
  std::vector<int64_t> Creados;
  // Records a delete (or cut) took out of the file, as they were, in file order.
  std::vector<std::string> Eliminados;
};
// Called with the command's transaction once the command's own writes are in it, before
// it is confirmed; reads through the transaction see those writes. False, or a failure
// left in the transaction, voids the whole command.
using GanchoTransaccionRegistros = std::function<bool(TransaccionAlmacen&, const CambiosComandoRegistro&)>;

// Creating records (insert, paste, duplicate, a new record saved) and changing stored
// ones: a host with rights to apply answers whether the user may (it shows the refusal).
enum class CambioRegistros { Crear, Modificar };

// A record copied or cut, with the kind of file it came from.
struct CopiaRegistro {
  std::string Registro;
  QString Clase;
};

// The edited file.
struct ArchivoComando {
  QString Ruta;
  int LargoRegistro = 0;
  int PosicionMarca = 0;        // the mark byte ("M" marked); 0 none
  bool ConIndiceCodigos = false;
  int InicioCodigo = 1, LargoCodigo = 9;
  IndiceCodigos* Indice = nullptr;  // IndiceCodigosEditor, kept in step when ConIndiceCodigos
  bool VerificarUsoRegistros = false;
  int PosicionUso = 0;          // "M" there: the record is used by another file or a document
  QString Clase;                // the file's kind, remembered by a copied record
  // The window's own copy buffer (it lives and dies with the window); null: the buffer the
  // master windows share.
  CopiaRegistro* Copia = nullptr;
  std::function<bool(CambioRegistros)> Permitir;  // empty: everything allowed
  bool Permite(CambioRegistros c) const { return !Permitir || Permitir(c); }
  // Whether the window still holds its lock (taken again when it is gone), asked before a
  // command writes; false: nothing is written (the user was told). Empty: nothing to look at.
  std::function<bool()> VerificarBloqueo;
  bool BloqueoVigente() const { return !VerificarBloqueo || VerificarBloqueo(); }
  // The store whose transaction the commands write in (its files' path without
  // extension); empty: the edited file's own path without extension.
  QString BaseTransaccion;
  // The kind of code a recode carries through the store's references ("I", "P" ...,
  // kernel/cambio_codigos.h), under the whole-store lock; empty: none.
  std::string TipoCambioCodigos;
  GanchoTransaccionRegistros GanchoTransaccion;
  // A family's own numbering (documents carry their kind's prefix): the next code, the
  // first free one from a number up, and the code of number n when every record is
  // renumbered. An empty answer means no code is left (the hook told the user); the
  // command then writes nothing. Empty hooks: 9-digit codes.
  std::function<std::string(const IndiceCodigos&)> SiguienteCodigo;
  std::function<std::string(const IndiceCodigos&, int64_t desde)> CodigoLibreDesde;
  std::function<std::string(int64_t n)> CodigoNumero;
  // The digits those numbers have after the prefix, shown beside the first code of a
  // recode; 0: the code's width, not shown.
  int DigitosNumero = 0;
  // What a duplicated copy loses besides the column the window does not copy.
  std::function<void(std::string& copia)> PrepararCopia;
  // Find: the description a family shows for a field's code (an insumo's name for its
  // code), compared after the field's own text; empty: none.
  std::function<std::string(const std::string& registro, int columna)> DescripcionCampo;
  // Find: the columns locked for the user are compared too (they are shown); only the
  // step to the cell the search starts from passes over them.
  bool BuscarEnBloqueadas = false;
  // Replace: whether the user may change this stored record; empty: every record.
  std::function<bool(const std::string& registro)> Reemplazable;
};

// One column: its field in the record and how the user sees it.
struct CampoComando {
  int Inicio = 0, Largo = 0;
  bool Oculta = false;
  bool Bloqueada = false;  // locked for this user in the current view
  bool Visible() const { return !Oculta && !Bloqueada; }
};

// Records in the file (whole records only).
NumeroRegistro ContarRegistrosComando(const ArchivoComando& a);
// Rebuilds the code index from the file (with ConIndiceCodigos).
void RecargarIndiceComando(const ArchivoComando& a);

// --- Find ------------------------------------------------------------------------------

struct Hallazgo {
  NumeroRegistro Registro = 0;  // 0: nothing found
  int Columna = 0;
};
// One pass over records desde..hasta (backwards when hasta < desde), from column c0 in
// the first record. palabras not empty: the field with most of the words is the answer
// and the pass never reports found. The fields of a record joined by one blank are
// searched too: a match across two fields answers the last column visited.
bool BuscarEnRango(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const std::string& texto,
                   NumeroRegistro desde, NumeroRegistro hasta, int c0, const std::vector<std::string>& palabras,
                   Hallazgo* h);
// F3: from the cell after (registro, columna) in the direction asked, round the file
// once. The text is Windows-1252; the answer's Registro is 0 when nothing was found.
Hallazgo BuscarTexto(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const std::string& texto,
                     NumeroRegistro registro, int columna, bool cualquierOrden, bool haciaAtras);

// --- Replace ---------------------------------------------------------------------------

// The field with its first occurrence of the text (upper case) replaced, cut or padded
// to the field's length; false when the field has none (or, with whole words, when the
// first occurrence is part of a longer word).
bool ReemplazarEnCampo(std::string* campo, const std::string& textoMayusculas, const std::string& reemplazo,
                       bool palabrasCompletas);
// F4 over the whole file: every visible, unlocked column except the code column. Returns
// the number of replacements; -1 when a write failed (told to the user).
int ReemplazarTexto(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const std::string& texto,
                    const std::string& reemplazo, bool palabrasCompletas);

// --- Sort ------------------------------------------------------------------------------

// Sorts the file by the fields of the listed columns (1-based, in order), 1 ascending, 2
// descending, with the "Ordenando" progress window; records of blanks leave the file.
// The file is replaced only once sorted; the index is rebuilt.
bool OrdenarArchivoEditor(const ArchivoComando& a, const std::vector<CampoComando>& columnas,
                          const std::vector<int>& orden, int sentido);
// The order F7 offers: every column, with the current one first (swapped with the first).
std::vector<int> OrdenConColumnaActual(int numColumnas, int columnaActual);

// --- Delete ----------------------------------------------------------------------------

// n > 0: record n; 0: the marked records; -1: every record. True when one of them is used
// by another file or a document (and, for 0, marked).
bool RegistrosEnUso(const ArchivoComando& a, NumeroRegistro n);
// Takes record n (n > 0) or every marked record (0) out of the file. The new content goes
// to a file of its own beside it that replaces it only when complete: a failure leaves
// the file as it was (told to the user) and returns false. The index is rebuilt.
bool EliminarRegistrosArchivo(const ArchivoComando& a, NumeroRegistro n);

// --- Copy, paste, insert, duplicate ----------------------------------------------------

// The record copy buffer of the windows that keep none of their own (the masters'),
// shared for the life of the process.
CopiaRegistro& RegistroCopiado();
void ReiniciarRegistroCopiado();
// The buffer the commands of this file copy into and paste from: the window's own when it
// keeps one, else the shared one.
CopiaRegistro& RegistroCopiadoDe(const ArchivoComando& a);
// A paste needs a copy of this file's kind and record length.
bool PuedePegar(const ArchivoComando& a);

bool CopiarRegistro(const ArchivoComando& a, NumeroRegistro n);
// Inserts n blank records after record p, giving each a code (the one given when not
// blank and n = 1, else the next free code) in the code field and its index slot.
bool InsertarRegistros(const ArchivoComando& a, NumeroRegistro n, NumeroRegistro p, const std::string& codigo);
// Pastes the copy after record actual with a new code when its own is taken, the field
// sinCopia (when given) blanked; the copy keeps the new code for the next paste. A copy
// of another kind is refused with "El registro copiado es de otro tipo ...".
bool PegarRegistro(const ArchivoComando& a, NumeroRegistro actual, const CampoComando* sinCopia);
// opcion 1: every marked record is copied to the end (copies marked, sources unmarked);
// 2: the current record is copied after itself. Returns the copies made, -1 on failure.
int DuplicarRegistros(const ArchivoComando& a, int opcion, NumeroRegistro actual,
                      const CampoComando* sinCopia = nullptr);

// Ctrl+Shift+M: the marked records moved in front of record actual, in their order (with
// avisar, "No hay registros marcados" when none is). True when the file was rewritten; the index is
// rebuilt.
bool MoverMarcadosEditor(const ArchivoComando& a, NumeroRegistro actual, bool avisar = true);

// --- Recode, case, multiply ------------------------------------------------------------

// opcion 1: the marked records take free codes (from codigoInicial when above 0);
// 2: every record is numbered from codigoInicial (1 when not above 0). The pairs (old
// trimmed code, new code) of this run are returned in *cambios; with TipoCambioCodigos the
// store's references follow them in the same transaction.
bool RecodificarRegistros(const ArchivoComando& a, int opcion, std::int32_t codigoInicial,
                          std::vector<std::pair<std::string, std::string>>* cambios);
// 1 upper case, 2 lower case, 3 first letter upper and the rest lower.
std::string ConvertirMayusculas(std::string_view texto, int tipo);
// alcance 1: record actual; 2: every record.
bool CambiarMayusculas(const ArchivoComando& a, const CampoComando& columna, int tipo, int alcance,
                       NumeroRegistro actual);
// Writes the value into the column's empty cells of every record, in one transaction.
// The number of cells filled; -1 when nothing could be written (the user was told).
int LlenarColumnaVacia(const ArchivoComando& a, const CampoComando& columna, const std::string& valor);
// The field's value times the factor.
double MultiplicarCampo(std::string_view campo, float factor);
// seleccion 1: the marked records; 2: every record. A locked column is refused; so is a
// product whose whole part does not fit the field (told, nothing written).
bool MultiplicarColumna(const ArchivoComando& a, const CampoComando& columna, float factor, int seleccion);

}  // namespace velmara
