/*
 * Keeps a list of reset functions tagged with a layer and a name, and runs them on demand.
 * Registration adds to one shared list in whatever order static initialisation happens to take,
 * while the reset run and the name listing both work from a sorted copy. The sort, not the order
 * of registration, therefore decides what is reset first.
 */
#include "kernel/estado_proceso.h"

#include <algorithm>
#include <tuple>

#include "platform/carpetas.h"
#include "platform/entorno.h"

namespace velmara {
namespace {

struct Grupo {
  CapaEstado capa;
  std::string nombre;
  EstadoProceso::Reinicio reinicio;
};

// Filled during static initialisation from many translation units: built on first use.
std::vector<Grupo>& Registro() {
  static std::vector<Grupo> g;
  return g;
}

// Sorting a copy leaves the shared list alone, so a reset that registered a group would not
// disturb the loop in ReiniciarTodo.
std::vector<Grupo> EnOrden() {
  std::vector<Grupo> g = Registro();
  std::stable_sort(g.begin(), g.end(), [](const Grupo& a, const Grupo& b) {
    return std::tie(a.capa, a.nombre) < std::tie(b.capa, b.nombre);
  });
  return g;
}

const char* NombreCapa(CapaEstado c) {
  switch (c) {
    case CapaEstado::Plataforma: return "plataforma";
    case CapaEstado::Nucleo: return "nucleo";
    case CapaEstado::Motor: return "motor";
    case CapaEstado::Herramientas: return "herramientas";
    case CapaEstado::Ventanas: return "ventanas";
  }
  return "?";
}

// The platform sits below this registry and cannot register itself.
[[maybe_unused]] const bool kCarpetas = EstadoProceso::Registrar(CapaEstado::Plataforma, "carpetas", &ReiniciarCarpetas);
[[maybe_unused]] const bool kEntorno = EstadoProceso::Registrar(CapaEstado::Plataforma, "entorno", &ReiniciarEntorno);

}  // namespace

bool EstadoProceso::Registrar(CapaEstado capa, const char* nombre, Reinicio reinicio) {
  auto& g = Registro();
  // Layer and name together are the key: the same name in two layers makes two groups.
  auto it = std::find_if(g.begin(), g.end(), [&](const Grupo& x) { return x.nombre == nombre && x.capa == capa; });
  if (it != g.end())
    it->reinicio = reinicio;
  else
    g.push_back({capa, nombre, reinicio});
  return true;
}

void EstadoProceso::ReiniciarTodo() {
  // A group registered with a null function is still listed by Grupos but skipped here.
  for (const Grupo& g : EnOrden())
    if (g.reinicio) g.reinicio();
}

std::vector<std::string> EstadoProceso::Grupos() {
  std::vector<std::string> r;
  for (const Grupo& g : EnOrden()) r.push_back(std::string(NombreCapa(g.capa)) + '/' + g.nombre);
  return r;
}

}  // namespace velmara
