// Work spread over the machine's cores.
#pragma once
#include <cstddef>
#include <functional>

namespace velmara {

// Runs tarea(0) .. tarea(cuantas - 1) on up to eight threads (the caller's among them)
// and returns when all are done; an exception one of them threw is rethrown then (the
// lowest-numbered one). The tasks share nothing that any of them writes.
void HacerEnParalelo(size_t cuantas, const std::function<void(size_t)>& tarea);

}  // namespace velmara
