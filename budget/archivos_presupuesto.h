// The linked budget's file set: its paths, the key indexes of its record files, and the
// labour (or equipment) quantity of an analysis or item.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kernel/disenos_presupuesto.h"
#include "kernel/indice.h"
#include "kernel/rutas_presupuesto.h"

namespace velmara {

class ArchivoRegistros;

// The key indexes (characters 1 to 9) of the budget's record files.
struct TablaIndicesPresupuesto {
  IndiceCodigos IndiceRecursosBasicos;      // .REC
  IndiceCodigos IndiceAnalisisBasicos;      // .APU
  IndiceCodigos IndiceItems;                // .ITM
  IndiceCodigos IndiceFrentesPresupuesto;   // .FRN (loaded, not searched)
  IndiceCodigos IndiceActividades;          // .ACT
  IndiceCodigos IndiceFactoresPresupuesto;  // .FCP (loaded, not searched)
};
TablaIndicesPresupuesto& IndicesPresupuesto();
void ReiniciarIndicesPresupuesto();

// Every path of RutasPresupuesto() as the base followed by "." and its extension (the
// base as it stands: a "." in it is part of the name). Nothing is opened.
void AsignarArchivosPresupuesto(const QString& base);

// Loads the six key indexes from the assigned paths, in the order .REC, .APU, .ITM, .FRN,
// .ACT, .FCP; a missing file gives an empty index. With mostrarAvance the progress window
// names each file and is closed at the end.
void CargarIndicesPresupuesto(bool mostrarAvance);

// Walks the 22 component lines of an analysis or item record and adds up quantity times
// (1 + waste) of the lines whose resource or analysis is of the labour class (with
// `equipo`, of the equipment class too); lines of kind "H" or "P", blank codes, other types
// and codes not found give nothing. With `maximo` the largest single line instead of the
// sum. *unidad gets the unit of the largest line (unchanged when none). rec and apu are the
// open .REC and .APU, found through IndicesPresupuesto().
double CantidadManoObraAnalisis(std::string_view registro, std::string* unidad, ArchivoRegistros& rec,
                                ArchivoRegistros& apu, bool maximo, bool equipo);
// The same over records read by `leer` (a resource when its first argument is true, else an
// analysis; false when record n cannot be read).
using LectorComponentes = std::function<bool(bool recurso, int64_t n, std::string* registro)>;
double CantidadManoObraAnalisis(std::string_view registro, std::string* unidad, const LectorComponentes& leer,
                                bool maximo, bool equipo);

}  // namespace velmara
