// What posting works on: the store's record files seen through one interface, the code
// indexes it looks codes up in, and the settings it rounds with.
//
// A document save posts onto the files themselves, record by record (TablaRegistros in
// file mode). The store rebuild maps every file into memory once, posts all documents
// and payments onto those images (memory mode) and writes the results out at the end,
// so the same posting code serves both. Fields are found through the layout tables
// (kernel/disenos.h); document lines through documents/registros_documento.h.
//
// A read or write failure inside posting throws ErrorArchivoImputacion; the public
// posting functions catch it, leave its text in ContextoImputacion::Error and stop.
#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/tabla_registros.h"
#include "kernel/textos.h"

namespace velmara {

class TransaccionAlmacen;

// A failure inside posting: the record tables' error (kernel/tabla_registros.h).
using ErrorArchivoImputacion = ErrorTablaRegistros;

struct TablaIndicesAlmacen;

// The code indexes posting looks codes up in: the open store's loaded indexes
// (UsarIndicesAlmacen, nothing copied), or indexes of its own, loaded from the files
// (Cargar) or built by the rebuild from its images.
struct IndicesImputacion {
  IndiceCodigos Insumos, Centros, Proveedores, Contratos;
  IndiceCodigos Solicitudes, Ordenes, Ingresos, Entradas;
  const TablaIndicesAlmacen* Almacen = nullptr;  // when set, used instead of the own ones

  // Loads its own indexes from the store's files (code at 1 / 9).
  void Cargar(const TablaRutasAlmacen& rutas);
  // Looks codes up in the open store's indexes (kernel/indices_almacen.h).
  void UsarIndicesAlmacen();

  // The index in use for each file.
  const IndiceCodigos& DeInsumos() const;
  const IndiceCodigos& DeCentros() const;
  const IndiceCodigos& DeProveedores() const;
  const IndiceCodigos& DeContratos() const;
  const IndiceCodigos& DeSolicitudes() const;
  const IndiceCodigos& DeOrdenes() const;
  const IndiceCodigos& DeIngresos() const;
  const IndiceCodigos& DeEntradas() const;
};

// Lookup tables and running caches of posting (remembered code lookups, costing
// candidates, balances kept as numbers, the imputation detail's keys). They live behind
// this interface, in documents/memoria_imputacion.h, which only the engine's sources use.
struct MemoriaReconstruccion;
struct ClavesImputacion;

struct ContextoImputacion {
  const IndicesImputacion* Indices = nullptr;
  TablaRegistros Insumos, Centros, Proveedores, Contratos, Imputaciones;
  TablaRegistros Solicitudes, Ordenes, Ingresos, Entradas;
  // Copy of the insumo file that receives the same movement (.INV / .MOV), or nullptr.
  TablaRegistros* Detalle = nullptr;
  // Rebuild only (memory mode): remembered code lookups, costing candidates and the
  // balances kept as numbers; null for a save on the files.
  MemoriaReconstruccion* Memoria = nullptr;

  int DecimalesDinero = 0;
  int DireccionarSolicitudes = 0;
  int AmortizacionCostoTotal = 0;
  int RetegarantiaCostoTotal = 0;

  // Imputation detail: key (insumo + centre) to record number; read from the file on
  // first use and kept in step with every record appended.
  std::unique_ptr<ClavesImputacion> Claves;
  bool ClavesCargadas = false;

  // Text of the last failure; empty while none. ErrorValor: it was a value too wide for
  // its field, not a file (ErrorTablaRegistros::Valor).
  QString Error;
  bool ErrorValor = false;
  // Keeps a failure caught inside posting ("Error de lectura/escritura" when it says
  // nothing), and gives it back to be thrown on.
  void AnotarError(const ErrorArchivoImputacion& e);
  ErrorArchivoImputacion ErrorAnotado() const { return {Error, ErrorValor}; }

  ContextoImputacion();
  ~ContextoImputacion();
  ContextoImputacion(const ContextoImputacion&) = delete;
  ContextoImputacion& operator=(const ContextoImputacion&) = delete;

  // IndiceBuscarCodigo, through the remembered answers when the rebuild keeps them.
  NumeroRegistro Buscar(const IndiceCodigos& indice, std::string_view codigo, int exacto = -1) const;

  // File mode on the store's files of these paths; settings taken from Config() and the
  // store header.
  void PrepararArchivos(const TablaRutasAlmacen& rutas);
  // Every table of the context (and the detail copy) through the transaction.
  void UsarTransaccion(TransaccionAlmacen* transaccion);
  void TomarConfiguracion();
};

// Runs a posting step on the store's files with a context of its own: the given indexes
// (the store's own when null), the store's paths and settings; the failure's text, if
// any, goes to *error.
template <typename Paso>
bool ImputarConContexto(const IndicesImputacion* indices, QString* error, Paso&& paso) {
  IndicesImputacion delAlmacen;
  if (!indices) {
    delAlmacen.UsarIndicesAlmacen();
    indices = &delAlmacen;
  }
  ContextoImputacion ctx;
  ctx.Indices = indices;
  ctx.PrepararArchivos(RutasAlmacen());
  ctx.TomarConfiguracion();
  const bool r = paso(ctx);
  if (error) *error = ctx.Error;
  return r;
}

// ---- Numbers as posting reads and writes them ----

// Half away from zero at d decimals, on the value's 15 significant digits (2.675 -> 2.68).
double RedondearImputacion(double x, int decimales);
// Plain decimal text of x rounded to at most `decimales` decimals, trailing zeros
// dropped ("12.5", "-3", "0").
std::string TextoCifra(double x, int decimales);
// The number a field holds (blank reads 0; fractions and percentages as ConvertirEnNumero).
double LeerNumeroCampo(std::string_view reg, CampoRegistro campo);
// Writes x rounded to `decimales`, left-justified and blank-padded. A text too wide for
// the field loses decimals, never digits of its whole part: when the whole part does not
// fit, ErrorArchivoImputacion names the value, the field and the record, and posting stops.
void EscribirNumeroCampo(std::string& reg, CampoRegistro campo, double x, int decimales);
// The value a field of that width holds once x is written into it with those decimals
// (rounded, with as many decimals as fit), i.e. what reading it gives back; x rounded
// when it does not fit at all (its write refuses it).
double ValorEscrito(double x, int decimales, int ancho);
// The same on a record edited where it lies (largo bytes from reg).
void EscribirNumeroEn(char* reg, size_t largo, CampoRegistro campo, double x, int decimales);
// The same right-aligned in the field.
void EscribirNumeroDerecha(std::string& reg, CampoRegistro campo, double x, int decimales);

}  // namespace velmara
