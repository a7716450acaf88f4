// Every process-wide value group (settings, the open store, paths, indexes, windows'
// values, services ...) registers here how to put it back to its start state, so that
// one call resets the whole process: the tests run each case from that state.
#pragma once
#include <string>
#include <vector>

namespace velmara {

// Groups are reset by layer, lowest first, so that a group whose start state is taken
// from a lower one (paths under the program folder) sees that one already reset.
// Within a layer, by name.
enum class CapaEstado : int { Plataforma = 0, Nucleo = 1, Motor = 2, Herramientas = 3, Ventanas = 4 };

class EstadoProceso {
 public:
  using Reinicio = void (*)();

  // Registers one group; a second registration of the same name replaces the first.
  // Returns true, so that an owner can register while its namespace-scope constants are
  // initialised: [[maybe_unused]] const bool kRegistrado = EstadoProceso::Registrar(...);
  static bool Registrar(CapaEstado capa, const char* nombre, Reinicio reinicio);

  // Runs every registered reset, in the order above.
  static void ReiniciarTodo();

  // "capa/nombre" of each registered group, in reset order.
  static std::vector<std::string> Grupos();
};

// A process-wide table of hooks, filled on first use by `llenar`: the same function that
// puts it back to its defaults (and that the table's owner registers above).
template <typename T>
T& TablaServicios(void (*llenar)()) {
  static T tabla;
  static bool llena = false;
  if (!llena) {
    llena = true;
    llenar();
  }
  return tabla;
}

}  // namespace velmara
