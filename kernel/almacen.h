// State of the open store, shared by every window.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/mensajes.h"

namespace velmara {

// The store's header file (its ".CAO") as it was when this copy made the store the open
// one: its path and which file it was (device, inode and, where the file system keeps it,
// the time the file was made: a file deleted and made again may get the same inode).
// Another copy of the program, another user or a file manager may rename, move or delete
// the store meanwhile, or make another store under its name: the header at the path is
// then another file, or none.
struct CabeceraAbierta {
  QString ruta;        // the header's path as the store's paths give it; empty: none noted
  bool existe = false;  // false: there was no header yet (a new untitled store)
  uint64_t dispositivo = 0, nodo = 0;
  bool conNacimiento = false;  // the file system gave the time the file was made
  int64_t nacimientoS = 0;
  uint32_t nacimientoNs = 0;
};

struct EstadoAlmacen {
  QString AlmacenActual;    // base path of the open store (folder + name, no extension); empty while untitled
  QString AlmacenTemporal;  // base path of the untitled store: "~~TMP" and a number in the data folder
  int AlmacenSinGrabar = 0;   // -1: unsaved changes
  int AlmacenModificado = 0;  // -1: a rebuild of balances is due
  QString AlmacenElegido;   // store chosen by the explorer or the usage log
  int CambiosSinRespaldo = 0;  // -1: saved since its last automatic backup (every window that saves sets it)
  // Grows each time a store (named or untitled) becomes the open one, also the same store
  // opened again: a window loaded before belongs to a store that is no longer open.
  int AperturasAlmacen = 0;
  // The opening that ended because the store was no longer where it was opened (-1 none):
  // a window of it lets go of nothing there, which may be another's store now.
  int AperturaPerdida = -1;
  CabeceraAbierta Cabecera;  // the header file this copy opened the store with
};

EstadoAlmacen& Almacen();
void ReiniciarAlmacen();

// ---- Is the open store still where it was opened? ----
//
// The header file is noted whenever this copy makes a store the open one: opened, created
// (the untitled store), saved under a name, renamed. It is noted again whenever this copy
// itself puts a new file in its place (every rename of the program goes through
// RenombrarSobre, platform/archivos_trabajo.h: a combination, a restore, a
// synchronisation into the open store), so that only another's replacement shows. Every
// window's opening and every command that writes the store's files asks AlmacenEnSuLugar
// first, so that nothing is written (nor created) for a store that is no longer there.

// Notes the header at the open store's paths (RutasAlmacen().RutaPrincipal) as the file
// this copy works with.
void AnotarCabeceraAlmacen();
// Forgets the header noted: while a store is being opened (its own steps may rewrite its
// header), until AnotarCabeceraAlmacen.
void OlvidarCabeceraAlmacen();
// True while the header at the open store's path is the file noted. Also true when none
// was noted for that path. A header noted as missing (a new untitled store) is noted when
// it appears.
bool CabeceraAlmacenVigente();
// The first step of every window's opening and of every command that writes the store:
// true while the store is still where it was opened. Otherwise the user is told that the
// store is no longer the one opened (replaced, renamed, moved or deleted elsewhere), the
// registered closing closes it (nothing asked, nothing written) and the answer is false.
bool AlmacenEnSuLugar();
// Who closes a store that is no longer at its path: the main window's store lifecycle.
void RegistrarCierreAlmacenPerdido(std::function<void()> cierre);
// The box AlmacenEnSuLugar shows for the store noted, and the closing it then runs (the
// header forgotten, the registered closing called): for the gate (kernel/puerta.h), which
// shows the box itself.
Aviso AvisoAlmacenPerdido();
void CerrarAlmacenNoEncontrado();

// The store's name as the user knows it: its base path, or "(almacén nuevo sin nombre)"
// for the untitled store's work files.
QString NombreAlmacenParaUsuario(const QString& base);
// What the user is told about a store that is no longer at its path, and its title:
// another file stands at the header's path now (reemplazado: a restore or a combination
// made by another copy, another store saved under its name), or none (renamed, moved or
// deleted).
QString TextoAlmacenPerdido(const QString& base, bool reemplazado);
inline constexpr const char* TituloAlmacenPerdido = "Almacén no Encontrado";

}  // namespace velmara
