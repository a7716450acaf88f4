// The store's value lists: short lists of the values already in use for some fields,
// offered by the pick window when the user asks for a value. Each is a small file of
// fixed records beside the store, one value per record, left-aligned and blank-padded,
// without a mark byte:
//
//   .FRC  work fronts of goods exits (document field Frente)       20 bytes, value 9
//   .CLN  insumo classifications (insumo field Clasificación)      20 bytes, value 8
//   .UNN  insumo units (insumo field Unidad)                       20 bytes, value 6
//   .CLC  cost-centre classifications (centre field Clasificación) 20 bytes, value 8
//   .UNC  cost-centre units (centre field Unidad)                  20 bytes, value 6
//   .IKP  indirect-cost concept names of contracts and payments    30 bytes, value 25
//
// The 20-byte lists have a code index (kernel/indices_almacen.h) that answers whether a
// value is listed; values compare exactly there. A list is rebuilt from its source when
// the store opens and the list is missing, empty or older than its source, and then
// sorted; between rebuilds a save that brings a new value appends it.
#pragma once
#include <string_view>

namespace velmara {

enum class ListaAuxiliar { Frentes, ClasesInsumos, UnidadesInsumos, ClasesCentros, UnidadesCentros, Indirectos };

// Adds the value (Windows-1252, surrounding blanks ignored) to a 20-byte list when the
// list's index does not hold it: written as the next record of the file and into the
// next slot of the index. An empty value is ignored.
void AgregarFrente(std::string_view valor);
void AgregarClaseInsumo(std::string_view valor);
void AgregarUnidadInsumo(std::string_view valor);
void AgregarClaseCentro(std::string_view valor);
void AgregarUnidadCentro(std::string_view valor);

// Adds a concept name, upper-cased, to .IKP unless a record holds it already (compared
// upper-cased and without surrounding blanks). An empty name is ignored.
void AgregarIndirecto(std::string_view nombre);

// Rebuild a list when it is stale, then sort it. Fronts: .FRC missing or empty, or
// .SDA written later. The four others: only when their source (.ISU, .CEN) exists and
// the list is missing, empty or older. Indirect costs: .IKP missing or empty, or any of
// .CON, .PGR, .PMO written later.
// A missing source reads as empty and is not created; a list that would stay empty
// is not written when it is missing or empty already, so opening a store adds no file.
void ReconstruirListaFrentes();
void ReconstruirListaClasesInsumos();
void ReconstruirListaUnidadesInsumos();
void ReconstruirListaClasesCentros();
void ReconstruirListaUnidadesCentros();
void ReconstruirListaIndirectos();

// The six in the order the store opening calls them.
void ReconstruirListasAuxiliares();

// The same by list.
void AgregarValorLista(ListaAuxiliar lista, std::string_view valor);
void ReconstruirListaAuxiliar(ListaAuxiliar lista);

}  // namespace velmara
