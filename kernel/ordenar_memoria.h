// Sort of a small record file held whole in memory.
//
// A lighter companion of SortFileGeneralConList for files of at most 32,767 records:
// the records are ordered by their key fields compared byte for byte (case counts),
// records with equal keys keep their order, records marked "M" leave the file and
// records of blanks only go to its end, still blank. The sorted file replaces the
// original by one rename, so a failure leaves the original whole.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "platform/mensajes.h"

namespace velmara {

// Most records OrdenarArchivoEnMemoria takes.
inline constexpr int kMaximoRegistrosEnMemoria = 32767;

// Sorts the file of records of largoRegistro bytes in place.
//  iniciosClave, largosClave: the key fields (1-based start, length), in order of precedence.
//  posicionMarca: 1-based position of the mark character, 0 for none.
//  orden: 2 descending, any other value ascending.
// True when the file is sorted, missing or empty. False, with the file untouched and
// *aviso holding what to tell the user, when it holds more than 32,767 records, ends in a
// partial record, or cannot be written.
bool OrdenarArchivoEnMemoria(const QString& ruta, int largoRegistro, const std::vector<int>& iniciosClave,
                             const std::vector<int>& largosClave, int posicionMarca, int orden,
                             Aviso* aviso = nullptr);

// Sorts the entries desde..hasta (0-based, both included) of a list in place, ascending:
// numbers by value, texts by their byte codes. A range outside the list is cut to it.
void OrdenarLista(std::vector<double>& lista, long desde, long hasta);
void OrdenarLista(std::vector<std::string>& lista, long desde, long hasta);

}  // namespace velmara
