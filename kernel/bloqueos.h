// Process locks of a store shared by several computers. Each part of a store that one
// user edits at a time is a process: 0 the whole store, 1..9 the master files (same
// numbers as their window codes), 10..15 the six document kinds, 16 and 17 the two
// payment kinds. Its lock is the file <store>.000 .. <store>.017, three lines: the
// process number (one blank before a number that is not negative), the computer and the
// user holding it.
//
// Taking a lock is one atomic step: the file appears complete or not at all, and only
// one contender can create it. A lock that already names this computer and user (left
// by a crash, or by another window of ours) is taken over; any other one refuses. A
// release removes the file only when it is ours. Each take and release is written to the
// store log. An untitled store takes no locks.
#pragma once
#include <QString>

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

// Takes the lock. False (after telling the user) when another computer or user holds
// it or the lock file cannot be written. A process lock (1..17) is also refused, and
// given back, while another computer or user holds the whole-store lock: it is taken
// first and the whole-store lock looked at afterwards, as the whole-store task takes its
// lock first and looks at the process locks afterwards.
bool TomarProceso(int proceso);

// Releases the lock when it is ours and logs the exit.
void LiberarProceso(int proceso);

// Tests the process's lock and the whole-store lock and, unless soloVerificar, opens the
// process's window (modal: returns after it closed). False when refused; the refusal has
// then been shown ("Proceso Bloqueado" or "Almacén Bloqueado").
bool VerificarAccesoProceso(int proceso, bool modal, bool soloVerificar);

// True when no other computer or user holds any lock of the store; else the first
// refusal has been shown (unless avisar is false: the caller then says it in its own
// words) and the answer is false.
bool VerificarProcesosLibres(bool avisar = true);

// True when the lock file exists and names this computer and user.
bool ProcesoEsNuestro(int proceso);

// Removes the private files of lock files whose writer was killed before it linked them
// (the store's folder, hidden names); those still being written stay.
void BorrarEscriturasBloqueoAbandonadas(const QString& base);

// Forgets that this process holds the whole-store lock (tests; the files stay).
void ReiniciarBloqueos();

// A task that rewrites files of the whole store: it checks that every process is free,
// then holds the whole-store lock until it ends. Nested tasks share the outer one's lock.
//   BloqueoAlmacenCompleto b;
//   if (!b.Tomar()) return;   // refused: the user has been told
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
};

}  // namespace velmara
