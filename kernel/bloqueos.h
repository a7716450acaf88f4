// Process locks of a store shared by several computers. Each part of a store that one
// user edits at a time is a process: 0 the whole store, 1..9 the master files (same
// numbers as their window codes), 10..15 the six document kinds, 16 and 17 the two
// payment kinds. Its lock is the file <store>.000 .. <store>.017, four lines: the
// process number (one blank before a number that is not negative), the computer and the
// user holding it, and the running copy of the program that holds it (its process id,
// when that process started, and the computer's start). Older locks have the first
// three lines only; readers pass over the fourth.
//
// Taking a lock is one atomic step: the file appears complete or not at all, and only
// one contender can create it. A lock held by this copy (another of its windows) is
// taken again, and so is one of this computer whose copy is no longer running, whoever
// ran it (a crash: nobody works behind it; the store log notes whose it was), and an
// older lock of this user that names no copy. Any other one refuses: another computer's,
// a running copy's of another user or of this same user (started with "M"), and another
// user's older lock. A release removes the file only when this copy holds it. Each take
// and release is written to the store log. An untitled store takes no locks.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace velmara {

inline constexpr int NumeroProcesos = 18;

enum ProcesoAlmacen : int {
  ProcesoTotal = 0, ProcesoInsumos = 1, ProcesoEmpleados = 2, ProcesoProveedores = 3, ProcesoCentros = 4,
  ProcesoContratos = 5, ProcesoCuentasEntrada = 6, ProcesoCuentasSalida = 7, ProcesoCotizaciones = 8,
  ProcesoPuc = 9, ProcesoSolicitudes = 10, ProcesoOrdenes = 11, ProcesoIngresos = 12, ProcesoEntradas = 13,
  ProcesoSalidas = 14, ProcesoTraslados = 15, ProcesoPagosGenerales = 16, ProcesoPagosManoObra = 17,
};

// Lock path of the process and its short name for the log ("TOT", "INS", ... "PMO").
// Outside 0..17: empty text and the short name left as it was.
QString ObtenerArchivoBloqueo(int proceso, QString* nombreCorto = nullptr);

// Takes the lock. False (after telling the user) when another computer, user or running
// copy holds it or the lock file cannot be written. A process lock (1..17) is also refused, and
// given back, while another computer or user holds the whole-store lock: it is taken
// first and the whole-store lock looked at afterwards, as the whole-store task takes its
// lock first and looks at the process locks afterwards.
bool TomarProceso(int proceso);

// What taking a lock came to, told to nobody: the caller says it in its own words.
struct ResultadoTomaProceso {
  enum Estado {
    Tomado,
    Ocupado,   // another computer, user or running copy holds it (or the whole-store lock)
    Ilegible,  // a lock file is there but cannot be read: who holds it is unknown
    Fallido,   // the lock file cannot be written: Motivo says why (a full disk ...)
  };
  Estado estado = Tomado;
  // Ocupado: who holds it, and whether that is the whole-store lock.
  QString Equipo, Usuario;
  bool Total = false;
  // Ilegible, Fallido: the lock file, and the system's reason.
  QString Archivo, Motivo;
  explicit operator bool() const { return estado == Tomado; }
};
ResultadoTomaProceso TomarProcesoSinAviso(int proceso);

// Releases the lock when this copy holds it and logs the exit.
void LiberarProceso(int proceso);

// A window's lock looked at again before the window writes: "Resetear acceso almacén"
// may have removed it while the window was open, and another copy, user or computer may
// have taken it since. Still this copy's: nothing is done. Gone (or left by a crash of
// ours): taken again, as the load took it. Held by anyone else: Ocupado, and the window
// must write nothing more (its page and its numbers may be what the other one saved
// over); Total when it is the whole-store lock that stands in the way.
ResultadoTomaProceso AsegurarProcesoSinAviso(int proceso);
// The same, telling the user of a refusal: that the store's access was reset and the
// window must be closed ("Acceso Reseteado"), "Almacén Bloqueado" while another user
// rewrites the whole store, or why the lock could not be read or written.
bool AsegurarProceso(int proceso);
// The text of the refusal for a lock now held by that computer and user.
QString TextoAccesoReseteado(const QString& equipo, const QString& usuario);

// Tests the process's lock and the whole-store lock and, unless soloVerificar, opens the
// process's window (modal: returns after it closed). False when refused; the refusal has
// then been shown ("Proceso Bloqueado" or "Almacén Bloqueado").
bool VerificarAccesoProceso(int proceso, bool modal, bool soloVerificar);

// True when no other computer, user or running copy holds any lock of the store; else
// the first refusal has been shown (unless avisar is false: the caller then says it in
// its own words) and the answer is false.
bool VerificarProcesosLibres(bool avisar = true);

// True when the lock file exists and this copy of the program holds it.
bool ProcesoEsNuestro(int proceso);

// True when a lock file of the store at base (folder and name, open here or not) is held
// by another computer, user or running copy, or cannot be read; who holds it is then
// named (empty for a file that cannot be read).
bool BloqueoAjeno(const QString& base, QString* equipo, QString* usuario);

// Removes the private files of lock files whose writer was killed before it linked them
// (the store's folder, hidden names); those still being written stay.
void BorrarEscriturasBloqueoAbandonadas(const QString& base);

// Forgets that this process holds the whole-store lock (tests; the files stay), and
// puts the posting lock's wait back to its default.
void ReiniciarBloqueos();

// The posting lock of a store. Every save that reads records other saves post into
// (insumos, suppliers, centres, contracts, the imputation detail, the documents that
// derived ones cover) holds it from its first read to its commit, so that two users
// saving at once take turns instead of one writing back what he read before the other's
// posting. The store transaction takes it by itself (kernel/transaccion.h); a caller that
// reads such records before it opens its transaction takes it first.
//
// It is an open-file lock on "<folder>/<NAME>.~TB", the store's name upper-cased so that
// every user meets on one file whatever case he opened the store with. The system drops
// it with the process that held it, so a crash never leaves it held; the file exists
// while a save holds it (one left by a crash is removed by the next save's recovery,
// QuitarBloqueoGrabacionAbandonado). Taken again by the process that holds it, it only
// counts: a whole-store task that holds it runs its saves inside. Another process waits
// for it, at most EsperaBloqueoGrabacionMs(), and is then refused with a message that
// another user is saving.
class BloqueoGrabacion {
 public:
  enum class Estado {
    Suelto,     // not taken (yet, or given back)
    Tomado,
    SinPermiso, // this user may not write in the store's folder: nothing to guard, as
                // none of his writes there can succeed either
    Ocupado,    // another process held it for the whole wait
    Fallido,    // the lock file could not be created or locked (Motivo says why)
  };
  // base: the store's folder and name without extension.
  explicit BloqueoGrabacion(QString base);
  ~BloqueoGrabacion();
  BloqueoGrabacion(const BloqueoGrabacion&) = delete;
  BloqueoGrabacion& operator=(const BloqueoGrabacion&) = delete;

  // Takes it (waiting for another holder); true for Tomado and SinPermiso.
  bool Tomar();
  void Soltar();
  Estado Resultado() const { return estado_; }
  // The lock file, and for Ocupado or Fallido the reason in Spanish.
  const QString& Archivo() const { return archivo_; }
  const QString& Motivo() const { return motivo_; }
  // The text for the user: that another user is saving (Ocupado), or which file failed
  // and why (Fallido).
  QString Mensaje() const;

 private:
  QString base_, archivo_, motivo_;
  Estado estado_ = Estado::Suelto;
  uint64_t dispositivo_ = 0, nodo_ = 0;  // the lock file held
};

// The text of a posting lock another user held for the whole wait.
QString TextoGrabacionOcupada();

// How long a save waits for another user's save before it gives up (milliseconds).
int& EsperaBloqueoGrabacionMs();
// For tests: run in the waiting process when it first finds the lock held, before it
// waits (a test lets the holder go from there).
std::function<void()>& AlEsperarBloqueoGrabacion();

// Removes the posting lock file of the store when nobody holds it (a crash left it).
void QuitarBloqueoGrabacionAbandonado(const QString& base);

// A task that rewrites files of the whole store: it checks that the store is still where
// it was opened (AlmacenEnSuLugar, kernel/almacen.h) and that every process is free, then
// holds the whole-store lock until it ends. Nested tasks share the outer one's lock.
//   BloqueoAlmacenCompleto b;
//   if (!b.Tomar()) return;   // refused: the user has been told
// While it holds the whole-store lock the task holds the store's posting lock too
// (above), so that no save of another process falls between what it reads and what it
// writes.
class BloqueoAlmacenCompleto {
 public:
  BloqueoAlmacenCompleto() = default;
  BloqueoAlmacenCompleto(const BloqueoAlmacenCompleto&) = delete;
  BloqueoAlmacenCompleto& operator=(const BloqueoAlmacenCompleto&) = delete;
  ~BloqueoAlmacenCompleto() { Soltar(); }
  bool Tomar();
  void Soltar();

 private:
  bool tomado_ = false;
  bool propio_ = false;
  std::unique_ptr<BloqueoGrabacion> grabacion_;
};

}  // namespace velmara
