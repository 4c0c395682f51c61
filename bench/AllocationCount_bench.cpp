// Counts every heap allocation of the benchmark process (bench::gAllocations, declared in
// GameSession.h), so benchmarks can report allocations per frame. The replacement operators
// forward to malloc and free.
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/GameSession.h"

// GCC sees the replaced operator new and operator delete as the built-in pair and warns that
// free() meets memory from new; here both sides are ours and match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
