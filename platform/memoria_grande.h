// Large working memory straight from the system, for every part of the program that
// fills many megabytes at once (a rebuild's files, a sort's room, a grid's cells).
//
// Anonymous mappings rather than the heap: their pages are cleared once, by the system,
// when first touched. From a few megabytes on they are advised into huge pages: on a
// virtual machine the first touch of each small page costs tens of microseconds, and a
// huge page clears at once what 512 small ones clear one by one.
//
// Blocks handed out whole in huge pages can be given back to be kept for the next user
// that needs one (memory touched again costs nothing, fresh memory costs its first touch).
// What is kept, all users together, never passes kLimiteMemoriaGuardada.
#pragma once
#include <cstddef>

namespace velmara {

constexpr size_t kPaginaGrande = size_t(2) << 20;
// The most the process keeps of the blocks given back, all users together.
constexpr size_t kLimiteMemoriaGuardada = size_t(128) << 20;

// `bytes` (> 0) of fresh anonymous memory, advised into huge pages when `grandes`;
// nullptr when none can be had.
char* MapearMemoria(size_t bytes, bool grandes);
// Gives a mapping back to the system (anonymous memory or a file's).
void SoltarMemoria(void* p, size_t bytes);
// Advises huge pages for the whole small pages within [p, p + bytes), memory of the heap
// included. Only advice: where the system has none to give, nothing changes.
void AconsejarPaginasGrandes(void* p, size_t bytes);

struct BloqueGrande {
  char* datos = nullptr;
  size_t bytes = 0;
};
// A block of at least `bytes`, in whole huge pages and aligned on one (the ends of an
// unaligned mapping would take small pages): the smallest kept block that is large enough
// and at most `mayor` bytes (the most its user keeps), else a new mapping advised into
// huge pages. An empty block when none can be had.
BloqueGrande TomarBloqueGrande(size_t bytes, size_t mayor);
// Gives back a block of TomarBloqueGrande: kept when it is at most `mayor` bytes and
// there is room for it under the limit (smaller kept blocks make room for a larger one),
// otherwise back to the system.
void DevolverBloqueGrande(BloqueGrande b, size_t mayor);

// The bytes kept now, and, for tests, everything kept given back to the system.
size_t MemoriaGrandeGuardada();
void SoltarMemoriaGrandeGuardada();

}  // namespace velmara
