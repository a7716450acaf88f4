// The steps that bring a store's record files from one older version to the next, each
// through the record re-layouts of conversion_registros.h, and the chain that runs them
// from a store's first step to the current version.
//
// A step works on the files its path table names (a value: the conversion hands it the
// table of its own copies, never the open store's) and shows its progress titles on the
// progress it is given. It stops at the first file it cannot read or write and says which
// and why; the files it had already rewritten are then half converted, so the caller
// works on copies it can throw away.
#pragma once
#include <QString>

#include "kernel/avance.h"
#include "kernel/rutas.h"
#include "tools/conversion_registros.h"

namespace velmara {

struct ContextoConversion {
  // The header's first line the conversion started from ("VELMARA 1.62"): the contracts
  // and payments step and the insumos step take their files' layout from it.
  QString VersionInicial;
  Progreso* progreso = nullptr;  // never null while a step runs
  // -1 once a step marked the store as needing a rebuild.
  int AlmacenModificado = 0;
};

// The store's files with that base (its folder and name, no extension), by their places
// in the path table. Only the files of the store are filled, not the program folder's.
TablaRutasAlmacen RutasConversion(const QString& base);

ResultadoConversion ConvertirA101(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA120(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA121(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA130(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA131(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA140(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA150(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA160(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA161(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA162(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA163(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA180(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA182(const TablaRutasAlmacen& rutas, ContextoConversion& c);
ResultadoConversion ConvertirA183(const TablaRutasAlmacen& rutas, ContextoConversion& c);

// Runs the named step ("ConvertirA160") and every later one up to ConvertirA183, stopping
// at the first failure (the progress window is closed then). An empty name runs nothing.
// An unknown name fails.
ResultadoConversion ConvertirDesde(const QString& primerPaso, const TablaRutasAlmacen& rutas,
                                   ContextoConversion& c);

}  // namespace velmara
