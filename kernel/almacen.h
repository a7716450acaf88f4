// State of the open store, shared by every window.
#pragma once
#include <QString>

namespace velmara {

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
};

EstadoAlmacen& Almacen();
void ReiniciarAlmacen();

}  // namespace velmara
