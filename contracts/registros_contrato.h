// Contract (<store>.CON, work templates .PLO) and payment (<store>.PGR general, .PMO
// labour) records: 14014 bytes, a header and 96 lines of 134 bytes from byte 1050
// (`LineaDocumentoPago`: centre code 9, blank, description 90, quantity 10, unit value
// 12, and the contract's executed quantity or the payment's own tax 12). Positions come
// from the kernel's layout tables (Diseno(TipoRegistro::Contrato / Pago)).
//
// A file's record count is its length divided by 14014, rounded to the nearest whole
// number; reading never goes past the last whole record.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "documents/registros_documento.h"
#include "kernel/disenos.h"

namespace velmara {

inline constexpr int LargoRegistroContrato = RegContrato::Largo;  // also RegPago::Largo

// One line of a contract or payment, trimmed texts.
struct LineaDocumentoPago {
  std::string Codigo;
  std::string Descripcion;
  std::string Cantidad;
  std::string ValorUnitario;
  std::string Quinto;  // contract: Cantidad Ejecutada; payment: Impuesto Particular
  bool Vacia() const { return Codigo.empty() && Descripcion.empty(); }
};

// Header field k of a contract / payment, trimmed ("" outside the table).
std::string CampoContrato(std::string_view reg, int k);
std::string CampoPago(std::string_view reg, int k);
// Writes a header field, left-aligned, blank-padded and cut to its width.
void FijarCampoContrato(std::string& reg, int k, std::string_view valor);
void FijarCampoPago(std::string& reg, int k, std::string_view valor);

// Line i (1..96); an empty line outside.
LineaDocumentoPago LeerLineaPago(std::string_view reg, int i);
void FijarLineaPago(std::string& reg, int i, const LineaDocumentoPago& linea);

// The lines of a contract or payment that hold a code, in order: line number and the
// trimmed code (a view into reg). Returns how many. Blank lines, most of the 96, are
// passed over with one comparison each.
using CodigosRenglones = std::array<CodigoRenglon, RegContrato::Renglones>;
int LeerCodigosRenglones(std::string_view reg, CodigosRenglones& codigos);
// True when two lines of a contract or payment carry the same trimmed, non-blank centre code.
bool HayCentrosRepetidos(std::string_view reg);

// Start (1-based) of line i within the record.
inline int InicioLineaPago(int i) { return RegContrato::InicioRenglones + RegContrato::LargoRenglon * (i - 1); }

// Record count of a contract or payment file (length / 14014, rounded to the nearest).
int64_t ContarRegistrosContrato(const QString& ruta);

// A new record of blanks.
inline std::string NuevoRegistroContrato() { return std::string(size_t(LargoRegistroContrato), ' '); }

}  // namespace velmara
