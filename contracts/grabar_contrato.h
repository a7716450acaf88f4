// Writing contracts with what a save carries, all or nothing.
//
// GrabarContratoTransaccion is what the contract window's save does once its checks and
// questions have passed: the changed codes go into the payments that name them, each
// contract is written at its number, and the cost centres of its lines take the contracted
// value and quantity (the stored version's lines first taken back), inside one store
// transaction: every file is written, or none is. It shows nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "documents/grabar_documento.h"
#include "kernel/cambio_codigos.h"

namespace velmara {

struct ContratoGrabar {
  int64_t Numero = 0;     // 1 .. count + 1 (a new contract) of the contracts file
  std::string Registro;   // 14014 bytes as the window built it
  // Retegarantías stands as the window read it: the stored value (a payment may have
  // posted onto it meanwhile) is written instead. Changed by the user, it is kept.
  bool RetegarantiasSinCambio = false;
};

// The fields that only payment posting writes (Valor Amortizado, Valor Ejecutado,
// Cumplido and each line's executed quantity) taken from the stored version.
void TomarCamposDePagos(std::string& contrato, const std::string& grabado);

// Whether a general or labour payment of the current store, annulled or not, names one
// of these contract codes (trimmed, as the posting compares them). Such a contract is
// not deleted: its payments would be left without it, and a new contract given its
// freed code would take them over at the next rebuild. A payment file that cannot be
// read answers true, with *error naming it.
bool HayPagosDeContratos(const std::vector<std::string>& codigos, QString* error = nullptr);

// What payments posted on a contract blanked (fields 5, 6, 29, 31 and every line's
// executed quantity): a copy of a contract has been paid nothing.
void BlanquearCamposDePagos(std::string& contrato);

// Writes the contracts of the current store. `pares` (old code, new code) are carried
// into both payment files first; the caller holds the whole-store lock when there are
// any. Each contract's record is written as given, but for the posting's fields (above
// and, left unchanged by the user, Retegarantías);
// AlmacenModificado is set when a stored contract was written again.
ResultadoGrabacion GrabarContratoTransaccion(std::vector<ContratoGrabar>& contratos, const TablaCambiosCodigo& pares);

}  // namespace velmara

namespace velmara {

// The unit values of a contract's lines written into the lines with the same centre code
// of every payment (general and labour) of that contract, whose Total Nominal and Total
// Neto are worked out again; one transaction. *cuantos: the payments changed. Nothing is
// posted again: the rebuild does it (AlmacenModificado is set when any changed).
ResultadoGrabacion ActualizarPreciosPagos(const std::string& contrato, int* cuantos);

// The work-template catalogue (<store>.PLO): the position and code of the template of
// that name (trimmed, case ignored by the Windows-1252 upper-casing), 0 when none.
// `base`: the store whose catalogue is searched (path without extension); empty: the
// open store's.
int64_t BuscarPlantillaObra(const QString& nombre, std::string* codigo = nullptr, const QString& base = QString());
// Writes the contract's lines as template `nombre` at position n (count + 1: a new one)
// with the code, in one store transaction; the header keeps what the contract has, the
// mark is blank. `base`: another store whose catalogue is written (the file is created
// when missing; the open store's index is kept only for its own). *resultado: why not.
bool GrabarPlantillaObraEn(int64_t n, const std::string& codigo, const QString& nombre, std::string contrato,
                           const QString& base = QString(), ResultadoTransaccion* resultado = nullptr);
// A template's lines (fields 36 to 515) over the record; the posting's fields of the
// lines (executed quantities) and of the header (5, 6, 29, 31) blank.
void CargarLineasPlantilla(std::string& contrato, const std::string& plantilla);

}  // namespace velmara
