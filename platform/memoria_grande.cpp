/*
 * Maps anonymous memory and recycles large blocks through a small table shared by the whole
 * process. Taking a block searches the table first and maps a new aligned one when nothing fits;
 * giving it back fills a slot, pushes out smaller blocks or unmaps it. One mutex guards the table,
 * and its byte total changes together with the slots, so it equals the sum of the blocks kept.
 */
#include "platform/memoria_grande.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <limits>
#include <mutex>

namespace velmara {

namespace {

// Places for kept blocks: the grid's two tables, a listing's runs, a sort's pieces.
constexpr size_t kLugaresGuardados = 6;

struct Guardados {
  std::mutex candado;
  std::array<BloqueGrande, kLugaresGuardados> bloques;
  size_t bytes = 0;
};

Guardados& LosGuardados() {
  static Guardados* g = new Guardados();  // never freed: its blocks last as the process
  return *g;
}

}  // namespace

char* MapearMemoria(size_t bytes, bool grandes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  if (grandes) ::madvise(p, bytes, MADV_HUGEPAGE);
  return static_cast<char*>(p);
}

void SoltarMemoria(void* p, size_t bytes) {
  if (p) ::munmap(p, bytes);
}

// madvise needs a page-aligned start, so the range is rounded inward. With 4096-byte pages, p =
// 5000 and bytes = 10000 advise just 8192 to 12288; a range holding no whole page is left alone.
void AconsejarPaginasGrandes(void* p, size_t bytes) {
  const uintptr_t pagina = uintptr_t(::sysconf(_SC_PAGESIZE));
  const uintptr_t inicio = (uintptr_t(p) + pagina - 1) & ~(pagina - 1);
  const uintptr_t fin = (uintptr_t(p) + bytes) & ~(pagina - 1);
  if (fin > inicio) ::madvise(reinterpret_cast<void*>(inicio), fin - inicio, MADV_HUGEPAGE);
}

BloqueGrande TomarBloqueGrande(size_t bytes, size_t mayor) {
  // Leaves room for rounding up and for the extra huge page mapped below, so neither sum can wrap.
  if (bytes > std::numeric_limits<size_t>::max() - 2 * kPaginaGrande) return {};
  const size_t n = (bytes + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
  {
    Guardados& g = LosGuardados();
    std::lock_guard<std::mutex> candado(g.candado);
    BloqueGrande* mejor = nullptr;
    // The tightest fit wins, sparing larger blocks for larger requests. A reused block still holds
    // its last user's data, unlike a fresh mapping, which starts zeroed.
    for (BloqueGrande& b : g.bloques)
      if (b.datos && b.bytes >= n && b.bytes <= mayor && (!mejor || b.bytes < mejor->bytes)) mejor = &b;
    if (mejor) {
      const BloqueGrande b = *mejor;
      *mejor = BloqueGrande();
      g.bytes -= b.bytes;
      return b;
    }
  }
  // One huge page extra guarantees an aligned start inside. For 3 MiB, n is 4 MiB and 6 MiB are
  // mapped; if they begin 1 MiB past a boundary, 1 MiB is cut from each end.
  void* p = ::mmap(nullptr, n + kPaginaGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return {};
  const uintptr_t inicio = uintptr_t(p);
  const uintptr_t alineado = (inicio + kPaginaGrande - 1) & ~uintptr_t(kPaginaGrande - 1);
  if (alineado > inicio) ::munmap(p, alineado - inicio);
  const size_t cola = (inicio + n + kPaginaGrande) - (alineado + n);
  if (cola > 0) ::munmap(reinterpret_cast<void*>(alineado + n), cola);
  ::madvise(reinterpret_cast<void*>(alineado), n, MADV_HUGEPAGE);
  return BloqueGrande{reinterpret_cast<char*>(alineado), n};
}

void DevolverBloqueGrande(BloqueGrande b, size_t mayor) {
  if (!b.datos) return;
  // Blocks given back to the system, outside the lock.
  std::array<BloqueGrande, kLugaresGuardados + 1> soltar{};
  size_t sueltos = 0;
  if (b.bytes <= mayor && b.bytes <= kLimiteMemoriaGuardada) {
    Guardados& g = LosGuardados();
    std::lock_guard<std::mutex> candado(g.candado);
    // Each turn stores b or evicts the smallest block. With 90 and 20 MiB kept, a returned 30 MiB
    // would make 140, over the limit of 128; the 20 goes and 90 + 30 = 120 fits.
    for (;;) {
      BloqueGrande* libre = nullptr;
      BloqueGrande* menor = nullptr;
      for (BloqueGrande& k : g.bloques) {
        if (!k.datos) libre = libre ? libre : &k;
        else if (!menor || k.bytes < menor->bytes) menor = &k;
      }
      if (libre && g.bytes + b.bytes <= kLimiteMemoriaGuardada) {
        *libre = b;
        g.bytes += b.bytes;
        // Emptying b marks it as kept, so it is not unmapped after the lock is released.
        b = BloqueGrande();
        break;
      }
      // No room: the smallest kept block goes, when it is smaller than this one.
      if (!menor || menor->bytes >= b.bytes) break;
      soltar[sueltos++] = *menor;
      g.bytes -= menor->bytes;
      *menor = BloqueGrande();
    }
  }
  if (b.datos) soltar[sueltos++] = b;
  for (size_t i = 0; i < sueltos; ++i) ::munmap(soltar[i].datos, soltar[i].bytes);
}

size_t MemoriaGrandeGuardada() {
  Guardados& g = LosGuardados();
  std::lock_guard<std::mutex> candado(g.candado);
  return g.bytes;
}

void SoltarMemoriaGrandeGuardada() {
  Guardados& g = LosGuardados();
  std::lock_guard<std::mutex> candado(g.candado);
  for (BloqueGrande& b : g.bloques)
    if (b.datos) {
      ::munmap(b.datos, b.bytes);
      b = BloqueGrande();
    }
  g.bytes = 0;
}

}  // namespace velmara
