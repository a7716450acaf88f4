// Replacing one master code by another, or deleting it, in every document, contract and
// payment of the open store. The master records themselves stay as they are.
//
// The five kinds of code the command offers, the name shown beside a code, and the
// rewrite itself as one store transaction (kernel/cambio_codigos.h does the work).
#pragma once
#include <QString>
#include <array>
#include <string>

#include "kernel/transaccion.h"

namespace velmara {

class IndiceCodigos;
class Progreso;

enum class ClaseCodigo { Insumo = 0, Empleado, Proveedor, Centro, Contrato };
inline constexpr int NumeroClasesCodigo = 5;

// What a kind of code is: its caption in the dialog, its letter for the cascade, its
// master file and the name shown beside a code (the fields from `campoNombre` through
// `ultimoCampoNombre`, read as one text).
struct DescripcionClaseCodigo {
  QString Titulo;        // "Insumo", "Empleado", "Proveedor", "Centro de costos", "Contratos"
  const char* Letra;     // "I", "E", "P", "C", "K"
  int LargoRegistro;
  int CampoNombre;
  int UltimoCampoNombre;
};
const DescripcionClaseCodigo& DescribirClaseCodigo(ClaseCodigo clase);
QString RutaMaestroClase(ClaseCodigo clase);
const IndiceCodigos& IndiceClase(ClaseCodigo clase);

// The master record a typed code names (looked up without regard to case): its code as
// stored and its name, both trimmed. Encontrado false for an empty code or one not found.
struct MaestroCodigo {
  bool Encontrado = false;
  std::string Codigo;
  std::string Nombre;
};
MaestroCodigo BuscarMaestroCodigo(ClaseCodigo clase, const QString& codigo);

// Rewrites the code `viejo` as `nuevo` (empty: deleted; for insumos the lines' quantity
// and price are blanked with it, and each document so emptied totals its other lines
// again) in every document, payment and contract of the store, all in one transaction. The caller holds the whole-store lock. On success the store is
// marked for a rebuild; on failure nothing was written and the result says why. `avance`,
// when given, is told the share of the records read, then the share of the changes written.
ResultadoTransaccion ReescribirCodigoDocumentos(ClaseCodigo clase, const std::string& viejo, const std::string& nuevo,
                                                Progreso* avance = nullptr);

}  // namespace velmara
