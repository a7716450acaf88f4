// Locks that tell a work file still being written from one its writer left behind.
//
// Work files a task creates under unique names beside other files carry a write lock (an
// open-file lock, which the system releases when the process dies) for as long as their
// writer uses them, so that a later opening removes only those whose writer is gone
// (killed) and never one still being written, by this or another process.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmara {

// ---- The judge of the program's files ----
//
// Every creation, replacement, append, rename or deletion of a file by the program, and
// every opening of a file to read or write it, passes through here first (AbrirArchivo,
// CrearArchivoUnico, CrearTemporalDe, RenombrarSobre, BorrarRuta and the kernel's readers
// and writers), so that what keeps a store safe is checked at the moment a file is
// touched, not only when the command that touches it was given. The kernel registers the
// judge (kernel/guardia.h); without one everything goes on.
enum class UsoArchivo {
  Leer,       // opened to read
  Abrir,      // opened to write (made, if it was not there): what the system allows it
  Escribir,   // written in place, or replaced whole
  Crear,      // made anew (a work file beside it included)
  Renombrar,  // renamed, or another file renamed onto it
  Borrar,     // deleted, or sent to the trash
};
// 0: it may go on; otherwise the system error the call then fails with.
using JuezArchivos = int (*)(const char* ruta, UsoArchivo uso);
void FijarJuezArchivos(JuezArchivos juez);
// What the judge says of that path (0 without a judge, or while a SinJuicio holds). A
// refusal sets errno too.
int JuzgarArchivo(const char* ruta, UsoArchivo uso);
inline int JuzgarArchivo(const QByteArray& ruta, UsoArchivo uso) { return JuzgarArchivo(ruta.constData(), uso); }
// Held while the program puts back what a task began (a save undone, a file given back)
// and removes its own work files: that is never refused, or a refusal would leave half a
// change behind.
class SinJuicio {
 public:
  SinJuicio();
  ~SinJuicio();
  SinJuicio(const SinJuicio&) = delete;
  SinJuicio& operator=(const SinJuicio&) = delete;
  static bool Activo();
};
// unlink() behind the judge. 0, or -1 with errno.
int BorrarRuta(const QByteArray& ruta);

// Creates a file that did not exist, named after the pattern with its six characters
// "XXXXXX" before the last `sufijo` ones replaced by characters of its own (as mkstemp
// and mkstemps do), open for reading and writing and closed on exec; the pattern then
// holds the name made. Unlike mkstemp, which gives 0600, the file takes the mode of
// ModoArchivoNuevo: beside a store, the store header's read and write bits, so that a
// lock, a journal or a work file is read, and may be taken over or removed, by the
// store's other users; elsewhere 0666 less the process's umask.
// -1 with errno when none could be made.
int CrearArchivoUnico(QByteArray* plantilla, int sufijo = 0);

// open() for the files the program creates: with O_CREAT, a file it makes takes the mode
// of ModoArchivoNuevo (beside a store, the header's read and write bits; elsewhere 0666
// less the umask), one that exists is opened as it is. -1 with errno on failure.
int AbrirArchivo(const QByteArray& ruta, int flags);

// Gives a file just made, open in fd, the mode of ModoArchivoNuevo for its path.
// 0, or -1 with errno.
int AjustarModoArchivoCreado(int fd, const QByteArray& ruta);

// CrearArchivoUnico for a work file: the file made is locked (BloquearArchivoTrabajo) for
// as long as this descriptor, or one duplicated from it, stays open; one a remover took
// before the lock gives way to another name. -1 with errno when none could be made.
int CrearArchivoUnicoBloqueado(QByteArray* plantilla);

// The mark in the name of a file that will take the place of another once complete.
inline constexpr char kMarcaTemporal[] = ".~re";

// A new file that will take the place of `destino` once complete (a whole-file rewrite, a
// copy): made beside it as "<destino>.~re" and six characters (hidden, with a point before
// the name, when `oculto`), with the mode of ModoArchivoNuevo for `destino`, open for
// reading and writing and locked (BloquearArchivoTrabajo) for as long as this descriptor,
// or one duplicated from it, stays open; so the opening of a store removes those whose
// writer was killed and never one still being written. -1 with errno when none could be
// made; *ruta receives the name made.
int CrearTemporalDe(const QString& destino, QByteArray* ruta, bool oculto = false);

// Puts the file `de` in place of `a` by one rename (renameat2 with `banderas`: 0 replaces,
// RENAME_NOREPLACE keeps an existing `a`, RENAME_EXCHANGE swaps the two). 0, or -1 with
// errno. Every rename by which the program puts a file in place of another goes through
// here, so that what watches a file by its identity (the open store's header) learns of
// a replacement this process made itself.
int RenombrarSobre(const QByteArray& de, const QByteArray& a, unsigned banderas = 0);
// The watcher: `antes` is asked with each target before its rename and answers whether it
// wants to know; `despues` is then told once the rename is done. Plain functions, set once.
using AntesDeRenombrar = bool (*)(const char* destino);
using DespuesDeRenombrar = void (*)(const char* destino);
void VigilarRenombres(AntesDeRenombrar antes, DespuesDeRenombrar despues);

// A lock on the whole open file (a write lock, or a read lock that any write lock
// refuses): per open file where the system has them (so two tasks of one process keep
// apart too), per process otherwise. `esperar` waits for it. 0, or -1 with errno.
int BloquearDescriptor(int fd, bool esperar, short tipo);

// Locks a work file just created and open in fd (waiting for a remover that holds it for
// an instant); false when that remover took the file first: the caller then creates
// another. On a share that keeps no locks it is taken unguarded.
bool BloquearArchivoTrabajo(int fd);

// Removes the files of the folder whose names match the patterns ("*" and "?") and whose
// writer is gone: plain files only, none that someone holds locked. Without locks on the
// share nothing is known, and nothing is removed. `elegir`, when given, is asked about
// each name first and keeps those it answers false for.
void BorrarArchivosTrabajoAbandonados(const QString& carpeta, const QStringList& filtros,
                                      const std::function<bool(const QString&)>& elegir = {});

// The same test for one open file: true when it is a plain file that nobody holds locked
// and `ruta` still names it; the caller then holds a read lock on it until it closes fd.
bool ArchivoTrabajoAbandonado(int fd, const QString& ruta);

}  // namespace velmara
