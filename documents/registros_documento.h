// Document records of the six kinds (<store>.SOL .ODC .ING .EDA .SDA .TRA) and insumo
// templates (.PLI): 3900 bytes, a header and 29 lines of 100 bytes from byte 800
// (`RenglonDocumento`: insumo code 9, blank, quantity 10, unit value 12, discount or
// cost centre 12, own tax 12). Positions come from the kernel's layout table
// (Diseno(TipoRegistro::Documento)).
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "kernel/disenos.h"

namespace velmara {

// One line of a document, trimmed texts.
struct RenglonDocumento {
  std::string Insumo;
  std::string Cantidad;
  std::string ValorUnitario;
  std::string Cuarto;    // discount, or the cost centre of an exit
  std::string Impuesto;  // the line's own tax
  bool Vacio() const { return Insumo.empty() && Cantidad.empty() && ValorUnitario.empty() && Cuarto.empty() && Impuesto.empty(); }
};

// Header field k of a document, trimmed ("" outside the table).
std::string CampoDocumento(std::string_view reg, int k);
// Writes a header field, left-aligned, blank-padded and cut to its width.
void FijarCampoDocumento(std::string& reg, int k, std::string_view valor);

// Line i (1..29); an empty line outside.
RenglonDocumento LeerRenglonDocumento(std::string_view reg, int i);
void FijarRenglonDocumento(std::string& reg, int i, const RenglonDocumento& renglon);

// The lines of a record of any line-bearing layout (documents, contracts, payments)
// whose first line field, the code, is not blank: line number and trimmed code (a view
// into reg), in order. `salida` has room for d.Renglones entries; returns how many.
// Blank lines, mostly the greater part, are passed over with one comparison each.
struct CodigoRenglon {
  int renglon = 0;
  std::string_view codigo;
};
int LeerCodigosRenglones(std::string_view reg, const DisenoRegistro& d, CodigoRenglon* salida);

// A line's amount after its discount and its own tax (AplicarDescuentoImpuesto), with
// blank discount and tax, by far the most frequent, worked out without reading them.
double ImporteConDescuentoImpuesto(double importe, std::string_view descuento, std::string_view impuesto);

// Clears what derived documents covered: every line's covered quantity and "Cumplido".
void BlanquearCobertura(std::string& reg);

// Field f (1..5) of line i.
constexpr CampoRegistro CampoRenglonDocumento(int i, int f) { return Diseno(TipoRegistro::Documento).CampoRenglon(i, f); }

// A line as posting reads it, parsed once: the code and the texts trimmed (views into
// the record), the numbers read.
struct RenglonImputable {
  int renglon = 0;  // 1..29
  std::string_view codigo;
  double cantidad = 0;
  double valorUnitario = 0;
  std::string_view cuarto;  // discount, or the cost centre (12 bytes)
  std::string_view centro;  // the cost centre's code (the fourth field's first 9 bytes)
  std::string_view quinto;
};
using RenglonesImputables = std::array<RenglonImputable, RegDocumento::Renglones>;
// The lines of the record that hold a code, in order; returns how many.
int LeerRenglonesImputables(std::string_view reg, RenglonesImputables& renglones);

}  // namespace velmara
