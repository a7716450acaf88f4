// Several files replaced at once, all or none, with a journal that finishes the job after
// a crash.
//
// Each new content is written into a new file beside its target ("<target>.~rc" and six
// characters, locked while its writer lives), and every new file is flushed; only then is
// the journal written (one line per step: the new file, a TAB, the target; an empty new
// file removes the target) and the targets replaced by rename. A failure before the
// journal leaves every target as it was; a crash or a kill after it leaves the journal,
// and CompletarReemplazoPendiente finishes the renames at the next opening. So the files
// are always either all old or all new.
//
// The store rebuild, the linked budget's refresh and any other task that rewrites a set of
// files whole use it. Each names its files (ArchivosDeReemplazo) so that a journal can
// never reach beyond them.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kernel/bytes_archivo.h"

namespace velmara {

// A file that could not be read or written, and the system's reason.
struct FalloArchivo {
  QString archivo;
  QString motivo;
};
// The file and the text of a system error number (0: no reason known).
FalloArchivo FalloDeSistema(const QString& archivo, int codigo);

// For tests: FallarEnEscritura n > 0 makes the n-th write of a replacement fail (each new
// file counts, then the journal), as a full disk would. CortarTrasRenombrar n > 0 stops
// the replacement after its n-th rename, journal left, as a kill would. AlCortar, when
// set, is called at either moment instead (a test's child process kills itself there).
struct ControlReemplazo {
  int FallarEnEscritura = 0;
  int Escrituras = 0;
  int CortarTrasRenombrar = 0;
  void (*AlCortar)() = nullptr;
};
ControlReemplazo& ControlPruebasReemplazo();
void ReiniciarControlReemplazo();

// A new file written ahead of the replacement, while its task still works on other
// files: compared with the target, written beside it and flushed. Its bytes must not
// change afterwards. The replacement takes it over; one never taken over (the task
// stopped) is removed.
struct EscrituraAnticipada {
  bool hecha = false;  // it was tried (else the replacement writes the file itself)
  bool igual = false;  // the target already holds these bytes: nothing written
  bool ok = false;
  int codigo = 0;      // the system's reason when it failed
  int fd = -1;
  QString temporal;
  EscrituraAnticipada() = default;
  EscrituraAnticipada(const EscrituraAnticipada&) = delete;
  EscrituraAnticipada& operator=(const EscrituraAnticipada&) = delete;
  ~EscrituraAnticipada();
};
// Safe beside other work: it touches no state of the process. A target not there yet is
// left to the replacement, unless modoNuevo (>= 0) gives its permissions.
// `siempre`: written without a look at the target (see SalidaReemplazo).
void EscribirAnticipado(const QString& destino, const BytesArchivo& datos, EscrituraAnticipada* e,
                        int modoNuevo = -1, bool siempre = false);
// Gives a file written ahead the present time as its last change, as though written now
// (a copy that must not look older than the files it was made from, once they are
// written); a failure counts as a failed write.
void FecharAhora(EscrituraAnticipada* e);

// A file the task has already written whole in the target's folder (a work file of its
// own, which nothing else names or changes) taken over as written ahead: locked, given the
// target's permissions and renamed to a new file beside the target. False, with *fallo set
// and the work file left where it was, when that cannot be done.
bool AdoptarArchivoEscrito(const QString& trabajo, const QString& destino, EscrituraAnticipada* e,
                           FalloArchivo* fallo);

// EscribirAnticipado on threads of their own, while the task goes on; Esperar (or the
// end of the object) waits for them. The files and the EscrituraAnticipada must outlive it.
class EscriturasEnCurso {
 public:
  EscriturasEnCurso() = default;
  EscriturasEnCurso(const EscriturasEnCurso&) = delete;
  EscriturasEnCurso& operator=(const EscriturasEnCurso&) = delete;
  ~EscriturasEnCurso() { Esperar(); }
  void Lanzar(const QString& destino, const BytesArchivo& datos, EscrituraAnticipada* e, bool siempre = false);
  // `trasUna`, when given, is told after each write waited for how many of how many are done.
  void Esperar(const std::function<void(size_t hechas, size_t total)>& trasUna = {});

 private:
  std::vector<std::thread> hilos_;
};

// One output of a replacement: the new bytes of a file, or its removal (datos null). A
// file whose bytes are already those is left alone, unless siempre (a work file that must
// be written anew, with a new date, even when its bytes are the same).
struct SalidaReemplazo {
  QString destino;
  const BytesArchivo* datos = nullptr;
  bool siempre = false;
  EscrituraAnticipada* anticipada = nullptr;  // written ahead (then datos is what it wrote)
};
// Writes every output beside its target, then replaces the targets through the journal
// `diario` (see above). Before the renames, antesDeReemplazar runs (the rebuild purges
// the report work files there). False, with every target as it was and *fallo set (may
// be null), when a new file could not be written; also when a rename failed after the
// journal was written (the journal then finishes the replacement at the next opening;
// *fallo names the folder of `base`). *reemplazados (may be null) receives the index in
// `salidas` of every file replaced. `avance`, when given, is told on the caller's thread
// how many of a fixed count of steps are done (each file compared, written, flushed and
// renamed, the journal, the confirmation), as they end.
using AvanceReemplazo = std::function<void(int64_t hechos, int64_t total)>;
bool ReemplazarArchivos(const QString& base, const QString& diario, const std::vector<SalidaReemplazo>& salidas,
                        void (*antesDeReemplazar)(void*), void* datos, FalloArchivo* fallo,
                        std::vector<size_t>* reemplazados = nullptr, const AvanceReemplazo& avance = {});

// The same, with `confirmar` run once every new file and the journal are on disk and
// before the renames: the moment another save that must stand or fall with this one (a
// store's transaction) is confirmed. When it returns false nothing is replaced: the journal
// and the new files go, every target stays as it was, and *fallo is left to the caller.
bool ReemplazarArchivos(const QString& base, const QString& diario, const std::vector<SalidaReemplazo>& salidas,
                        const std::function<bool()>& confirmar, FalloArchivo* fallo,
                        std::vector<size_t>* reemplazados = nullptr, const AvanceReemplazo& avance = {});

// Which files a replacement's journal may name: base + "." + one of the extensions in
// the base's folder, or one of the other paths; removed only when the extension is one of
// `borrables`. The texts name the task for the user ("reconstrucción del almacén") and
// what is opened again ("almacén").
struct ArchivosDeReemplazo {
  QString base;
  std::vector<QString> extensiones;
  std::vector<QString> borrables;
  QStringList otros;
  QString tarea;
  QString lugar;
  QString diario;
};
// Finishes a replacement that was interrupted after its journal was written (a crash or
// a kill during the renames), and removes the new files of replacements cut short before
// their journal. True when nothing was pending or it was finished. The journal is obeyed
// only when each of its lines renames a new file written beside one of the set's files
// over that file, or removes such a file; otherwise nothing is touched, the journal stays
// for inspection, and *error (may be null) tells the user which file is wrong. *error
// also tells a failed rename.
bool CompletarReemplazoPendiente(const ArchivosDeReemplazo& archivos, QString* error = nullptr);

// ---- The replacements of this program ----

// The store rebuild: the store files it rewrites, its journal "<base>.~RCJ".
ArchivosDeReemplazo ArchivosReconstruccion(const QString& base);
QString RutaDiarioReconstruccion(const QString& base);
bool CompletarReconstruccionPendiente(const QString& base, QString* error = nullptr);

// The store conversion to the current version: the store files its steps rewrite (the
// header included) and the two lists it removes; its journal "<base>.~CVJ".
ArchivosDeReemplazo ArchivosConversion(const QString& base);
QString RutaDiarioConversion(const QString& base);

// The linked budget's refresh: the budget files it rewrites (base: the budget's path
// without extension) and the store's copy of the budget's resources per item
// (`copiaAlmacen`, may be empty); its journal "<budget>.~PRJ".
ArchivosDeReemplazo ArchivosActualizacionPresupuesto(const QString& base, const QString& copiaAlmacen);
QString RutaDiarioActualizacionPresupuesto(const QString& base);

}  // namespace velmara
