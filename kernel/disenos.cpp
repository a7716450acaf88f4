/*
 * Finds a record layout by file extension, ignoring case, and gives display names for field types;
 * the layouts themselves are constants in the header.
 */
#include "kernel/disenos.h"

#include <cctype>

namespace velmara {
namespace {

bool IgualSinMayusculas(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  // True only if both texts end together: "CE" against "CEN" stops after two letters and fails on
  // the N.
  return *a == *b;
}

}  // namespace

void DefinirEstructurasRegistros() {}

const char* NombreTipoCampo(TipoCampo tipo) {
  switch (tipo) {
    case TipoCampo::Texto: return "Texto";
    case TipoCampo::Numero: return "Número";
    case TipoCampo::Porcentaje: return "Porcentaje";
    case TipoCampo::Fecha: return "Fecha";
    case TipoCampo::Marca: return "Marca";
    case TipoCampo::Codigo: return "Código";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

const DisenoRegistro* DisenoDeExtension(const char* extension) {
  if (!extension) return nullptr;
  // Drops one leading dot, so ".SOL" and "SOL" find the same layout.
  if (*extension == '.') ++extension;
  struct Par {
    const char* ext;
    TipoRegistro tipo;
  };
  // The order of the pairs is free, because a match needs the whole extension and none appears
  // twice.
  static constexpr Par pares[] = {
      {"ISU", TipoRegistro::Insumo},        {"INV", TipoRegistro::Insumo},     {"MOV", TipoRegistro::Insumo},
      {"EMP", TipoRegistro::Empleado},      {"PRO", TipoRegistro::Proveedor},  {"CEN", TipoRegistro::Centro},
      {"CE", TipoRegistro::CuentaEntrada},  {"CS", TipoRegistro::CuentaSalida}, {"COT", TipoRegistro::Cotizacion},
      {"SOL", TipoRegistro::Documento},     {"ODC", TipoRegistro::Documento},  {"ING", TipoRegistro::Documento},
      {"EDA", TipoRegistro::Documento},     {"SDA", TipoRegistro::Documento},  {"TRA", TipoRegistro::Documento},
      {"PLI", TipoRegistro::Documento},     {"CON", TipoRegistro::Contrato},   {"PLO", TipoRegistro::Contrato},
      {"PGR", TipoRegistro::Pago},          {"PMO", TipoRegistro::Pago},
  };
  // The pointer returned refers to a constant table that lasts as long as the program; the caller
  // does not own it.
  for (const Par& p : pares)
    if (IgualSinMayusculas(p.ext, extension)) return &Diseno(p.tipo);
  return nullptr;
}

}  // namespace velmara
