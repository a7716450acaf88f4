// Combining a backup into the open store: the records of the extracted backup's files
// join the store's files of the same kind, kind by kind for the kinds chosen. A record
// whose code the store lacks is appended (and its code counts as present from then on);
// one whose code the store has is skipped, or written over the store's record when
// existing records are to be updated. Records with a blank code or marked "M" are left
// out. The header is copied whole. Everything is written as one transaction: every
// chosen kind and the header, or nothing.
#pragma once
#include <QString>
#include <array>
#include <functional>

#include "kernel/transaccion.h"

namespace velmara {

class Progreso;

inline constexpr int TiposCombinar = 17;

// Kind k (1..17): the store file's extension, its record length (0: copied whole) and the
// name in the progress texts.
struct TipoCombinar {
  const char* extension;
  int largo;
  const char* nombre;
};
const TipoCombinar& DescribirTipoCombinar(int k);

// The first line a backup's header must have to be combined.
inline constexpr const char* VersionCombinable = "VELMARA 1.83";

// The base (folder and name, no extension) of the backup store extracted into folder w:
// the store named like the header beside the archive when the folder holds it, else the
// first header of the folder. Empty when the folder holds no header.
QString BaseRespaldoExtraido(const QString& w, const QString& cabeceraJunto);

// Combines the chosen kinds (elegidos[k-1]) of the backup store at base k into the store
// at base almacen. avance is told each text of the progress ("Combinando Insumos... [3/40]")
// and may be empty; progreso, when given, each kind's heading and the share of its records
// gone through. The transaction's result says what failed.
ResultadoTransaccion CombinarAlmacen(const QString& respaldo, const QString& almacen,
                                     const std::array<bool, TiposCombinar>& elegidos, bool actualizar,
                                     const std::function<void(const QString&)>& avance, Progreso* progreso = nullptr);

}  // namespace velmara
