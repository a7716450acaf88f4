// A save that touches several files of a store writes all of them or none.
//
//   TransaccionAlmacen tx(Almacen().AlmacenActual);
//   tx.Escribir(RutasAlmacen().RutaInsumos, offset, bytes);   // buffered
//   ... reads through tx see the buffered writes ...
//   if (!tx.Confirmar()) MsgBox(tx.Resultado().Mensaje());
//
// Until Confirmar nothing reaches the disk. Confirmar first writes an undo journal
// beside the store (the original bytes of every range it will overwrite and the original
// size of every file it touches, flushed to disk), then writes the buffered records,
// then removes the journal. When a write fails it puts the originals back at once and
// says which file failed and why; when the process dies half-way, the next opening of
// the store puts them back from the journal (DeshacerTransaccionesPendientes).
//
// A file rewritten whole (a delete, a sort, a compaction) joins as a replacement
// (Reemplazar): its new content is written to a file of its own beside it, "<file>.~tn"
// + the journal's six characters, flushed and checked before the journal is written, and
// renamed onto the file at commit. The old file stays, linked as "<file>.~ta" + the six
// characters, until the journal is gone; only then is it removed. The journal names the
// replaced file, not its bytes, so a large file costs no undo data. Undoing a replacement
// puts the old file back under its name and removes the new one.
//
// From its first read to the end of Confirmar (or Descartar) the transaction holds the
// store's posting lock (BloqueoGrabacion, kernel/bloqueos.h): what it read is what it
// writes back, whatever other users save at the same time; their saves wait for it, and
// it for theirs. When another user holds the lock for the whole wait, the transaction
// fails at its first read (Resultado().Ocupado) and writes nothing.
//
// Only the store's own files take part: "<base>.<extension>" in the store's folder.
// A transaction whose folder is the program folder may also take the work files the
// path table puts there (kernel/rutas.h, ArchivoTrabajoPrograma: the payment sheet's
// pair, rewritten together), under no other name: BaseTransaccionTrabajo is the base
// for those, and its journal lives in the program folder and is undone as any other
// (the next transaction on that base undoes it before it reads). The journal names its
// files by file name only, and a journal naming any other file is not obeyed, so it can
// never reach files outside the store (or outside those work files).
//
// Journal "<base>.~tx" + six characters (binary, integers little-endian):
//   "VLMTXJ2\n" ("VLMTXJ1\n": the same without the replacement byte)
//   u32 number of files, then per file:
//     u8 length, file name bytes (no folder); u8 1 when the file existed (0: remove it on undo);
//     u8 1 when the file is replaced whole (then no ranges follow);
//     i64 original size; u32 number of ranges, then per range: i64 offset, u64 length, bytes
//   u64 FNV-1a hash of every byte above, "FIN\n"
// The journal is written as "<base>.~tw" + six characters and renamed once complete
// and flushed, so a journal under its own name is whole; a "~tw" file left by a kill was
// never obeyed by anyone and is removed. While its save runs, the journal carries a write
// lock (an open-file lock), so another process opening the store, or another save, does
// not undo a save that is still going on. A journal that does not end as above is
// damaged and removed. New and old files of a replacement whose journal is gone (a kill
// before the journal was whole, or after it was removed) are removed too.
//
// A save whose files could not be put back after a failure leaves its journal too: the
// next transaction on the store (and the next opening) puts them back before it reads.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmara {

// What a save tells its caller: nothing failed, or the file that failed and the
// system's reason.
struct ResultadoTransaccion {
  bool Correcto = true;
  QString Archivo;  // the file that failed
  QString Motivo;   // why, in Spanish
  bool Ocupado = false;  // another user was saving for the whole wait (nothing failed)
  bool SinPermiso = false;  // this user may not use the file (the system refused him)
  int Codigo = 0;  // the system's error number, when the system refused (0: another cause)
  // The text for the user: "No fue posible grabar el archivo:" + file (with its owner
  // when it is another user's that this user may not use) + reason; when another user
  // was saving, that.
  QString Mensaje() const;
};

class BloqueoGrabacion;
class Progreso;

class TransaccionAlmacen {
 public:
  // base: the store's folder and name without extension (AlmacenActual). Undoes what a
  // failed save left pending (DeshacerTransaccionesPendientes); when that fails, the
  // transaction fails at once and writes nothing.
  explicit TransaccionAlmacen(const QString& base);
  ~TransaccionAlmacen();
  TransaccionAlmacen(const TransaccionAlmacen&) = delete;
  TransaccionAlmacen& operator=(const TransaccionAlmacen&) = delete;

  const QString& Base() const { return base_; }

  // The file's length in bytes as it stands with the buffered writes; 0 when missing.
  // -1 on failure (Resultado() says why).
  int64_t Largo(const QString& ruta);
  // Reads cuantos bytes from the offset (all inside Largo). False on failure.
  bool Leer(const QString& ruta, int64_t desde, size_t cuantos, std::string* datos);
  // Buffers a write at the offset (at most Largo: files never get holes). A missing file
  // is created by Confirmar.
  bool Escribir(const QString& ruta, int64_t desde, std::string_view datos);
  // Appends at the end as it stands.
  bool Anexar(const QString& ruta, std::string_view datos);
  // Cuts the file to the length (not above Largo).
  bool Truncar(const QString& ruta, int64_t largo);
  // The file's whole new content: written beside it and renamed onto it at commit (see
  // above). Reads and writes through the transaction then work on the new content.
  bool Reemplazar(const QString& ruta, std::string contenido);

  // Writes every buffered change, or none (see above). A transaction is confirmed once;
  // afterwards it holds nothing. True when there was nothing to write.
  bool Confirmar();
  // Where Confirmar tells its advance (the share of the changes saved aside in the journal,
  // then written), for a save of many records; nullptr (the start): nowhere. With a
  // heading, the window shows it now with the bar at 0.
  void InformarAvance(Progreso* avance, const QString& titulo = QString());
  // Drops the buffered changes; nothing is written.
  void Descartar();

  // The first failure, or Correcto.
  const ResultadoTransaccion& Resultado() const { return resultado_; }
  // The first file the save changes (in the order first touched); empty when none. A
  // failure of the save's own work files (its journal), which the user never chose, is
  // told of this file.
  QString PrimerArchivo() const;

  struct Archivo;

 private:
  Archivo* Buscar(const QString& ruta, bool* ok);
  bool Fallo(const QString& archivo, const QString& motivo);
  // The same for a system error: its reason in Spanish, and whether this user was refused
  // the file itself (propio; a failure of the save's own files beside it is the folder's).
  bool FalloErrno(const QString& archivo, int e, bool propio = true);

  QString base_;
  std::unique_ptr<BloqueoGrabacion> grabacion_;  // from the first read on
  std::vector<std::unique_ptr<Archivo>> archivos_;  // in the order first touched
  std::vector<std::pair<QString, Archivo*>> pedidas_;  // each path as asked, and its file
  ResultadoTransaccion resultado_;
  Progreso* avance_ = nullptr;
};

// The base of the open store's files (its main file without extension), for a
// transaction over them.
QString BaseTransaccionAlmacen();

// The base of a transaction over the program folder's work files (kernel/rutas.h,
// ArchivoTrabajoPrograma): "TRABAJO" in the program folder.
QString BaseTransaccionTrabajo();

// The journal's path pattern: "<base>.~tx" followed by six characters.
QString PrefijoDiarioTransaccion(const QString& base);

// Puts back what every save cut short left in its journal beside the store, and removes
// those journals; journals of saves still running in another process are left alone.
// Call it before the store's files are read (the store opening does). True when nothing
// was pending or everything was put back; otherwise *error says what could not be.
bool DeshacerTransaccionesPendientes(const QString& base, QString* error = nullptr);

// For tests: FallarEnEscritura n > 0 makes the n-th write of a Confirmar fail (the
// journal is write 1, after the new files of replacements; a failing record write writes
// half its bytes first, as a full disk would; each link and rename of a replacement counts
// as a write). With Cortar, the failure stops Confirmar dead, as a killed process would:
// nothing is put back and the journal stays. AlCortar, when set, is called at that moment
// (a test's child process kills itself there). AlAbrirDiario, when set, runs when
// DeshacerTransaccionesPendientes has opened a journal and not yet locked it (the moment
// its owner may still finish and remove it). AlCrearDiario, when set, runs when Confirmar
// has made its journal's file and not yet locked it (the moment another user's recovery
// may take it for one a killed save left).
struct ControlTransaccion {
  int FallarEnEscritura = 0;
  bool Cortar = false;
  void (*AlCortar)() = nullptr;
  int Escrituras = 0;
  std::function<void(const QString& diario)> AlAbrirDiario;
  std::function<void()> AlCrearDiario;
};
ControlTransaccion& ControlPruebasTransaccion();
void ReiniciarControlTransaccion();

}  // namespace velmara
