// Small stores for the payment sheet: centres, contracts and payments built through the
// layouts, the work files read back.
#pragma once
#include <string>
#include <vector>

#include "contracts/pagos.h"
#include "contracts/planilla_pagos.h"
#include "contracts/registros_contrato.h"
#include "kernel/archivos.h"
#include "kernel/indices_almacen.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {

// Tests append records first, then call Generar, and only then read the work files back.
class PlanillaPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    // The expected amounts are written without thousands separators, as in 1000000000.00.
    Config().SeparadorMilesInformes = -1;
  }
  void Centros(const std::vector<std::string>& codigos) {
    // The order of the codes is the order of the sheet's rows, so Fila(1) belongs to the first
    // one.
    for (const std::string& c : codigos) Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, NuevoCentro(c));
  }
  void Contrato(const std::string& reg) { Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, reg); }
  void Pago(const std::string& reg) { Agregar(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, reg); }
  // A payment of plain lines without concepts.
  static std::string PagoSimple(const std::string& codigo, const std::string& fecha, const std::string& contrato,
                                const std::vector<LineaContrato>& lineas, bool anulado = false) {
    return NuevoPago(codigo, fecha, contrato, lineas, {}, "", "", anulado);
  }
  ResultadoPlanilla Generar(const std::string& contrato, const std::string& fecha, bool desglosar = false) {
    // The indexes are loaded after the appends so that the sheet can find the new records. An
    // empty contract code asks for all contracts.
    CargarIndicesAlmacen(false);
    return GenerarPlanillaPagos(TipoPagoGeneral, contrato.empty(), contrato, fecha, desglosar);
  }
  std::string BytesPlanilla() const { return LeerBytes(RutasAlmacen().RutaTrabajoPlanilla); }
  std::vector<std::string> Descuentos() const {
    std::vector<std::string> l;
    LeerLineasTexto(RutasAlmacen().RutaTrabajoDescripcionPlanilla, &l);
    return l;
  }
  // Record r (1-based) of PLANILLA.TMP.
  std::string Fila(int r) const {
    // The record length depends on the last sheet built, for example 245, 269 or 293, so it is
    // read each time. With 269, record 2 starts at byte offset 269; a record that is not whole
    // gives an empty text.
    const int L = ValoresPlanilla().LargoRegistroPlanilla;
    const std::string p = BytesPlanilla();
    if (size_t(r * L) > p.size()) return {};
    return p.substr(size_t((r - 1) * L), size_t(L));
  }
  // The trimmed text at a 1-based start.
  static std::string En(const std::string& reg, int inicio, int largo = 12) {
    // A start past the end gives an empty text. The default width suits the 12-wide columns; the
    // quantity at 107 is only 10 wide, as the next column starts at 117.
    if (size_t(inicio - 1) >= reg.size()) return {};
    return std::string(RecortarEspacios(std::string_view(reg).substr(size_t(inicio - 1), size_t(largo))));
  }
};

}  // namespace velmara::prueba
