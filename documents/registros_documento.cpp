/*
 * Reads and writes document records as fixed-width text, taking line and header positions from the
 * kernel's layout table. The single-item functions copy trimmed text out of a record or put it
 * back; for a header field or line number out of range, reads give empty text and writes change
 * nothing. The two scans instead hand back views into the record, so it must stay alive and
 * unchanged while their results are used.
 */
#include "documents/registros_documento.h"

#include "documents/contexto_imputacion.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"

namespace velmara {

namespace {

constexpr const DisenoRegistro& kDoc = Diseno(TipoRegistro::Documento);

std::string Recortado(std::string_view reg, CampoRegistro c) { return std::string(RecortarEspacios(LeerCampo(reg, c))); }

}  // namespace

std::string CampoDocumento(std::string_view reg, int k) {
  if (k < 1 || k > kDoc.CamposEncabezado) return {};
  return Recortado(reg, kDoc.Campo(k));
}

void FijarCampoDocumento(std::string& reg, int k, std::string_view valor) {
  if (k < 1 || k > kDoc.CamposEncabezado) return;
  FijarCampo(reg, kDoc.Campo(k), valor);
}

RenglonDocumento LeerRenglonDocumento(std::string_view reg, int i) {
  RenglonDocumento r;
  if (i < 1 || i > kDoc.Renglones) return r;
  r.Insumo = Recortado(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonInsumo));
  r.Cantidad = Recortado(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonCantidad));
  r.ValorUnitario = Recortado(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonValorUnitario));
  r.Cuarto = Recortado(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonDescuento));
  r.Impuesto = Recortado(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonImpuesto));
  return r;
}

void FijarRenglonDocumento(std::string& reg, int i, const RenglonDocumento& r) {
  if (i < 1 || i > kDoc.Renglones) return;
  FijarCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonInsumo), r.Insumo);
  FijarCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonCantidad), r.Cantidad);
  FijarCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonValorUnitario), r.ValorUnitario);
  FijarCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonDescuento), r.Cuarto);
  FijarCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonImpuesto), r.Impuesto);
}

int LeerCodigosRenglones(std::string_view reg, const DisenoRegistro& d, CodigoRenglon* salida) {
  if (d.Renglones <= 0) return 0;
  const int ancho = d.AnchosRenglon[0];
  int n = 0;
  for (int j = 1; j <= d.Renglones; ++j) {
    const std::string_view campo = LeerCampo(reg, d.CampoRenglon(j, 1));
    // A full-width field of blanks is dismissed here without trimming. A field shorter than ancho
    // goes on to the trimmed test below, which drops it too when nothing is left.
    if (int(campo.size()) == ancho && campo.find_first_not_of(' ') == std::string_view::npos) continue;
    const std::string_view c = RecortarEspacios(campo);
    if (c.empty()) continue;
    salida[n++] = {j, c};
  }
  return n;
}

double ImporteConDescuentoImpuesto(double importe, std::string_view descuento, std::string_view impuesto) {
  if (!descuento.empty() || !impuesto.empty()) return AplicarDescuentoImpuesto(importe, descuento, impuesto);
  // The same operations on the value a blank reads as.
  static const double kBlanco = ConvertirEnNumero(std::string_view());
  // Subtracting and adding the same value looks idle, but it keeps the rounding of the full
  // calculation. If a blank reads as 0, an amount of 150 comes back as 150.
  return (importe - kBlanco) + kBlanco;
}

void BlanquearCobertura(std::string& reg) {
  FijarByte(reg, kDoc.Inicio(RegDocumento::Cumplido), ' ');
  for (int i = 1; i <= kDoc.Renglones; ++i) FijarCampo(reg, RegDocumento::CampoCubierta(i), "");
}

int LeerRenglonesImputables(std::string_view reg, RenglonesImputables& renglones) {
  int n = 0;
  for (int i = 1; i <= kDoc.Renglones; ++i) {
    const std::string_view codigo = RecortarEspacios(LeerCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonInsumo)));
    if (codigo.empty()) continue;
    RenglonImputable& r = renglones[size_t(n++)];
    r.renglon = i;
    r.codigo = codigo;
    r.cantidad = LeerNumeroCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonCantidad));
    r.valorUnitario = LeerNumeroCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonValorUnitario));
    r.cuarto = RecortarEspacios(LeerCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonDescuento)));
    r.centro = RecortarEspacios(LeerCampo(reg, RegDocumento::CampoCentro(i)));
    r.quinto = RecortarEspacios(LeerCampo(reg, kDoc.CampoRenglon(i, RegDocumento::RenglonImpuesto)));
  }
  return n;
}

}  // namespace velmara
