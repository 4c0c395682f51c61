#pragma once
// MemoryInUse: bytes the process holds in live heap allocations, from the allocator itself
// (glibc's counters, or the address sanitizer's when the build has it).

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define RELIABILITY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RELIABILITY_ASAN 1
#endif
#endif

#include <cstddef>

#ifdef RELIABILITY_ASAN
// From the sanitizer runtime (gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace reliability {

inline long long MemoryInUse() {
#ifdef RELIABILITY_ASAN
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace reliability
