// Purging tidies a document's lines: lines with an insumo and no quantity, lines whose
// insumo the store does not know, and the empty lines between filled ones go, so that the
// lines stand together from line 1 in their order. Nothing is posted or logged.
#pragma once
#include <string>

#include "kernel/indice.h"

namespace velmara {

// The options of the purge dialog, kept for the run of the program (1 until the dialog
// is first accepted).
enum : int { PurgaVacios = 1, PurgaSinCantidad = 2, PurgaInexistentes = 4 };
int& OpcionesPurga();

// Purges the 3900-byte document with the options; insumo codes are looked up in
// `insumos` as posting looks them up (whatever the case). A line moves or is blanked
// whole, its covered quantity included. True when the record changed.
bool PurgarRegistroDocumento(std::string& registro, int opciones, const IndiceCodigos& insumos);

}  // namespace velmara
