/*
 * Turns a cost centre into the costed resource rows that a payment line is divided over, and sorts
 * and searches .RIT by item and resource. For each payment line RepartirCon asks FilasDeCentro for
 * its centre; Filas then supplies the rows of the linked item, which Explotar opens down to basic
 * resources, with Recurso pricing each one. Recurso, Filas and FilasDeCentro keep their first
 * answer for the life of the object, so later changes to prices, links or indexes are not seen.
 * The binary search relies on the order that OrdenarRecursosItem leaves.
 */
#include "budget/reparto_pagos.h"

#include <algorithm>
#include <cstring>

#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "budget/principal.h"
#include "budget/texto_presupuesto.h"
#include "budget/recalculo.h"
#include "kernel/configuracion.h"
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

// Rows count from 1 here and a partial last row is left out. When several rows share the pair, the
// one returned is whichever the halving meets first, not necessarily the first in the file.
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

BuscadorRecursoItem::BuscadorRecursoItem(std::string_view rit) : rit_(rit) {
  using T = RegRecursoItem;
  char clave[18];
  // Keys are numbered from 0 in order of arrival, so a key's number is its row only while no pair
  // repeats. The first repeat clears unicas_ and ends the loop; the half-filled table is then
  // never consulted.
  for (size_t i = 0; unicas_ && i < rit.size() / T::Largo; ++i) {
    const char* r = rit.data() + i * T::Largo;
    std::memcpy(clave, r + T::Item.inicio - 1, 9);
    std::memcpy(clave + 9, r + T::Recurso.inicio - 1, 9);
    unicas_ = filas_.Numerar(clave).second;
  }
}

std::string_view BuscadorRecursoItem::Buscar(std::string_view item, std::string_view recurso) const {
  if (!unicas_) return BuscarRecursoItem(rit_, item, recurso);
  char clave[18];
  std::memset(clave, ' ', sizeof clave);
  item = RecortarEspacios(item);
  recurso = RecortarEspacios(recurso);
  std::memcpy(clave, item.data(), std::min<size_t>(9, item.size()));
  std::memcpy(clave + 9, recurso.data(), std::min<size_t>(9, recurso.size()));
  const int64_t n = filas_.Buscar(clave);
  return n < 0 ? std::string_view() : rit_.substr(size_t(n) * RegRecursoItem::Largo, RegRecursoItem::Largo);
}

bool OrdenarRecursosItem(std::string* rit) {
  using T = RegRecursoItem;
  const size_t n = rit->size() / T::Largo;
  // Sorted already, as after the first run: nothing to do.
  bool ordenado = rit->size() % T::Largo == 0;
  // A partial tail has already made ordenado false, so the check is skipped and the rows go
  // through the sort even if they are in order.
  for (size_t i = 1; ordenado && i < n; ++i) {
    const char* a = rit->data() + (i - 1) * T::Largo;
    const char* b = a + T::Largo;
    int c = std::memcmp(a + T::Item.inicio - 1, b + T::Item.inicio - 1, size_t(T::Item.largo));
    if (c == 0) c = std::memcmp(a + T::Recurso.inicio - 1, b + T::Recurso.inicio - 1, size_t(T::Recurso.largo));
    ordenado = c <= 0;
  }
  if (ordenado) return false;
  std::string nuevo = OrdenarRegistros(*rit, T::Largo, {{T::Item.inicio, T::Item.largo}, {T::Recurso.inicio, T::Recurso.largo}});
  if (nuevo == *rit) return false;
  *rit = std::move(nuevo);
  return true;
}

std::vector<AvanceActividad> AvancesCronograma(const std::string& fecha) {
  std::vector<ActividadCronograma> tabla;
  CalcularInversionActividades(&tabla, fecha, false, true);
  // The planned share is written with two decimals and read back, so 33.333 becomes 33.33 and 120
  // becomes 100; the progress passes through unchanged.
  std::vector<AvanceActividad> r;
  r.reserve(tabla.size());
  for (const ActividadCronograma& a : tabla)
    r.push_back({ConvertirEnNumero(FormatearPatron(std::min<double>(a.Programado, 100), "#########.00")), a.Avance});
  return r;
}

// Spans the table's records as one run of bytes, without asking for record 0 of an empty table.
RepartoPagos::RepartoPagos(const ImagenPresupuesto& img, const TablaCodigos& insumos, const TablaCodigos& centros)
    : RepartoPagos(img,
                   insumos.Cantidad() > 0 ? std::string_view(insumos.Registro(0).data(),
                                                             insumos.Cantidad() * size_t(RegInsumo::Largo))
                                          : std::string_view(),
                   centros) {}

RepartoPagos::RepartoPagos(const ImagenPresupuesto& img, std::string_view insumos, const TablaCodigos& centros)
    : img_(img), centros_(centros) {
  const CampoRegistro vinculo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo);
  char clave[9];
  for (size_t i = 0; i < insumos.size() / RegInsumo::Largo; ++i) {
    const std::string_view r = insumos.substr(i * RegInsumo::Largo, RegInsumo::Largo);
    const std::string_view v = LeerCampoRecortado(r, vinculo);
    if (v.empty() || v.size() > sizeof clave) continue;
    std::memset(clave, ' ', sizeof clave);
    std::memcpy(clave, v.data(), v.size());
    // Only a link not seen before adds a record, which keeps the first insumo in file order and
    // keeps the key numbers equal to the positions in insumoDeVinculo_.
    if (vinculos_.Numerar(clave).second) insumoDeVinculo_.push_back(r);
  }
}

std::string_view RepartoPagos::InsumoDeRecurso(std::string_view recurso) const {
  recurso = RecortarEspacios(recurso);
  char clave[9];
  if (recurso.empty() || recurso.size() > sizeof clave) return {};
  std::memset(clave, ' ', sizeof clave);
  std::memcpy(clave, recurso.data(), recurso.size());
  const int64_t k = vinculos_.Buscar(clave);
  return k < 0 ? std::string_view() : insumoDeVinculo_[size_t(k)];
}

// The reference lasts only until another new code is looked up, since recursos_ may move when it
// grows.
const RepartoPagos::RecursoBasico& RepartoPagos::Recurso(std::string_view codigo) {
  char clave[9];
  Poner9(clave, codigo);
  const auto [k, nuevo] = recursosVistos_.Numerar(clave);
  if (!nuevo) return recursos_[k];
  RecursoBasico b;
  const int64_t nr = IndiceBuscarCodigo(IndicesPresupuesto().IndiceRecursosBasicos, codigo, -1);
  if (nr >= 1 && size_t(nr) * size_t(RegRecursoBasico::Largo) <= img_.Rec.size()) {
    const std::string_view r(img_.Rec.data() + size_t(nr - 1) * RegRecursoBasico::Largo, RegRecursoBasico::Largo);
    b.existe = true;
    b.insumo = InsumoDeRecurso(codigo);
    b.manoObra = LeerCampoRecortado(r, RegRecursoBasico::Clase) == "M.O";
    b.precio = ConvertirEnNumero(
        FormatearCifra(RedondearDinero(ConvertirEnNumero(LeerCampo(r, RegRecursoBasico::Precio)) *
                                       PrincipalPresupuesto().RelacionFactoresAIU),
                       Config().DecimalesDinero));
  }
  // Stored even when the resource was not found: the key already has its number, and skipping the
  // entry would shift all later ones.
  recursos_.push_back(b);
  return recursos_.back();
}

// The factor is the product of the quantities on the way down. An item line with 2 of an analysis
// that holds 3 of a resource gives 3 * 2 = 6; at price 100 and waste 0.05 the cost is 1.05 * 6 *
// 100 = 630. Sub-analyses receive the unrounded product; only a row's own quantity goes through
// its printed form.
void RepartoPagos::Explotar(int64_t n, bool item, double factor, std::vector<int64_t>* camino,
                            std::vector<FilaRecurso>* filas) {
  using R = RegAnalisisBasico;
  const std::string& archivo = item ? img_.Itm : img_.Apu;
  if (n < 1 || size_t(n) * size_t(R::Largo) > archivo.size()) return;
  const std::string_view reg(archivo.data() + size_t(n - 1) * R::Largo, R::Largo);
  // Items stay off the path because they are numbered in another file: item 5 and basic analysis 5
  // are different records.
  if (!item) camino->push_back(n);
  for (int j = 1; j <= R::NumeroComponentes; ++j) {
    const std::string_view linea = LeerCampoRecortado(reg, R::Componente(j, R::CodigoComp));
    if (linea.empty()) continue;
    const double leida = NumeroDeCampo(LeerCampo(reg, R::Componente(j, R::CantidadComp)));
    const double factorizada = leida * factor;
    const char tipo = LeerByte(reg, R::Componente(j, R::TipoCodigo).inicio);
    if (tipo == 'R') {
      const RecursoBasico& b = Recurso(linea);
      if (!b.existe) continue;
      FilaRecurso f;
      f.insumo = b.insumo;
      // The quantity as the exploded analysis shows it: as written, or scaled and printed.
      f.cantidad = factor == 1 ? leida : ConvertirEnNumero(NumeroImpreso(factorizada));
      const double desperdicio = NumeroDeCampo(LeerCampo(reg, R::Componente(j, R::Desperdicio)));
      f.costo = dinero_.Valor((1 + desperdicio) * f.cantidad * b.precio, [](double v) { return RedondearDinero(v); });
      f.manoObra = b.manoObra;
      filas->push_back(f);
    } else if (tipo == 'A') {
      const int64_t na = IndiceBuscarCodigo(IndicesPresupuesto().IndiceAnalisisBasicos, linea, -1);
      if (na < 1 || size_t(na) * size_t(R::Largo) > img_.Apu.size()) continue;
      // Without this test an analysis that contains itself would recurse without end. Since each
      // call removes its own number on leaving, the same analysis may still be opened again from a
      // sibling line.
      if (std::find(camino->begin(), camino->end(), na) == camino->end())
        Explotar(na, false, factorizada, camino, filas);
    }
  }
  if (!item) camino->pop_back();
}

// A number of 0 or less keeps an empty list. Growth of the map does not move its elements, so the
// pointers held in deCentro_ stay valid.
const std::vector<RepartoPagos::FilaRecurso>& RepartoPagos::Filas(int64_t item) {
  auto [it, nuevo] = filas_.try_emplace(item);
  if (!nuevo || item <= 0) return it->second;
  std::vector<int64_t> camino;
  Explotar(item, true, 1, &camino, &it->second);
  return it->second;
}

const RepartoPagos::DeCentro& RepartoPagos::FilasDeCentro(std::string_view centro) {
  char clave[9];
  Poner9(clave, centro);
  const auto [k, nuevo] = centrosVistos_.Numerar(clave);
  if (!nuevo) return deCentro_[k];
  DeCentro d;
  const std::string_view c = centros_.Buscar(centro);
  if (!c.empty()) {
    const CampoRegistro vinculo = Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo);
    d.filas = &Filas(IndiceBuscarCodigo(IndicesPresupuesto().IndiceItems, LeerCampoRecortado(c, vinculo), -1));
    d.primerLugar = lugares_;
    // Each centre code reserves its own run of places: if the first has 3 rows it takes 0 to 2 and
    // the next starts at 3, even when both are linked to the same item.
    lugares_ += d.filas->size();
    // Rows without an insumo count in the totals too, though RepartirCon hands them nothing. With
    // costs 300 and 100, the second without insumo, an amount of 1000 gives 750 to the first and
    // the other 250 to none.
    for (const FilaRecurso& f : *d.filas) {
      d.total[0] += f.costo;
      if (f.manoObra) d.total[1] += f.costo;
    }
  }
  deCentro_.push_back(d);
  return deCentro_.back();
}


}  // namespace velmara
