// Bringing master records from another store or from the shared master database into
// the current store, and the next free codes of a file.
//
// One copy routine per master file. A record is the same as one the store already has
// when its compared part (characters 10 on, or the listed range) is equal; then nothing
// is added. Otherwise a copy is appended under the same code or, when that code is in
// use, under the next free numeric code:
//   TraerCotizacion    .COT 180  compared 10-180  copied whole
//   TraerEmpleado      .EMP 400  compared 10-400  copied whole
//   TraerCuentaEntrada .CE  150  compared 10-150  copied whole
//   TraerCuentaSalida  .CS  160  compared 10-160  copied whole
//   TraerProveedor     .PRO 500  compared 10-190  copied 1-190 (no e-mail, account, ...)
//   TraerInsumo        .ISU 400  compared 10-109  copied 1-117 (no link, balances, prices)
//   TraerCentro        .CEN 300  compared 10-106  copied whole less quantity, exit
//                                account, link and executed value
// Insumos and cost centres add their unit and classification to the store's lists.
// Which codes to bring is the caller's choice (a pick list, a tool): these routines
// take one code at a time.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/indice.h"

namespace velmara {

// Tells the user that no code of 9 characters is left to give.
void AvisarSinCodigos();

// Each returns the code under which the record is in the current store afterwards, or
// an empty text when the source has no record with that code, no free code is left or
// the store's file could not be written (the user has been told). indiceActual is the
// code index of the current store's file of that kind; it learns the appended code.
std::string TraerCotizacion(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual);
std::string TraerEmpleado(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual);
std::string TraerCuentaEntrada(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual);
std::string TraerCuentaSalida(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual);
std::string TraerProveedor(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual);
std::string TraerInsumo(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual);
std::string TraerCentro(std::string_view codigo, const QString& rutaOrigen, IndiceCodigos* indiceActual);

// 1 + the highest numeric value among the index's slots, as 9 digits ("000000043").
// Slots holding "E" or "D" are skipped (they would read as exponents); a slot that does
// not begin with a number counts 0. When the next code would not fit in 9 digits the
// user is told and the answer is empty: no code longer than 9 characters is ever made.
std::string ObtenerSiguienteCodigo(const IndiceCodigos& indice);

// The prefix followed by 1 + the highest number found after the prefix's length in any
// slot, zero-padded to 9 characters in all ("SOL000013"). Empty, after telling the user,
// when it would not fit in 9 characters.
std::string ObtenerSiguienteCodigoPrefijo(std::string_view prefijo, const IndiceCodigos& indice);

// The first record (from 1) whose field (1-based start, length) equals the value
// exactly, no trimming, no case folding; 0 when none or the file does not exist.
int64_t BuscarRegistroEnArchivo(const QString& ruta, int largoRegistro, int inicioCampo, int largoCampo,
                                std::string_view valor);

// After a pick window was shown on rutaVentana (records may have been created in it):
// when that file is the store's insumos, employees, cost centres, suppliers, entry or
// exit accounts, its kept code index is built again from the file; any other file:
// nothing.
void RecargarIndiceVentana(const QString& rutaVentana);

}  // namespace velmara
