// The verification of a store: the warehouse documents and payments that name a supplier,
// employee, contract, cost centre, insumo or associated document the store does not have,
// the exits of insumos with an initial balance but no initial value, and the exits the
// last rebuild could not cost for want of balance. The findings go to the work file
// <store>.VRF, 80 bytes a record, sorted by problem, element kind, element and document
// kind. Nothing here changes a record of the store.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace velmara {

class Progreso;

inline constexpr int LargoRegistroVerificacion = 80;

struct ResultadoVerificacion {
  bool Correcto = true;
  int Problemas = 0;  // records written
  QString Error;
};

// Builds the work file from the open store's files, its code indexes and the exits the
// last rebuild left uncosted (Costeo().SalidasNoImputadas). Every record is examined,
// annulled ones included; blank codes are skipped; a missing file reads as empty.
// `avance`, when given, is told the share of the records examined.
ResultadoVerificacion GenerarVerificacionAlmacen(Progreso* avance = nullptr);

// The number of records of the last work file (its length / 80, rounded); 0 when missing.
int ContarProblemasVerificacion();

// The work file's records as rows of five trimmed texts (element, kind, document kind,
// code, problem); the element is left empty when it equals the previous record's.
std::vector<std::vector<QString>> FilasVerificacion();

}  // namespace velmara
