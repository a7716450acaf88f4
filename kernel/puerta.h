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
struct OrdenPuerta {
  const char* Clave;
  const char* Escribe = "";
  const char* Lee = "";
  const char* Presupuesto = "";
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
// command goes on as before there was a gate.
bool PasarPuerta(const QString& clave, const ContextoOrden& c = {});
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
    if (PasarPuerta(clave, contexto ? contexto() : ContextoOrden{})) accion();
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

// For the tests: the keys the gate was asked for, oldest first (at most the last 256), how
// many times it was asked in all, and for one key.
const QStringList& OrdenesPreguntadas();
qint64 VecesPreguntada();
qint64 VecesPreguntada(const QString& clave);
void OlvidarOrdenesPreguntadas();

}  // namespace velmara
