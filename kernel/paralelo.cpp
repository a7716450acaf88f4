#include "kernel/paralelo.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace velmara {

void HacerEnParalelo(size_t cuantas, const std::function<void(size_t)>& tarea) {
  if (cuantas == 0) return;
  const size_t hilos = std::min<size_t>({cuantas, std::max(1u, std::thread::hardware_concurrency()), 8});
  std::vector<std::exception_ptr> errores(cuantas);
  std::atomic<size_t> proxima{0};
  auto trabajar = [&] {
    for (size_t k; (k = proxima.fetch_add(1)) < cuantas;) {
      try {
        tarea(k);
      } catch (...) {
        errores[k] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> otros;
  try {
    for (size_t h = 1; h < hilos; ++h) otros.emplace_back(trabajar);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones there are do the work.
  }
  trabajar();
  for (std::thread& t : otros) t.join();
  for (const std::exception_ptr& e : errores)
    if (e) std::rethrow_exception(e);
}

}  // namespace velmara
