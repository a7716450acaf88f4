#include "budget/reparto_pagos.h"

#include <algorithm>

#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/indice.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"

namespace velmara {

namespace {
// A code as a key field holds it: trimmed, blank-padded to 9.
std::string Clave(std::string_view codigo) {
  std::string c(RecortarEspacios(codigo));
  c.resize(9, ' ');
  return c;
}
}  // namespace

std::string_view BuscarRecursoItem(std::string_view rit, std::string_view item, std::string_view recurso) {
  using T = RegRecursoItem;
  const std::string claveItem = Clave(item), claveRecurso = Clave(recurso);
  int64_t bajo = 1, alto = int64_t(rit.size() / T::Largo);
  while (bajo <= alto) {
    const int64_t medio = (bajo + alto) / 2;
    const std::string_view r = rit.substr(size_t(medio - 1) * T::Largo, T::Largo);
    int c = LeerCampo(r, T::Item).compare(claveItem);
    if (c == 0) c = LeerCampo(r, T::Recurso).compare(claveRecurso);
    if (c < 0) bajo = medio + 1;
    else if (c > 0) alto = medio - 1;
    else return r;
  }
  return {};
}

std::vector<AvanceActividad> AvancesCronograma(const std::string& fecha) {
  std::vector<ActividadCronograma> tabla;
  CalcularInversionActividades(&tabla, fecha, false, true);
  std::vector<AvanceActividad> r;
  r.reserve(tabla.size());
  for (const ActividadCronograma& a : tabla)
    r.push_back({ConvertirEnNumero(FormatearPatron(std::min<double>(a.Programado, 100), "#########.00")), a.Avance});
  return r;
}

RepartoPagos::RepartoPagos(const ImagenPresupuesto& img, const TablaCodigos& insumos, const TablaCodigos& centros)
    : img_(img), centros_(centros) {
  const CampoRegistro vinculo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo);
  for (size_t i = 0; i < insumos.Cantidad(); ++i) {
    const std::string_view r = insumos.Registro(i);
    const std::string_view v = LeerCampoRecortado(r, vinculo);
    if (!v.empty()) insumoDeRecurso_.try_emplace(std::string(v), r);
  }
}

std::string_view RepartoPagos::InsumoDeRecurso(std::string_view recurso) const {
  const auto it = insumoDeRecurso_.find(std::string(RecortarEspacios(recurso)));
  return it == insumoDeRecurso_.end() ? std::string_view() : it->second;
}

const std::vector<RepartoPagos::FilaRecurso>& RepartoPagos::Filas(int64_t item) {
  auto [it, nuevo] = filas_.try_emplace(item);
  if (!nuevo || item <= 0) return it->second;
  std::vector<std::vector<std::string>> tabla;
  ExplotarAnalisis(img_, item, true, true, &tabla, 1);
  for (const auto& f : tabla) {
    FilaRecurso r;
    r.insumo = InsumoDeRecurso(f[0]);
    r.cantidad = ConvertirEnNumero(f[2]);
    r.costo = RedondearDinero((1 + ConvertirEnNumero(f[4])) * r.cantidad * ConvertirEnNumero(f[7]));
    r.manoObra = f[6] == "M.O";
    it->second.push_back(r);
  }
  return it->second;
}

const std::vector<RepartoPagos::FilaRecurso>* RepartoPagos::FilasDeCentro(std::string_view centro) {
  const auto it = filasDeCentro_.find(centro);
  if (it != filasDeCentro_.end()) return it->second;
  const std::vector<FilaRecurso>* filas = nullptr;
  const std::string_view c = centros_.Buscar(centro);
  if (!c.empty()) {
    const CampoRegistro vinculo = Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo);
    filas = &Filas(IndiceBuscarCodigo(IndicesPresupuesto().IndiceItems, LeerCampoRecortado(c, vinculo), -1));
  }
  filasDeCentro_.emplace(std::string(centro), filas);
  return filas;
}

void RepartoPagos::Repartir(std::string_view pago, bool manoObra, const Destino& destino) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  if (LeerByte(pago, d.Inicio(RegPago::Anulado)) == 'X') return;  // annulled: counts nowhere
  for (int i = 1; i <= RegPago::Renglones; ++i) {
    const std::string_view centro = LeerCampoRecortado(pago, d.CampoRenglon(i, RegPago::RenglonCentro));
    if (centro.empty()) continue;
    const std::vector<FilaRecurso>* deCentro = FilasDeCentro(centro);
    if (!deCentro) continue;
    const std::vector<FilaRecurso>& filas = *deCentro;
    const double q = ConvertirEnNumero(LeerCampo(pago, d.CampoRenglon(i, RegPago::RenglonCantidad)));
    const double u = ConvertirEnNumero(LeerCampo(pago, d.CampoRenglon(i, RegPago::RenglonValorUnitario)));
    const double monto = q * u;
    double total = 0;
    for (const FilaRecurso& f : filas)
      if (!manoObra || f.manoObra) total += f.costo;
    for (const FilaRecurso& f : filas) {
      if ((manoObra && !f.manoObra) || f.insumo.empty()) continue;
      destino(f.insumo, centro, f.cantidad * q, total > 0 ? f.costo / total * monto : 0);
    }
  }
}

}  // namespace velmara
