/*
 * Holds one view entry per window code in a single process-wide table, and turns that table into a
 * flat list of numbers and back. Valores and FijarValores walk the codes in the same order, so a
 * change to one must be matched in the other. The reset assigns a freshly built default table over
 * the live one, so references to its entries stay valid.
 */
#include "kernel/estado_ventanas.h"
#include "kernel/estado_proceso.h"

#include <cassert>

namespace velmara {
namespace {

TablaEstadoVentanas Predeterminada() {
  TablaEstadoVentanas t;
  for (int c = 1; c <= TablaEstadoVentanas::NumeroVentanas; ++c) {
    VistaVentana v;
    v.Modo = (c == TablaEstadoVentanas::CodigoContratos || c >= 10) ? 2 : 0;
    v.QuintoValor = c == TablaEstadoVentanas::CodigoContratos ? 1 : 0;
    t[c] = v;
  }
  return t;
}

}  // namespace

VistaVentana& TablaEstadoVentanas::operator[](int codigo) {
  assert(codigo >= 1 && codigo <= NumeroVentanas);
  return entradas_[size_t(codigo - 1)];
}

const VistaVentana& TablaEstadoVentanas::operator[](int codigo) const {
  assert(codigo >= 1 && codigo <= NumeroVentanas);
  return entradas_[size_t(codigo - 1)];
}

std::vector<int32_t> TablaEstadoVentanas::Valores() const {
  std::vector<int32_t> r;
  r.reserve(NumeroValores);
  for (int c = 1; c <= NumeroVentanas; ++c) {
    const VistaVentana& v = (*this)[c];
    r.insert(r.end(), {v.Modo, v.PrimerRegistro, v.RegistroActual, v.LineaActual});
    // Windows 1 to 4 fill positions 0 to 15 and contracts 16 to 19, so the extra value lands at 20
    // and window 6 starts at 21.
    if (c == CodigoContratos) r.push_back(v.QuintoValor);
  }
  return r;
}

bool TablaEstadoVentanas::FijarValores(const std::vector<int32_t>& valores) {
  // The size is checked once here, which keeps each valores[i++] below inside the list.
  if (valores.size() != size_t(NumeroValores)) return false;
  size_t i = 0;
  for (int c = 1; c <= NumeroVentanas; ++c) {
    VistaVentana& v = (*this)[c];
    v.Modo = valores[i++];
    v.PrimerRegistro = valores[i++];
    v.RegistroActual = valores[i++];
    v.LineaActual = valores[i++];
    if (c == CodigoContratos) v.QuintoValor = valores[i++];
  }
  return true;
}

TablaEstadoVentanas& EstadoVentanas() {
  static TablaEstadoVentanas t = Predeterminada();
  return t;
}

void ReiniciarEstadoVentanas() { EstadoVentanas() = Predeterminada(); }

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "estado_ventanas", &ReiniciarEstadoVentanas);
}  // namespace

}  // namespace velmara
