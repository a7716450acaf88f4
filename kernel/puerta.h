// The one gate every command of the program passes before it asks, chooses, draws or
// writes anything: a menu entry, a toolbar button, a key, a button of a window or dialog.
//
// The table of commands (TablaOrdenes) is the program's own list: each command is one row
// by its key ("mnuInsumos", "Prefijos|Grabar", "Editor|Herramienta 3"), declaring the store
// files it writes and reads and the budget files it reads. Every command runs behind
// PasarPuerta with its key, which checks, in this order, the three rules that keep a
// store safe, and stops the command at the first file that breaks one:
//   1. the store is where it was opened (kernel/almacen.h): not renamed, moved, deleted or
//      replaced by another copy of the program, another user or another computer;
//   2. every store file the command writes may be written by this user (and read, as the
//      writers keep the records they do not change), and every one it reads may be read;
//   3. every budget file it reads is readable and sound: not cut, no control byte in a
//      code, not emptied while other files name its records.
// A refusal is one box, over the window the command belongs to, naming the file (and its
// owner, where another user keeps it); nothing else is asked, drawn or written. A store
// that is no longer where it was opened is then closed by the registered closing, with
// every window of it.
//
// A command that touches no store or budget file is in the table too, with no files: a
// command missing from it stops the debug build at its first use, and the window walk of
// the tests fails on it, so that no new command can pass by the gate.
//
// The deep checks of the engines that guard a transaction stay where they are, as the last
// line of defence; the gate makes them the exception, not the rule.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "platform/mensajes.h"

namespace velmara {

// One command of the table. The files are words separated by blanks:
//  - a store file by the extension of the store's path table ("ISU", "CAO", "CDI" ...);
//  - "*": every file of the store's path table in its folder;
//  - "@propio", "@leidos", "@escritos": the file of the window the command belongs to, the
//    files that window shows names from, the other files its saves write (its postings),
//    which the window gives in the context of the call;
//  - a budget file by its extension ("ZLT", "REC", "APU", "ITM", "ACT", "FRN", "FCP", "IGR",
//    "CRN"), of the budget the context names (the store's link unless the window names
//    another one, as the path typed in "Datos Generales"); "@presupuesto": the budget files
//    the window's saves check against (the context's PresupuestoVentana).
//  - `Derechos`: the areas whose records the command creates, changes, deletes, sorts, marks
//    or imports, each as "<area>:<right>" (kernel/permisos.h: "10:2" Insumos, Crear
//    nuevos), "@area:<right>" for the area of the window it belongs to (the context's
//    Area); an operator needs each area's "Acceso general" and that right.
struct OrdenPuerta {
  const char* Clave;
  const char* Escribe = "";
  const char* Lee = "";
  const char* Presupuesto = "";
  const char* Derechos = "";
};

// What the window knows of a command's files when it asks the gate.
struct ContextoOrden {
  QStringList Propio;    // "@propio"
  QStringList Leidos;    // "@leidos"
  QStringList Escritos;  // "@escritos"
  QString PresupuestoVentana;  // "@presupuesto": budget extensions separated by blanks
  // The budget the command reads: its base path (no extension). Unset: the store's link.
  bool PresupuestoFijado = false;
  QString Presupuesto;
  // The window's files are the program's own (the chart of accounts), no store's: the
  // store's place does not concern them.
  bool FueraDelAlmacen = false;
  // "@area": the area of the records the window shows (0: none, the administrator's).
  int Area = 0;
};

// Every command of the program, in one table.
std::span<const OrdenPuerta> TablaOrdenes();
// The row of a key; nullptr when the table has none.
const OrdenPuerta* BuscarOrden(const QString& clave);

// The paths a row's words name, in the store open now and with that context: the store
// files it writes and reads, and the budget files it reads (the budget's base path in
// *base; empty when the command reads none or no budget is linked).
QStringList ArchivosEscritosOrden(const OrdenPuerta& fila, const ContextoOrden& c = {});
QStringList ArchivosLeidosOrden(const OrdenPuerta& fila, const ContextoOrden& c = {});
QStringList ArchivosPresupuestoOrden(const OrdenPuerta& fila, const ContextoOrden& c = {}, QString* base = nullptr);
// Whether the row touches the open store's files (rule 1 covers it).
bool UsaAlmacen(const OrdenPuerta& fila);
// The areas and rights a row names, in that context (the window's area for "@area").
std::vector<std::pair<int, int>> DerechosOrden(const OrdenPuerta& fila, const ContextoOrden& c = {});

// The refusal of the first rule a command breaks: empty when it may go on.
struct RechazoPuerta {
  Aviso Caja;
  bool AlmacenPerdido = false;  // rule 1: the store must be closed
  bool Vacio() const { return Caja.Vacio(); }
};
RechazoPuerta RevisarOrden(const OrdenPuerta& fila, const ContextoOrden& c = {});

// The gate: the command's row checked (RevisarOrden); a refusal is shown over the window in
// use (the engine's notices, kernel/avisos.h) and, for a store that is no longer where it
// was opened, the registered closing closes it (RegistrarCierreAlmacenPerdido). True when
// the command may go on. A key missing from the table is a fault of the program: it is
// written to the error output and told to the hook below (the tests fail on it), and the
// command goes on as before there was a gate. A command that passes is at work until its
// end (OrdenEnCurso below): PasarPuerta alone serves a check that leads to nothing more.
bool PasarPuerta(const QString& clave, const ContextoOrden& c = {});

// ---- A command at work ------------------------------------------------------------------
//
// A command that passed the gate is at work until it ends: a question, a chooser or a
// dialog it waits on may take minutes, and its writes come later, in engines that run
// long tasks. While it is at work:
//  - after every answer it waited on, its row passes the gate again before it goes on
//    (platform/mensajes.h: VigilarRespuestas);
//  - every file it creates, replaces, appends to, renames or deletes beside the store, and
//    every budget file its row reads, is judged at the moment it is touched
//    (kernel/guardia.h): the store where it was opened, the file this user's to write, the
//    budget sound.
// A refusal at any of those moments refuses the whole command, as if at its start: its
// user is told once (the box at its end, over the window in use), every later question,
// chooser and dialog of it gives up unasked, every later write of a store file is refused,
// no window of the store opens, and what it changed of the store's values in memory (the
// header, the budget link, the flags) is put back as it found them. For a store that is
// no longer where it was opened the store is closed at its end, and every command it ran
// within is refused too.
class OrdenEnCurso {
 public:
  // Passes the gate with that key (PasarPuerta); at work while Pasa().
  explicit OrdenEnCurso(const QString& clave, const ContextoOrden& c = {});
  // None: nothing at work (a refusal handed back where an object is asked for).
  OrdenEnCurso() = default;
  ~OrdenEnCurso();
  OrdenEnCurso(const OrdenEnCurso&) = delete;
  OrdenEnCurso& operator=(const OrdenEnCurso&) = delete;
  // Handed on whole: the command stays at work until the object it went to ends.
  OrdenEnCurso(OrdenEnCurso&& o) noexcept : pasa_(std::exchange(o.pasa_, false)) {}
  OrdenEnCurso& operator=(OrdenEnCurso&&) = delete;
  bool Pasa() const { return pasa_; }
  explicit operator bool() const { return pasa_; }
  // Refused at a later moment (the store moved, a file or the budget while it waited).
  bool Rechazada() const;

 private:
  bool pasa_ = false;
};

// The command behind the gate, at work for the whole of `accion`. False when refused at
// the gate (the action does not run).
bool EjecutarOrden(const QString& clave, const ContextoOrden& c, const std::function<void()>& accion);
inline bool EjecutarOrden(const QString& clave, const std::function<void()>& accion) {
  return EjecutarOrden(clave, ContextoOrden{}, accion);
}

// The row and context of the command at work now (the innermost), or null.
const OrdenPuerta* OrdenActual(ContextoOrden* contexto = nullptr);
bool HayOrdenEnCurso();
// The store's header was saved while commands are at work: what a refusal of theirs puts
// back of it is what was saved (`aplicar` gives the saved values to a header).
struct DatosCabecera;
void AnotarCabeceraGrabada(const std::function<void(DatosCabecera&, int& almacenModificado)>& aplicar);
// `f` once no command is at work any more: now, or when the outermost one ends (after what a
// refused one put back). For the program's own upkeep after a command (the main window's
// menus), which is none of the command's reading.
void AlAcabarOrdenes(const QString& nombre, std::function<void()> f);
// Whether the command at work now was refused after it began (it then runs out without
// asking, writing or opening anything more). False when none is at work.
bool OrdenRechazada();
// Refuses the command at work now (the judge of the files, a check after an answer): the
// box is shown once, at its end; for a store lost, the store closes then. Without a
// command at work the box is shown, and the store closed, once the program is back in its
// event loop. A second refusal of the same command is not told again.
void RechazarOrden(const RechazoPuerta& r);
// Whether a window of the store may open now: not while a refused command runs out.
bool PuedeAbrirVentanaAlmacen();
using AvisoOrdenSinFila = void (*)(const QString& clave);
void FijarAvisoOrdenSinFila(AvisoOrdenSinFila aviso);

// The name under which a button or an action carries its command's key (ConectarOrden),
// so that the window walk of the tests finds commands left out of the table.
inline constexpr char kPropiedadOrden[] = "velmaraOrden";

// Connects a button's click (or an action's trigger) to its command behind the gate: the
// command runs only when PasarPuerta lets it. `contexto`, when given, gives the window's
// files at the moment of the click.
template <class Objeto, class Senal>
void ConectarOrdenSenal(Objeto* objeto, Senal senal, const QString& clave, std::function<void()> accion,
                        std::function<ContextoOrden()> contexto = {}) {
  objeto->setProperty(kPropiedadOrden, clave);
  QObject::connect(objeto, senal, objeto, [clave, accion = std::move(accion), contexto = std::move(contexto)] {
    EjecutarOrden(clave, contexto ? contexto() : ContextoOrden{}, accion);
  });
}
// A button (QAbstractButton and its kin): its clicked signal.
template <class Boton>
void ConectarOrden(Boton* boton, const QString& clave, std::function<void()> accion,
                   std::function<ContextoOrden()> contexto = {}) {
  ConectarOrdenSenal(boton, &Boton::clicked, clave, std::move(accion), std::move(contexto));
}
// The same with the receiver's member function as the command.
template <class Boton, class Receptor, class Metodo>
void ConectarOrden(Boton* boton, const QString& clave, Receptor* receptor, Metodo metodo,
                   std::function<ContextoOrden()> contexto = {}) {
  ConectarOrden(boton, clave, std::function<void()>([receptor, metodo] { (receptor->*metodo)(); }),
                std::move(contexto));
}
// Marks a widget or action whose command the window dispatches itself through PasarPuerta
// (a toolbar drawn on a canvas, a label clicked): the walk then knows its key.
inline void MarcarOrden(QObject* objeto, const QString& clave) { objeto->setProperty(kPropiedadOrden, clave); }

// For the tests (the record of the files each command touches): told as each command at
// work begins, with its key, and as it ends, with its key, row and context (the budget it
// was let read fixed), before anything is put back or closed.
struct VigiaOrdenes {
  std::function<void(const QString& clave)> AlEmpezar;
  std::function<void(const QString& clave, const OrdenPuerta* fila, const ContextoOrden& c)> AlTerminar;
  // Around the gate's own check of a row (true before, false after): what it reads then is
  // the row's files, read by the gate for it.
  std::function<void(bool)> AlRevisar;
};
void VigilarOrdenes(VigiaOrdenes vigia);

// For the tests: the keys the gate was asked for, oldest first (at most the last 256), how
// many times it was asked in all, and for one key.
const QStringList& OrdenesPreguntadas();
qint64 VecesPreguntada();
qint64 VecesPreguntada(const QString& clave);
void OlvidarOrdenesPreguntadas();

}  // namespace velmara
