/*
 * Reads and writes contract and payment records as fixed-width text held in memory. Header access
 * picks the layout of its own record type, while line access uses the contract layout for both
 * types. Reads return trimmed copies, except the code list, whose views point into the record and
 * die with it. Only the record count touches the disk.
 */
#include "contracts/registros_contrato.h"

#include <QFileInfo>

#include "kernel/archivos.h"
#include "kernel/registros.h"

namespace velmara {

namespace {

// Strips blanks only, so tabs and other control characters stay; an all-blank field becomes empty.
std::string_view Recortado(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

}  // namespace

std::string CampoContrato(std::string_view reg, int k) {
  return std::string(Recortado(LeerCampo(reg, Diseno(TipoRegistro::Contrato).Campo(k))));
}

std::string CampoPago(std::string_view reg, int k) {
  return std::string(Recortado(LeerCampo(reg, Diseno(TipoRegistro::Pago).Campo(k))));
}

void FijarCampoContrato(std::string& reg, int k, std::string_view valor) {
  FijarCampo(reg, Diseno(TipoRegistro::Contrato).Campo(k), valor);
}

void FijarCampoPago(std::string& reg, int k, std::string_view valor) {
  FijarCampo(reg, Diseno(TipoRegistro::Pago).Campo(k), valor);
}

LineaDocumentoPago LeerLineaPago(std::string_view reg, int i) {
  LineaDocumentoPago l;
  if (i < 1 || i > RegContrato::Renglones) return l;
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  l.Codigo = std::string(Recortado(LeerCampo(reg, d.CampoRenglon(i, 1))));
  l.Descripcion = std::string(Recortado(LeerCampo(reg, d.CampoRenglon(i, 2))));
  l.Cantidad = std::string(Recortado(LeerCampo(reg, d.CampoRenglon(i, 3))));
  l.ValorUnitario = std::string(Recortado(LeerCampo(reg, d.CampoRenglon(i, 4))));
  l.Quinto = std::string(Recortado(LeerCampo(reg, d.CampoRenglon(i, 5))));
  return l;
}

// Replaces all five fields, so a caller changing one should read the line first; an index outside
// 1..96 leaves the record untouched.
void FijarLineaPago(std::string& reg, int i, const LineaDocumentoPago& l) {
  if (i < 1 || i > RegContrato::Renglones) return;
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  FijarCampo(reg, d.CampoRenglon(i, 1), l.Codigo);
  FijarCampo(reg, d.CampoRenglon(i, 2), l.Descripcion);
  FijarCampo(reg, d.CampoRenglon(i, 3), l.Cantidad);
  FijarCampo(reg, d.CampoRenglon(i, 4), l.ValorUnitario);
  FijarCampo(reg, d.CampoRenglon(i, 5), l.Quinto);
}

int LeerCodigosRenglones(std::string_view reg, CodigosRenglones& codigos) {
  // Contracts and payments place their lines alike.
  static_assert(Diseno(TipoRegistro::Contrato).CampoRenglon(7, RegContrato::RenglonCentro).inicio ==
                    Diseno(TipoRegistro::Pago).CampoRenglon(7, RegPago::RenglonCentro).inicio &&
                Diseno(TipoRegistro::Contrato).Renglones == Diseno(TipoRegistro::Pago).Renglones);
  // The contract layout serves payments too, which holds only while the assertion above does.
  return LeerCodigosRenglones(reg, Diseno(TipoRegistro::Contrato), codigos.data());
}

bool HayCentrosRepetidos(std::string_view reg) {
  CodigosRenglones codigos;
  const int n = LeerCodigosRenglones(reg, codigos);
  // Blank lines never enter the list, so two empty centres are no duplicate; entries from n on are
  // not looked at.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (codigos[size_t(i)].codigo == codigos[size_t(j)].codigo) return true;
  return false;
}

int64_t ContarRegistrosContrato(const QString& ruta) {
  QFileInfo fi(ResolverNombre(ruta));
  if (!fi.exists()) return 0;
  const int64_t largo = fi.size();
  // Adding half a record rounds to the nearest: 21020 bytes give 1, but 21021 give 2 with only one
  // whole record present.
  return (largo + LargoRegistroContrato / 2) / LargoRegistroContrato;
}

}  // namespace velmara
